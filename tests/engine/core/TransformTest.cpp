#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {
namespace {

void expectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// Same rotation (q and -q are one rotation).
void expectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f, 1e-5f);
}

const Vec3 kForward(0, 0, 1), kUp(0, 1, 0), kRight(1, 0, 0);

TEST(Euler, AxesFollowTheLeftHandedConventions) {
    struct Case {
        Vec3 euler, axis, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, kForward, kRight},   // yaw turns forward to the right
        {{90, 0, 0}, kForward, -kUp},     // positive pitch looks down
        {{0, 0, 90}, kRight, kUp},        // roll
        {{0, 90, 90}, kUp, kForward},     // z applied before y
        {{90, 0, 90}, kRight, kForward},  // z applied before x
        {{90, 90, 0}, kUp, kRight},       // x applied before y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectNear(math::euler(c.euler) * c.axis, c.expected);
    }
}

TEST(Euler, ReadBackIsInRangeAndRebuildsTheRotation) {
    struct Case {
        Vec3 in, out;
    };
    const Case exact[] = {
        {{10, 20, 30}, {10, 20, 30}},       {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},          {{0, -0.0001f, 0}, {0, 359.9999f, 0}},
        {{80, 200, 260}, {80, 200, 260}},   {{-89.5f, 30, 20}, {270.5f, 30, 20}},
        {{89.5f, 30, 20}, {89.5f, 30, 20}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : exact) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vec3 e = math::toEuler(math::euler(c.in));
        expectNear(e, c.out, 2e-3f);
    }
    // Near and at the poles the angles are not unique, but they must still rebuild the
    // same rotation and stay in [0, 360).
    for (float x : {90.f, -90.f, 89.999f, 89.99f, 89.9f, 89.f, -89.9f, 180.f, 135.f}) {
        for (Vec3 yz : {Vec3(0, 30, 20), Vec3(0, 300, 170), Vec3(0, 0, 45)}) {
            Vec3 in(x, yz.y, yz.z);
            SCOPED_TRACE(testing::Message() << in.x << "," << in.y << "," << in.z);
            Vec3 e = math::toEuler(math::euler(in));
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(e[i], 0.f);
                EXPECT_LT(e[i], 360.f);
            }
            for (Vec3 axis : {kForward, kUp, kRight})
                expectNear(math::euler(e) * axis, math::euler(in) * axis, 2e-5f);
        }
    }
}

