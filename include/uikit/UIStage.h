// The UI of one engine: the canvases, their layout each frame, pointer routing and drawing. Made on first
// use; reach it with UIStage::Of(engine). Layout runs in the update stage (before components' frame
// hooks, so hit tests see this frame's rectangles) and again before drawing in the overlay stage.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Affine2.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "uikit/UIDrawList.h"

namespace ww {

class Camera;
class Canvas;
class PointerRouter;
class FontLibrary;
class Node;
class UIVisual;
class Material;
class UIAssets;
struct UISprite;
class UITransform;

class UIStage {
public:
    explicit UIStage(Engine& engine);
    ~UIStage();
    UIStage(const UIStage&) = delete;
    UIStage& operator=(const UIStage&) = delete;

    static UIStage& Of(Engine& engine) { return engine.Extension<UIStage>(); }

    // The first view's texts, prepared before any engine exists (SDL_ttf loaded, the default font opened at
    // their sizes and their characters rasterised, on a worker): each at its design font size and with the
    // characters it shows, on canvases scaled by uiScale. The first stage to lay out a text takes it over;
    // CancelTextAhead drops it when none did. Main thread only.
    struct AheadText {
        float fontSize = 0;
        std::u32string chars;
    };
    static void PrepareTextAhead(const std::string& assetRoot, float uiScale, const std::vector<AheadText>& texts);
    static void CancelTextAhead();
    Engine& GetEngine() { return m_engine; }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Something that changes what is drawn or hit was enabled or disabled: the next hit test lays out anew.
    void Invalidate() { m_itemsValid = false; }

    // Scalers, layout groups, size fitters, then every element's rectangle and screen map.
    void UpdateLayout();
    // Draws every canvas by sort order into the engine's renderer (nothing without one).
    void Render();

    // Where a child of parent should sit to appear over a point of the world as the camera shows it: the
    // point in parent's local units, canvas units x right and y up with (0, 0) at parent's pivot (the
    // space of parent's GetRect()). For a child whose anchors both sit at the pivot's place in parent's
    // rectangle (anchors (0.5, 0.5) under a parent pivoted in its middle), it is the child's
    // anchoredPosition. Parent's root canvas is fitted to the current screen first, so the answer holds
    // at any window size and canvas scale, also in a frame where the screen has just been resized.
    Vec2 WorldToUILocal(const Camera& camera, Vec3 worldPoint, const UITransform& parent) const;

    // Elements hit at a screen point (pixels, y down), top-most first: raycast targets of canvases with a
    // hitReceiver, inside their masks, outside groups that block no raycasts.
    std::vector<Node*> CastRayAll(Vec2 screen);
    Node* CastRay(Vec2 screen);
    // The hit test the level's touch handling asks before taking a tap as a tap on the world.
    bool IsPointerOverUi(Vec2 screen) { return CastRay(screen) != nullptr; }

    // Where to tap for the top-most visible control (button, toggle, input field...) showing the text, as
    // displayed without its markup: an exact match first, else one containing it. False with the reason
    // when there is none, or when it is covered or not interactable.
    bool FindTextTarget(std::string_view text, Vec2& screenPoint, std::string& why);
    // True when a visible text element shows the text (without markup), exactly or as a part.
    bool ShowsText(std::string_view text);

    // One visible visual, in draw order, as laid out this frame.
    struct Item {
        UIVisual* visual;
        Affine2 toScreen;
        Rect rect;                 // local units
        std::optional<Rect> clip;  // screen pixels
        float alpha;
        bool raycastable;   // canvas has a hitReceiver, groups block raycasts
        bool interactable;  // groups allow interaction
        int sortOrder;
    };
    const std::vector<Item>& Items();

    PointerRouter& Events() { return *m_events; }
    FontLibrary& Fonts() { return *m_fonts; }
    // A sprite by its path below the asset root ("GameRes/Textures/UI/panel.png"), from the engine's asset
    // cache; a file that does not load shows as its checkerboard. Null for an empty path.
    const UISprite* GetSprite(std::string_view name);
    // A material file (blend mode and colour for images); null for an empty path.
    const Material* GetMaterial(std::string_view path);
    const UIDrawList& LastDrawList() const { return m_draw; }
    // Forgets the sprites and materials no component of a loaded scene names (hidden images name none);
    // runs at the engine's AssetRelease stage, before the asset cache frees what nothing holds any more.
    void ReleaseUnusedArt();
    // Sprites looked up and kept.
    size_t SpriteCount() const;
    SDL_Renderer* Renderer() const;

private:
    void Collect(Node* g, Canvas* pass, const Affine2& parent, std::optional<Rect> clip, float alpha,
                 bool blocks, bool interactable, bool hitReceiver, int order);
    void LayoutControllers(Node* g);
    void SortCanvases();

    Engine& m_engine;
    std::vector<Canvas*> m_canvases;  // enabled ones, in enable order; removed on disable
    std::vector<Canvas*> m_passes;
    std::vector<Item> m_items;
    bool m_itemsValid = false;
    long m_layoutFrame = -1;
    std::unique_ptr<PointerRouter> m_events;
    std::unique_ptr<FontLibrary> m_fonts;
    std::unique_ptr<UIAssets> m_assets;
    UIDrawList m_draw;
    int m_updateHook = 0, m_renderHook = 0, m_unloadHook = 0;
};

}  // namespace ww
