#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/requests/api_request_layer.hpp"
#include "community/square/subscribe/subscribe_detail_view_controller.hpp"
#include "community/square/subscribe/subscribe_view_controller.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Wraps records in the envelope of a successful reply; the refused case below differs by a
// verification of 0.
Json page(const Json& records) { return {{"data", records}, {"verification", 1}}; }

using legacy_replies::paramsOf;

// Ids run upward from firstId and are repeated in the names, so a row tells which reply it came
// from: accounts(20, 2) gives 账号20 and 账号21. A count of 0 gives an empty page.
Json accounts(int firstId, int count, int isorder = 0)
{
    Json rows = Json::array();
    for (int id = firstId; id < firstId + count; ++id)
        rows.push_back({{"id", id}, {"name", "账号" + std::to_string(id)}, {"subtitle", "简介"}, {"isorder", isorder}});
    return page(rows);
}

// Puts the subscription screens on the scripted transport and replaces the two screens they lead
// to, login and the article page, with plain controllers that log how they were opened.
class SubscriptionsTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        api::registerRequestLayer();
        RowRegistry::reset();
        square::registerSubscriptionScreens();
        resetToasts();
        // The factories hold this fixture by pointer and their own copy of the name, so they must
        // not outlive the test; TearDown resets the registry for that reason.
        for (const char* name : {"LoginViewController", "TopDetailTabViewController"})
            ScreenRegistry::registerScreen(name, [this, name = std::string(name)](const Json& arguments) {
                opened.push_back({name, arguments});
                return UIViewController::make<UIViewController>();
            });
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        RowRegistry::reset();
        // The profile is global and the picture size test changes it, so the default is put back
        // even for tests that left it alone.
        UIScreen::setProfile(ScreenProfile::phone4());
        ApiUiTest::TearDown();
    }

    // Both keys are needed: isLogin opens the signed-in path and infoDic supplies the userid that
    // the requests carry, "58". A test that does not call this runs as a guest.
    static void signIn()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(true, "isLogin");
        defaults.setObject(Json{{"userid", "58"}}, "infoDic");
    }

    // Keeps the navigation controller in nav, so nav belongs to the screen shown last. Replies
    // have to be scripted before this call, since showing a screen sends its first request.
    template <class Screen> std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen)
    {
        nav = pushOverRoot(screen);
        return screen;
    }

    std::shared_ptr<SubscribeViewController> showList()
    {
        return show(
            std::dynamic_pointer_cast<SubscribeViewController>(ScreenRegistry::make("SubscribeViewController")));
    }

    // The block is passed on only when one is given, so a page opened without it has no opener to
    // tell. The wrapper drops the Json argument that screen blocks receive.
    std::shared_ptr<SubscribeDetailViewController> showAccount(const Json& record, std::function<void()> block = {})
    {
        ScreenBlocks::Blocks blocks;
        if (block) blocks["block"] = [block](const Json&) { block(); };
        auto screen = ScreenBlocks::make("SubscribeDetailViewController", {{"dataDic", record}}, blocks);
        return show(std::dynamic_pointer_cast<SubscribeDetailViewController>(screen));
    }

    // Lays the table out and takes the cell it already shows. A table has no cell for a row that
    // is off screen, so in that case the list is asked to build one as the data source. The result
    // is null if the row is of another class, and callers use it unchecked.
    std::shared_ptr<SubscribeTableViewCell> rowOf(SubscribeViewController& list, long row)
    {
        list.myTableView->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<SubscribeTableViewCell>(
            list.myTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
        if (!cell)
            cell = std::dynamic_pointer_cast<SubscribeTableViewCell>(
                list.cellForRowAtIndexPath(*list.myTableView, NSIndexPath::indexPathForRow(row, 0)));
        return cell;
    }

    static std::vector<std::string> names(const Json& rows)
    {
        std::vector<std::string> found;
        for (const auto& row : rows) found.push_back(row.value("name", ""));
        return found;
    }

    struct Opened {
        std::string className;
        Json arguments;
    };
    // Grows through the whole test in opening order and is not cleared between steps, so later
    // checks look at the last entry.
    std::vector<Opened> opened;
    std::shared_ptr<UINavigationController> nav;
};

