/*
 * Provides the build whose main menu is a plain set of panels, with the other scenes taken from
 * GarageBuild. BuildSimpleMenuScene creates the panels, binds the buttons to MainMenuScript and
 * then hands that script the panels it switches between.
 */
#include "game/scenes/SimpleBuild.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/frontend/MainMenuScript.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/UiLayout.h"
#include "game/state/SceneNames.h"

using SceneUi::Bind;

void BuildSimpleMenuScene(engine::Scene& scene) {
    SceneUi::MainCamera(scene);
    AddAdService(scene);
    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    auto* switcher = canvas->addComponent<GameMenuManager>();
    engine::SceneObject* holder = scene.createObject("MainMenuScript");
    holder->addComponent<engine::AudioSource>();
    auto* menu = holder->addComponent<MainMenuScript>();
    // All four panels start hidden, and nothing in this function opens one.
    Menu* mainPanel = SceneUi::Panel(canvas, "MainPanel");
    Menu* playPanel = SceneUi::Panel(canvas, "PlayPanel");
    Menu* levelPanel = SceneUi::Panel(canvas, "LevelPanel");
    Menu* loadingPanel = SceneUi::Panel(canvas, "LoadingPanel");
    SceneUi::Button(mainPanel->object(), "PlayButton", Bind(menu, &MainMenuScript::Play));
    SceneUi::Button(mainPanel->object(), "StartButton", Bind(menu, &MainMenuScript::StartGame));
    SceneUi::Button(mainPanel->object(), "QuitButton", Bind(menu, &MainMenuScript::Quit));
    engine::SceneObject* missions = playPanel->object()->createChild("Missions");
    // Levels count from 1 and the last is included. Each handler keeps its own copy of k, so
    // "Mission3" always selects level 3.
    for (int k = 1; k <= SceneNames::kLevelCount; ++k)
        SceneUi::Button(missions, "Mission" + std::to_string(k),
                        Bind(menu, &MainMenuScript::LevelSelect, k));
    SceneUi::Button(playPanel->object(), "BackButton",
                    Bind(menu, &MainMenuScript::Back, std::string("Main")));
    engine::Text* caption = SceneUi::Label(loadingPanel->object(), "Caption");
    // Set after the buttons are bound, which works because the handlers hold the script itself and
    // read its fields only when clicked.
    menu->menuManager = switcher;
    menu->mainPanel = mainPanel;
    menu->playPanel = playPanel;
    menu->levelPanel = levelPanel;
    menu->loadingPanel = loadingPanel;
    menu->levelT = caption;
    menu->click = engine::makeClip("click", 0.1f);
    // Comes last so that every element below the canvas exists when the layout is applied.
    UiLayout::Apply(canvas, "SimpleMenu");
}

std::vector<engine::SceneDefinition> SimpleBuild() {
    std::vector<engine::SceneDefinition> build = GarageBuild();
    // Only the build function is swapped. Names, order and count stay as they were, so build
    // indices still point to the same scenes.
    for (auto& scene : build)
        if (scene.name == SceneNames::MainMenu) scene.build = BuildSimpleMenuScene;
    return build;
}
