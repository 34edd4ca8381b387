#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/PointerInput.h"

namespace engine {

class Camera;
class FrameSource;

/// The physics world plugs in here; the engine drives it inside the fixed steps.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    /// Moves kinematic bodies to their objects, steps once, writes dynamic bodies back.
    virtual void step(float dt) = 0;
    /// Trigger and collision callbacks of the step just taken.
    virtual void deliverContacts() = 0;
};

/// A template for cloning an object tree: a builder that fills a fresh root object.
struct ObjectTemplate {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

struct EngineSettings {
    /// Frame time of a headless run, in unscaled seconds.
    float frameTime = 1.f / 60.f;
    float fixedStep = 0.02f;
    int maxFixedStepsPerFrame = 8;
    /// Immediate-mode GUI passes a frame (a windowed run may add one per input event).
    int guiPassesPerFrame = 1;
    /// Preference file; empty keeps preferences in memory only.
    std::filesystem::path preferencesPath;
};

/// The engine: owns time, input, preferences, scenes and the scheduler, and runs the frame
/// in the fixed order (input, fixed steps, start and update, routines, late update, GUI,
/// end of frame). One engine is current at a time; game code reaches it through `current()`.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool hasCurrent();

    Time& time() { return time_; }
    Input& input() { return input_; }
    Preferences& preferences() { return preferences_; }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    PointerInput& pointer() { return pointer_; }
    /// The immediate-mode GUI; its command list holds the current frame's passes.
    ImmediateGui& gui() { return gui_; }
    const EngineSettings& settings() const { return settings_; }
    void setFrameTime(float seconds) { settings_.frameTime = seconds; }

    // The frame.
    void runFrame();
    void runFrame(float unscaledDelta);
    void runFrames(int count);
    /// Runs frames until this much scaled game time has passed (at least one frame).
    void runSeconds(double scaledSeconds);

    // Objects.
    /// A new root object in the active scene.
    SceneObject* createObject(std::string name);
    SceneObject* createObject(std::string name, SceneObject* parent);
    SceneObject* instantiate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    /// Destroys at the end of the frame (children with it).
    void destroy(SceneObject* object);
    void destroy(Component* component);
    /// Moves a root object into the scene that survives scene loads.
    void keepAcrossLoads(SceneObject* object);
    /// First active object of that name in the open scenes (the surviving scene included).
    SceneObject* findObject(std::string_view name);
    /// First component of type T on an active object of the open scenes.
    template <typename T>
    T* findFirst();
    template <typename T>
    std::vector<T*> findAll();
    /// The first enabled camera tagged "MainCamera".
    Camera* mainCamera();

