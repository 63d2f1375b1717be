/*
 * Writes a number into the text on the same node, either at once or through a tween that counts up
 * to it, and pops a badge with the gain. The target is where the number is heading and the shown
 * value is what the text reads now; they differ only during a count. Each new value first kills
 * the running tween, so two counts never write to one text. The badge is a separate node under the
 * form's root that animates and destroys itself without the counter.
 */
#include "ui/CountUpText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "framework/TextFormat.h"
#include "framework/UIFormLogic.h"
#include "ui/UIExtension.h"
#include "uikit/Image.h"
#include "uikit/Text.h"
#include "uikit/TextBase.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {

constexpr const char* BadgeSprite = "GameRes/Textures/UI/button_green.png";

// The root of the form a node belongs to.
Node* FormOf(Node* node) {
    // The search starts at the node itself and stops at the nearest form. Null means the node is
    // in no form, and no badge is made then.
    for (Node* n = node; n; n = n->Parent())
        if (n->Get<UIFormLogic>()) return n;
    return nullptr;
}


// Roughly how wide a short line is: digits and Latin letters about 0.55 of the size, CJK a whole size.
float TextWidth(const std::string& text, float size) {
    float w = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 character tells its length, so the loop steps over whole
        // characters. Those of three or four bytes count as full width: "+50" at size 38 gives 3 x
        // 0.56 x 38, about 64.
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        w += len >= 3 ? size : size * 0.56f;
        i += len;
    }
    return w;
}

}  // namespace

void CountUpText::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("format", format);
    r.Field("gainFormat", gainFormat);
    r.Field("decimals", decimals);
    r.Field("seconds", seconds);
}

CountUpText* CountUpText::On(TextBase* text, const std::string& writing, int places) {
    if (!text) return nullptr;
    Node* node = text->GetNode();
    // An existing counter is returned as it is; the writing and decimals passed here apply only to
    // a new one.
    if (CountUpText* c = node->Get<CountUpText>()) return c;
    CountUpText* c = node->Add<CountUpText>();
    c->format = writing;
    // The gain wears the counter's own unit ("+$0.39" by "$1.23"); markup such as a sprite tag is left to
    // the counter, the badge shows the bare number.
    c->gainFormat = writing.find('<') == std::string::npos ? "+" + writing : "+{0}";
    c->decimals = places;
    return c;
}