TEST(Euler, LookRotation) {
    struct Case {
        Vec3 forward, up;
    };
    const Case cases[] = {{{1, 0, 0}, kUp},  {{0, 1, 1}, kUp}, {{0, 0, -1}, kUp},
                          {{3, -2, 1}, kUp}, {{0, 1, 0}, kUp}, {{1, 1, 0}, {0, 0, 1}},
                          {{0, -1, 0}, kUp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        Quat q = math::lookRotation(c.forward, c.up);
        expectNear(q * kForward, glm::normalize(c.forward));
        Vec3 up = q * kUp;
        EXPECT_NEAR(glm::dot(up, glm::normalize(c.forward)), 0.f, 1e-5f);
        // Up as close to the wanted up as the forward allows: the projection of `up`.
        Vec3 wanted = c.up - glm::dot(c.up, glm::normalize(c.forward)) * glm::normalize(c.forward);
        if (glm::length(wanted) > 1e-4f) expectNear(up, glm::normalize(wanted));
    }
    expectSameRotation(math::lookRotation(Vec3(0.f)), math::identity());
}

TEST(Transform, DirectionsFollowTheRotation) {
    Engine eng;
    SceneObject* o = eng.createObject("o");
    o->setEulerAngles({0, 90, 0});
    expectNear(o->forward(), kRight);
    expectNear(o->right(), -kForward);
    expectNear(o->up(), kUp);
    o->lookAt({0, 5, 0});
    expectNear(o->forward(), kUp);
}

TEST(Transform, TranslateAndRotateInSelfAndWorldSpace) {
    Engine eng;
    SceneObject* o = eng.createObject("o");
    o->setEulerAngles({0, 90, 0});
    o->translate({0, 0, 1}, Space::Self);
    expectNear(o->position(), {1, 0, 0});
    o->translate({0, 0, 1}, Space::World);
    expectNear(o->position(), {1, 0, 1});

    // Pitched down, then a quarter yaw: about its own up it faces right, about the world's
    // it keeps facing down.
    o->setEulerAngles({90, 0, 0});
    o->rotate(Vec3(0, 90, 0), Space::Self);
    expectNear(o->forward(), kRight);
    o->setEulerAngles({90, 0, 0});
    o->rotate(Vec3(0, 90, 0), Space::World);
    expectNear(o->forward(), -kUp);
    expectNear(o->up(), kRight);
    o->setEulerAngles({90, 0, 0});
    o->rotate(kUp, 90.f, Space::Self);
    expectNear(o->forward(), kRight);

    // Under a rotated parent, self space is the child's own and world space the world's.
    SceneObject* parent = eng.createObject("parent");
    parent->setEulerAngles({0, 90, 0});
    SceneObject* c = parent->createChild("c");
    c->translate({0, 0, 2}, Space::Self);
    expectNear(c->position(), {2, 0, 0});
    c->translate({0, 0, 2}, Space::World);
    expectNear(c->position(), {2, 0, 2});
    c->rotate(Vec3(0, 90, 0), Space::World);
    EXPECT_NEAR(c->eulerAngles().y, 180.f, 1e-3f);
    EXPECT_NEAR(c->localEulerAngles().y, 90.f, 1e-3f);
}

TEST(Transform, ParentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Engine eng;
    SceneObject* parent = eng.createObject("parent");
    parent->setPosition({1, 2, 3});
    parent->setEulerAngles({0, 90, 0});
    parent->setLocalScale(Vec3(2.f));
    SceneObject* o = eng.createObject("o");
    o->setPosition({5, 0, 0});
    o->setEulerAngles({10, 20, 30});
    const Quat worldRot = o->rotation();

    o->setParent(parent);
    EXPECT_EQ(o->parent(), parent);
    expectNear(o->position(), {5, 0, 0});
    expectSameRotation(o->rotation(), worldRot);
    expectNear(o->lossyScale(), Vec3(1.f));
    expectNear(o->localPosition(), {1.5f, -1.f, 2.f});  // (4,-2,-3) undone by yaw and scale
    expectNear(parent->transformPoint(o->localPosition()), o->position());

    // Moving the parent carries the child.
    parent->translate({0, 10, 0}, Space::World);
    expectNear(o->position(), {5, 10, 0});

    // Back to the root, keeping its pose; then under the parent keeping local values.
    o->setParent(nullptr);
    expectNear(o->position(), {5, 10, 0});
    expectSameRotation(o->rotation(), worldRot);
    o->setParent(parent, false);
    expectNear(o->localPosition(), {5, 10, 0});
    expectNear(o->lossyScale(), Vec3(2.f));
    EXPECT_EQ(o->root(), parent);
    EXPECT_EQ(parent->find("o"), o);

    // A cycle is refused.
    parent->setParent(o);
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST(Transform, WorldEulerAnglesUnderARotatedParent) {
    Engine eng;
    SceneObject* parent = eng.createObject("parent");
    parent->setEulerAngles({0, 45, 0});
    SceneObject* c = parent->createChild("c");
    c->setEulerAngles({0, 30, 0});
    expectNear(c->eulerAngles(), {0, 30, 0}, 1e-3f);
    expectNear(c->localEulerAngles(), {0, 345, 0}, 1e-3f);
}

TEST(Transform, FindByPath) {
    Engine eng;
    SceneObject* root = eng.createObject("root");
    SceneObject* b = root->createChild("a")->createChild("b");
    EXPECT_EQ(root->find("a/b"), b);
    EXPECT_EQ(root->find("a/x"), nullptr);
    EXPECT_EQ(root->find("b"), nullptr);  // direct children only without a path
    EXPECT_EQ(b->siblingIndex(), 0u);
}

}  // namespace
}  // namespace engine
