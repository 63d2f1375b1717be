// Turns the queued debug shapes into screen-space geometry (outlines keep their pixel width at any zoom).
#pragma once

namespace ww {

class DebugDraw;
class DrawContext;

void DrawDebugOverlay(const DebugDraw& debug, DrawContext& ctx);

}  // namespace ww
