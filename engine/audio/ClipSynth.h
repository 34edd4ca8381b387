#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The game's sounds, generated at start instead of shipped as files: the same samples on
/// every run (a fixed noise seed), mono at 22.05 kHz.
class ClipSynth {
public:
    static constexpr int kRate = 22050;

    /// One second of engine note that loops without a seam; its pitch follows the speed.
    static AudioClipPtr engineLoop();
    static AudioClipPtr firework(int variant);
    static AudioClipPtr gateChime();
    static AudioClipPtr ringPickup();
    static AudioClipPtr crashThud();
    static AudioClipPtr menuClick();
    static AudioClipPtr cheers();
    static AudioClipPtr train();

    /// A clip by the name scene data uses ("engine", "firework-1", "firework-2", "gate" or
    /// "checkpoint", "ring", "crash", "click", "cheer", "train"), made once and shared; null for
    /// others.
    static AudioClipPtr named(std::string_view name);
};

}  // namespace engine
