// A fan: an area effector blows through its trigger area while the rotor sprite turns. Linked to a
// DestroyCallbacker, the wind starts only once that object has been destroyed.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class AreaEffector;
class DestroyCallbacker;
class Node;

class Fan : public Component {
    WW_COMPONENT(Fan)
public:
    // Designer fields.
    Handle<Node> fan;                 // the rotor sprite; optional
    Handle<AreaEffector> areaEffect;  // found below the fan at creation when not set
    float force = 10;                 // wind force magnitude
    float rotateSpeed = 1;            // seconds per full turn of the rotor
    Handle<DestroyCallbacker> destroyCb;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void SetForce(float v);
    // Switches the wind on or off: the effector's object, or the effector alone when it sits on the fan's
    // own object (switching that object off would stop the fan itself).
    void SetFanEnable(bool b);
    bool IsBlowing() const;
};

}  // namespace ww
