#include "engine/RenderSystem.h"

namespace ww {

RenderSystem::~RenderSystem() = default;

void RenderSystem::RenderWorld() { (void)m_engine; (void)m_renderer; }

}  // namespace ww
