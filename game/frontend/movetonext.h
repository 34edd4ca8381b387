#pragma once

#include "engine/core/Component.h"

/// The splash scene's timed advance: four seconds after it starts, the next scene of the
/// build replaces it.
class movetonext : public engine::Behaviour {
public:
    void onStart() override;

private:
    void quon();
};
