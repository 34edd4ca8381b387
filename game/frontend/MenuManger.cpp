/*
 * Runs the mission menu on top of stored prefs: ownership, mission choice, sound and the
 * return-to-list flag are written by one handler and read by another. onStart calls ProcessLevels,
 * which must run before browsing because it caches the model count that the browsing methods check
 * against. Both ways of starting a mission end in LoadThroughLoader, which points async2 at the
 * loader so that the percentage label can follow it.
 */
#include "game/frontend/MenuManger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/frontend/ModelSpecs.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

SceneLoadSlot MenuManger::async2;
bool MenuManger::txt_bool = true;
bool MenuManger::sound_bool = true;
engine::Ref<MenuManger> MenuManger::instance;

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->setActive(active);
}
}  // namespace

void MenuManger::onStart() {
    instance = this;
    ProcessLevels();
}

// Brings the menu to its starting state: selections go to 0, the slot drops any earlier load, and
// a cleared count of 0 or less becomes 1.
void MenuManger::ProcessLevels() {
    auto& prefs = engine::prefs();
    prefs.setInt(PrefKeys::GunSelected, 0);
    Length_Model = static_cast<int>(Models.size());
    prefs.setInt(PrefKeys::MissionSelected, 0);
    async2.Clear();
    if (prefs.getInt(PrefKeys::levelscleared) <= 0) prefs.setInt(PrefKeys::levelscleared, 1);
    engine::time().setTimeScale(1.f);
    if (prefs.getInt(PrefKeys::LevelSelect) == 1) {
        ShowMenu(levelSelectionMenu.get());
        // ShowMenu closes only CurrentMenu, so the main screen's animator is told to close here.
        if (engine::SceneObject* screen = mainMenuScreen.get())
            if (auto* anim = screen->getComponent<engine::Animator>())
                anim->setBool("isOpen", false);
    } else {
        ShowMenu(CurrentMenu.get());
    }
    // The request to open the mission list works once; the next start shows CurrentMenu again.
    prefs.setInt(PrefKeys::LevelSelect, 0);
    // With a cleared count of 3, graphics 0 to 2 are switched off and those from index 3 on are
    // switched on.
    for (std::size_t i = 0; i < GraphicArray.size(); ++i)
        SetActive(GraphicArray[i], static_cast<int>(i) > prefs.getInt(PrefKeys::levelscleared) - 1);
}

// Closing comes before opening, so passing the current menu, as ProcessLevels does, leaves it
// open. Passing null closes the current menu and leaves none, after which further calls return
// early.
void MenuManger::ShowMenu(Menu1* menu) {
    Menu1* current = CurrentMenu.get();
    if (!current) return;
    current->setIsOpen(false);
    CurrentMenu = menu;
    if (menu) menu->setIsOpen(true);
}

// Unlike ShowMenu, this leaves the previous menu open and only moves CurrentMenu to the new one.
void MenuManger::Showothermenu(Menu1* menu) {
    if (!CurrentMenu) return;
    CurrentMenu = menu;
    if (menu) menu->setIsOpen(true);
}

void MenuManger::othermenuopen(Menu1* menu) {
    if (menu) menu->setIsOpen(true);
}

void MenuManger::OtherMenu(Menu1* othermenu) {
    if (othermenu) othermenu->setIsOpen(false);
}

// The listener volume is rewritten from the stored setting every frame, so a volume set elsewhere
// lasts only until the next update. A stored 1 means muted.
void MenuManger::onUpdate() {
    bool muted = engine::prefs().getInt(PrefKeys::Sound) == 1;
    SetActive(soundOFF, muted);
    SetActive(soundOn, !muted);
    engine::engine().setListenerVolume(muted ? 0.f : 1.f);
}

// The model's object name is its ownership key: 1 shows it as equipped, while another value shows
// its price, or 0 without a ModelSpecs. Renaming a model therefore loses its stored ownership.
void MenuManger::RefreshModel() {
    if (Cur_Model < 0 || Cur_Model >= Length_Model) return;
    engine::SceneObject* model = Models[static_cast<std::size_t>(Cur_Model)].get();
    if (model && engine::prefs().getInt(model->name()) == 1) {
        SetActive(AcceptGun, true);
        SetActive(LockGun, false);
        if (WorthText) WorthText->text = "EQUIPPED";
    } else {
        auto* modelInfo = model ? model->getComponent<ModelSpecs>() : nullptr;
        if (WorthText) WorthText->text = std::to_string(modelInfo ? modelInfo->Worth : 0);
        SetActive(AcceptGun, false);
        SetActive(LockGun, true);
    }
    for (i_Model = 0; i_Model < Length_Model; ++i_Model)
        SetActive(Models[static_cast<std::size_t>(i_Model)], i_Model == Cur_Model);
}

