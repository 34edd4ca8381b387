/*
 * Turns a level file into a playable scene. Build takes the parsed document from the scene-file
 * loader and Load parses text it is given; both go on to LoadDocument. That reads the level
 * settings, builds the controller and its UI, loads the file's objects, applies the layout and
 * then checks that the level can be won. A failure on the way adds a LevelRefusal object, which
 * leads back to the menu once the scene starts.
 */
#include "game/scenes/LevelScene.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"
#include "game/ads/NativeAdPause.h"
#include "game/mission/DestinationScript.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/LevelClear.h"
#include "game/mission/LevelPauseKey.h"
#include "game/scenes/CameraRigs.h"
#include "game/scenes/DrivingControls.h"
#include "game/scenes/GameComponents.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelRefusal.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/ScreenTools.h"
#include "game/scenes/UiLayout.h"
#include "game/state/SceneNames.h"

using SceneUi::Bind;

// Creates the controller first, since the pause key and the buttons need it as their target, then
// the canvas with its panels. The controller's own fields are filled at the end, when the objects
// they point to exist, so it must not be put to work before this function returns.
GamePlayControl* LevelScene::BuildController(engine::Scene& scene, float levelTime,
                                             bool timedLevel) {
    engine::SceneObject* controlObject = scene.createObject("GamePlayControl");
    auto* control = controlObject->addComponent<GamePlayControl>();
    controlObject->addComponent<LevelPauseKey>()->control = control;

    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    auto* manager = canvas->addComponent<GameMenuManager>();

    Menu* gameplay = SceneUi::Panel(canvas, "GameplayPanel");
    Menu* pause = SceneUi::Panel(canvas, "PausePanel");
    Menu* gameOver = SceneUi::Panel(canvas, "GameOverPanel");
    Menu* levelClear = SceneUi::Panel(canvas, "LevelClearPanel");
    Menu* loading = SceneUi::Panel(canvas, "LoadingPanel");
    manager->defaultMenu = gameplay;

    SceneUi::Button(gameplay->object(), "PauseButton", Bind(control, &GamePlayControl::Pause));
    engine::Button* controls = SceneUi::Button(gameplay->object(), "ControlsButton",
                                               Bind(control, &GamePlayControl::ChangeControls));
    engine::SceneObject* timerObject = gameplay->object()->createChild("TimerHolder");
    engine::Text* timerText = SceneUi::Label(timerObject, "Timer", "00:00");
    BuildDrivingControls(gameplay->object());

    auto* pauseAd = pause->object()->addComponent<NativeAdPause>();
    SceneUi::NativeAdElements(pauseAd, pause->object());
    SceneUi::Button(pause->object(), "ResumeButton", Bind(control, &GamePlayControl::Resume));
    SceneUi::Button(pause->object(), "RestartButton", Bind(control, &GamePlayControl::Restart));
    SceneUi::Button(pause->object(), "MainMenuButton", Bind(control, &GamePlayControl::MainMenu));
    SceneUi::Button(gameOver->object(), "RestartButton", Bind(control, &GamePlayControl::Restart));
    SceneUi::Button(gameOver->object(), "MainMenuButton",
                    Bind(control, &GamePlayControl::MainMenu));
    SceneUi::Button(levelClear->object(), "NextButton",
                    Bind(control, &GamePlayControl::NextButton));
    SceneUi::Button(levelClear->object(), "RestartButton",
                    Bind(control, &GamePlayControl::Restart));
    SceneUi::Button(levelClear->object(), "MainMenuButton",
                    Bind(control, &GamePlayControl::MainMenu));
    engine::SceneObject* bar = loading->object()->createChild("LoadingBar");
    auto* barRect = bar->addComponent<engine::UiRect>();
    // The bar starts at zero width; the controller gets its rect below as loadingBar.
    bar->setLocalScale({0.f, 1.f, 1.f});

    control->menuManager = manager;
    control->gameplayPanel = gameplay;
    control->pausePanel = pause;
    control->gameOverPanel = gameOver;
    control->levelClearPanel = levelClear;
    control->loadingPanel = loading;
    control->loadingBar = barRect;
    control->controlsButton = controls;
    control->arrowT = engine::makeSprite("arrows");
    control->steerWheelT = engine::makeSprite("steering-wheel");
    control->tiltT = engine::makeSprite("tilt");
    control->timerObj = timerObject;
    control->timer = timerText;
    // The timer label starts at "00:00"; the countdown length and whether it applies reach the
    // controller only through these two fields.
    control->levelTime = levelTime;
    control->timedLevel = timedLevel;
    return control;
}

