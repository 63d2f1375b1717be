/*
 * Runs the UI from engine stage hooks: layout and pointer input at Update, drawing at
 * RenderOverlay, release of unused art at AssetRelease. Layout walks each canvas pass and flattens
 * its visuals into one list in draw order, each with its screen matrix, clip, alpha and hit flags.
 * Drawing reads the list forwards and hit tests read it backwards, so what is drawn last is hit
 * first. A new frame number or a change in the set of canvases makes the list stale, and Items()
 * then rebuilds it on demand.
 */
#include "uikit/UIStage.h"

#include <SDL.h>
#include "core/UILookup.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "render/UIAssets.h"
#include "text/FontLibrary.h"
#include "text/RichTextParser.h"
#include "text/TextLayout.h"
#include "uikit/Canvas.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/FitToContent.h"
#include "uikit/PointerRouter.h"
#include "uikit/UIVisual.h"
#include "uikit/Image.h"
#include "uikit/RawImage.h"
#include "uikit/HitReceiver.h"
#include "uikit/LayoutHint.h"
#include "uikit/LayoutGroup.h"
#include "uikit/ClipRect.h"
#include "uikit/UITransform.h"
#include "uikit/UIControl.h"
#include "uikit/TextBase.h"

namespace ww {

namespace {

// Every text field of a component, read out through its reflection: the sprite, texture, sheet and
// material paths of images, texts and controls (and other texts, which name no art and cost nothing).
class NamedPaths final : public FieldVisitor {
public:
    explicit NamedPaths(std::unordered_set<std::string>& out) : m_out(out) {}
    using FieldVisitor::Field;
    // Reads v and leaves it as it was, so reflecting a component through this visitor does not
    // alter it. Empty names are left out.
    void Field(std::string_view, std::string& v) override {
        if (!v.empty()) m_out.insert(v);
    }

private:
    std::unordered_set<std::string>& m_out;
};

// Visits inactive nodes as well, since what they hold must survive too. paths writes into the same
// set as out, which takes the names that are not in a reflected field.
void CollectNamedPaths(Node* g, NamedPaths& paths, std::unordered_set<std::string>& out) {
    for (size_t i = 0; i < g->ComponentCount(); ++i) {
        Component* c = g->ComponentAt(i);
        // A hidden image keeps nothing: it looks its sprite up each time it draws, and asks for its art
        // again when it is shown (the loading view's background, hidden from the menu on). Other
        // components, texts among them, may hold what they looked up, shown or not.
        if ((dynamic_cast<Image*>(c) || dynamic_cast<RawImage*>(c)) && !(c->Enabled() && g->IsActiveInTree()))
            continue;
        c->Reflect(paths);
        // A control's pressed or disabled look, set in code rather than in a field.
        if (auto* image = dynamic_cast<Image*>(c); image && !image->ActiveSprite().empty())
            out.insert(image->ActiveSprite());
    }
    for (size_t i = 0; i < g->ChildCount(); ++i) CollectNamedPaths(g->Child(i), paths, out);
}

}  // namespace

void UIStage::PrepareTextAhead(const std::string& assetRoot, float uiScale, const std::vector<AheadText>& texts) {
    std::vector<FontLibrary::AheadSize> sizes;
    for (const AheadText& t : texts) sizes.push_back({TextPixelSize(t.fontSize, uiScale), t.chars});
    FontLibrary::PrepareAhead(assetRoot, std::move(sizes));
}

void UIStage::CancelTextAhead() {
    FontLibrary::CancelAhead();
}

UIStage::UIStage(Engine& engine) : m_engine(engine) {
    m_events = std::make_unique<PointerRouter>(*this);
    m_fonts = std::make_unique<FontLibrary>(engine, engine.GetRender().Renderer());
    m_assets = std::make_unique<UIAssets>(engine);
    m_updateHook = engine.AddStageHook(Stage::Update, [this] {
        // Layout comes first, so the pointer is tested against where things are in this frame.
        UpdateLayout();
        m_events->Process(m_engine.GetInput());
    });
    m_renderHook = engine.AddStageHook(Stage::RenderOverlay, [this] { Render(); });
    m_unloadHook = engine.AddStageHook(Stage::AssetRelease, [this] { ReleaseUnusedArt(); });
}

// The hooks capture this, so they have to go before the members they use, which are destroyed
// after this body.
UIStage::~UIStage() {
    m_engine.RemoveStageHook(m_updateHook);
    m_engine.RemoveStageHook(m_renderHook);
    m_engine.RemoveStageHook(m_unloadHook);
}

void UIStage::ReleaseUnusedArt() {
    // Sprites and materials that no component of a loaded scene names go (see CollectNamedPaths), so the
    // asset cache can free their pictures; the components of unloaded scenes that drew them are gone.
    std::unordered_set<std::string> used;
    NamedPaths paths(used);
    for (size_t i = 0; i < m_engine.SceneCount(); ++i) {
        Scene* scene = m_engine.SceneAt(i);
        for (size_t r = 0; r < scene->RootCount(); ++r) CollectNamedPaths(scene->Root(r), paths, used);
    }
    m_assets->KeepOnly(used);
    m_draw = UIDrawList();  // last frame's list may name the freed textures
}

size_t UIStage::SpriteCount() const {
    return m_assets->SpriteCount();
}

SDL_Renderer* UIStage::Renderer() const {
    return m_engine.GetRender().Renderer();
}

void UIStage::AddCanvas(Canvas* canvas) {
    // A canvas added twice keeps one entry; two would give it two passes and draw it twice.
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end())
        m_canvases.push_back(canvas);
    m_itemsValid = false;
}

