/*
 * Opens a library by name at run time and looks up its functions, reporting failures as text when
 * the caller passes an error string. open must succeed before symbol can find anything, and a
 * second open on the same object returns at once.
 */
#include "platform/core/shared_library.hpp"

#include <dlfcn.h>
#include <link.h>

namespace nw {

bool SharedLibrary::open(const char* soname, std::string* error)
{
    if (handle_) return true;
    soname_ = soname;
    // RTLD_NOW resolves the functions here, so an unresolved one fails the open and not a later
    // call.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_ && error) {
        const char* why = dlerror();
        *error = why ? why : soname_ + ": cannot be opened";
    }
    return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name, std::string* error) const
{
    if (!handle_) {
        if (error) *error = soname_ + " is not open";
        return nullptr;
    }
    void* found = dlsym(handle_, name);
    if (!found && error) *error = soname_ + " has no " + name;
    return found;
}

bool isLibraryMapped(std::string_view prefix)
{
    struct Search {
        std::string_view prefix;
        bool found = false;
    } search{prefix};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            const auto slash = path.rfind('/');
            const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
            if (file.substr(0, s->prefix.size()) == s->prefix) s->found = true;
            // A nonzero result ends the iteration at the first match.
            return s->found ? 1 : 0;
        },
        &search);
    return search.found;
}

}  // namespace nw
