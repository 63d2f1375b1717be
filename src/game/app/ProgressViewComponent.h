// The loading view: a full-screen panel with a progress bar and its percentage, animated towards each new
// value. Progress is a fraction (the bar's maximum is 1); reaching the maximum hides the panel when asked
// to and calls the completion callback.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class Node;
class Slider;
class Text;

class ProgressViewComponent : public Component {
    WW_COMPONENT(ProgressViewComponent)
public:
    Handle<Node> rootNode;
    Handle<Slider> slider;
    // Bar units per second of animation.
    float sliderSpeed = 1;
    Handle<Text> progressText;
    std::function<void()> onProgressComplete;
    bool autoHideOnComplete = false;

    // Resets the bar, shows the panel and keeps the flag and callback (replacing earlier ones).
    void Show(bool autoHide, std::function<void()> onComplete);
    void Hide();
    bool IsShown() const;
    // Animates the bar from its value now to p, linearly, over |p - value| / sliderSpeed seconds. Logs a
    // warning and does nothing while the panel is hidden.
    void SetProgress(float p);
    float Progress() const;
    void ResetProgress();
    // The label text for a bar value: value x 100 with no decimals and group separators, then "%".
    static std::string FormatPercent(float value);

    void Reflect(Reflector& r) override;
    void OnStart() override;

private:
    void OnSliderValueChanged(float value);
};

}  // namespace ww
