#pragma once
// What the media stand-ins know about clips they cannot decode: the duration of an address (a
// stream, a video, a bundled mp3), set by the run or the test. A WAV file needs no entry: its
// duration comes from its header.
#include <optional>
#include <string>

namespace nw {

class MediaCatalog {
public:
    static void setClip(const std::string& address, double duration);
    static void removeClip(const std::string& address);
    // The catalogue's duration, else the WAV header's for a readable local WAV file.
    static std::optional<double> duration(const std::string& address);
    static void reset();
};

// "file:///a/b.wav" → "/a/b.wav"; any other text is returned unchanged.
std::string localPathOf(const std::string& address);

}  // namespace nw
