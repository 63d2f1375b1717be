/*
 * Builds a jointed figure out of image nodes, dresses it in a skin and moves it with looping
 * tweens. OnCreate makes the parts and records them in m_parts, which Dress and ApplyColours then
 * walk through. Dress and SetAnim may be called before that: they keep the skin and pose, and
 * OnCreate applies both once the parts exist. Colours depend on skin and pose together, so both
 * methods end up in ApplyColours.
 */
#include "results/ResultFigure.h"

#include <array>
#include <filesystem>
#include <memory>

#include "app/ServiceHub.h"
#include "data/SkinTable.h"
#include "engine/Engine.h"
#include "framework/DataTableService.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "uikit/Image.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {

constexpr const char* Sprites = "GameRes/Textures/World/";

// Shirt colours by skin id (the shirt and sleeves are drawn in greys and tinted); ids past the list wrap.
constexpr std::array<Color, 18> SkinTints = {{
    {0.36f, 0.71f, 0.97f, 1}, {0.25f, 0.42f, 0.85f, 1}, {0.93f, 0.30f, 0.25f, 1}, {0.97f, 0.97f, 0.97f, 1},
    {0.85f, 0.88f, 0.95f, 1}, {0.20f, 0.75f, 0.80f, 1}, {0.55f, 0.25f, 0.20f, 1}, {0.62f, 0.68f, 0.75f, 1},
    {0.25f, 0.25f, 0.32f, 1}, {0.70f, 0.72f, 0.80f, 1}, {0.98f, 0.55f, 0.20f, 1}, {0.55f, 0.35f, 0.90f, 1},
    {0.95f, 0.35f, 0.35f, 1}, {0.30f, 0.45f, 0.70f, 1}, {0.40f, 0.85f, 0.40f, 1}, {0.45f, 0.80f, 0.25f, 1},
    {1.00f, 0.90f, 0.30f, 1}, {1.00f, 0.78f, 0.20f, 1},
}};

}  // namespace

void ResultFigure::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("scale", scale);
}

// Adds one picture under its parent, with position and size in sprite pixels times scale. The
// pivot is the joint the part turns about, so pivotY decides which end stays put. Shanks, forearms
// and sleeves are children of their limb and follow its swing.
Node* ResultFigure::MakePart(Node* parent, const char* name, const char* sprite, float w, float h, float x,
                             float y, bool clothed, SkinSlot slot, float pivotY) {
    auto node = std::make_unique<Node>(name);
    auto* rt = node->Add<UITransform>();
    rt->pivot = {0.5f, pivotY};
    rt->anchoredPosition = {x * scale, y * scale};
    rt->sizeOffset = {w * scale, h * scale};
    auto* img = node->Add<Image>();
    std::string path = sprite;
    // A bare name is looked up among the world sprites, so fuse.png becomes
    // GameRes/Textures/World/fuse.png; a path already starting with GameRes/ is kept.
    img->sprite = path.rfind("GameRes/", 0) == 0 ? path : std::string(Sprites) + path;
    img->hitTestable = false;
    Node* added = parent->AddChild(std::move(node));
    // The starting sprite is kept with the part so that Dress can put it back after a skin with
    // its own pictures.
    m_parts.push_back({added, added->Get<Image>(), clothed, slot, added->Get<Image>()->sprite});
    return added;
}

