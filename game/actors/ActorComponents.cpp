#include "game/actors/ActorComponents.h"

#include "engine/physics/CharacterController.h"
#include "game/actors/AIScript.h"
#include "game/actors/Cloth.h"
#include "game/actors/CrowdController.h"
#include "game/actors/IKController.h"
#include "game/actors/PersonTemplates.h"
#include "game/actors/RagdollScript.h"
#include "game/actors/WaypointGizmos.h"
#include "game/util/audioTimeLoop.h"
#include "game/util/audioTimer.h"

using engine::FieldType;
using engine::FieldValue;

namespace {

template <typename T>
void timerFields(engine::ComponentSpecBuilder<T> b) {
    b.field("AudioFile", &T::AudioFile, "AudioSource")
        .field("timer", &T::timer, 0.0, 1e6)
        .field("enterd", &T::enterd);
}

}  // namespace

void RegisterActorComponents(engine::ComponentRegistry& r) {
    PersonTemplates::RegisterAnimatorControllers();
    r.add<engine::CharacterController>("CharacterController");

    r.add<AIScript>("AIScript").field("waypoints", &AIScript::waypoints);
    r.add<WaypointGizmos>("WaypointGizmos")
        .field("wayPointName", &WaypointGizmos::wayPointName)
        .field("wayPointOn", &WaypointGizmos::wayPointOn);
    r.add<CrowdController>("CrowdController")
        .property(
            "myCrowd", FieldType::Int,
            [](CrowdController& c, const FieldValue& v) {
                c.myCrowd = static_cast<Crowdtype>(v.integer);
                return std::string();
            },
            0, 2)
        .property("myRagd", FieldType::String, [](CrowdController& c, const FieldValue& v) {
            bool known = false;
            c.myRagd = PersonTemplates::Ragdoll(v.text, &known);
            return known ? std::string() : "no ragdoll template '" + v.text + "'";
        });
    r.add<RagdollScript>("RagdollScript");
    r.add<IKController>("IKController")
        .field("LeftHand", &IKController::LeftHand)
        .field("RightHand", &IKController::RightHand)
        .field("Head", &IKController::Head);
    r.add<Cloth>("Cloth").field("cloth", &Cloth::cloth, "AudioSource");

    timerFields(r.add<audioTimer>("audioTimer"));
    timerFields(r.add<audioTimeLoop>("audioTimeLoop"));
}
