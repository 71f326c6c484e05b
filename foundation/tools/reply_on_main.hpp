#pragma once
// A blocking request run off the main thread, its reply handed back on the main queue.
//
//     nw::replyOnMain([parameters] { return TQHTTPRequset::getNewsDetial(parameters); },
//                     nw::weakForward(weak, &Screen::detailArrived));
//
// `done` usually comes from nw::weakForward, so that a screen closed while the request ran is
// not called.
#include <functional>
#include <utility>

#include "platform/core/dispatch.hpp"
#include "platform/core/json.hpp"

namespace nw {

// Runs `call` on a global queue, then `done` with its reply on the main queue; the interface never
// waits for the request.
inline void replyOnMain(std::function<Json()> call, std::function<void(const Json&)> done)
{
    dispatch_async(dispatch_get_global_queue(0, 0), [call = std::move(call), done = std::move(done)] {
        Json reply = call();
        dispatch_async(dispatch_get_main_queue(), [done, reply] { done(reply); });
    });
}

}  // namespace nw
