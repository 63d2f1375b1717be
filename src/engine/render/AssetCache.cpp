#include "engine/AssetCache.h"

namespace ww {

AssetCache::~AssetCache() { (void)m_engine; (void)m_renderer; }

}  // namespace ww
