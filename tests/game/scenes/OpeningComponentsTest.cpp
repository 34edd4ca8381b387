/*
 * Loads a small scene from JSON text and checks that bad component fields are logged and dropped
 * while the rest of the scene works. Errors are checked first, then the values that remain, and
 * last the engine runs so that the guard's Animator turns the weapon's mesh off.
 */
#include "game/scenes/OpeningComponents.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/GameComponents.h"
#include "game/scenes/OpeningSequence.h"
#include "platform/character/WeaponVisibility.h"

TEST(OpeningComponentsTest, TheWeaponShowsOnlyInItsStatesAndBadEntriesAreLeftOut) {
    // The scene text names its components by type, so the game's types are registered before the
    // text is loaded.
    RegisterGameComponents();
    engine::Engine eng;
    engine::LogCapture log;
    const auto r = engine::SceneFile::loadFromString(R"({"objects": [
        {"name": "Guard", "components": [{"type": "Animator",
            "states": [{"name": "Aim", "length": 1}, {"name": "Idle"}],
            "transitions": [{"from": "Aim", "to": "Idle", "exitTime": true}]}],
         "children": [{"name": "Weapon", "components": [
            {"type": "MeshRenderer", "mesh": "box"},
            {"type": "WeaponVisibility", "shownInStates": ["Aim", 3, ""], "animator": "Guard"},
            {"type": "HiderInTime"}]}]},
        {"name": "Clip", "components": [{"type": "OpeningSequence", "seconds": -1,
                                          "guardWeapon": "Guard"}]}
    ]})",
                                                     "opening.json", eng.scenes().activeScene());
    // Two errors come from shownInStates, whose entries are counted from zero, one from seconds,
    // and one from guardWeapon: it names Guard, but the HiderInTime sits on the child Weapon.
    EXPECT_EQ(r.errors, 4);
    for (const char* line :
         {"opening.json: object 'Guard/Weapon', field 'WeaponVisibility.shownInStates[1]': a "
          "state name must be a text; left out",
          "opening.json: object 'Guard/Weapon', field 'WeaponVisibility.shownInStates[2]': a "
          "state name must be a text; left out",
          "opening.json: object 'Clip', field 'OpeningSequence.seconds': out of range 0 to 600; "
          "left out",
          "opening.json: object 'Clip', field 'OpeningSequence.guardWeapon': 'Guard' has no "
          "HiderInTime; left out"})
        EXPECT_TRUE(log.containsError(line)) << line;

    auto* clip = eng.findFirst<OpeningSequence>();
    ASSERT_NE(clip, nullptr);
    // The rejected -1 leaves the component's own 3 in place.
    EXPECT_FLOAT_EQ(clip->seconds, 3.f);
    auto* weapon = eng.findFirst<platform::WeaponVisibility>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->shownInStates, std::vector<std::string>{"Aim"});
    auto* mesh = weapon->getComponent<engine::MeshRenderer>();
    // "Aim" lasts one second and then exits to "Idle", so the mesh shows at 0.5 s and is hidden at
    // 1.5 s.
    eng.runSeconds(0.5);
    EXPECT_TRUE(mesh->enabled());
    eng.runSeconds(1.0);
    EXPECT_FALSE(mesh->enabled()) << "hidden once the guard leaves \"Aim\"";
}
