/*
 * Checks small helpers of the game: asset paths, data nodes with an optional copy in the settings,
 * the update server's address and entity ids. The path and node tests work on plain functions and
 * local objects. The address and id tests start a whole game, because the first depends on the
 * registry being filled and the second on a counter that outlives a restart. In both of these the
 * order of steps is part of what is tested.
 */
#include <gtest/gtest.h>

#include "app/Const.h"
#include "app/DataNodeExtension.h"
#include "app/EntityExtension.h"
#include "app/PathUtil.h"
#include "app/ServiceHub.h"
#include "engine/Log.h"
#include "framework/BaseService.h"
#include "framework/DataNodeStore.h"
#include "framework/EntityLogic.h"
#include "framework/EntityService.h"
#include "framework/ProcedureMachine.h"
#include "framework/SettingsStore.h"
#include "game/GameTestKit.h"

namespace ww {
namespace {

TEST(PathUtil, EveryKindOfAssetHasItsFolderAndFilePart) {
    struct Case {
        std::string (*fn)(std::string_view);
        const char* name;
        const char* path;
    };
    // A name may carry its own folder, as "Levels/Level_3" does, and keeps it below the folder of
    // its kind. The last row shows backslashes coming out as forward slashes.
    const Case cases[] = {
        {&PathUtil::GetUIFormPath, "MenuUIForm", "Assets/MainGame/Prefabs/UI/MenuUIForm.prefab"},
        {&PathUtil::GetEntityPath, "Levels/Level_3", "Assets/MainGame/Prefabs/Entity/Levels/Level_3.prefab"},
        {&PathUtil::GetSoundPath, "button.wav", "Assets/MainGame/GameRes/AudioClip/button.wav"},
        {&PathUtil::GetTexturePath, "Icons/icon_coin.png",
         "Assets/MainGame/GameRes/Textures/Icons/icon_coin.png"},
        {&PathUtil::GetScenePath, "Menu", "Assets/MainGame/Scene/Menu.json"},
        {&PathUtil::GetDataTablePath, "GameLevelTable", "Assets/MainGame/DataTable/GameLevelTable.txt"},
        {&PathUtil::GetConfigPath, "GameConfig", "Assets/MainGame/Config/GameConfig.txt"},
        {&PathUtil::GetConfigPath, "LevelHintStep/lv_7", "Assets/MainGame/Config/LevelHintStep/lv_7.txt"},
        {&PathUtil::GetDicPath, "Localization", "Assets/MainGame/Config/Localization.xml"},
        {&PathUtil::GetTexturePath, "Skins\\sailor\\head.png",
         "Assets/MainGame/GameRes/Textures/Skins/sailor/head.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fn(c.name), c.path) << c.name;
}

TEST(DataNodeExtension, SavesOnlyWhenAskedAndInTheValuesOwnKind) {
    Log log;
    log.SetStderr(false);
    SettingsStore settings(log, "");
    DataNodeStore nodes;
    // The settings are passed here too, so it is the false flag alone that keeps the value out of
    // them and leaves them without unsaved changes.
    DataNodeExtension::SetData(nodes, "A", 5, false, &settings);
    EXPECT_EQ(nodes.GetInt("A"), 5);
    EXPECT_FALSE(settings.Has("A"));
    EXPECT_FALSE(settings.Dirty());

    DataNodeExtension::SetData(nodes, "Coins", 12, true, &settings);
    DataNodeExtension::SetData(nodes, "Dollars", 1.25f, true, &settings);
    DataNodeExtension::SetData(nodes, "Name", std::string("Wick"), true, &settings);
    DataNodeExtension::SetData(nodes, "On", true, true, &settings);
    // The stored kind is checked next to the value, because a number saved as text or as the other
    // number kind might still read back correctly.
    EXPECT_EQ(settings.Values().Get("Coins")->Type(), VariableType::Int);
    EXPECT_EQ(settings.GetInt("Coins"), 12);
    EXPECT_EQ(settings.Values().Get("Dollars")->Type(), VariableType::Float);
    EXPECT_FLOAT_EQ(settings.GetFloat("Dollars"), 1.25f);
    EXPECT_EQ(settings.GetString("Name"), "Wick");
    EXPECT_TRUE(settings.GetBool("On"));
    EXPECT_EQ(nodes.GetString("Name"), "Wick");
}

class HotfixUrlTest : public test::GameTest {};

TEST_F(HotfixUrlTest, TheUpdateServerIsASettingWithADefault) {
    EXPECT_EQ(Const::HotfixUrl(), Const::DefaultHotfixUrl);  // before the registry is filled
    StartGame();
    // The first frame fills the registry. From here on the setting is consulted, and as it is
    // absent the default still applies.
    Frames(1);
    EXPECT_EQ(Const::HotfixUrl(), Const::DefaultHotfixUrl);
    fw->GetSetting().SetString(Const::HotfixUrlSetting, "http://127.0.0.1:8080/wickwater");
    EXPECT_EQ(Const::HotfixUrl(), "http://127.0.0.1:8080/wickwater");
    // An empty setting counts as none, so clearing it brings the default back.
    fw->GetSetting().SetString(Const::HotfixUrlSetting, "");
    EXPECT_EQ(Const::HotfixUrl(), Const::DefaultHotfixUrl);
}

// Adds no behaviour; ShowEntity needs a logic type as its template argument.
class NoLogic : public EntityLogic {
    WW_COMPONENT(NoLogic)
};

class EntityIdTest : public test::GameTest {};

TEST_F(EntityIdTest, IdsCountUpForTheWholeProcessAcrossRestarts) {
    StartGame();
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    // The counter holds the last id handed out. Ids are compared with this reading and not with
    // fixed numbers, since tests run earlier in the same process may have moved it.
    int before = EntityExtension::entityId;
    EntityService& entities = fw->GetEntity();
    int a = EntityExtension::ShowEntity<NoLogic>(entities, "Nowhere/Missing", "Effect");
    int b = EntityExtension::ShowEntity<NoLogic>(entities, "Nowhere/Missing", "Level");
    // The group makes no difference: "Effect" and "Level" draw from one counter. If it stood at
    // 10, these are 11 and 12.
    EXPECT_EQ(a, before + 1);
    EXPECT_EQ(b, before + 2);
    Frames(3);  // the shows fail (no such asset); the ids are not handed out again

    fw->GetBase().Restart();
    // The restart is waited for first, because the old run is already in the menu procedure and
    // the wait below would otherwise pass at once.
    ASSERT_TRUE(RunUntil([&] { return fw->RestartCount() == 1; }));
    ASSERT_TRUE(RunUntilProcedure("MainMenuProcedure"));
    // Continues at the third id, so the restart must neither reset the counter nor use ids on its
    // way to the menu.
    EXPECT_EQ(EntityExtension::ShowEntity<NoLogic>(fw->GetEntity(), "Nowhere/Missing", "Effect"), before + 3);
    EXPECT_EQ(EntityExtension::GenerateEntityId(), before + 4);
}

}  // namespace
}  // namespace ww
