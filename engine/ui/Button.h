#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

/// A clickable control with a list of bound operations. On the pointer path it clicks on a
/// release over itself that follows a press on itself.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Image> image;
    std::vector<std::function<void()>> onClick;

    /// True when a player could press it now: active, enabled, interactable, and every
    /// panel group above it interactable.
    bool canBeClicked() const;
    /// A player's click: runs the bound operations when `canBeClicked()`.
    bool click();
    /// Runs the bound operations regardless (for code that presses a button on purpose).
    void invokeOnClick();

    void onPointerClick(const PointerEvent& event) override;
};

}  // namespace engine
