// Records Box2D's contact callbacks and turns them into the components' contact and trigger hooks.
// While Box2D is locked it only records; delivery happens after the step, when handlers may change
// anything. Enter and exit are decided by counting the touching shape pairs of each collider pair.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/physics/Collision.h"

namespace ww {

class Collider;
class Node;

class ContactDispatcher : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // The step now running; pairs that begin in it get their first stay in the next one.
    void SetStep(long step) { m_step = step; }
    // Delivers the begin and end records gathered so far, then a stay for every trigger pair that was
    // already touching before this step. Records made by the handlers themselves are delivered too.
    void Dispatch();
    // Collider pairs touching now (contacts and triggers).
    size_t TouchingPairs() const { return m_triggers.size() + m_contacts.size(); }

private:
    enum class Kind { Begin, End, Stay };
    struct Event {
        Kind kind;
        bool trigger;
        Handle<Collider> a, b;  // a is the older collider
        Vec2 relativeVelocity;  // b's minus a's
        int count = 0;
        ContactPoint points[2];  // normals from a towards b
    };
    struct Pair {
        Handle<Collider> a, b;
        int touching = 0;
        bool trigger = false;
        long since = 0;
    };
    using Key = std::pair<uint64_t, uint64_t>;
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(k.first * 0x9e3779b97f4a7c15ull ^ k.second);
        }
    };

    void Deliver(const Event& e);
    void DeliverSide(const Event& e, Collider* own, Collider* other, bool ownIsA);
    static bool Order(b2Fixture*& fa, b2Fixture*& fb);
    template <class F>
    void Notify(const HandleBase& object, F&& hook);

    std::vector<Event> m_events;
    // Buffers kept between steps: the trigger pairs due a stay, and the receivers of one notification
    // (one per nesting level).
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> m_stays;
    std::deque<std::vector<HandleBase>> m_receivers;  // a deque: deeper levels never move the outer ones
    size_t m_notifyDepth = 0;
    // Trigger pairs in a stable order for the stays; contact pairs only need counting.
    std::map<Key, Pair> m_triggers;
    std::unordered_map<Key, Pair, KeyHash> m_contacts;
    long m_step = 0;
    bool m_dispatching = false;
};

}  // namespace ww
