/*
 * Builds the level editor's screen in code and keeps it in step with the session's document.
 * Button, key and wheel actions edit that document through EditorSession::Change, whose growing
 * revision makes OnUpdate build the live level again. Pointer drags write to the document in place
 * between BeginDrag and EndDrag, while PreviewTransform moves the live node to match. The level is
 * drawn by the scene's main camera into the view rectangle, and overlay marks are placed over it
 * each frame by mapping world points through that camera. Rebuild, FitCamera, UpdateOverlay and
 * UpdateSelectionBar therefore have to run in that order.
 */
#include "editor/EditorUIForm.h"

#include <algorithm>
#include <cmath>

#include "app/ServiceHub.h"
#include "editor/EditorSession.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefabLibrary.h"
#include "engine/Reflect.h"
#include "engine/RenderSystem.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "framework/FrameworkLog.h"
#include "framework/LocalizationService.h"
#include "ui/BackdropCover.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/Text.h"
#include "uikit/UIStage.h"
#include "uikit/UITransform.h"

namespace ww {

namespace {

constexpr const char* Art = "GameRes/Textures/UI/Editor/";
constexpr float TopBarHeight = 170;
// This bar, three palette rows and 40 units of margin make the bottom panel: 150 + 3 * 132 + 40 =
// 586. Build repeats this sum for the view, the panel and the palette, so a change to the row
// count has to reach all three.
constexpr float SelectionBarHeight = 150;
constexpr float PaletteCell = 132;
constexpr int PaletteColumns = 8;
constexpr double Pi = 3.14159265358979323846;

std::string ArtPath(const char* name) { return std::string(Art) + name + ".png"; }

std::string Say(std::string_view key) { return EditorText(key); }

Color Hex(const char* hex) {
    Color c;
    Color::FromHex(hex, c);
    return c;
}

// The parent owns the new node; the returned pointer is for setting it up or keeping in a handle.
// Where the anchors are apart, size is added to the span between them, so a negative size is an
// inset.
Node* Element(Node* under, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto owned = std::make_unique<Node>(name);
    owned->Add<UITransform>()->Place(anchorMin, anchorMax, pivot, position, size);
    return under->AddChild(std::move(owned));
}

// Anchor and pivot both sit in the middle, so a position measured from the centre of the parent
// can be written to anchoredPosition as it is. The overlay's marks rely on this.
Node* Centred(Node* under, const char* name, Vec2 size) {
    return Element(under, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
}

// Pictures ignore the pointer unless hit is true, so an icon does not take a press from the button
// under it.
Image* Picture(Node* on, const std::string& sprite, bool hit = false, bool sliced = false) {
    auto* img = on->Add<Image>();
    img->sprite = sprite;
    img->type = sliced ? ImageType::Sliced : ImageType::Simple;
    img->hitTestable = hit;
    return img;
}

Image* Fill(Node* on, const char* hex, bool hit = false) {
    auto* img = on->Add<Image>();
    img->color = Hex(hex);
    img->hitTestable = hit;
    return img;
}

Text* Label(Node* on, const std::string& key, float size, const char* hex, TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* t = on->Add<Text>();
    t->text = key;
    t->fontSize = size;
    t->color = Hex(hex);
    t->alignment = alignment;
    t->wrap = false;
    t->richText = false;
    t->hitTestable = false;
    return t;
}

// In degrees from the positive x axis, counterclockwise: from (0, 0) to (0, 2) it is 90. The
// result jumps from 180 to -180 on the left side, so differences of two angles need wrapping.
double AngleOf(Point2 from, Point2 to) { return std::atan2(to.y - from.y, to.x - from.x) * 180 / Pi; }

// How far a world point lies from a piece's middle along the piece's own axes (both positive).
Point2 LocalOf(const EditorPiece& p, Point2 w) {
    // Turning the offset back by the piece's rotation gives it in the piece's axes. For a piece at
    // the origin turned 90 degrees, the world point (0, 2) gives (2, 0): it lies along the piece's
    // own width.
    double a = -p.rotation * Pi / 180;
    double dx = w.x - p.position.x, dy = w.y - p.position.y;
    return {std::fabs(dx * std::cos(a) - dy * std::sin(a)), std::fabs(dx * std::sin(a) + dy * std::cos(a))};
}

}  // namespace

// --- building the screen ----------------------------------------------------------------------------

void EditorUIForm::RegisterComponents(ComponentRegistry& registry) {
    registry.Register<EditorUIForm>();
    registry.Register<EditorViewInput>();
    registry.Register<EditorPaletteItem>();
}

void EditorUIForm::OnInit(const std::any& userData) {
    // The nodes are made before the base class's OnInit, which therefore runs on the finished
    // tree.
    Build();
    BaseUIForm::OnInit(userData);
}

void EditorUIForm::Build() {
    Node* root = GetNode();
    const Vec2 z{0, 0}, one{1, 1}, mid{0.5f, 0.5f};

    // The level view: everything between the top bar and the bottom panel. The level itself is drawn by
    // the scene's camera into this rectangle; the view only takes the pointer and holds the overlay.
    Node* view = Element(root, "View", z, one, mid, {0, (SelectionBarHeight + 3 * PaletteCell + 40 - TopBarHeight) / 2},
                         {0, -(TopBarHeight + SelectionBarHeight + 3 * PaletteCell + 40)});
    // A fully clear image draws nothing but gives the view an area that takes the pointer.
    auto* hit = view->Add<Image>();
    hit->color = Color{0, 0, 0, 0};
    hit->hitTestable = true;
    view->Add<EditorViewInput>()->form = this;
    m_view = view;
    // The overlay fills the view and has its pivot in the middle, which matches the centred
    // anchors of the marks under it.
    Node* overlay = Element(view, "Overlay", z, one, mid, {}, {});
    m_overlay = overlay;
    // The 10 by 10 sizes here and below are placeholders; UpdateOverlay gives these boxes their
    // real places and sizes each frame.
    for (int i = 0; i < 4; ++i) {
        Node* d = Centred(overlay, "Dim", {10, 10});
        Fill(d, "#101828A0");
        m_dim[i] = d;
    }
    Node* hud = Centred(overlay, "HudBand", {10, 10});
    Picture(hud, ArtPath("hud_band"), false, true);
    m_hudBand = hud;
    Node* frame = Centred(overlay, "Frame", {10, 10});
    Picture(frame, ArtPath("frame"), false, true);
    m_frame = frame;
    Node* box = Centred(overlay, "Selection", {10, 10});
    Picture(box, ArtPath("select_box"), false, true);
    m_selectBox = box;
    Node* turn = Centred(overlay, "TurnHandle", {84, 84});
    Picture(turn, ArtPath("handle_turn"));
    m_turnHandle = turn;
    Node* size = Centred(overlay, "SizeHandle", {72, 72});
    Picture(size, ArtPath("handle_size"));
    m_sizeHandle = size;
    Node* msg = Element(view, "Message", {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-80, 76});
    Picture(msg, ArtPath("message"), false, true);
    Node* msgText = Element(msg, "Text", z, one, mid, {}, {-40, 0});
    m_messageText = Label(msgText, "", 36, "#FFFFFF");
    // The message bar stays hidden until ShowMessage has text for it, and OnUpdate hides it again
    // when its time is up.
    msg->SetActive(false);
    m_hintLabel = msg;

    // The top bar: back, undo, redo | grid, link, backdrop | test play, save, check, share.
    Node* top = Element(root, "TopBar", {0, 1}, one, {0.5f, 1}, {0, 0}, {0, TopBarHeight});
    Picture(top, ArtPath("bar"), true, true);
    struct Tool {
        int tag;
        const char* icon;
        const char* key;
    };
    const Tool tools[] = {{TagBack, "tool_back", "Editor.Back"},         {TagUndo, "tool_undo", "Editor.Undo"},
                          {TagRedo, "tool_redo", "Editor.Redo"},         {TagGrid, "tool_grid", "Editor.Grid"},
                          {TagLink, "tool_link", "Editor.Link"},         {TagBackdrop, "tool_backdrop", "Editor.Backdrop1"},
                          {TagPlay, "tool_play", "Editor.Play"},         {TagSave, "tool_save", "Editor.Save"},
                          {TagCheck, "tool_check", "Editor.Check"},      {TagShare, "tool_share", "Editor.Share"}};
    // The ten tools share a layout width of 1080, so each gets 108 units: the first is centred at
    // 54 and the last at 1026. Another tool needs the divisor changed as well.
    const float toolWidth = 1080.0f / 10;
    for (size_t i = 0; i < std::size(tools); ++i) {
        const Tool& t = tools[i];
        Node* b = Element(top, t.icon, {0, 1}, {0, 1}, {0.5f, 1}, {toolWidth * (i + 0.5f), -10}, {toolWidth - 6, 150});
        Node* face = Element(b, "Face", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {96, 96});
        Image* base = Picture(face, ArtPath(t.tag == TagPlay ? "button_go" : "button"), true);
        Node* icon = Element(face, "Icon", z, one, mid, {}, {-20, -20});
        Image* iconImage = Picture(icon, ArtPath(t.icon));
        Node* cap = Element(b, "Caption", {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {8, 44});
        Text* caption = Label(cap, t.key, 27, "#4A3424");
        auto* button = b->Add<Button>();
        button->tag = t.tag;
        button->targetVisual = base;
        // These images are kept because UpdateSelectionBar tints them by the state of the grid and
        // of link mode; the backdrop's caption is kept to show the current number.
        if (t.tag == TagGrid) {
            m_gridIcon = iconImage;
            m_gridButton = base;
        }
        if (t.tag == TagLink) {
            m_linkIcon = iconImage;
            m_linkButton = base;
        }
        if (t.tag == TagBackdrop) m_backdropText = caption;
    }

    // The bottom panel: the selected piece's bar over the palette.
    const float bottomHeight = SelectionBarHeight + 3 * PaletteCell + 40;
    Node* bottom = Element(root, "Bottom", z, {1, 0}, {0.5f, 0}, {0, 0}, {0, bottomHeight});
    Picture(bottom, ArtPath("panel"), true, true);
    Node* bar = Element(bottom, "SelectionBar", {0, 1}, one, {0.5f, 1}, {0, -8}, {-24, SelectionBarHeight - 8});
    m_selectionBar = bar;
    // The name has to stay the bar's first child: UpdateSelectionBar starts at child 1 when it
    // shows and hides things, so that the name is seen with or without a selection.
    Node* name = Element(bar, "Name", {0, 0}, {0, 1}, {0, 0.5f}, {16, 0}, {250, 0});
    m_nameText = Label(name, "", 32, "#4A3424", TextAnchor::MiddleLeft);
    m_nameText.Get()->wrap = true;
    struct BarButton {
        int tag;
        const char* icon;
        float x;
    };
    // The gap between minus at 810 and plus at 1000 is for the parameter box, centred at 905.
    const BarButton barButtons[] = {{TagDuplicate, "tool_duplicate", 310}, {TagDelete, "tool_delete", 410},
                                    {TagRemovable, "tool_removable", 510}, {TagTurnLeft, "tool_turn_left", 610},
                                    {TagTurnRight, "tool_turn_right", 710}, {TagParamDown, "tool_minus", 810},
                                    {TagParamUp, "tool_plus", 1000}};
    for (const BarButton& bb : barButtons) {
        // The node takes its icon's name, and UpdateSelectionBar looks for tool_minus, tool_plus
        // and tool_removable by those names. Renaming an icon here means changing it there too.
        Node* b = Element(bar, bb.icon, {0, 0.5f}, {0, 0.5f}, mid, {bb.x, 8}, {88, 88});
        Image* base = Picture(b, ArtPath("button_small"), true);
        Node* icon = Element(b, "Icon", z, one, mid, {}, {-18, -18});
        Image* iconImage = Picture(icon, ArtPath(bb.icon));
        auto* button = b->Add<Button>();
        button->tag = bb.tag;
        button->targetVisual = base;
        if (bb.tag == TagRemovable) {
            m_removableIcon = iconImage;
            Node* cap = Element(b, "Caption", {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -2}, {120, 34});
            m_removableText = Label(cap, "", 24, "#4A3424");
        }
    }
    // The status text lies over the same stretch of the bar as the buttons. They don't clash
    // because the status is shown when nothing is selected and the buttons when something is.
    Node* status = Element(bar, "Status", {1, 0}, {1, 1}, {1, 0.5f}, {-20, 0}, {640, 0});
    m_statusText = Label(status, "", 30, "#7A5A3A", TextAnchor::MiddleRight);
    Node* param = Element(bar, "Param", {0, 0.5f}, {0, 0.5f}, mid, {905, 8}, {110, 100});
    // The value box is itself a button: a press steps to the piece's next parameter, which minus
    // and plus then change.
    param->Add<Button>()->tag = TagParamNext;
    auto* paramHit = param->Add<Image>();
    paramHit->color = Color{0, 0, 0, 0};
    m_paramText = Label(param, "", 26, "#4A3424");
    m_paramText.Get()->wrap = true;

    // The palette has room for three rows of eight, 24 kinds; a further row would run below its
    // rectangle.
    Node* palette = Element(bottom, "Palette", z, {1, 0}, {0.5f, 0}, {0, 16}, {-24, 3 * PaletteCell});
    const std::vector<PieceKind>& kinds = PaletteKinds();
    const float cellW = (1080.0f - 24) / PaletteColumns;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const PieceKindInfo& info = KindInfo(kinds[i]);
        // Cells fill row by row. Index 9 is row 1, column 1, and with cells 132 wide its centre is
        // at x = 198, y = -198 from the palette's top left corner.
        int row = static_cast<int>(i) / PaletteColumns, col = static_cast<int>(i) % PaletteColumns;
        Node* cell = Element(palette, info.id, {0, 1}, {0, 1}, mid, {cellW * (col + 0.5f), -PaletteCell * (row + 0.5f)},
                             {cellW - 8, PaletteCell - 8});
        Picture(cell, ArtPath("cell"), true, true);
        // The item carries its kind and a handle to this form, so the palette's pointer events can
        // come back as PaletteClick or the PaletteDrag calls.
        auto* item = cell->Add<EditorPaletteItem>();
        item->form = this;
        item->kind = kinds[i];
        Node* icon = Element(cell, "Icon", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -6}, {84, 84});
        Picture(icon, info.icon);
        Node* cap = Element(cell, "Caption", z, {1, 0}, {0.5f, 0}, {0, 2}, {-4, 34});
        Label(cap, std::string("Editor.Piece.") + info.id, 23, "#4A3424");
    }

