#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

/// Settings of a screen that would play a film while looked at; it plays nothing.
class PlayMovieOnGaze : public engine::Behaviour {
public:
    std::string fileName;
    engine::MaterialPtr stoppedVideoMat;
    engine::MaterialPtr playedVideoMat;

    void Play() {}
    void Stop() {}
};
