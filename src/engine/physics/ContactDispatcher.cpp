#include "ContactDispatcher.h"

#include "PhysicsInternal.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SurfaceEffector.h"

namespace ww {

namespace {

// Handlers that keep disabling and re-enabling things could feed the queue for ever.
constexpr size_t kMaxEventsPerDispatch = 100000;

bool IsTrigger(const b2Contact* c) {
    return c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
}

// A belt carries what lies on it by its own force; friction and bounce against it are off unless asked.
void ApplySurfaceOverrides(b2Contact* contact, Collider* a, Collider* b) {
    for (Collider* c : {a, b}) {
        if (!c->EffectorShape() || c->IsTrigger()) continue;
        auto* effector = c->GetNode()->Get<SurfaceEffector>();
        if (!effector || !effector->IsLive()) continue;
        if (!effector->UseFriction()) contact->SetFriction(0);
        if (!effector->UseBounce()) contact->SetRestitution(0);
    }
}

bool CanReceive(const Component* c) {
    return c && !c->IsDestroying() && c->IsLive();
}

}  // namespace

// Every live component of the object, including those a handler adds or removes on the way. The list of
// receivers is taken first into a buffer kept from step to step, so a trigger that stays touching costs
// no allocation per pair and step.
template <class F>
void ContactDispatcher::Notify(const HandleBase& object, F&& hook) {
    auto* go = static_cast<Node*>(object.GetObject());
    if (!go) return;
    if (m_notifyDepth == m_receivers.size()) m_receivers.emplace_back();
    std::vector<HandleBase>& receivers = m_receivers[m_notifyDepth];
    receivers.clear();
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        receivers.emplace_back(go->ComponentAt(i));
    ++m_notifyDepth;  // a handler that steps the world again gets a buffer of its own
    for (size_t i = 0; i < receivers.size(); ++i) {
        go = static_cast<Node*>(object.GetObject());
        if (!go || go->IsDestroying()) break;
        auto* c = static_cast<Component*>(receivers[i].GetObject());
        if (CanReceive(c)) hook(c);
    }
    --m_notifyDepth;
    receivers.clear();  // let go of the handles at once
}

bool ContactDispatcher::Order(b2Fixture*& fa, b2Fixture*& fb) {
    if (ColliderOf(fa)->InstanceId() > ColliderOf(fb)->InstanceId()) {
        std::swap(fa, fb);
        return true;
    }
    return false;
}

void ContactDispatcher::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    bool swapped = Order(fa, fb);
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    bool trigger = IsTrigger(contact);
    if (!trigger) ApplySurfaceOverrides(contact, a, b);

    Key key{a->InstanceId(), b->InstanceId()};
    Pair& pair = trigger ? m_triggers[key] : m_contacts[key];
    if (pair.touching++ > 0) return;  // another shape of the same two colliders already touches
    pair.a = a;
    pair.b = b;
    pair.trigger = trigger;
    pair.since = m_step;

    Event e{Kind::Begin, trigger, a, b, {}, 0, {}};
    e.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
    if (!trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.count = contact->GetManifold()->pointCount;
        Vec2 n = FromB2(wm.normal) * (swapped ? -1.0f : 1.0f);
        for (int i = 0; i < e.count && i < 2; ++i)
            e.points[i] = {FromB2(wm.points[i]), n, wm.separations[i]};
    }
    m_events.push_back(std::move(e));
}

void ContactDispatcher::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Order(fa, fb);
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    Key key{a->InstanceId(), b->InstanceId()};
    bool trigger = IsTrigger(contact);
    auto end = [&](auto& pairs) {
        auto it = pairs.find(key);
        if (it == pairs.end() || --it->second.touching > 0) return;
        pairs.erase(it);
        m_events.push_back(Event{Kind::End, trigger, a, b, {}, 0, {}});
    };
    if (trigger)
        end(m_triggers);
    else
        end(m_contacts);
}

void ContactDispatcher::Dispatch() {
    if (m_dispatching) return;
    m_dispatching = true;
    size_t delivered = 0;
    auto drain = [&] {
        // Index loop: handlers append records (a collider they disable ends its pairs at once).
        for (size_t i = 0; i < m_events.size(); ++i) {
            if (++delivered > kMaxEventsPerDispatch) break;
            Event e = m_events[i];
            Deliver(e);
        }
        m_events.clear();
    };
    drain();

    m_stays.clear();
    for (auto& [key, p] : m_triggers)
        if (p.since < m_step) m_stays.push_back({p.a, p.b});
    for (auto& [ha, hb] : m_stays) {
        Event e{Kind::Stay, true, ha, hb, {}, 0, {}};
        // A handler earlier in this pass may have ended the pair.
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (a && b && m_triggers.count({a->InstanceId(), b->InstanceId()})) Deliver(e);
    }
    m_stays.clear();
    drain();
    if (delivered > kMaxEventsPerDispatch && !m_events.empty()) m_events.clear();
    m_dispatching = false;
}

void ContactDispatcher::Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    // A collider destroyed on the spot takes its records with it.
    if (!a || !b) return;
    DeliverSide(e, a, b, true);
    a = e.a.Get();
    b = e.b.Get();
    if (a && b) DeliverSide(e, b, a, false);
}

void ContactDispatcher::DeliverSide(const Event& e, Collider* own, Collider* other, bool ownIsA) {
    Node* go = own->GetNode();
    if (own->IsDestroying() || !go || go->IsDestroying()) return;
    RigidBody* rb = own->AttachedBody();
    HandleBase ownObject(go);
    HandleBase bodyObject(rb && rb->GetNode() != go ? rb->GetNode() : nullptr);
    Handle<Collider> ownHandle(own), otherHandle(other);

    if (e.trigger) {
        auto hook = [&](Component* c) {
            Collider* o = otherHandle.Get();
            if (!o || !ownHandle) return;
            if (e.kind == Kind::Begin)
                c->OnTriggerEnter(o);
            else if (e.kind == Kind::Stay)
                c->OnTriggerStay(o);
            else
                c->OnTriggerExit(o);
        };
        Notify(ownObject, hook);
        Notify(bodyObject, hook);
        return;
    }

    Collision col;
    col.relativeVelocity = ownIsA ? e.relativeVelocity : -e.relativeVelocity;
    col.contactCount = e.count;
    for (int i = 0; i < e.count; ++i) {
        col.contacts[i] = e.points[i];
        // Stored from a towards b; the receiver wants them pointing at itself.
        if (ownIsA) col.contacts[i].normal = -col.contacts[i].normal;
    }
    auto hook = [&](Component* c) {
        // Re-read each time: an earlier handler may have moved or removed either side.
        Collider* o = otherHandle.Get();
        Collider* me = ownHandle.Get();
        if (!o || !me) return;
        col.collider = o;
        col.ownCollider = me;
        col.rigidBody = o->AttachedBody();
        col.ownRigidBody = me->AttachedBody();
        if (e.kind == Kind::Begin)
            c->OnContactBegin(col);
        else
            c->OnContactEnd(col);
    };
    Notify(ownObject, hook);
    Notify(bodyObject, hook);
}

}  // namespace ww