    // The ghost hangs off the root, not the palette, because it follows the finger over the whole
    // screen. It ignores the pointer and gets its sprite when a palette drag begins.
    Node* ghost = Centred(root, "Ghost", {120, 120});
    Picture(ghost, "");
    ghost->SetActive(false);
    m_ghost = ghost;
}

// --- opening, closing, each frame -------------------------------------------------------------------

EditorSession& EditorUIForm::Session() const { return EditorSession::Get(); }

void EditorUIForm::OnOpen(const std::any& userData) {
    BaseUIForm::OnOpen(userData);
    // The session's revision starts at 1 and counts up, so this value stands for no level built
    // yet.
    m_builtRevision = ~0ull;
    m_linkMode = false;
    m_linkFrom.clear();
    m_drag = Drag::None;
    if (!Session().active) {
        std::string error;
        Session().Begin(CustomLevel{}, nullptr, error);
    }
    Rebuild();
    ShowMessage(Session().notice.empty() ? Say("Editor.Hint") : Session().notice);
    // The notice is cleared once shown, so the next opening gives the usual hint instead of an old
    // result.
    Session().notice.clear();
    FitCamera();
}

void EditorUIForm::OnClose(bool isShutdown, const std::any& userData) {
    // The live level is a root of the scene, not a child of this form, so closing the form has to
    // destroy it explicitly.
    if (Node* level = m_level.Get())
        if (Engine* engine = level->GetEngine()) engine->Destroy(level);
    m_level = nullptr;
    BaseUIForm::OnClose(isShutdown, userData);
}

void EditorUIForm::OnUpdate(float elapse, float realElapse) {
    BaseUIForm::OnUpdate(elapse, realElapse);
    // Keys come first so that a change they make can be built in the same frame. Neither keys nor
    // a rebuild run while m_drag is set: a rebuild would replace the node that PreviewTransform is
    // moving.
    if (IsTopForm() && m_drag == Drag::None) Keys();
    if (Session().Revision() != m_builtRevision && m_drag == Drag::None) Rebuild();
    // The camera is fitted before the overlay is placed, because the overlay maps its points
    // through it. The overlay in turn fills m_warned, which the selection bar's status counts.
    FitCamera();
    UpdateOverlay();
    UpdateSelectionBar();
    if (m_messageLeft > 0) {
        // Real time is used, so a slowed or paused game clock does not hold the message on screen.
        m_messageLeft -= realElapse;
        if (m_messageLeft <= 0)
            if (Node* n = m_hintLabel.Get()) n->SetActive(false);
    }
}

// The back key does what the back button does, host call included.
void EditorUIForm::OnBackKey() { DoButton(TagBack); }

void EditorUIForm::Keys() {
    Engine* engine = GetNode()->GetEngine();
    EditorSession& s = Session();
    // Without a selection nothing below applies, so the wheel is ignored too.
    if (!engine || s.selected.empty()) return;
    const Input& in = engine->GetInput();
    if (in.KeyPressed(Key::Delete) || in.KeyPressed(Key::Backspace)) {
        DoButton(TagDelete);
        // The selected piece may be gone now, so the arrows and the wheel are skipped for this
        // frame.
        return;
    }
    // The arrows nudge the selected piece a grid step (a twentieth of a unit off the grid); the wheel turns it.
    double step = s.grid ? GridStep : 0.05;
    // With opposite arrows down together, right wins over left and up over down. Two different
    // axes combine into a diagonal step.
    Point2 by{in.KeyPressed(Key::Right) ? step : in.KeyPressed(Key::Left) ? -step : 0,
              in.KeyPressed(Key::Up) ? step : in.KeyPressed(Key::Down) ? -step : 0};
    if (by.x != 0 || by.y != 0)
        s.Change([&](LevelDocument& d) {
            EditorPiece* p = d.Find(s.selected);
            if (!p) return false;
            // Rounding to thousandths keeps repeated steps from gathering floating point dust: 0.1
            // + 0.05 is stored as 0.15, not 0.15000000000000002. The step is added to the position
            // without snapping it, so a piece that lies off the grid keeps its offset.
            p->position = {std::round((p->position.x + by.x) * 1000) / 1000, std::round((p->position.y + by.y) * 1000) / 1000};
            return true;
        });
    // Just the wheel's direction counts: a frame's scroll is one AngleStep however far it went. It
    // has to happen over the view, so scrolling above the panels leaves the piece alone.
    if (float wheel = in.Scroll(); wheel != 0 && ViewScreenRect().Contains(in.PointerPosition()))
        DoButton(wheel > 0 ? TagTurnLeft : TagTurnRight);
}

// Clicks on the tagged buttons made in Build arrive here with their tag.
void EditorUIForm::OnOtherButtonClick(BaseUIForm* sender, int buttonTag) {
    BaseUIForm::OnOtherButtonClick(sender, buttonTag);
    DoButton(buttonTag);
}

// An empty text hides the bar at once. Any call starts the 3.5 seconds afresh, so a new message
// gets its full time even when it replaces another.
void EditorUIForm::ShowMessage(const std::string& text) {
    m_message = text;
    if (Text* t = m_messageText.Get()) t->SetText(text);
    if (Node* n = m_hintLabel.Get()) n->SetActive(!text.empty());
    m_messageLeft = 3.5f;
}

// Switching either way forgets a first piece already picked, so a half made link cannot carry over
// into the next use. Turning it off passes an empty text, which clears the prompt.
void EditorUIForm::SetLinkMode(bool on) {
    m_linkMode = on;
    m_linkFrom.clear();
    ShowMessage(on ? Say("Editor.LinkFirst") : std::string());
}

// The single place for commands: buttons, the back key, Delete and the wheel come through here.
// Document edits go through Change, and a lambda that returns false leaves no undo step.
void EditorUIForm::DoButton(int tag) {
    EditorSession& s = Session();
    // A copy, so the edits below keep the right name even when a case clears or replaces the
    // selection.
    const std::string sel = s.selected;
    switch (tag) {
    case TagBack: s.Host().Leave(s.Level()); break;
    case TagUndo:
        if (!s.Undo()) ShowMessage(Say("Editor.NothingToUndo"));
        break;
    case TagRedo:
        if (!s.Redo()) ShowMessage(Say("Editor.NothingToRedo"));
        break;
    case TagGrid:
        s.grid = !s.grid;
        ShowMessage(Say(s.grid ? "Editor.GridOn" : "Editor.GridOff"));
        break;
    case TagLink: SetLinkMode(!m_linkMode); break;
    case TagBackdrop:
        s.Change([](LevelDocument& d) {
            // Steps through 1 to BackdropCount and round again. If the count were 4, 3 would give
            // 3 % 4 + 1 = 4, and 4 would give 4 % 4 + 1 = 1.
            d.backdrop = d.backdrop % BackdropCount + 1;
            return true;
        });
        break;
    case TagPlay: s.Host().TestPlay(s.Level()); break;
    case TagSave: s.Host().Save(s.Level()); break;
    case TagCheck: s.Host().Check(s.Level()); break;
    case TagShare: s.Host().Share(s.Level()); break;
    case TagDuplicate:
        if (!sel.empty()) {
            std::string made;
            // Duplicate returns the new piece's name, or an empty one when it made nothing, which
            // also makes the edit report false. The copy becomes the selection after the change is
            // done.
            s.Change([&](LevelDocument& d) { return !(made = d.Duplicate(sel)).empty(); });
            if (!made.empty()) s.selected = made;
        }
        break;
    case TagDelete:
        // The selection is cleared only if the piece was really removed, so a refused change
        // leaves it as it was.
        if (!sel.empty() && s.Change([&](LevelDocument& d) { return d.Remove(sel); })) s.selected.clear();
        break;
    case TagRemovable:
        s.Change([&](LevelDocument& d) {
            EditorPiece* p = d.Find(sel);
            // A missing selection and a kind that cannot be removable both end here, without an
            // undo step.
            if (!p || !p->CanBeRemovable()) return false;
            p->removable = !p->removable;
            return true;
        });
        break;
    case TagTurnLeft:
    case TagTurnRight:
        s.Change([&](LevelDocument& d) {
            EditorPiece* p = d.Find(sel);
            if (!p) return false;
            // The remainder keeps the angle within -180 to 180 however often the piece is turned.
            // If AngleStep were 15, a left turn from 170 would give 185, stored as -175.
            p->rotation = std::remainder(p->rotation + (tag == TagTurnLeft ? AngleStep : -AngleStep), 360.0);
            return true;
        });
        break;
    // The index grows freely and is reduced by the number of parameters wherever it is read, so it
    // stays valid when another piece is selected: index 5 on a piece with three parameters means
    // the one at 2.
    case TagParamNext: ++m_paramIndex; break;
    case TagParamDown:
    case TagParamUp:
        s.Change([&](LevelDocument& d) {
            EditorPiece* p = d.Find(sel);
            if (!p || p->Info().params.empty()) return false;
            const PieceParam& param = p->Info().params[m_paramIndex % p->Info().params.size()];
            double v = p->Param(param.key) + (tag == TagParamUp ? param.step : -param.step);
            // The value moves onto a multiple of the step and is clamped last, so min and max hold
            // even if they are no multiples. With a step of 0.5, going up from 1.2 gives 1.7,
            // rounded to 1.5. Pressing on at a limit changes nothing, and so adds no undo step.
            p->params[param.key] = std::clamp(std::round(v / param.step) * param.step, param.min, param.max);
            return true;
        });
        break;
    default: break;
    }
}

// --- the camera and the overlay ---------------------------------------------------------------------

Camera* EditorUIForm::ViewCamera() const {
    Engine* engine = GetNode()->GetEngine();
    return engine ? engine->GetRender().MainCamera() : nullptr;
}

// Gives an empty rectangle when the view is gone, which FitCamera leaves alone and in which no
// drop counts as inside.
Rect EditorUIForm::ViewScreenRect() const {
    Node* v = m_view.Get();
    UITransform* rt = v ? v->Get<UITransform>() : nullptr;
    return rt ? rt->ScreenRect() : Rect{};
}

void EditorUIForm::FitCamera() {
    Camera* cam = ViewCamera();
    Engine* engine = GetNode()->GetEngine();
    if (!cam || !engine) return;
    Rect r = ViewScreenRect();
    float sw = static_cast<float>(engine->ScreenWidth()), sh = static_cast<float>(engine->ScreenHeight());
    // An empty or one pixel rectangle would give a useless viewport, or a division by zero in the
    // aspect, so the camera keeps its old setting.
    if (r.width <= 1 || r.height <= 1 || sw <= 0 || sh <= 0) return;
    // The viewport is in fractions of the screen measured from the bottom, while the rectangle's y
    // runs down from the top. On a 1080 by 1920 screen a view at y = 170 and 1164 high starts at
    // (1920 - 170 - 1164) / 1920, about 0.305.
    cam->viewport = {r.x / sw, (sh - r.y - r.height) / sh, r.width / sw, r.height / sh};
    float aspect = r.width / r.height;
    float half = static_cast<float>(LevelDocument::ViewHalfHeight + FrameMargin);
    // The larger of the two needs wins, so the whole frame and its margin fit both ways. A half
    // width of 5 in a view of aspect 0.5 needs a half height of 10, even if the level's own height
    // needs less.
    half = std::max(half, static_cast<float>(LevelDocument::ViewHalfWidth + FrameMargin) / aspect);
    cam->viewHalfHeight = half;
    // The camera stands 10 units in front of the plane z = 0 where pieces lie; ScreenToWorld
    // passes that same 10 as its depth, so the two have to change together.
    cam->GetNode()->GetTransform().SetLocalPosition({0, 0, -10});
}

// Without a camera the result is the world's origin, which a caller cannot tell from a real hit
// there.
Point2 EditorUIForm::ScreenToWorld(Vec2 screen) const {
    Camera* cam = ViewCamera();
    if (!cam) return {};
    Vec3 w = cam->ScreenToWorld({screen.x, screen.y, 10});
    return {w.x, w.y};
}

Vec2 EditorUIForm::WorldToScreen(Point2 world) const {
    Camera* cam = ViewCamera();
    if (!cam) return {};
    Vec3 s = cam->WorldToScreen({static_cast<float>(world.x), static_cast<float>(world.y), 0});
    return {s.x, s.y};
}

UITransform* EditorUIForm::OverlayRect() const {
    Node* o = m_overlay.Get();
    return o ? o->Get<UITransform>() : nullptr;
}

// Maps a world point through the camera into the overlay's local units, not screen pixels.
// WorldToScreen is the one to use when comparing with a pointer position.
Vec2 EditorUIForm::OverlayPoint(Point2 world) const {
    Camera* cam = ViewCamera();
    UITransform* rt = OverlayRect();
    Engine* engine = GetNode()->GetEngine();
    if (!cam || !rt || !engine) return {};
    return UIStage::Of(*engine).WorldToUILocal(*cam, {static_cast<float>(world.x), static_cast<float>(world.y), 0}, *rt);
}

namespace {

// Marks kept for reuse: as many shown as wanted (made when there are too few), each placed by place, the
// rest hidden.
template <class Make, class Place>
void Pool(std::vector<Handle<Node>>& marks, size_t wanted, Make make, Place place) {
    while (marks.size() < wanted) marks.push_back(make());
    // Surplus marks are hidden rather than destroyed, ready for when the count grows again. place
    // runs for indices below wanted only, so it may index the caller's list directly.
    for (size_t i = 0; i < marks.size(); ++i) {
        Node* mark = marks[i].Get();
        if (!mark) continue;
        mark->SetActive(i < wanted);
        if (i < wanted) place(mark, i);
    }
}

// The corners may come in either order: (0, 0) and (10, 4) give a box centred on (5, 2), 10 by 4.
// The node needs centred anchors and pivot for this to be right.
void PlaceBox(Node* n, Vec2 a, Vec2 b) {
    if (!n) return;
    auto* rt = n->Get<UITransform>();
    rt->anchoredPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    rt->sizeOffset = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

}  // namespace

void EditorUIForm::UpdateOverlay() {
    UITransform* overlay = OverlayRect();
    if (!overlay) return;
    // The player's view is centred on the world's origin, so its corners are plus and minus these
    // halves.
    const double hw = LevelDocument::ViewHalfWidth, hh = LevelDocument::ViewHalfHeight;
    Vec2 lo = OverlayPoint({-hw, -hh}), hi = OverlayPoint({hw, hh});
    // The lower left corner of the strip along the top of the view, HudTop high.
    Vec2 hudLo = OverlayPoint({-hw, hh - LevelDocument::HudTop});
    Rect all = overlay->GetRect();
    // Darker outside the view, so what a player sees stands out.
    PlaceBox(m_dim[0].Get(), {all.x, hi.y}, {all.XMax(), all.YMax()});
    // The strips above and below take the full width and the two at the sides just the height
    // between them. So the half clear strips do not overlap and the shade stays even.
    PlaceBox(m_dim[1].Get(), {all.x, all.y}, {all.XMax(), lo.y});
    PlaceBox(m_dim[2].Get(), {all.x, lo.y}, {lo.x, hi.y});
    PlaceBox(m_dim[3].Get(), {hi.x, lo.y}, {all.XMax(), hi.y});
    PlaceBox(m_hudBand.Get(), {lo.x, hudLo.y}, hi);
    PlaceBox(m_frame.Get(), {lo.x - 6, lo.y - 6}, {hi.x + 6, hi.y + 6});

    const LevelDocument& doc = Session().Document();
    // Warnings on pieces outside the view.
    MeasureShapes();
    // This needs the shapes measured just before, as it judges pieces by the sprites they really
    // draw. Measuring each frame lets the warnings follow a piece while it is dragged.
    m_warned = doc.OutsideView([this](const EditorPiece& p, Point2& mn, Point2& mx) { ShapeBounds(p, mn, mx); });
    Pool(m_warnMarks, m_warned.size(), [&] {
        Node* mark = Centred(overlay->GetNode(), "Warning", {56, 56});
        Picture(mark, ArtPath("warning"));
        return mark;
    }, [&](Node* mark, size_t i) {
        const EditorPiece* p = doc.Find(m_warned[i]);
        if (!p) return;
        Point2 mn, mx;
        ShapeBounds(*p, mn, mx);
        Vec2 at = OverlayPoint({mx.x, mx.y});
        // The mark is 56 units wide, so keeping its centre 30 from the edges leaves it wholly
        // visible even when its piece is far outside.
        at.x = std::clamp(at.x, all.x + 30, all.XMax() - 30);
        at.y = std::clamp(at.y, all.y + 30, all.YMax() - 30);
        mark->Get<UITransform>()->anchoredPosition = at;
    });

    // Lines from each linked piece to what it links to (and along a path's points).
    std::vector<std::pair<Point2, Point2>> lines;
    // A link whose target is not in the document gets no line.
    for (const EditorPiece& p : doc.pieces) {
        for (const PieceLink& l : p.links)
            if (const EditorPiece* t = doc.Find(l.TargetPiece())) lines.push_back({p.position, t->position});
        // Path points are stored relative to the piece's position, and its rotation is not applied
        // to them. Writing the test as i + 1 < size also covers a path without points, where size
        // - 1 would wrap round.
        if (p.kind == PieceKind::Path)
            for (size_t i = 0; i + 1 < p.points.size(); ++i)
                lines.push_back({{p.position.x + p.points[i].x, p.position.y + p.points[i].y},
                                 {p.position.x + p.points[i + 1].x, p.position.y + p.points[i + 1].y}});
    }
    Pool(m_linkLines, lines.size(), [&] {
        // The pivot is at the middle of the left end, so the line can be put at its first point,
        // stretched, and turned about it.
        Node* line = Element(overlay->GetNode(), "Link", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {}, {10, 10});
        Picture(line, ArtPath("link_line"), false, true);
        return line;
    }, [&](Node* line, size_t i) {
        Vec2 a = OverlayPoint(lines[i].first), b = OverlayPoint(lines[i].second);
        auto* rt = line->Get<UITransform>();
        rt->anchoredPosition = a;
        // From (0, 0) to (30, 40) the line is 50 long and turned about 53 degrees. The least
        // length of 1 covers two ends on the same spot.
        rt->sizeOffset = {std::max(1.0f, Vec2::Distance(a, b)), 14};
        line->GetTransform().SetLocalEulerAngles({0, 0, std::atan2(b.y - a.y, b.x - a.x) * kRad2Deg});
    });

    // Every path's points, as dots a finger can drag.
    std::vector<Point2> points;
    for (const EditorPiece& p : doc.pieces)
        if (p.kind == PieceKind::Path)
            for (Point2 q : p.points) points.push_back({p.position.x + q.x, p.position.y + q.y});
    // ViewDown takes its grab distance from the first of these dots, so their size sets how easily
    // a point is caught as well as how it looks.
    Pool(m_pointMarks, points.size(), [&] {
        Node* dot = Centred(overlay->GetNode(), "PathPoint", {44, 44});
        Picture(dot, ArtPath("path_point"));
        return dot;
    }, [&](Node* dot, size_t i) { dot->Get<UITransform>()->anchoredPosition = OverlayPoint(points[i]); });

    // The selection's box and handles.
    const EditorPiece* sel = doc.Find(Session().selected);
    Node* box = m_selectBox.Get();
    Node* turn = m_turnHandle.Get();
    Node* size = m_sizeHandle.Get();
    // The box and handles are hidden here before the early return, so none is left behind when the
    // selection goes. ViewDown also ignores a handle that is hidden.
    for (Node* n : {box, turn, size})
        if (n) n->SetActive(sel != nullptr);
    if (!sel || !box || !turn || !size) return;
    Point2 mn, mx;
    Shape(*sel, mn, mx);
    double a = sel->rotation * Pi / 180;
    // Takes an offset in the piece's own axes to the world: turned by the rotation, then moved to
    // the piece's position.
    auto turned = [&](double lx, double ly) {
        return Point2{sel->position.x + lx * std::cos(a) - ly * std::sin(a), sel->position.y + lx * std::sin(a) + ly * std::cos(a)};
    };
    Vec2 c = OverlayPoint(turned((mn.x + mx.x) / 2, (mn.y + mx.y) / 2));
    // Mapping a point one world unit to the right measures how many overlay units a world unit
    // takes. The floor of 1 keeps the divisions below from failing.
    Vec2 e = OverlayPoint({sel->position.x + 1, sel->position.y});
    Vec2 o = OverlayPoint(sel->position);
    float ppu = std::max(1.0f, e.x - o.x);
    auto* brt = box->Get<UITransform>();
    brt->anchoredPosition = c;
    // The extra 24 leaves 12 units of air on each side of the piece.
    brt->sizeOffset = {static_cast<float>((mx.x - mn.x) * ppu) + 24, static_cast<float>((mx.y - mn.y) * ppu) + 24};
    box->GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(sel->rotation)});
    // Dividing by the scale turns a fixed overlay distance into world units, so the handle stays
    // 64 units from the box at any zoom. At 80 units to a world unit, that is 0.8.
    turn->Get<UITransform>()->anchoredPosition = OverlayPoint(turned((mn.x + mx.x) / 2, mx.y + 64 / ppu));
    // The sizing handle sits out beyond the top right corner, so a press on a small piece still moves it.
    double out = 34 / ppu;
    size->Get<UITransform>()->anchoredPosition = OverlayPoint(turned(mx.x + out, mx.y + out));
}

