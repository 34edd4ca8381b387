/*
 * Turns load requests into open, activated scenes. loadScene and loadSceneAsync only record a
 * request; endOfFrame carries it out, first the pending swap, then one slice of each background
 * load. openNow takes the same path of buildScene and activate at once. The active scene falls
 * back to the untitled one while none is open.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      persistent_(std::make_unique<Scene>("SurvivesLoads", -1)),
      untitled_(std::make_unique<Scene>("Untitled", -1)) {
    // These two scenes do not pass through activate, so they are marked here. They also stay out
    // of open_; a replacing load empties the untitled scene but leaves the persistent one alone.
    persistent_->setActivated(true);
    untitled_->setActivated(true);
}

SceneManager::~SceneManager() = default;

void SceneManager::setBuild(std::vector<SceneDefinition> build) {
    build_ = std::move(build);
}

std::optional<std::string> SceneManager::sceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuild()) return std::nullopt;
    return build_[static_cast<std::size_t>(buildIndex)].name;
}

int SceneManager::buildIndexOf(std::string_view name) const {
    // With duplicate names the first entry wins.
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::knownIndexOf(std::string_view name) const {
    int index = buildIndexOf(name);
    if (index < 0) Log::error("Scene '{}' couldn't be loaded because it is not in the build", name);
    return index;
}

Scene& SceneManager::activeScene() {
    return active_ ? *active_ : *untitled_;
}

bool SceneManager::loadScene(std::string_view name) {
    int index = knownIndexOf(name);
    if (index < 0) return false;
    // There is one slot: a later request in the same frame replaces this one.
    pendingSwap_ = index;
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    if (!sceneNameAt(buildIndex)) {
        Log::error("Scene with build index {} couldn't be loaded because it is not in the build",
                   buildIndex);
        return false;
    }
    pendingSwap_ = buildIndex;
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view name,
                                                                 LoadMode mode) {
    int index = knownIndexOf(name);
    if (index < 0) return nullptr;
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::string(name);
    op->buildIndex_ = index;
    op->additive_ = mode == LoadMode::Additive;
    async_.push_back(op);
    return op;
}

std::unique_ptr<Scene> SceneManager::buildScene(int buildIndex) {
    // The index is not checked here; the loading calls check it before they record or use it.
    const SceneDefinition& def = build_[static_cast<std::size_t>(buildIndex)];
    auto scene = std::make_unique<Scene>(def.name, buildIndex);
    if (def.build) def.build(*scene);
    return scene;
}

void SceneManager::unloadAll() {
    // Detach the list and clear active_ before destroying anything, so code that runs during
    // destruction gets the untitled scene from activeScene(), not one being torn down.
    auto closing = std::move(open_);
    open_.clear();
    active_ = nullptr;
    for (auto& s : closing) {
        // Destroy back to front so later objects, which may refer to earlier ones, go first.
        while (!s->roots().empty()) engine_.destroyNow(s->rootStorage().back().get());
    }
    while (!untitled_->roots().empty()) engine_.destroyNow(untitled_->rootStorage().back().get());
}

void SceneManager::activate(std::unique_ptr<Scene> scene, LoadMode mode) {
    // Must come before the push below, or the new scene would be destroyed with the old ones.
    if (mode == LoadMode::Replace) unloadAll();
    Scene* raw = scene.get();
    open_.push_back(std::move(scene));
    // An additive load becomes active only when no scene is.
    if (mode == LoadMode::Replace || !active_) active_ = raw;
    engine_.activateScene(*raw);
    engine_.preferences().save();
}

Scene& SceneManager::openNow(std::string_view name) {
    int index = knownIndexOf(name);
    if (index < 0) return activeScene();
    activate(buildScene(index), LoadMode::Replace);
    return activeScene();
}

void SceneManager::endOfFrame() {
    if (pendingSwap_) {
        int index = *pendingSwap_;
        // Cleared before activation, so a loadScene call made while the new scene starts is kept
        // for the next frame's end.
        pendingSwap_.reset();
        activate(buildScene(index), LoadMode::Replace);
    }
    // One slice of each background load, oldest first.
    auto ops = async_;
    // Iterates over a copy: activation may start further loads, which would grow async_ during the
    // loop. Those get their first slice next frame.
    for (auto& op : ops) {
        if (op->cancelled_ || op->done_) continue;
        const SceneDefinition& def = build_[static_cast<std::size_t>(op->buildIndex_)];
        int steps = std::max(1, def.preparationSteps);
        if (op->stepsDone_ < steps) {
            // The whole scene is built in the first slice; later slices only advance progress.
            // With 3 steps it reads 0.3, 0.6, 0.9, and activation comes in the fourth call at the
            // earliest.
            if (op->stepsDone_ == 0) op->scene_ = buildScene(op->buildIndex_);
            ++op->stepsDone_;
            // Exactly 0.9 once prepared: callers compare with it.
            op->progress_ = op->stepsDone_ == steps ? 0.9f
                                                    : 0.9f * static_cast<float>(op->stepsDone_) /
                                                          static_cast<float>(steps);
            continue;
        }
        if (!op->allowActivation_) continue;
        activate(std::move(op->scene_), op->additive_ ? LoadMode::Additive : LoadMode::Replace);
        op->progress_ = 1.f;
        op->done_ = true;
    }
    async_.erase(std::remove_if(async_.begin(), async_.end(),
                                [](const auto& op) {
                                    // A caller may still hold the operation, so the prepared scene
                                    // is freed here and not with the last reference.
                                    if (op->cancelled_) op->scene_.reset();
                                    return op->cancelled_ || op->done_;
                                }),
                 async_.end());
}

}  // namespace engine
