/*
 * Checks what the shipped vehicles carry when spawned or shown in the garage, and what happens
 * when the templates file or a piece of it is bad. VehicleTemplates::Read turns a file into a set
 * and logs its errors; Install makes a set the one that garage and levels draw from. The tests of
 * bad files mostly read an edited copy of the shipped file and, where scenes matter, install the
 * result before a scene is opened. An installed set outlives its test, so the fixture puts the
 * shipped one back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/JetSki.h"
#include "game/mission/CarHealthManager.h"
#include "game/mission/FireworkScript.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/PlayerControl.h"
#include "game/mission/TriggerGameOver.h"
#include "game/mission/WheelTriggers.h"
#include "game/scenes/GarageBuild.h"
#include "game/scenes/MissionBuild.h"
#include "game/scenes/MissionScene.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"
#include "platform/camera/PropsDescriptor.h"
#include "platform/vehicle/CarController.h"
#include "support/ScratchFolder.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// Walks up the parent chain, so the root counts as below itself. A null part gives false, which
// turns an unset reference into a failed check.
bool Below(const SceneObject* part, const SceneObject* root) {
    for (; part; part = part->parent())
        if (part == root) return true;
    return false;
}

TEST(VehicleTemplates, EachShippedVehicleCarriesWhatTheLevelsExpectOfThePlayersCar) {
    engine::LogCapture log;
    engine::Engine eng;
    const std::vector<engine::ObjectTemplate> cars = GarageVehicleTemplates();
    // Ends the test on another count, since kGarage is indexed with the same i below.
    ASSERT_EQ(cars.size(), 5u);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cars[i].name);
        EXPECT_EQ(cars[i].name, VehicleTemplates::kGarage[i]);
        // Two copies side by side: each one's references stay on its own parts.
        eng.instantiate(cars[i], Vec3(-5.f, 1.f, 0.f), engine::math::identity());
        SceneObject* car = eng.instantiate(cars[i], Vec3(5.f, 1.f, 0.f), engine::math::identity());
        EXPECT_EQ(car->tag(), "Player");
        EXPECT_TRUE(car->getComponent<TriggerGameOver>());
        ASSERT_TRUE(car->getComponent<CarHealthManager>());
        EXPECT_EQ(car->getComponent<CarHealthManager>()->maxDamage, 10);
        ASSERT_TRUE(car->getComponent<FireworkScript>());
        EXPECT_EQ(car->getComponent<FireworkScript>()->sound.size(), 2u);
        ASSERT_TRUE(car->getComponent<platform::PropsDescriptor>());
        engine::MeshRenderer* model =
            car->getComponent<platform::PropsDescriptor>()->ModelRenderer();
        ASSERT_TRUE(model);
        EXPECT_EQ(model->object()->name(), "JNT_Root");

        SceneObject* body = car->find("Body");
        ASSERT_TRUE(body);
        // The root is tagged "Player" but its two collider parts "PlayerCar". Body is solid, while
        // WheelTrigger is a trigger and blocks nothing.
        EXPECT_EQ(body->tag(), "PlayerCar");
        ASSERT_TRUE(body->getComponent<engine::BoxCollider>());
        EXPECT_FALSE(body->getComponent<engine::BoxCollider>()->isTrigger());
        SceneObject* wheels = car->find("WheelTrigger");
        ASSERT_TRUE(wheels);
        EXPECT_EQ(wheels->tag(), "PlayerCar");
        EXPECT_TRUE(wheels->getComponent<engine::BoxCollider>()->isTrigger());
        auto* effects = wheels->getComponent<WheelTriggers>();
        ASSERT_TRUE(effects);
        // Compared with this copy's own children: a reference bound to the first copy would hold
        // another address.
        EXPECT_EQ(effects->dustParticles.get(), car->find("WheelTrigger/Dust"));
        EXPECT_EQ(effects->waterParticles.get(), car->find("WheelTrigger/Spray"));
        EXPECT_FALSE(car->find("WheelTrigger/Dust")->activeSelf());

        auto* controller = car->getComponent<platform::CarController>();
        ASSERT_TRUE(controller);
        ASSERT_EQ(controller->wheels.size(), 4u);
        // The order of the list counts: wheels 0 and 1 are the front pair, 2 and 3 the rear.
        EXPECT_TRUE(controller->wheels[0].front && controller->wheels[1].front);
        EXPECT_FALSE(controller->wheels[2].front || controller->wheels[3].front);
        for (const platform::CarWheel& w : controller->wheels)
            EXPECT_TRUE(Below(w.model.get(), car));
        ASSERT_TRUE(controller->engineSound);
        EXPECT_TRUE(Below(controller->engineSound->object(), car));
        EXPECT_TRUE(controller->crashSound);
        EXPECT_TRUE(car->getComponent<engine::RigidBody>());
    }
    // The mission craft come from MissionScene and not from the garage list. Both are driven by
    // JetSki, and isBoat tells them apart.
    for (const engine::ObjectTemplate& craft :
         {MissionScene::JetSkiTemplate(), MissionScene::BoatTemplate()}) {
        SCOPED_TRACE(craft.name);
        SceneObject* o = eng.instantiate(craft, Vec3(0.f, 0.f, 20.f), engine::math::identity());
        EXPECT_EQ(o->tag(), "Player");
        ASSERT_TRUE(o->getComponent<JetSki>());
        EXPECT_EQ(o->getComponent<JetSki>()->isBoat, craft.name == "Boat");
        EXPECT_TRUE(Below(o->getComponent<JetSki>()->effectAudio->object(), o));
        EXPECT_EQ(o->find("Hull")->tag(), "PlayerCar");
        EXPECT_FALSE(o->getComponent<FireworkScript>()->sound.empty());
    }
    // Lets the spawned vehicles update together, so errors from their first frames count too.
    eng.runFrames(3);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(VehicleTemplates, TheShowroomModelIsTheDrivenCarsDrawnPartsStandingOnTheFloor) {
    engine::Engine eng;
    SceneObject* stand = eng.createObject("Stand");
    // The garage numbers vehicles from 1, so 5 here is the template at index 4 below.
    BuildGarageDisplayModel(*stand, 5);
    SceneObject* model = stand->find("Model");
    ASSERT_TRUE(model);
    SceneObject* car =
        eng.instantiate(GarageVehicleTemplates()[4], Vec3(0.f), engine::math::identity());
    for (const char* part : {"JNT_Root", "Cabin", "WheelFL/Tyre", "WheelRR/Tyre"}) {
        SCOPED_TRACE(part);
        ASSERT_TRUE(model->find(part));
        EXPECT_EQ(model->find(part)->localPosition(), car->find(part)->localPosition());
        EXPECT_EQ(model->find(part)->getComponent<engine::MeshRenderer>()->mesh,
                  car->find(part)->getComponent<engine::MeshRenderer>()->mesh);
    }
    EXPECT_FALSE(model->find("Body")) << "no colliders";
    EXPECT_FALSE(model->find("WheelTrigger"));
    EXPECT_FALSE(model->find("EngineSound"));
    EXPECT_TRUE(model->getComponentsInChildren<engine::BoxCollider>(true).empty());
    const float radius = car->getComponent<platform::CarController>()->wheelSetup.radius;
    // The model's height plus the wheel centre's height, less the radius, is the lowest point of
    // the tyre; zero puts it level with the stand's origin.
    EXPECT_NEAR(model->localPosition().y + model->find("WheelFL")->localPosition().y - radius, 0.f,
                1e-5f);
    // A number past the last vehicle adds no second model, so the count stays at one.
    BuildGarageDisplayModel(*stand, 6);
    EXPECT_EQ(stand->childCount(), 1u) << "no sixth vehicle";
}

class VehicleFile : public ::testing::Test {
protected:
    // Install() changes state shared by the whole test program, so the shipped set goes back for
    // the tests that follow. Members are still alive in the destructor's body, so shipped can be
    // read here.
    ~VehicleFile() override { VehicleTemplates::Install(VehicleTemplates::Read(shipped)); }

    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (folder.path / name).string();
        std::ofstream(path) << text;
        return path;
    }
    /// The shipped file with `from` replaced by `to` once.
    std::string edited(const std::string& from, const std::string& to,
                       const std::string& name = "edited.json") {
        std::ifstream in(shipped);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(from);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. If the text is
        // not found, the check fails and an unaltered copy is written; the condition below keeps
        // replace() from throwing on npos.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return write(name, text);
    }
    // Keeps the garage's order, which decides the number a vehicle is chosen by.
    static std::vector<std::string> names(const VehicleTemplates& set) {
        std::vector<std::string> out;
        for (const auto& t : set.Garage()) out.push_back(t.name);
        return out;
    }

    const std::string shipped = VehicleTemplates::DefaultPath();
    testsupport::ScratchFolder folder{"vehicle-file"};
    engine::LogCapture log;
};

TEST_F(VehicleFile, AnUnreadableFileIsOneLineAndOffersNothing) {
    struct Case {
        std::string path;
        const char* line;
    };
    // Three ways to end with an empty set: no file, text cut off inside an object, and valid JSON
    // whose top level is a list and so has no "templates".
    for (const Case& c : std::vector<Case>{
             {(folder.path / "none.json").string(), "could not be opened"},
             {write("broken.json", R"({"templates": {"Hatchback": {)"), "not valid JSON"},
             {write("list.json", R"([{"name": "Hatchback"}])"), "no \"templates\""},
         }) {
        SCOPED_TRACE(c.path);
        log.clear();
        const VehicleTemplates set = VehicleTemplates::Read(c.path);
        EXPECT_TRUE(set.Garage().empty());
        EXPECT_FALSE(set.Find("JetSki"));
        // ASSERT, because lines().back() below needs at least one line.
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_NE(log.lines().back().text.find(c.path + ": "), std::string::npos);
        EXPECT_NE(log.lines().back().text.find(c.line), std::string::npos)
            << log.lines().back().text;
    }
}

TEST_F(VehicleFile, AMissingTemplateIsOneLineNamingFileAndTemplateAndTheRestAreOffered) {
    // Key and name change together, so the file still parses and only the lookup of "Pickup"
    // fails. The renamed entry is not offered: the garage asks for the names it knows and does not
    // take whatever the file holds.
    const std::string path =
        edited("\"Pickup\":{\"name\":\"Pickup\"", "\"Pikup\":{\"name\":\"Pikup\"");
    const VehicleTemplates set = VehicleTemplates::Read(path);
    EXPECT_EQ(names(set), (std::vector<std::string>{"Hatchback", "Sedan", "Sports", "Truck"}));
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_NE(log.lines().back().text.find(path + ": object 'Pickup', field 'template'"),
              std::string::npos)
        << log.lines().back().text;

    // The garage shows, and the levels spawn, the same four.
    VehicleTemplates::Install(set);
    engine::Engine eng;
    eng.scenes().setBuild(GarageBuild());
    eng.scenes().openNow(SceneNames::MainMenu);
    eng.runFrames(2);
    EXPECT_TRUE(engine::SceneFile::find(eng.scenes().activeScene(), "Garage/Car4/Model"));
    EXPECT_FALSE(engine::SceneFile::find(eng.scenes().activeScene(), "Garage/Car5"));
    // These flags are static and may be left set by an earlier test, so they are cleared before a
    // level opens.
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    // Numbers count the vehicles that loaded: with "Pickup" gone from third place, "Sports" moves
    // up from 4 to 3.
    eng.preferences().setInt(PrefKeys::Car, 3);
    eng.scenes().openNow(SceneNames::Level(1));
    eng.runFrames(2);
    ASSERT_TRUE(eng.findFirst<PlayerControl>());
    EXPECT_EQ(eng.findFirst<PlayerControl>()->spawnedCar()->name(), "Sports");
}

TEST_F(VehicleFile, ABadFieldIsOneLineAndTheVehicleIsStillOffered) {
    struct Case {
        const char* from;
        const char* to;
        const char* line;
    };
    int n = 0;
    // An edit changes the first match in the file, which for the cases after topSpeed belongs to
    // Hatchback. In "wheels" the fourth number is the first wheel's front flag: -60 breaks the
    // limit of 50 on position, and 2 breaks the flag. The topSpeed case must stay first, because
    // case1.json is read again after the loop.
    for (const Case& c : std::vector<Case>{
             {"\"topSpeed\":230", "\"topSpeed\":9000",
              "object 'Sports', field 'CarController.topSpeed': out of range 1 to 500"},
             {"\"maxDamage\":10", "\"maxDamage\":-3",
              "object 'Hatchback', field 'CarHealthManager.maxDamage': out of range 0 to 1000"},
             {"\"wheels\":[-0.71999997", "\"wheels\":[-60",
              "object 'Hatchback', field 'CarController.wheels': a wheel sits more than 50"},
             {"\"wheels\":[-0.71999997,-0.31,1.3199999,1,", "\"wheels\":[-0.72,-0.31,1.32,2,",
              "object 'Hatchback', field 'CarController.wheels': a front flag is 0 or 1"},
             {"\"sound\":[\"firework-1\",\"firework-2\"]", "\"sound\":\"firework-1\"",
              "object 'Hatchback', field 'FireworkScript.sound': must be a list of texts"},
             {"\"dustParticles\":\"WheelTrigger/Dust\"", "\"dustParticles\":\"WheelTrigger/Dirt\"",
              "object 'Hatchback/WheelTrigger', field 'WheelTriggers.dustParticles': no object"},
         }) {
        SCOPED_TRACE(c.to);
        log.clear();
        // A file of its own per case: the loader keeps a parsed file while it looks unchanged.
        const std::string path = edited(c.from, c.to, "case" + std::to_string(++n) + ".json");
        const VehicleTemplates set = VehicleTemplates::Read(path);
        EXPECT_EQ(set.Garage().size(), 5u);
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_NE(log.lines().back().text.find(path + ": " + c.line), std::string::npos)
            << log.lines().back().text;
    }

    // The field keeps the controller's own value, and a spawn does not repeat the line.
    const VehicleTemplates set = VehicleTemplates::Read(folder.path.string() + "/case1.json");
    // Drops whatever the read logged, so that the count at the end covers the spawn alone.
    log.clear();
    engine::Engine eng;
    // Index 3 is "Sports". Its topSpeed of 9000 was refused, so it equals that of a freshly built
    // controller, while motorForce reads 1300 * 7 = 9100.
    SceneObject* car = eng.instantiate(set.Garage()[3], Vec3(0.f), engine::math::identity());
    EXPECT_EQ(car->getComponent<platform::CarController>()->topSpeed,
              platform::CarController{}.topSpeed);
    EXPECT_EQ(car->getComponent<platform::CarController>()->motorForce, 1300.f * 7.f);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(VehicleFile, WithNoVehicleLoadedALevelIsRefusedAndTheMenuComesBack) {
    VehicleTemplates::Install(VehicleTemplates::Read((folder.path / "none.json").string()));
    // Drops the line about the unreadable file before the level is opened.
    log.clear();
    engine::Engine eng;
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    eng.scenes().setBuild(GarageBuild());
    eng.scenes().openNow(SceneNames::Level(2));
    eng.runFrames(3);
    int refusals = 0;
    // The message is matched by two pieces, which leaves the words between them open. Other lines
    // are passed over, and a count of 1 after three frames shows that the refusal is not repeated.
    for (const engine::LogLine& l : log.lines())
        if (l.level == engine::LogLevel::Error &&
            l.text.find("field 'PlayerControl.playerCar': no vehicle of") != std::string::npos &&
            l.text.find("loaded; the level is refused") != std::string::npos)
            ++refusals;
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(eng.scenes().activeScene().name(), SceneNames::MainMenu);
    EXPECT_FALSE(engine::SceneFile::find(eng.scenes().activeScene(), "Garage/Car1"));
}

TEST_F(VehicleFile, AMissionWhoseCraftDidNotLoadSendsThePlayerBackToTheMenu) {
    // Only the jet ski's entry is renamed, so the garage vehicles still load and just the
    // mission's own craft is lacking.
    const std::string path = edited("\"JetSki\":{\"name\":\"JetSki\"", "\"Ski\":{\"name\":\"Ski\"");
    VehicleTemplates::Install(VehicleTemplates::Read(path));
    // Counted before a scene opens, so the one line comes from reading and installing the file.
    EXPECT_EQ(log.errorCount(), 1);
    engine::Engine eng;
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    eng.scenes().setBuild(MissionBuild());
    eng.scenes().openNow("Level8");  // mission 7 rides the jet ski
    eng.runFrames(3);
    EXPECT_EQ(eng.scenes().activeScene().name(), SceneNames::MainMenu);
    EXPECT_FALSE(eng.findFirst<JetSki>());
}

}  // namespace
