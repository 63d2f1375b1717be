/*
 * Recycles Reference objects through a free list and counters for each concrete type. Take hands
 * out a pooled object, or null when the list is empty, which it counts as a creation. Release
 * resets an object and puts it back, and one mutex guards all the slots.
 */
#include "framework/ReferencePool.h"

namespace ww {

std::unique_ptr<Reference> ReferencePool::Take(std::type_index type) {
    std::lock_guard lock(m_mutex);
    Slot& s = m_slots[type];
    ++s.stats.acquired;
    ++s.stats.using_;
    if (s.free.empty()) {
        ++s.stats.created;
        return nullptr;
    }
    std::unique_ptr<Reference> r = std::move(s.free.back());
    s.free.pop_back();
    s.stats.unused = s.free.size();
    return r;
}

void ReferencePool::Release(Reference* reference) {
    if (!reference) return;
    // Runs before the lock is taken, so a Clear that releases further references does not meet a
    // mutex this thread already holds.
    reference->Clear();
    std::lock_guard lock(m_mutex);
    // The dynamic type picks the slot, even through a base pointer.
    Slot& s = m_slots[typeid(*reference)];
    ++s.stats.released;
    if (s.stats.using_ > 0) --s.stats.using_;
    s.free.emplace_back(reference);
    s.stats.unused = s.free.size();
}

ReferencePool::Stats ReferencePool::StatsOf(std::type_index type) const {
    std::lock_guard lock(m_mutex);
    auto it = m_slots.find(type);
    return it == m_slots.end() ? Stats{} : it->second.stats;
}

void ReferencePool::ClearAll() {
    std::lock_guard lock(m_mutex);
    for (auto& [type, slot] : m_slots) {
        slot.free.clear();
        slot.stats.unused = 0;
    }
}

}  // namespace ww
