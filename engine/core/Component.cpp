/*
 * Passes a component's timing requests to the current engine's scheduler, with the component as
 * owner, and keeps its enabled flag and owner pointer. Calls that start work or ask by tag need a
 * current engine.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

Component::~Component() = default;

void Component::attach(SceneObject* owner, std::uint8_t callbacks) {
    object_ = owner;
    state_.callbacks = callbacks;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an engine the flag still changes; only the notice is skipped.
    if (Engine::hasCurrent()) Engine::current().componentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    // The tests run left to right, so a component not yet attached gives false.
    return enabled_ && object_ && object_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
    return Engine::current().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    if (id) Engine::current().scheduler().stop(id);
}

void Component::stopAllRoutines() {
    // With no routines listed the engine is not touched, so this works without one.
    if (!state_.routines.empty()) Engine::current().scheduler().stopAll(*this);
}

void Component::scheduleInvoke(std::function<void()> fn, float seconds, std::uint32_t tag) {
    Engine::current().scheduler().invoke(*this, std::move(fn), seconds, tag);
}

void Component::cancelInvokes() {
    if (!state_.invokes.empty()) Engine::current().scheduler().cancelInvokes(*this);
}

void Component::cancelInvokeTag(std::uint32_t tag) {
    Engine::current().scheduler().cancelInvoke(*this, tag);
}

bool Component::isInvoking() const {
    return !state_.invokes.empty();
}

bool Component::isInvokingTag(std::uint32_t tag) const {
    return Engine::current().scheduler().isInvoking(*this, tag);
}

}  // namespace engine
