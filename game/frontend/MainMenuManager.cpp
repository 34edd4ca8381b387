/*
 * Drives the garage menu: handlers change a panel or a choice, and LaunchSelected turns the choice
 * into a scene name and starts its background load. onCreate must run before onStart, because it
 * collects the level entries whose count onStart uses for clamping and locking. Vehicle and level
 * numbers count from 1 while the lists count from 0, so list accesses subtract 1. The vehicle
 * choice is written to the prefs at once; the level choice stays in this object until launch.
 */
#include "game/frontend/MainMenuManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/frontend/StoreLinks.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

// A stored 0 in either counter becomes 1, which opens the first level and the first vehicle. The
// entry list is cleared before it is filled, so it mirrors the container's children exactly.
void MainMenuManager::onCreate() {
    auto& prefs = engine::prefs();
    if (prefs.getInt(PrefKeys::UnlockedLevels) == 0) prefs.setInt(PrefKeys::UnlockedLevels, 1);
    if (prefs.getInt(PrefKeys::UnlockedCars) == 0) prefs.setInt(PrefKeys::UnlockedCars, 1);
    levelObj.clear();
    if (engine::SceneObject* container = levels.get()) {
        for (std::size_t i = 0; i < container->childCount(); ++i)
            levelObj.emplace_back(container->child(i));
    }
    myAudio = getComponent<engine::AudioSource>();
}

void MainMenuManager::onStart() {
    freeRoam = false;
    engine::engine().setListenerVolume(1.f);
    engine::time().setTimeScale(1.f);
    // Every vehicle is switched off before the first is switched on, so only one shows whatever
    // state the scene was saved in.
    for (auto& car : cars)
        if (car) car->setActive(false);
    currentCar = 1;
    engine::prefs().setInt(PrefKeys::Car, 1);
    if (!cars.empty() && cars[0]) cars[0]->setActive(true);

    // Past the last entry (all levels cleared) the last level stays the choice, and a
    // damaged value below 1 falls back to the first, so the highlight and the scene name
    // always have an entry.
    currentLevel = engine::prefs().getInt(PrefKeys::UnlockedLevels);
    // With 10 entries, a stored 11 becomes 10 and a stored 0 becomes 1. Without entries the clamp
    // is skipped, since std::clamp requires a lower bound that is not above the upper one.
    if (LevelCount() > 0) currentLevel = std::clamp(currentLevel, 1, LevelCount());
    for (int i = 0; i < LevelCount(); ++i) {
        SetHighlight(i + 1, false);
        // Index i stands for level i + 1: with currentLevel 3, indexes 0 to 2 keep their buttons
        // as they are and index 3 onwards is locked.
        if (i + 1 > currentLevel && levelObj[i]) {
            if (auto* button = levelObj[i]->getComponentInChildren<engine::Button>(true))
                button->interactable = false;
        }
    }
    SetHighlight(currentLevel, true);
}

void MainMenuManager::Play() {
    Click();
    freeRoam = false;
    LevelsPanel();
}

void MainMenuManager::FreeRoam() {
    Click();
    freeRoam = true;
    Show(carPanel);
}

void MainMenuManager::ChangeCar(int change) {
    Click();
    if (cars.empty()) {
        engine::Log::error("MainMenuManager: the garage has no vehicles");
        return;
    }
    if (cars[currentCar - 1]) cars[currentCar - 1]->setActive(false);
    // Wide arithmetic: a large step must wrap, not overflow.
    std::int64_t next = std::int64_t{currentCar} + change;
    // With 5 vehicles, +1 from 5 gives 6 and lands on 1, while -1 from 1 gives 0 and lands on 5.
    // Larger steps land on the same two ends; no remainder is carried over. The wrap to 1 needs no
    // lock message, as vehicle 1 has none.
    if (next > CarCount()) {
        next = 1;
    } else {
        if (next <= 0) next = CarCount();
        if (const char* message = LockMessage(static_cast<int>(next)); message && lockInfo)
            lockInfo->text = message;
    }
    currentCar = static_cast<int>(next);
    // Vehicle 1 is always open: a damaged count below 1 must not lock the garage and free roam.
    bool locked = std::max(1, engine::prefs().getInt(PrefKeys::UnlockedCars)) < currentCar;
    // A count of 3 leaves vehicles 1 to 3 selectable and locks 4 onwards.
    if (selectButton) selectButton->interactable = !locked;
    if (lockImage) lockImage->setActive(locked);
    if (cars[currentCar - 1]) cars[currentCar - 1]->setActive(true);
    engine::prefs().setInt(PrefKeys::Car, currentCar);
}