TEST_F(SubscriptionsTest, AccountsOfEveryClassArriveInReplyOrderWithTheScreensPictureSize)
{
    // Guards the list's loads: one account call per class, each with its class and the width-scaled
    // picture size, and rows in the order the replies come, not the order of the classes.
    struct Case {
        ScreenProfile profile;
        const char* size;
    } cases[] = {
        {ScreenProfile::phone4(), "100"}, {ScreenProfile::phone47(), "117"}, {ScreenProfile::phone35(), "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        UIScreen::setProfile(c.profile);
        // Without this the requests of the previous profile would still be counted, and the size
        // check and the indexes below would be off.
        transport().clearRecord();
        // One cid is a number and the other a string on purpose: both must go out as text, "1" and
        // "2".
        transport().on("", "get.media.classlist", Reply::json(page(Json::array({{{"cid", 1}}, {{"cid", "2"}}}))));
        // One-time replies are used up in the order queued, so the first class gets id 10 and the
        // second gets 20 and 21.
        transport().once("", "get.media.list", Reply::json(accounts(10, 1)));
        transport().once("", "get.media.list", Reply::json(accounts(20, 2)));
        transport().setHolding(true);
        auto list = showList();
        transport().release(0);  // the classes
        pump();
        auto asked = transport().requestsNamed("get.media.list");
        ASSERT_EQ(asked.size(), 2u);
        // Nobody is signed in here, so userid is sent empty rather than left out.
        EXPECT_EQ(paramsOf(asked[0]), (Json{{"userid", ""},
                                            {"cid", "1"},
                                            {"pageIndex", "1"},
                                            {"pageSize", "20"},
                                            {"picheight", c.size},
                                            {"picwidth", c.size}}));
        EXPECT_EQ(paramsOf(asked[1])["cid"], "2");
        // The second class answers first.
        transport().release(1);
        pump();
        // Indexes count the replies still held. The classes' reply left the queue earlier, which
        // put the first class's accounts at 0, where they stayed while the second class was
        // answered.
        transport().release(0);
        pump();
        transport().setHolding(false);
        // Rows are added as each reply lands, so the two accounts of the second class come ahead
        // of the one from the first.
        EXPECT_EQ(names(list->dataArray), (std::vector<std::string>{"账号20", "账号21", "账号10"}));
        EXPECT_EQ(list->numberOfRowsInSection(*list->myTableView, 0), 3);
    }
}

TEST_F(SubscriptionsTest, FailuresToastOnceEndBothPullsAndKeepTheRows)
{
    // Guards the failure path: the member must be able to pull again, and must not lose the rows.
    transport().on("", "get.media.classlist", Reply::json(page(Json::array({{{"cid", 1}}}))));
    transport().on("", "get.media.list", Reply::json(accounts(10, 3)));
    auto list = showList();
    ASSERT_EQ(list->dataArray.size(), 3u);
    struct Case {
        const char* name;
        // One case fails in the transport, the other arrives intact but carries verification 0 and
        // a string for data. Both must end the same way.
        Reply classes;
        std::optional<Reply> accounts;
    } cases[] = {
        {"classes fail", Reply::failure(HttpError::TimedOut), std::nullopt},
        {"classes refused", Reply::json({{"data", "none"}, {"verification", 0}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetToasts();
        // The one-time reply goes ahead of the standing one set above, so only this reload fails.
        transport().once("", "get.media.classlist", c.classes);
        // Both indicators are switched on by hand although only one pull is triggered, which shows
        // that a failed load ends both whichever pull began it.
        list->myTableView->setPullTableIsRefreshing(true);
        list->myTableView->setPullTableIsLoadingMore(true);
        list->pullTableViewDidTriggerLoadMore(*list->myTableView);
        pump();
        // Comparing the whole log, emptied at the start of the case, also catches a second toast.
        EXPECT_EQ(toastTexts(), std::vector<std::string>{"数据请求失败"});
        EXPECT_EQ(toastLog().back().duration, 0.6);
        EXPECT_EQ(toastLog().back().position, ToastPosition::center());
        EXPECT_FALSE(list->myTableView->pullTableIsRefreshing());
        EXPECT_FALSE(list->myTableView->pullTableIsLoadingMore());
        EXPECT_EQ(list->dataArray.size(), 3u);
    }
}

TEST_F(SubscriptionsTest, RepliesOfAnOlderLoadAreDropped)
{
    // Guards against doubled rows: a reload started while accounts are on the way owns the list.
    transport().on("", "get.media.classlist", Reply::json(page(Json::array({{{"cid", 1}}}))));
    transport().on("", "get.media.list", Reply::json(accounts(10, 2)));
    transport().setHolding(true);
    auto list = showList();
    transport().release(0);  // first classes
    pump();
    // The held queue now has the first load's accounts and the second load's classes.
    list->load();  // second load while the first accounts are held
    // Lets both go at once. The old accounts must be ignored, while the new classes cause another
    // account request, which is held until the next release. Taking both account replies would
    // double the two rows.
    transport().releaseAll();
    pump();
    transport().releaseAll();
    pump();
    transport().setHolding(false);
    EXPECT_EQ(names(list->dataArray), (std::vector<std::string>{"账号10", "账号11"}));
}

TEST_F(SubscriptionsTest, ARowButtonSendsItsTypeAndReloadsAndAGuestIsSentToLogin)
{
    // Guards the row buttons: "退订" sends 0, "订阅" 1, each reloads the list; a guest sends nothing.
    transport().on("", "get.media.classlist", Reply::json(page(Json::array({{{"cid", 1}}}))));
    transport().on("", "get.media.list",
                   Reply::json(page(Json::array({{{"id", 7}, {"name", "晚报民生"}, {"isorder", 1}},
                                                 {{"id", 8}, {"name", "城市文旅"}, {"isorder", 0}}}))));
    auto list = showList();
    // Pressed before signIn, so this is the guest's turn: the login screen opens and no order
    // request leaves.
    rowOf(*list, 0)->buton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].className, "LoginViewController");
    EXPECT_TRUE(transport().requestsNamed("set.media.userorder").empty());

    signIn();
    // The type is the opposite of the row's isorder: row 0 has isorder 1 and sends "0", row 1 has
    // 0 and sends "1". The numeric record id goes out as text.
    struct Case {
        long row;
        const char* type;
        Json mediaid;
    } cases[] = {{0, "0", "7"}, {1, "1", "8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        resetToasts();
        // Forgets the list's first load, so the single classlist request counted below can only be
        // the reload after the press.
        transport().clearRecord();
        transport().once("", "set.media.userorder",
                         Reply::json(page(Json::array({{{"state", 1}, {"msg", "操作成功"}}}))));
        // The row is looked up anew for each press, because the reload before it may have replaced
        // the cells.
        rowOf(*list, c.row)->buton->sendActionsForControlEvents(UIControlEventTouchUpInside);
        pump();
        auto sent = transport().requestsNamed("set.media.userorder");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(paramsOf(sent[0]), (Json{{"userid", "58"}, {"mediaid", c.mediaid}, {"type", c.type}}));
        EXPECT_EQ(toastTexts(), std::vector<std::string>{"操作成功"});
        EXPECT_EQ(transport().requestsNamed("get.media.classlist").size(), 1u);
    }
    resetToasts();
    // When the order request itself fails, the failure text is the only toast expected.
    transport().once("", "set.media.userorder", Reply::failure(HttpError::TimedOut));
    rowOf(*list, 1)->buton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"数据请求失败"});
}

TEST_F(SubscriptionsTest, TheBackButtonRunsTheOpenersBlockAndARowOpensTheAccountPage)
{
    transport().on("", "get.media.classlist", Reply::json(page(Json::array({{{"cid", 1}}}))));
    transport().on("", "get.media.list", Reply::json(accounts(10, 1)));
    int told = 0;
    // The block counts by reference, so told has to outlive the list. It stands for whoever opened
    // the list.
    auto list = show(std::dynamic_pointer_cast<SubscribeViewController>(
        ScreenBlocks::make("SubscribeViewController", Json::object(), {{"block", [&told](const Json&) { ++told; }}})));
    list->didSelectRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(0, 0));
    pump();
    auto account = std::dynamic_pointer_cast<SubscribeDetailViewController>(nav->topViewController());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->dataDic["id"], 10);
    // A subscription there reloads the list.
    const auto before = transport().requestsNamed("get.media.classlist").size();
    ASSERT_TRUE(account->block);
    account->block();
    pump();
    EXPECT_EQ(transport().requestsNamed("get.media.classlist").size(), before + 1);
    // Returns to the list before its own back button is pressed.
    nav->popViewControllerAnimated(false);
    list->navBar->leftBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Exactly 1 also shows that the account page's block reloaded the list without running the
    // block of the list's opener.
    EXPECT_EQ(told, 1);
}

