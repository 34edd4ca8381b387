#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene;

/// One entry of a build: the scene's name, its builder, and how many per-frame slices its
/// background preparation takes (so progress values are exact in tests).
struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
    int preparationSteps = 3;
};

/// An open scene: it owns its root objects. A scene being prepared in the background holds
/// objects that receive no callbacks until it is activated.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool activated() const { return activated_; }

    /// A new root object. In an activated scene its components are created as they are added.
    SceneObject* createObject(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    /// Depth-first search by name among active objects.
    SceneObject* findActive(std::string_view name) const;

    // Engine internals.
    std::vector<std::unique_ptr<SceneObject>>& rootStorage() { return roots_; }
    void setActivated(bool a) { activated_ = a; }

private:
    std::string name_;
    int buildIndex_ = -1;
    bool activated_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

/// A background scene load. Progress runs 0 to 0.9 while preparing, holds at 0.9 until
/// activation is allowed, and the load is done once the scene has been activated.
class SceneLoadOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    /// Abandons the load; a prepared scene that was never activated is discarded.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    const std::string& sceneName() const { return name_; }
    bool additive() const { return additive_; }

private:
    friend class SceneManager;
    std::string name_;
    int buildIndex_ = -1;
    bool additive_ = false;
    float progress_ = 0.f;
    bool done_ = false;
    bool allowActivation_ = true;
    bool cancelled_ = false;
    int stepsDone_ = 0;
    std::unique_ptr<Scene> scene_;
};

}  // namespace engine
