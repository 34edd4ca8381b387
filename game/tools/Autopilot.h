#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace platform {
class CarController;
}

/// A scenario's "drive to" command: a point on the ground or a named object, how close is
/// close enough, whether to park there, and how long the drive may take.
struct DriveCommand {
    bool toObject = false;
    std::string path;
    engine::Vec2 point{0.f};  // x, z
    float within = 3.f;
    bool stop = false;
    double seconds = 60.0;
};

/// A small pursuit driver for scenarios: each frame it sets the same input axes the keys set
/// ("Horizontal", "Vertical"), so the live steering mode turns them into steering, and a
/// replay records the drive like any other. It never moves the car itself.
class Autopilot {
public:
    /// Cruising speed away from the target, km/h.
    static constexpr float kCruise = 40.f;

    /// Reads the words after "drive": "to X Z [within R] [stop] [seconds S]" or
    /// "to PATH [within R] [stop] [seconds S]". Returns the reason when malformed.
    static std::optional<std::string> Parse(std::string_view words, DriveCommand& out);

    /// The player's car: the first car controller on an active object under a root tagged
    /// "Player".
    static platform::CarController* FindPlayerCar(engine::Engine& engine);

    /// Sets this frame's axes to close in on `target`; true once within `within` (and, with
    /// `stop`, standing still).
    static bool Steer(engine::Engine& engine, const platform::CarController& car,
                      const engine::Vec3& target, float within, bool stop);

    /// Runs frames until the car arrives or the time runs out (then the reason, with the
    /// car's position). `find` resolves an object path; a target object that disappears on
    /// the way (a destination entered) ends the drive there.
    static std::optional<std::string> Drive(
        engine::Engine& engine, const DriveCommand& command,
        const std::function<engine::SceneObject*(std::string_view)>& find);

    /// Holds a key down for `seconds` of scaled time, then releases it.
    static std::optional<std::string> Hold(engine::Engine& engine, int key, double seconds);
};
