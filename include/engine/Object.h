// Base of everything that lives in a scene (nodes and components) and the weak handles to them.
#pragma once

#include <cstdint>
#include <memory>

namespace ww {

class Object;

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct Lifeline {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run, never reused.
    uint64_t InstanceId() const { return m_id; }
    // True once destruction was requested (deferred); the object stays readable until the end of the frame.
    bool IsDestroying() const { return m_destroying; }

protected:
    void MarkDestroying() { m_destroying = true; }
    // Handles read as empty from here on.
    void CutLifeline() { m_life->object = nullptr; }

private:
    friend class HandleBase;
    friend class Engine;
    std::shared_ptr<Lifeline> m_life;
    uint64_t m_id;
    bool m_destroying = false;
};

// A weak reference that reads as empty once its object is destroyed.
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(Object* o) { Reset(o); }
    void Reset(Object* o = nullptr) { m_life = o ? o->m_life : nullptr; }
    Object* GetObject() const { return m_life ? m_life->object : nullptr; }
    explicit operator bool() const { return GetObject() != nullptr; }

private:
    std::shared_ptr<Lifeline> m_life;
};

template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(T* o) : HandleBase(o) {}  // NOLINT: implicit on purpose, a handle is taken from a pointer
    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
};

}  // namespace ww
