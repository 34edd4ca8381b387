/*
 * Turns a "drive to" command into steering and pedal axes and runs the engine until the car
 * arrives. Parse fills a DriveCommand; Drive then looks up the car and target before each frame,
 * lets Steer write the axes and runs the frame that acts on them. Hold runs frames in the same way
 * with one key down. Both loops are bounded by scaled time and by a frame count, since scaled time
 * can stand still. A returned string is the reason for a failure, and nothing means success.
 */
#include "game/tools/Autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "platform/vehicle/CarController.h"

namespace {

// Cuts the next word off the front of `rest`, so repeated calls walk through the text. An empty
// result means the end. The word is a view into the caller's text and is valid only as long as
// that text.
std::string_view NextWord(std::string_view& rest) {
    const std::size_t begin = rest.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(begin);
    // The last word has no blank after it; the search then gives npos, which the minimum turns
    // into the remaining length.
    const std::size_t end = std::min(rest.find_first_of(" \t\r"), rest.size());
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// The whole word must be a finite number: "3m", "inf" and "nan" give nothing.
std::optional<double> Number(std::string_view word) {
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Frames a run of `seconds` may take at most when time is frozen (a pause, an ad).
double FrameLimit(engine::Engine& engine, double seconds) {
    // The lower bound keeps a zero frame time from dividing by zero. With a frame time of 1/64 s,
    // 60 s is 3840 frames, so the limit is 3840 * 10 + 600 = 39000.
    const double frameTime = std::max(1e-6, static_cast<double>(engine.settings().frameTime));
    return std::ceil(seconds / frameTime) * 10.0 + 600.0;
}

}  // namespace

// `out` is reset first and filled as words are read, so after an error it holds defaults mixed
// with what was read up to there.
std::optional<std::string> Autopilot::Parse(std::string_view words, DriveCommand& out) {
    out = DriveCommand{};
    if (NextWord(words) != "to") return std::string("expected 'to' after 'drive'");
    std::string_view first = NextWord(words);
    if (first.empty()) return std::string("expected a point X Z or an object path after 'to'");
    // A first word that reads as a number is always the x coordinate, so an object whose path is a
    // plain number cannot be named here.
    if (auto x = Number(first)) {
        std::string_view second = NextWord(words);
        auto z = Number(second);
        if (!z)
            return "expected the z coordinate after " + Quoted(first) + " but found " +
                   Quoted(second);
        out.point = {static_cast<float>(*x), static_cast<float>(*z)};
    } else {
        out.toObject = true;
        out.path = std::string(first);
    }
    // Options may come in any order, and a repeated one overrides the earlier value.
    for (std::string_view w = NextWord(words); !w.empty(); w = NextWord(words)) {
        if (w == "stop") {
            out.stop = true;
        } else if (w == "within" || w == "seconds") {
            std::string_view v = NextWord(words);
            auto n = Number(v);
            const double max = w == "within" ? 1000.0 : 86400.0;
            if (!n || *n <= 0.0 || *n > max)
                return "expected a number above 0 and up to " + fmt::format("{}", max) + " after " +
                       Quoted(w) + " but found " + Quoted(v);
            if (w == "within")
                out.within = static_cast<float>(*n);
            else
                out.seconds = *n;
        } else {
            return "expected 'within R', 'stop' or 'seconds S' but found " + Quoted(w);
        }
    }
    return std::nullopt;
}

platform::CarController* Autopilot::FindPlayerCar(engine::Engine& engine) {
    for (platform::CarController* car : engine.findAll<platform::CarController>()) {
        engine::SceneObject* o = car->object();
        if (o->activeInHierarchy() && !o->destroyPending() && o->root()->compareTag("Player"))
            return car;
    }
    return nullptr;
}

bool Autopilot::Steer(engine::Engine& engine, const platform::CarController& car,
                      const engine::Vec3& target, float within, bool stop) {
    engine::SceneObject* o = car.object();
    const engine::Vec3 pos = o->position();
    // Only the ground plane counts. Height is ignored, which lets Drive give a point target a y of
    // 0.
    const float distance = glm::length(engine::Vec2(target.x - pos.x, target.z - pos.z));
    const float speed = car.speed();
    const float forward = car.forwardSpeed();
    engine::Input& in = engine.input();
    // With `stop`, being inside the radius is not enough: the car must also be slower than 0.5
    // km/h, so until then the code below keeps braking.
    if (distance <= within && (!stop || speed < 0.5f)) {
        in.setAxis("Horizontal", 0.f);
        in.setAxis("Vertical", 0.f);
        return true;
    }
    const engine::Vec3 local = o->inverseTransformPoint(target);
    // The angle is 0 straight ahead along local z and grows positive towards local +x.
    const float bearing = std::atan2(local.x, local.z) * engine::math::kRad2Deg;
    // Steering is the share of the current steering limit that the bearing needs: 15 degrees at a
    // limit of 30 gives 0.5, and 30 or more gives full lock. The minimum of 1 keeps the division
    // valid.
    const float limit = std::max(1.f, car.steerLimit(speed));
    float steer = std::clamp(bearing / limit, -1.f, 1.f);
    float desired = kCruise;
    if (stop) {
        // Arrive at walking pace: a braking curve of about 3 m/s^2 down to the point.
        const float left = std::max(0.f, distance - within * 0.5f);
        // Speed v = sqrt(2 * a * left), converted from m/s to km/h. At distance 7.5 with within 3,
        // left is 6, so the result is 6 * 3.6 + 3 = 24.6 km/h. Aiming at half the radius and
        // adding 3 keeps the car rolling until it is inside.
        desired = std::min(desired, std::sqrt(2.f * 3.f * left) * 3.6f + 3.f);
        if (distance <= within) desired = 0.f;
    }
    // Sharp turns are taken slowly.
    if (std::fabs(bearing) > 45.f) desired = std::min(desired, 15.f);
    // Close by and off to the side: slow enough to turn in rather than circle the point.
    if (std::fabs(bearing) > 20.f && distance < 15.f) desired = std::min(desired, 10.f);
    // Full pedal from a 10 km/h error on, proportional below it: wanting 40 at 35 gives 0.5.
    float throttle = std::clamp((desired - forward) / 10.f, -1.f, 1.f);
    // A brake held at a standstill would back the car up.
    if (throttle < 0.f && forward < 1.f) throttle = 0.f;
    if (desired == 0.f) steer = 0.f;
    in.setAxis("Horizontal", steer);
    in.setAxis("Vertical", throttle);
    return false;
}

std::optional<std::string> Autopilot::Drive(
    engine::Engine& engine, const DriveCommand& command,
    const std::function<engine::SceneObject*(std::string_view)>& find) {
    // The command's point is a ground pair, so its y is the world z.
    engine::Vec3 target(command.point.x, 0.f, command.point.y);
    if (command.toObject) {
        engine::SceneObject* o = find(command.path);
        if (!o) return "no object at " + Quoted(command.path);
        target = o->position();
    }
    const double until = engine.time().time() + command.seconds;
    const double limit = FrameLimit(engine, command.seconds);
    platform::CarController* car = nullptr;
    for (double frames = 0; frames < limit && engine.time().time() < until; ++frames) {
        // Looked up again each frame, because running a frame can destroy or replace the car. The
        // target object below is resolved anew for the same reason, and because it may move.
        car = FindPlayerCar(engine);
        if (!car) return std::string("no player car to drive");
        if (command.toObject) {
            engine::SceneObject* o = find(command.path);
            // Gone on the way: the car reached it (a destination goes when entered).
            if (!o || o->destroyPending()) {
                engine.input().setAxis("Horizontal", 0.f);
                return std::nullopt;
            }
            target = o->position();
        }
        if (Steer(engine, *car, target, command.within, command.stop)) {
            // The neutral axes reach the car in the next frame.
            engine.runFrame();
            return std::nullopt;
        }
        engine.runFrame();
    }
    engine.input().setAxis("Horizontal", 0.f);
    engine.input().setAxis("Vertical", 0.f);
    // The last frame may have removed the car, so the pointer from the loop is not reused for the
    // message.
    car = FindPlayerCar(engine);
    if (!car) return std::string("no player car to drive");
    const engine::Vec3 p = car->object()->position();
    return fmt::format(
        "the car did not get within {} of ({:.1f}, {:.1f}) in {} s; it is at "
        "({:.2f}, {:.2f}, {:.2f}) at {:.1f} km/h",
        command.within, target.x, target.z, command.seconds, p.x, p.y, p.z, car->speed());
}

std::optional<std::string> Autopilot::Hold(engine::Engine& engine, int key, double seconds) {
    const double until = engine.time().time() + seconds;
    const double limit = FrameLimit(engine, seconds);
    // Pressed before the first frame so that frame already sees it, and released on both ways out.
    // With 0 seconds no frame runs at all.
    engine.input().setKey(key, true);
    for (double frames = 0; engine.time().time() < until; ++frames) {
        if (frames >= limit) {
            engine.input().setKey(key, false);
            return fmt::format("scaled time hardly moves; the key was held for {} frames", frames);
        }
        engine.runFrame();
    }
    engine.input().setKey(key, false);
    return std::nullopt;
}
