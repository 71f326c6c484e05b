#pragma once
// A blocking call run off the main queue, its reply handed back on the main queue:
//
//     nw::callInBackground([parameters] { return TQHTTPRequset::setOrderCreate(parameters); },
//                          nw::weakForward(weak, &Screen::created));
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"

class UIView;

namespace nw {

// Runs `call` on the default background queue, then `done(reply)` on the main queue.
void callInBackground(std::function<Json()> call, std::function<void(const Json& reply)> done);
// The same under the hud: `view` shows it with `title` while the call runs, and it is hidden (while
// the view lives) just before `done`.
void callUnderHud(const std::shared_ptr<UIView>& view, const std::string& title, std::function<Json()> call,
                  std::function<void(const Json& reply)> done);

}  // namespace nw
