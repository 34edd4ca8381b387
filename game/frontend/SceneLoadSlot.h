#pragma once

#include <memory>

#include "engine/core/Scene.h"

/// A process-wide slot for a background scene load, watched by a percentage label. A
/// component that asks the scene loader for a load fills its slot with that load, so the
/// label in the loading scene shows the load's real progress.
class SceneLoadSlot {
public:
    void Clear();
    /// Holds the scene loader's background load from now on (it begins a few frames after
    /// the request).
    void FollowLoader();
    /// The load in the slot, or null while the slot is empty or the load has not begun.
    engine::SceneLoadOperation* operation() const;

private:
    bool followsLoader_ = false;
};
