#pragma once
// The short-video recording kit: registration with a key, a secret and a space, and a recorder
// that hands back a video file and a thumbnail, or is cancelled.
//
// The stand-in records nothing itself: the run or the test chooses the files and how long the
// member records (nw::ShortVideoStandIn). The recording's length is held within the recorder's
// minimum and maximum, and the completion comes on the main queue once that time has passed on
// the clock.
#include <functional>
#include <string>
#include <vector>

struct ShortVideoRecorderConfig {
    double minDuration = 2.0;
    double maxDuration = 8.0;
    int bitRate = 2000000;
    int width = 640;
    int height = 360;
};

class ShortVideoKit {
public:
    // Succeeds (on the main queue) when key, secret and space are all given.
    static void registerApp(const std::string& appKey, const std::string& appSecret, const std::string& space,
                            std::function<void()> success, std::function<void(const std::string& error)> failure);
    using Completion = std::function<void(const std::string& videoPath, const std::string& thumbnailPath)>;
    // Opens the recorder; exactly one of `completion` and `cancel` runs.
    static void presentRecorder(const ShortVideoRecorderConfig& config, Completion completion,
                                std::function<void()> cancel);
};

namespace nw {

class ShortVideoStandIn {
public:
    // The member records for `seconds` and the kit produces these files.
    static void scriptRecording(const std::string& videoPath, const std::string& thumbnailPath, double seconds);
    static void scriptCancel();
    static std::vector<ShortVideoRecorderConfig> recorders();
    static bool registered();
    static std::string space();
    static void reset();
};

}  // namespace nw
