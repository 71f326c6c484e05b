/*
 * Tests a member's activity page and its row cells: the layout of the cells, the paging of the
 * list, and the notifications by which rows and page talk to each other. A row posts its own
 * dictionary or a report through NSNotificationCenter; the page, while it is shown, answers by
 * fetching that row, reloading the list or opening the report form. Whole pages and single rows
 * come from the same call, so the tests tell the requests apart by their parameters and count them
 * together. Layout tests build a cell or bar without a page, the others open the page in a
 * navigation controller.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/posts/person/person_calls.hpp"
#include "community/posts/person/person_rows.hpp"
#include "community/posts/person/rq_person_dynamic_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/render.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/posts/posts_test.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
// Serves two purposes: with "pageIndex" and "pageSize" it lists a page, with "sourceid" and
// "mainclassid" it fetches one row again. The request counts and indexes in these tests cover
// both.
constexpr const char* kList = "get.activestates.list";

Json envelope(const Json& rows) { return {{"data", rows}, {"verification", 1}}; }

Json item(std::int64_t kind, const std::string& id, Json extra = Json::object())
{
    Json row = {{"mainclass", kind},    {"sourceid", id},      {"userid", "21"},
                {"username", "李晓雨"}, {"title", "江边晨雾"}, {"addtime", "2026-12-13 06:50:00"}};
    // Assignment overwrites, so {"title", ""} blanks the default title, while a key the row does
    // not have yet, such as "images", is added.
    for (auto& [key, value] : extra.items()) row[key] = value;
    return row;
}

// The kinds cycle through 1, 2, 3, 4 and the ids run on from first. rows(4) has id "2" with kind 3
// at index 2; rows(5, 10) has ids 10 to 14 and starts again at kind 1.
Json rows(std::size_t count, std::size_t first = 0)
{
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(item(static_cast<std::int64_t>(i % 4) + 1, std::to_string(first + i)));
    return list;
}

class PersonPageTest : public PostsTest {
protected:
    Json params(const std::string& call, std::size_t index) { return callParameters(transport(), call, index); }

    // The first list reply must be scripted before this is called, since pump() lets the opening
    // requests complete.
    std::shared_ptr<RQPersonDynamicVC> open(const std::string& other = "21")
    {
        auto page = std::dynamic_pointer_cast<RQPersonDynamicVC>(
            ScreenRegistry::make("RQPersonDynamicVC", {{"type", "others"}, {"otherID", other}}));
        nav = UINavigationController::withRootViewController(page);
        window->setRootViewController(nav);
        pump();
        return page;
    }

    // Asks the page for the cells directly, so rows outside the visible part of the table are
    // covered too. An unknown class becomes "?", which makes the comparison fail at that position
    // without shifting the rows after it.
    std::vector<std::string> rowClasses(RQPersonDynamicVC& page)
    {
        std::vector<std::string> names;
        auto& table = *page.tableViewDefault;
        for (long row = 0; row < page.numberOfRowsInSection(table, 0); ++row) {
            auto cell = page.cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0));
            if (std::dynamic_pointer_cast<RQPersonShowCell>(cell))
                names.push_back("show");
            else if (std::dynamic_pointer_cast<RQPersonActiveCell>(cell))
                names.push_back("active");
            else if (std::dynamic_pointer_cast<RQPersonNewsCell>(cell))
                names.push_back("news");
            else
                names.push_back("?");
        }
        return names;
    }

    std::shared_ptr<UINavigationController> nav;
};

TEST_F(PersonPageTest, TheBottomBarKeepsItsCountsAtTheRightAsTheyGrow)
{
    // Guards the bar's layout: the comment count ends 12 pt from the right edge and the like
    // button ends 20 pt left of it, from one digit to four; the like state shows red.
    auto bar = UIView::make<RQPersonBottom>(CGRectMake(0, 0, 320, 30));
    // One bar takes all four counts in turn, so stale widths would show. Only 318 is liked, with
    // unliked counts before and after it, so the red state must also be switched off again.
    for (const std::int64_t count : {7, 42, 318, 2048}) {
        SCOPED_TRACE(count);
        bar->setCounts(count, count, count == 318);
        const CGRect comment = bar->btnComment->frame(), like = bar->btnZan->frame();
        // Both right edges are anchored: the comment button ends at 308, and the like button ends
        // 20 pt before the place where the comment button begins. More digits therefore push the
        // content to the left, not off the bar.
        EXPECT_DOUBLE_EQ(CGRectGetMaxX(comment), 320 - 12);
        EXPECT_DOUBLE_EQ(CGRectGetMaxX(like), comment.origin.x - 20);
        EXPECT_GT(comment.size.width, 24);
        EXPECT_EQ(bar->btnZan->selected(), count == 318);
        EXPECT_EQ(bar->labZanNum->textColor, UIColor::colorWithHexString(count == 318 ? "#ee0c00" : "#999999"));
    }
}

TEST_F(PersonPageTest, APostRowLaysAllItsPicturesThreeToALine)
{
    // Guards the grid: lines × (D + 4) − 4 with D = 96 at 320 pt, x 12, 112, 212, no cap of nine,
    // and pictures 10 pt under the avatar when there is no text.
    struct Case {
        std::size_t pictures;
        CGFloat height;
    };
    // Three pictures with two gaps of 4 pt and margins of 12 pt fill the width: (320 - 24 - 8) / 3
    // = 96.
    const CGFloat D = 96;
    auto cell = UITableViewCell::withStyle<RQPersonShowCell>(UITableViewCellStyleDefault, "RQPersonShowCell");
    // Four pictures need two lines, 2 × 100 - 4 = 196, and ten need four, 4 × 100 - 4 = 396. No
    // pictures must give 0, where the plain formula would give -4.
    for (const auto& c :
         std::vector<Case>{{0, 0}, {1, D}, {3, D}, {4, 2 * D + 4}, {7, 3 * D + 8}, {9, 3 * D + 8}, {10, 4 * D + 12}}) {
        SCOPED_TRACE(c.pictures);
        Json images = Json::array();
        for (std::size_t i = 0; i < c.pictures; ++i) images.push_back("http://pic.test/" + std::to_string(i) + ".jpg");
        cell->refershCell(std::any(item(3, "502", {{"images", images}, {"title", ""}})));
        const CGRect grid = cell->imgShowView->frame();
        EXPECT_DOUBLE_EQ(grid.size.height, c.height);
        EXPECT_DOUBLE_EQ(grid.origin.y, CGRectGetMaxY(cell->imgHead->frame()) + 10);
        EXPECT_DOUBLE_EQ(cell->bottom->frame().origin.y, CGRectGetMaxY(grid) + 10);
        // The cell is reused from case to case, so pictures left over from the previous one would
        // make this count too high.
        EXPECT_EQ(cell->imgShowView->subviews().size(), c.pictures);
        // The pictures carry tags from 100 upward. With fewer than three, viewWithTag() would find
        // nothing for the later tags, so the check is made just for a full first line.
        if (c.pictures >= 3) {
            std::vector<CGFloat> xs;
            for (long tag = 100; tag < 103; ++tag) xs.push_back(cell->imgShowView->viewWithTag(tag)->frame().origin.x);
            EXPECT_EQ(xs, (std::vector<CGFloat>{12, 112, 212}));
        }
    }
}

TEST_F(PersonPageTest, ACommentRowShowsItsThumbnailOnlyForAFirstAddress)
{
    // Guards the thumbnail rule: no picture or an empty first address hides it and widens the
    // title to x 12, W - 48; a reused row shows the next row's picture again.
    auto cell = UITableViewCell::withStyle<RQPersonNewsCell>(UITableViewCellStyleDefault, "RQPersonNewsCell");
    struct Case {
        const char* name;
        Json images;
        bool shown;
    };
    // The order matters because one cell runs through all cases: the picture goes from hidden to
    // shown and back to hidden, so a state that is set in one direction but not undone is caught.
    for (const auto& c : std::vector<Case>{{"none", Json::array(), false},
                                           {"empty first", Json::array({"", "http://pic.test/b.jpg"}), false},
                                           {"reused with one", Json::array({"http://pic.test/a.jpg"}), true},
                                           {"absent", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        Json row = item(1, "9101", {{"note", "终于通车了"}});
        // A null case leaves the key out of the row altogether, which is different from the empty
        // array of the first case.
        if (!c.images.is_null()) row["images"] = c.images;
        cell->refershCell(std::any(row));
        EXPECT_EQ(cell->imgView->hidden(), !c.shown);
        // With a thumbnail the title begins at x 70, to the right of it. Without one it moves to
        // 12 and is 320 - 48 = 272 pt wide.
        EXPECT_EQ(cell->labTitle->frame().origin.x, c.shown ? 70 : 12);
        if (!c.shown) {
            EXPECT_EQ(cell->labTitle->frame().size.width, 320 - 48);
        }
        EXPECT_EQ(cell->labType->text(), "评论了新闻");
        // The bar hangs 10 pt below the comment text in every case, whether or not the thumbnail
        // is shown.
        EXPECT_DOUBLE_EQ(cell->bottom->frame().origin.y, CGRectGetMaxY(cell->labComment->frame()) + 10);
    }
}

TEST_F(PersonPageTest, TheLevelRingTakesItsColourFromTheLevel)
{
    // The colours do not follow rising ranges: 6 and 18 share one, while 12 between them has
    // another, and -3 and -4 differ as well. The cases pin single levels, so a rewrite as simple
    // thresholds would fail here.
    const std::vector<std::pair<std::int64_t, const char*>> cases = {{5, "#fd98c2"},  {6, "#ffbc00"},  {12, "#2595e3"},
                                                                     {18, "#ffbc00"}, {31, "#2595e3"}, {-3, "#fd98c2"},
                                                                     {-4, "#2595e3"}};
    for (const auto& [level, colour] : cases)
        EXPECT_EQ(posts::person::levelRingColor(level), UIColor::colorWithHexString(colour)) << level;
}

TEST_F(PersonPageTest, PagesFillTheListAndAFailedPageStepsBack)
{
    // Guards paging: page 1 of 10, page 2 appends 5, a failed page 3 is asked again as page 3;
    // the header shows the member with the ring's level; the four kinds get their own rows.
    transport().once(
        "", "get.member.information",
        Reply::json(envelope(Json::array({{{"Nolvet", "李晓雨"}, {"userlevel", "12"}, {"portrait", ""}}}))));
    // A full page of ten matches the "pageSize" the page asks for.
    transport().once("", kList, Reply::json(envelope(rows(10))));
    auto page = open();
    EXPECT_EQ(params("get.member.information", 0), Json({{"userid", "21"}}));
    EXPECT_EQ(params(kList, 0), Json({{"userid", "21"}, {"pageIndex", 1}, {"pageSize", 10}}));
    EXPECT_EQ(page->labName->text(), "李晓雨");
    // "userlevel" arrives as the string "12" and is shown behind the "Lv" prefix.
    EXPECT_EQ(page->btnLv->titleForState(UIControlStateNormal).value_or(""), "Lv12");
    EXPECT_EQ(page->labelTitle->text(), "个人动态");
    ASSERT_EQ(page->arrData.size(), 10u);
    // Kinds 1 and 2 are both comments and share the news row, 3 is a post and 4 an activity. Ten
    // rows are two and a half turns of that cycle.
    EXPECT_EQ(rowClasses(*page), (std::vector<std::string>{"news", "news", "show", "active", "news", "news", "show",
                                                           "active", "news", "news"}));
    transport().once("", kList, Reply::json(envelope(rows(5, 10))));
    page->loadMoreData();
    pump();
    EXPECT_EQ(page->arrData.size(), 15u);
    transport().once("", kList, Reply::failure(HttpError::TimedOut));
    page->loadMoreData();
    pump();
    // The failed load had asked for page 3, so the counter returns to 2 and the fifteen rows stay
    // as they were.
    EXPECT_EQ(page->page, 2);
    EXPECT_EQ(page->arrData.size(), 15u);
    transport().once("", kList, Reply::json(envelope(Json::array())));
    page->loadMoreData();
    pump();
    // The list requests are the opening one, page 2, the failed page 3 and this retry, hence index
    // 3.
    EXPECT_EQ(params(kList, 3).value("pageIndex", 0), 3);
    // An empty later page ends the list but must not bring up the empty view, because rows are
    // already shown.
    EXPECT_TRUE(page->noView->hidden());
}

TEST_F(PersonPageTest, APullDownKeepsTheRowsWhenItFailsAndEmptiesTheTableWhenTheListIsEmpty)
{
    // Guards the pull where the reader makes it: a failed one leaves the row shown and the empty
    // view hidden; one answered with no items leaves no stale row over the empty view.
    transport().once("", kList, Reply::json(envelope(rows(1))));
    auto page = open();
    auto table = page->tableViewDefault;
    ASSERT_EQ(table->visibleCells().size(), 1u);
    // Makes the pull as a real drag, not as a call to the handler. The second before it lets
    // earlier animations end, and the one after it lets the table settle before the checks look at
    // its visible cells.
    auto pull = [&] {
        advance(1.0);
        pump();
        // The start point lies a third of the way down the visible part of the table.
        // contentOffset is added because the table's own coordinates scroll with its content; the
        // result is converted to window coordinates, in which the drag is given.
        const CGPoint middle =
            table->convertPointToView({160, table->contentOffset().y + table->bounds().size.height / 3}, nullptr);
        drag(middle, {middle.x, middle.y + 200}, 0.5, 10);
        pump();
        advance(1.0);
        pump();
        nw::drawScreen();
    };
    transport().once("", kList, Reply::failure(HttpError::NotConnectedToInternet));
    pull();
    // Proves that the drag started a reload. Without this check the unchanged row below would also
    // pass if the pull had done nothing.
    EXPECT_EQ(transport().requestsNamed(kList).size(), 2u);
    EXPECT_EQ(page->arrData.size(), 1u);
    EXPECT_EQ(table->visibleCells().size(), 1u);
    EXPECT_TRUE(page->noView->hidden());
    transport().once("", kList, Reply::json(envelope(Json::array())));
    pull();
    EXPECT_EQ(transport().requestsNamed(kList).size(), 3u);
    EXPECT_TRUE(page->arrData.empty());
    // The data and the cells on screen are checked separately, since arrData can be empty while an
    // old cell is still displayed.
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_FALSE(page->noView->hidden());
}

TEST_F(PersonPageTest, AMemberWithoutItemsSeesTheEmptyView)
{
    transport().on("", kList, Reply::json(envelope(Json::array())));
    auto page = open();
    EXPECT_FALSE(page->noView->hidden());
    EXPECT_EQ(page->noView->labTitle->text(), "您还没有任何动态");
    // The empty view does not replace the table; both are visible together.
    EXPECT_FALSE(page->tableViewDefault->hidden());
}

TEST_F(PersonPageTest, RowNotificationsRefreshOneRowReloadOrReportWhileThePageIsShown)
{
    // Guards the notifications: "refreshTable" fetches exactly that row again and replaces or
    // removes it, "refreshTableTop" reloads from page 1, "reportDynamic" opens the form with its
    // id and type; none acts while another page covers this one.
    Json list = rows(4);
    transport().once("", kList, Reply::json(envelope(list)));
    std::vector<Json> forms;
    ScreenRegistry::registerScreen("QJReportUserViewController", [&forms](const Json& arguments) {
        forms.push_back(arguments);
        return UIViewController::make<UIViewController>();
    });
    auto page = open();
    // Differs from the listed row in "support" alone and keeps its id and kind, so it is still
    // recognised as the row at index 2.
    Json changed = list[2];
    changed["support"] = 19;
    transport().once("", kList, Reply::json(envelope(Json::array({changed}))));
    posts::person::postRowNotification("refreshTable", list[2]);
    pump();
    EXPECT_EQ(params(kList, 1), Json({{"userid", "21"}, {"sourceid", "2"}, {"mainclassid", 3}}));
    EXPECT_EQ(page->rowAt(2), changed);
    // An empty answer to the request for a single row means the item is gone. Row 1 is removed,
    // and the changed row moves from index 2 to 1.
    transport().once("", kList, Reply::json(envelope(Json::array())));
    posts::person::postRowNotification("refreshTable", list[1]);
    pump();
    ASSERT_EQ(page->arrData.size(), 3u);
    EXPECT_EQ(page->rowAt(1), changed);
    // A dictionary that matches no listed row is ignored before any request: the three counted
    // below are the opening one and the two row refreshes.
    posts::person::postRowNotification("refreshTable", item(3, "not-listed"));
    pump();
    EXPECT_EQ(transport().requestsNamed(kList).size(), 3u);

    posts::person::postRowNotification("reportDynamic", {{"commentid", "502"}, {"newsid", "21"}, {"type", 1}});
    pump();
    ASSERT_EQ(forms.size(), 1u);
    // The "commentid" string becomes a number, and "newsid" is not handed to the form.
    EXPECT_EQ(forms[0], Json({{"targetId", 502}, {"reportType", 1}}));
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    // The form now covers the page, and a covered page ignores notifications, so it has to be
    // popped before the reload is tested.
    nav->popViewControllerAnimated(false);
    pump();

    transport().once("", kList, Reply::json(envelope(rows(2))));
    // Set by hand so that the reset is visible: with the counter still at 1, a reload that forgot
    // to reset it would pass as well.
    page->page = 2;
    posts::person::postRowNotification("refreshTableTop", changed);
    pump();
    EXPECT_EQ(params(kList, 3).value("pageIndex", 0), 1);
    EXPECT_EQ(page->arrData.size(), 2u);

    nav->pushViewController(UIViewController::make<UIViewController>(), false);
    pump();
    posts::person::postRowNotification("refreshTableTop", changed);
    posts::person::postRowNotification("reportDynamic", {{"commentid", "7"}, {"type", 0}});
    pump();
    // The opening request, two row refreshes and one reload make four; the notifications posted
    // under the covering page add none.
    EXPECT_EQ(transport().requestsNamed(kList).size(), 4u);
    EXPECT_EQ(forms.size(), 1u);
}

TEST_F(PersonPageTest, ComingBackRefreshesTheTappedRowButNotAfterAnArticle)
{
    // Guards the appearance refresh: nothing the first time, the tapped row after its detail,
    // nothing after the article a comment row opened.
    transport().once("", kList,
                     Reply::json(envelope(Json::array({item(3, "502"), item(1, "9101", {{"subclass", "101"}})}))));
    // Empty controllers take the place of the post's detail and the article, so that opening them
    // and coming back is all that happens.
    for (const char* name : {"RQPerDeShowVC", "DOVuzaDetailViewController"})
        ScreenRegistry::registerScreen(name, [](const Json&) { return UIViewController::make<UIViewController>(); });
    auto page = open();
    EXPECT_EQ(transport().requestsNamed(kList).size(), 1u);
    // Answers the single-row request made on return. The first list was scripted with once() and
    // is used up by then.
    transport().on("", kList, Reply::json(envelope(Json::array({item(3, "502")}))));
    page->didSelectRowAtIndexPath(*page->tableViewDefault, NSIndexPath::indexPathForRow(0, 0));
    pump();
    nav->popViewControllerAnimated(false);
    pump();
    ASSERT_EQ(transport().requestsNamed(kList).size(), 2u);
    // The request names the tapped post by id and kind and has no page fields, so the rest of the
    // list is left alone.
    EXPECT_EQ(params(kList, 1), Json({{"userid", "21"}, {"sourceid", "502"}, {"mainclassid", 3}}));

    auto commentRow = std::dynamic_pointer_cast<BaseCell>(
        page->cellForRowAtIndexPath(*page->tableViewDefault, NSIndexPath::indexPathForRow(1, 0)));
    // The article is opened by the control inside the comment row, not by selecting the row, and
    // this way in must not mark the row for a refresh.
    page->controlClicked(nullptr, commentRow);
    pump();
    // Makes sure the article was really pushed; otherwise the unchanged request count at the end
    // would prove nothing.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    nav->popViewControllerAnimated(false);
    pump();
    EXPECT_EQ(transport().requestsNamed(kList).size(), 2u);
}

TEST_F(PersonPageTest, RowsNameTheirOwnDictionaryAndReportWithTheirType)
{
    // Guards the rows' notifications: a like posts exactly the row's dictionary; a report names
    // the item with type 0 (news comment), 2 (show comment) or 1 (post); a guest's like opens the
    // login screen and sends nothing.
    RQUser::saveUserInfo({{"userid", "31"}, {"Nolvet", "老周"}});
    std::vector<std::pair<std::string, Json>> posted;
    // Each callback keeps its own copy of the name, so posted records which notification came and
    // in which order. Both write to a local of this test by reference.
    for (const char* name : {"refreshTable", "reportDynamic"})
        NSNotificationCenter::defaultCenter().addObserver(
            this, [&posted, name](const NSNotification& n) { posted.emplace_back(name, n.userInfo); }, name);
    // "extra" is a key the cell has no use for. It must still arrive, because the notification
    // carries the row's whole dictionary and not a rebuilt one.
    const Json post = item(3, "502", {{"support", 3}, {"extra", "kept"}});
    auto show = UITableViewCell::withStyle<RQPersonShowCell>(UITableViewCellStyleDefault, "RQPersonShowCell");
    show->refershCell(std::any(post));
    transport().once("", "set.source.sharepraise",
                     Reply::json(envelope(Json::array({{{"state", 1}, {"msg", "点赞成功"}}}))));
    show->btnClickedBottom(show->bottom->btnZan);
    pump();
    // "clueid" is the post's "sourceid", and the id and name are the signed-in member's, not those
    // of the post's author 21.
    EXPECT_EQ(params("set.source.sharepraise", 0),
              Json({{"userid", "31"}, {"clueid", "502"}, {"operationtype", 2}, {"username", "老周"}}));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], std::make_pair(std::string("refreshTable"), post));

    posted.clear();
    auto sheet = QJActionSheet::make(std::nullopt, "取消", "举报", {});
    sheet->tag = 81;
    show->didClickedItem(*sheet, 1, nullptr);
    auto news = UITableViewCell::withStyle<RQPersonNewsCell>(UITableViewCellStyleDefault, "RQPersonNewsCell");
    // Each pass reports once and then cancels with item -1. Two passes and the post's report
    // before them give three notifications, so a cancel that posted something would raise the
    // count.
    for (std::int64_t kind : {1, 2}) {
        news->refershCell(std::any(item(kind, "9101", {{"subclass", "101"}})));
        news->didClickedItem(*sheet, 1, nullptr);
        news->didClickedItem(*sheet, -1, nullptr);
    }
    ASSERT_EQ(posted.size(), 3u);
    // "newsid" means different things here: for a post it holds the author's id 21, for a comment
    // the id of the news it was written on, 101.
    EXPECT_EQ(posted[0].second, Json({{"commentid", "502"}, {"newsid", "21"}, {"type", 1}}));
    EXPECT_EQ(posted[1].second, Json({{"commentid", "9101"}, {"newsid", "101"}, {"type", 0}}));
    EXPECT_EQ(posted[2].second.value("type", -1), 2);

    RQUser::logout();
    int logins = 0;
    ScreenRegistry::registerScreen("LoginViewController", [&logins](const Json&) {
        ++logins;
        return UIViewController::make<UIViewController>();
    });
    // The cells above stood alone without a page; opening the login needs a navigation controller
    // on screen.
    nav = showNavigation();
    // The cell still shows the kind 2 item from the loop's last pass, so the call that must not go
    // out is the like of a show comment.
    news->btnClickedBottom(news->bottom->btnZan);
    pump();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(transport().requestsNamed("set.interact.commentsupport").empty());
    // The callbacks refer to the local posted, so they have to be gone before the test body ends.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
