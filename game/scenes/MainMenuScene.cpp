#include "game/scenes/MainMenuScene.h"

void BuildMainMenuScene(engine::Scene& /*scene*/) {}
void BuildFreeRoamScene(engine::Scene& /*scene*/) {}
