// The form's pickers and rules page, and "回复进度", against the scripted transport.
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/rq_affair_column_view.hpp"
#include "government/questions/cells/reply_prog_table_view_cell.hpp"
#include "government/questions/clsaa_view_controller.hpp"
#include "government/questions/reply_progress_view_controller.hpp"
#include "government/questions/rq_request_rule_vc.hpp"
#include "government/questions/select_field_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/web/web_view.hpp"
#include "tests/api/api_test.hpp"
#include "tests/support/self_navigating_html.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// A reply without this envelope, such as a lone "msg", is taken by the list picker as a failure,
// which a test below relies on.
Json records(const Json& rows) { return {{"data", rows}, {"verification", 1}}; }

// Screens are set up by the test first and pushed afterwards, because they send their requests as
// they load and read their type, title or block from what was set.
class QuestionPickersTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        api::registerRequestLayer();
        resetToasts();
        // Plain controllers stand in for the three screens that are opened from here, so a test
        // checks the name and the arguments without loading the real page. The functions hold a
        // pointer to the fixture, so the registry must be cleared before the fixture goes, as
        // TearDown does.
        for (const char* name :
             {"DetailChannelViewController", "OfficialReplyDetailViewController", "AskQuestionViewController"})
            ScreenRegistry::registerScreen(name, [this, name = std::string(name)](const Json& arguments) {
                opened.emplace_back(name, arguments);
                return UIViewController::make<UIViewController>();
            });
        navigation = showNavigation();
    }
    // Some tests change the screen profile, which is shared by the whole process; without putting
    // it back, later tests would lay out on another screen size.
    void TearDown() override
    {
        ScreenRegistry::reset();
        UIScreen::setProfile(ScreenProfile::phone4());
        ApiUiTest::TearDown();
    }

    template <class Screen> std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        return pushLoaded(*navigation, screen);
    }

    // One entry per screen made through the registry, in the order of opening, with the arguments
    // it was given.
    std::vector<std::pair<std::string, Json>> opened;
    std::shared_ptr<UINavigationController> navigation;
};

// Type 7 stands for the "anything else": it must behave just as 0 does.
TEST_F(QuestionPickersTest, TheListPickerAsksAndTitlesByItsType)
{
    // Guards the type's choice: 1 is the question classes, anything else the fields.
    transport().on("", "get.institutions.questionclass", Reply::json(records({{{"cid", "1"}, {"classname", "咨询"}}})));
    transport().on("", "get.institutions.fieldlist", Reply::json(records({{{"fieldid", "1"}, {"classname", "教育"}}})));
    const struct {
        long type;
        const char* title;
        const char* call;
        const char* row;
    } cases[] = {{1, "选择分类", "get.institutions.questionclass", "咨询"},
                 {0, "选择领域", "get.institutions.fieldlist", "教育"},
                 {7, "选择领域", "get.institutions.fieldlist", "教育"}};
    for (const auto& c : cases) {
        // Empties the record, so the counts below belong to this picker alone. One request by name
        // and one in total together mean that the other list was not asked for.
        transport().clearRecord();
        auto picker = UIViewController::make<ClsaaViewController>();
        // Must come before the push, since both the title and the call follow from it during
        // loading.
        picker->type = c.type;
        push(picker);
        EXPECT_EQ(picker->title(), c.title);
        EXPECT_EQ(transport().requestsNamed(c.call).size(), 1u) << c.type;
        EXPECT_EQ(transport().requests().size(), 1u) << c.type;
        // A table has cells only after its layout; without this the lookup of row 0 would give
        // nothing.
        picker->tableView->layoutIfNeeded();
        auto cell = picker->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), c.row);
    }
}

