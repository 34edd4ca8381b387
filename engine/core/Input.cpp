#include "engine/core/Input.h"

namespace engine {

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.f : it->second;
}

void Input::setKey(int code, bool held) {
    pending_[code] = held;
}

void Input::pressKey(int code) {
    // Still down from an earlier press: release it first, or the second press would be lost.
    if (releaseDue_.count(code) && held_.count(code)) {
        pressAfterRelease_.insert(code);
        return;
    }
    pending_[code] = true;
    releaseNext_.insert(code);
}

void Input::setAxis(std::string_view name, float value) {
    pendingAxes_.insert_or_assign(std::string(name), value);
}

void Input::beginFrame() {
    down_.clear();
    up_.clear();
    std::map<int, bool> changes;
    changes.swap(pending_);
    // Presses from the previous frame release now unless held again.
    for (int code : releaseDue_) {
        if (!changes.count(code) && held_.count(code)) changes[code] = false;
    }
    releaseDue_.swap(releaseNext_);
    releaseNext_.clear();
    for (auto& [code, held] : changes) {
        bool was = held_.count(code) != 0;
        if (held && !was) {
            held_.insert(code);
            down_.insert(code);
        } else if (!held && was) {
            held_.erase(code);
            up_.insert(code);
        }
    }
    std::set<int> again;
    again.swap(pressAfterRelease_);
    for (int code : again) pressKey(code);
    applyDrivingKeys();
    // Set in the same frame, an explicit axis wins over the keys.
    for (auto& [name, value] : pendingAxes_) axes_.insert_or_assign(name, value);
    pendingAxes_.clear();
}

void Input::applyDrivingKeys() {
    auto held = [&](int arrow, int letter) {
        return held_.count(letter) || (arrowKeysDrive_ && held_.count(arrow));
    };
    // Opposite keys cancel.
    const float horizontal =
        (held(key::Right, 'd') ? 1.f : 0.f) - (held(key::Left, 'a') ? 1.f : 0.f);
    const float vertical = (held(key::Up, 'w') ? 1.f : 0.f) - (held(key::Down, 's') ? 1.f : 0.f);
    if (horizontal != keyHorizontal_) axes_.insert_or_assign("Horizontal", horizontal);
    if (vertical != keyVertical_) axes_.insert_or_assign("Vertical", vertical);
    keyHorizontal_ = horizontal;
    keyVertical_ = vertical;
}

}  // namespace engine
