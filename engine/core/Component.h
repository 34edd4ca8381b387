#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Collider;
struct Collision;

/// Base of every component. The engine calls the hooks below; frame, fixed-step, late and GUI
/// hooks are registered only for classes that override them, so a component without a frame
/// update costs nothing per frame. Hooks must be public so `addComponent` can see overrides.
class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    SceneObject* object() const { return object_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T>
    T* getComponent() const;

    // Lifecycle hooks, in the order the engine calls them.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    /// Each immediate-mode GUI pass (there may be several a frame); draws through
    /// `Engine::gui()`.
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// The application went to the background (true) or returned (false).
    virtual void onApplicationPause(bool /*paused*/) {}

    // Contact hooks (the physics world calls them on both sides).
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionBegin(const Collision& /*collision*/) {}
    virtual void onCollisionEnd(const Collision& /*collision*/) {}

    /// Starts a timed routine owned by this component; its first step runs inside the call.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool hasRoutines() const { return !state_.routines.empty(); }

    /// Calls one of this component's own operations after `seconds` of scaled time.
    template <typename T>
    void invoke(void (T::*operation)(), float seconds) {
        T* self = static_cast<T*>(this);
        scheduleInvoke([self, operation] { (self->*operation)(); }, seconds,
                       operationTag(operation));
    }
    template <typename T>
    void cancelInvoke(void (T::*operation)()) {
        cancelInvokeTag(operationTag(operation));
    }
    void cancelInvokes();
    bool isInvoking() const;
    template <typename T>
    bool isInvoking(void (T::*operation)()) const {
        return isInvokingTag(operationTag(operation));
    }

    // Engine bookkeeping; not for game code.
    enum Callback : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kGui = 8 };
    struct EngineState {
        std::uint8_t callbacks = 0;
        bool created = false;
        bool started = false;
        bool enableCalled = false;
        bool destroyPending = false;
        bool startPending = false;
        std::int32_t updateIndex = -1;
        std::int32_t fixedIndex = -1;
        std::int32_t lateIndex = -1;
        std::int32_t guiIndex = -1;
        std::vector<RoutineId> routines;
        std::vector<std::uint64_t> invokes;
    };
    EngineState& engineState() { return state_; }
    const EngineState& engineState() const { return state_; }
    void attach(SceneObject* owner, std::uint8_t callbacks);

private:
    friend class Scheduler;
    void scheduleInvoke(std::function<void()> fn, float seconds, std::uint32_t tag);
    void cancelInvokeTag(std::uint32_t tag);
    bool isInvokingTag(std::uint32_t tag) const;
    template <typename M>
    static std::uint32_t operationTag(M operation) {
        // Identifies an operation for cancel/isInvoking; only compared with itself.
        std::uint32_t h = 2166136261u;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&operation);
        for (std::size_t i = 0; i < sizeof(M); ++i) h = (h ^ bytes[i]) * 16777619u;
        return h;
    }

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    EngineState state_;
};

/// What game components derive from.
class Behaviour : public Component {};

}  // namespace engine

#include "engine/core/SceneObject.h"

template <typename T>
T* engine::Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}
