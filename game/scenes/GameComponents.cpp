/*
 * Tells the component registry which names scene data may use and what each one sets. For every
 * component the type is added under its name; a plain member is bound with field, while a value
 * that needs converting or checking goes through a property setter. A setter returns an empty
 * string when it accepts the value and otherwise a text saying what is wrong.
 * RegisterGameComponents is the way in: it runs Register on the global registry, which also calls
 * the registration functions of the car, the craft, the actors, the screen tools and the cameras.
 */
#include "game/scenes/GameComponents.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/ActorComponents.h"
#include "game/actors/CraftEvents.h"
#include "game/actors/EnemyChaser.h"
#include "game/actors/JetSki.h"
#include "game/camera/CameraComponents.h"
#include "game/minimap/MiniMapGTA.h"
#include "game/mission/Boundaries.h"
#include "game/mission/CarHealthManager.h"
#include "game/mission/CheckPointSoundEffect.h"
#include "game/mission/CheckPoints.h"
#include "game/mission/CheckPointsControl.h"
#include "game/mission/Checkpoint.h"
#include "game/mission/DestinationScript.h"
#include "game/mission/FireworkScript.h"
#include "game/mission/LevelClear.h"
#include "game/mission/PlayerControl.h"
#include "game/mission/Ring.h"
#include "game/mission/Sink.h"
#include "game/mission/TriggerGameOver.h"
#include "game/mission/WheelTriggers.h"
#include "game/scenes/LevelRefusal.h"
#include "game/scenes/ScreenTools.h"
#include "game/scenes/VehicleTemplates.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"

using engine::FieldType;
using engine::FieldValue;

