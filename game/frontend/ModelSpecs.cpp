#include "game/frontend/ModelSpecs.h"
