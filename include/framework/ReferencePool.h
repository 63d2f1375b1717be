// Recycles small records (event arguments) so that firing events each frame does not allocate.
#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ww {

// Anything kept in the pool; Clear() puts it back into its just-made state before reuse.
class Reference {
public:
    virtual ~Reference() = default;
    virtual void Clear() = 0;
};

class ReferencePool {
public:
    struct Stats {
        size_t unused = 0;    // waiting in the pool
        size_t using_ = 0;    // acquired and not yet released
        size_t acquired = 0;  // every acquire so far
        size_t released = 0;
        size_t created = 0;  // acquires that had to make a new record
    };

    // A cleared record of type T, reused when one is free. The caller owns it until it releases it.
    template <class T>
    T* Acquire() {
        static_assert(std::is_base_of_v<Reference, T>);
        std::unique_ptr<Reference> r = Take(typeid(T));
        if (!r) r = std::make_unique<T>();
        return static_cast<T*>(r.release());
    }
    // Clears the record and keeps it for the next Acquire of its type. Null is ignored.
    void Release(Reference* reference);

    template <class T>
    Stats GetStats() const {
        return StatsOf(typeid(T));
    }
    // Frees every unused record.
    void ClearAll();

private:
    std::unique_ptr<Reference> Take(std::type_index type);
    Stats StatsOf(std::type_index type) const;

    struct Slot {
        std::vector<std::unique_ptr<Reference>> free;
        Stats stats;
    };
    mutable std::mutex m_mutex;
    std::unordered_map<std::type_index, Slot> m_slots;
};

}  // namespace ww