// The tap is on row 1, so the second record has to come back, whole and not just its id. In the
// second round no block is set, and the picker must still close without calling one.
TEST_F(QuestionPickersTest, AChoiceGoesToTheBlockWhenThereIsOneAndClosesThePickerEitherWay)
{
    // Guards a tap on a row with and without an opener's block.
    transport().on("", "get.institutions.fieldlist",
                   Reply::json(records(
                       {{{"fieldid", "1"}, {"classname", "教育"}}, {{"fieldid", "2"}, {"classname", "交通出行"}}})));
    for (bool withBlock : {true, false}) {
        auto picker = UIViewController::make<ClsaaViewController>();
        std::vector<Json> chosen;
        if (withBlock) picker->block = [&](const Json& record) { chosen.push_back(record); };
        push(picker);
        picker->didSelectRowAtIndexPath(*picker->tableView, NSIndexPath::indexPathForRow(1, 0));
        pump();
        EXPECT_NE(navigation->topViewController(), picker);
        const std::vector<Json> expected =
            withBlock ? std::vector<Json>{Json{{"fieldid", "2"}, {"classname", "交通出行"}}} : std::vector<Json>{};
        EXPECT_EQ(chosen, expected);
    }
    // A failed list toasts and stays empty.
    transport().on("", "get.institutions.fieldlist", Reply::json({{"msg", "busy"}}));
    auto picker = push(UIViewController::make<ClsaaViewController>());
    EXPECT_EQ(picker->rows.size(), 0u);
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "数据请求失败");
}

// The three parts are joined with nothing between them. A record without "protocol" leaves an
// empty text in the middle, so style and body then follow each other directly.
TEST_F(QuestionPickersTest, TheRulesPageLoadsTheStyleTheRulesAndTheBodyInThatOrder)
{
    // Guards the exact text the web view gets, also for a record without rules.
    const std::string style = "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>";
    const std::string body = "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">";
    const struct {
        Json record;
        std::string rules;
    } cases[] = {{{{"id", 1}, {"protocol", "<p>一、总则</p>"}}, "<p>一、总则</p>"}, {{{"id", 1}}, ""}};
    for (const auto& c : cases) {
        transport().once("", "get.mobile.protocol", Reply::json(records(Json::array({c.record}))));
        auto page = push(UIViewController::make<RQRequestRuleVC>());
        EXPECT_EQ(page->webView()->loadedHTML(), style + c.rules + body);
        EXPECT_EQ(page->webView()->dataDetectorTypes, UIDataDetectorTypeNone);
        EXPECT_EQ(sentParameters(transport(), "get.mobile.protocol").back(), (Json{{"id", 1}}));
    }
    // The heading grows downward and the web view starts below it.
    auto page = push(UIViewController::make<RQRequestRuleVC>());
    // The heading's height depends on its text, so the web view's top is compared with the
    // heading's lower edge and not with a fixed number.
    EXPECT_EQ(page->webView()->frame().origin.y, CGRectGetMaxY(page->titleLab->frame()));
    EXPECT_GT(page->titleLab->frame().size.height, 22);
}

// Each fragment is put after a plain paragraph of rules. That paragraph must still be what the web
// view shows once the fragment has had its chance to run.
TEST_F(QuestionPickersTest, NothingInTheRulesNavigatesThePageAway)
{
    // Guards the rules page against the server's HTML: a script (at once or on a timer) or a frame
    // in the rules replaced them with an outside page, with no tap.
    for (const char* hostile : kSelfNavigatingHTML) {
        // Names the fragment in the message of a failing check, as the loop would otherwise not
        // tell which one it was.
        SCOPED_TRACE(hostile);
        transport().once(
            "", "get.mobile.protocol",
            Reply::json(records(Json::array({{{"id", 1}, {"protocol", std::string("<p>一、总则</p>") + hostile}}}))));
        // Cleared before the page opens, so the requests looked at in the end are those of this
        // page.
        transport().clearRecord();
        auto page = push(UIViewController::make<RQRequestRuleVC>());
        // The first pump lets whatever acts at once do so, the second of virtual time sets off the
        // timers, and the last pump carries out what they started.
        pump();
        advance(1);
        pump();
        expectStillShows(*page->webView(), "<p>一、总则</p>", transport());
    }
}

