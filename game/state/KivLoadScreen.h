#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

/// The process-wide scene loader: shows a loading scene, loads the target in the
/// background, publishes a percentage, and lets the target replace the loading scene only
/// once something asks for it.
class KivLoadScreen : public engine::Behaviour {
public:
    using LoadEvent = std::function<void()>;
    using ListenerId = int;

    /// The one loader, created on first use on a hidden object that survives scene loads.
    static KivLoadScreen* Instance();

    /// Progress of the current load as a whole percentage, 0 to 100.
    int Progress = 0;

    void LoadLevel(const std::string& levelName, bool manualSceneActivation,
                   const std::string& customLoadScene);
    void LoadLevel(const std::string& levelName, const std::string& customLoadScene);
    void ActivateScene();
    void LoadLevelAddictive(const std::string& name);

    ListenerId AddOnStartWaitingEventToActivateScene(LoadEvent listener);
    void RemoveOnStartWaitingEventToActivateScene(ListenerId id);
    ListenerId AddOnStartLoadEventAddictive(LoadEvent listener);
    void RemoveOnStartLoadEventAddictive(ListenerId id);
    ListenerId AddOnEndLoadEventAddictive(LoadEvent listener);
    void RemoveOnEndLoadEventAddictive(ListenerId id);

    /// The background load of the current target, if one is under way.
    const std::shared_ptr<engine::SceneLoadOperation>& CurrentOperation() const {
        return operation_;
    }

private:
    using Listeners = std::vector<std::pair<ListenerId, LoadEvent>>;

    engine::Routine LoadRoutine(std::string levelName, bool manualSceneActivation,
                                std::string customLoadScene);
    engine::Routine AddictiveRoutine(std::string name);
    void AbandonLoad();
    ListenerId Add(Listeners& list, LoadEvent listener);
    static void Remove(Listeners& list, ListenerId id);
    static void Call(const Listeners& list);
    static int Percent(float fraction);

    static engine::Ref<KivLoadScreen> instance;
    bool _activeScene = false;
    Listeners OnStartWaitingEventToActivateScene;
    Listeners OnStartLoadEventAddictive;
    Listeners OnEndLoadEventAddictive;
    ListenerId nextListenerId_ = 1;
    // Counts abandoned loads, so a routine can tell that a listener it called replaced it.
    unsigned loadSerial_ = 0;
    std::shared_ptr<engine::SceneLoadOperation> operation_;
};
