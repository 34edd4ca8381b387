#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"

namespace engine {

void Animator::setBool(std::string_view name, bool value) {
    bools_.insert_or_assign(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::setFloat(std::string_view name, float value) {
    floats_.insert_or_assign(std::string(name), value);
}

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

bool Animator::hasParameter(std::string_view name) const {
    return bools_.count(name) || floats_.count(name);
}

Animator::Layer& Animator::layer(int index) {
    if (index < 0) index = 0;
    if (static_cast<std::size_t>(index) >= layers_.size())
        layers_.resize(static_cast<std::size_t>(index) + 1);
    return layers_[static_cast<std::size_t>(index)];
}

void Animator::addState(std::string name, float length, int layerIndex) {
    Layer& l = layer(layerIndex);
    if (l.current.empty()) l.current = name;  // the first state is the default
    l.states.push_back({std::move(name), length});
}

void Animator::addTransition(Transition transition, int layerIndex) {
    layer(layerIndex).transitions.push_back(std::move(transition));
}

void Animator::play(std::string_view state, int layerIndex) {
    Layer& l = layer(layerIndex);
    l.current = std::string(state);
    l.time = 0.f;
    l.transitionLeft = 0.f;
}

const std::string& Animator::currentStateName(int layerIndex) const {
    static const std::string kNone;
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers_.size()) return kNone;
    return layers_[static_cast<std::size_t>(layerIndex)].current;
}

float Animator::stateTime(int layerIndex) const {
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers_.size()) return 0.f;
    return layers_[static_cast<std::size_t>(layerIndex)].time;
}

bool Animator::inTransition(int layerIndex) const {
    if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers_.size()) return false;
    return layers_[static_cast<std::size_t>(layerIndex)].transitionLeft > 0.f;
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

void Animator::onLateUpdate() {
    float dt = Engine::current().time().deltaTime();
    for (Layer& l : layers_) {
        l.time += dt;
        if (l.transitionLeft > 0.f) {
            l.transitionLeft -= dt;
            continue;
        }
        const State* cur = findState(l, l.current);
        for (const Transition& t : l.transitions) {
            if (!t.from.empty() && t.from != l.current) continue;
            if (t.to == l.current) continue;
            if (t.afterStateLength && (!cur || l.time < cur->length)) continue;
            bool ok = true;
            for (const Condition& c : t.conditions) ok = ok && holds(c);
            if (!ok) continue;
            l.current = t.to;
            l.time = 0.f;
            l.transitionLeft = t.duration;
            break;
        }
    }
}

}  // namespace engine
