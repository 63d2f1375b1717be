/*
 * Previews combinations of star and background effects. Each Changed method stores one choice and
 * calls PlayStarFX, which rebuilds the whole picture: it removes the tagged effects from all
 * loaded scenes, then copies the chosen templates in. The star image picks one of five lists and
 * the star effect is the index inside it, so image 1 with effect 0 shows starFx2[0]. The level
 * goes to the shared starFxController as its star count.
 */
#include "level/mechanisms/vfxController.h"

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"
#include "level/mechanisms/MechanismLog.h"
#include "level/mechanisms/starFxController.h"

namespace ww {

void vfxController::Reflect(Reflector& r) {
    r.List("starFx1", starFx1);
    r.List("starFx2", starFx2);
    r.List("starFx3", starFx3);
    r.List("starFx4", starFx4);
    r.List("starFx5", starFx5);
    r.List("bgFx", bgFx);
}

void vfxController::OnStart() {
    currentStarImage = 0;
    currentStarFx = 0;
    currentLevel = 3;
    currentBgFx = 1;
}

void vfxController::ChangedStarImage(int v) {
    currentStarImage = v;
    PlayStarFX();
}
void vfxController::ChangedStarFX(int v) {
    currentStarFx = v;
    PlayStarFX();
}
void vfxController::ChangedLevel(int v) {
    currentLevel = v;
    PlayStarFX();
}
void vfxController::ChangedBgFx(int v) {
    currentBgFx = v;
    PlayStarFX();
}

const std::vector<Handle<Node>>* vfxController::StarTemplates(int image) const {
    switch (image) {
        case 0: return &starFx1;
        case 1: return &starFx2;
        case 2: return &starFx3;
        case 3: return &starFx4;
        case 4: return &starFx5;
        default: return nullptr;
    }
}

Node* vfxController::Copy(const std::vector<Handle<Node>>& list, int index, const char* what) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    Node* original = index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get()
                                                                             : nullptr;
    if (!original) {
        MechanismError(*this, std::string(what) + " " + std::to_string(index) + " does not exist; not shown");
        return nullptr;
    }
    Node* copy = GetEngine().Instantiate(original);
    // A template may be kept switched off, and its copy has to show.
    if (copy) copy->SetActive(true);
    return copy;
}

void vfxController::PlayStarFX() {
    DesStarFxObjs.clear();
    // The templates themselves may carry the tag; only their copies are removed.
    auto isTemplate = [this](const Node* n) {
        // A node counts as a template when it is a listed node or lies anywhere below one. Empty
        // handles are skipped.
        for (const auto* list : {&starFx1, &starFx2, &starFx3, &starFx4, &starFx5, &bgFx})
            for (const auto& h : *list)
                if (h.Get() && (h.Get() == n || n->IsChildOf(h.Get()))) return true;
        return false;
    };
    std::function<void(Node*)> collect = [&](Node* n) {
        // Returning here also leaves out everything below the template.
        if (isTemplate(n)) return;
        if (n->Tag() == EffectsTag && !n->IsDestroying()) DesStarFxObjs.emplace_back(n);
        for (size_t i = 0; i < n->ChildCount(); ++i)
            collect(n->Child(i));
    };
    Engine& engine = GetEngine();
    // The scenes are searched in full before anything is destroyed, and the new copies are made
    // only afterwards; copying first would put the fresh effects on the removal list.
    for (size_t s = 0; s < engine.SceneCount(); ++s)
        for (size_t i = 0; i < engine.SceneAt(s)->RootCount(); ++i)
            collect(engine.SceneAt(s)->Root(i));
    for (auto& h : DesStarFxObjs)
        if (Node* n = h.Get()) engine.Destroy(n);

    // Background 0 means none, so entry 0 of bgFx is never shown. An unknown star image ends the
    // method below, but the background has changed by then.
    if (currentBgFx != 0) Copy(bgFx, currentBgFx, "background effect");
    const auto* stars = StarTemplates(currentStarImage);
    if (!stars) return;
    Copy(*stars, currentStarFx, "star effect");
    // Only the count changes here; a sequence that has already ended uses it after its next Reset.
    if (starFxController* shared = starFxController::Shared()) shared->ea = currentLevel;
}

}  // namespace ww