TEST_F(SubscriptionsTest, TheAccountPageButtonFollowsTheReplyState)
{
    // Guards the account page's one action: state 1 turns "订阅" into "已订" and tells the opener,
    // 0 only shows the message, anything else nothing; "已订" sends nothing; a guest goes to login.
    transport().on("", "get.media.infolist", Reply::json(page(Json::array())));
    struct Case {
        const char* name;
        Reply reply;
        const char* title;
        std::vector<std::string> toasts;
        int told;
    } cases[] = {
        {"state 1", Reply::json(page(Json::array({{{"state", 1}, {"msg", "订阅成功"}}}))), "已订", {"订阅成功"}, 1},
        {"state 0", Reply::json(page(Json::array({{{"state", 0}, {"msg", "请稍后再试"}}}))), "订阅", {"请稍后再试"}, 0},
        {"state 2", Reply::json(page(Json::array({{{"state", 2}, {"msg", "?"}}}))), "订阅", {}, 0},
        {"no reply", Reply::failure(HttpError::TimedOut), "订阅", {}, 0},
    };
    // Needed before the loop, since a guest's press would go to login and the scripted replies
    // would stay unused.
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int told = 0;
        // A fresh page for each case starts from isorder 0, so a title changed by the state 1 case
        // cannot carry over. The local name hides the page helper, which is why the cases are
        // built before the loop.
        auto page = showAccount({{"id", 51}, {"name", "塔恩威克发布"}, {"isorder", 0}}, [&told] { ++told; });
        EXPECT_EQ(page->rightNavBtn->currentTitle(), "订阅");
        // Leaves only toasts caused by the press for the comparison below.
        resetToasts();
        transport().once("", "set.media.userorder", c.reply);
        page->rightNavBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
        pump();
        EXPECT_EQ(page->rightNavBtn->currentTitle(), c.title);
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_EQ(told, c.told);
        // Moves time on before looking, so a progress display that closes after a delay has gone
        // too. This is checked after a failed request as well.
        advance(1);
        EXPECT_TRUE(ProgressHud::allHUDsForView(page->view()).empty());
    }
    // The four cases above each sent an order request. Clearing them makes both emptiness checks
    // below meaningful, for the followed account and for the guest.
    transport().clearRecord();
    auto followed = showAccount({{"id", 51}, {"isorder", 1}});
    EXPECT_EQ(followed->rightNavBtn->currentTitle(), "已订");
    followed->rightNavBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_TRUE(transport().requestsNamed("set.media.userorder").empty());

    // Only isLogin changes; infoDic still holds the member's id, so the page must go by the flag
    // and not by a stored userid.
    NSUserDefaults::standardUserDefaults().setObject(false, "isLogin");
    auto guest = showAccount({{"id", 51}, {"isorder", 0}});
    guest->rightNavBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_TRUE(transport().requestsNamed("set.media.userorder").empty());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().className, "LoginViewController");
}

