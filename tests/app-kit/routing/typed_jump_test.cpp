/*
 * Exercises the two routers that turn typed jumps into screens: the shell functions return a
 * screen, while the manager mostly pushes one onto a navigation controller. Screens are compared
 * by their recorded class name and arguments, through opened() for returned screens and top() for
 * pushed ones. The fixture's navigation stack is shared by the cases of a test, so table loops pop
 * to the root after each push to keep one row's screen from answering for the next.
 */
#include <gtest/gtest.h>

#include "app-kit/routing/dovuza_jump_manager.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "tests/app/app_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// A default value stands for "nothing opened". Arguments default to an empty object, not null, so
// a row giving only a class name also demands that the screen got no arguments.
struct Opened {
    std::string className;  // "" for nothing
    Json arguments = Json::object();
};

// Reads a screen that a router returned without pushing it, so it needs no navigation stack or
// pumping.
Opened opened(const std::shared_ptr<UIViewController>& screen)
{
    auto shown = recorded(screen);
    if (!shown) return {};
    return {shown->className, shown->arguments};
}

class TypedJumpTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The root is a plain controller, not a recorded screen, so top() reports nothing until a
        // jump pushes something.
        navigation = UINavigationController::withRoot(UIViewController::make());
    }
    // Pumps first so that a pending push can land before the stack is read. The tab bar check sits
    // here so that each pushed screen read through this helper is tested for it; it is an EXPECT,
    // so the comparison that follows still runs.
    Opened top()
    {
        pump();
        auto shown = recorded(navigation->topViewController());
        if (!shown) return {};
        EXPECT_TRUE(shown->hidesBottomBarWhenPushed);
        return {shown->className, shown->arguments};
    }
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(TypedJumpTest, EveryWordOpensItsScreenInBothRouters)
{
    // Guards the vocabulary: each word reaches the screen of its column with the Part's arguments,
    // and the words where the two routers differ differ.
    const Json jump = {{"type", ""}, {"id", 12}, {"extra", "x"}};
    struct Case {
        const char* word;
        Opened shell;
        Opened manager;
    };
    // Copies the base jump and sets only its type. The "extra" key shows which screens get the
    // whole jump: goodsdetail keeps it in dataDic, whereas surveydetail gets just the id, as the
    // text "12".
    auto with = [&](const char* word) {
        Json j = jump;
        j["type"] = word;
        return j;
    };
    // The routers part at three words: newsdetail and drawdetail open different screens, and
    // newslist opens one only in the shell. The shell's drawdetail also turns id 12 into the
    // number 12.0 and reads the absent state as 0.
    const std::vector<Case> cases{
        {"newsdetail",
         {"NVRNewsDetailViewController", {{"dataDictionary", with("newsdetail")}}},
         {"DOVuzaDetailViewController", {{"newsId", 12}}}},
        {"goodsdetail",
         {"GoodsDetailViewController", {{"dataDic", with("goodsdetail")}}},
         {"GoodsDetailViewController", {{"dataDic", with("goodsdetail")}}}},
        {"surveydetail", {"SurveyViewController", {{"str", "12"}}}, {"SurveyViewController", {{"str", "12"}}}},
        {"drawdetail",
         {"PrizeBrowseViewController", {{"stateType", 0}, {"prizeID", 12.0}}},
         {"QJPrizeShowViewController", {{"id", 12}}}},
        {"baoliaodetail", {"HHReportDetailVC", {{"str", "12"}}}, {"HHReportDetailVC", {{"str", "12"}}}},
        {"votedetail", {"VoteDetailsViewController", {{"str", "12"}}}, {"VoteDetailsViewController", {{"str", "12"}}}},
        {"enrolldetail",
         {"SignUpDetailViewController", {{"str", "12"}}},
         {"SignUpDetailViewController", {{"str", "12"}}}},
        {"livedetail",
         {"RQLiveListDetailController", {{"liveID", "12"}, {"isSquare", "1"}}},
         {"RQLiveListDetailController", {{"liveID", "12"}, {"isSquare", "1"}}}},
        {"goodslist",
         {"GoodsListViewController", {{"dataDic", with("goodslist")}}},
         {"GoodsListViewController", {{"dataDic", with("goodslist")}}}},
        {"surveylist", {"CastVoteViewController"}, {"CastVoteViewController"}},
        {"drawlist", {"ShakeTableViewController"}, {"ShakeTableViewController"}},
        {"baoliao", {"RQRebellionViewController"}, {"RQRebellionViewController"}},
        {"votelist", {"CastVoteViewController"}, {"CastVoteViewController"}},
        {"enrolllist", {"SignUpViewController"}, {"SignUpViewController"}},
        {"livelist", {"RQLiveListController"}, {"RQLiveListController"}},
        {"showlist", {"InteractionVC", {{"str", "1"}}}, {"InteractionVC", {{"str", "1"}}}},
        {"newslist", {"NewsViewController"}, {}},
        {"shopdetail",
         {"SellerDetailViewController", {{"goodID", "12"}, {"strType", "1"}}},
         {"SellerDetailViewController", {{"goodID", "12"}, {"strType", "1"}}}},
    };
    // Stops the test before jumpWords() is indexed by row, and makes a word added without a row
    // here fail.
    ASSERT_EQ(cases.size(), app::jumpWords().size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.word);
        // Rows must stand in the same order as jumpWords(), since the two are matched by index.
        EXPECT_EQ(app::jumpWords()[i], c.word);
        auto shell = opened(app::shellScreenForJump(with(c.word)));
        EXPECT_EQ(shell.className, c.shell.className);
        EXPECT_EQ(shell.arguments, c.shell.arguments);
        // The manager takes the jump as text, as an ad link carries it, so this path also covers
        // the JSON parsing.
        DOVuzaJumpManager::jumpAdvWithVc(navigation, with(c.word).dump());
        auto manager = top();
        EXPECT_EQ(manager.className, c.manager.className);
        EXPECT_EQ(manager.arguments, c.manager.arguments);
        // Without this pop, newslist, which opens nothing in the manager, would read the
        // InteractionVC left by the showlist row before it.
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(TypedJumpTest, WebAddressIdsAndUnknownJumpsFollowTheirRules)
{
    // Guards the address ids: the shell opens the newer web pages, the manager the older pages
    // with the address as text; nothing opens for what the table does not hold.
    Json survey = {{"type", "surveydetail"}, {"id", "http://vote.test/s/1"}};
    Json vote = {{"type", "votedetail"}, {"id", "https://vote.test/v/2"}};
    // The same address travels under a different key in each router: "jumpUrl" for the shell's
    // newer page, "str" for the manager's older one.
    EXPECT_EQ(opened(app::shellScreenForJump(survey)).arguments, Json({{"jumpUrl", "http://vote.test/s/1"}}));
    EXPECT_EQ(opened(app::shellScreenForJump(survey)).className, "NewSurveyDetailViewController");
    EXPECT_EQ(opened(app::shellScreenForJump(vote)).className, "NewCastVoteDetailViewController");
    EXPECT_EQ(opened(app::managerScreenForJump(survey)).arguments, Json({{"str", "http://vote.test/s/1"}}));
    EXPECT_EQ(opened(app::managerScreenForJump(vote)).className, "VoteDetailsViewController");

    // In turn: no type, an unknown word, a type that is a number, a null jump and a bare string.
    // The last shows that a known word alone is not a jump; it must be an object.
    for (const Json& nothing : {Json::parse(R"({"id": 1})"), Json::parse(R"({"type": "weather", "id": 1})"),
                                Json::parse(R"({"type": 5, "id": 1})"), Json(nullptr), Json("newsdetail")}) {
        SCOPED_TRACE(nothing.dump());
        EXPECT_FALSE(app::shellScreenForJump(nothing));
        EXPECT_FALSE(app::managerScreenForJump(nothing));
    }
    // Ad links that are neither addresses nor jumps open nothing; a missing id gives empty texts.
    DOVuzaJumpManager::jumpAdvWithVc(navigation, "not json {");
    DOVuzaJumpManager::jumpAdvWithVc(navigation, "");
    // One look covers both calls above, because a push by either would have left a screen over the
    // root.
    EXPECT_EQ(top().className, "");
    EXPECT_EQ(opened(app::shellScreenForJump({{"type", "baoliaodetail"}})).arguments, Json({{"str", ""}}));
}

TEST_F(TypedJumpTest, TheShellsDrawNeedsAMemberWithAPhoneUnlessItShowsThePrizes)
{
    // Guards the drawdetail rule by state and member.
    struct Case {
        const char* name;
        Json jump;
        // The whole stored record, since the bind-phone screen is expected to receive it unchanged
        // as dicBind.
        std::optional<Json> member;  // none: a guest
        Opened expected;
    };
    const Json record = {{"userid", 7}, {"usermobile", "13800000000"}};
    const Json noPhone = {{"userid", 8}, {"usermobile", ""}};
    // States 0 and 2 show the prizes to anyone, while 1 and 3 go on to the member check: a guest
    // gets the login, a member with an empty usermobile the phone binding, and one with a number
    // the draw. Ids become numbers either way, "12" as 12.0 and 12.5 unrounded, and isnoaward "1"
    // arrives as prizeGone 1.
    const std::vector<Case> cases{
        {"state 2", {{"type", "drawdetail"}, {"id", "12"}, {"state", 2}}, std::nullopt,
         {"PrizeBrowseViewController", {{"stateType", 2}, {"prizeID", 12.0}}}},
        {"state 0 as text", {{"type", "drawdetail"}, {"id", 12.5}, {"state", "0"}}, std::nullopt,
         {"PrizeBrowseViewController", {{"stateType", 0}, {"prizeID", 12.5}}}},
        {"guest", {{"type", "drawdetail"}, {"id", 12}, {"state", 1}}, std::nullopt, {"LoginViewController"}},
        {"member with phone", {{"type", "drawdetail"}, {"id", 12}, {"state", 1}, {"isnoaward", "1"}}, record,
         {"ShakeViewController", {{"prizeID", 12.0}, {"prizeGone", 1}}}},
        {"member without phone", {{"type", "drawdetail"}, {"id", 12}, {"state", 3}}, noPhone,
         {"BindPhoneViewController", {{"dicBind", noPhone}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& defaults = NSUserDefaults::standardUserDefaults();
        // Clears both the record and the flag before each row, so that a row without a member is a
        // guest whatever ran before it.
        defaults.removeObjectForKey("infoDic");
        defaults.setBool(false, "isLogin");
        if (c.member) signIn(*c.member);
        auto shown = opened(app::shellScreenForJump(c.jump));
        EXPECT_EQ(shown.className, c.expected.className);
        EXPECT_EQ(shown.arguments, c.expected.arguments);
    }
}

TEST_F(TypedJumpTest, TheLoginScreenComesFromTheAccountLibraryWhenItRegisteredOne)
{
    // Guards the login seam: the account library's maker is used, and its screen answers its name.
    bool made = false;
    // The maker returns a plain controller that carries no name of its own, so the name checked
    // below can only have been attached on the way out of the router.
    LoginScreen::setMaker([&](LoginContinuation) {
        made = true;
        return UIViewController::make();
    });
    // State 1 with nobody signed in is the shortest route to the login screen.
    auto login = app::shellScreenForJump({{"type", "drawdetail"}, {"id", 1}, {"state", 1}});
    EXPECT_TRUE(made);
    EXPECT_EQ(ScreenRegistry::classNameOf(login), "LoginViewController");
}

TEST_F(TypedJumpTest, LinkTypesOpenTheirScreensOnlyWithAConnectIdAndAnOutsideLinkWins)
{
    // Guards the link-type order: the outside link first, then the four types with a connect id;
    // the answer tells the caller whether to open the article itself.
    struct Case {
        std::int64_t linktype;
        std::int64_t connectId;
        const char* veer;
        // True means the jump was handled; false leaves the article to the caller, and then
        // nothing may have been pushed.
        bool answer;
        Opened expected;
    };
    // Types 1 and 10 open the given link, while 4 and 7 use the connect id, as the text "5" and
    // the number 5. An id of 0 counts as none, and 1 is already enough. With an outside link
    // neither matters: type 3 with id 0 still opens the ad page.
    const std::vector<Case> cases{
        {1, 5, "", true, {"NewSurveyDetailViewController", {{"jumpUrl", "http://c.test/5"}}}},
        {10, 5, "", true, {"NewCastVoteDetailViewController", {{"jumpUrl", "http://c.test/5"}}}},
        {4, 5, "", true, {"RQLiveListDetailController", {{"liveID", "5"}, {"isSquare", "1"}}}},
        {7, 5, "", true, {"QJPrizeShowViewController", {{"id", 5}}}},
        {1, 0, "", false, {}},
        {7, 1, "", true, {"QJPrizeShowViewController", {{"id", 1}}}},
        {8, 5, "", false, {}},
        {6, 5, "", false, {}},
        {0, 5, "", false, {}},
        {1, 5, "http://out.test/a", true, {"KWAdViewController", {{"URL", "http://out.test/a"}}}},
        {3, 0, "http://out.test/b", true, {"KWAdViewController", {{"URL", "http://out.test/b"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.linktype) + "/" + std::to_string(c.connectId) + "/" + c.veer);
        EXPECT_EQ(DOVuzaJumpManager::jumpConnectWithVc(navigation, c.linktype, "http://c.test/5", c.connectId, c.veer),
                  c.answer);
        // Checked beside the answer so that a false result with a screen pushed, or a true one
        // without, fails.
        auto shown = top();
        EXPECT_EQ(shown.className, c.expected.className);
        EXPECT_EQ(shown.arguments, c.expected.arguments);
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

// Covers the ad link that is a plain web address, with and without the optional flag, and the
// reporter jump. Nothing is popped in between: each push covers the last, and neighbouring
// expectations differ, so a jump that did nothing would show.
TEST_F(TypedJumpTest, AdAddressesAndTheReporterOpenTheirPages)
{
    // With the last argument left out, the page gets type true; the next call passes false and
    // expects it handed through.
    DOVuzaJumpManager::jumpAdvWithVc(navigation, "http://ad.test/1");
    EXPECT_EQ(top().arguments, Json({{"type", true}, {"OutUrl", "http://ad.test/1"}}));
    DOVuzaJumpManager::jumpAdvWithVc(navigation, "https://ad.test/2", false);
    EXPECT_EQ(top().arguments, Json({{"type", false}, {"OutUrl", "https://ad.test/2"}}));

    const Json reporter = {{"reporterid", 3}, {"name", "记者"}};
    // The last argument picks the page for the same reporter: 1 opens the web view, 0 the award
    // screen, which takes the whole record as its model.
    DOVuzaJumpManager::jumpWithVc(navigation, reporter, 1);
    EXPECT_EQ(top().className, "RQWebView");
    DOVuzaJumpManager::jumpWithVc(navigation, reporter, 0);
    EXPECT_EQ(top().className, "QJReporterAwardViewController");
    EXPECT_EQ(top().arguments, Json({{"model", reporter}}));
}

TEST_F(TypedJumpTest, AScreenNobodyRegisteredOpensNothingAndSaysSoOnce)
{
    // "votelist" is a known word that maps to this class, so the jump gets past the word table and
    // fails only when the screen is to be made.
    ScreenRegistry::unregisterScreen("CastVoteViewController");
    // Must exist before the jump, or the message would be logged with nobody collecting it.
    LogCapture log;
    DOVuzaJumpManager::jumpAdvWithVc(navigation, R"({"type": "votelist"})");
    EXPECT_EQ(top().className, "");
    // Exactly one message is required, and the ASSERT also protects the index below when the log
    // is empty.
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_NE(log.messages()[0].find("CastVoteViewController"), std::string::npos);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
