/*
 * Writes each label in the chosen language and puts the slider's position, as a whole percentage,
 * in place of its {0} mark. Apply runs on creation, on slider changes and from SetLanguage, so the
 * labels follow both inputs.
 */
#include "uikit/UIGallery.h"

#include <cmath>

#include "engine/Reflect.h"
#include "uikit/Slider.h"
#include "uikit/TextBase.h"

namespace ww {

void UIGallery::Label::Reflect(Reflector& r) {
    r.Ref("text", text);
    r.Field("en", en);
    r.Field("zh", zh);
}

void UIGallery::Reflect(Reflector& r) {
    r.Enum("language", language, {"English", "Chinese"});
    r.List("labels", labels);
    r.Ref("slider", slider);
}

void UIGallery::OnCreate() {
    if (Slider* s = slider.Get()) m_listener = s->onValueChanged.Add([this](float) { Apply(); });
    Apply();
}

void UIGallery::OnDestroy() {
    // The listener captures this, so it must not outlive the gallery.
    if (Slider* s = slider.Get()) s->onValueChanged.Remove(m_listener);
}

void UIGallery::SetLanguage(GalleryLanguage l) {
    language = l;
    Apply();
}

void UIGallery::Apply() {
    std::string percent = "0";
    if (Slider* s = slider.Get())
        percent = std::to_string(static_cast<int>(std::lround(s->NormalizedValue() * 100)));
    for (Label& l : labels) {
        TextBase* t = l.text.Get();
        if (!t) continue;
        std::string s = language == GalleryLanguage::Chinese ? l.zh : l.en;
        // Only the first mark is replaced; text without one is used as it is.
        if (size_t at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, percent);
        t->text = std::move(s);
    }
}

}  // namespace ww
