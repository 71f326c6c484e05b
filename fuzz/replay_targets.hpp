#pragma once
// The fuzz targets of the replay program, by name (the table is made by fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>

namespace nw::fuzz {

struct ReplayTarget {
    const char* name;
    int (*testOneInput)(const std::uint8_t* data, std::size_t size);
    int (*initialize)(int* argc, char*** argv);  // null when the target sets nothing up
};

// Ends with a row of nulls.
extern const ReplayTarget kReplayTargets[];

}  // namespace nw::fuzz
