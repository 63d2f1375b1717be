// The loading view: a full-screen panel with a progress bar and its percentage, animated towards each new
// value. Progress is a fraction (the bar's maximum is 1); reaching the maximum hides the panel when asked
// to and calls the completion callback. While an update downloads, the same bar shows the bytes and a
// status line the files and bytes; the status line also says when an update could not be made.
#pragma once

#include <cstdint>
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
    Handle<Text> statusText;  // a line under the bar; empty when there is nothing to say
    Handle<Text> titleText;   // the game's name above the bar, in the player's language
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

    // The download of an update: the bar at once at the bytes' fraction (no animation, no completion),
    // the status line from pattern ({0} files done, {1} files, {2} bytes done, {3} bytes, sizes in
    // FormatBytes). Shows the panel when it is hidden.
    void ShowDownload(int filesDone, int filesTotal, int64_t bytesDone, int64_t bytesTotal,
                      const std::string& pattern);
    void SetStatus(const std::string& text);
    void SetTitle(const std::string& text);
    const std::string& Status() const { return m_status; }
    // "512 B", "42 KB", "1.5 MB", "2.25 GB".
    static std::string FormatBytes(int64_t bytes);

    void Reflect(Reflector& r) override;
    void OnStart() override;

private:
    void OnSliderValueChanged(float value);

    std::string m_status;
};

}  // namespace ww
