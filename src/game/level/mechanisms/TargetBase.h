// Every level object that takes part in the game's rules carries a target: it hears what touches it as
// two operations, can be removed by a tap when the designer marked it so, and plays the sound of its kind
// when it removes itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class Collider;
struct Collision;

enum class TargetType : int32_t {
    Default = 0,  // removal sound "redClick.wav"
    Balloon = 1,  // removal sound "ballon.wav"
    Water = 2,    // removed without a sound; fuses look for this kind
};

// What began or stopped touching a target: a contact record (valid only during the call) or, for a
// trigger notification, the other collider.
struct TargetTouch {
    const Collision* contact = nullptr;
    Collider* collider = nullptr;
};

class TargetBase : public Component {
    WW_COMPONENT(TargetBase)
public:
    // Designer fields.
    TargetType mType = TargetType::Default;
    bool touchDestroy = false;  // a tap removes it; only such taps are recorded and start the countdown

    void Reflect(Reflector& r) override;
    void OnDestroy() override;
    void OnContactBegin(const Collision& c) override;
    void OnContactEnd(const Collision& c) override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    virtual void OnTargetEnter(bool isTrigger, const TargetTouch& collision);
    virtual void OnTargetExit(bool isTrigger, const TargetTouch& collision);
    // The player tapped it: removed at the end of the frame when touchDestroy is set.
    virtual void OnTouchDown();

    // The other party's collider; null when there is none.
    static Collider* GetCollisionCollider(bool isTrigger, const TargetTouch& collision);
    // The removal sound of the kind and, for every kind but water, a poof where the piece was
    // ("Effect/RemovePoof"); then the whole object goes (at the end of the frame unless immediate).
    void DestroySelf(bool immediate);
    // Where the poofs of a removed piece go, in world units: spread along a long box, one at the centre of
    // anything else.
    static std::vector<Vec2> PoofPoints(const Node& node);
    // Sound file of a kind; empty for none.
    static const char* RemovalSound(TargetType type);
};

}  // namespace ww
