// The rectangle of a UI element, placed relative to its parent's rectangle by anchors, pivot, anchored
// position and size delta. Units are canvas units (reference pixels after the canvas scaler), x right and
// y up; a rectangle is given relative to the element's pivot.
#pragma once

#include "engine/Affine2.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class Canvas;

enum class Axis { Horizontal, Vertical };

class UITransform : public Component {
    WW_COMPONENT(UITransform)
public:
    // Corners of the anchor box as fractions of the parent's rectangle, (0, 0) its lower left.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point the element rotates and scales about, as a fraction of its own rectangle.
    Vec2 pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchor reference point, canvas units.
    Vec2 anchoredPosition;
    // Size minus the size of the anchor box, canvas units (the plain size when both anchors meet).
    Vec2 sizeOffset{100, 100};

    // All five placement values at once, for elements built in code.
    void Place(Vec2 anchorsMin, Vec2 anchorsMax, Vec2 pivotAt, Vec2 position, Vec2 size) {
        anchorMin = anchorsMin;
        anchorMax = anchorsMax;
        pivot = pivotAt;
        anchoredPosition = position;
        sizeOffset = size;
    }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Own rectangle relative to the own pivot: (x, y) is the lower left corner.
    Rect GetRect() const;
    // The same for a given parent rectangle (what the layout pass uses, walking down once).
    Rect RectInParent(const Rect& parent) const;
    Vec2 PivotInParent(const Rect& parent) const;
    Vec2 Size() const {
        Rect r = GetRect();
        return {r.width, r.height};
    }
    // The parent's UITransform, or null at a canvas root or under a plain object.
    UITransform* ParentRect() const;
    // Where the pivot sits in the parent's local units; includes moves made through the Transform.
    Vec2 LocalPivotPosition() const;
    // Local units to screen pixels (y down), computed now from the hierarchy.
    Affine2 LocalToScreen() const;
    // Axis-aligned bounds of the four screen corners, screen pixels with y down.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // The nearest canvas at or above this element.
    Canvas* GetCanvas() const;

    // Anchors over the whole parent, no offsets, pivot in the middle kept.
    void StretchToParent();
    // Keeps the anchors and sets the size along one axis (changes sizeOffset).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's upper left corner, with the rectangle's upper left corner at (x, -y) from it:
    // how layout groups place their children.
    void PlaceFromTopLeft(float x, float y, float width, float height);

    // anchoredPosition plus any move made through the Transform since the last sync.
    Vec2 EffectiveAnchoredPosition() const { return anchoredPosition + TransformDrift(); }

    // Writes the pivot position into the Transform's local position; moves made through the Transform
    // since the last write are first folded into anchoredPosition.
    void SyncTransform();

    // Cached by the layout pass of the UI system; valid for drawing and hit tests of the current frame.
    const Affine2& CachedToScreen() const { return m_toScreen; }
    const Rect& CachedRect() const { return m_rect; }
    void SetCache(const Affine2& m, const Rect& r) {
        m_toScreen = m;
        m_rect = r;
    }

    // Something that decides parents and canvases changed (a rectangle or canvas came or went): cached
    // links are looked up again.
    static void StructureChanged();

private:
    Vec2 TransformDrift() const;
    void RefreshLinks() const;
    struct Links {
        const Node* parentObject = nullptr;
        UITransform* parent = nullptr;
        Canvas* rootCanvas = nullptr;  // the canvas on this object when it is a root canvas
        Canvas* nearestCanvas = nullptr;
        unsigned long generation = 0;
    };
    mutable Links m_links;
    Vec2 m_written;
    bool m_hasWritten = false;
    Affine2 m_toScreen;
    Rect m_rect;
};

}  // namespace ww