void ResultFigure::OnCreate() {
    if (m_built) return;
    m_built = true;
    Node* root = GetNode();
    if (!root->Get<UITransform>()) root->Add<UITransform>();
    // Drawn back to front: legs and arms behind the body, the head on top. Positions in sprite pixels
    // from the figure's middle (y up), joints at the tops of the limbs.
    auto body = std::make_unique<Node>("Body");
    auto* brt = body->Add<UITransform>();
    brt->sizeOffset = {40 * scale, 54 * scale};
    Node* b = root->AddChild(std::move(body));
    m_body = b;
    m_legL = MakePart(b, "LegL", "ragdoll_thigh.png", 16, 32, -9, -22, false, LegSlot);
    MakePart(m_legL.Get(), "ShankL", "ragdoll_shank.png", 18, 36, 0, -14, false, ShankSlot);
    m_legR = MakePart(b, "LegR", "ragdoll_thigh.png", 16, 32, 9, -22, false, LegSlot);
    MakePart(m_legR.Get(), "ShankR", "ragdoll_shank.png", 18, 36, 0, -14, false, ShankSlot);
    m_armL = MakePart(b, "ArmL", "ragdoll_upperarm.png", 14, 30, -21, 24, false, ArmSlot);
    MakePart(m_armL.Get(), "ForearmL", "ragdoll_forearm.png", 14, 30, 0, -13, false, ForearmSlot);
    MakePart(m_armL.Get(), "SleeveL", "GameRes/Textures/UI/Results/figure_sleeve.png", 14, 30, 0, 15, true, SleeveSlot);
    m_armR = MakePart(b, "ArmR", "ragdoll_upperarm.png", 14, 30, 21, 24, false, ArmSlot);
    MakePart(m_armR.Get(), "ForearmR", "ragdoll_forearm.png", 14, 30, 0, -13, false, ForearmSlot);
    MakePart(m_armR.Get(), "SleeveR", "GameRes/Textures/UI/Results/figure_sleeve.png", 14, 30, 0, 15, true, SleeveSlot);
    MakePart(b, "Torso", "GameRes/Textures/UI/Results/figure_torso.png", 40, 54, 0, 0, true, BodySlot, 0.5f);
    m_head = MakePart(b, "Head", "ragdoll_head.png", 46, 46, 0, 24, false, HeadSlot, 0.0f);
    MakePart(m_head.Get(), "Fuse", "fuse.png", 14, 46, 4, 20, false, NoSlot, 0.0f);
    // The limbs hang from their centre-top anchor; their rectangles sit below the joint.
    Dress(m_skin);
    // A negative pose number means none was asked for, and the figure stays upright.
    if (m_anim >= 0) SetAnim(m_anim);
}

void ResultFigure::OnDestroy() {
    StopPose();
}

void ResultFigure::Dress(int skinId) {
    m_skin = skinId;
    // A skin drawn for the figure wears its own pictures; one without them gets the plain figure in the
    // skin's shirt colour.
    std::array<std::string, 7> pictures;
    // Before the parts exist the pictures are not looked up; OnCreate calls Dress again with the
    // stored skin.
    m_ownPictures = m_built && SkinPictures(skinId, pictures);
    for (Part& p : m_parts) {
        Image* img = p.image.Get();
        Node* n = p.node.Get();
        if (!img || !n) continue;
        // The grey sleeves would cover the skin's own arm pictures, so they show only on the plain
        // figure. Parts with NoSlot, such as the fuse, keep their sprite for every skin.
        if (p.slot == SleeveSlot) {
            n->SetActive(!m_ownPictures);
        } else if (p.slot != NoSlot) {
            img->sprite = m_ownPictures ? pictures[p.slot] : p.plain;
        }
    }
    ApplyColours();
}

// All six pictures must be present or the skin counts as having none, which avoids a figure half
// dressed. A false return may leave some entries filled, so the caller uses them only on true.
bool ResultFigure::SkinPictures(int skinId, std::array<std::string, 7>& out) const {
    DataTableService* tables = ServiceHub::DataTable();
    const auto* skins = tables ? tables->GetDataTable<SkinTable>() : nullptr;
    const SkinTable* row = skins ? skins->GetDataRow(skinId) : nullptr;
    Engine* engine = GetNode() ? GetNode()->GetEngine() : nullptr;
    if (!row || !engine) return false;
    // The order must match the SkinSlot values, because Dress reads the result by slot: the arm,
    // third here, lands in entry 3. Entry 0 stays unused.
    const std::string* names[] = {&row->HeadTex(), &row->BodyTex(), &row->ArmTex(),
                                  &row->ForearmTex(), &row->LegTex(), &row->ShankTex()};
    std::filesystem::path root = engine->AssetRoot();
    std::error_code ec;
    for (size_t i = 0; i < 6; ++i) {
        std::string path = "GameRes/Textures/" + *names[i];
        // A blank name is refused first, since its path would be the texture folder itself, which
        // can exist. The error code keeps a failed lookup from throwing; it counts as a missing
        // picture.
        if (names[i]->empty() || !std::filesystem::exists(root / path, ec)) return false;
        out[i + 1] = path;
    }
    return true;
}

