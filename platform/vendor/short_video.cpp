#include "platform/vendor/short_video.hpp"

#include <algorithm>
#include <deque>

#include "platform/core/run_loop.hpp"

namespace {

struct Scripted {
    bool cancel = false;
    std::string video;
    std::string thumbnail;
    double seconds = 0;
};

struct Waiting {
    ShortVideoRecorderConfig config;
    ShortVideoKit::Completion completion;
    std::function<void()> cancel;
};

struct State {
    bool registered = false;
    std::string space;
    std::vector<ShortVideoRecorderConfig> recorders;
    std::deque<Waiting> waiting;
    std::deque<Scripted> scripts;
};

State& state()
{
    static State s;
    return s;
}

void match()
{
    auto& s = state();
    while (!s.waiting.empty() && !s.scripts.empty()) {
        auto w = std::move(s.waiting.front());
        s.waiting.pop_front();
        auto script = s.scripts.front();
        s.scripts.pop_front();
        if (script.cancel) {
            if (w.cancel) nw::RunLoop::main().post(w.cancel);
            continue;
        }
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
    state().registered = ok;
    state().space = space;
    nw::RunLoop::main().post([ok, success, failure] {
        if (ok && success) success();
        if (!ok && failure) failure("missing key, secret or space");
    });
}

void ShortVideoKit::presentRecorder(const ShortVideoRecorderConfig& config, Completion completion,
                                    std::function<void()> cancel)
{
    state().recorders.push_back(config);
    state().waiting.push_back({config, std::move(completion), std::move(cancel)});
    match();
}

namespace nw {

void ShortVideoStandIn::scriptRecording(const std::string& videoPath, const std::string& thumbnailPath, double seconds)
{
    state().scripts.push_back({false, videoPath, thumbnailPath, seconds});
    match();
}

void ShortVideoStandIn::scriptCancel()
{
    state().scripts.push_back({true, "", "", 0});
    match();
}

std::vector<ShortVideoRecorderConfig> ShortVideoStandIn::recorders() { return state().recorders; }
bool ShortVideoStandIn::registered() { return state().registered; }
std::string ShortVideoStandIn::space() { return state().space; }
void ShortVideoStandIn::reset() { state() = State{}; }

}  // namespace nw
