/*
 * Binds names used in scene data to the component types and members they fill.
 * RegisterActorComponents adds each type to the registry and chains its fields onto the builder
 * that comes back. Plain members are bound by pointer; values that need converting or checking go
 * through a property setter, which returns an empty string on success and an error text otherwise.
 * Two templates cover the patterns that several components share.
 */
#include "game/actors/ActorComponents.h"

#include "engine/physics/CharacterController.h"
#include "game/actors/AIScript.h"
#include "game/actors/Cloth.h"
#include "game/actors/CrowdController.h"
#include "game/actors/IKController.h"
#include "game/actors/MoveForward.h"
#include "game/actors/MovingCar.h"
#include "game/actors/Obscured.h"
#include "game/actors/PersonTemplates.h"
#include "game/actors/PlayMovieOnGaze.h"
#include "game/actors/RagdollScript.h"
#include "game/actors/TerrainLOD.h"
#include "game/actors/TerrainTileMesh.h"
#include "game/actors/VelocityPositionRattler.h"
#include "game/actors/WaypointGizmos.h"
#include "game/util/audioTimeLoop.h"
#include "game/util/audioTimer.h"

using engine::FieldType;
using engine::FieldValue;

namespace {

// Works for any component with AudioFile, timer and enterd members, which lets both audio timers
// share one set of names and limits.
template <typename T>
void timerFields(engine::ComponentSpecBuilder<T> b) {
    b.field("AudioFile", &T::AudioFile, "AudioSource")
        .field("timer", &T::timer, 0.0, 1e6)
        .field("enterd", &T::enterd);
}

/// A material named in the scene (the one its renderers carry under that name).
template <typename T>
void namedMaterial(engine::ComponentSpecBuilder<T>& b, std::string name,
                   engine::MaterialPtr T::*member) {
    // The member pointer is captured by value because the setter may run long after this function
    // has returned. Empty text clears the material instead of making one with an empty name.
    b.property(name, FieldType::String, [member](T& c, const FieldValue& v) {
        c.*member = v.text.empty() ? nullptr : engine::makeMaterial(v.text);
        return std::string();
    });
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
                // The cast checks nothing itself; 0, 1 and 2 are the values Crowdtype defines,
                // matching the bounds passed after this setter.
                c.myCrowd = static_cast<Crowdtype>(v.integer);
                return std::string();
            },
            0, 2)
        .property("myRagd", FieldType::String, [](CrowdController& c, const FieldValue& v) {
            // The template is assigned either way, so this flag is what tells a misspelt name from
            // a real ragdoll.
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

    r.add<TerrainLOD>("TerrainLOD")
        .field("DistanceLOD1", &TerrainLOD::DistanceLOD1, 0.0, 1e7)
        .field("DistanceLOD2", &TerrainLOD::DistanceLOD2, 0.0, 1e7)
        .field("UpdateInterval", &TerrainLOD::UpdateInterval, 0.0, 1e4);
    r.add<TerrainTileMesh>("TerrainTileMesh")
        .property("grid", FieldType::FloatList, [](TerrainTileMesh& t, const FieldValue& v) {
            // [columns, rows, cell width, cell depth, heights row by row...]
            const auto& n = v.numbers;
            // Four leading numbers plus the four heights of the smallest grid, 2 x 2, make 8.
            if (n.size() < 8) return std::string("needs columns, rows, cell size and heights");
            // Written as a negated range so that NaN is refused too, and tested before the casts
            // because converting an out-of-range float to int is undefined.
            if (!(n[0] >= 2.f && n[0] <= 1025.f && n[1] >= 2.f && n[1] <= 1025.f))
                return std::string("columns and rows must be from 2 to 1025");
            const int columns = static_cast<int>(n[0]), rows = static_cast<int>(n[1]);
            // Heights start at index 4: 3 columns and 2 rows need 6 of them, 10 numbers in all.
            // SetGrid has the final say on the count and the renderer.
            if (!t.SetGrid(columns, rows, n[2], n[3], std::vector<float>(n.begin() + 4, n.end())))
                return std::string("needs a MeshRenderer before it and columns x rows heights");
            return std::string();
        });
    // Kept in a named variable because namedMaterial takes the builder by non-const reference,
    // which a temporary cannot bind to; timerFields takes its builder by value and needs none.
    auto obscured = r.add<Obscured>("Obscured");
    namedMaterial(obscured, "stoppedMaterial", &Obscured::stoppedMaterial);
    r.add<VelocityPositionRattler>("VelocityPositionRattler")
        .field("FirstPosition", &VelocityPositionRattler::FirstPosition)
        .field("car", &VelocityPositionRattler::car)
        .field("audioFile", &VelocityPositionRattler::audioFile, "AudioSource")
        .field("Train", &VelocityPositionRattler::Train, "AudioSource")
        .field("Cheers", &VelocityPositionRattler::Cheers, "AudioSource")
        .field("CheersStop", &VelocityPositionRattler::CheersStop);
    auto movie = r.add<PlayMovieOnGaze>("PlayMovieOnGaze");
    movie.field("fileName", &PlayMovieOnGaze::fileName);
    namedMaterial(movie, "stoppedVideoMat", &PlayMovieOnGaze::stoppedVideoMat);
    namedMaterial(movie, "playedVideoMat", &PlayMovieOnGaze::playedVideoMat);
    r.add<MoveForward>("MoveForward");
    r.add<MovingCar>("MovingCar").field("movingPoint", &MovingCar::movingPoint);

    timerFields(r.add<audioTimer>("audioTimer"));
    timerFields(r.add<audioTimeLoop>("audioTimeLoop"));
}
