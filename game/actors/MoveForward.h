#pragma once

#include "engine/core/Component.h"

/// Marks scenery that would drive straight ahead; it has no settings and does nothing.
class MoveForward : public engine::Behaviour {};
