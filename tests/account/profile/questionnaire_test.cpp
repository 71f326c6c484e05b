#include <gtest/gtest.h>

#include "account/profile/info_detail_view_controller.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/account/account_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using account::QuestionnaireForm;

TEST(QuestionnaireForm, AnEmptyLoadGivesTheFirstOptionsAndAnOutOfRangeIndexAnEmptyField)
{
    // Guards the loaded pickers: missing indexes read as the first option, one outside its table
    // shows nothing (and sends nothing) instead of failing.
    QuestionnaireForm form;
    form.load(Json::object());
    EXPECT_EQ(form.choices, (std::vector<std::string>{"小于18", "高中及以下", "私营", "小于3万", "小于1千"}));
    EXPECT_EQ(form.marriedStatus, 0);
    form.load({{"agetype", 7}, {"education", "2"}, {"income", -1}});
    EXPECT_EQ(form.choices[0], "");
    EXPECT_EQ(form.choices[1], "研究生及以上");
    EXPECT_EQ(form.choices[3], "");
}

TEST(QuestionnaireForm, ListsKeepTableOrderAndTheMaritalButtonsToggle)
{
    // Guards the hobby and focus lists (loaded, toggled, cleared) and the marital toggling.
    QuestionnaireForm form;
    form.load({{"hobby", "阅读,旅游"}, {"hobbytext", "钓鱼"}, {"MajorConcern", ""}, {"Majortext", "投资"},
               {"maritalStatus", "1"}});
    EXPECT_EQ(form.hobbyString(), "旅游,阅读");
    EXPECT_EQ(form.focusString(), "投资");
    form.hobbySelected[1] = true;
    EXPECT_EQ(form.hobbyString(), "旅游,汽车,阅读");
    form.hobbySelected.assign(11, false);
    EXPECT_EQ(form.hobbyString(), "");

    EXPECT_EQ(form.marriedStatus, 1);
    EXPECT_TRUE(form.marriedShown);
    form.tapMarital(true);  // clearing keeps the status
    EXPECT_FALSE(form.marriedShown);
    EXPECT_EQ(form.marriedStatus, 1);
    form.tapMarital(false);
    EXPECT_TRUE(form.singleShown);
    EXPECT_EQ(form.marriedStatus, 0);
    form.tapMarital(true);
    EXPECT_TRUE(form.marriedShown);
    EXPECT_FALSE(form.singleShown);
    EXPECT_EQ(form.marriedStatus, 1);
}

class QuestionnaireTest : public AccountTest {
protected:
    std::shared_ptr<InfoDetailViewController> openForm(const Reply& load)
    {
        signIn({{"userid", 10086}});
        transport().once("", "get.member.information", load);
        auto screen = open(UIViewController::make<InfoDetailViewController>());
        pump();
        return screen;
    }
};

TEST_F(QuestionnaireTest, TheFormLoadsSendsItsThirteenKeysAndStaysOnARefusal)
{
    // Guards the whole form: the load, a picker that keeps its value, a hobby tap, the thirteen
    // keys, a refusal keeping the form and an acceptance closing it.
    auto screen = openForm(Reply::json(recordReply({{"realname", "林晓"}, {"agetype", 2}, {"hobby", "旅游,阅读"},
                                                    {"maritalStatus", 1}})));
    EXPECT_EQ(sentParameters("get.member.information"), Json({{"userid", 10086}, {"otherid", ""}}));
    EXPECT_EQ(screen->nameField->text(), "林晓");
    EXPECT_EQ(screen->pickerFields[0]->text(), "26至40");
    screen->textFieldDidBeginEditing(*screen->pickerFields[0]);
    EXPECT_EQ(screen->pickerFields[0]->text(), "26至40");
    screen->selectNowString("41至55");
    screen->hobbyButtons[1]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(screen->hobbyButtons[1]->selected());

    transport().once("", "set.member.information", Reply::json(recordReply({{"state", 0}, {"msg", "请稍后再试"}})));
    screen->submitInfoAction();
    pump();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请稍后再试"});
    EXPECT_EQ(top(), screen);
    const Json sent = sentParameters("set.member.information");
    EXPECT_EQ(sent.size(), 13u);
    EXPECT_EQ(sent["age"], "41至55");
    EXPECT_EQ(sent["education"], "高中及以下");
    EXPECT_EQ(sent["hobby"], "旅游,汽车,阅读");
    EXPECT_EQ(sent["majorconcern"], "");
    EXPECT_EQ(sent["maritalstatus"], 1);
    EXPECT_EQ(sent["realname"], "林晓");

    transport().once("", "set.member.information", Reply::json(recordReply({{"state", 1}, {"msg", "提交成功"}})));
    screen->submitInfoAction();
    pump();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"提交成功"});
    EXPECT_EQ(top(), root);
}