namespace {

// One DestinationScript or one LevelClear anywhere below a root is enough. The objects must
// already be loaded, because BuildController adds neither.
bool Winnable(const engine::Scene& scene) {
    for (const auto& root : scene.roots()) {
        if (!root->getComponentsInChildren<DestinationScript>(true).empty()) return true;
        if (!root->getComponentsInChildren<LevelClear>(true).empty()) return true;
    }
    return false;
}

// Adds only the object that leads back to the menu and removes nothing, so whatever was built
// before the refusal stays in the scene until the menu replaces it. As a free function it can be
// called from LoadDocument, which has no access to the private LevelScene::Refuse.
void RefuseLevel(engine::Scene& scene) {
    scene.createObject("LevelRefusal")->addComponent<LevelRefusal>();
}

LevelLoadResult LoadDocument(engine::Scene& scene, const nlohmann::json& document,
                             const std::string& label) {
    // Must come before loadObjects, which needs the components to be registered to create them by
    // class name.
    RegisterGameComponents();
    LevelLoadResult result;
    // Catches text that is valid JSON but has an array, a number or the like as its root. Nothing
    // has been built at this point, so the scene holds only the refusal.
    if (!document.is_object()) {
        engine::Log::error("{}: not valid level data; the level is refused", label);
        result.errors = 1;
        RefuseLevel(scene);
        return result;
    }
    // Bad settings raise the error count but do not refuse the level; it goes on with the
    // defaults, a timed run of 120 seconds.
    LevelData data = LevelData::Read(document, label, result.errors);
    result.number = data.number;
    LevelScene::BuildController(scene, data.levelTime, data.timed);
    AddLevelScreenTools(scene);
    engine::SceneFileResult objects = engine::SceneFile::loadObjects(document, label, scene);
    // Object errors are added to those of the settings. They do not refuse the level by
    // themselves; only the check for a way to win does.
    result.errors += objects.errors;
    // BuildController returns the controller and not the canvas, so the canvas is found again by
    // its root name.
    for (const auto& root : scene.roots())
        if (root->name() == "Canvas") UiLayout::Apply(root.get(), "Level");
    if (!Winnable(scene)) {
        engine::Log::error(
            "{}: level, field 'objects': no destination and no finish zone, so it cannot be "
            "won; the level is refused",
            label);
        // The refusal counts as one more error: a file without "timed" and without any way to win
        // ends with 2. The number already read stays in the result, and winnable stays false.
        ++result.errors;
        RefuseLevel(scene);
        return result;
    }
    result.winnable = true;
    return result;
}

}  // namespace

LevelLoadResult LevelScene::Load(engine::Scene& scene, std::string_view text,
                                 const std::string& label) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that is tested next.
    const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        // This path never reaches LoadDocument, so it does the registration itself.
        RegisterGameComponents();
        engine::Log::error("{}: not valid level data; the level is refused", label);
        LevelLoadResult result;
        result.errors = 1;
        Refuse(scene);
        return result;
    }
    return LoadDocument(scene, document, label);
}

void LevelScene::Refuse(engine::Scene& scene) {
    RefuseLevel(scene);
}

void LevelScene::Build(engine::Scene& scene) {
    // The scene's name decides which file is read; a name that yields no level number falls back
    // to level 1.
    int number = SceneNames::LevelNumber(scene.name()).value_or(1);
    const std::string path = LevelData::PathFor(number);
    const std::string label = path + " (" + scene.name() + ")";
    // The scene-file loader keeps the parsed file while it is unchanged on disk: going back
    // to a level does not parse it again.
    bool unreadable = false;
    // The document is shared with the loader, hence const. The flag only chooses between the two
    // error lines below; a null document is refused either way.
    const std::shared_ptr<const nlohmann::json> document =
        engine::SceneFile::document(path, &unreadable);
    if (!document) {
        if (unreadable)
            engine::Log::error("{}: the level file could not be opened; the level is refused",
                               label);
        else
            engine::Log::error("{}: not valid level data; the level is refused", label);
        Refuse(scene);
        return;
    }
    LevelLoadResult result = LoadDocument(scene, *document, label);
    // 0 means that no valid number was read, which has been logged already. A mismatch is only
    // logged: if the file for Level5 says 7, the level still loads as Level5.
    if (result.number != 0 && result.number != number)
        engine::Log::error("{}: level, field 'number': {} is not this level's number; ignored",
                           label, result.number);
    // Has to follow LoadDocument, which brings the file's objects into the scene. It also runs
    // when LoadDocument refused the level, but not when there was no document.
    CameraRigs::AddDestinationBillboards(scene);
}
