#include "engine/Object.h"

namespace ww {

namespace {
uint64_t g_nextInstanceId = 1;  // ids only need to be unique within the process
}

Object::Object() : m_life(std::make_shared<Lifeline>()), m_id(g_nextInstanceId++) { m_life->object = this; }

Object::~Object() { m_life->object = nullptr; }

}  // namespace ww