// Measures what the live level draws. Each direct child gets one box around its sprites, relative
// to its origin and in its own turned axes but with scale included, so Shape and ShapeBounds need
// only the document's position and rotation to place it.
void EditorUIForm::MeasureShapes() {
    m_shapes.clear();
    Node* level = m_level.Get();
    if (!level) return;
    std::vector<SpriteRenderer*> sprites;
    for (size_t i = 0; i < level->ChildCount(); ++i) {
        Node* piece = level->Child(i);
        const Transform& pt = piece->GetTransform();
        Vec3 origin = pt.Position();
        float a = -pt.Rotation().ZAngle() * kDeg2Rad;
        // The box starts inside out, so the first corner sets both ends. A piece without a usable
        // sprite stays that way and gets no entry below.
        Point2 mn{1e9, 1e9}, mx{-1e9, -1e9};
        sprites.clear();
        piece->FindAllInSubtree(sprites);
        for (SpriteRenderer* sr : sprites) {
            if (!sr->IsLive()) continue;
            Rect r = sr->LocalBounds();
            if (r.width <= 0 || r.height <= 0) continue;
            const Transform& t = sr->GetNode()->GetTransform();
            Vec3 pos = t.Position(), scale = t.WorldScale();
            float ra = t.Rotation().ZAngle() * kDeg2Rad;
            for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.XMax(), r.y}, Vec2{r.x, r.YMax()}, Vec2{r.XMax(), r.YMax()}}) {
                Vec2 l{corner.x * scale.x, corner.y * scale.y};
                // Each corner is scaled and turned into the world, taken relative to the piece's
                // origin, then turned back. With the piece at (3, 1) turned 90 degrees, a corner
                // at world (3, 3) is (0, 2) from the origin and ends as (2, 0).
                Vec2 w{pos.x + l.x * std::cos(ra) - l.y * std::sin(ra) - origin.x, pos.y + l.x * std::sin(ra) + l.y * std::cos(ra) - origin.y};
                Point2 q{w.x * std::cos(a) - w.y * std::sin(a), w.x * std::sin(a) + w.y * std::cos(a)};
                mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
                mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
            }
        }
        // Boxes are found again by name, so the live nodes have to carry the names of the
        // document's pieces. If two shared a name, the later one would replace the earlier.
        if (mn.x <= mx.x) m_shapes[piece->Name()] = {mn, mx};
    }
}

