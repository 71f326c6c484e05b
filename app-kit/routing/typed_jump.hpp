#pragma once
// Typed jumps: a "type" word and an "id" name a screen and its item. The app's own address
// ("tqvb:"), the splash and pop-up ads, the news lists' and the article page's ads and the
// discover items all end in one. The words are the vocabulary of the whole app; two routers open
// them: the shell's (the application delegate's `pushVC:`, for addresses, ads and pushes) and the
// news jump manager's (DOVuzaJumpManager, for the news, article and discover screens), which
// differ in a few words (see the table in typed_jump.cpp).
//
// A jump is a dictionary {"type": word, "id": number, text or web address, ...}; "drawdetail"
// also reads "state" (0 and 2: the prize overview; any other: the draw, for a member with a
// phone) and "isnoaward". Other keys are handed on to the screens that take the whole jump.
// It arrives as a dictionary (the app address) or as JSON text (an ad's "url").
//
// Screens come from the screen registry by class name (see screen_registry.hpp for the argument
// names); a word outside the table, a jump without "type" and a screen nobody registered open
// nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

class UIViewController;
class UINavigationController;

namespace nw::app {

// The seventeen words, in the vocabulary's order.
const std::vector<std::string>& jumpWords();

// `-[AppDelegate parse:]`: the JSON value of UTF-8 text; null when the text is not JSON.
Json parseJump(const std::string& text);
// The text of an id: a text as it is, a number in decimal; "" when missing or null.
std::string jumpIdText(const Json& jump);

// The shell's screen for a jump (the delegate column); null when it opens nothing.
std::shared_ptr<UIViewController> shellScreenForJump(const Json& jump);
// The news jump manager's screen for a jump (the manager column); null when it opens nothing.
std::shared_ptr<UIViewController> managerScreenForJump(const Json& jump);

// Pushes a screen the way every router does: bottom bar hidden, animated. Nothing happens
// without a screen or a stack.
void pushJumpScreen(const std::shared_ptr<UINavigationController>& navigation,
                    const std::shared_ptr<UIViewController>& screen);

}  // namespace nw::app
