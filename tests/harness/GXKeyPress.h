#pragma once

#include <SDL.h>

#include "engine/platform/linux/EAGLView.h"

namespace gx::test {

// A key pressed and let go, handed to the view as its window hands it.
inline void pressKey(gx::EAGLView* view, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    view->handleEvent(event);
    event.type = SDL_KEYUP;
    view->handleEvent(event);
}

}  // namespace gx::test
