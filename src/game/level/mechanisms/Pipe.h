// A pipe pair: a target entering a pipe with an exit comes out of the exit pipe, its velocity turned by the
// exit's direction factors. A pipe remembers the names of targets it has just delivered until they leave,
// so they are not sent straight back.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

class Transform;

class Pipe : public PhysicsTarget {
    WW_COMPONENT(Pipe)
public:
    // Designer fields.
    Handle<Pipe> exitPipe;  // none: an exit only
    bool swapVxy = false;   // swap the velocity's x and y when sending from this pipe
    Vec2 piPeDir{1, 1};     // velocity factors applied on arrival here
    // Targets delivered here that have not left yet.
    std::vector<std::string> nameList;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnTargetEnter(bool isTrigger, const TargetTouch& collision) override;
    void OnTargetExit(bool isTrigger, const TargetTouch& collision) override;

    void Transfer(Transform& target);
    void AddTransferTarget(const std::string& targetName);
    void RemovetransferTarget(const std::string& targetName);
    bool Holds(const std::string& targetName) const;
};

}  // namespace ww
