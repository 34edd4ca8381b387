#pragma once

#include "engine/core/Component.h"

/// A mark under a quality button: its image shows while the engine runs at `level`, so the
/// settings panel tells which quality is on.
class QualityMark : public engine::Behaviour {
public:
    int level = 0;

    void onLateUpdate() override;
};