void UIStage::RemoveCanvas(Canvas* canvas) {
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), canvas), m_canvases.end());
    // m_items may still point at visuals of this canvas; clearing the flag makes Items() rebuild
    // the list before handing it out.
    m_itemsValid = false;
}

const UISprite* UIStage::GetSprite(std::string_view name) {
    return m_assets->GetSprite(name);
}
const Material* UIStage::GetMaterial(std::string_view path) {
    return m_assets->GetMaterial(path);
}

// Works from the top down: a node's own fitter runs first, then its layout group, which can so use
// the fitted size, and then the children. A node without a UITransform ends the walk, so nothing
// below it is laid out here.
void UIStage::LayoutControllers(Node* g) {
    if (!g->IsActiveInTree() || g->IsDestroying()) return;
    UITransform* rt = ui::Get<UITransform>(g);
    if (!rt) return;
    if (FitToContent* f = ui::Get<FitToContent>(g); f && f->Enabled()) {
        auto fit = [&](FitMode mode, Axis axis) {
            if (mode == FitMode::Unconstrained) return;
            // rt->Size() is read anew in each call, so the vertical fit measures with the width
            // the horizontal fit has just set.
            Vec2 size = mode == FitMode::MinSize ? LayoutHint::MinSize(rt)
                                                 : LayoutHint::PreferredSize(*this, rt, rt->Size().x);
            rt->SetSizeWithCurrentAnchors(axis, axis == Axis::Horizontal ? size.x : size.y);
        };
        fit(f->horizontalFit, Axis::Horizontal);  // width first: a wrapped text's height follows from it
        fit(f->verticalFit, Axis::Vertical);
    }
    if (LayoutGroup* group = ui::Get<LayoutGroup>(g); group && group->Enabled()) group->Arrange(*this);
    for (size_t i = 0; i < g->ChildCount(); ++i)
        LayoutControllers(g->Child(i));
}