    // Screen and drawing.
    /// The window's drawable size in pixels (1280 x 720 headless).
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }
    /// Quality level 0..2 (0 no shadows and a short draw distance, 1 shadows, 2 shadows and
    /// the full draw distance); the renderer reads it each frame.
    int qualityLevel() const { return qualityLevel_; }
    void setQualityLevel(int level) { qualityLevel_ = level < 0 ? 0 : (level > 2 ? 2 : level); }
    /// The renderer that draws frames, when there is one (none headless).
    void setFrameSource(FrameSource* source) { frameSource_ = source; }
    FrameSource* frameSource() const { return frameSource_; }

    // Audio.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v) { listenerVolume_ = v; }

    // Application.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return appPaused_; }
    void quit();
    bool quitRequested() const { return quitRequested_; }
    /// Opening a link is the window's job; the engine records and logs it.
    void openUrl(std::string url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Extension points.
    void setPhysics(std::unique_ptr<PhysicsStepper> physics) { physics_ = std::move(physics); }
    PhysicsStepper* physics() { return physics_.get(); }
    /// Called at the very end of each frame (platform services deliver callbacks here).
    int addFrameEndHook(std::function<void()> hook);
    void removeFrameEndHook(int id);
    /// Called in each GUI pass of a frame, after the components' `onGUI`.
    int addGuiHook(std::function<void()> hook);
    void removeGuiHook(int id);

    // Lifecycle internals used by objects, components and scenes.
    void componentAdded(Component* c);
    void objectActivated(SceneObject* o);
    void objectDeactivated(SceneObject* o);
    void componentEnabledChanged(Component* c);
    void activateScene(Scene& scene);
    void destroyNow(SceneObject* o);
    void destroyNow(Component* c);
    void registerCamera(Camera* c);
    void unregisterCamera(Camera* c);
    /// Creation of components added inside a batch waits for the batch to end.
    void beginBatch();
    void endBatch();

private:
    void createComponent(Component* c);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void addToLists(Component* c);
    void removeFromLists(Component* c);
    void runStarts();
    void runGuiPass();
    void processDestroys();
    void runDestroyCallbacks(SceneObject* o);
    static void retireTree(SceneObject* o);
    static void freeRetired(std::vector<SceneObject*>& retired);
    void compactLists();
    void collectActive(SceneObject* o, std::vector<Component*>& out);
    static std::vector<Ref<Component>> subtreeComponents(SceneObject* o);
    void createThenEnable(const std::vector<Ref<Component>>& components);
    template <typename F>
    void forEachOpenObject(F&& f);
    /// The scenes that queries search: the open ones (the untitled one while none is open),
    /// then the surviving one.
    template <typename F>
    void forEachQueriedScene(F&& f);

    EngineSettings settings_;
    Time time_;
    Input input_;
    Preferences preferences_;
    Scheduler scheduler_;
    PointerInput pointer_;
    ImmediateGui gui_;
    SceneManager scenes_;
    std::unique_ptr<PhysicsStepper> physics_;
    double fixedAccumulator_ = 0.0;

    std::vector<Component*> updateList_, fixedList_, lateList_, guiList_;
    bool listsDirty_ = false;
    std::vector<Ref<Component>> startPending_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<SceneObject>> keepOnActivation_;
    std::vector<Camera*> cameras_;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> batch_;
    // A hook may add or remove hooks while it runs: a deque keeps the running one in place,
    // and removals made during a pass only mark the hook (id 0) until the pass ends.
    using HookList = std::deque<std::pair<int, std::function<void()>>>;
    void runHooks(HookList& hooks);
    void removeHook(HookList& hooks, int id);
    HookList frameEndHooks_, guiHooks_;
    int nextHookId_ = 1;
    int hookPasses_ = 0;
    bool hooksMarked_ = false;

    float listenerVolume_ = 1.f;
    Vec2 screenSize_{1280.f, 720.f};
    int qualityLevel_ = 2;
    FrameSource* frameSource_ = nullptr;
    bool appPaused_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    Engine* previous_ = nullptr;
};

// Shortcuts for game code.
inline Engine& engine() {
    return Engine::current();
}
inline Time& time() {
    return Engine::current().time();
}
inline Input& input() {
    return Engine::current().input();
}
inline Preferences& prefs() {
    return Engine::current().preferences();
}
inline SceneManager& scenes() {
    return Engine::current().scenes();
}

template <typename F>
void Engine::forEachQueriedScene(F&& f) {
    if (scenes_.openScenes().empty()) f(scenes_.activeScene());
    for (auto& s : scenes_.openScenes()) f(*s);
    f(scenes_.persistentScene());
}

template <typename F>
void Engine::forEachOpenObject(F&& f) {
    std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
        f(o);
        for (std::size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
    };
    forEachQueriedScene([&](Scene& s) {
        for (auto& r : s.roots()) walk(r.get());
    });
}

template <typename T>
T* Engine::findFirst() {
    T* found = nullptr;
    forEachQueriedScene([&](Scene& s) {
        for (auto& r : s.roots()) {
            if (found) return;
            found = r->getComponentInChildren<T>();
        }
    });
    return found;
}

template <typename T>
std::vector<T*> Engine::findAll() {
    std::vector<T*> out;
    forEachQueriedScene([&](Scene& s) {
        for (auto& r : s.roots())
            for (T* t : r->getComponentsInChildren<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace engine
