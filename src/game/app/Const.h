// Every key string the game shares between its parts: procedure variables, groups, settings and the
// persisted player values. Fixed for the whole run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ww {

struct Const {
    // Procedure variables and settings.
    static constexpr std::string_view SelectSubLvId = "SelectSubLvId";
    static constexpr std::string_view SelectMainLvId = "SelectMainLvId";
    static constexpr std::string_view StarLv = "StarLv";
    static constexpr std::string_view FirstLoginDateTime = "FirstLoginDateTime";
    static constexpr std::string_view IsNewPlayer = "IsNewPlayer";

    // The update server's base URL: the one given at start (--update-url), else the setting
    // "Setting.HotfixUrl" when present, else the default.
    static constexpr std::string_view HotfixUrlSetting = "Setting.HotfixUrl";
    static constexpr std::string_view DefaultHotfixUrl = "https://update.wickwater.example/hotfix";
    static std::string HotfixUrl();
    // The Ed25519 public keys whose signature a resource release must carry (docs/releasing.md): the
    // given ones (--update-key) when set, else the game's own. Rotating keys: ship the new key beside the
    // old, sign with the new one, drop the old from a later game release.
    static constexpr std::string_view UpdatePublicKeys[] = {
        "a1a9c0bb4b71a2ad0019bbeb93735ec4c44eeba267a5a47567a4f2fd7bbdcb2a",
    };
    static std::vector<std::string> TrustedUpdateKeys();

    struct EntityGroup {
        static constexpr std::string_view Level = "Level";
        static constexpr std::string_view Effect = "Effect";
    };
    struct SoundGroup {
        static constexpr std::string_view Sound = "Sound";
        static constexpr std::string_view Music = "Music";
    };
    struct UIGroup {
        static constexpr std::string_view UIForm = "UIForm";
        static constexpr std::string_view Dialog = "Dialog";
    };
    struct Setting {
        static constexpr std::string_view SoundMute = "Setting.SoundMute";
        static constexpr std::string_view Language = "Setting.Language";
        static constexpr std::string_view MusicMute = "Setting.MusicMute";
        static constexpr std::string_view Vibrate = "Setting.Vibrate";  // on unless switched off
    };
    // Several keys are not prefixed; they are written as the saves have always had them.
    struct UserData {
        static constexpr std::string_view OwnCoin = "UserData.OwnCoin";
        static constexpr std::string_view OwnDoller = "UserData.OwnDoller";
        static constexpr std::string_view OwnWatchADCount = "UserData.OwnWatchAD";
        static constexpr std::string_view OwnKey = "UserData.OwnKey";
        static constexpr std::string_view OwnPrize = "UserData.OwnPrize";
        static constexpr std::string_view GameLevel = "UserData.GameLevel";
        static constexpr std::string_view UserName = "UserData.UserName";
        static constexpr std::string_view RankFakeList = "RankFakeList";
        static constexpr std::string_view GenerateFakeListTime = "GanerateFakeListTime";
        static constexpr std::string_view RankUserIdList = "RankUserIdList";
        static constexpr std::string_view ExitTime = "ExitGameTime";
        static constexpr std::string_view UnlockLevelJson = "UserData.UnlockLevelJson";
        static constexpr std::string_view OwnSkinJson = "UserData.OwnSkinJson";
        static constexpr std::string_view WearSkin = "UserData.WearSkin";
        static constexpr std::string_view OwnHint = "UserData.OwnHint";
        static constexpr std::string_view UnlockMainLevelJson = "UserData.UnlockMainLevelJson";
        static constexpr std::string_view LastClaimOLRewardTime = "UserData.LastClaimOLRewardTime";
        static constexpr std::string_view DailyRewardList = "UserData.DailyRewardList";
        static constexpr std::string_view GotKeyLvs = "UserData.GotKeyLvs";
        static constexpr std::string_view SkinMissionData = "UserData.SkinMissionData";
    };
};

}  // namespace ww
