#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/window/Window.h"
#include "game/tools/Replay.h"

/// The game in its window on real time: every frame the window's events, then a frame of the
/// time that passed (capped), paced to 60 Hz, each scene reached logged. Closing the window
/// quits through the engine, which saves the preferences.
class WindowedSession {
public:
    struct Options {
        engine::WindowSettings window;
        /// Frames to run at most; 0 runs until the window closes.
        int maxFrames = 0;
        /// Records the session, the window's pointer events and screen size included.
        Replay::Recorder* recorder = nullptr;
        /// Runs before each frame's events are pumped (tests push window events here);
        /// false ends the session.
        std::function<bool(engine::Engine&, int frame)> beforeFrame;
    };

    /// Opens the window on `firstScene` and plays; 1 when no window opens.
    static int Run(engine::Engine& engine, const std::string& firstScene, const Options& options);
};
