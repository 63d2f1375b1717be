// The level editor's screen: the level drawn live in the middle (the real pieces, built from the level's
// prefab as the game builds it, its physics held still), the 540 x 960 view as a frame with the HUD's
// band and a warning on pieces outside it, a top bar (back, undo, redo, grid, link, backdrop, test play,
// save, check, share), the selected piece's bar (duplicate, delete, removable or fixed, turn, its
// parameter) and the palette to drag pieces from.
//
// A press on a piece selects it; dragging moves it, the round handle above it turns it and the square one
// at its corner sizes it; with the grid on, places snap to 0.25 units and angles to 15 degrees. In link
// mode the first piece tapped is linked to the second (a path takes the second tap's place as a point).
// Every change goes through the session, which keeps the undo steps and tells the host.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "editor/LevelDocument.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/BaseUIForm.h"
#include "uikit/PointerEvents.h"

namespace ww {

class Camera;
class ComponentRegistry;
class EditorSession;
class Image;
class Node;
class Text;
class UITransform;

class EditorUIForm : public BaseUIForm {
    WW_COMPONENT(EditorUIForm)
public:
    enum Tag {
        TagBack = 1,
        TagUndo,
        TagRedo,
        TagGrid,
        TagLink,
        TagBackdrop,
        TagPlay,
        TagSave,
        TagCheck,
        TagShare,
        TagDuplicate,
        TagDelete,
        TagRemovable,
        TagTurnLeft,
        TagTurnRight,
        TagParamDown,
        TagParamUp,
        TagParamNext,
    };
    static constexpr double GridStep = 0.25;
    static constexpr double AngleStep = 15;
    static constexpr double FrameMargin = 1.2;  // world units shown around the view

    // The screen's components, for the game's registry.
    static void RegisterComponents(ComponentRegistry& registry);

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapse, float realElapse) override;
    void OnOtherButtonClick(BaseUIForm* sender, int buttonTag) override;
    void OnBackKey() override;

    // The pointer on the level view (screen pixels).
    void ViewDown(Vec2 screen);
    void ViewDragBegin(Vec2 screen);
    void ViewDrag(Vec2 screen);
    void ViewDragEnd(Vec2 screen);
    // The pointer on a palette cell.
    void PaletteClick(PieceKind kind);
    void PaletteDragBegin(PieceKind kind, Vec2 screen);
    void PaletteDrag(Vec2 screen);
    void PaletteDragEnd(Vec2 screen);

    Point2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Point2 world) const;
    // The level view's rectangle in screen pixels.
    Rect ViewScreenRect() const;
    bool LinkMode() const { return m_linkMode; }
    const std::string& LinkFrom() const { return m_linkFrom; }
    // The live level (null before the first build or when the level does not build).
    Node* LiveLevel() const;
    // Pieces shown with a warning mark (outside the view).
    const std::vector<std::string>& Warned() const { return m_warned; }
    // The last message shown over the view.
    const std::string& Message() const { return m_message; }
    // Builds the live level again from the document now (normally done when the document changed).
    void Rebuild();
    void SetLinkMode(bool on);

private:
    enum class Drag { None, Move, Turn, Size, Place, Point };

    void Build();
    void Layout();
    void FitCamera();
    void UpdateOverlay();
    void UpdateSelectionBar();
    void ShowMessage(const std::string& text);
    void DoButton(int tag);
    // Delete and Backspace delete the selected piece, the arrows nudge it, the wheel over the view turns it.
    void Keys();
    std::string PieceAt(Point2 world) const;
    Camera* ViewCamera() const;
    EditorSession& Session() const;
    Point2 Snap(Point2 p) const;
    Node* LiveNode(const std::string& name) const;
    void PreviewTransform(const EditorPiece& p);
    UITransform* OverlayRect() const;
    // Each piece's drawn shape as the live level shows it: a rectangle in the piece's own turned frame,
    // from its place, in world units (measured each frame from its sprites).
    void MeasureShapes();
    // The piece's shape, at least half a unit across; the document's guess when nothing is drawn yet.
    bool Shape(const EditorPiece& p, Point2& mn, Point2& mx) const;
    // Its world bounds from that shape.
    void ShapeBounds(const EditorPiece& p, Point2& mn, Point2& mx) const;
    Vec2 OverlayPoint(Point2 world) const;

    Handle<Node> m_view, m_overlay, m_level, m_ghost, m_selectBox, m_turnHandle, m_sizeHandle;
    Handle<Node> m_hudBand, m_frame, m_selectionBar, m_hintLabel;
    Handle<Node> m_dim[4];
    Handle<Text> m_statusText, m_nameText, m_paramText, m_messageText, m_backdropText, m_removableText;
    Handle<Image> m_gridIcon, m_linkIcon, m_removableIcon, m_linkButton, m_gridButton;
    std::vector<Handle<Node>> m_warnMarks, m_linkLines, m_pointMarks;
    size_t m_pointIndex = 0;  // the path point being dragged
    std::vector<std::string> m_warned;
    std::map<std::string, std::pair<Point2, Point2>> m_shapes;
    uint64_t m_builtRevision = ~0ull;
    bool m_linkMode = false;
    std::string m_linkFrom;
    std::string m_message;
    float m_messageLeft = 0;
    size_t m_paramIndex = 0;

    Drag m_drag = Drag::None;
    PieceKind m_placing = PieceKind::Board;
    Point2 m_dragOffset;      // piece place minus the pointer's world point at the start
    EditorPiece m_dragStart;  // the piece as it was when the drag began
    double m_turnStart = 0;   // pointer angle at the start of a turn
};

// Sits on the level view and hands its pointer events to the form.
class EditorViewInput : public Component, public PointerDownHandler, public DragHandler {
    WW_COMPONENT(EditorViewInput)
public:
    Handle<EditorUIForm> form;
    void OnPointerDown(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
};

// One cell of the palette: a tap adds its piece in the middle of the view, a drag places it where it is
// let go.
class EditorPaletteItem : public Component, public PointerClickHandler, public DragHandler {
    WW_COMPONENT(EditorPaletteItem)
public:
    Handle<EditorUIForm> form;
    PieceKind kind = PieceKind::Board;
    void OnPointerClick(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
};

}  // namespace ww
