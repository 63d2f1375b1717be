// Events by integer id: immediate firing (FireNow) and queued firing (Fire, delivered at the next dispatch
// in the order queued). Argument records come from the reference pool and go back to it after delivery.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/ReferencePool.h"

namespace ww {

// A stable id from a name, so event ids need no central list.
constexpr int EventIdOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int>(h & 0x7fffffff);
}

class GameEventArgs : public Reference {
public:
    virtual int Id() const = 0;
};

// Declares an event-argument class: its EventId and Id().
#define WW_EVENT_ARGS(Type)                                      \
public:                                                          \
    static constexpr int EventId = ::ww::EventIdOf("ww." #Type); \
    int Id() const override {                                    \
        return EventId;                                          \
    }

class EventService;

// Unsubscribes when it goes out of scope (or is reset), so a subscription ends with its owner. Safe to
// outlive the service.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(EventSubscription&& o) noexcept { *this = std::move(o); }
    EventSubscription& operator=(EventSubscription&& o) noexcept;
    ~EventSubscription() { Reset(); }
    void Reset();
    explicit operator bool() const { return m_token != 0 && !m_table.expired(); }

private:
    friend class EventService;
    std::weak_ptr<void> m_table;
    int m_eventId = 0, m_token = 0;
};

class EventService {
public:
    // sender is whoever fired (may be null); it is passed through untouched.
    using Handler = std::function<void(const void* sender, const GameEventArgs& e)>;

    explicit EventService(ReferencePool& pool);
    ~EventService();
    EventService(const EventService&) = delete;
    EventService& operator=(const EventService&) = delete;

    ReferencePool& Pool() { return m_pool; }
    template <class T>
    T* Acquire() {
        return m_pool.Acquire<T>();
    }

    // Returns a token for Unsubscribe. A handler added during a dispatch is first called by the next event.
    int Subscribe(int eventId, Handler handler);
    template <class T>
    int Subscribe(std::function<void(const void*, const T&)> handler) {
        return Subscribe(T::EventId, [h = std::move(handler)](const void* s, const GameEventArgs& e) {
            h(s, static_cast<const T&>(e));
        });
    }
    // A subscription that ends when the returned object is destroyed.
    EventSubscription SubscribeScoped(int eventId, Handler handler);
    template <class T>
    EventSubscription SubscribeScoped(std::function<void(const void*, const T&)> handler) {
        return SubscribeScoped(T::EventId, [h = std::move(handler)](const void* s, const GameEventArgs& e) {
            h(s, static_cast<const T&>(e));
        });
    }
    // False when the token was not subscribed to that id. A handler removed during a dispatch is not
    // called again, not even later in the same dispatch.
    bool Unsubscribe(int eventId, int token);
    bool Check(int eventId, int token) const;
    size_t Count(int eventId) const;

    // Queues args (taken from Acquire) for the next dispatch; may be called from any thread.
    void Fire(const void* sender, GameEventArgs* args);
    // Delivers at once to the current handlers, then releases args to the pool.
    void FireNow(const void* sender, GameEventArgs* args);

    // Delivers what was queued before this call, in order; events queued by handlers wait for the next
    // dispatch. The framework calls this once a frame in the event stage.
    void Dispatch();
    size_t QueuedCount() const;
    // Drops every handler and queued event (restart).
    void Shutdown();

private:
    friend class EventSubscription;
    struct Entry {
        int token;
        Handler fn;
        bool active = true;
    };
    struct Table {
        std::unordered_map<int, std::vector<std::shared_ptr<Entry>>> handlers;
        int nextToken = 1;
    };
    static bool RemoveFrom(Table& table, int eventId, int token);
    void Deliver(const void* sender, GameEventArgs& args);

    ReferencePool& m_pool;
    std::shared_ptr<Table> m_table;
    mutable std::mutex m_queueMutex;
    std::vector<std::pair<const void*, GameEventArgs*>> m_queue;
};

}  // namespace ww