// The box used for picking and for the selection, in the piece's own axes around its position. A
// piece without a measured shape falls back on its HalfExtents, taken evenly to both sides.
bool EditorUIForm::Shape(const EditorPiece& p, Point2& mn, Point2& mx) const {
    auto it = m_shapes.find(p.name);
    if (it == m_shapes.end()) {
        Point2 h = p.HalfExtents();
        mn = {-std::max(h.x, 0.25), -std::max(h.y, 0.25)};
        mx = {std::max(h.x, 0.25), std::max(h.y, 0.25)};
        return false;
    }
    mn = it->second.first;
    mx = it->second.second;
    // Small pieces stay easy to pick and to see selected.
    double cx = (mn.x + mx.x) / 2, cy = (mn.y + mx.y) / 2;
    // The least half size of 0.25 is applied about the box's own centre, which need not be the
    // piece's position: a box from 1.0 to 1.1 becomes 0.8 to 1.3.
    double hx = std::max((mx.x - mn.x) / 2, 0.25), hy = std::max((mx.y - mn.y) / 2, 0.25);
    mn = {cx - hx, cy - hy};
    mx = {cx + hx, cy + hy};
    return true;
}

// The box along the world's axes, for telling whether a piece leaves the view. Unlike Shape it
// adds no least size, so a small piece near the edge is not reported too early.
void EditorUIForm::ShapeBounds(const EditorPiece& p, Point2& mn, Point2& mx) const {
    auto it = m_shapes.find(p.name);
    if (it == m_shapes.end()) {
        p.Bounds(mn, mx);
        return;
    }
    Point2 lo = it->second.first, hi = it->second.second;
    double a = p.rotation * Pi / 180;
    mn = {1e9, 1e9};
    mx = {-1e9, -1e9};
    // All four corners are needed, since turning can make any of them the outermost. A box
    // reaching 2 sideways and 1 up from its centre reaches 1 and 2 after 90 degrees.
    for (Point2 c : {lo, hi, Point2{lo.x, hi.y}, Point2{hi.x, lo.y}}) {
        Point2 w{p.position.x + c.x * std::cos(a) - c.y * std::sin(a), p.position.y + c.x * std::sin(a) + c.y * std::cos(a)};
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
    }
}