TEST_F(SubscriptionsTest, ArticlesShowByTheirPictureAndOpenTheArticlePage)
{
    // Guards the rows: an http picture gets the picture row, anything else the text row; a pull up
    // asks the same list with the member and replaces the rows; a failure keeps them.
    std::vector<std::string> pictureRows;
    // Stands in for the picture row and logs the identifier and title it is asked for. The fixed
    // height of 90 is what the page must report for that row.
    RowRegistry::registerRow("IsAffairCell", [&pictureRows](UITableView&, const RowRequest& request) {
        pictureRows.push_back(request.identifier + ":" + request.record.value("title", ""));
        auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, request.identifier);
        cell->setFrame(CGRectMake(0, 0, 320, 90));
        return cell;
    });
    // The three pictures cover a full http address, an empty string and a relative path; only the
    // first counts as a picture.
    const Json articles = Json::array({{{"infoid", 1}, {"title", "有图"}, {"indeximg", "http://news.test/a.jpg"}},
                                       {{"infoid", 2}, {"title", "无图"}, {"indeximg", ""}},
                                       {{"infoid", 3}, {"title", "相对地址"}, {"indeximg", "/a.jpg"}}});
    transport().once("", "get.media.infolist", Reply::json(page(articles)));
    auto account = showAccount({{"id", 51}});
    // Opened as a guest, the request has no userid key at all, unlike the list's, which sends an
    // empty one.
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.media.infolist").at(0)),
              (Json{{"picheight", "160"}, {"mediaid", "51"}, {"picwidth", "320"}}));
    auto table = account->myTableView;
    ASSERT_EQ(account->numberOfRowsInSection(*table, 0), 3);
    // The table may already have built rows while the page was shown, so the log is emptied to
    // record just the direct call that follows.
    pictureRows.clear();
    EXPECT_FALSE(std::dynamic_pointer_cast<NOPictureCell>(
        account->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0))));
    EXPECT_EQ(pictureRows, std::vector<std::string>{"isAffairCell1:有图"});
    EXPECT_EQ(account->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)), 90);
    for (long row : {1, 2}) {
        auto text = std::dynamic_pointer_cast<NOPictureCell>(
            account->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(row, 0)));
        ASSERT_TRUE(text) << row;
        EXPECT_EQ(text->reuseIdentifier(), "isAffairCell");
        // The text row's height is not fixed: the page must report what the cell itself works out
        // for its record.
        EXPECT_EQ(account->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(row, 0)),
                  static_cast<CGFloat>(text->cellHeigh()));
    }
    account->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 0));
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().className, "TopDetailTabViewController");
    // The whole article record is handed on, not just its id.
    EXPECT_EQ(opened.back().arguments, (Json{{"detailType", 10}, {"dataDic", articles[1]}}));

    // The member signs in while the page is already open, so the userid expected in the next
    // request must be read when that request is made.
    signIn();
    transport().once("", "get.media.infolist", Reply::json(page(Json::array({articles[1]}))));
    account->pullTableViewDidTriggerLoadMore(*table);
    pump();
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.media.infolist").back())["userid"], "58");
    // Three rows become one, so the reply replaced them; adding to them would give four.
    EXPECT_EQ(account->bottomDataArray.size(), 1u);
    resetToasts();
    transport().once("", "get.media.infolist", Reply::failure(HttpError::TimedOut));
    // The other pull is used this time, with a failing reply: the one row stays and a single toast
    // reports it.
    account->pullTableViewDidTriggerRefresh(*table);
    pump();
    EXPECT_EQ(account->bottomDataArray.size(), 1u);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"数据请求失败"});
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