namespace {

/// A material named after its colour, as the gates' green and red ones are.
template <typename T>
void materialField(engine::ComponentSpecBuilder<T>& b, std::string name,
                   engine::MaterialPtr T::*member) {
    // The setter is stored and runs when a scene is read, long after this function has returned,
    // so it captures the name and the member pointer by value.
    b.property(name, FieldType::Colour, [member, name](T& c, const FieldValue& v) {
        c.*member = engine::makeMaterial(name, v.color);
        return std::string();
    });
}

/// A sound by name: a generated clip where the game has one, else a silent second.
engine::AudioClipPtr NamedClip(const std::string& name) {
    // An unknown name is not reported as an error: the fallback clip carries the name that was
    // asked for.
    if (engine::AudioClipPtr clip = engine::ClipSynth::named(name)) return clip;
    return engine::makeClip(name, 1.f);
}

// Sets a list of clips from a single name. The old list is dropped first, so setting the field
// twice does not add up; an empty text leaves the list empty, and any other leaves exactly one
// clip.
template <typename T>
std::string setClips(T& c, const FieldValue& v, std::vector<engine::AudioClipPtr> T::*member) {
    (c.*member).clear();
    if (!v.text.empty()) (c.*member).push_back(NamedClip(v.text));
    return std::string();
}

/// A handling number of the wheel setup, checked against the range the controller accepts.
engine::ComponentSpecBuilder<platform::CarController>& WheelSetupField(
    engine::ComponentSpecBuilder<platform::CarController>& b, std::string name,
    float platform::WheelSetup::*member, double min, double max) {
    // The number lies one level down, inside the car's wheelSetup, where a pointer to a member of
    // CarController cannot reach. A property setter takes the extra step, and the key shows it:
    // "radius" becomes "wheelSetup.radius".
    return b.property(
        "wheelSetup." + name, FieldType::Float,
        [member](platform::CarController& c, const FieldValue& v) {
            c.wheelSetup.*member = v.number;
            return std::string();
        },
        min, max);
}

// The limit holds for each axis separately, on both sides of the car's origin: a wheel at (50, 50,
// 50) passes, one at (0, 0, -50.5) does not.
constexpr float kWheelReach = 50.f;

void RegisterCarController(engine::ComponentRegistry& r) {
    using platform::CarController;
    auto car = r.add<CarController>("CarController");
    // The two numbers after a member are the lowest and highest value accepted. Forces may be 0,
    // which turns them off, whereas topSpeed, steerSpeed and tiltSpeed have to stay above 0.
    car.field("motorForce", &CarController::motorForce, 0.0, 1e6)
        .field("topSpeed", &CarController::topSpeed, 1.0, 500.0)
        .field("reverseSpeed", &CarController::reverseSpeed, 0.0, 200.0)
        .field("brakeForce", &CarController::brakeForce, 0.0, 1e6)
        .field("handbrakeForce", &CarController::handbrakeForce, 0.0, 1e6)
        .field("rollingBrake", &CarController::rollingBrake, 0.0, 1e5)
        .field("frontWheelDrive", &CarController::frontWheelDrive)
        .field("maxSteerAngle", &CarController::maxSteerAngle, 0.0, 80.0)
        .field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle, 0.0, 80.0)
        .field("steerSpeed", &CarController::steerSpeed, 0.01, 100.0)
        .field("tiltSpeed", &CarController::tiltSpeed, 0.01, 100.0)
        .field("antiRoll", &CarController::antiRoll, 0.0, 1e7);
    WheelSetupField(car, "radius", &platform::WheelSetup::radius, 0.05, 3.0);
    WheelSetupField(car, "restLength", &platform::WheelSetup::restLength, 0.01, 3.0);
    WheelSetupField(car, "stiffness", &platform::WheelSetup::stiffness, 1.0, 1000.0);
    WheelSetupField(car, "dampingCompression", &platform::WheelSetup::dampingCompression, 0.0,
                    100.0);
    WheelSetupField(car, "dampingRelaxation", &platform::WheelSetup::dampingRelaxation, 0.0, 100.0);
    WheelSetupField(car, "grip", &platform::WheelSetup::grip, 0.01, 100.0);
    WheelSetupField(car, "rollInfluence", &platform::WheelSetup::rollInfluence, 0.0, 1.0);
    car.property("wheels", FieldType::FloatList,
                 [](CarController& c, const FieldValue& v) {
                     // Four numbers a wheel: the suspension's point on the chassis, then 1
                     // for a steered front wheel or 0 for a rear one.
                     const auto& n = v.numbers;
                     // At most 64 numbers, in whole groups of four: 16 numbers make four wheels,
                     // while 10 are refused because two are left over. An empty list passes and
                     // leaves the car without wheels.
                     if (n.size() % 4 != 0 || n.size() > 4 * 16)
                         return std::string("needs x, y, z and a front flag per wheel, at most 16");
                     // Filled on the side and moved into the car only after every wheel has
                     // passed, so a bad entry leaves the car's present wheels untouched.
                     std::vector<platform::CarWheel> wheels;
                     for (std::size_t i = 0; i < n.size(); i += 4) {
                         // Comparing floats exactly is fine here, because 0 and 1 are both
                         // represented exactly.
                         if (n[i + 3] != 0.f && n[i + 3] != 1.f)
                             return std::string("a front flag is 0 or 1");
                         // Far outside any chassis the wheel rays would probe the whole world.
                         if (std::fabs(n[i]) > kWheelReach || std::fabs(n[i + 1]) > kWheelReach ||
                             std::fabs(n[i + 2]) > kWheelReach)
                             return std::string("a wheel sits more than 50 from the car");
                         // The last part, the drawn model, stays empty until "wheelModels" fills
                         // it in. Setting "wheels" again replaces the entries together with their
                         // models, so "wheels" has to be applied first.
                         wheels.push_back({{n[i], n[i + 1], n[i + 2]}, n[i + 3] == 1.f, {}});
                     }
                     c.wheels = std::move(wheels);
                     return std::string();
                 })
        .property("wheelModels", FieldType::ObjectList,
                  [](CarController& c, const FieldValue& v) {
                      // The drawn wheel of each wheel, in the order of "wheels". A wheel list
                      // that was left out has had its line already.
                      if (c.wheels.empty()) return std::string();
                      // Fewer models than wheels are accepted: two names for four wheels set the
                      // models of wheels 0 and 1 and leave the other two as they were. More names
                      // than wheels would write past the end of the list, hence the refusal.
                      if (v.objects.size() > c.wheels.size())
                          return "names " + std::to_string(v.objects.size()) +
                                 " drawn wheels for " + std::to_string(c.wheels.size()) + " wheels";
                      for (std::size_t i = 0; i < v.objects.size(); ++i)
                          c.wheels[i].model = v.objects[i];
                      return std::string();
                  })
        .field("engineSound", &CarController::engineSound, "AudioSource")
        .property("crashSound", FieldType::String, [](CarController& c, const FieldValue& v) {
            // An empty text means no crash sound at all. Without this test NamedClip would be
            // asked for a clip with an empty name.
            c.crashSound = v.text.empty() ? nullptr : NamedClip(v.text);
            return std::string();
        });
}