void EditorUIForm::UpdateSelectionBar() {
    EditorSession& s = Session();
    const EditorPiece* p = s.Document().Find(s.selected);
    Node* bar = m_selectionBar.Get();
    if (!bar) return;
    const bool hasParams = p && !p->Info().params.empty();
    // Child 0 is the name, which stays on to say that nothing is selected.
    for (size_t i = 1; i < bar->ChildCount(); ++i) {
        Node* c = bar->Child(i);
        bool show = p != nullptr;
        if (c->Name() == "tool_minus" || c->Name() == "tool_plus" || c->Name() == "Param") show = hasParams;
        if (c->Name() == "tool_removable") show = p && p->CanBeRemovable();
        if (c->Name() == "Status") show = p == nullptr;
        c->SetActive(show);
    }
    if (Text* t = m_nameText.Get()) {
        std::string kind = p ? Say(std::string("Editor.Piece.") + KindId(p->kind)) : std::string();
        // A piece named just like its kind shows the word once; otherwise the name stands over the
        // kind.
        t->SetText(!p ? Say("Editor.NoSelection") : kind == p->name ? kind : p->name + "\n" + kind);
    }
    // The status is hidden while a piece is selected, so its text is left alone then.
    if (Text* t = m_statusText.Get(); t && !p) {
        const LevelDocument& d = s.Document();
        std::string status = Format(Say("Editor.Status"), d.pieces.size(), d.RemovableCount());
        if (!m_warned.empty()) status += "\n" + Format(Say("Editor.StatusOutside"), m_warned.size());
        t->SetText(status);
    }
    if (Image* g = m_gridButton.Get()) g->color = s.grid ? Color{1, 1, 1, 1} : Color{0.62f, 0.62f, 0.66f, 1};
    if (Image* l = m_linkButton.Get()) l->color = m_linkMode ? Color{1, 0.8f, 0.3f, 1} : Color{1, 1, 1, 1};
    if (Text* b = m_backdropText.Get()) b->SetText(Say("Editor.Backdrop" + std::to_string(s.Document().backdrop)));
    if (!p) return;
    if (Image* r = m_removableIcon.Get()) r->sprite = ArtPath(p->removable ? "tool_removable" : "tool_fixed");
    if (Text* r = m_removableText.Get())
        r->SetText(Say(p->removable ? "Editor.Removable" : "Editor.Fixed"));
    if (Text* t = m_paramText.Get()) {
        const auto& params = p->Info().params;
        if (params.empty()) {
            t->SetText("");
        } else {
            // The same reduction as in DoButton, so the value shown is the one minus and plus will
            // change.
            const PieceParam& param = params[m_paramIndex % params.size()];
            double v = p->Param(param.key);
            char num[32];
            // Rounding to hundredths and %g drop needless zeros: 1.50 shows as 1.5 and 2.00 as 2.
            std::snprintf(num, sizeof num, "%g", std::round(v * 100) / 100);
            t->SetText(Say(std::string("Editor.Param.") + param.key) + "\n" + num);
        }
    }
}

