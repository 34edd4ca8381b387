#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Vec3;

// Gathering needs no GL: the renderer is never loaded here. A camera at the origin looks
// along +Z; what it sees is counted in the stats.
class Gathering : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Renderer renderer;
    engine::SceneObject* camera = nullptr;

    void SetUp() override {
        camera = eng.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
    }
    engine::SceneObject* box(engine::SceneObject* parent, const char* name, Vec3 at) {
        engine::SceneObject* o = parent ? parent->createChild(name) : eng.createObject(name);
        o->setLocalPosition(at);
        o->addComponent<engine::MeshRenderer>()->mesh = engine::meshes::box();
        return o;
    }
    int seen() {
        renderer.collect(eng, 16.f / 9.f);
        return renderer.stats().objects;
    }
};

TEST_F(Gathering, ObjectsOutsideTheViewAreLeftOutAndComeBackWhenTheyOrTheirAncestorsMove) {
    engine::SceneObject* course = eng.createObject("Course");
    engine::SceneObject* gate = course->createChild("Gate");
    engine::SceneObject* post = box(gate, "Post", {0.f, 0.f, 10.f});
    box(nullptr, "Ahead", {0.f, 0.f, 20.f});
    // Behind the camera, far to the side, above: out of view. Half out at the edge: in.
    box(nullptr, "Behind", {0.f, 0.f, -10.f});
    box(nullptr, "Side", {200.f, 0.f, 5.f});
    box(nullptr, "Above", {0.f, 50.f, 5.f});
    box(nullptr, "Edge", {0.f, 0.f, 0.9f});
    EXPECT_EQ(seen(), 3);
    EXPECT_EQ(renderer.stats().gathered, 6);
    // Gathered twice unchanged, then each level of the chain moves in turn: the matrices
    // kept from the last frame must follow.
    EXPECT_EQ(seen(), 3);
    course->setLocalPosition({0.f, 0.f, -30.f});
    EXPECT_EQ(seen(), 2) << "the course moved behind the camera";
    gate->setLocalPosition({0.f, 0.f, 30.f});
    EXPECT_EQ(seen(), 3) << "the gate moved it back";
    gate->setLocalEulerAngles({0.f, 180.f, 0.f});
    EXPECT_EQ(seen(), 2) << "the gate turned its post behind the camera";
    post->setLocalPosition({0.f, 0.f, -10.f});
    EXPECT_EQ(seen(), 3) << "the post moved to the gate's other side";
    post->setLocalScale({1.f, 0.f, 1.f});
    course->setLocalScale({1.f, 1.f, 1.f});
    EXPECT_EQ(seen(), 3) << "a flat box still counts where it stands";
    post->setLocalScale({0.f, 0.f, 0.f});
    EXPECT_EQ(seen(), 2) << "a box of no size covers no pixel";
    post->setLocalScale({0.002f, 0.002f, 0.002f});
    EXPECT_EQ(seen(), 2) << "nor does a speck far under a pixel";
    post->setLocalScale({1.f, 1.f, 1.f});
    engine::SceneObject* back = eng.createObject("Back");
    back->setLocalPosition({0.f, 0.f, -100.f});
    gate->setParent(back, false);
    EXPECT_EQ(seen(), 2) << "under another parent, the gate's post is behind the camera";
}

TEST_F(Gathering, ShadowCastersAreLitSolidsNearTheCameraThatCastShadows) {
    eng.setQualityLevel(2);
    engine::SceneObject* near = box(nullptr, "Near", {0.f, 0.f, 10.f});
    box(nullptr, "BehindNear", {0.f, 2.f, -8.f});
    box(nullptr, "Far", {0.f, 0.f, 400.f});
    engine::SceneObject* quiet = box(nullptr, "Quiet", {3.f, 0.f, 12.f});
    quiet->getComponent<engine::MeshRenderer>()->castShadows = false;
    renderer.collect(eng, 16.f / 9.f);
    EXPECT_EQ(renderer.stats().objects, 3);
    // A box just behind the camera still throws its shadow forward into the view.
    EXPECT_EQ(renderer.stats().shadowCasters, 2);
    near->getComponent<engine::MeshRenderer>()->castShadows = false;
    renderer.collect(eng, 16.f / 9.f);
    EXPECT_EQ(renderer.stats().shadowCasters, 1);
}

TEST_F(Gathering, StillObjectsFollowTheViewWhenOnlyTheCameraMoves) {
    eng.setQualityLevel(2);
    box(nullptr, "Ahead", {0.f, 0.f, 10.f});
    box(nullptr, "Behind", {0.f, 0.f, -10.f});
    box(nullptr, "Side", {30.f, 0.f, 20.f});
    box(nullptr, "Far", {0.f, 0.f, 400.f});
    const auto counts = [&](engine::Renderer& r) {
        r.collect(eng, 16.f / 9.f);
        return std::pair{r.stats().objects, r.stats().shadowCasters};
    };
    // Gathered twice a step (as the view changes, then with last frame's answers kept),
    // each must match a renderer that never saw the step before.
    const auto step = [&](const char* what) {
        engine::Renderer fresh;
        const auto expected = counts(fresh);
        EXPECT_EQ(counts(renderer), expected) << what;
        EXPECT_EQ(counts(renderer), expected) << what << ", again";
        return expected;
    };
    EXPECT_EQ(step("at the start"), std::pair(2, 3)) << "the far box lies past the far plane";
    camera->setEulerAngles({0.f, 180.f, 0.f});
    EXPECT_EQ(step("turned round").first, 1);
    camera->setPosition({0.f, 0.f, 395.f});
    camera->setEulerAngles({0.f, 0.f, 0.f});
    EXPECT_EQ(step("moved on"), std::pair(1, 1)) << "only the far box is near";
    camera->setPosition({0.f, 0.f, 380.f});
    step("backed up");
    eng.setQualityLevel(0);
    EXPECT_EQ(step("at the lowest quality").second, 0);
}

}  // namespace
