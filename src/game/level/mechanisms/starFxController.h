// Reveals star effects one after another with a pause between them (the stars of a result or a preview);
// the down-arrow key starts the sequence again.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class Node;

class starFxController : public Component {
    WW_COMPONENT(starFxController)
public:
    static constexpr size_t HiddenAtStart = 3;  // the first three effects start hidden

    // Designer fields.
    std::vector<Handle<Node>> starFX;
    int ea = 0;         // stars to reveal
    float delay = 0.5f; // seconds between reveals
    int idStar = 0;     // kept for the screens' own use
    // State.
    int currentEa = 0;
    float currentDelay = 0;
    bool isEnd = false;

    // The one created last, which the effect switcher drives; empty once it is gone.
    static starFxController* Shared() { return s_shared.Get(); }

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void Reset();

private:
    static inline Handle<starFxController> s_shared;
    bool m_reported = false;
};

}  // namespace ww