// --- the live level ---------------------------------------------------------------------------------

Node* EditorUIForm::LiveLevel() const { return m_level.Get(); }

// Looks through the level's direct children, where the pieces stand, and not below them, so a part
// inside a piece that happens to share the name is not returned.
Node* EditorUIForm::LiveNode(const std::string& name) const {
    Node* level = m_level.Get();
    if (!level || name.empty()) return nullptr;
    for (size_t i = 0; i < level->ChildCount(); ++i)
        if (Node* c = level->Child(i); c->Name() == name) return c;
    return nullptr;
}

void EditorUIForm::Rebuild() {
    // Marked as built before the attempt, so a document that does not build reports its error once
    // and is not tried again each frame. The next change brings a new attempt.
    m_builtRevision = Session().Revision();
    Engine* engine = GetNode()->GetEngine();
    Camera* cam = ViewCamera();
    Scene* scene = cam ? cam->GetNode()->GetScene() : nullptr;
    if (!engine || !scene) return;
    std::string text = Session().Document().ToPrefab();
    PrefabTree tree = engine->GetPrefabs().BuildFromText(text, "editor level");
    if (!tree) {
        std::string why = tree.errors.empty() ? std::string("?") : tree.errors.front();
        if (FrameworkLog* log = ServiceHub::Log()) log->Error("editor: the level does not build: {0}", why);
        ShowMessage(Say("Editor.DoesNotBuild"));
        // The old live level is still in place here, so the screen keeps the last one that did
        // build.
        return;
    }
    // The view is the 9:16 frame: backdrops stay as a 9:16 screen shows them instead of growing to fill
    // the wider editor view.
    std::vector<BackdropCover*> covers;
    tree.root->FindAllInSubtree(covers, true);
    // Done before the tree joins the scene, so the covers are off from the start.
    for (BackdropCover* c : covers) c->SetEnabled(false);
    // The old level goes at once, so two copies do not stand in the scene together and the handle
    // can pass to the new one.
    if (Node* old = m_level.Get()) engine->DestroyNow(old);
    m_level = scene->AddRoot(std::move(tree.root));
}

