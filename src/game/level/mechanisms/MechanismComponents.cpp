/*
 * Passes the mechanism component types to one ComponentRegistry, a Register call per type, in
 * three broad roles plus the sandbox touch handler. The work happens at the call: nothing is kept
 * afterwards, and no component is created here. Because the type is a template argument, its full
 * definition has to be included above, which is why the include list mirrors the calls.
 */
#include "level/mechanisms/MechanismComponents.h"

#include "engine/ComponentRegistry.h"
#include "level/mechanisms/Billboard.h"
#include "level/mechanisms/BlockBox.h"
#include "level/mechanisms/Blocker.h"
#include "level/mechanisms/BubbleBalloon.h"
#include "level/mechanisms/Catapult.h"
#include "level/mechanisms/CatapultBlocker.h"
#include "level/mechanisms/Conveyer.h"
#include "level/mechanisms/DestroyCallbacker.h"
#include "level/mechanisms/DrawRope.h"
#include "level/mechanisms/DrawSpring.h"
#include "level/mechanisms/ExtDollar.h"
#include "level/mechanisms/Fan.h"
#include "level/mechanisms/FanAirflow.h"
#include "level/mechanisms/LvTips.h"
#include "level/mechanisms/Nail.h"
#include "level/mechanisms/PinMotor.h"
#include "level/mechanisms/Pipe.h"
#include "level/mechanisms/RemovableMark.h"
#include "level/mechanisms/SandboxTouch.h"
#include "level/mechanisms/Shower.h"
#include "level/mechanisms/SliderMotor.h"
#include "level/mechanisms/SpriteSlider.h"
#include "level/mechanisms/StickyBall.h"
#include "level/mechanisms/Switcher.h"
#include "level/mechanisms/starFxController.h"
#include "level/mechanisms/vfxController.h"

namespace ww {

// The registry is borrowed for the length of the call. To add a mechanism, include its header and
// add a Register line to the group that fits; the groups are for reading and carry no meaning in
// code.
void RegisterMechanismComponents(ComponentRegistry& registry) {
    // Powered.
    registry.Register<Fan>();
    registry.Register<Conveyer>();
    registry.Register<PinMotor>();
    registry.Register<SliderMotor>();
    registry.Register<Catapult>();
    registry.Register<CatapultBlocker>();
    registry.Register<Pipe>();
    // Attachments, hazards and pickups.
    registry.Register<StickyBall>();
    registry.Register<BubbleBalloon>();
    registry.Register<Blocker>();
    registry.Register<BlockBox>();
    registry.Register<Nail>();
    registry.Register<Switcher>();
    registry.Register<Shower>();
    registry.Register<ExtDollar>();
    registry.Register<DestroyCallbacker>();
    // Visuals.
    registry.Register<DrawRope>();
    registry.Register<DrawSpring>();
    registry.Register<Billboard>();
    registry.Register<FanAirflow>();
    registry.Register<LvTips>();
    // This type also reaches nodes without being named in data: PhysicsTarget::OnEnable adds it
    // through RemovableMark::EnsureOn.
    registry.Register<RemovableMark>();
    registry.Register<SpriteSlider>();
    registry.Register<starFxController>();
    registry.Register<vfxController>();
    // Sandbox scenes.
    registry.Register<SandboxTouch>();
}

}  // namespace ww