// Two taps on the same institution do different things. The row's body opens the institution's
// page and leaves the picker in place, while its button hands back the choice and closes the
// picker.
TEST_F(QuestionPickersTest, TheDepartmentPickerHandsBackTheInstitutionAndTheClassHighlightedAtTheTap)
{
    // Guards the class handed back, the picker's own title and the row body's page.
    transport().on(
        "", "get.institutions.classlist",
        Reply::json(records({{{"cid", 1}, {"classname", "公安政法"}}, {{"cid", 2}, {"classname", "交通出行"}}})));
    transport().on("", "get.institutions.list", Reply::json(records({{{"id", "21"}, {"name", "市交通运输局"}}})));
    auto picker = UIViewController::make<SelectFieldViewController>();
    picker->strNavTitle = "部门查询";
    std::vector<std::pair<Json, Json>> chosen;
    picker->block = [&](const Json& institution, const Json& classRecord) {
        chosen.emplace_back(institution, classRecord);
    };
    push(picker);
    EXPECT_EQ(picker->labelTitle->text(), "选择部门");
    // Loading the classes asks for the institutions of the first one without a tap. Its "cid"
    // arrives as the number 1 and is sent as text.
    EXPECT_EQ(sentParameters(transport(), "get.institutions.list").back().value("cid", ""), "1");
    picker->didSelectRowAtIndexPath(*picker->leftTabView, NSIndexPath::indexPathForRow(1, 0));
    pump();
    // A guest sends an empty "userid"; the "?" would show that the key was missing.
    EXPECT_EQ(sentParameters(transport(), "get.institutions.list").back().value("userid", "?"), "");

    picker->rightTabView->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<RightCell>(
        picker->rightTabView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->buton->currentTitle(), "提问");
    picker->didSelectRowAtIndexPath(*picker->rightTabView, NSIndexPath::indexPathForRow(0, 0));
    pump();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::pair<std::string, Json>{"DetailChannelViewController",
                                                       {{"dataDic", {{"id", "21"}, {"name", "市交通运输局"}}}}}));
    // Takes the institution's page away again, so the picker is on top when the button is tapped
    // and its closing can be seen.
    navigation->popViewControllerAnimated(false);
    pump();
    row->buton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    // A single entry also shows that the earlier tap on the body did not call the block. The class
    // that comes with it is the second one, chosen on the left, not the first one from loading.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].first.value("id", ""), "21");
    EXPECT_EQ(chosen[0].second.value("classname", ""), "交通出行");
    EXPECT_NE(navigation->topViewController(), picker);
}

TEST_F(QuestionPickersTest, TheDepartmentRowsFollowTheScreenHeight)
{
    // Guards the two row heights on the 4-inch and the 4.7-inch screens.
    const struct {
        ScreenProfile profile;
        double classRow, institutionRow;
    } cases[] = {{ScreenProfile::phone4(), 40, 70}, {ScreenProfile::phone47(), 42.44, 77.32}};
    for (const auto& c : cases) {
        // Set before the picker is made, so that it is built for this screen from the start.
        UIScreen::setProfile(c.profile);
        auto picker = push(UIViewController::make<SelectFieldViewController>());
        EXPECT_NEAR(*picker->heightForRowAtIndexPath(*picker->leftTabView, {0, 0}), c.classRow, 0.01);
        EXPECT_NEAR(*picker->heightForRowAtIndexPath(*picker->rightTabView, {0, 0}), c.institutionRow, 0.01);
    }
}

// A guest asks with an empty "userid" and "ischecked" "1", a member with the id and "0". The login
// is stored between the two screens, so the second one must read it afresh.
TEST_F(QuestionPickersTest, MyQuestionsAskForTheMemberOrTheGuestAndShowTheEmptyView)
{
    // Guards the parameters of either caller and the empty view's coming and going.
    transport().once("", "get.institutions.questionlist", Reply::json(records(Json::array())));
    auto guest = push(UIViewController::make<ReplyProgressViewController>());
    EXPECT_EQ(sentParameters(transport(), "get.institutions.questionlist").back(),
              (Json{{"isrecommend", ""}, {"userid", ""}, {"ischecked", "1"}}));
    ASSERT_TRUE(guest->nullView()->superview());
    EXPECT_FALSE(guest->nullView()->hidden());
    EXPECT_EQ(guest->nullView()->labTitle->text(), "您还没有发表任何提问~");

    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(true, "isLogin");
    defaults.setObject(Json{{"userid", "58"}}, "infoDic");
    transport().once("", "get.institutions.questionlist",
                     Reply::json(records({{{"questionid", "1"}, {"title", "路灯"}, {"state", 1}}})));
    auto member = push(UIViewController::make<ReplyProgressViewController>());
    EXPECT_EQ(sentParameters(transport(), "get.institutions.questionlist").back(),
              (Json{{"isrecommend", ""}, {"userid", "58"}, {"ischecked", "0"}}));
    // With rows to show, the empty view is not just hidden but has no superview at all.
    EXPECT_FALSE(member->nullView()->superview());
    member->didSelectRowAtIndexPath(*member->tableView, {0, 0});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "OfficialReplyDetailViewController");
    EXPECT_EQ(opened[0].second["dataDic"].value("questionid", ""), "1");

    // A failed reply keeps the rows.
    transport().once("", "get.institutions.questionlist", Reply::failure(HttpError::Code::TimedOut));
    // Asks again on a screen that already has a row. The failure must toast and leave that row
    // alone, not empty the list.
    member->refershData();
    pump();
    EXPECT_EQ(member->rows.size(), 1u);
    EXPECT_EQ(toastLog().back().text, "数据请求失败");
}