// GunSelected moves only when the index does, so a press on the last model leaves both unchanged
// and just redraws.
void MenuManger::Next_Model() {
    if (Cur_Model < Length_Model - 1) {
        ++Cur_Model;
        auto& prefs = engine::prefs();
        prefs.setInt(PrefKeys::GunSelected, prefs.getInt(PrefKeys::GunSelected) + 1);
        engine::Log::info("{}", prefs.getInt(PrefKeys::GunSelected));
    }
    RefreshModel();
}

void MenuManger::Prev_Model() {
    if (Cur_Model > 0) {
        --Cur_Model;
        auto& prefs = engine::prefs();
        prefs.setInt(PrefKeys::GunSelected, prefs.getInt(PrefKeys::GunSelected) - 1);
        engine::Log::info("{}", prefs.getInt(PrefKeys::GunSelected));
    }
    RefreshModel();
}

void MenuManger::BuyBtn() {
    if (Cur_Model < 0 || Cur_Model >= static_cast<int>(Models.size())) return;
    engine::SceneObject* model = Models[static_cast<std::size_t>(Cur_Model)].get();
    if (!model) return;
    auto* modelInfo = model->getComponent<ModelSpecs>();
    auto& prefs = engine::prefs();
    // Cash equal to the price is enough, and a model without ModelSpecs counts as price 0. Too
    // little cash hides the model display, opens the store and leaves ownership untouched.
    if (prefs.getInt(PrefKeys::Cash) < (modelInfo ? modelInfo->Worth : 0)) {
        SetActive(Model, false);
        if (Menu1* store = StoreMenu.get()) store->setIsOpen(true);
        return;
    }
    prefs.setInt(model->name(), 1);
    SetActive(LockGun, false);
    SetActive(AcceptGun, true);
    if (WorthText) WorthText->text = "EQUIPPED";
}

void MenuManger::Level_selected(int selected) {
    auto& prefs = engine::prefs();
    prefs.setInt(PrefKeys::MissionSelected, selected);
    for (std::size_t i = 0; i < GraphicArray.size(); ++i)
        SetActive(GraphicArray[i], static_cast<int>(i) == prefs.getInt(PrefKeys::MissionSelected));
    bool locked = prefs.getInt(PrefKeys::levelscleared) < prefs.getInt(PrefKeys::MissionSelected);
    SetActive(AcceptBtn, !locked);
    SetActive(LockImage, locked);
}

// The mission is read when the 3 seconds are over, so a Level_selected call during the wait
// changes which scene loads.
void MenuManger::Load_Level1() {
    if (Menu1* panel = loading.get()) panel->setIsOpen(true);
    invoke(&MenuManger::level1load, 3.f);
}

std::optional<std::string> MenuManger::GetSceneNameByIndex(int buildIndex) {
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::GetSceneNameByIndex(buildIndex);
}

void MenuManger::LoadThroughLoader(const std::string& sceneName) {
    KivLoadScreen::Instance()->LoadLevel(sceneName, false, SceneNames::LoadScreen);
    async2.FollowLoader();
    engine::time().setTimeScale(1.f);
}

void MenuManger::level1load() {
    // Mission 0 maps to build index 2, mission 1 to index 3, so reordering the build's scene list
    // changes what each mission loads.
    int index = engine::prefs().getInt(PrefKeys::MissionSelected) + 2;
    LoadThroughLoader(GetSceneNameByIndex(index).value_or(""));
}

void MenuManger::LoadLevel(int levelNumber) {
    engine::Log::info("{}", levelNumber);
    engine::Log::info("Here I am");
    LoadThroughLoader(SceneNames::Level(levelNumber));
}

// Stores 1, which the next onUpdate reads as muted.
void MenuManger::SoundOn() {
    engine::prefs().setInt(PrefKeys::Sound, 1);
}

void MenuManger::SoundOff() {
    engine::prefs().setInt(PrefKeys::Sound, 0);
}

void MenuManger::High_Quality() {
    engine::engine().setQualityLevel(2);
}

void MenuManger::Med_Quality() {
    engine::engine().setQualityLevel(1);
}

void MenuManger::Low_Quality() {
    engine::engine().setQualityLevel(0);
}

void MenuManger::Quit() {
    engine::engine().quit();
}

void MenuManger::MoreApps() {}
