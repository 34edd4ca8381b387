/*
 * Runs one scene load at a time as a routine on an object that outlives scene changes. LoadLevel
 * shows a loading scene, loads the target with activation held back, tells the waiting listeners
 * when it is ready and lets it in after ActivateScene. LoadLevelAddictive adds a scene to the
 * current ones and calls listeners at start and end. Both first go through AbandonLoad, and the
 * two routines share Progress, operation_ and loadSerial_.
 */
#include "game/state/KivLoadScreen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/state/SceneNames.h"

engine::Ref<KivLoadScreen> KivLoadScreen::instance;

KivLoadScreen* KivLoadScreen::Instance() {
    if (!instance) {
        engine::Engine& eng = engine::Engine::current();
        engine::SceneObject* holder = eng.createObject("_KivLoadScreen");
        holder->setHiddenInHierarchy(true);
        instance = holder->addComponent<KivLoadScreen>();
        eng.keepAcrossLoads(holder);
    }
    return instance.get();
}

// Raising the serial is what tells a routine, in the middle of calling listeners, that its load
// was replaced. The operation is cancelled before the pointer is dropped, since afterwards it
// could not be reached from here.
void KivLoadScreen::AbandonLoad() {
    ++loadSerial_;
    stopAllRoutines();
    if (operation_) operation_->cancel();
    operation_.reset();
}

void KivLoadScreen::LoadLevel(const std::string& levelName, bool manualSceneActivation,
                              const std::string& customLoadScene) {
    AbandonLoad();
    startRoutine(LoadRoutine(levelName, manualSceneActivation, customLoadScene));
}

void KivLoadScreen::LoadLevel(const std::string& levelName, const std::string& customLoadScene) {
    LoadLevel(levelName, false, customLoadScene);
}

// Only sets a flag that LoadRoutine checks each frame, so the switch happens later, not inside
// this call.
void KivLoadScreen::ActivateScene() {
    _activeScene = true;
}

// Clamps before rounding, and halves go to the even number: 0.5 gives 50 and 0.125 gives 12.
int KivLoadScreen::Percent(float fraction) {
    return engine::math::roundHalfEven(std::clamp(fraction * 100.f, 0.f, 100.f));
}

// Takes its strings by value because the routine runs on over later frames, when the caller's
// strings may be gone.
engine::Routine KivLoadScreen::LoadRoutine(std::string levelName,
                                           [[maybe_unused]] bool manualSceneActivation,
                                           std::string customLoadScene) {
    // 1. Show the loading scene (swapped in at the end of this frame).
    Progress = 0;
    // Drops listeners left from an earlier load; those for this load have to be added after this
    // has run.
    OnStartWaitingEventToActivateScene.clear();
    engine::scenes().loadScene(customLoadScene);
    co_await engine::WaitFrame{};
    // 2. Let the loading scene run one frame.
    co_await engine::WaitFrame{};
    // 3. Start the target in the background, activation held back. Every load waits for
    //    ActivateScene, whatever the caller asked for.
    if (levelName.empty()) {
        engine::Log::error("KivLoadScreen: no scene to load; going to '{}'", SceneNames::MainMenu);
        engine::scenes().loadScene(SceneNames::MainMenu);
        co_return;
    }
    operation_ = engine::scenes().loadSceneAsync(levelName, engine::LoadMode::Replace);
    if (!operation_) {
        // The engine named the missing scene; a loading scene left up would never end.
        engine::scenes().loadScene(SceneNames::MainMenu);
        co_return;
    }
    operation_->setAllowSceneActivation(false);
    // Forgets an ActivateScene made before the target began to load, so an early call does not
    // skip the wait.
    _activeScene = false;
    // 4. and 5.
    for (;;) {
        if (operation_->isDone()) {
            OnStartWaitingEventToActivateScene.clear();
            operation_.reset();
            co_return;
        }
        float p = operation_->progress();
        // While activation is held, 0.9 stands for fully loaded, so the range is stretched to 100:
        // a progress of 0.45 shows as 50.
        if (p < 0.9f) {
            Progress = Percent(p / 0.9f);
            co_await engine::WaitFrame{};
            continue;
        }
        Progress = 100;
        // Activation was already granted on an earlier pass, so only isDone is awaited and the
        // listeners are not called a second time.
        if (operation_->allowSceneActivation()) {
            co_await engine::WaitFrame{};
            continue;
        }
        const unsigned serial = loadSerial_;
        Call(OnStartWaitingEventToActivateScene);
        // A listener that started a new load has abandoned this one, operation and all.
        if (serial != loadSerial_) co_return;
        while (!_activeScene) co_await engine::WaitFrame{};
        operation_->setAllowSceneActivation(true);
        co_await engine::WaitFrame{};
    }
}

void KivLoadScreen::LoadLevelAddictive(const std::string& name) {
    AbandonLoad();
    startRoutine(AddictiveRoutine(name));
}

// Activation is not held back here, so progress is shown unscaled. The end listeners run only when
// the load finishes, and both lists are then emptied, so listeners must be added again for each
// load.
engine::Routine KivLoadScreen::AddictiveRoutine(std::string name) {
    Progress = 0;
    Call(OnStartLoadEventAddictive);
    co_await engine::WaitFrame{};
    operation_ = engine::scenes().loadSceneAsync(name, engine::LoadMode::Additive);
    if (!operation_) co_return;
    for (;;) {
        if (operation_->isDone()) {
            const unsigned serial = loadSerial_;
            Call(OnEndLoadEventAddictive);
            if (serial != loadSerial_) co_return;  // a listener started a new load
            OnStartLoadEventAddictive.clear();
            OnEndLoadEventAddictive.clear();
            operation_.reset();
            co_return;
        }
        Progress = Percent(operation_->progress());
        co_await engine::WaitFrame{};
    }
}

// One counter serves all three lists, so an id is never shared between them, and removing it from
// the wrong list does nothing.
KivLoadScreen::ListenerId KivLoadScreen::Add(Listeners& list, LoadEvent listener) {
    ListenerId id = nextListenerId_++;
    list.emplace_back(id, std::move(listener));
    return id;
}

void KivLoadScreen::Remove(Listeners& list, ListenerId id) {
    std::erase_if(list, [id](const auto& e) { return e.first == id; });
}

void KivLoadScreen::Call(const Listeners& list) {
    // A listener removed by an earlier one in the same call still runs this time.
    auto copy = list;  // a listener may add or remove listeners
    for (auto& [id, listener] : copy)
        if (listener) listener();
}

KivLoadScreen::ListenerId KivLoadScreen::AddOnStartWaitingEventToActivateScene(LoadEvent l) {
    return Add(OnStartWaitingEventToActivateScene, std::move(l));
}
void KivLoadScreen::RemoveOnStartWaitingEventToActivateScene(ListenerId id) {
    Remove(OnStartWaitingEventToActivateScene, id);
}
KivLoadScreen::ListenerId KivLoadScreen::AddOnStartLoadEventAddictive(LoadEvent l) {
    return Add(OnStartLoadEventAddictive, std::move(l));
}
void KivLoadScreen::RemoveOnStartLoadEventAddictive(ListenerId id) {
    Remove(OnStartLoadEventAddictive, id);
}
KivLoadScreen::ListenerId KivLoadScreen::AddOnEndLoadEventAddictive(LoadEvent l) {
    return Add(OnEndLoadEventAddictive, std::move(l));
}
void KivLoadScreen::RemoveOnEndLoadEventAddictive(ListenerId id) {
    Remove(OnEndLoadEventAddictive, id);
}