TEST_F(QuestionnaireTest, AFailedLoadLeavesTheFormEmptyAndAnEmptyFieldOpensOnTheFirstOption)
{
    // Guards a failed load and the picker of an empty field.
    auto screen = openForm(Reply::failure(HttpError::Code::NotConnectedToInternet));
    EXPECT_EQ(screen->pickerFields[2]->text(), "");
    screen->textFieldDidBeginEditing(*screen->pickerFields[2]);
    EXPECT_EQ(screen->pickerFields[2]->text(), "私营");
    transport().once("", "set.member.information", Reply::json(envelopeOf(Json::array())));
    screen->submitInfoAction();
    pump();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"提交失败"});
}

TEST_F(QuestionnaireTest, TheDoneBarStandsOverThePickerAndTheKeyboardAndEndsEditing)
{
    // Guards the "完成" bar: a picker row and a typed row both show it on screen right over their
    // picker or keyboard; a tap on "完成" puts them away and scrolls the form back to the top.
    auto screen = openForm(Reply::json(recordReply({{"agetype", 2}})));
    // Where a view is on the screen, whichever window holds it.
    auto onScreen = [](const std::shared_ptr<UIView>& view) {
        CGRect rect = view->convertRectToView(view->bounds(), nullptr);
        if (auto holder = view->window()) {
            rect.origin.x += holder->frame().origin.x;
            rect.origin.y += holder->frame().origin.y;
        }
        return rect;
    };
    struct Case {
        const char* name;
        std::shared_ptr<UITextField> field;
        bool picker;
    };
    const Case cases[] = {{"age picker", screen->pickerFields[0], true}, {"QQ number", screen->QQField, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->tableView->setContentOffset(CGPoint{0, 0});
        tapView(c.field);
        pump();
        ASSERT_TRUE(c.field->isFirstResponder());
        screen->tableView->setContentOffset(CGPoint{0, 60});
        ASSERT_TRUE(screen->topView->window());
        EXPECT_EQ(screen->doneButton->currentTitle(), "完成");
        EXPECT_FALSE(screen->doneButton->hidden());
        const CGRect bar = onScreen(screen->topView);
        EXPECT_EQ(bar.size, (CGSize{nw::screenWidth(), 30}));
        EXPECT_EQ(bar.origin.y, Keyboard::frame().origin.y);
        if (c.picker) {
            ASSERT_TRUE(c.field->inputView->window());
            EXPECT_EQ(onScreen(c.field->inputView).origin.y, CGRectGetMaxY(bar));
            EXPECT_EQ(CGRectGetMaxY(onScreen(c.field->inputView)), UIScreen::mainScreen()->bounds().size.height);
        }
        // The finger reaches "完成" through the bar's window.
        const CGRect done = onScreen(screen->doneButton);
        EXPECT_EQ(hitTestScreen({CGRectGetMidX(done), CGRectGetMidY(done)}), screen->doneButton);
        tapView(screen->doneButton);
        advance(1.0);
        EXPECT_FALSE(c.field->isFirstResponder());
        EXPECT_FALSE(Keyboard::isVisible());
        EXPECT_FALSE(screen->topView->window());
        EXPECT_EQ(screen->tableView->contentOffset().y, 0);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
