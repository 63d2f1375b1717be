/*
 * Keeps a backdrop picture filling the camera's view when the view is larger than the picture,
 * either by scaling it up or by pinning extra pieces to its edges. OnStart records the untouched
 * scale, and Fit then runs in each late frame but works only when the view or the number of live
 * backdrops has changed. That number is shared by the backdrops through g_live, which enabling and
 * disabling keep up to date.
 */
#include "ui/BackdropCover.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/AssetCache.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/RenderSystem.h"
#include "engine/SpriteRenderer.h"

namespace ww {

namespace {
int g_live = 0;  // backdrops showing now, this one included
// Draw order for pieces on another layer than the picture's; those on its own layer take the
// picture's order.
constexpr int SidesOrder = 50;
}  // namespace

void BackdropCover::Reflect(Reflector& r) {
    r.Field("above", above);
    r.Field("below", below);
    r.Field("sides", sides);
}

// The larger ratio wins, so both directions are covered, and the picture is never shrunk: 10 x 20
// in a view of 12 x 20 gives 1.2. The negated tests turn NaN away along with zero and negative
// sizes.
float BackdropCover::CoverScale(Vec2 picture, Vec2 view) {
    if (!(picture.x > 0) || !(picture.y > 0) || !(view.x > 0) || !(view.y > 0)) return 1;
    return std::max({1.0f, view.x / picture.x, view.y / picture.y});
}

void BackdropCover::OnStart() {
    // Taken before the first Fit changes the scale. Later fits start from these values, so growth
    // does not pile up from one to the next.
    m_baseScale = GetTransform().LocalScale();
    m_baseWorldScale = GetTransform().WorldScale();
    m_started = true;
    Fit();
}

void BackdropCover::OnEnable() { ++g_live; }
void BackdropCover::OnDisable() { --g_live; }

void BackdropCover::OnLateFrame() {
    if (m_started) Fit();
}

Node* BackdropCover::Extension(const char* name) const { return GetNode()->Find(name); }

// Made on first need and found by name afterwards, so repeated fits do not add copies.
Node* BackdropCover::Piece(const char* name, const std::string& sprite, int layer, bool flip) {
    if (Node* n = GetNode()->Find(name)) return n;
    auto node = std::make_unique<Node>(name);
    auto* r = node->Add<SpriteRenderer>();
    r->SetSprite(GetEngine().GetAssets().GetSprite(sprite));
    r->sortingLayer = layer;
    r->flipX = flip;
    if (auto* picture = GetNode()->Get<SpriteRenderer>(); picture && layer == picture->sortingLayer)
        r->drawOrder = picture->drawOrder;
    else
        r->drawOrder = SidesOrder;
    return GetNode()->AddChild(std::move(node));
}

void BackdropCover::Fit() {
    Camera* camera = GetEngine().GetRender().MainCamera();
    auto* picture = GetNode()->Get<SpriteRenderer>();
    if (!camera || !picture) return;
    // The full view in world units: a half height of 10 at aspect 0.5 gives 10 wide and 20 high.
    const Vec2 view{2 * camera->viewHalfHeight * camera->Aspect(), 2 * camera->viewHalfHeight};
    const int others = g_live - 1;
    // Only a change of the view (a resized window, a rotated tablet) or of the other backdrops costs anything.
    if (std::fabs(view.x - m_view.x) < 1e-4f && std::fabs(view.y - m_view.y) < 1e-4f && others == m_others) return;
    m_view = view;
    m_others = others;
    // With pieces the picture keeps its own scale; only without them is it enlarged.
    if (Extends()) {
        Extend(view);
        return;
    }
    const Rect local = picture->LocalBounds();
    const Vec2 size{std::fabs(local.width * m_baseWorldScale.x), std::fabs(local.height * m_baseWorldScale.y)};
    const float k = CoverScale(size, view);
    GetTransform().SetLocalScale({m_baseScale.x * k, m_baseScale.y * k, m_baseScale.z});
}

void BackdropCover::Extend(Vec2 view) {
    auto* picture = GetNode()->Get<SpriteRenderer>();
    const Rect local = picture->LocalBounds();
    const Vec2 size{std::fabs(local.width * m_baseWorldScale.x), std::fabs(local.height * m_baseWorldScale.y)};
    if (!(size.x > 0) || !(size.y > 0)) return;
    // The small margin keeps rounding from showing pieces when view and picture are the same size.
    const bool taller = view.y > size.y + 1e-3f, wider = view.x > size.x + 1e-3f;
    // Pieces are placed in the picture's local units, pinned to its edges by their own bounds.
    auto pin = [&](const char* name, const std::string& sprite, int layer, bool flip, bool show, Vec2 edge,
                   Vec2 outward) {
        Node* existing = GetNode()->Find(name);
        // A piece not needed yet is not created, but one that exists goes on to be hidden.
        if (sprite.empty() || (!show && !existing)) return;
        Node* n = existing ? existing : Piece(name, sprite, layer, flip);
        n->SetActive(show);
        auto* r = n->Get<SpriteRenderer>();
        const Rect b = r->LocalBounds();
        // Move the piece so that its edge facing the picture lies on the picture's edge.
        Vec2 facing{outward.x > 0 ? b.x : outward.x < 0 ? b.XMax() : b.Center().x,
                    outward.y > 0 ? b.y : outward.y < 0 ? b.YMax() : b.Center().y};
        // With the picture's top at 10 and a piece spanning -2 to 2, "Above" goes to 10 - (-2) =
        // 12, and its lower edge lies on 10.
        Vec2 at = edge - facing;
        n->GetTransform().SetLocalPosition({at.x, at.y, 0});
    };
    pin("Above", above, picture->sortingLayer, false, taller, {local.Center().x, local.YMax()}, {0, 1});
    pin("Below", below, picture->sortingLayer, false, taller, {local.Center().x, local.y}, {0, -1});
    // Sides show only while no other backdrop is live; when one comes or goes, the changed count
    // makes Fit run again.
    const bool sidesShow = wider && m_others <= 0;
    pin("SideRight", sides, kLayerForeground, false, sidesShow, {local.XMax(), local.Center().y}, {1, 0});
    // The left side is the same sprite as the right one, mirrored.
    pin("SideLeft", sides, kLayerForeground, true, sidesShow, {local.x, local.Center().y}, {-1, 0});
}

}  // namespace ww