// The garage serves both modes; the flag set by FreeRoam and cleared by Play decides which panel
// follows.
void MainMenuManager::SelectCar() {
    Click();
    if (freeRoam) {
        FreeRoamPanel();
    } else {
        LevelsPanel();
    }
}

void MainMenuManager::Back(bool /*main*/) {
    Click();
    Show(mainPanel);
}

void MainMenuManager::ChangeLevel(int num) {
    Click();
    if (num < 1 || num > LevelCount()) {
        engine::Log::error("MainMenuManager: no level entry {}; level {} stays chosen", num,
                           currentLevel);
        return;
    }
    // The old highlight must go off before currentLevel is overwritten, or the previous entry
    // would stay lit beside the new one.
    SetHighlight(currentLevel, false);
    currentLevel = num;
    SetHighlight(currentLevel, true);
}

// The location matters only in free roam; otherwise the level chosen earlier names the scene.
void MainMenuManager::LaunchSelected(int location) {
    Click();
    std::string sceneName =
        freeRoam ? SceneNames::FreeRoam(location) : SceneNames::Level(currentLevel);
    // A scene missing from the build would leave the loading panel up for good.
    if (engine::scenes().buildIndexOf(sceneName) < 0) {
        engine::Log::error("MainMenuManager: scene {} is not in the build", sceneName);
        return;
    }
    Show(loadingPanel);
    operation = engine::scenes().loadSceneAsync(sceneName);
    if (!operation) return;
    startRoutine(LoadingProgress());
}

void MainMenuManager::MoreApps() {
    OpenStoreLink(moreAppsUrl, "more apps");
}

void MainMenuManager::RateUs() {
    OpenStoreLink(rateUsUrl, "rate us");
}

const char* MainMenuManager::LockMessage(int car) {
    switch (car) {
        case 2:
            return "COMPLETE LEVEL 1 TO UNLOCK THIS VEHICLE";
        case 3:
            return "COMPLETE LEVEL 3 TO UNLOCK THIS VEHICLE";
        case 4:
            return "COMPLETE LEVEL 7 TO UNLOCK THIS VEHICLE";
        case 5:
            return "COMPLETE LEVEL 10 TO UNLOCK THIS VEHICLE";
        default:
            return nullptr;
    }
}

void MainMenuManager::LevelsPanel() {
    Show(levelsPanel);
}

void MainMenuManager::FreeRoamPanel() {
    Show(freeRoamPanel);
}

engine::Routine MainMenuManager::LoadingProgress() {
    while (operation && !operation->isDone()) {
        if (engine::UiRect* bar = loadingBar.get())
            bar->object()->setLocalScale({operation->progress() / 0.9f, 1.f, 1.f});
        co_await engine::WaitFrame{};
    }
}

void MainMenuManager::Click() {
    if (myAudio && clickSFX) myAudio->playOneShot(clickSFX);
}

void MainMenuManager::Show(const engine::Ref<Menu>& panel) {
    if (!menuManager) {
        engine::Log::error("MainMenuManager: no panel switcher");
        return;
    }
    menuManager->ChangeMenu(panel.get());
}

// Levels outside the list and empty entries are ignored, so onStart can pass currentLevel even
// when the menu has no entries.
void MainMenuManager::SetHighlight(int level, bool on) {
    if (level < 1 || level > LevelCount() || !levelObj[level - 1]) return;
    if (auto* image = levelObj[level - 1]->getComponent<engine::Image>()) image->setEnabled(on);
}

void MainMenuManager::OpenStoreLink(const std::string& url, const char* what) {
    if (!StoreLinks::IsOpenable(url)) {
        engine::Log::error("MainMenuManager: the {} link is not a web address; nothing opened",
                           what);
        return;
    }
    engine::Engine::current().openUrl(url);
}
