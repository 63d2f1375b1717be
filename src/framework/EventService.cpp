/*
 * Routes events to handlers by event id, at once through FireNow or later through Fire and
 * Dispatch. Both ways pass through Deliver and then give the event back to the pool, so handlers
 * must not keep a pointer to it. The mutex covers only the queue; subscribing and delivering use
 * the handler table without a lock and belong on one thread. Scoped subscriptions hold that table
 * weakly, so they may outlive the service.
 */
#include "framework/EventService.h"

#include <algorithm>

namespace ww {

EventSubscription& EventSubscription::operator=(EventSubscription&& o) noexcept {
    if (this != &o) {
        // Ends the subscription held so far before taking over the other one. Zeroing the source's
        // token then keeps its destructor or Reset from ending the moved one.
        Reset();
        m_table = std::move(o.m_table);
        m_eventId = o.m_eventId;
        m_token = o.m_token;
        o.m_token = 0;
    }
    return *this;
}

void EventSubscription::Reset() {
    // The lock fails once the service and its table are gone, and then there is nothing to remove.
    if (auto t = m_table.lock(); t && m_token != 0) {
        // The table type is private to the service; it is the only thing ever stored here.
        EventService::RemoveFrom(*static_cast<EventService::Table*>(t.get()), m_eventId, m_token);
    }
    m_table.reset();
    m_token = 0;
}

EventService::EventService(ReferencePool& pool) : m_pool(pool), m_table(std::make_shared<Table>()) {}

EventService::~EventService() {
    Shutdown();
}

int EventService::Subscribe(int eventId, Handler handler) {
    // 0 stands for no subscription; Reset and SubscribeScoped both test for it.
    if (!handler) return 0;
    int token = m_table->nextToken++;
    // Entries are shared so that a list and a running snapshot see the same active flag.
    m_table->handlers[eventId].push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
    return token;
}

EventSubscription EventService::SubscribeScoped(int eventId, Handler handler) {
    EventSubscription s;
    s.m_token = Subscribe(eventId, std::move(handler));
    s.m_eventId = eventId;
    if (s.m_token != 0) s.m_table = std::static_pointer_cast<void>(m_table);
    return s;
}

bool EventService::RemoveFrom(Table& table, int eventId, int token) {
    auto it = table.handlers.find(eventId);
    if (it == table.handlers.end()) return false;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
        // The flag is cleared before the erase because a Deliver in progress may still hold this
        // entry in its snapshot.
        if ((*e)->token == token && (*e)->active) {
            (*e)->active = false;
            list.erase(e);
            return true;
        }
    }
    return false;
}

bool EventService::Unsubscribe(int eventId, int token) {
    return RemoveFrom(*m_table, eventId, token);
}

bool EventService::Check(int eventId, int token) const {
    auto it = m_table->handlers.find(eventId);
    if (it == m_table->handlers.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [token](auto& e) { return e->token == token; });
}

size_t EventService::Count(int eventId) const {
    auto it = m_table->handlers.find(eventId);
    return it == m_table->handlers.end() ? 0 : it->second.size();
}

void EventService::Deliver(const void* sender, GameEventArgs& args) {
    auto it = m_table->handlers.find(args.Id());
    if (it == m_table->handlers.end() || it->second.empty()) return;
    // A snapshot keeps the walk valid while handlers subscribe or unsubscribe; the active flag stops a
    // handler removed meanwhile. The table is held too, in case a handler shuts the service down.
    std::shared_ptr<Table> keep = m_table;
    std::vector<std::shared_ptr<Entry>> snapshot = it->second;
    for (auto& e : snapshot) {
        if (e->active) e->fn(sender, args);
    }
}

// Takes over the event: it returns to the pool even if no handler is subscribed.
void EventService::FireNow(const void* sender, GameEventArgs* args) {
    if (!args) return;
    Deliver(sender, *args);
    m_pool.Release(args);
}

void EventService::Fire(const void* sender, GameEventArgs* args) {
    if (!args) return;
    std::lock_guard lock(m_queueMutex);
    m_queue.emplace_back(sender, args);
}

void EventService::Dispatch() {
    std::vector<std::pair<const void*, GameEventArgs*>> batch;
    {
        std::lock_guard lock(m_queueMutex);
        // Swapped out under the lock and delivered outside it, so a handler can call Fire without
        // deadlock. With A and B queued, a C fired by A's handler waits for the next Dispatch.
        batch.swap(m_queue);
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        Deliver(batch[i].first, *batch[i].second);
        m_pool.Release(batch[i].second);
        batch[i].second = nullptr;
    }
}

size_t EventService::QueuedCount() const {
    std::lock_guard lock(m_queueMutex);
    return m_queue.size();
}

void EventService::Shutdown() {
    std::vector<std::pair<const void*, GameEventArgs*>> batch;
    {
        std::lock_guard lock(m_queueMutex);
        batch.swap(m_queue);
    }
    // Events still queued are released without being delivered.
    for (auto& [s, a] : batch)
        m_pool.Release(a);
    // Clearing the flags stops a Deliver in progress after its current handler, as its snapshot
    // outlives the lists.
    for (auto& [id, list] : m_table->handlers)
        for (auto& e : list)
            e->active = false;
    m_table->handlers.clear();
}

}  // namespace ww
