#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/FigurePose.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

/// Parameters and a small state machine per layer. A scene sets up states and transitions;
/// transitions fire on parameter conditions (and, optionally, when the state has run its
/// length) and take `duration` seconds during which the target is already current. A state
/// may carry an opacity (a UI panel's fade), blended over a transition from the state it left.
class Animator;

/// Implemented by components that set the animator's goals in its inverse-kinematics pass.
class AnimatorIkHandler {
public:
    virtual ~AnimatorIkHandler() = default;
    virtual void onAnimatorIK(Animator& animator, int layer) = 0;
};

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
        float opacity = 1.f;
    };

    /// Run on unscaled time: a UI panel's fade goes on while the game is frozen.
    bool unscaledTime = false;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    void addState(std::string name, float length = 1.f, int layer = 0);
    void addState(State state, int layer = 0);
    bool hasState(std::string_view name, int layer = 0) const;
    void addTransition(Transition transition, int layer = 0);
    void play(std::string_view state, int layer = 0);
    /// Name of the current state of a layer, empty when the layer has none.
    const std::string& currentStateName(int layer = 0) const;
    float stateTime(int layer = 0) const;
    bool inTransition(int layer = 0) const;
    /// The state the running transition left, empty when none runs.
    const std::string& previousStateName(int layer = 0) const;
    /// How far the running transition is, 0 to 1; 1 when none runs.
    float transitionProgress(int layer = 0) const;
    /// The current state's opacity, blended from the previous state's while a transition runs.
    float opacity(int layer = 0) const;

    /// Goals of the inverse-kinematics pass. Components on the animator's object that
    /// implement `AnimatorIkHandler` set them in `onAnimatorIK`, right after the evaluation;
    /// the figure's parts are then posed by the state and bent toward the goals.
    enum class Goal { LeftHand = 0, RightHand = 1 };
    struct IkGoal {
        float positionWeight = 0.f;
        Vec3 position{0.f};
        float rotationWeight = 0.f;
        Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    struct LookAt {
        float weight = 0.f;
        float bodyWeight = 0.f;
        float headWeight = 1.f;
        float eyesWeight = 0.f;
        float clampWeight = 0.5f;
        Vec3 position{0.f};
    };
    void setIKPositionWeight(Goal goal, float weight) { goal_(goal).positionWeight = weight; }
    void setIKPosition(Goal goal, const Vec3& position) { goal_(goal).position = position; }
    void setIKRotationWeight(Goal goal, float weight) { goal_(goal).rotationWeight = weight; }
    void setIKRotation(Goal goal, const Quat& rotation) { goal_(goal).rotation = rotation; }
    void setLookAtWeight(float weight, float body = 0.f, float head = 1.f, float eyes = 0.f,
                         float clamp = 0.5f);
    void setLookAtPosition(const Vec3& position) { lookAt_.position = position; }
    const IkGoal& ikGoal(Goal goal) const { return goals_[static_cast<int>(goal)]; }
    const LookAt& lookAt() const { return lookAt_; }

    /// Named state machines ("Person") that scenes pick by name; the game registers them.
    using ControllerSetup = std::function<void(Animator&)>;
    static void registerController(std::string name, ControllerSetup setup);
    /// Sets up the named controller; false (nothing changed) when no such one exists.
    bool useController(std::string_view name);

    void onLateUpdate() override;

private:
    struct Layer {
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::string current;
        std::string previous;
        float time = 0.f;
        float transitionLeft = 0.f;
        float transitionLength = 0.f;
        bool settled = false;
    };
    void evaluate();
    void unsettle();
    bool holds(const Condition& c) const;
    Layer& layer(int index);
    const Layer* findLayer(int index) const;
    const State* findState(const Layer& l, std::string_view name) const;

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::vector<Layer> layers_;
    IkGoal& goal_(Goal goal) { return goals_[static_cast<int>(goal)]; }
    void runIkPass();

    IkGoal goals_[2];
    LookAt lookAt_;
    FigurePose pose_;
    std::vector<Ref<Component>> handlers_;
    std::size_t handlersFor_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
