#pragma once
// Registers the question screens with the screen registry under their class names, with the
// arguments and blocks their openers hand them:
//   AskQuestionViewController          block "block" (run after a question was accepted)
//   ClsaaViewController                {"type"}, block "block" (the chosen record)
//   RQRequestRuleVC                    none
//   SelectFieldViewController          {"strNavTitle"}, block "block" ({"institution", "class"})
//   ReplyProgressViewController        none
//   OfficialReplyDetailViewController  {"dataDic"}
#include <memory>

class UIViewController;

namespace nw::questions {
void registerQuestionScreens();
// Pushes a screen the opener made (nothing for none) with the bottom bar hidden, animated.
void pushScreen(UIViewController& opener, const std::shared_ptr<UIViewController>& screen);
}  // namespace nw::questions
