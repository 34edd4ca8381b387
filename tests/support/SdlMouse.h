#pragma once

#include <SDL.h>

namespace test {

/// Puts a left-button press or release at window pixel (x, y) (rows from the top) on SDL's
/// event queue, as a player's mouse would; the window delivers it on its next pump.
inline void PushMouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

}  // namespace test
