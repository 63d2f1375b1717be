#include "engine/TweenManager.h"

namespace ww {

TweenManager::~TweenManager() = default;

void TweenManager::Advance(TweenClock, float) { (void)m_engine; }

}  // namespace ww