void ResultFigure::ApplyColours() {
    // Skin 1 takes the first colour and 18 the last, then 19 starts again at the first. Ids below
    // 1 also use the first.
    size_t i = m_skin >= 1 ? static_cast<size_t>(m_skin - 1) % SkinTints.size() : 0;
    Color tint = m_ownPictures ? Color::White() : SkinTints[i];
    if (m_anim == 1) tint = tint * Color{0.7f, 0.7f, 0.7f, 1};  // sooty after the bang
    for (Part& p : m_parts) {
        Image* img = p.image.Get();
        if (!img) continue;
        img->color = p.clothed ? tint : (m_anim == 1 ? Color{0.75f, 0.75f, 0.75f, 1} : Color::White());
    }
}

// Brings the figure back to neutral: tweens stopped, the six moving joints at angle 0 and the body
// at its origin, which the bobbing shifts. Without this, going from the jump to the wave would
// leave the legs splayed, as the wave does not touch them.
void ResultFigure::StopPose() {
    if (!m_built) return;
    Engine* engine = GetNode() ? GetNode()->GetEngine() : nullptr;
    if (!engine) return;
    for (Handle<Node>* h : {&m_body, &m_head, &m_armL, &m_armR, &m_legL, &m_legR})
        if (Node* n = h->Get()) {
            engine->GetTweens().KillTarget(n);
            n->GetTransform().SetLocalEulerAngles({0, 0, 0});
        }
    if (Node* b = m_body.Get()) b->GetTransform().SetLocalPosition({0, 0, 0});
}

void ResultFigure::SetAnim(int animId) {
    m_anim = animId;
    if (!m_built) return;
    StopPose();
    // The pose number has to be stored before this call, because pose 1 darkens the colours and
    // leaving it must restore them.
    ApplyColours();
    Engine* engine = GetNode()->GetEngine();
    if (!engine) return;
    TweenManager& tw = engine->GetTweens();
    Node *body = m_body.Get(), *head = m_head.Get(), *armL = m_armL.Get(), *armR = m_armR.Get();
    Node *legL = m_legL.Get(), *legR = m_legR.Get();
    if (!body || !head || !armL || !armR || !legL || !legR) return;
    auto rot = [](Node* n, float z) { n->GetTransform().SetLocalEulerAngles({0, 0, z}); };
    // The angle itself is tweened: read back from the rotation, -4 degrees would come out as 356.
    auto swing = [&](Node* n, float from, float to, float seconds) {
        rot(n, from);
        Handle<Node> h(n);
        // The getter returns the fixed start angle, so the node's rotation is never read back. The
        // setter goes through a handle in case the node is destroyed while the tween is alive.
        tw.To([from] { return from; },
              [h](float z) {
                  if (Node* node = h.Get()) node->GetTransform().SetLocalEulerAngles({0, 0, z});
              },
              to, seconds)
            .Easing(Ease::InOutSine)
            .Repeat(-1, RepeatMode::PingPong)
            .BelongsTo(n);
    };
    // Moves the body between its origin and the given height, relying on StopPose having put it at
    // 0. The callers pass the same time as for the arms, so hop and swing keep step.
    auto bob = [&](float height, float seconds) {
        tw.MoveLocalY(body->GetTransform(), height, seconds)
            .Easing(Ease::OutQuad)
            .Repeat(-1, RepeatMode::PingPong)
            .BelongsTo(body);
    };
    // An unknown number is still stored as the pose but leaves the figure in the neutral stance
    // StopPose gave it.
    switch (animId) {
        case 0:  // cheer: both arms up, pumping
            swing(armL, -150, -170, 0.35f);
            swing(armR, 150, 170, 0.35f);
            bob(8 * scale, 0.35f);
            break;
        case 1:  // slump: head hung, arms dangling, a slow sway
            rot(head, -18);
            rot(armL, 8);
            rot(armR, -8);
            // Swaying the body carries head, arms and legs along, since they are its children;
            // their own angles stay fixed.
            swing(body, -4, 4, 1.6f);
            break;
        case 2:  // wave with one hand
            rot(armL, -12);
            swing(armR, 120, 160, 0.3f);
            swing(head, -4, 6, 0.6f);
            break;
        case 3:  // jump for joy, arms and legs out
            swing(armL, -110, -140, 0.3f);
            swing(armR, 110, 140, 0.3f);
            swing(legL, -10, -22, 0.3f);
            swing(legR, 10, 22, 0.3f);
            bob(22 * scale, 0.3f);
            break;
        default: break;
    }
}

}  // namespace ww
