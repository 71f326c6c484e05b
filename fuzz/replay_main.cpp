// Replays fuzz targets without libFuzzer: `fuzz-replay TARGET PATH...` feeds every file below the
// folders (or the files) named, in name order, to the target's LLVMFuzzerTestOneInput once. A
// crash or a sanitizer report fails the run, and so does a missing or empty corpus.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/replay_targets.hpp"

int main(int argc, char** argv)
{
    const nw::fuzz::ReplayTarget* target = nullptr;
    for (const auto* row = nw::fuzz::kReplayTargets; argc > 1 && row->name; ++row)
        if (std::strcmp(row->name, argv[1]) == 0) target = row;
    if (!target) {
        std::fprintf(stderr, "usage: fuzz-replay TARGET CORPUS...\n");
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(path)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "replay: no corpus at %s\n", path.c_str());
            return 1;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "replay: the corpus is empty\n");
        return 1;
    }
    std::sort(files.begin(), files.end());
    if (target->initialize) target->initialize(&argc, &argv);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target->testOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: replayed %zu inputs\n", target->name, files.size());
    return 0;
}