// A pass is a root canvas or a nested one that overrides sorting; other nested canvases are drawn
// within the pass around them. The stable sort keeps canvases of equal sortOrder in the order they
// were added, so ties do not swap between frames.
void UIStage::SortCanvases() {
    m_passes.clear();
    for (Canvas* c : m_canvases)
        if (c->IsRootCanvas() || c->overrideSorting) m_passes.push_back(c);
    std::stable_sort(m_passes.begin(), m_passes.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
}

// The order of steps matters: root canvases take the screen size first because anchors below
// resolve against them, then fitters and groups change sizes, and only then are matrices and
// rectangles collected.
void UIStage::UpdateLayout() {
    int w = m_engine.ScreenWidth(), h = m_engine.ScreenHeight();
    for (Canvas* c : m_canvases)
        if (c->IsRootCanvas()) c->FitRootToScreen(w, h);
    for (Canvas* c : m_canvases)
        if (c->IsRootCanvas()) LayoutControllers(c->GetNode());
    SortCanvases();
    m_items.clear();
    for (Canvas* pass : m_passes) {
        Node* g = pass->GetNode();
        if (!g->IsActiveInTree()) continue;
        // Looked up on the pass's own node and handed down unchanged, so a pass without an enabled
        // HitReceiver is drawn but takes no pointer hits.
        bool hitReceiver = false;
        if (auto* r = ui::Get<HitReceiver>(g); r && r->Enabled()) hitReceiver = true;
        Affine2 parent;
        VisibilityGroup::State groups;
        // A nested pass starts in the middle of the tree, so the parent matrix and group state
        // that the walk would have carried down are looked up instead. The clip is not: the pass
        // starts unclipped, even under a mask.
        if (!pass->IsRootCanvas()) {
            if (UITransform* p =
                    ui::Get<UITransform>(g) ? ui::Get<UITransform>(g)->ParentRect() : nullptr)
                parent = p->LocalToScreen();
            groups = VisibilityGroup::Resolve(g->Parent());
        }
        Collect(g, pass, parent, std::nullopt, groups.alpha, groups.blocksHits, groups.interactable,
                hitReceiver, pass->sortOrder);
    }
    m_itemsValid = true;
    m_layoutFrame = m_engine.GetTime().FrameCount();
}

// Goes depth first and lists a node's visuals before those of its children, so children draw over
// their parent and later siblings over earlier ones. The clip, alpha and flags are passed by
// value, so a change made for one branch does not reach its siblings.
void UIStage::Collect(Node* g, Canvas* pass, const Affine2& parent, std::optional<Rect> clip,
                       float alpha, bool blocks, bool interactable, bool hitReceiver, int order) {
    if (!g->IsActiveInTree() || g->IsDestroying()) return;
    UITransform* rt = ui::Get<UITransform>(g);
    if (!rt) return;
    Canvas* own = ui::Get<Canvas>(g);
    bool isPassRoot = own == pass;
    if (own && own->Enabled() && !isPassRoot && own->overrideSorting) return;  // drawn in its own pass
    Affine2 m;
    Rect rect;
    if (isPassRoot && pass->IsRootCanvas()) {
        m = pass->RootToScreen();
        rect = rt->RectInParent({});
    } else {
        // Folds any move of the Transform into anchoredPosition first, so the drift is zero when
        // PivotInParent adds it below.
        rt->SyncTransform();
        // Within a pass the parent has just been visited, so its cached rectangle is current. The
        // parent of a pass root may belong to a pass that has not run yet, so its rectangle is
        // worked out from the anchors instead.
        Rect parentRect;
        if (UITransform* p = rt->ParentRect()) parentRect = p->CachedRect();
        if (isPassRoot) parentRect = rt->ParentRect() ? rt->ParentRect()->GetRect() : Rect{};
        const Transform& t = g->GetTransform();
        Vec3 s = t.LocalScale();
        // The matrix is placed at the pivot and rect is measured from the pivot, so rotation and
        // scale act about that point.
        m = parent * Affine2::TRS(rt->PivotInParent(parentRect), t.LocalRotation().ZAngle(), {s.x, s.y});
        rect = rt->RectInParent(parentRect);
    }
    rt->SetCache(m, rect);
    if (VisibilityGroup* cg = ui::Get<VisibilityGroup>(g); cg && cg->Enabled()) {
        // Drops what came from above before this group's own values apply: an inherited alpha of
        // 0.5 and an own alpha of 0.8 give 0.8 here, and 0.4 without the flag.
        if (cg->ignoreParentGroups) {
            alpha = 1;
            blocks = interactable = true;
        }
        alpha *= Clamp01(cg->alpha);
        blocks = blocks && cg->blocksHits;
        interactable = interactable && cg->interactable;
    }
    for (size_t i = 0; i < g->ComponentCount(); ++i) {
        Component* c = g->ComponentAt(i);
        if (!(ui::KindsOf(c) & ui::kUIVisual) || !c->Enabled() || c->IsDestroying()) continue;
        auto* gr = static_cast<UIVisual*>(c);
        // A hit needs the pass's receiver, groups that block hits and a visual that is hit
        // testable. interactable is only recorded: a control that is not interactable still covers
        // what lies behind it.
        m_items.push_back(
            {gr, m, rect, clip, alpha, hitReceiver && blocks && gr->hitTestable, interactable, order});
    }
    // The mask limits the children only; the node's own visuals are already listed with the clip
    // from above. The clip is axis aligned, so a rotated mask cuts at the box around its four
    // corners.
    if (ClipRect* mask = ui::Get<ClipRect>(g); mask && mask->Enabled()) {
        Vec2 c[4] = {m.Apply({rect.x, rect.y}), m.Apply({rect.XMax(), rect.y}),
                     m.Apply({rect.XMax(), rect.YMax()}), m.Apply({rect.x, rect.YMax()})};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (auto& p : c) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        if (clip) {
            x0 = std::max(x0, clip->x), y0 = std::max(y0, clip->y);
            x1 = std::min(x1, clip->XMax()), y1 = std::min(y1, clip->YMax());
        }
        // Nested masks intersect, and the size is held at zero when they do not meet: a mask from
        // 0 to 100 inside a clip from 150 to 200 gives x0 150, x1 100 and width 0.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    for (size_t i = 0; i < g->ChildCount(); ++i)
        Collect(g->Child(i), pass, m, clip, alpha, blocks, interactable, hitReceiver, order);
}

// Lets hit tests run at any moment in the frame. A node moved after this frame's layout is not
// seen until the next one. The reference is to the live list, which the next layout refills.
const std::vector<UIStage::Item>& UIStage::Items() {
    if (!m_itemsValid || m_layoutFrame != m_engine.GetTime().FrameCount()) UpdateLayout();
    return m_items;
}

// Fits the root canvas to the screen first, so the result does not depend on this frame's layout
// having run. The world point then goes to screen pixels, and the inverse matrix takes it into
// parent's space, whose origin is parent's pivot.
Vec2 UIStage::WorldToUILocal(const Camera& camera, Vec3 worldPoint, const UITransform& parent) const {
    if (Canvas* canvas = parent.GetCanvas()) {
        Canvas* root = canvas->RootCanvas();
        if (root->IsLive()) root->FitRootToScreen(m_engine.ScreenWidth(), m_engine.ScreenHeight());
    }
    Vec3 screen = camera.WorldToScreen(worldPoint);
    return parent.LocalToScreen().Inverse().Apply({screen.x, screen.y});
}

// Returns the hits front to back. A node appears once for each of its visuals that is hit, so it
// can be in the list twice.
std::vector<Node*> UIStage::CastRayAll(Vec2 screen) {
    std::vector<Node*> hits;
    const auto& items = Items();
    for (size_t i = items.size(); i-- > 0;) {
        const Item& it = items[i];
        if (!it.raycastable) continue;
        if (it.clip && !it.clip->Contains(screen)) continue;
        // Taking the point into the visual's own space lets a rotated or scaled visual be tested
        // against its plain rectangle.
        if (!it.visual->HitLocal(it.toScreen.Inverse().Apply(screen), it.rect)) continue;
        hits.push_back(it.visual->GetNode());
    }
    return hits;
}

// Applies the same tests as CastRayAll but stops at the front-most hit; null means that nothing
// was hit.
Node* UIStage::CastRay(Vec2 screen) {
    const auto& items = Items();
    for (size_t i = items.size(); i-- > 0;) {
        const Item& it = items[i];
        if (!it.raycastable || (it.clip && !it.clip->Contains(screen))) continue;
        if (it.visual->HitLocal(it.toScreen.Inverse().Apply(screen), it.rect))
            return it.visual->GetNode();
    }
    return nullptr;
}

namespace {
// The wording as a reader sees it: line breaks become spaces, runs of other kinds are dropped and
// spaces at both ends are trimmed. A text of spaces alone gives an empty string.
std::string Displayed(const TextBase& t) {
    RichTextOptions o;
    o.tags = t.richText;
    std::string out;
    for (const TextRun& r : ParseRichText(t.text, o)) {
        if (r.kind == TextRun::Kind::Text)
            out += r.text;
        else if (r.kind == TextRun::Kind::LineBreak)
            out += ' ';
    }
    size_t a = out.find_first_not_of(' '), b = out.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : out.substr(a, b - a + 1);
}
}  // namespace

// Finds a point where a press on the given text reaches its control. The first pass wants the
// whole text and the second accepts a part, so "Play" finds a label "Play" before "Play again",
// whichever is in front. Each rejected label records its reason; on failure why gets the last one
// and screenPoint is left alone.
bool UIStage::FindTextTarget(std::string_view text, Vec2& screenPoint, std::string& why) {
    const auto& items = Items();
    std::string reason;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = items.size(); i-- > 0;) {
            const Item& it = items[i];
            auto* label = dynamic_cast<TextBase*>(it.visual);
            if (!label || it.alpha <= 0.01f) continue;
            std::string shown = Displayed(*label);
            if (pass == 0 ? shown != text : shown.find(text) == std::string::npos) continue;
            Node* g = label->GetNode();
            Component* control = PointerRouter::FindHandler<PointerClickHandler>(g);
            // Some controls act on the press alone and have no click handler.
            if (!control) control = PointerRouter::FindHandler<PointerDownHandler>(g);
            if (!control) {
                reason = "\"" + shown + "\" is not on a control";
                continue;
            }
            auto* sel = dynamic_cast<UIControl*>(control);
            // sel is null when the handler is not a UIControl; then only the group state carried
            // in the item decides.
            if ((sel && !sel->IsInteractable()) || !it.interactable) {
                reason = "\"" + shown + "\" is on " + control->GetNode()->Path() +
                         ", which is not interactable";
                continue;
            }
            UITransform* rt = label->GetUITransform();
            Rect r = rt ? rt->ScreenRect() : Rect{};
            // Aims at the part that can be seen: a label from 0 to 100 under a clip from 60 to 200
            // is pressed at 80, not at 50.
            if (it.clip) {
                float x0 = std::max(r.x, it.clip->x), y0 = std::max(r.y, it.clip->y);
                float x1 = std::min(r.XMax(), it.clip->XMax()), y1 = std::min(r.YMax(), it.clip->YMax());
                if (x1 <= x0 || y1 <= y0) {
                    reason = "\"" + shown + "\" is scrolled out of view";
                    continue;
                }
                r = {x0, y0, x1 - x0, y1 - y0};
            }
            Vec2 p = r.Center();
            Node* hit = CastRay(p);
            // Handlers are compared rather than nodes, because the front-most visual may be
            // another part of the same control, such as its background.
            if (PointerRouter::FindHandler<PointerClickHandler>(hit) != control &&
                PointerRouter::FindHandler<PointerDownHandler>(hit) != control) {
                reason = "\"" + shown + "\" is covered by " +
                         (hit ? hit->Path() : std::string("nothing that takes the pointer"));
                continue;
            }
            screenPoint = p;
            return true;
        }
    }
    why = reason.empty() ? "no visible text \"" + std::string(text) + "\"" : reason;
    return false;
}

// Accepts a part of a label, and counts labels that are clipped away or covered, unlike
// FindTextTarget.
bool UIStage::ShowsText(std::string_view text) {
    for (const Item& it : Items()) {
        auto* label = dynamic_cast<TextBase*>(it.visual);
        if (label && it.alpha > 0.01f && Displayed(*label).find(text) != std::string::npos) return true;
    }
    return false;
}

void UIStage::Render() {
    // Lays out again, so changes made after the Update hook are drawn in the same frame.
    UpdateLayout();
    SDL_Renderer* r = Renderer();
    m_draw.Begin(r);
    for (const Item& it : m_items) {
        m_draw.SetClip(it.clip);
        m_draw.SetElement(it.toScreen, it.alpha);
        it.visual->Populate(m_draw, *this, it.rect);
    }
    m_draw.SetClip(std::nullopt);
    m_draw.Flush();
    // A clip left on the renderer would cut whatever is drawn on it next.
    if (r) SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace ww
