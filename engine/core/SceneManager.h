#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Engine;

enum class LoadMode { Replace, Additive };

/// The build list, the open scenes and the three ways to load. Swaps happen at the end of
/// the frame; background loads advance one slice per frame.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void setBuild(std::vector<SceneDefinition> build);
    int sceneCountInBuild() const { return static_cast<int>(build_.size()); }
    /// Name at a build index, or nothing past either end.
    std::optional<std::string> sceneNameAt(int buildIndex) const;
    int buildIndexOf(std::string_view name) const;

    /// The active scene: the one the last replacing load opened (an empty one before any).
    Scene& activeScene();
    const std::vector<std::unique_ptr<Scene>>& openScenes() const { return open_; }
    /// Objects that survive scene loads live here.
    Scene& persistentScene() { return *persistent_; }
    /// Calls `f` with each scene in the order they are drawn and hit: the open ones (the
    /// active one when none is open), then the persistent scene, over them all.
    template <typename F>
    void forEachInDrawOrder(F&& f) {
        if (open_.empty()) f(activeScene());
        for (const auto& scene : open_) f(*scene);
        f(*persistent_);
    }

    /// Synchronous load replacing the open scenes at the end of this frame. An unknown name
    /// logs an error and changes nothing; returns whether the load was accepted.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    /// Background load; null (with an error line) for a scene not in the build.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name,
                                                       LoadMode mode = LoadMode::Replace);
    std::size_t pendingLoads() const { return async_.size(); }

    /// Frame step 7, after pending destroys.
    void endOfFrame();

    /// Opens a scene at once (for tests and start-up): builds and activates it.
    Scene& openNow(std::string_view name);

private:
    /// The build index of a scene to load, or -1 after logging that it is not in the build.
    int knownIndexOf(std::string_view name) const;
    std::unique_ptr<Scene> buildScene(int buildIndex);
    void activate(std::unique_ptr<Scene> scene, LoadMode mode);
    void unloadAll();

    Engine& engine_;
    std::vector<SceneDefinition> build_;
    std::vector<std::unique_ptr<Scene>> open_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> untitled_;
    Scene* active_ = nullptr;
    std::optional<int> pendingSwap_;
    std::vector<std::shared_ptr<SceneLoadOperation>> async_;
};

}  // namespace engine
