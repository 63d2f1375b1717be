// The rating prompt: up to five stars on a slider. Five stars sent open the store page; any button
// answers the prompt for good.
#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "ui/BaseDialog.h"

namespace ww {

class Slider;

class StarRatingDialog : public BaseDialog {
    WW_COMPONENT(StarRatingDialog)
public:
    static constexpr const char* ProductName = "Wickwater";
    static constexpr int SendTag = 1;

    Handle<Slider> ratingSlider;

    void Reflect(Reflector& r) override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnOtherButtonClick(BaseUIForm* sender, int btTag) override;

    // Opens an address with the platform; replaceable for tests. The default never opens anything from
    // a headless run (the bot, the tests) and only logs the address there.
    static std::function<void(const std::string&)> urlOpener;
};

}  // namespace ww
