/*
 * Makes the question screens available by class name and offers one shared way to push them. Each
 * registered factory creates its screen, copies in the arguments and the opener's block, and
 * returns it ready to be pushed. Screens that report back are registered through ScreenBlocks, the
 * others through ScreenRegistry. An opener then makes a screen by name and hands it to pushScreen,
 * so it needs no header of the screen it opens.
 */
#include "government/questions/question_screens.hpp"

#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/hall/hall_look.hpp"
#include "government/questions/ask_question_view_controller.hpp"
#include "government/questions/clsaa_view_controller.hpp"
#include "government/questions/official_reply_detail_view_controller.hpp"
#include "government/questions/reply_progress_view_controller.hpp"
#include "government/questions/rq_request_rule_vc.hpp"
#include "government/questions/select_field_view_controller.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace nw::questions {
namespace {

// A missing entry gives an empty block, which tests false, so the factories can leave the screen's
// own callback unset instead of wrapping nothing.
ScreenBlocks::Block blockOf(const ScreenBlocks::Blocks& blocks)
{
    auto found = blocks.find("block");
    return found == blocks.end() ? ScreenBlocks::Block() : found->second;
}

// Besides setting the flag it converts to the base pointer, which gives the factories below the
// same return type whatever screen they make. The screen must not be null.
template <class Screen> std::shared_ptr<UIViewController> pushed(const std::shared_ptr<Screen>& screen)
{
    screen->hidesBottomBarWhenPushed = true;
    return screen;
}

}  // namespace

// Does nothing when the opener is not inside a navigation controller. The flag is set again here
// because a screen may come from a factory that did not use pushed(), and it has to be set before
// the push to take effect.
void pushScreen(UIViewController& opener, const std::shared_ptr<UIViewController>& screen)
{
    auto navigation = opener.navigationController();
    if (!screen || !navigation) return;
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

// Has to run before one of these screens is made by name. The progress list asks for the question
// form and the reply page with literal names, so a changed kClassName must be changed there as
// well.
void registerQuestionScreens()
{
    ScreenBlocks::registerScreen(AskQuestionViewController::kClassName,
                                 [](const Json&, const ScreenBlocks::Blocks& blocks) {
                                     auto form = UIViewController::make<AskQuestionViewController>();
                                     // The form's callback takes no arguments while a registered
                                     // block expects a record, so a null Json fills the place. The
                                     // block is captured by copy because the local one ends with
                                     // this factory call.
                                     if (auto then = blockOf(blocks)) form->block = [then] { then(Json()); };
                                     return pushed(form);
                                 });
    ScreenBlocks::registerScreen(ClsaaViewController::kClassName,
                                 [](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
                                     auto picker = UIViewController::make<ClsaaViewController>();
                                     picker->type = static_cast<long>(integerValue(objectForKey(arguments, "type")));
                                     // The picker's callback has the same shape as the registered
                                     // block, so it is assigned without a wrapper.
                                     if (auto then = blockOf(blocks)) picker->block = then;
                                     return pushed(picker);
                                 });
    ScreenRegistry::registerScreen(RQRequestRuleVC::kClassName,
                                   [](const Json&) { return pushed(UIViewController::make<RQRequestRuleVC>()); });
    ScreenBlocks::registerScreen(SelectFieldViewController::kClassName,
                                 [](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
                                     auto picker = UIViewController::make<SelectFieldViewController>();
                                     picker->strNavTitle = government::textOf(arguments, "strNavTitle");
                                     if (auto then = blockOf(blocks))
                                         picker->block = [then](const Json& institution, const Json& classRecord) {
                                             // The picker reports two records but a block takes
                                             // one value, so both are packed into a single object.
                                             // Openers read them back under exactly these keys.
                                             then({{"institution", institution}, {"class", classRecord}});
                                         };
                                     return pushed(picker);
                                 });
    ScreenRegistry::registerScreen(ReplyProgressViewController::kClassName, [](const Json&) {
        return pushed(UIViewController::make<ReplyProgressViewController>());
    });
    ScreenRegistry::registerScreen(OfficialReplyDetailViewController::kClassName, [](const Json& arguments) {
        auto page = UIViewController::make<OfficialReplyDetailViewController>();
        // Only an object is accepted as the row; with a missing or differently typed "dataDic" the
        // page keeps its initial value.
        if (const Json* row = objectForKey(arguments, "dataDic"); row && row->is_object()) page->dataDic = *row;
        return pushed(page);
    });
}

}  // namespace nw::questions
