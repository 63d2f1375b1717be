/*
 * Drives the loading bar, its percentage label and the status line. Show resets the bar and stores
 * the completion callback, then SetProgress animates the slider; each value the tween writes comes
 * back through the slider's change event, which updates the label and detects the maximum.
 * ShowDownload sets bar and label directly, past that event. Show has to come before SetProgress,
 * while ShowDownload opens the panel itself.
 */
#include "app/ProgressViewComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/TextFormat.h"
#include "uikit/Slider.h"
#include "uikit/Text.h"

namespace ww {

void ProgressViewComponent::Reflect(Reflector& r) {
    r.Ref("rootNode", rootNode);
    r.Ref("slider", slider);
    r.Field("sliderSpeed", sliderSpeed);
    r.Ref("progressText", progressText);
    r.Ref("statusText", statusText);
    r.Ref("titleText", titleText);
    r.Field("autoHideOnComplete", autoHideOnComplete);
}

void ProgressViewComponent::OnStart() {
    if (!slider) return;
    // The bar is ours alone: whatever the designers wired to it is dropped.
    slider->onValueChanged.Clear();
    // The listener holds a handle and tests it on each change, so a slider that outlives this
    // component does not call into a destroyed object.
    slider->onValueChanged.Add([h = Handle<ProgressViewComponent>(this)](float v) {
        if (h) h->OnSliderValueChanged(v);
    });
}

void ProgressViewComponent::Show(bool autoHide, std::function<void()> onComplete) {
    // The reset sets the slider without notification, so it does not reach the completion code
    // while an earlier caller's flag and callback are still in place.
    ResetProgress();
    if (rootNode) rootNode->SetActive(true);
    autoHideOnComplete = autoHide;
    onProgressComplete = std::move(onComplete);
}

void ProgressViewComponent::Hide() {
    if (rootNode) rootNode->SetActive(false);
}

bool ProgressViewComponent::IsShown() const {
    return rootNode && rootNode->IsActive();
}

float ProgressViewComponent::Progress() const {
    return slider ? slider->Value() : 0.0f;
}

void ProgressViewComponent::ResetProgress() {
    if (slider) slider->SetValueWithoutNotify(0);
    if (progressText) progressText->SetText("0%");
}

void ProgressViewComponent::SetProgress(float p) {
    if (!IsShown()) {
        GetEngine().GetLog().Warning("请先调用Show()");
        return;
    }
    if (!slider) return;
    float from = slider->Value();
    // A zero or negative sliderSpeed counts as 1, which keeps the division below defined. From
    // 0.25 to 0.75 at speed 2 the animation takes 0.25 seconds.
    float speed = sliderSpeed > 0 ? sliderSpeed : 1.0f;
    float duration = std::fabs(p - from) / speed;
    Handle<Slider> bar = slider;
    // Each call runs from the bar's value now: a tween reads its start at its first update, which is a
    // frame later (the bar would jump), and the tween of the call before must not go on pulling.
    GetEngine().GetTweens().KillTarget(slider.Get());
    GetEngine()
        .GetTweens()
        .To([from] { return from; },
            [bar](float v) {
                if (bar) bar->SetValue(v);
            },
            p, duration)
        .Easing(Ease::Linear)
        .BelongsTo(slider.Get());
}

std::string ProgressViewComponent::FormatPercent(float value) {
    // Rounds to a whole percentage first. A comma then goes in wherever the number of digits still
    // to come is a multiple of three: 12.34 becomes 1234 and reads "1,234%".
    double v = std::round(static_cast<double>(value) * 100.0);
    bool negative = v < 0;
    long long whole = static_cast<long long>(std::fabs(v));
    std::string digits = std::to_string(whole);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return (negative && whole != 0 ? "-" : "") + grouped + "%";
}

void ProgressViewComponent::ShowDownload(int filesDone, int filesTotal, int64_t bytesDone, int64_t bytesTotal,
                                         const std::string& pattern) {
    if (!IsShown()) Show(false, nullptr);
    // Bytes decide the fraction when their total is known, else the file count does (3 of 4 files
    // give 0.75); with neither total it is 0.
    double fraction = bytesTotal > 0 ? static_cast<double>(bytesDone) / static_cast<double>(bytesTotal)
                      : filesTotal > 0 ? static_cast<double>(filesDone) / filesTotal
                                       : 0.0;
    // Kept below the maximum: a full bar means loading is over, and this is only the download.
    float value = static_cast<float>(std::clamp(fraction, 0.0, 0.999));
    if (slider) slider->SetValueWithoutNotify(value);
    if (progressText) progressText->SetText(FormatPercent(value));
    SetStatus(Format(pattern, filesDone, filesTotal, FormatBytes(bytesDone), FormatBytes(bytesTotal)));
}

void ProgressViewComponent::SetTitle(const std::string& text) {
    if (Text* t = titleText.Get()) t->SetText(text);
}

void ProgressViewComponent::SetStatus(const std::string& text) {
    m_status = text;
    if (statusText) statusText->SetText(text);
}

std::string ProgressViewComponent::FormatBytes(int64_t bytes) {
    // Negative counts read as "0 B". From 1024 up the loop runs at least once, so unit is a valid
    // index into kUnits; its limit of 3 leaves larger sizes in TB.
    if (bytes < 1024) return std::to_string(std::max<int64_t>(bytes, 0)) + " B";
    static const char* kUnits[] = {"KB", "MB", "GB", "TB"};
    double v = static_cast<double>(bytes);
    int unit = -1;
    while (v >= 1024 && unit < 3) {
        v /= 1024;
        ++unit;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f %s" : v >= 10 ? "%.1f %s" : "%.2f %s", v, kUnits[unit]);
    std::string text = buf;
    // "1.50 MB" reads as "1.5 MB"; "2.00 GB" as "2 GB".
    size_t space = text.find(' ');
    size_t dot = text.find('.');
    if (dot != std::string::npos && dot < space) {
        size_t end = space;
        while (end > dot + 1 && text[end - 1] == '0') --end;
        if (end == dot + 1) --end;
        text.erase(end, space - end);
    }
    return text;
}

void ProgressViewComponent::OnSliderValueChanged(float value) {
    if (progressText) progressText->SetText(FormatPercent(value));
    // Below the maximum only the label changes. At the maximum the panel is hidden before the
    // callback runs, so with auto-hide on the callback already finds it closed.
    if (!slider || value < slider->maxValue) return;
    if (autoHideOnComplete) Hide();
    if (onProgressComplete) onProgressComplete();
}

}  // namespace ww
