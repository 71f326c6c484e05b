/*
 * Opens SDL2 once per process, binds its entry points into a shared table and keeps the outcome,
 * so a failed first call fails again with the same reason.
 */
#include "platform/window/sdl_library.hpp"

#include "platform/core/library_names.hpp"

namespace nw {

const SdlLibrary* sdlLibrary(std::string* error)
{
    struct Loaded {
        SdlLibrary table;
        std::string error;
        bool ok = false;
    };
    static const Loaded loaded = [] {
        Loaded l;
        SharedLibrary library;
// The trailing && chains the bindings, so the first failure ends them.
#define NW_BIND_SDL(name) library.bind(l.table.name, #name, &l.error)&&
        l.ok = library.open(NW_SONAME_SDL2, &l.error) && NW_SDL_ENTRIES(NW_BIND_SDL) true;
#undef NW_BIND_SDL
        return l;
    }();
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace nw
