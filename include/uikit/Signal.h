// A list of callbacks for one event of a widget (click, value changed). Listeners may add or remove
// listeners while it fires; those changes count from the next firing.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ww {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Fn fn) {
        m_slots.push_back({m_nextId, std::move(fn)});
        return m_nextId++;
    }
    void Remove(int id) {
        for (auto it = m_slots.begin(); it != m_slots.end(); ++it)
            if (it->id == id) {
                m_slots.erase(it);
                return;
            }
    }
    void Clear() { m_slots.clear(); }
    size_t Count() const { return m_slots.size(); }
    void Invoke(Args... args) const {
        auto slots = m_slots;  // a listener may change the list
        for (auto& s : slots)
            s.fn(args...);
    }

private:
    struct Slot {
        int id;
        Fn fn;
    };
    std::vector<Slot> m_slots;
    int m_nextId = 1;
};

}  // namespace ww
