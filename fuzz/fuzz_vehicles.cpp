// A vehicle file's text through the vehicle loader, then every vehicle that loaded spawned on
// a floor and driven for a few frames, and the showroom models built, so fields that load but
// make no sense meet the car physics that reads them.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/scenes/VehicleTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setConsoleEnabled(false);
    auto document =
        std::make_shared<nlohmann::json>(nlohmann::json::parse(data, data + size, nullptr, false));
    if (document->is_discarded()) return 0;
    engine::Engine engine;
    const VehicleTemplates set = VehicleTemplates::FromDocument(document, "fuzz vehicles");
    engine::SceneObject* floor = engine.createObject("Terrain");
    floor->setTag("Terrain");
    floor->addComponent<engine::BoxCollider>(engine::Vec3(400.f, 1.f, 400.f));
    float x = -40.f;
    for (const engine::ObjectTemplate& car : set.Garage()) {
        engine.instantiate(car, engine::Vec3(x, 2.f, 0.f), engine::math::identity());
        x += 20.f;
    }
    for (const char* craft : {VehicleTemplates::kJetSki, VehicleTemplates::kBoat})
        if (const engine::ObjectTemplate* t = set.Find(craft))
            engine.instantiate(*t, engine::Vec3(x += 20.f, 2.f, 30.f), engine::math::identity());
    engine::SceneObject* stand = engine.createObject("Stand");
    for (int n = 1; n <= static_cast<int>(set.Garage().size()); ++n)
        set.BuildDisplayModel(*stand, n);
    engine.input().setAxis("Vertical", 1.f);
    engine.input().setAxis("Horizontal", 0.5f);
    engine.runFrames(10);
    return 0;
}
