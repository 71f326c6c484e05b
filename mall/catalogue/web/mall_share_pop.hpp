#pragma once
// The mall's share panel over a page: a black backdrop that starts transparent, and a panel that
// shares a web page (media type 2). The goods detail and the mall's web pages open it from their
// right button or a page function, and close it from a tap on the backdrop or the panel's close.
#include <memory>
#include <string>

#include "app-kit/share/share_strips.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/ui/control.hpp"

namespace nw::mall {

// The backdrop of `frame`: black at alpha 0, for the panel's fade-in to dim.
std::shared_ptr<UIControl> makeShareBackdrop(CGRect frame);
// A panel in `frame` that shares the page at `url` under `title` and `text`.
std::shared_ptr<XXSharePop> makeWebSharePop(CGRect frame, const std::string& title, const std::string& text,
                                            const std::string& url);
// Fades the panel and its backdrop out and lets both go; nothing when no panel is open.
void closeSharePop(std::shared_ptr<XXSharePop>& pop, std::shared_ptr<UIControl>& backdrop);

}  // namespace nw::mall