// Places are held to 0 to 6. With none the value is rounded to the nearest whole number, halves
// away from zero, so 2.5 reads "3".
std::string CountUpText::Number(double value, int places) {
    if (!std::isfinite(value)) value = 0;
    places = std::clamp(places, 0, 6);
    if (places == 0) return std::to_string(static_cast<long long>(std::llround(value)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, value);
    return buf;
}

void CountUpText::Write(double value) {
    m_shown = value;
    if (TextBase* t = GetNode()->Get<TextBase>()) t->SetText(Format(format, Number(value, decimals)));
}

void CountUpText::Show(double value) {
    // A count still running would overwrite this value on its next step, so it is stopped first.
    GetEngine().GetTweens().KillTarget(this);
    m_counting = false;
    m_known = true;
    m_target = value;
    Write(value);
}

void CountUpText::CountTo(double value) {
    // Half a unit of the last shown digit: 0.5 for whole numbers, 0.005 for two decimals. A gain
    // must exceed half of that, so 100 to 100.2 is shown at once without a badge, while 100 to 101
    // counts.
    double step = decimals > 0 ? std::pow(10.0, -decimals) / 2 : 0.5;
    // The negated comparison also sends a value that is not a number down this path.
    if (!m_known || !(value > m_target + step * 0.5) || !GetNode()->IsActiveInTree()) {
        // A first value, no gain, or nobody to see it count.
        double gain = m_known ? value - m_target : 0;
        // The gain is taken before this call, because Show moves the target to the new value.
        Show(value);
        if (gain > step * 0.5) PopGain(gain);
        return;
    }
    // A count cut short goes on from the number on screen, while the gain is measured from the old
    // target. With 120 shown on the way to 150, a new value of 200 counts from 120 and pops "+50".
    double from = m_counting ? m_shown : m_target;
    double gain = value - m_target;
    m_target = value;
    m_counting = true;
    TweenManager& tw = GetEngine().GetTweens();
    tw.KillTarget(this);
    Handle<CountUpText> self(this);
    // The tween runs a float from 0 to 1 and the value is interpolated in double, so large numbers
    // keep their digits.
    auto progress = std::make_shared<float>(0.0f);
    tw.To([progress] { return *progress; },
          [self, progress, from, value](float t) {
              *progress = t;
              if (CountUpText* c = self.Get()) c->Write(from + (value - from) * static_cast<double>(t));
          },
          1.0f, std::max(0.05f, seconds))
        .Easing(Ease::OutQuad)
        .SetClock(TweenClock::Unscaled)
        .BelongsTo(this)
        .OnComplete([self, value] {
            if (CountUpText* c = self.Get()) {
                c->m_counting = false;
                // Writes the exact target, free of any rounding left by the interpolation.
                c->Write(value);
            }
        });
    PopGain(gain);
}

// The badge starts 85 units below the counter's middle and stops 40 below it (-85 + 45).
void CountUpText::PopGain(double gain) {
    // Just below the counter, rising to touch it: counters sit at the top of their screens.
    GainPop::Show(GetNode(), Format(gainFormat, Number(gain, decimals)), 38, 45, -85);
}

namespace GainPop {

void Show(Node* near, const std::string& text, float size, float rise, float below) {
    Engine* engine = near ? near->GetEngine() : nullptr;
    Node* form = near ? FormOf(near) : nullptr;
    if (!engine || !form || text.empty()) return;
    // Taken once, so the badge doesn't follow a node that moves during the animation.
    Vec2 at = UIExtension::CentreIn(form, near) + Vec2{0, below};
    auto badge = std::make_unique<Node>("GainPop");
    auto* rt = badge->Add<UITransform>();
    // The padding grows with the font: "+50" at size 38 gives a badge of about 109 x 65 units.
    rt->sizeOffset = {TextWidth(text, size) + size * 1.2f, size * 1.7f};
    rt->anchoredPosition = at;
    auto* img = badge->Add<Image>();
    img->sprite = BadgeSprite;
    img->type = ImageType::Sliced;
    // Neither the badge nor its label takes hits, so buttons beneath them stay usable.
    img->hitTestable = false;
    auto label = std::make_unique<Node>("Text");
    auto* lrt = label->Add<UITransform>();
    lrt->StretchToParent();
    lrt->anchoredPosition = {0, size * 0.06f};
    auto* t = label->Add<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    t->hitTestable = false;
    badge->AddChild(std::move(label));
    // The form owns the badge from here on; the raw pointer is used only to set up the animation.
    Node* b = form->AddChild(std::move(badge));
    b->GetTransform().SetLocalScale({0.4f, 0.4f, 1});

    TweenManager& tw = engine->GetTweens();
    // The form may be destroyed while the badge is in flight, so the callbacks check handles
    // before they touch its parts.
    Handle<UITransform> hrt(b->Get<UITransform>());
    Handle<Image> himg(b->Get<Image>());
    Handle<Text> htext(b->FindInSubtree<Text>(true));
    Handle<Node> handle(b);
    Vec2 end = at + Vec2{0, rise};
    auto fade = std::make_shared<float>(1.0f);
    // The steps run one after another: overshoot to 1.15, settle at 1, rise, then fade, 1.13
    // seconds in all.
    tw.Sequence()
        .Then(tw.Scale(b->GetTransform(), 1.15f, 0.16f).Easing(Ease::OutQuad))
        .Then(tw.Scale(b->GetTransform(), 1.0f, 0.12f))
        .Then(tw.To([hrt, at]() -> Vec2 { return hrt ? hrt->anchoredPosition : at; },
                    [hrt](Vec2 v) {
                        if (UITransform* r = hrt.Get()) r->anchoredPosition = v;
                    },
                    end, 0.55f)
                  .Easing(Ease::OutQuad))
        .Then(tw.To([fade] { return *fade; },
                    [fade, himg, htext](float a) {
                        *fade = a;
                        if (Image* i = himg.Get()) i->color.a = a;
                        if (Text* x = htext.Get()) x->color.a = a;
                    },
                    0.0f, 0.3f))
        .SetClock(TweenClock::Unscaled)
        .BelongsTo(b)
        .OnComplete([handle, engine] {
            if (Node* n = handle.Get()) engine->Destroy(n);
        });
}

}  // namespace GainPop

}  // namespace ww
