#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mission/GamePlayControl.h"

/// Escape on a desktop pauses a level, and pressed again on the pause panel resumes it; a
/// cleared or lost level keeps its own panel, which is the way out.
class LevelPauseKey : public engine::Behaviour {
public:
    engine::Ref<GamePlayControl> control;

    void onUpdate() override;
};
