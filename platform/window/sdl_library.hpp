#pragma once
// SDL2's entry points, opened when the first window or the speaker is (platform/core/
// shared_library.hpp): the app links the window's code, but a headless run never opens a window,
// so it never maps SDL2 and the display, sound and input libraries it brings. Only this folder's
// sources include it.
#include <SDL.h>

#include <string>

#include "platform/core/shared_library.hpp"

// clang-format off
#define NW_SDL_ENTRIES(X)                                                                                          \
    X(SDL_GetError) X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_CreateWindow)                   \
    X(SDL_DestroyWindow) X(SDL_GetWindowSize) X(SDL_CreateRenderer) X(SDL_DestroyRenderer)                          \
    X(SDL_SetRenderDrawColor) X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_CreateTexture)       \
    X(SDL_DestroyTexture) X(SDL_UpdateTexture) X(SDL_RegisterEvents) X(SDL_StartTextInput) X(SDL_GetMouseState)    \
    X(SDL_WaitEventTimeout) X(SDL_PollEvent) X(SDL_PushEvent) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice)       \
    X(SDL_CloseAudioDevice) X(SDL_GetDisplayUsableBounds)
// clang-format on

namespace nw {

struct SdlLibrary {
    NW_SDL_ENTRIES(NW_LIBRARY_ENTRY)
};

// The table, SDL2 opened by the first call; null when it cannot be, and `error` then says why.
const SdlLibrary* sdlLibrary(std::string* error = nullptr);

// The table where SDL2 is known to be open (past a successful sdlLibrary()).
inline const SdlLibrary& sdl() { return *sdlLibrary(); }

}  // namespace nw
