#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// Parameters and a small state machine per layer. A scene sets up states and transitions;
/// transitions fire on parameter conditions (and, optionally, when the state has run its
/// length) and take `duration` seconds during which the target is already current.
class Animator : public Component {
public:
    enum class Compare { IsTrue, IsFalse, Greater, Less };
    struct Condition {
        std::string parameter;
        Compare compare = Compare::IsTrue;
        float threshold = 0.f;
    };
    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        float duration = 0.f;
        bool afterStateLength = false;
    };
    struct State {
        std::string name;
        float length = 1.f;
    };

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    void addState(std::string name, float length = 1.f, int layer = 0);
    void addTransition(Transition transition, int layer = 0);
    void play(std::string_view state, int layer = 0);
    /// Name of the current state of a layer, empty when the layer has none.
    const std::string& currentStateName(int layer = 0) const;
    float stateTime(int layer = 0) const;
    bool inTransition(int layer = 0) const;

    /// Hand targets for the inverse-kinematics pass.
    struct IkGoal {
        float weight = 0.f;
        float position[3] = {0.f, 0.f, 0.f};
    };
    IkGoal& ikGoal(int goal) { return ik_[goal]; }

    void onLateUpdate() override;

private:
    struct Layer {
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::string current;
        float time = 0.f;
        float transitionLeft = 0.f;
    };
    bool holds(const Condition& c) const;
    Layer& layer(int index);
    const State* findState(const Layer& l, std::string_view name) const;

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::vector<Layer> layers_;
    std::map<int, IkGoal> ik_;
};

}  // namespace engine
