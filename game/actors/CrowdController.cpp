#include "game/actors/CrowdController.h"

#include <random>

#include "engine/physics/Collision.h"

namespace {
std::mt19937& crowdRandom() {
    static std::mt19937 rng(20240917u);
    return rng;
}
int randomWhole(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(crowdRandom());
}
}  // namespace

void CrowdController::onStart() {
    oneTime = true;
    anim = object()->getComponent<engine::Animator>();
    engine::Animator* a = anim.get();
    if (!a) return;
    switch (myCrowd) {
        case Crowdtype::Dancing:
            a->setBool("DancingBool", true);
            a->setFloat("Dancing", static_cast<float>(randomWhole(0, 2)));
            break;
        case Crowdtype::idle:
            a->setBool("IdleBool", true);
            a->setFloat("Idle", 2.f);
            break;
        case Crowdtype::bench:
            a->setFloat("Bench", static_cast<float>(randomWhole(0, 1)));
            break;
    }
}

void CrowdController::onCollisionBegin(const engine::Collision& collision) {
    // Only the player's vehicle knocks people over, and each member only once (a second
    // contact in the same step must not make a second ragdoll).
    if (!collision.object || !collision.object->compareTag("Player")) return;
    if (!oneTime) return;
    engine::engine().instantiate(myRagd, object()->position(), object()->rotation());
    engine::engine().destroy(object());
    oneTime = false;
}
