// Runs a scenario script against the garage build in the headless engine.
#include <iostream>

#include "engine/render/Renderer.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/adsview/AdTestOverlay.h"

int main(int argc, char** argv) {
    return ScenarioRunner::Main(
        argc, argv, GarageBuild(), std::cout, std::cerr, [](engine::Engine& engine) {
            InstallGameServices(engine, AdPlayback::SelfClosing);
            // With --window the captures show the ad simulator's overlays too.
            if (auto* renderer = dynamic_cast<engine::Renderer*>(engine.frameSource()))
                renderer->setOverlay(platform::AdTestOverlay::Record);
        });
}
