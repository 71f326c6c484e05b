#pragma once
// What the screen shows as text, for a script's `expect`: the texts of the labels, buttons, text
// inputs (their text, or their placeholder while empty) and web pages (the page's text) that are
// on screen: in a visible window, not hidden or transparent, and not cut away by the screen or a
// clipping ancestor.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

class UIViewController;

namespace nw::shell {

std::vector<std::string> visibleTexts();
// What the screen shows, as the least work that draws it would need: "texts" (each visible
// label's, button's and text input's text with its font size, boldness, width and line count) and
// "pictures" (each visible image view's decoded picture: its source and its size in pixels).
Json visibleContent();
// Whether one of the visible texts contains `text`.
bool screenShows(const std::string& text);

// Shows a screen as a router would: pushed onto the navigation stack of the front-most screen, or
// presented over it when it has none or when `presented` asks for that. False when there is no
// window to show it in.
bool showScreen(const std::shared_ptr<UIViewController>& screen, bool presented = false);

}  // namespace nw::shell
