#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

/// Types the text of the label on its own object out one character at a time, in game
/// time (it stands still while the game is frozen).
class TypeWriter : public engine::Behaviour {
public:
    /// Pause after each typed character, in seconds.
    float letterPause = 1e-4f;
    /// Held by the scene; the typing does not play it.
    engine::AudioClipPtr sound;

    void onStart() override;

private:
    engine::Routine TypeText();

    std::string message;
};
