#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/Menu.h"

/// The garage main menu: main panel, level list, vehicle garage, free-roam map choice and
/// a loading panel whose bar follows the background load of the chosen scene.
class MainMenuManager : public engine::Behaviour {
public:
    engine::Ref<Menu> mainPanel;
    engine::Ref<Menu> carPanel;
    engine::Ref<Menu> levelsPanel;
    engine::Ref<Menu> freeRoamPanel;
    engine::Ref<Menu> loadingPanel;
    engine::Ref<GameMenuManager> menuManager;
    /// Element n-1 shows vehicle n.
    std::vector<engine::Ref<engine::SceneObject>> cars;
    engine::Ref<engine::UiRect> loadingBar;
    /// Its children are the level entries, in child order; entry i stands for level i+1.
    engine::Ref<engine::SceneObject> levels;
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::SceneObject> lockImage;
    engine::Ref<engine::Text> lockInfo;
    engine::AudioClipPtr clickSFX;
    /// Store links (configuration, see StoreLinks).
    std::string moreAppsUrl;
    std::string rateUsUrl;

private:
    std::vector<engine::Ref<engine::SceneObject>> levelObj;
    int currentCar = 1;
    int currentLevel = 1;
    bool freeRoam = false;
    engine::Ref<engine::AudioSource> myAudio;
    std::shared_ptr<engine::SceneLoadOperation> operation;

public:
    void onCreate() override;
    void onStart() override;

    void Play();
    void FreeRoam();
    void ChangeCar(int change);
    void SelectCar();
    void Back(bool main);
    void ChangeLevel(int num);
    void LaunchSelected(int location);
    void MoreApps();
    void RateUs();

    // Read access for tests and tools.
    int CurrentCar() const { return currentCar; }
    int CurrentLevel() const { return currentLevel; }
    bool IsFreeRoam() const { return freeRoam; }
    const std::shared_ptr<engine::SceneLoadOperation>& Operation() const { return operation; }

    /// The garage's lock message for a vehicle number, or nothing for one without a message.
    static const char* LockMessage(int car);

private:
    void LevelsPanel();
    void FreeRoamPanel();
    engine::Routine LoadingProgress();
    void Click();
    void Show(const engine::Ref<Menu>& panel);
    void SetHighlight(int level, bool on);
    int LevelCount() const { return static_cast<int>(levelObj.size()); }
    int CarCount() const { return static_cast<int>(cars.size()); }
    static void OpenStoreLink(const std::string& url, const char* what);
};
