#include "game/mission/FireworkScript.h"

#include <random>

namespace {

// Fixed seed: headless runs must repeat exactly.
std::mt19937& Generator() {
    static std::mt19937 generator(20260101u);
    return generator;
}

}  // namespace

void FireworkScript::onCreate() {
    myAudio = getComponent<engine::AudioSource>();
}

void FireworkScript::CheckPoint() {
    // A vehicle without a source or clips still counts the destination, silently.
    if (!myAudio || sound.empty()) return;
    std::uniform_int_distribution<std::size_t> pick(0, sound.size() - 1);
    myAudio->playOneShot(sound[pick(Generator())]);
}
