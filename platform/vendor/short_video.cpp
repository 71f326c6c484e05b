/*
 * Pairs each opened recorder with a scripted recording or cancel and calls back on the main run
 * loop. presentRecorder and the script functions each add to their own queue and then call
 * matchVideo, so either side may come first. A recording reports back after its simulated length
 * has passed, a cancel as soon as the loop gets to it. Registration is separate: it stores its
 * outcome and reports it through a posted callback.
 */
#include "platform/vendor/short_video.hpp"

#include <algorithm>
#include <deque>

#include "platform/core/run_loop.hpp"

namespace {

struct VideoScripted {
    bool cancel = false;
    std::string video;
    std::string thumbnail;
    double seconds = 0;
};

struct VideoWaiting {
    ShortVideoRecorderConfig config;
    ShortVideoKit::Completion completion;
    std::function<void()> cancel;
};

struct VideoState {
    bool registered = false;
    std::string space;
    // Keeps the config of each recorder opened, while waiting loses its entry once a script is
    // matched.
    std::vector<ShortVideoRecorderConfig> recorders;
    std::deque<VideoWaiting> waiting;
    std::deque<VideoScripted> scripts;
};

VideoState& videoState()
{
    static VideoState s;
    return s;
}

void matchVideo()
{
    auto& s = videoState();
    while (!s.waiting.empty() && !s.scripts.empty()) {
        auto w = std::move(s.waiting.front());
        s.waiting.pop_front();
        auto script = s.scripts.front();
        s.scripts.pop_front();
        if (script.cancel) {
            if (w.cancel) nw::RunLoop::main().post(w.cancel);
            continue;
        }
        // With the default limits of 2 and 8, a script of 1 second takes 2 and one of 20 takes 8.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow: a minimum of 5 with a maximum of 3 gives 5.
        const double length = std::clamp(script.seconds, w.config.minDuration, std::max(w.config.minDuration, w.config.maxDuration));
        if (w.completion)
            nw::RunLoop::main().schedule(length, [completion = w.completion, script] {
                completion(script.video, script.thumbnail);
            }, nw::RunLoopMode::Common);
    }
}

}  // namespace

void ShortVideoKit::registerApp(const std::string& appKey, const std::string& appSecret, const std::string& space,
                                std::function<void()> success, std::function<void(const std::string&)> failure)
{
    const bool ok = !appKey.empty() && !appSecret.empty() && !space.empty();
    // A failed attempt also clears an earlier successful registration, and the space is stored
    // either way.
    videoState().registered = ok;
    videoState().space = space;
    nw::RunLoop::main().post([ok, success, failure] {
        if (ok && success) success();
        if (!ok && failure) failure("missing key, secret or space");
    });
}

void ShortVideoKit::presentRecorder(const ShortVideoRecorderConfig& config, Completion completion,
                                    std::function<void()> cancel)
{
    videoState().recorders.push_back(config);
    videoState().waiting.push_back({config, std::move(completion), std::move(cancel)});
    matchVideo();
}

namespace nw {

void ShortVideoStandIn::scriptRecording(const std::string& videoPath, const std::string& thumbnailPath, double seconds)
{
    videoState().scripts.push_back({false, videoPath, thumbnailPath, seconds});
    matchVideo();
}

void ShortVideoStandIn::scriptCancel()
{
    videoState().scripts.push_back({true, "", "", 0});
    matchVideo();
}

std::vector<ShortVideoRecorderConfig> ShortVideoStandIn::recorders() { return videoState().recorders; }
bool ShortVideoStandIn::registered() { return videoState().registered; }
std::string ShortVideoStandIn::space() { return videoState().space; }
// Completions already scheduled own their data and still fire after a reset.
void ShortVideoStandIn::reset() { videoState() = VideoState{}; }

}  // namespace nw
