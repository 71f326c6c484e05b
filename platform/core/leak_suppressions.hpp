#pragma once
// What the sanitizer build's leak checker is told not to report, for every program's entry:
//   extern "C" const char* __lsan_default_suppressions() { return nw::kLeakSuppressions; }
// Fontconfig keeps its font caches for the life of the process; the window's SDL video, the D-Bus
// connection it opens and the sanitizer runtime's own bookkeeping are kept until exit.
namespace nw {
inline constexpr const char* kLeakSuppressions =
    "leak:libfontconfig.so\n"
    "leak:libdbus-1.so\n"
    "leak:libSDL2\n"
    "leak:libubsan.so\n";
}  // namespace nw
