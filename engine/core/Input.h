#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

/// Key codes: printable keys are their lower-case ASCII code.
namespace key {
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Return = 13;
inline constexpr int Up = 273;
inline constexpr int Down = 274;
inline constexpr int Right = 275;
inline constexpr int Left = 276;
inline constexpr int F1 = 282;
inline constexpr int F10 = 291;
inline constexpr int F15 = 296;
}  // namespace key

/// Input state of the current frame. Feeding calls (from the window, a test or a script)
/// take effect at the next frame's input step, so a whole frame sees one consistent state.
class Input {
public:
    bool key(int code) const { return held_.count(code) != 0; }
    bool keyDown(int code) const { return down_.count(code) != 0; }
    bool keyUp(int code) const { return up_.count(code) != 0; }
    bool anyKey() const { return !held_.empty(); }
    bool anyKeyDown() const { return !down_.empty(); }
    float axis(std::string_view name) const;

    // Feeding.
    void setKey(int code, bool held);
    /// Down in the next frame, released in the frame after.
    void pressKey(int code);
    void setAxis(std::string_view name, float value);

    /// Whether the arrow keys steer and throttle beside WASD (a view that pans with them,
    /// such as the orbit camera, turns this off while it is shown).
    bool arrowKeysDrive() const { return arrowKeysDrive_; }
    void setArrowKeysDrive(bool drive) { arrowKeysDrive_ = drive; }

    /// Frame step 1.
    void beginFrame();

private:
    /// "Horizontal" and "Vertical" from WASD and, unless a view takes them, the arrows;
    /// written only when the keys change them, so axes a script or a touch control sets
    /// are not overwritten every frame.
    void applyDrivingKeys();

    bool arrowKeysDrive_ = true;
    float keyHorizontal_ = 0.f, keyVertical_ = 0.f;
    std::set<int> held_, down_, up_;
    std::map<int, bool> pending_;
    std::set<int> releaseNext_, releaseDue_;
    std::set<int> pressAfterRelease_;  // pressed again while still down from a press
    std::map<std::string, float, std::less<>> axes_, pendingAxes_;
};

}  // namespace engine
