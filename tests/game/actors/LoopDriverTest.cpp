/*
 * Drives a car round a circle in both directions, checking each frame that it keeps its radius and
 * faces its motion, and at the end how far it went.
 */
#include "game/actors/LoopDriver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"

namespace {

using engine::Vec3;

TEST(LoopDriverTest, DrivesRoundItsCircleFacingTheWayItGoes) {
    for (float speed : {12.f, -12.f}) {
        SCOPED_TRACE(speed);
        engine::Engine eng;
        engine::SceneObject* car = eng.createObject("Car");
        auto* driver = car->addComponent<LoopDriver>();
        driver->centre = {100.f, 0.5f, 50.f};
        driver->radius = 40.f;
        driver->speed = speed;
        eng.runFrame();
        EXPECT_NEAR(glm::distance(car->position(), Vec3(100.f, 0.5f, 90.f)), 0.f, 1e-3f)
            << "starts at angle 0, along +Z from the centre";

        Vec3 last = car->position();
        float travelled = 0.f;
        for (int i = 0; i < 120; ++i) {
            eng.runFrame();
            const Vec3 now = car->position();
            EXPECT_NEAR(glm::distance(now, driver->centre), 40.f, 1e-2f);
            // A frame without movement is skipped, since normalizing a zero step would divide by
            // zero.
            if (glm::distance(now, last) > 1e-4f) {
                EXPECT_GT(glm::dot(car->forward(), glm::normalize(now - last)), 0.99f);
            }
            travelled += glm::distance(now, last);
            last = now;
        }
        // The 120 frames last two seconds, so 24 m is expected. Step lengths are summed, so a
        // negative speed gives the same positive total.
        EXPECT_NEAR(travelled, 12.f * 2.f, 0.5f) << "two seconds at 12 m/s";
    }
}

}  // namespace