// State n lights the first n + 1 steps: 0 lights one, "2" as text lights three, and 3 lights all
// four.
TEST_F(QuestionPickersTest, AProgressRowLightsItsStepsAndGrowsWithItsTitle)
{
    // Guards the steps lit per state (another value leaves them) and the row's height.
    const struct {
        Json state;
        std::vector<bool> lit;
    } cases[] = {{0, {true, false, false, false}},
                 {"2", {true, true, true, false}},
                 {3, {true, true, true, true}},
                 {7, {false, false, false, false}}};
    for (const auto& c : cases) {
        // A new row per case, because lit steps stay lit when a state is unknown; on a used row
        // the case of state 7 would find the steps of the case before.
        auto row = UITableViewCell::withStyle<ReplyProgTableViewCell>(UITableViewCellStyleDefault, "Replycell");
        row->refershCell({{"title", "路灯"},
                          {"state", c.state},
                          {"filedname", "城市管理"},
                          {"classname", "咨询"},
                          {"releasetime", "2026-12-15"}});
        for (long step = 0; step < 4; ++step) EXPECT_EQ(row->isStepLit(step), c.lit[step]) << c.state << " " << step;
        EXPECT_EQ(row->addressLab->text(), "城市管理•咨询    2026-12-15");
    }
    auto row = UITableViewCell::withStyle<ReplyProgTableViewCell>(UITableViewCellStyleDefault, "Replycell");
    row->refershCell({{"title", "路灯"}, {"state", 3}});
    // The same row is filled twice here. State 7 changes no step, so the fourth one stays lit from
    // state 3.
    row->refershCell({{"title", "路灯"}, {"state", 7}});
    EXPECT_TRUE(row->isStepLit(3));
    const double oneLine = row->cellHeigh;
    // The title is long enough for more than two lines of 20. What it gains beyond one line must
    // be added to the row's height, within 1.5 points for rounding, and the address line keeps its
    // distance of 12 below it.
    row->refershCell(
        {{"title", std::string(3 * 20, 'x') + "小区门口路灯坏了一个多月什么时候能修好小区门口路灯坏了一个多月"}});
    EXPECT_GT(row->titleLab->frame().size.height, 2 * 20);
    EXPECT_NEAR(row->cellHeigh - oneLine, row->titleLab->frame().size.height - 20, 1.5);
    EXPECT_EQ(row->addressLab->frame().origin.y, CGRectGetMaxY(row->titleLab->frame()) + 12);
}

// The 3.5-inch screen has the base width of 175 and the 4-inch one its own 200. On the 4.7-inch
// screen the base is scaled by 375 / 320, which gives about 205.08.
TEST_F(QuestionPickersTest, TheTipIsWiderOnTheFourInchScreen)
{
    // Guards the tip's width by the screen's pixels.
    const struct {
        ScreenProfile profile;
        double width;
    } cases[] = {
        {ScreenProfile::phone4(), 200}, {ScreenProfile::phone35(), 175}, {ScreenProfile::phone47(), 175 * 375 / 320.0}};
    for (const auto& c : cases) {
        UIScreen::setProfile(c.profile);
        transport().once("", "get.institutions.questionlist", Reply::json(records(Json::array())));
        auto screen = push(UIViewController::make<ReplyProgressViewController>());
        // The tip is read as the first subview of the foot view, so an empty foot view must end
        // the test before the index is used.
        ASSERT_FALSE(screen->footView()->subviews().empty());
        EXPECT_NEAR(screen->footView()->subviews()[0]->frame().size.width, c.width, 0.01);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
