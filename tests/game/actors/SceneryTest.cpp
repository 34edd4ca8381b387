/*
 * Checks three pieces of scenery: terrain tiles that swap between detail copies, a component that
 * moves materials to another render queue, and a ride whose sounds follow its cart. The tile tests
 * share a fixture that provides the camera and builds copies by name, because a tile finds its
 * partners through the number in its name. After moving the camera they let time pass, as distance
 * is tested at intervals and not each frame. The other two tests build their own engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/Obscured.h"
#include "game/actors/TerrainLOD.h"
#include "game/actors/VelocityPositionRattler.h"

using namespace engine;
using Level = TerrainLOD::LOD_LEVEL;

namespace {

class Tiles : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* cam = eng.createObject("MyRCCMainCamera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        camera = cam;
    }
    SceneObject* copy(const std::string& name) {
        SceneObject* o = eng.createObject(name);
        o->addComponent<MeshRenderer>();
        o->addComponent<TerrainLOD>();
        return o;
    }
    /// Three copies of a tile at the origin.
    TerrainLOD* tile(const std::string& high, const std::string& number) {
        // The high copy takes its full name while the partners take only the number, so a test can
        // pair names such as High 07 and Medium 7.
        SceneObject* h = copy(high);
        copy("Medium " + number);
        copy("Low " + number);
        return h->getComponent<TerrainLOD>();
    }
    bool drawn(const std::string& name) {
        return eng.findObject(name)->getComponent<MeshRenderer>()->enabled();
    }
    /// Long enough for one more distance test.
    void settle() { eng.runSeconds(0.25); }

    Engine eng;
    SceneObject* camera = nullptr;
};

TEST_F(Tiles, ExactDistancesAndHeightPickTheCopy) {
    TerrainLOD* lod = tile("High 3", "3");
    eng.runFrame();
    EXPECT_TRUE(drawn("High 3"));
    EXPECT_FALSE(drawn("Medium 3"));
    EXPECT_FALSE(drawn("Low 3"));
    // Partners remove their own switcher at start.
    EXPECT_EQ(eng.findObject("Medium 3")->getComponent<TerrainLOD>(), nullptr);
    // Only x and z count towards the distance: (450, 600) is sqrt(202500 + 360000) = 750 away, and
    // a height of 5000 changes nothing. Each limit belongs to the coarser level, so 750 is already
    // medium while 749.9 is still high.
    struct Case {
        Vec3 camera;
        Level level;
    } cases[] = {
        {Vec3(450, 0, 600), Level::LOD1},                                      // exactly 750
        {Vec3(749.9f, 0, 0), Level::LOD0},  {Vec3(0, 0, -1500), Level::LOD2},  // exactly 1500
        {Vec3(900, 0, 1200), Level::LOD2},  // 1500 again, no change
        {Vec3(0, 100000, 0), Level::LOD0},  // straight above at any height
        {Vec3(1000, 5000, 0), Level::LOD1},
    };
    for (const Case& c : cases) {
        camera->setPosition(c.camera);
        settle();
        EXPECT_EQ(lod->Level(), c.level) << c.camera.x << "," << c.camera.y << "," << c.camera.z;
        // These three checks together demand that exactly one copy is drawn at a time.
        EXPECT_EQ(drawn("High 3"), c.level == Level::LOD0);
        EXPECT_EQ(drawn("Medium 3"), c.level == Level::LOD1);
        EXPECT_EQ(drawn("Low 3"), c.level == Level::LOD2);
    }
    EXPECT_FALSE(eng.findObject("Low 3")->getComponent<MeshRenderer>()->castShadows);
}

TEST_F(Tiles, TestsOnlyEveryInterval) {
    TerrainLOD* lod = tile("High 1", "1");
    eng.runFrame();
    camera->setPosition(Vec3(2000, 0, 0));
    // The camera is already in low-detail range, but the next distance test is not due yet; it
    // falls within the following 0.15 s.
    eng.runSeconds(0.1);
    EXPECT_EQ(lod->Level(), Level::LOD0);
    eng.runSeconds(0.15);
    EXPECT_EQ(lod->Level(), Level::LOD2);
}

TEST_F(Tiles, LeadingZerosAreDroppedFromTheNumber) {
    TerrainLOD* lod = tile("High 07", "7");
    eng.runFrame();
    EXPECT_EQ(lod->Renderer(Level::LOD1), eng.findObject("Medium 7")->getComponent<MeshRenderer>());
    EXPECT_EQ(lod->Renderer(Level::LOD2), eng.findObject("Low 7")->getComponent<MeshRenderer>());
}

TEST_F(Tiles, HighWithoutASpaceLogsOnceAndStaysAtHighDetail) {
    // Capturing starts before the tile exists, so an error logged at its start is counted.
    LogCapture log;
    TerrainLOD* lod = tile("TileHigh5", "5");
    eng.runFrame();
    camera->setPosition(Vec3(5000, 0, 0));
    // One second spans several distance tests, so an error repeated at each of them would raise
    // the count above one.
    eng.runSeconds(1.0);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(lod->Level(), Level::LOD0);
    EXPECT_TRUE(drawn("TileHigh5"));
}

TEST_F(Tiles, MissingPartnerKeepsTheCurrentCopyDrawn) {
    SceneObject* high = copy("High 9");
    copy("Low 9");
    TerrainLOD* lod = high->getComponent<TerrainLOD>();
    eng.runFrame();
    camera->setPosition(Vec3(1000, 0, 0));  // medium distance, no medium copy
    settle();
    // The level stays at the copy really on screen, so at 2000 the tile can go straight from high
    // to low.
    EXPECT_EQ(lod->Level(), Level::LOD0);
    EXPECT_TRUE(drawn("High 9"));
    camera->setPosition(Vec3(2000, 0, 0));
    settle();
    EXPECT_EQ(lod->Level(), Level::LOD2);
    EXPECT_FALSE(drawn("High 9"));
    EXPECT_TRUE(drawn("Low 9"));
}

TEST(ObscuredTest, EveryMaterialButTheStoppedOneGoesToQueue2002) {
    Engine eng;
    SceneObject* shelter = eng.createObject("Shelter");
    auto* frame = shelter->addComponent<MeshRenderer>();
    frame->material = makeMaterial("Frame");
    SceneObject* pane = shelter->createChild("Glass");
    // The pane is switched off before the component is added, so the search has to reach inactive
    // children too.
    pane->setActive(false);
    pane->addComponent<MeshRenderer>()->material = makeMaterial("Glass");
    auto* sign = shelter->createChild("Sign")->addComponent<MeshRenderer>();
    sign->material = makeMaterial("Sign");
    // Made by a separate call, with the same name as the sign's material.
    shelter->addComponent<Obscured>()->stoppedMaterial = makeMaterial("Sign");
    eng.runFrames(2);
    EXPECT_EQ(frame->material->renderQueue, 2002);
    EXPECT_EQ(pane->getComponent<MeshRenderer>()->material->renderQueue, 2002);
    EXPECT_EQ(sign->material->renderQueue, 2000);
}

TEST(RattlerTest, SamplesInTheFirstFrameThenOnceASecondAndStopsTheTrainOnce) {
    Engine eng;
    LogCapture log;
    SceneObject* ride = eng.createObject("Ride");
    SceneObject* cart = eng.createObject("Cart");
    cart->setPosition(Vec3(0, 0, 50));
    auto source = [&](const char* name, float length) {
        auto* a = ride->createChild(name)->addComponent<AudioSource>();
        a->clip = makeClip(name, length);
        return a;
    };
    AudioSource* rattle = source("Rattle", 1.f);
    // At 1000 s this clip cannot run out during the test, so silence later means it was stopped.
    AudioSource* train = source("Train", 1000.f);
    AudioSource* cheers = source("Cheers", 0.5f);
    auto* r = ride->addComponent<VelocityPositionRattler>();
    r->car = cart;
    r->audioFile = rattle;
    r->Train = train;
    r->Cheers = cheers;
    train->play();
    eng.runFrame();
    const float dt = 1.f / 60.f;
    // The cart is 50 away, so the value is 50 / 500 * 60 = 6, which makes the volume 6 / 30 = 0.2
    // and the pitch 6.
    EXPECT_NEAR(r->speed, 50.f / 500.f / dt, 1e-3f);
    EXPECT_NEAR(rattle->volume, r->speed / 30.f, 1e-5f);
    EXPECT_EQ(train->pitch, r->speed);
    EXPECT_EQ(log.count(fmt::format("{}", r->speed)), 1);
    cart->setPosition(Vec3(0, 0, 100));
    eng.runSeconds(0.5);
    EXPECT_NEAR(r->speed, 50.f / 500.f / dt, 1e-3f);  // not sampled again yet
    eng.runSeconds(0.6);
    // The second sample uses the full distance of 100, not the 50 moved since the first, and gives
    // 12.
    EXPECT_NEAR(r->speed, 100.f / 500.f / dt, 1e-3f);
    EXPECT_EQ(log.lines().size(), 2u);

    // Runs up to an absolute clock time by subtracting what has passed; the train is still on at
    // 77 s and off by 79.05 s.
    eng.runSeconds(77.0 - eng.time().time());
    EXPECT_TRUE(cheers->isPlaying());
    EXPECT_TRUE(train->isPlaying());
    eng.runSeconds(79.05 - eng.time().time());
    EXPECT_FALSE(train->isPlaying());
    EXPECT_TRUE(r->CheersStop);
    // Cheers restart whenever they end; the train restarted by hand stays on.
    EXPECT_GE(cheers->playHistory().size(), 3u);
    train->play();
    eng.runSeconds(2.0);
    EXPECT_TRUE(train->isPlaying());
}

}  // namespace
