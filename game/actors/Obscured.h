#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

/// Puts every material under its object, but the one left alone, in render queue 2002 so
/// that see-through props draw after the opaque world.
class Obscured : public engine::Behaviour {
public:
    engine::MaterialPtr stoppedMaterial;

    void onUpdate() override;
};
