// The keys the level results share with the game procedure, the menus and the player data: procedure
// variables, data-node counters and flags, settings and the screens' asset names.
#pragma once

#include <string_view>

namespace ww::ResultKeys {

// Procedure variables.
inline constexpr std::string_view HintSteps = "HintSteps";
inline constexpr std::string_view PassLvSpendTime = "PassLvSpendTime";
inline constexpr std::string_view NextScene = "NextScene";
inline constexpr std::string_view Intent = "Intent";
inline constexpr std::string_view MenuScene = "Menu";
inline constexpr std::string_view SubLevelIntent = "SubLevelUIForm";

// Data-node counters and flags of this run.
inline constexpr std::string_view GuideCounter = "NewerGuide.Prize";
inline constexpr std::string_view RedeemState = "RedeemSate";

// Settings.
inline constexpr std::string_view StarRating = "StarRating";
inline constexpr std::string_view IsNewer = "IsNewer";
inline constexpr std::string_view TreasureOpenCount = "TBox.OpenCount";

// Screens.
inline constexpr std::string_view GameOverForm = "GameOverUIForm";
inline constexpr std::string_view TreasureForm = "TreasureUIForm";
inline constexpr std::string_view PrizeForm = "PrizeUIForm";
inline constexpr std::string_view StarRatingForm = "StarRatingDialog";
inline constexpr std::string_view SkinShopForm = "SkinShopUIForm";

}  // namespace ww::ResultKeys
