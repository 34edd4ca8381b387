#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btDynamicsWorld;
class btRigidBody;
class btGhostPairCallback;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class DynamicsWorld;
class PairCache;
class RigidBody;
class CharacterController;

/// How a collision object moves; decides which pairs Bullet looks at and which callbacks fire.
enum class Motion : std::uint8_t { Static = 0, Kinematic = 1, Dynamic = 2, Character = 3 };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
};

/// The Bullet dynamics world of an engine. Each fixed step: move kinematic bodies and moved
/// colliders to their objects, step Bullet once, write dynamic bodies back to their objects,
/// then turn the contact manifolds into trigger and collision callbacks.
class PhysicsWorld final : public PhysicsStepper {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world; made and plugged in on first use.
    static PhysicsWorld& current();

    void step(float dt) override;
    void deliverContacts() override;

    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);

    /// Closest hit along a ray (triggers skipped unless asked for).
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                 bool hitTriggers = false);

    /// Number of trigger and collision pairs in contact now.
    std::size_t contactCount() const { return pairs_.size(); }
    btDiscreteDynamicsWorld& bullet();

    // Registration, called by the components.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    /// Re-applies a body's mass, gravity and kinematic settings.
    void rebuildBody(RigidBody& body);
    void addCharacter(CharacterController& character);
    /// Takes the joints on `body` (all of them when null) out of the world.
    void releaseJoints(btRigidBody* body);
    void removeCharacter(CharacterController& character);

    // Split of one step's work, for benchmarks: the engine's part before and after Bullet.
    void syncToBullet();
    void stepBullet(float dt);
    void syncFromBullet();
    void collectContacts();

private:
    enum class EventType : std::uint8_t { Exit, End, Enter, Begin };
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::uint32_t stamp = 0;
        bool trigger = false;
        bool delivered = false;
        Vec3 relativeVelocity{0.f};  // of b relative to a
        Vec3 point{0.f};
        Vec3 normal{0.f};  // from b to a
    };
    struct Event {
        std::uint64_t key = 0;
        EventType type = EventType::Enter;
        Ref<Collider> a, b;
        std::uint32_t idA = 0, idB = 0;
        Vec3 relativeVelocity{0.f};
        Vec3 point{0.f};
        Vec3 normal{0.f};
        bool notifyA = true;
        bool notifyB = true;
    };

    static void preTick(btDynamicsWorld* world, float dt);
    RigidBody* resolveBody(Collider& collider) const;
    void attach(Collider& collider);
    void detach(Collider& collider, std::vector<Event>& ended);
    /// Records a new contact pair on both colliders.
    void notePair(std::uint64_t key, Pair& pair);
    /// Moves the registered colliders below an object to the body that now owns them.
    void rehome(SceneObject* object, std::vector<Event>& ended);
    /// (Re)builds a body's shape from its solid colliders and puts it in the Bullet world.
    void insertBody(RigidBody& body);
    void deliver(const Event& e);
    void notify(Collider& self, Collider& other, EventType type, const Vec3& relVel,
                const Vec3& point, const Vec3& normal);
    Event makeEvent(std::uint64_t key, const Pair& p, EventType type) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<PairCache> pairCache_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btGhostPairCallback> ghostCallback_;
    std::unique_ptr<DynamicsWorld> world_;

    std::vector<RigidBody*> bodies_;
    /// Standalone colliders that follow their objects every step (triggers on bodies, etc.).
    std::vector<Collider*> moving_;
    /// Static colliders; re-placed only when their object moved.
    std::vector<Collider*> statics_;
    std::vector<CharacterController*> characters_;

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::uint32_t stamp_ = 0;
    std::uint32_t nextId_ = 1;
};

}  // namespace engine
