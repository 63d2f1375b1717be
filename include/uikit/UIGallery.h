// Drives the UI gallery (a prefab with one of every widget): shows its labels in English or Chinese and
// keeps the slider's value label current. Used by the tests and reachable from the bot.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class Slider;
class TextBase;

enum class GalleryLanguage { English, Chinese };

class UIGallery : public Component {
    WW_COMPONENT(UIGallery)
public:
    struct Label {
        Handle<TextBase> text;
        std::string en, zh;  // "{0}" stands for the slider's value in percent
        void Reflect(Reflector& r);
    };

    GalleryLanguage language = GalleryLanguage::English;
    std::vector<Label> labels;
    Handle<Slider> slider;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnDestroy() override;

    void SetLanguage(GalleryLanguage l);
    void Apply();

private:
    int m_listener = 0;
};

}  // namespace ww
