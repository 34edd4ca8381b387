/*
 * Runs a Bullet simulation for scene objects and turns its contacts into component callbacks. A
 * step copies object poses into Bullet, solves once, copies the results back, then compares
 * touching collider pairs with those of the previous step and queues begin and end events, which
 * deliverContacts sends later. Colliders take one of several forms depending on whether a body
 * encloses them, so adding or removing a body registers the affected colliders anew. The ids given
 * at registration order the callbacks and expose stale events. Removal works out its end events
 * first and delivers them once the bookkeeping is complete.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PairCache.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {

// The low bits of the user index hold the motion, written by attach for stand-alone objects and by
// insertBody for bodies.
Motion motionOf(const btCollisionObject* o) {
    return static_cast<Motion>(o->getUserIndex() & kMotionMask);
}

// Decides in the broadphase which pairs can ever produce a callback or a response, so that
// Bullet never works on static-static or trigger-less kinematic-static pairs.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other. Statics are registered with a mask that leaves out
        // the static group, so a static-static pair already fails here.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int f0 = o0->getUserIndex();
        const int f1 = o1->getUserIndex();
        // A body without solid parts has only an empty shape, so no pair with it can produce a
        // contact.
        if ((f0 | f1) & kEmptyFlag) return false;
        // The second user index is the id of the owning body, or 0 for none. Testing for 0 keeps
        // two unrelated colliders without a body from being taken for parts of the same one.
        const int b0 = o0->getUserIndex2();
        if (b0 != 0 && b0 == o1->getUserIndex2()) return false;  // parts of one body
        const Motion m0 = motionOf(o0);
        const Motion m1 = motionOf(o1);
        // A walker sweeps against everything solid around it.
        if (m0 == Motion::Character || m1 == Motion::Character) return true;
        // A trigger needs just one side that is not static: a kinematic platform entering a static
        // trigger passes, while two statics do not. Solid pairs fall through to the stricter test
        // for a dynamic side.
        if ((f0 | f1) & kTriggerFlag) return m0 != Motion::Static || m1 != Motion::Static;
        return m0 == Motion::Dynamic || m1 == Motion::Dynamic;
    }
};

// Finds the collider behind a Bullet object. A body's own user pointer holds the RigidBody, so its
// collider has to come from the user pointer of the shape that was hit. Returns null for an empty
// body or a child index outside the compound, and callers must check for that.
Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!(o->getUserIndex() & kBodyFlag)) return static_cast<Collider*>(o->getUserPointer());
    const btCollisionShape* shape = o->getCollisionShape();
    // A body of one part carries that part's shape itself.
    if (!shape->isCompound()) return static_cast<Collider*>(shape->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

// Builds the same key whichever side comes first: ids 7 and 3 give 3 in the high half and 7 in the
// low half both ways. Sorting by key therefore orders by the lower id, then by the higher one.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// The comparison is exact, without a tolerance. That works because the stored pose is itself a
// value read through worldPose, so any difference means that something moved the object since.
bool samePose(const Pose& p, const Vec3& pos, const Quat& rot) {
    return p.position == pos && p.rotation == rot;
}

}  // namespace

// Bullet keeps plain pointers to these parts and does not own them, so they have to stay alive for
// as long as world_ uses them.
PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      pairCache_(std::make_unique<PairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairCache_.get())),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      ghostCallback_(std::make_unique<btGhostPairCallback>()) {
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get());
    world_->setGravity(btVector3(0.f, -9.81f, 0.f));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Ghost objects learn of their overlaps through this callback. Without it the walkers' ghosts
    // would keep empty pair lists and their controllers would find nothing to resolve against.
    world_->getPairCache()->setInternalGhostPairCallback(ghostCallback_.get());
    // Static colliders get their bounds refreshed only when they move.
    world_->setForceUpdateAllAabbs(false);
    // The last argument asks for the call before the tick is solved, and this becomes the world
    // user info that preTick casts back.
    world_->setInternalTickCallback(&PhysicsWorld::preTick, this, true);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world goes; take out whatever is left first.
    releaseJoints(nullptr);
    for (CharacterController* c : characters_)
        if (c->controller()) world_->removeAction(c->controller());
    for (RigidBody* b : bodies_)
        if (b->physicsState().body) world_->removeRigidBody(b->physicsState().body.get());
    for (Collider* c : moving_) world_->removeCollisionObject(c->physicsState().object.get());
    for (Collider* c : statics_) world_->removeCollisionObject(c->physicsState().object.get());
    // The ghosts of walkers are in neither collider list, so this loop is what takes them out.
    while (world_->getNumCollisionObjects() > 0)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[0]);
    // With the world pointer cleared, a later removeCollider or removeBody on these components
    // returns at its first check.
    for (CharacterController* c : characters_) c->physicsState().world = nullptr;
    for (RigidBody* b : bodies_) b->physicsState().world = nullptr;
    for (Collider* c : moving_) c->physicsState().world = nullptr;
    for (Collider* c : statics_) c->physicsState().world = nullptr;
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return *world_;
}

// Creates the world on first use: if the engine has no physics, or physics of another type, it is
// handed a new PhysicsWorld.
PhysicsWorld& PhysicsWorld::current() {
    Engine& eng = Engine::current();
    if (auto* w = dynamic_cast<PhysicsWorld*>(eng.physics())) return *w;
    eng.setPhysics(std::make_unique<PhysicsWorld>());
    return static_cast<PhysicsWorld&>(*eng.physics());
}

Vec3 PhysicsWorld::gravity() const {
    return fromBt(world_->getGravity());
}

void PhysicsWorld::setGravity(const Vec3& g) {
    world_->setGravity(toBt(g));
    // Bullet passes a new world gravity on to awake bodies only, so sleeping ones are set here.
    // Bodies that opted out of gravity are skipped, and walkers need their own call because each
    // controller stores its own gravity.
    for (RigidBody* b : bodies_) {
        btRigidBody* rb = b->physicsState().body.get();
        if (rb && b->useGravity()) rb->setGravity(toBt(g));
    }
    for (CharacterController* c : characters_)
        if (c->controller()) c->controller()->setGravity(toBt(g));
}

// ---- the step ----

void PhysicsWorld::step(float dt) {
    // The order matters: poses set by game code must reach Bullet before the solve, and contacts
    // are read once the objects stand at their new places. Callbacks do not run here; events wait
    // for deliverContacts.
    syncToBullet();
    stepBullet(dt);
    syncFromBullet();
    collectContacts();
}

void PhysicsWorld::syncToBullet() {
    for (RigidBody* b : bodies_) {
        auto& st = b->physicsState();
        btRigidBody* rb = st.body.get();
        const Pose p = worldPose(b->object());
        if (b->isKinematic()) {
            // Bullet derives the kinematic velocity from the move between steps.
            rb->setWorldTransform(toBt(p.position, p.rotation));
        } else if (!samePose(p, st.lastPosition, st.lastRotation)) {
            // Game code placed the object: teleport the body there.
            const btTransform t = toBt(p.position, p.rotation);
            // Both poses must move together. Bullet spans a dynamic body's bounds over the world
            // and the interpolation pose, so leaving one behind would stretch them across the
            // whole jump. Velocity is not touched, so a teleported body keeps moving.
            rb->setWorldTransform(t);
            rb->setInterpolationWorldTransform(t);
            // A sleeping body would otherwise hang at its new place without falling or colliding.
            rb->activate(true);
            if (rb->getBroadphaseHandle()) world_->updateSingleAabb(rb);
        }
        st.lastPosition = p.position;
        st.lastRotation = p.rotation;
    }
    // These are the triggers carried by bodies. They are placed on every step without a
    // comparison, and since attach turned off their deactivation, Bullet refreshes their bounds
    // itself.
    for (Collider* c : moving_) {
        auto& st = c->physicsState();
        const Pose p = worldPose(c->object());
        // The centre is local to the object, so it is scaled, then rotated, then moved. With
        // position (10, 0, 0), no rotation, scale 2 and centre (0, 1, 0), the shape lands at (10,
        // 2, 0).
        st.object->setWorldTransform(
            toBt(p.position + p.rotation * (p.scale * c->center()), p.rotation));
    }
    for (Collider* c : statics_) {
        auto& st = c->physicsState();
        const Pose p = worldPose(c->object());
        // An unmoved static costs only this comparison. One that moved is placed again and has its
        // broadphase bounds updated at once.
        if (samePose(p, st.lastPosition, st.lastRotation)) continue;
        st.lastPosition = p.position;
        st.lastRotation = p.rotation;
        st.object->setWorldTransform(
            toBt(p.position + p.rotation * (p.scale * c->center()), p.rotation));
        world_->updateSingleAabb(st.object.get());
    }
    // The controller takes a displacement per tick, not a velocity: 3 units per second with a step
    // of 0.02 becomes 0.06. The speed is right only when step is called with this same duration;
    // 0.02 stands in when no engine is current.
    const float step = Engine::hasCurrent() ? Engine::current().time().fixedStep() : 0.02f;
    for (CharacterController* c : characters_) {
        auto& st = c->physicsState();
        const Pose p = worldPose(c->object());
        // Warping is for moves made by game code. The walker's own movement was recorded by
        // syncFromBullet and compares equal here. A change of rotation also leads here, because
        // the centre offset turns with the object.
        if (!samePose(p, st.lastPosition, st.lastRotation))
            c->controller()->warp(toBt(p.position + p.rotation * (p.scale * c->center())));
        c->controller()->setWalkDirection(toBt(c->velocity() * step));
    }
}

void PhysicsWorld::stepBullet(float dt) {
    // Zero substeps tells Bullet to run one tick of exactly dt, with no accumulated remainder and
    // no interpolation. A dt of practically zero runs no tick, so preTick is not called either.
    world_->stepSimulation(dt, 0, dt);
}

// Saves the velocities before the solver changes them, so that a new contact can report the speed
// of the impact rather than that of the rebound. Bullet has already derived the kinematic
// velocities from this step's moves by then.
void PhysicsWorld::preTick(btDynamicsWorld* world, float) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    for (RigidBody* b : self->bodies_)
        b->physicsState().stepVelocity = fromBt(b->physicsState().body->getLinearVelocity());
}

void PhysicsWorld::syncFromBullet() {
    for (RigidBody* b : bodies_) {
        auto& st = b->physicsState();
        // Kinematic bodies follow their objects, not the other way round, and a sleeping body has
        // not moved.
        if (b->isKinematic() || !st.body->isActive()) continue;
        const btTransform& t = st.body->getWorldTransform();
        SceneObject* o = b->object();
        o->setPosition(fromBt(t.getOrigin()));
        o->setRotation(fromBt(t.getRotation()));
        // The pose is read back instead of reusing Bullet's values. Conversion can change the last
        // bits, and syncToBullet would then take the difference for a teleport and wake the body
        // on every step.
        const Pose p = worldPose(o);
        st.lastPosition = p.position;
        st.lastRotation = p.rotation;
    }
    for (CharacterController* c : characters_) {
        auto& st = c->physicsState();
        SceneObject* o = c->object();
        const Pose before = worldPose(o);
        const Vec3 origin = fromBt(st.object->getWorldTransform().getOrigin());
        // Undoes the centre offset applied when the ghost was placed: a ghost at (10, 2, 0) with
        // scale 2 and centre (0, 1, 0) puts the object at (10, 0, 0). Only the position is
        // written, as the upright ghost knows nothing of the object's rotation.
        o->setPosition(origin - before.rotation * (before.scale * c->center()));
        const Pose p = worldPose(o);
        st.lastPosition = p.position;
        st.lastRotation = p.rotation;
    }
}

// ---- contacts ----

namespace {
// Linear velocity at the start of the step, without the part that comes from spin. A walker
// reports the velocity it was asked to move with, and a collider with neither body nor controller
// counts as still.
Vec3 velocityOf(Collider& c) {
    if (RigidBody* b = c.physicsState().body) return b->physicsState().stepVelocity;
    if (auto* w = dynamic_cast<CharacterController*>(&c)) return w->velocity();
    return Vec3(0.f);
}

// Repeats the motion test for each collider pair because PairFilter lets walkers meet everything.
// A walker against a static wall must collide but raises no event, while a walker against a
// dynamic crate does.
bool eligible(Collider& a, Collider& b, bool trigger) {
    const auto ma = static_cast<Motion>(a.physicsState().motion);
    const auto mb = static_cast<Motion>(b.physicsState().motion);
    if (trigger) return ma != Motion::Static || mb != Motion::Static;
    return ma == Motion::Dynamic || mb == Motion::Dynamic;
}
}  // namespace

void PhysicsWorld::collectContacts() {
    // Every pair touched in this pass gets the new stamp, so a pair that still has an older one
    // afterwards has ended.
    ++stamp_;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Collider* last0 = nullptr;
        Collider* last1 = nullptr;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            // Successive points of a manifold often belong to the same two colliders, and
            // remembering the last pair saves a map lookup for each of them.
            if (!c0 || !c1 || c0 == c1 || (c0 == last0 && c1 == last1)) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            const float distance = pt.getDistance();
            // Triggers need a true overlap. A solid pair touches from its first manifold
            // point: the solver stops a slow body short of penetrating, and the velocity of
            // that step is the one of the impact.
            if (trigger && distance > 0.f) continue;
            // Remembered only after the overlap test, so a trigger pair whose first point is still
            // apart is tried again with its next point.
            last0 = c0;
            last1 = c1;
            const std::uint64_t key = pairKey(c0->physicsState().id, c1->physicsState().id);
            auto it = pairs_.find(key);
            // A known pair only renews its stamp. Velocity, point and normal stay those of the
            // first touch, and the end event reports them too.
            if (it != pairs_.end()) {
                it->second.stamp = stamp_;
                continue;
            }
            if (!eligible(*c0, *c1, trigger)) continue;
            // Side a is the one with the lower id, whatever order Bullet chose. With ids 9 and 4,
            // the second collider becomes a and the normal is flipped, so that it points from b
            // towards a in either case.
            const bool firstIsA = c0->physicsState().id < c1->physicsState().id;
            Pair pair;
            pair.a = firstIsA ? c0 : c1;
            pair.b = firstIsA ? c1 : c0;
            pair.stamp = stamp_;
            pair.trigger = trigger;
            // This is the other side's velocity as seen from a: with a moving at (3, 0, 0) and b
            // at rest it is (-3, 0, 0). deliver negates it for b, along with the normal.
            pair.relativeVelocity = velocityOf(*pair.b) - velocityOf(*pair.a);
            pair.point = fromBt(pt.getPositionWorldOnB());
            // Bullet's normal points from body 1 to body 0.
            const Vec3 n = fromBt(pt.m_normalWorldOnB);
            pair.normal = firstIsA ? n : -n;
            // The pair must be in the map before notePair runs, because the compaction there drops
            // keys the map does not contain.
            auto [placed, _] = pairs_.emplace(key, pair);
            notePair(key, placed->second);
            events_.push_back(
                makeEvent(key, placed->second, trigger ? EventType::Enter : EventType::Begin));
        }
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.stamp == stamp_) {
            ++it;
            continue;
        }
        // Without a delivered begin there is nothing to end. This happens when a pair comes and
        // goes between two deliveries; deliver then drops the queued begin because the pair is
        // gone.
        if (it->second.delivered)
            events_.push_back(makeEvent(it->first, it->second,
                                        it->second.trigger ? EventType::Exit : EventType::End));
        // Only the counts go down. The key stays in both colliders' lists until notePair compacts
        // them or detach skips it.
        --it->second.a->physicsState().livePairs;
        --it->second.b->physicsState().livePairs;
        it = pairs_.erase(it);
    }
    // Ends before begins, each in collider registration order: the same run gives the
    // same callbacks in the same order whatever the memory layout.
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        const bool xEnds = x.type == EventType::Exit || x.type == EventType::End;
        const bool yEnds = y.type == EventType::Exit || y.type == EventType::End;
        if (xEnds != yEnds) return xEnds;
        return x.key < y.key;
    });
}

// Gives each collider a list of its pair keys, so that detach need not search the whole map. The
// list may hold ended pairs, and a key twice if a pair ended and began again.
void PhysicsWorld::notePair(std::uint64_t key, Pair& pair) {
    for (Collider* c : {pair.a, pair.b}) {
        auto& st = c->physicsState();
        st.pairKeys.push_back(key);
        ++st.livePairs;
        // The limit grows with the live pairs: with 3 of them, compaction runs once the list holds
        // 15 keys. The fixed 8 keeps short lists from being compacted over and over.
        if (st.pairKeys.size() <= 2 * static_cast<std::size_t>(st.livePairs) + 8) continue;
        // Ended pairs are the majority now: keep the live ones, once each.
        std::erase_if(st.pairKeys, [&](std::uint64_t k) { return !pairs_.count(k); });
        std::sort(st.pairKeys.begin(), st.pairKeys.end());
        st.pairKeys.erase(std::unique(st.pairKeys.begin(), st.pairKeys.end()), st.pairKeys.end());
        st.livePairs = static_cast<std::uint32_t>(st.pairKeys.size());
    }
}

PhysicsWorld::Event PhysicsWorld::makeEvent(std::uint64_t key, const Pair& p,
                                            EventType type) const {
    Event e;
    e.key = key;
    e.type = type;
    e.a = p.a;
    e.b = p.b;
    // The ids are copied so that deliver can tell when a collider has been removed or registered
    // again since the event was queued.
    e.idA = p.a->physicsState().id;
    e.idB = p.b->physicsState().id;
    e.relativeVelocity = p.relativeVelocity;
    e.point = p.point;
    e.normal = p.normal;
    return e;
}

void PhysicsWorld::deliverContacts() {
    if (events_.empty()) return;
    std::vector<Event> batch;
    // Callbacks may cause new events to be queued, and those must not land in the vector being
    // walked.
    batch.swap(events_);
    for (const Event& e : batch) deliver(e);
    // Keep the capacity for the next step.
    batch.clear();
    // If callbacks did queue events, they stay for the next delivery and only the spare capacity
    // is lost.
    if (events_.empty()) events_.swap(batch);
}

// Sends an event to side a, then side b. Begin events are checked against the live pairs before
// each side, since callbacks can remove colliders. End events skip that check because their pair
// has already left the map.
void PhysicsWorld::deliver(const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    const bool begins = e.type == EventType::Enter || e.type == EventType::Begin;
    auto stillPaired = [&] {
        if (a->physicsState().id != e.idA || b->physicsState().id != e.idB) return false;
        return pairs_.count(e.key) > 0;
    };
    if (begins) {
        // An earlier callback may have taken one side out of the world.
        if (!stillPaired()) return;
        // Set before the callbacks run, so that if one of them removes a collider, detach sees the
        // flag and produces the end event.
        pairs_.find(e.key)->second.delivered = true;
    }
    if (e.notifyA) notify(*a, *b, e.type, e.relativeVelocity, e.point, e.normal);
    if (begins && !stillPaired()) return;
    if (e.notifyB) notify(*b, *a, e.type, -e.relativeVelocity, e.point, -e.normal);
}

void PhysicsWorld::notify(Collider& self, Collider& other, EventType type, const Vec3& relVel,
                          const Vec3& point, const Vec3& normal) {
    Collision collision;
    // The other side is the object that carries its body (a vehicle's root), or the
    // collider's own object when it has none (the terrain).
    collision.rigidBody = other.physicsState().body;
    collision.object = collision.rigidBody ? collision.rigidBody->object() : other.object();
    collision.collider = &other;
    collision.relativeVelocity = relVel;
    collision.point = point;
    collision.normal = normal;
    auto send = [&](SceneObject* o) {
        if (!o->activeInHierarchy()) return;
        // The count is fixed up front, so components added by a callback do not hear of this
        // contact. The second test in the loop covers a list that shrank.
        const std::size_t n = o->components().size();
        for (std::size_t i = 0; i < n && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            // No contact reaches a component before its start has run.
            if (!c->engineState().enableCalled || !c->engineState().started) continue;
            switch (type) {
                case EventType::Enter:
                    c->onTriggerEnter(other);
                    break;
                case EventType::Exit:
                    c->onTriggerExit(other);
                    break;
                case EventType::Begin:
                    c->onCollisionBegin(collision);
                    break;
                case EventType::End:
                    c->onCollisionEnd(collision);
                    break;
            }
            if (!o->activeInHierarchy()) return;  // a callback switched the object off
        }
    };
    // Both pointers are read before the first send, because a callback may unregister this
    // collider and clear its body.
    SceneObject* own = self.object();
    RigidBody* body = self.physicsState().body;
    send(own);
    if (body && body->object() != own) send(body->object());
}

// ---- registration ----

RigidBody* PhysicsWorld::resolveBody(Collider& collider) const {
    // A walker is moved by its controller and never belongs to a body, even when its object sits
    // below one.
    if (dynamic_cast<CharacterController*>(&collider)) return nullptr;
    // Searches from the collider's own object upwards, so the nearest body wins. Bodies not
    // registered in this world are passed over, which is how removeBody makes its colliders find
    // an outer one.
    for (SceneObject* o = collider.object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<RigidBody*>(c.get()); b && b->physicsState().world == this)
                return b;
    return nullptr;
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.physicsState().world) return;
    attach(collider);
}

// Registers a collider in one of four forms. A solid one under a body becomes part of that body's
// shape and gets no Bullet object of its own. A trigger under a body becomes a kinematic object
// that follows along, a walker gets a ghost with a controller, and the rest are static.
void PhysicsWorld::attach(Collider& c) {
    auto& st = c.physicsState();
    st.world = this;
    st.id = nextId_++;
    const Pose p = worldPose(c.object());
    st.lastPosition = p.position;
    st.lastRotation = p.rotation;
    st.lastScale = p.scale;
    st.shape = c.createShape();
    // The shape gets the size without the mirroring, while the centre keeps the sign. With scale
    // (-2, 1, 1) the shape is scaled by (2, 1, 1), but a centre of (1, 0, 0) moves to -2 on x.
    st.shape->setLocalScaling(toBt(glm::abs(p.scale)));
    st.shape->setUserPointer(&c);
    auto* character = dynamic_cast<CharacterController*>(&c);
    RigidBody* body = resolveBody(c);
    st.body = body;
    if (body && !c.isTrigger()) {
        // A solid part of a body: a child of the body's compound shape.
        st.motion =
            static_cast<std::uint8_t>(body->isKinematic() ? Motion::Kinematic : Motion::Dynamic);
        body->physicsState().colliders.push_back(&c);
        insertBody(*body);
        return;
    }
    Motion motion = Motion::Static;
    if (character)
        motion = Motion::Character;
    else if (body)
        motion = Motion::Kinematic;
    st.motion = static_cast<std::uint8_t>(motion);
    if (character) {
        st.object = std::make_unique<btPairCachingGhostObject>();
        st.object->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    } else {
        st.object = std::make_unique<btCollisionObject>();
        int flags = motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                             : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        st.object->setCollisionFlags(flags);
    }
    // These objects are placed from outside or by a controller, which does not wake them, so they
    // must not fall asleep.
    if (motion != Motion::Static) st.object->setActivationState(DISABLE_DEACTIVATION);
    st.object->setCollisionShape(st.shape.get());
    st.object->setUserPointer(&c);
    st.object->setUserIndex(static_cast<int>(motion) |
                            (c.isTrigger() && !character ? kTriggerFlag : 0));
    // Sharing the body's id lets PairFilter drop a trigger's overlaps with the solid parts of its
    // own body.
    st.object->setUserIndex2(body ? static_cast<int>(body->physicsState().id) : 0);
    const Quat rot = character ? math::identity() : p.rotation;
    st.object->setWorldTransform(toBt(p.position + p.rotation * (p.scale * c.center()), rot));
    if (motion == Motion::Static) {
        world_->addCollisionObject(st.object.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        st.listIndex = static_cast<std::int32_t>(statics_.size());
        statics_.push_back(&c);
    } else {
        world_->addCollisionObject(st.object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
        if (character)
            addCharacter(*character);
        else {
            st.listIndex = static_cast<std::int32_t>(moving_.size());
            moving_.push_back(&c);
            // The body cannot be null here: a motion that is neither static nor a walker's is
            // chosen only when there is one.
            body->physicsState().riders.push_back(&c);
        }
    }
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.physicsState().world != this) return;
    // The events are held back until detach has finished, so callbacks find the collider fully out
    // of the world.
    std::vector<Event> ended;
    detach(collider, ended);
    for (const Event& e : ended) deliver(e);
}

// Takes a collider out and appends the end events it causes to ended, leaving delivery to the
// caller. It can run several times on one vector, which is sorted again each time so that the
// events stay in key order across colliders.
void PhysicsWorld::detach(Collider& c, std::vector<Event>& ended) {
    auto& st = c.physicsState();
    // Contacts end with the registration; the other side hears of it.
    for (std::uint64_t key : st.pairKeys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;  // ended earlier
        Pair& p = it->second;
        if (p.delivered) {
            Event e = makeEvent(it->first, p, p.trigger ? EventType::Exit : EventType::End);
            // Only the side that stays is told; the leaving collider gets no callback.
            e.notifyA = p.a != &c;
            e.notifyB = p.b != &c;
            ended.push_back(e);
        }
        --(p.a == &c ? p.b : p.a)->physicsState().livePairs;
        pairs_.erase(it);
    }
    st.pairKeys.clear();
    st.livePairs = 0;
    std::sort(ended.begin(), ended.end(),
              [](const Event& x, const Event& y) { return x.key < y.key; });
    RigidBody* body = st.body;
    // A walker's controller holds its ghost: it leaves first.
    if (auto* character = dynamic_cast<CharacterController*>(&c)) removeCharacter(*character);
    if (st.object) {
        world_->removeCollisionObject(st.object.get());
        // Removal swaps in the last entry: taking B out of A, B, C leaves A, C and gives C index
        // 1. The identity check makes this a no-op for walkers, which are in neither list.
        auto& list = static_cast<Motion>(st.motion) == Motion::Static ? statics_ : moving_;
        if (st.listIndex >= 0 && static_cast<std::size_t>(st.listIndex) < list.size() &&
            list[static_cast<std::size_t>(st.listIndex)] == &c) {
            list[static_cast<std::size_t>(st.listIndex)] = list.back();
            list[static_cast<std::size_t>(st.listIndex)]->physicsState().listIndex = st.listIndex;
            list.pop_back();
        }
        if (body) std::erase(body->physicsState().riders, &c);
        st.object.reset();
    } else if (body) {
        auto& parts = body->physicsState().colliders;
        parts.erase(std::remove(parts.begin(), parts.end(), &c), parts.end());
        // The rebuild must come before the shape is released, because a body with a single part
        // may be using that shape directly. While removeBody runs, the body's world is already
        // null and no rebuild takes place.
        if (body->physicsState().world == this) insertBody(*body);
    }
    st.shape.reset();
    st.listIndex = -1;
    st.body = nullptr;
    st.world = nullptr;
    // Begin events still queued for this registration now fail the id comparison in deliver.
    st.id = 0;
}

// Registers again those colliders below the object whose nearest body has changed. The others are
// left alone and keep their ids and contacts.
void PhysicsWorld::rehome(SceneObject* object, std::vector<Event>& ended) {
    for (Collider* c : object->getComponentsInChildren<Collider>()) {
        if (c->physicsState().world != this) continue;
        if (resolveBody(*c) == c->physicsState().body) continue;
        detach(*c, ended);
        attach(*c);
    }
}

void PhysicsWorld::addBody(RigidBody& body) {
    auto& st = body.physicsState();
    if (st.world) return;
    // The world must be set before rehome runs, because resolveBody accepts only bodies that
    // belong to this world.
    st.world = this;
    st.id = nextId_++;
    // A Bullet body needs a shape even without solid parts, so this one is kept in reserve for as
    // long as the body is registered.
    st.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, st.empty.get());
    st.body = std::make_unique<btRigidBody>(info);
    const Pose p = worldPose(body.object());
    st.body->setWorldTransform(toBt(p.position, p.rotation));
    // Bullet measures kinematic velocity from the interpolation pose. Left at the origin, it would
    // turn the first step into a huge jump.
    st.body->setInterpolationWorldTransform(st.body->getWorldTransform());
    st.lastPosition = p.position;
    st.lastRotation = p.rotation;
    st.body->setUserPointer(&body);
    st.listIndex = static_cast<std::int32_t>(bodies_.size());
    bodies_.push_back(&body);
    insertBody(body);
    std::vector<Event> ended;
    rehome(body.object(), ended);
    for (const Event& e : ended) deliver(e);
}

void PhysicsWorld::rebuildBody(RigidBody& body) {
    if (body.physicsState().world != this) return;
    // Triggers carried by the body need no update below, as they are kinematic in both modes.
    insertBody(body);
    // Solid parts change motion with the body (kinematic or dynamic).
    for (Collider* c : body.physicsState().colliders)
        c->physicsState().motion =
            static_cast<std::uint8_t>(body.isKinematic() ? Motion::Kinematic : Motion::Dynamic);
}

// Rebuilds the shape and applies the component's settings. The body leaves the world and returns,
// so Bullet sorts it by its new flags and filters its pairs afresh. pairs_ is not touched, so a
// contact still present after the next step goes on without a second begin.
void PhysicsWorld::insertBody(RigidBody& body) {
    auto& st = body.physicsState();
    btRigidBody* rb = st.body.get();
    if (rb->isInWorld()) world_->removeRigidBody(rb);
    const btTransform bodyPose =
        toBt(worldPose(body.object()).position, worldPose(body.object()).rotation);
    const btTransform toLocal = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(st.colliders.size()));
    for (Collider* c : st.colliders) {
        const Pose p = worldPose(c->object());
        const btTransform world =
            toBt(p.position + p.rotation * (p.scale * c->center()), p.rotation);
        // Children are stored relative to the body: with the body at (5, 0, 0), unrotated, a part
        // at (5, 1, 0) becomes a child at (0, 1, 0).
        compound->addChildShape(toLocal * world, c->physicsState().shape.get());
    }
    const bool empty = compound->getNumChildShapes() == 0;
    // A single part at the body's origin needs no compound around it; that wrapper costs a
    // quarter of collision detection once there are many bodies.
    btCollisionShape* shape =
        empty ? static_cast<btCollisionShape*>(st.empty.get()) : compound.get();
    if (compound->getNumChildShapes() == 1) {
        btCollisionShape* only = compound->getChildShape(0);
        const btTransform& local = compound->getChildTransform(0);
        // The limits amount to an offset of a millionth of a unit and a turn of a millionth of a
        // radian. A part that is itself a compound keeps the wrapper, because colliderOf would
        // take its children for parts of the body.
        if (!only->isCompound() && local.getOrigin().length2() < 1e-12f &&
            local.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f)
            shape = only;
    }
    rb->setCollisionShape(shape);
    // This destroys the previous compound, so it has to follow setCollisionShape; otherwise the
    // body would briefly point to a deleted shape.
    st.compound = std::move(compound);

    const bool kinematic = body.isKinematic();
    btVector3 inertia(0.f, 0.f, 0.f);
    // Bullet treats zero mass as immovable, which suits a kinematic body. For a dynamic one the
    // mass is raised to at least 0.0001, so that a mass of 0 does not freeze it.
    const float mass = kinematic ? 0.f : std::max(body.mass(), 1e-4f);
    // An empty body keeps zero inertia, which Bullet reads as not turning under torque.
    if (!kinematic && !empty) shape->calculateLocalInertia(mass, inertia);
    rb->setMassProps(mass, inertia);
    rb->updateInertiaTensor();
    // Cleared after setMassProps, which marks a body of zero mass as static; a kinematic body must
    // not keep that flag.
    int flags = rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (empty) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb->setCollisionFlags(flags);
    // The plain setter refuses to leave the no-deactivation state, so a body switched from
    // kinematic to dynamic could never sleep again without forcing it.
    rb->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb->setDeactivationTime(0.f);
    // Bullet's defaults put a body gliding below 0.8 units per second to sleep.
    rb->setSleepingThresholds(0.05f, 0.05f);
    const Motion motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
    // Both indices must be set before addRigidBody, because PairFilter reads them as soon as pairs
    // form.
    rb->setUserIndex(static_cast<int>(motion) | kBodyFlag | (empty ? kEmptyFlag : 0));
    rb->setUserIndex2(static_cast<int>(st.id));
    // Without this flag addRigidBody would give the body the world's gravity.
    rb->setFlags(body.useGravity() ? (rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                   : (rb->getFlags() | BT_DISABLE_WORLD_GRAVITY));
    rb->setDamping(body.linearDamping(), body.angularDamping());
    world_->addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb->setGravity(body.useGravity() ? world_->getGravity() : btVector3(0.f, 0.f, 0.f));
}

void PhysicsWorld::removeBody(RigidBody& body) {
    auto& st = body.physicsState();
    if (st.world != this) return;
    // Every collider this body moved goes back to an outer body or becomes static.
    std::vector<Collider*> moved = st.colliders;
    // Works on a copy, because detach and attach edit the body's own lists during the loop.
    moved.insert(moved.end(), st.riders.begin(), st.riders.end());
    // The colliders receive new ids in the loop below. Going through them by old id keeps their
    // relative order, and with it the order of callbacks.
    std::sort(moved.begin(), moved.end(),
              [](Collider* x, Collider* y) { return x->physicsState().id < y->physicsState().id; });
    releaseJoints(st.body.get());
    world_->removeRigidBody(st.body.get());
    // Cleared before the loop, so that resolveBody passes this body over and detach does not
    // rebuild it.
    st.world = nullptr;
    const std::size_t i = static_cast<std::size_t>(st.listIndex);
    bodies_[i] = bodies_.back();
    // If the body was the last entry this writes its own index back, so the reset to -1 has to
    // come afterwards.
    bodies_[i]->physicsState().listIndex = st.listIndex;
    bodies_.pop_back();
    st.listIndex = -1;
    std::vector<Event> ended;
    for (Collider* c : moved) {
        detach(*c, ended);
        attach(*c);
    }
    st.colliders.clear();
    st.riders.clear();
    // The Bullet body goes before the shapes it may refer to.
    st.body.reset();
    st.compound.reset();
    st.empty.reset();
    st.id = 0;
    for (const Event& e : ended) deliver(e);
}

void PhysicsWorld::releaseJoints(btRigidBody* body) {
    // A joint must not outlive either of its bodies inside Bullet.
    if (body) {
        // The first reference is taken on every pass because releasing a joint shortens the list.
        // The loop ends only if each release takes its constraint out of the world.
        while (body->getNumConstraintRefs() > 0) {
            btTypedConstraint* c = body->getConstraintRef(0);
            if (auto* joint = static_cast<Joint*>(c->getUserConstraintPtr()))
                joint->release();
            else
                world_->removeConstraint(c);
        }
        return;
    }
    while (world_->getNumConstraints() > 0) {
        btTypedConstraint* c = world_->getConstraint(0);
        if (auto* joint = static_cast<Joint*>(c->getUserConstraintPtr()))
            joint->release();
        else
            world_->removeConstraint(c);
    }
}

void PhysicsWorld::addCharacter(CharacterController& character) {
    auto& st = character.physicsState();
    // The ghost must exist and the collider be registered, so attach calls this last. The
    // controller keeps plain pointers to the ghost and its shape, and that shape has to be convex
    // for the cast to hold.
    if (st.world != this || !st.object) return;
    auto* ghost = static_cast<btPairCachingGhostObject*>(st.object.get());
    auto controller = std::make_unique<btKinematicCharacterController>(
        ghost, static_cast<btConvexShape*>(st.shape.get()), character.stepHeight(),
        btVector3(0.f, 1.f, 0.f));
    // The controller's constructor turns the ghost; the capsule must stand upright.
    btTransform t = ghost->getWorldTransform();
    t.setRotation(btQuaternion::getIdentity());
    ghost->setWorldTransform(t);
    controller->setGravity(world_->getGravity());
    world_->addAction(controller.get());
    character.setController(std::move(controller));
    characters_.push_back(&character);
}

void PhysicsWorld::removeCharacter(CharacterController& character) {
    // The world's action list holds a plain pointer, so the controller leaves it before
    // setController(nullptr) lets go of the controller.
    if (character.controller()) world_->removeAction(character.controller());
    character.setController(nullptr);
    characters_.erase(std::remove(characters_.begin(), characters_.end(), &character),
                      characters_.end());
}

// ---- queries ----

namespace {
// Keeps the nearest hit of a ray together with the compound child it struck, which colliderOf
// needs to name the collider of a body with several parts.
struct ClosestHit final : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() & kEmptyFlag) return false;
        if (!hitTriggers && (o->getUserIndex() & kTriggerFlag)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound, Bullet reports the child's index in this field. Hits arrive only when no
        // farther than the nearest so far, so the last index stored belongs to the final hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    bool hitTriggers;
    int child = -1;
};
}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit* hit, bool hitTriggers) {
    const float len = glm::length(direction);
    if (len <= 0.f || maxDistance <= 0.f) return false;
    // The direction need not have unit length: (0, 0, -2) with a distance of 10 ends the ray 10
    // units away on negative z. A zero direction was turned away above, as it cannot be
    // normalised.
    const Vec3 to = origin + direction / len * maxDistance;
    ClosestHit cb(toBt(origin), toBt(to), hitTriggers);
    world_->rayTest(toBt(origin), toBt(to), cb);
    if (!cb.hasHit()) return false;
    Collider* c = colliderOf(cb.m_collisionObject, cb.child);
    if (!c) return false;
    // The result is optional, for callers that only ask whether something is in the way, and it
    // stays unchanged on a miss.
    if (hit) {
        hit->collider = c;
        hit->point = fromBt(cb.m_hitPointWorld);
        hit->normal = fromBt(cb.m_hitNormalWorld);
        // The fraction runs from 0 to 1 along the ray, so 0.25 of a 10 unit ray is a distance of
        // 2.5.
        hit->distance = cb.m_closestHitFraction * maxDistance;
    }
    return true;
}

}  // namespace engine