// Shows a drag on the existing node without building the level again. m_dragStart has to be this
// same piece as it was when the drag began.
void EditorUIForm::PreviewTransform(const EditorPiece& p) {
    Node* n = LiveNode(p.name);
    if (!n) return;
    Transform& t = n->GetTransform();
    // The depth is kept from the node, since the document's position has just x and y.
    t.SetLocalPosition({static_cast<float>(p.position.x), static_cast<float>(p.position.y), t.LocalPosition().z});
    t.SetLocalEulerAngles({0, 0, static_cast<float>(p.rotation)});
    Point2 scale = p.scale;
    // The node was built for the size at the start of the drag, so a new size is shown by
    // stretching: from 2 to 3 wide scales x by 1.5. The check on the start size avoids dividing by
    // zero.
    if (p.Info().sized && m_dragStart.size.x > 0 && m_dragStart.size.y > 0)
        scale = {scale.x * p.size.x / m_dragStart.size.x, scale.y * p.size.y / m_dragStart.size.y};
    t.SetLocalScale({static_cast<float>(scale.x), static_cast<float>(scale.y), 1});
}

// --- pointer ----------------------------------------------------------------------------------------

Point2 EditorUIForm::Snap(Point2 p) const {
    if (!Session().grid) return p;
    // Rounds to the nearest grid line. With a GridStep of 0.25, 1.1 / 0.25 = 4.4 would round to 4
    // and give 1.0.
    return {std::round(p.x / GridStep) * GridStep, std::round(p.y / GridStep) * GridStep};
}

std::string EditorUIForm::PieceAt(Point2 world) const {
    const LevelDocument& doc = Session().Document();
    // The smallest piece under the finger wins, so a board on a big pool can still be picked.
    const EditorPiece* best = nullptr;
    double bestArea = 0;
    for (const EditorPiece& p : doc.pieces) {
        Point2 mn, mx;
        Shape(p, mn, mx);
        double a = -p.rotation * Pi / 180;
        double dx = world.x - p.position.x, dy = world.y - p.position.y;
        // The finger's offset in the piece's own axes, with its sign kept. LocalOf drops the sign
        // and would be wrong for a box that lies to one side of the piece's position.
        double lx = dx * std::cos(a) - dy * std::sin(a), ly = dx * std::sin(a) + dy * std::cos(a);
        // A little reach beyond the box, in world units, so a near miss still picks the piece.
        const double slack = 0.1;
        if (lx < mn.x - slack || lx > mx.x + slack || ly < mn.y - slack || ly > mx.y + slack) continue;
        double area = (mx.x - mn.x) * (mx.y - mn.y);
        // On equal areas the piece that comes first in the document stays the winner.
        if (!best || area < bestArea) {
            best = &p;
            bestArea = area;
        }
    }
    return best ? best->name : std::string();
}

// Decides what a press takes hold of, and ViewDrag acts on the answer. Path points are tried
// first, then the selection's handles, then the pieces; link mode skips the first two and makes
// links instead.
void EditorUIForm::ViewDown(Vec2 screen) {
    EditorSession& s = Session();
    Point2 w = ScreenToWorld(screen);
    m_drag = Drag::None;
    // A path's point under the finger is dragged on its own.
    if (!m_linkMode) {
        float reach = 0;
        // The reach is 0.7 of a dot's width on screen, so it follows the screen's scale: a dot 44
        // pixels wide is caught within about 31. Without dots it stays 0.
        if (!m_pointMarks.empty())
            if (Node* dot = m_pointMarks.front().Get()) reach = dot->Get<UITransform>()->ScreenRect().width * 0.7f;
        for (const EditorPiece& p : s.Document().pieces) {
            if (p.kind != PieceKind::Path) continue;
            for (size_t i = 0; i < p.points.size(); ++i) {
                Vec2 at = WorldToScreen({p.position.x + p.points[i].x, p.position.y + p.points[i].y});
                if (Vec2::Distance(at, screen) > reach) continue;
                m_drag = Drag::Point;
                // The copy keeps the piece's name and its state before the drag; ViewDrag looks
                // the piece up by that name again at each move.
                m_dragStart = p;
                m_pointIndex = i;
                s.selected = p.name;
                return;
            }
        }
    }
    if (const EditorPiece* sel = s.Document().Find(s.selected); sel && !m_linkMode) {
        auto near = [&](Node* handle) {
            if (!handle || !handle->IsActive()) return false;
            Rect r = handle->Get<UITransform>()->ScreenRect();
            Vec2 c = r.Center();
            // Slightly more than half the handle's larger side: one 84 pixels across is caught
            // within about 50 of its centre.
            return Vec2::Distance(c, screen) <= std::max(r.width, r.height) * 0.6f;
        };
        if (near(m_turnHandle.Get())) {
            m_drag = Drag::Turn;
            m_dragStart = *sel;
            // Remembering the finger's angle at the press makes the turn relative, so the piece
            // does not jump when the handle is caught off centre.
            m_turnStart = AngleOf(sel->position, w);
            return;
        }
        if (near(m_sizeHandle.Get())) {
            m_drag = Drag::Size;
            m_dragStart = *sel;
            // For sizing, m_dragOffset holds the finger's starting distances along the piece's
            // axes; for a move it holds the way from the finger to the piece's position.
            m_dragOffset = LocalOf(*sel, w);
            return;
        }
    }
    std::string hit = PieceAt(w);
    if (m_linkMode) {
        std::string error;
        if (m_linkFrom.empty()) {
            // A press on nothing before a first piece is chosen is ignored, and the mode keeps
            // waiting.
            if (hit.empty()) return;
            m_linkFrom = hit;
            s.selected = hit;
            ShowMessage(Format(Say("Editor.LinkSecond"), hit));
            return;
        }
        const EditorPiece* from = s.Document().Find(m_linkFrom);
        bool ok;
        // From a path, a press on empty ground or on the path itself adds a point there; for other
        // pieces a second piece has to be hit.
        if (from && from->kind == PieceKind::Path && (hit.empty() || hit == m_linkFrom))
            ok = s.Change([&](LevelDocument& d) { return d.AddPathPoint(m_linkFrom, Snap(w), error); });
        else
            ok = !hit.empty() && s.Change([&](LevelDocument& d) { return d.LinkPieces(m_linkFrom, hit, error); });
        if (ok && from && from->kind == PieceKind::Path) {
            ShowMessage(Say("Editor.PointAdded"));
            return;  // keep adding points to the same path
        }
        ShowMessage(ok ? Format(Say("Editor.Linked"), m_linkFrom, hit) : Say("Editor.CannotLink"));
        // The pair is finished or refused, but link mode stays on, so the next press picks a new
        // first piece.
        m_linkFrom.clear();
        return;
    }
    // A press on empty ground gives an empty name and so clears the selection.
    s.selected = hit;
    if (const EditorPiece* p = s.Document().Find(hit)) {
        m_drag = Drag::Move;
        m_dragStart = *p;
        // Keeping this offset holds the piece at the spot where it was caught instead of pulling
        // its middle under the finger.
        m_dragOffset = {p->position.x - w.x, p->position.y - w.y};
    }
}

// Nothing to do: ViewDown has already chosen what is held, and ViewDrag opens the undo step.
void EditorUIForm::ViewDragBegin(Vec2) {}

