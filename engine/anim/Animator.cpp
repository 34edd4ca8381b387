/*
 * Runs a component's layered state machines and then poses the object's figure from the result.
 * Setters store parameters and mark the layers unsettled; once a frame the late update advances
 * each layer's clock, fades or fires at most one transition, then lets the object's IK handlers
 * set goals. Layer 0's state and time drive the figure's pose, and the goals bend it afterwards.
 * Named controller setups live in a registry shared by all animators and rebuild an animator's
 * layers on request.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

// Conditions in any layer may read the parameter, so every layer is looked at again, even when the
// value stays the same.
void Animator::setBool(std::string_view name, bool value) {
    unsettle();
    bools_.insert_or_assign(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::setFloat(std::string_view name, float value) {
    unsettle();
    floats_.insert_or_assign(std::string(name), value);
}

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

bool Animator::hasParameter(std::string_view name) const {
    return bools_.count(name) || floats_.count(name);
}

// Creates layers on demand: index 2 on an empty animator makes layers 0, 1 and 2, and a negative
// index means layer 0. Growing can move the layers, so a reference from an earlier call must not
// be kept across it.
Animator::Layer& Animator::layer(int index) {
    if (index < 0) index = 0;
    if (static_cast<std::size_t>(index) >= layers_.size())
        layers_.resize(static_cast<std::size_t>(index) + 1);
    return layers_[static_cast<std::size_t>(index)];
}

const Animator::Layer* Animator::findLayer(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= layers_.size()) return nullptr;
    return &layers_[static_cast<std::size_t>(index)];
}

void Animator::addState(std::string name, float length, int layerIndex) {
    addState(State{std::move(name), length}, layerIndex);
}

void Animator::addState(State state, int layerIndex) {
    Layer& l = layer(layerIndex);
    // The name has to be copied before the state is moved from on the next line.
    if (l.current.empty()) l.current = state.name;  // the first state is the default
    l.states.push_back(std::move(state));
}

bool Animator::hasState(std::string_view name, int layerIndex) const {
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers_.size()) return false;
    return findState(layers_[static_cast<std::size_t>(layerIndex)], name) != nullptr;
}

// Order of adding is priority: evaluate() takes the first transition that fits.
void Animator::addTransition(Transition transition, int layerIndex) {
    layer(layerIndex).transitions.push_back(std::move(transition));
    layer(layerIndex).settled = false;
}

// A hard cut: a running fade is dropped and the state's time restarts, even if that state was
// already current. The name is not checked against the layer's states.
void Animator::play(std::string_view state, int layerIndex) {
    Layer& l = layer(layerIndex);
    l.current = std::string(state);
    l.previous.clear();
    l.time = 0.f;
    l.transitionLeft = 0.f;
    l.transitionLength = 0.f;
    l.settled = false;
}

const std::string& Animator::currentStateName(int layerIndex) const {
    // The result is a reference, so a missing layer needs a string that outlives the call.
    static const std::string kNone;
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers_.size()) return kNone;
    return layers_[static_cast<std::size_t>(layerIndex)].current;
}

float Animator::stateTime(int layerIndex) const {
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers_.size()) return 0.f;
    return layers_[static_cast<std::size_t>(layerIndex)].time;
}

bool Animator::inTransition(int layerIndex) const {
    const Layer* l = findLayer(layerIndex);
    return l && l->transitionLeft > 0.f;
}

const std::string& Animator::previousStateName(int layerIndex) const {
    static const std::string kNone;
    const Layer* l = findLayer(layerIndex);
    return l && l->transitionLeft > 0.f ? l->previous : kNone;
}

// With a length of 0.5 s and 0.125 s left this gives 1 - 0.25 = 0.75.
float Animator::transitionProgress(int layerIndex) const {
    const Layer* l = findLayer(layerIndex);
    if (!l || l->transitionLeft <= 0.f || l->transitionLength <= 0.f) return 1.f;
    return std::clamp(1.f - l->transitionLeft / l->transitionLength, 0.f, 1.f);
}

float Animator::opacity(int layerIndex) const {
    const Layer* l = findLayer(layerIndex);
    if (!l) return 1.f;
    // A name without a State entry counts as fully opaque. Fading from opacity 1 to 0 at progress
    // 0.75 gives 1 + (0 - 1) * 0.75 = 0.25.
    const State* to = findState(*l, l->current);
    const float target = to ? to->opacity : 1.f;
    if (l->transitionLeft <= 0.f) return target;
    const State* from = findState(*l, l->previous);
    const float start = from ? from->opacity : 1.f;
    return start + (target - start) * transitionProgress(layerIndex);
}

bool Animator::holds(const Condition& c) const {
    switch (c.compare) {
        case Compare::IsTrue:
            return getBool(c.parameter);
        case Compare::IsFalse:
            return !getBool(c.parameter);
        case Compare::Greater:
            return getFloat(c.parameter) > c.threshold;
        case Compare::Less:
            return getFloat(c.parameter) < c.threshold;
    }
    return false;
}

const Animator::State* Animator::findState(const Layer& l, std::string_view name) const {
    for (const State& s : l.states)
        if (s.name == name) return &s;
    return nullptr;
}

// Evaluation goes first so that the handlers and the pose see this frame's states.
void Animator::onLateUpdate() {
    evaluate();
    runIkPass();
}

void Animator::evaluate() {
    const Time& clock = Engine::current().time();
    const float dt = unscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime();
    for (Layer& l : layers_) {
        // Time also runs during a fade, since the target is already the current state.
        l.time += dt;
        if (l.transitionLeft > 0.f) {
            l.transitionLeft -= dt;
            // What rounding leaves of a whole number of frames is no frame more of fading.
            if (l.transitionLeft <= l.transitionLength * 1e-4f) l.transitionLeft = 0.f;
            // No condition is tested while a fade runs, nor in the frame that ends it; a new
            // transition can fire in the next frame at the earliest.
            continue;
        }
        // Conditions read only parameters (and the state's time, for timed transitions): a
        // layer that found nothing to do stays put until a parameter or its state changes.
        if (l.settled) continue;
        const State* cur = findState(l, l.current);
        bool timed = false, fired = false;
        for (const Transition& t : l.transitions) {
            // Noted before any filter, so a layer with a timed transition from another state also
            // stays unsettled. Time passes without a setter call, so nothing else would wake it.
            timed = timed || t.afterStateLength;
            if (!t.from.empty() && t.from != l.current) continue;
            // Without this, a transition from any state would fire again and again while its
            // conditions hold, resetting the time to 0.
            if (t.to == l.current) continue;
            // When the current name has no State entry its length is unknown, and a timed
            // transition does not fire.
            if (t.afterStateLength && (!cur || l.time < cur->length)) continue;
            bool ok = true;
            for (const Condition& c : t.conditions) ok = ok && holds(c);
            if (!ok) continue;
            // The old name must be saved before it is overwritten; opacity() blends from it.
            l.previous = l.current;
            l.current = t.to;
            l.time = 0.f;
            l.transitionLeft = t.duration;
            l.transitionLength = t.duration;
            fired = true;
            break;
        }
        l.settled = !fired && !timed;
    }
}

void Animator::unsettle() {
    for (Layer& l : layers_) l.settled = false;
}

namespace {
// Built on first use, so controllers can be registered during static initialization. The
// transparent comparison lets a string_view be looked up without making a string.
std::map<std::string, Animator::ControllerSetup, std::less<>>& controllers() {
    static std::map<std::string, Animator::ControllerSetup, std::less<>> all;
    return all;
}
}  // namespace

void Animator::registerController(std::string name, ControllerSetup setup) {
    controllers()[std::move(name)] = std::move(setup);
}

bool Animator::useController(std::string_view name) {
    auto it = controllers().find(name);
    if (it == controllers().end()) return false;
    // Only the layers are replaced; parameters keep their values, and the setup runs before this
    // returns.
    layers_.clear();
    it->second(*this);
    return true;
}

// Of these weights the pose uses only weight times head: 0.8 and 0.5 turn the head 0.4 of the way.
void Animator::setLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    lookAt_.weight = weight;
    lookAt_.bodyWeight = body;
    lookAt_.headWeight = head;
    lookAt_.eyesWeight = eyes;
    lookAt_.clampWeight = clamp;
}

void Animator::runIkPass() {
    SceneObject* self = object();
    // Handlers are looked up each pass: components come and go, and most objects have none.
    if (handlersFor_ != self->components().size()) {
        // Found again only when the object's components change.
        handlersFor_ = self->components().size();
        handlers_.clear();
        for (const auto& c : self->components())
            if (dynamic_cast<AnimatorIkHandler*>(c.get())) handlers_.emplace_back(c.get());
    }
    // Runs at least once, so handlers are called with layer 0 even when the animator has no
    // layers.
    for (std::size_t layerIndex = 0; layerIndex < std::max<std::size_t>(layers_.size(), 1);
         ++layerIndex) {
        for (const Ref<Component>& ref : handlers_) {
            Component* c = ref.get();
            // Checked on each pass because a component can be disabled without the component count
            // changing.
            if (!c || !c->isActiveAndEnabled() || c->engineState().destroyPending) continue;
            dynamic_cast<AnimatorIkHandler*>(c)->onAnimatorIK(*this, static_cast<int>(layerIndex));
        }
    }
    pose_.bind(*self);
    // A figure lacking one of its parts is not posed, though its handlers have already run.
    if (!pose_.bound()) return;
    pose_.poseState(currentStateName(0), stateTime(0));
    const IkGoal& left = goals_[static_cast<int>(Goal::LeftHand)];
    const IkGoal& right = goals_[static_cast<int>(Goal::RightHand)];
    const bool anyGoal = left.positionWeight > 0.f || left.rotationWeight > 0.f ||
                         right.positionWeight > 0.f || right.rotationWeight > 0.f ||
                         lookAt_.weight * lookAt_.headWeight > 0.f;
    if (!anyGoal) return;
    // Must follow poseState(), whose rotations the goals start from, and come before the calls
    // that use the root's cached position and rotation.
    pose_.beginGoals();
    pose_.aimLimb(FigurePose::LeftArm, left.position, left.positionWeight, left.rotation,
                  left.rotationWeight);
    pose_.aimLimb(FigurePose::RightArm, right.position, right.positionWeight, right.rotation,
                  right.rotationWeight);
    pose_.lookAt(lookAt_.position, lookAt_.weight * lookAt_.headWeight);
}

}  // namespace engine