void RegisterCraft(engine::ComponentRegistry& r) {
    // minY is a height and takes any number, whereas the other numbers have a range. The range of
    // sizeFactor begins at 1e-3, which keeps out zero and negative sizes.
    r.add<JetSki>("JetSki")
        .field("minY", &JetSki::minY)
        .field("maxSpeed", &JetSki::maxSpeed, 0.0, 1000.0)
        .field("maxSpeedAngle", &JetSki::maxSpeedAngle, 0.0, 90.0)
        .field("jumpForce", &JetSki::jumpForce, 0.0, 1e6)
        .field("sizeFactor", &JetSki::sizeFactor, 1e-3, 1e3)
        .property("jumpSound", FieldType::String,
                  [](JetSki& j, const FieldValue& v) {
                      // As with the car's crash sound, an empty text clears the sound instead of
                      // naming a clip.
                      j.jumpSound = v.text.empty() ? nullptr : NamedClip(v.text);
                      return std::string();
                  })
        .property("hitSound", FieldType::String,
                  [](JetSki& j, const FieldValue& v) {
                      j.hitSound = v.text.empty() ? nullptr : NamedClip(v.text);
                      return std::string();
                  })
        .field("effectAudio", &JetSki::effectAudio, "AudioSource")
        .field("isBoat", &JetSki::isBoat);
    // Registered without fields: scene data can place the component but has nothing to set on it.
    // The same goes for TriggerGameOver, Boundaries and Sink.
    r.add<CraftEvents>("CraftEvents");
}