void EditorUIForm::ViewDrag(Vec2 screen) {
    EditorSession& s = Session();
    EditorPiece* p = s.Document().Find(m_dragStart.name);
    if (!p || m_drag == Drag::None || m_drag == Drag::Place) return;
    // The undo step is opened at the first movement, not at the press, so a plain tap makes none.
    if (!s.Dragging()) s.BeginDrag();
    Point2 w = ScreenToWorld(screen);
    if (m_drag == Drag::Move) {
        // The resulting position is snapped, not the distance moved, so a piece that lay off the
        // grid lands on it.
        p->position = Snap({w.x + m_dragOffset.x, w.y + m_dragOffset.y});
    } else if (m_drag == Drag::Point) {
        if (m_pointIndex < p->points.size()) {
            Point2 at = Snap(w);
            // The point is snapped in the world and then stored relative to the piece, so it sits
            // on the grid even when the piece does not.
            p->points[m_pointIndex] = {std::round((at.x - p->position.x) * 1000) / 1000, std::round((at.y - p->position.y) * 1000) / 1000};
        }
        return;  // nothing of the live level moves
    } else if (m_drag == Drag::Turn) {
        // A piece at 30, caught at a finger angle of 80 and now at 125, turns to 30 + 125 - 80 =
        // 75. A jump of 360 in the finger's angle disappears in the remainder below.
        double r = m_dragStart.rotation + AngleOf(p->position, w) - m_turnStart;
        if (s.grid) r = std::round(r / AngleStep) * AngleStep;
        p->rotation = std::remainder(r, 360.0);
    } else if (m_drag == Drag::Size) {
        // The piece grows with the finger's distance from its middle, in its own axes: a board's width and
        // height each by their own share, a mechanism's scale by the distance.
        Point2 l = LocalOf(*p, w), l0 = m_dragOffset;
        if (p->Info().sized) {
            double step = s.grid ? 0.1 : 0.01;
            // Each side grows by the ratio of distances: a width of 2 caught at 1.0 and pulled to
            // 1.5 becomes 3. A side caught almost on the axis keeps its size, as dividing by that
            // distance would blow it up.
            double fx = l0.x > 1e-3 ? l.x / l0.x : 1, fy = l0.y > 1e-3 ? l.y / l0.y : 1;
            double sx = std::max(0.2, std::round(m_dragStart.size.x * fx / step) * step);
            double sy = std::max(0.1, std::round(m_dragStart.size.y * fy / step) * step);
            // The upper limit is 30 on both sides; the lower ones above are 0.2 for the width and
            // 0.1 for the height.
            p->size = {std::min(sx, 30.0), std::min(sy, 30.0)};
        } else {
            double r0 = std::hypot(l0.x, l0.y), r1 = std::hypot(l.x, l.y);
            double f = r0 > 1e-6 ? r1 / r0 : 1;
            // One factor drives both axes, worked on the size of x without its sign and held
            // between 0.2 and 5.
            double k = std::clamp(std::fabs(m_dragStart.scale.x) * f, 0.2, 5.0);
            if (s.grid) k = std::round(k * 10) / 10;
            // The signs at the start are put back, so a mirrored piece stays mirrored: x scale -1
            // pulled from distance 2 to 3 becomes -1.5.
            p->scale = {m_dragStart.scale.x < 0 ? -k : k, m_dragStart.scale.y < 0 ? -k : k};
        }
    }
    PreviewTransform(*p);
}

void EditorUIForm::ViewDragEnd(Vec2) {
    // Closes the undo step opened in ViewDrag. A palette drag is left out because its piece is
    // added by a single Change at the drop.
    if (m_drag != Drag::None && m_drag != Drag::Place) Session().EndDrag();
    m_drag = Drag::None;
}

void EditorUIForm::PaletteClick(PieceKind kind) {
    EditorSession& s = Session();
    std::string error, made;
    // A tap puts the new piece at the world's origin, the middle of the player's view, and selects
    // it. An empty name means that Add refused, and its error is shown.
    s.Change([&](LevelDocument& d) { return !(made = d.Add(kind, {0, 0}, &error)).empty(); });
    if (made.empty()) ShowMessage(error);
    else s.selected = made;
}

void EditorUIForm::PaletteDragBegin(PieceKind kind, Vec2 screen) {
    m_drag = Drag::Place;
    m_placing = kind;
    if (Node* g = m_ghost.Get()) {
        g->Get<Image>()->sprite = KindInfo(kind).icon;
        g->SetActive(true);
    }
    // Places the ghost at once, so it does not show for a frame where the last drag left it.
    PaletteDrag(screen);
}

void EditorUIForm::PaletteDrag(Vec2 screen) {
    Node* g = m_ghost.Get();
    Engine* engine = GetNode()->GetEngine();
    if (!g || !engine || m_drag != Drag::Place) return;
    // The ghost rides a little above the finger, so the finger does not hide it.
    UITransform* root = GetNode()->Get<UITransform>();
    Rect r = root->ScreenRect();
    // Turns screen pixels into the root's units: with a root 1080 wide shown on 540 pixels the
    // factor is 2, and a finger 100 pixels right of the middle puts the ghost at 200. The screen's
    // y runs down and the layout's up, hence the swapped difference.
    float scale = r.width > 0 ? root->GetRect().width / r.width : 1;
    g->Get<UITransform>()->anchoredPosition = {(screen.x - r.Center().x) * scale, (r.Center().y - screen.y) * scale + 70};
}

void EditorUIForm::PaletteDragEnd(Vec2 screen) {
    // Hidden before any check, so the ghost also goes away when the drop is refused.
    if (Node* g = m_ghost.Get()) g->SetActive(false);
    if (m_drag != Drag::Place) return;
    m_drag = Drag::None;
    Rect view = ViewScreenRect();
    // A drop outside the view, such as back on the palette, cancels the placing.
    if (!view.Contains(screen)) return;
    EditorSession& s = Session();
    std::string error, made;
    // The piece goes where the finger is, not where the raised ghost was seen.
    Point2 at = Snap(ScreenToWorld(screen));
    s.Change([&](LevelDocument& d) { return !(made = d.Add(m_placing, at, &error)).empty(); });
    if (made.empty()) ShowMessage(error);
    else s.selected = made;
}

// --- the input components ---------------------------------------------------------------------------

void EditorViewInput::OnPointerDown(PointerEvent& e) {
    // The form is reached through a handle that is asked at each event, so without a form the
    // event is simply dropped.
    if (EditorUIForm* f = form.Get()) f->ViewDown(e.position);
}
void EditorViewInput::OnBeginDrag(PointerEvent& e) {
    if (EditorUIForm* f = form.Get()) f->ViewDragBegin(e.position);
}
void EditorViewInput::OnDrag(PointerEvent& e) {
    if (EditorUIForm* f = form.Get()) f->ViewDrag(e.position);
}
void EditorViewInput::OnEndDrag(PointerEvent& e) {
    if (EditorUIForm* f = form.Get()) f->ViewDragEnd(e.position);
}

// Two ways to add a piece: a click puts it in the middle of the view, a drag puts it where it is
// dropped.
void EditorPaletteItem::OnPointerClick(PointerEvent&) {
    if (EditorUIForm* f = form.Get()) f->PaletteClick(kind);
}
void EditorPaletteItem::OnBeginDrag(PointerEvent& e) {
    if (EditorUIForm* f = form.Get()) f->PaletteDragBegin(kind, e.position);
}
void EditorPaletteItem::OnDrag(PointerEvent& e) {
    if (EditorUIForm* f = form.Get()) f->PaletteDrag(e.position);
}
void EditorPaletteItem::OnEndDrag(PointerEvent& e) {
    if (EditorUIForm* f = form.Get()) f->PaletteDragEnd(e.position);
}

}  // namespace ww
