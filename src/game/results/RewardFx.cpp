/*
 * Tween effects for reward nodes: a pulse of scale, coins flying across a form, and an endless
 * spin. Each function takes the tween manager from its node's engine, starts its tweens and
 * returns at once; a null node, or one without an engine, gets nothing. BelongsTo ties the tweens
 * to the node they move, so a caller has no handle to keep.
 */
#include "results/RewardFx.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/TweenManager.h"
#include "ui/UIExtension.h"
#include "uikit/Image.h"
#include "uikit/UITransform.h"

namespace ww::RewardFx {

namespace {

constexpr const char* CoinSprite = "GameRes/Textures/UI/Results/coin_fly.png";

}  // namespace

void Pop(Node* node, float peak) {
    Engine* engine = node ? node->GetEngine() : nullptr;
    if (!engine) return;
    TweenManager& tw = engine->GetTweens();
    // The scale goes to 1 first, so the pop grows from full size whatever scale the node had.
    node->GetTransform().SetLocalScale({1, 1, 1});
    tw.Sequence()
        .Then(tw.Scale(node->GetTransform(), peak, 0.12f).Easing(Ease::OutQuad))
        .Then(tw.Scale(node->GetTransform(), 1.0f, 0.18f).Easing(Ease::OutBack))
        .BelongsTo(node);
}

void FlyCoins(Node* form, Node* from, Node* to, int count) {
    Engine* engine = form ? form->GetEngine() : nullptr;
    if (!engine || !from || !to) return;
    Vec2 start = UIExtension::CentreIn(form, from), end = UIExtension::CentreIn(form, to);
    TweenManager& tw = engine->GetTweens();
    Random& rng = engine->GetRandom();
    for (int i = 0; i < count; ++i) {
        auto coin = std::make_unique<Node>("FlyingCoin");
        auto* rt = coin->Add<UITransform>();
        rt->sizeOffset = {72, 72};
        rt->anchoredPosition = start;
        auto* img = coin->Add<Image>();
        img->sprite = CoinSprite;
        img->hitTestable = false;
        Node* c = form->AddChild(std::move(coin));
        Handle<Node> handle(c);
        Vec2 spread{rng.Range(-90.0f, 90.0f), rng.Range(40.0f, 150.0f)};
        UITransform* crt = c->Get<UITransform>();
        Handle<UITransform> hrt(crt);
        // The coin may be gone before its tween ends, so both accessors go through the handle;
        // from2 only stands in once the transform is missing.
        auto move = [hrt](Vec2 from2, Vec2 to2, float seconds, Ease ease, TweenManager& t) {
            return t.To(
                [hrt, from2]() -> Vec2 { return hrt ? hrt->anchoredPosition : from2; },
                [hrt](Vec2 v) {
                    if (UITransform* r = hrt.Get()) r->anchoredPosition = v;
                },
                to2, seconds).Easing(ease);
        };
        Engine* eng = engine;
        // Coins leave 0.06 s apart: of six, the last waits 0.30 s, spreads for 0.22 s and flies
        // for 0.45 s, landing at 0.97 s.
        tw.Sequence()
            .ThenWait(0.06f * static_cast<float>(i))
            .Then(move(start, start + spread, 0.22f, Ease::OutQuad, tw))
            .Then(move(start + spread, end, 0.45f, Ease::InQuad, tw))
            .BelongsTo(c)
            .OnComplete([handle, eng] {
                if (Node* n = handle.Get()) eng->Destroy(n);
            });
    }
}

void Turn(Node* node, float seconds) {
    Engine* engine = node ? node->GetEngine() : nullptr;
    if (!engine) return;
    // Each round adds -360 degrees to the node's angle, and linear easing keeps the speed even
    // where two rounds meet.
    engine->GetTweens()
        .RotateLocal(node->GetTransform(), {0, 0, -360}, seconds, TurnMode::AddLocal)
        .Easing(Ease::Linear)
        .Repeat(-1)
        .BelongsTo(node);
}

}  // namespace ww::RewardFx
