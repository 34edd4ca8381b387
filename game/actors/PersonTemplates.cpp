/*
 * Builds a ragdoll in code and defines three animator controllers. The torso, head, arms and legs
 * are separate rigid bodies, all direct children of the root, and joints tie the other parts to
 * the torso. Nothing is built when a template is asked for: Ragdoll hands out the builder
 * function, and the controllers are registered as functions too.
 */
#include "game/actors/PersonTemplates.h"

#include <initializer_list>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/RagdollScript.h"

using engine::Vec3;

namespace {

// Creates one rigid part and returns it so the caller can add a collider and a joint. The mesh
// sits on a "Shape" child, so its scale and offset touch only the drawing: the part itself stays
// unscaled, and its origin can lie at the end where a limb hangs.
engine::SceneObject* part(engine::SceneObject& root, const char* name, const Vec3& at,
                          const Vec3& shapeScale, const Vec3& shapeOffset, engine::MeshPtr mesh,
                          const engine::MaterialPtr& material, float mass) {
    engine::SceneObject* o = root.createChild(name);
    o->setLocalPosition(at);
    engine::SceneObject* shape = o->createChild("Shape");
    shape->setLocalPosition(shapeOffset);
    shape->setLocalScale(shapeScale);
    auto* r = shape->addComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = material;
    o->addComponent<engine::RigidBody>(mass)->setDamping(0.1f, 0.3f);
    return o;
}

// Ties `limb` to the body of `to`, so `to` must already have its RigidBody, as anything made by
// part() does. Legs pass a swing of 0 and get their lower and upper limits afterwards.
void joint(engine::SceneObject* limb, engine::SceneObject* to, engine::Joint::Kind kind,
           float swing) {
    auto* j = limb->addComponent<engine::Joint>();
    j->kind = kind;
    j->connectedBody = to->getComponent<engine::RigidBody>();
    j->swingLimit = swing;
    j->axis = Vec3(1.f, 0.f, 0.f);
}

void buildPersonRagdoll(engine::SceneObject& root) {
    // Both materials are made once per ragdoll and shared among its parts.
    const auto cloth = engine::makeMaterial("Clothes", engine::Color{0.25f, 0.3f, 0.55f, 1.f});
    const auto skin = engine::makeMaterial("Skin", engine::Color{0.85f, 0.65f, 0.5f, 1.f});
    using engine::meshes::box;
    using engine::meshes::capsule;
    using engine::meshes::sphere;
    // The torso comes first because the other parts are joined to it. It spans 1.25 - 0.35 = 0.9
    // to 1.25 + 0.35 = 1.6 in height, which places the rest: legs start at 0.9, and the head's
    // lowest point is 1.78 - 0.15 = 1.63.
    engine::SceneObject* torso =
        part(root, "Body", Vec3(0, 1.25f, 0), Vec3(0.5f, 0.7f, 0.3f), Vec3(0), box(), cloth, 20.f);
    torso->addComponent<engine::BoxCollider>(Vec3(0.5f, 0.7f, 0.3f));
    engine::SceneObject* head =
        part(root, "Head", Vec3(0, 1.78f, 0), Vec3(0.3f), Vec3(0), sphere(), skin, 4.f);
    head->addComponent<engine::SphereCollider>(0.15f);
    joint(head, torso, engine::Joint::Kind::ConeTwist, 30.f);
    // The sign mirrors each limb across the body. An arm's inner edge lies at 0.34 - 0.06 = 0.28,
    // just clear of the torso's side at 0.25.
    for (float side : {-1.f, 1.f}) {
        engine::SceneObject* arm =
            part(root, side < 0 ? "LeftArm" : "RightArm", Vec3(0.34f * side, 1.55f, 0),
                 Vec3(0.12f, 0.3f, 0.12f), Vec3(0, -0.3f, 0), capsule(), skin, 3.f);
        // The collider's centre repeats the shape's offset of -0.3; change both together or the
        // drawn arm and the solid one drift apart.
        arm->addComponent<engine::CapsuleCollider>(0.06f, 0.6f)->setCenter(Vec3(0, -0.3f, 0));
        joint(arm, torso, engine::Joint::Kind::ConeTwist, 80.f);
        engine::SceneObject* leg =
            part(root, side < 0 ? "LeftLeg" : "RightLeg", Vec3(0.13f * side, 0.9f, 0),
                 Vec3(0.16f, 0.45f, 0.16f), Vec3(0, -0.45f, 0), capsule(), cloth, 6.f);
        leg->addComponent<engine::CapsuleCollider>(0.08f, 0.9f)->setCenter(Vec3(0, -0.45f, 0));
        joint(leg, torso, engine::Joint::Kind::Hinge, 0.f);
        // The range is uneven, so a leg swings much further one way than the other.
        leg->getComponent<engine::Joint>()->lowerLimit = -100.f;
        leg->getComponent<engine::Joint>()->upperLimit = 30.f;
    }
    // On the root, the script finds the bodies of all parts through its children.
    root.addComponent<RagdollScript>();
}

using Compare = engine::Animator::Compare;

void states(engine::Animator& a, std::initializer_list<const char*> names) {
    for (const char* s : names) a.addState(s, 1.f);
}
void transition(engine::Animator& a, const char* state,
                std::vector<engine::Animator::Condition> when) {
    a.addTransition({"", state, std::move(when), 0.25f, false});
}

// A member's parameters are set once at start; each state answers one setting.
void crowdController(engine::Animator& a) {
    states(a, {"Idle", "Dance0", "Dance1", "Dance2"});
    // Thresholds lie halfway between whole numbers, so a float parameter picks its state without
    // an equality test: 0 gives Dance0, 1 lies between 0.5 and 1.5 and gives Dance1, and 2 gives
    // Dance2.
    transition(a, "Dance0", {{"DancingBool", Compare::IsTrue}, {"Dancing", Compare::Less, 0.5f}});
    transition(a, "Dance1",
               {{"DancingBool", Compare::IsTrue},
                {"Dancing", Compare::Greater, 0.5f},
                {"Dancing", Compare::Less, 1.5f}});
    transition(a, "Dance2",
               {{"DancingBool", Compare::IsTrue}, {"Dancing", Compare::Greater, 1.5f}});
}

// A `Bench` of 1 moves to Sit1; no transition leads back to Sit0.
void seatedController(engine::Animator& a) {
    states(a, {"Sit0", "Sit1"});
    transition(a, "Sit1", {{"Bench", Compare::Greater, 0.5f}});
}

void walkerController(engine::Animator& a) {
    states(a, {"Walk"});
}

}  // namespace

namespace PersonTemplates {

// The match is exact, case included. `known` may be null; when given, it is written for both
// outcomes, so a caller can tell an unknown name from a usable template.
engine::ObjectTemplate Ragdoll(std::string_view name, bool* known) {
    const bool isPerson = name == "person";
    if (known) *known = isPerson;
    if (!isPerson) return {};
    return {"Ragdoll", buildPersonRagdoll};
}

void RegisterAnimatorControllers() {
    engine::Animator::registerController("Crowd", crowdController);
    engine::Animator::registerController("Seated", seatedController);
    engine::Animator::registerController("Walker", walkerController);
}

}  // namespace PersonTemplates
