/*
 * Moves a blocking call to a background queue and brings its reply back to the main queue, with or
 * without a hud around it. callUnderHud() builds on callInBackground() by wrapping `done`.
 */
#include "foundation/tools/background_call.hpp"

#include <utility>

#include "foundation/models/tq_tool.hpp"
#include "platform/core/dispatch.hpp"

namespace nw {

void callInBackground(std::function<Json()> call, std::function<void(const Json& reply)> done)
{
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [call = std::move(call), done = std::move(done)] {
                       Json reply = call();
                       dispatch_async(dispatch_get_main_queue(), [done, reply] { done(reply); });
                   });
}

void callUnderHud(const std::shared_ptr<UIView>& view, const std::string& title, std::function<Json()> call,
                  std::function<void(const Json& reply)> done)
{
    TQTool::showHud(view, title, true);
    // Held weakly so that a running call does not keep the view alive; `done` runs even when the
    // view is gone.
    std::weak_ptr<UIView> shown = view;
    callInBackground(std::move(call), [shown, done = std::move(done)](const Json& reply) {
        if (auto hud = shown.lock()) TQTool::hideHud(hud, true);
        done(reply);
    });
}

}  // namespace nw