void Register(engine::ComponentRegistry& r) {
    r.add<engine::SpriteRenderer>("SpriteRenderer")
        .property("sprite", FieldType::String,
                  [](engine::SpriteRenderer& s, const FieldValue& v) {
                      // Made from the name alone; no size is passed, unlike the sprites of the
                      // driving controls.
                      s.sprite = engine::makeSprite(v.text);
                      return std::string();
                  })
        .field("color", &engine::SpriteRenderer::color);

    r.add<PlayerControl>("PlayerControl")
        .property("playerCar", FieldType::String,
                  [](PlayerControl& p, const FieldValue& v) {
                      // The scene names the set; the templates come from the vehicle file.
                      if (v.text != "garage") return "unknown vehicle set '" + v.text + "'";
                      const VehicleTemplates& vehicles = VehicleTemplates::Shipped();
                      p.playerCar = vehicles.Garage();
                      // An empty set is the failure case. Two things then happen: a LevelRefusal
                      // object is put into the scene, and the returned text reports the reason
                      // with the path of the vehicle file.
                      if (!p.playerCar.empty()) return std::string();
                      // Nothing to drive: back to the menu, as a level without a player.
                      if (engine::Scene* scene = p.object()->scene())
                          scene->createObject("LevelRefusal")->addComponent<LevelRefusal>();
                      return "no vehicle of " + vehicles.Path() + " loaded; the level is refused";
                  })
        .field("playerPosition", &PlayerControl::playerPosition)
        .field("vehicleCamera", &PlayerControl::vehicleCamera, "FollowCamera")
        .field("miniMap", &PlayerControl::miniMap, "MiniMapGTA");
    r.add<DestinationScript>("DestinationScript").field("next", &DestinationScript::next);
    r.add<FireworkScript>("FireworkScript")
        .property("sound", FieldType::TextList, [](FireworkScript& f, const FieldValue& v) {
            // The names replace the earlier list and keep their order, one clip for each name.
            f.sound.clear();
            for (const std::string& name : v.texts) f.sound.push_back(NamedClip(name));
            return std::string();
        });

    r.add<MiniMapGTA>("MiniMapGTA")
        .field("playerIcon", &MiniMapGTA::playerIcon, "Image")
        .field("dummyIcon", &MiniMapGTA::dummyIcon, "Image")
        .field("viewArea", &MiniMapGTA::viewArea, "UiRect")
        .field("maskRect", &MiniMapGTA::maskRect, "UiRect")
        .property("targets", FieldType::ObjectList,
                  [](MiniMapGTA& m, const FieldValue& v) {
                      // Each entry names a target's icon; the spawn sets what it follows.
                      m.targets.clear();
                      for (engine::SceneObject* o : v.objects) {
                          // A null entry and an object without an Image are treated alike, so the
                          // same message covers both.
                          auto* icon = o ? o->getComponent<engine::Image>() : nullptr;
                          if (!icon) return std::string("every target icon needs an Image");
                          // The first part, the object to follow, is still null at this point, so
                          // code that reads the targets before the spawn has to expect that.
                          m.targets.push_back({nullptr, icon});
                      }
                      return std::string();
                  })
        .property("terrainScale", FieldType::Pair,
                  [](MiniMapGTA& m, const FieldValue& v) {
                      // The radar divides by it.
                      if (v.vector.x == 0.f || v.vector.y == 0.f)
                          return std::string("both parts must be non-zero");
                      // The pair arrives in the x and y of v.vector. Negative parts are accepted,
                      // since only zero breaks the division: (-1, 2) passes, (0, 2) does not.
                      m.terrainScale = {v.vector.x, v.vector.y};
                      return std::string();
                  })
        .field("cirularView", &MiniMapGTA::cirularView)
        .field("invertX_Axis", &MiniMapGTA::invertX_Axis)
        .field("invertY_Axis", &MiniMapGTA::invertY_Axis);

    // The builder is kept in a variable because materialField is a free function that takes it by
    // reference, and so cannot stand in the middle of a chain of calls.
    auto course = r.add<CheckPoints>("CheckPoints");
    course.field("checkPoints", &CheckPoints::checkPoints);
    // The key serves twice, as the field's name in scene data and as the name of the material made
    // from the colour. Renaming it changes both.
    materialField(course, "greenMaterial", &CheckPoints::greenMaterial);
    materialField(course, "RedMaterial", &CheckPoints::RedMaterial);
    course.field("levelClear", &CheckPoints::levelClear)
        .field("checkPointsIcons", &CheckPoints::checkPointsIcons);
    r.add<Checkpoint>("Checkpoint")
        .field("LastCheckPoint", &Checkpoint::LastCheckPoint)
        .field("ActiveLevelClear", &Checkpoint::ActiveLevelClear);
    r.add<CheckPointSoundEffect>("CheckPointSoundEffect")
        .property("checkPointSound", FieldType::String,
                  [](CheckPointSoundEffect& s, const FieldValue& v) {
                      // There is no test for an empty text here, so even that goes through
                      // NamedClip, unlike the crash and jump sounds.
                      s.checkPointSound = NamedClip(v.text);
                      return std::string();
                  });
    r.add<CheckPointsControl>("CheckPointsControl")
        .field("airplaneLevel", &CheckPointsControl::airplaneLevel);
    // clearSFX is a list in Ring, but the scene gives one name, so setClips puts at most one clip
    // into it.
    r.add<Ring>("Ring").property(
        "clearSFX", FieldType::String,
        [](Ring& ring, const FieldValue& v) { return setClips(ring, v, &Ring::clearSFX); });

    r.add<LevelClear>("LevelClear")
        .field("parkingImage", &LevelClear::parkingImage)
        .field("blackImage", &LevelClear::blackImage)
        .field("nextCheckPointTrue", &LevelClear::nextCheckPointTrue)
        .field("oneWay", &LevelClear::oneWay)
        .field("checkPointObject", &LevelClear::checkPointObject)
        .field("pickUpPatient", &LevelClear::pickUpPatient)
        .field("ambulanceMission", &LevelClear::ambulanceMission)
        .field("rescueMission", &LevelClear::rescueMission)
        .field("sittingBackObject", &LevelClear::sittingBackObject);
    r.add<TriggerGameOver>("TriggerGameOver");
    r.add<Boundaries>("Boundaries");
    // Whole-number limits here, while the other ranges are written as decimals.
    r.add<CarHealthManager>("CarHealthManager")
        .field("maxDamage", &CarHealthManager::maxDamage, 0, 1000)
        .field("healthBar", &CarHealthManager::healthBar, "Image");
    r.add<WheelTriggers>("WheelTriggers")
        .field("dustParticles", &WheelTriggers::dustParticles)
        .field("waterParticles", &WheelTriggers::waterParticles)
        .field("leftWheel", &WheelTriggers::leftWheel)
        .field("rightWheel", &WheelTriggers::rightWheel);
    r.add<Sink>("Sink");
    // Every limit but two starts at 0, so a chaser can be made to stand still or never notice
    // anyone. Acceleration has to be at least 0.01, and rideHeight may be negative.
    r.add<EnemyChaser>("EnemyChaser")
        .field("aggroRadius", &EnemyChaser::aggroRadius, 0.0, 1000.0)
        .field("speed", &EnemyChaser::speed, 0.0, 100.0)
        .field("acceleration", &EnemyChaser::acceleration, 0.01, 100.0)
        .field("turnSpeed", &EnemyChaser::turnSpeed, 0.0, 1000.0)
        .field("cooldown", &EnemyChaser::cooldown, 0.0, 60.0)
        .field("rideHeight", &EnemyChaser::rideHeight, -100.0, 100.0);

    // The height may be negative, which places the camera below its target; distance and damping
    // may not.
    r.add<platform::FollowCamera>("FollowCamera")
        .field("playerCar", &platform::FollowCamera::playerCar)
        .field("distance", &platform::FollowCamera::distance, 0.0, 1000.0)
        .field("height", &platform::FollowCamera::height, -1000.0, 1000.0)
        .field("damping", &platform::FollowCamera::damping, 0.0, 1000.0);
    RegisterCarController(r);
    RegisterCraft(r);
    RegisterActorComponents(r);
    RegisterScreenTools(r);
    RegisterCameraComponents(r);
}

}  // namespace

void RegisterGameComponents() {
    // The initialiser of a local static runs once, even if several threads arrive together, so
    // calling this function again registers nothing twice. The lambda returns true only because
    // the static needs a value to hold.
    static const bool registered = [] {
        // The registry is global, so one call serves every scene; it has to come before the first
        // scene data that names these components is read.
        Register(engine::ComponentRegistry::global());
        return true;
    }();
    (void)registered;
}
