#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

/// How the simulated ad network behaves towards the player.
enum class AdPlayback {
    /// Full-screen ads and the consent form stay up until a test closes them.
    Manual,
    /// As a player would: the consent form is dismissed after 0.5 s and full-screen ads close
    /// after 3 s, both on the engine's unscaled clock so headless runs repeat exactly.
    SelfClosing,
};

/// Puts the garage build and the platform services into an engine: the build list, and the
/// ad network's callbacks delivered at the end of every frame. Returns the hook id.
int InstallGameServices(engine::Engine& engine, AdPlayback playback = AdPlayback::Manual);

/// The object that holds the ad service, configured from the settings file. The first
/// scene of a run holds it; it survives every scene change after that.
void AddAdService(engine::Scene& scene);
