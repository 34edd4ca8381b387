#include "game/scenes/GameComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/ActorComponents.h"
#include "game/actors/EnemyChaser.h"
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
    b.property(name, FieldType::Colour, [member, name](T& c, const FieldValue& v) {
        c.*member = engine::makeMaterial(name, v.color);
        return std::string();
    });
}

/// A sound by name: a generated clip where the game has one, else a silent second.
engine::AudioClipPtr NamedClip(const std::string& name) {
    if (engine::AudioClipPtr clip = engine::ClipSynth::named(name)) return clip;
    return engine::makeClip(name, 1.f);
}

template <typename T>
std::string setClips(T& c, const FieldValue& v, std::vector<engine::AudioClipPtr> T::*member) {
    (c.*member).clear();
    if (!v.text.empty()) (c.*member).push_back(NamedClip(v.text));
    return std::string();
}

void Register(engine::ComponentRegistry& r) {
    r.add<engine::SpriteRenderer>("SpriteRenderer")
        .property("sprite", FieldType::String,
                  [](engine::SpriteRenderer& s, const FieldValue& v) {
                      s.sprite = engine::makeSprite(v.text);
                      return std::string();
                  })
        .field("color", &engine::SpriteRenderer::color);

    r.add<PlayerControl>("PlayerControl")
        .property("playerCar", FieldType::String,
                  [](PlayerControl& p, const FieldValue& v) {
                      // The vehicle templates are built in code; the scene names the set.
                      if (v.text != "garage") return "unknown vehicle set '" + v.text + "'";
                      p.playerCar = GarageVehicleTemplates();
                      return std::string();
                  })
        .field("playerPosition", &PlayerControl::playerPosition)
        .field("vehicleCamera", &PlayerControl::vehicleCamera, "FollowCamera")
        .field("miniMap", &PlayerControl::miniMap, "MiniMapGTA");
    r.add<DestinationScript>("DestinationScript").field("next", &DestinationScript::next);
    r.add<FireworkScript>("FireworkScript")
        .property("sound", FieldType::String, [](FireworkScript& f, const FieldValue& v) {
            return setClips(f, v, &FireworkScript::sound);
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
                          auto* icon = o ? o->getComponent<engine::Image>() : nullptr;
                          if (!icon) return std::string("every target icon needs an Image");
                          m.targets.push_back({nullptr, icon});
                      }
                      return std::string();
                  })
        .property("terrainScale", FieldType::Pair,
                  [](MiniMapGTA& m, const FieldValue& v) {
                      // The radar divides by it.
                      if (v.vector.x == 0.f || v.vector.y == 0.f)
                          return std::string("both parts must be non-zero");
                      m.terrainScale = {v.vector.x, v.vector.y};
                      return std::string();
                  })
        .field("cirularView", &MiniMapGTA::cirularView)
        .field("invertX_Axis", &MiniMapGTA::invertX_Axis)
        .field("invertY_Axis", &MiniMapGTA::invertY_Axis);

    auto course = r.add<CheckPoints>("CheckPoints");
    course.field("checkPoints", &CheckPoints::checkPoints);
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
                      s.checkPointSound = NamedClip(v.text);
                      return std::string();
                  });
    r.add<CheckPointsControl>("CheckPointsControl")
        .field("airplaneLevel", &CheckPointsControl::airplaneLevel);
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
    r.add<CarHealthManager>("CarHealthManager")
        .field("maxDamage", &CarHealthManager::maxDamage, 0, 1000)
        .field("healthBar", &CarHealthManager::healthBar, "Image");
    r.add<WheelTriggers>("WheelTriggers")
        .field("dustParticles", &WheelTriggers::dustParticles)
        .field("waterParticles", &WheelTriggers::waterParticles)
        .field("leftWheel", &WheelTriggers::leftWheel)
        .field("rightWheel", &WheelTriggers::rightWheel);
    r.add<Sink>("Sink");
    r.add<EnemyChaser>("EnemyChaser")
        .field("aggroRadius", &EnemyChaser::aggroRadius, 0.0, 1000.0)
        .field("speed", &EnemyChaser::speed, 0.0, 100.0)
        .field("acceleration", &EnemyChaser::acceleration, 0.01, 100.0)
        .field("turnSpeed", &EnemyChaser::turnSpeed, 0.0, 1000.0)
        .field("cooldown", &EnemyChaser::cooldown, 0.0, 60.0)
        .field("rideHeight", &EnemyChaser::rideHeight, -100.0, 100.0);

    r.add<platform::FollowCamera>("FollowCamera")
        .field("playerCar", &platform::FollowCamera::playerCar)
        .field("distance", &platform::FollowCamera::distance, 0.0, 1000.0)
        .field("height", &platform::FollowCamera::height, -1000.0, 1000.0)
        .field("damping", &platform::FollowCamera::damping, 0.0, 1000.0);
    r.add<platform::CarController>("CarController");
    RegisterActorComponents(r);
    RegisterScreenTools(r);
    RegisterCameraComponents(r);
}

}  // namespace

void RegisterGameComponents() {
    static const bool registered = [] {
        Register(engine::ComponentRegistry::global());
        return true;
    }();
    (void)registered;
}
