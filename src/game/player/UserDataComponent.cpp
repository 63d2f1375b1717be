#include "player/UserDataComponent.h"

#include "app/Const.h"
#include "app/DataNodeExtension.h"
#include "app/DateTimeText.h"
#include "app/ServiceHub.h"
#include "data/GameConfig.h"
#include "engine/Engine.h"
#include "framework/DataNodeStore.h"
#include "framework/SettingsStore.h"

namespace ww {

double UserDataComponent::GetLastPlayInterval() const {
    SettingsStore* settings = ServiceHub::Setting();
    double now = GetEngine().GetClock().Now();
    if (!settings) return 0;
    std::string saved = settings->GetString(Const::UserData::ExitTime);
    std::optional<LocalDate> exit = DateTimeText::Parse(saved);
    if (!exit) return 0;
    return (now - DateTimeText::ToUnixSeconds(*exit)) / 60.0;
}

void UserDataComponent::InitUserData() {
    SettingsStore* settings = ServiceHub::Setting();
    DataNodeStore* nodes = ServiceHub::DataNode();
    ConfigService* config = ServiceHub::Config();
    if (!settings || !nodes) return;
    float dollars = settings->GetFloat(Const::UserData::OwnDoller, GameConfig::DefaultOwnDoller(config));
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnDoller, dollars, true, settings);
    int coins = settings->GetInt(Const::UserData::OwnCoin, GameConfig::DefaultOwnCoin(config));
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnCoin, coins, true, settings);
    int hints = settings->GetInt(Const::UserData::OwnHint, GameConfig::DefaultHintCount(config));
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnHint, hints, true, settings);
    int prizes = settings->GetInt(Const::UserData::OwnPrize, GameConfig::DefaultPrizeCount(config));
    DataNodeExtension::SetData(*nodes, Const::UserData::OwnPrize, prizes, true, settings);

    std::string first = settings->GetString(Const::FirstLoginDateTime);
    if (first.find_first_not_of(" \t\r\n") == std::string::npos) {
        LocalDate today = GetEngine().GetClock().LocalNow();
        today.hour = today.minute = today.second = 0;
        settings->SetString(Const::FirstLoginDateTime, DateTimeText::Format(today));
    }
}

}  // namespace ww
