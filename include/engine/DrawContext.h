// What a renderer draws into: vertices in its own local units, carried to screen pixels by the camera, and
// batched so consecutive draws with the same texture and blend mode go to the GPU in one call.
#pragma once

#include "engine/Affine2.h"
#include "engine/Material.h"
#include "engine/Math.h"

struct SDL_Color;

namespace ww {

class Camera;
class MeshBatch;
class Texture;

class DrawContext {
public:
    DrawContext(MeshBatch& batch, const Camera& camera);

    const Camera& GetCamera() const { return m_camera; }
    const Affine2& WorldToScreen() const { return m_worldToScreen; }

    // Following vertices are given in the space this maps to world units.
    void SetTransform(const Affine2& localToWorld);
    // Texture (null: plain colour) and blend mode of the following triangles.
    void SetTexture(const Texture* texture, BlendMode blend);

    // Adds a vertex and returns its index for Triangle.
    int Vertex(Vec2 position, Vec2 uv, Color color);
    void Triangle(int i0, int i1, int i2);
    // Corners in order bottom-left, bottom-right, top-right, top-left (any consistent winding works). They
    // reach the renderer starting from the corner that is top left on screen, its fast order.
    void Quad(const Vec2 pos[4], const Vec2 uv[4], Color color);
    void Quad(const Vec2 pos[4], const Vec2 uv[4], const Color colors[4]);

private:
    void QuadOnScreen(const Vec2 pos[4], const Vec2 uv[4], const SDL_Color colors[4]);

    MeshBatch& m_batch;
    const Camera& m_camera;
    Affine2 m_worldToScreen;
    Affine2 m_toScreen;
};

}  // namespace ww
