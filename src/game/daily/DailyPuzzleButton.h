// A main-menu button of the day's puzzle: today's (or, with `yesterday` set, yesterday's). It asks the
// maker for the day's level every frame, so the level is made in the background while the menu shows,
// writes the state under its caption (being made, new, the stars won, the streak) and plays the level
// when it is pressed and ready. A won attempt stores its stars with the player data.
#pragma once

#include "engine/Component.h"
#include <string>

#include "engine/Object.h"

namespace ww {

class Text;
struct DailyDate;

class DailyPuzzleButton : public Component {
    WW_COMPONENT(DailyPuzzleButton)
public:
    // Designer fields.
    Handle<Text> statusText;
    bool yesterday = false;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // The day this button plays, by the game clock in local time (the daily rewards' day).
    DailyDate Day() const;
    void Play();

private:
    void Refresh();
    std::string m_shown;
};

}  // namespace ww
