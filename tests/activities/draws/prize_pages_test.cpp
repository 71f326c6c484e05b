// The member's prizes, a prize and its QR page, a draw's overview and its winners, as the member
// meets them.
#include "activities/draws/cells/qj_prize_cell.hpp"
#include "activities/draws/qj_prize_details_view_controller.hpp"
#include "activities/draws/qj_prize_luckly_user_view_controller.hpp"
#include "activities/draws/qj_prize_show_view_controller.hpp"
#include "activities/draws/qj_prize_view_controller.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/activities/draws/draws_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// A row as the server would send it, with "isexpire" 1 and "winissue" 0, the pair that stateLook
// gives no stamp. The id runs through the code and the picture's address, so a test can tell which
// prize it sees: id 7 gives "20267" and "qr-7.png".
Json prizeRecord(std::int64_t id)
{
    return {{"winnerid", id},
            {"goodsname", "龙井茶礼盒"},
            {"getaddress", "北山街38号"},
            {"winnernumber", "2026" + std::to_string(id)},
            {"validperiod", "2027-01-28"},
            {"isexpire", 1},
            {"winissue", 0},
            {"QRCodeUrl", "http://news.test/qr-" + std::to_string(id) + ".png"}};
}

// Rows get consecutive ids from the first one, so prizePage(21, 5) holds 21 to 25 and the order of
// pages can be read back from the ids.
Json prizePage(std::int64_t first, std::int64_t count)
{
    std::vector<Json> rows;
    for (std::int64_t i = 0; i < count; ++i) rows.push_back(prizeRecord(first + i));
    return drawEnvelope(std::move(rows));
}

// Whether a visible label or button in the view's tree shows the text.
bool viewShows(const std::shared_ptr<UIView>& view, const std::string& text)
{
    // A hidden view ends the search for its whole subtree, so a text inside a hidden parent counts
    // as not shown. Views above the one passed in are not looked at.
    if (!view || view->hidden()) return false;
    // The match is on the whole text, not a part of it. A label or button that does not match
    // still has its children searched below.
    if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == text) return true;
    if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == text) return true;
    for (const auto& child : view->subviews())
        if (viewShows(child, text)) return true;
    return false;
}

class PrizePagesTest : public DrawsTest {
protected:
    void SetUp() override
    {
        DrawsTest::SetUp();
        signIn(kPhoneMember);
    }
    // Gives the "pageindex" of each recorded list request in the order sent, so a page asked twice
    // appears twice.
    std::vector<std::int64_t> pagesAsked()
    {
        std::vector<std::int64_t> pages;
        for (const auto& sent : sentParameters(transport(), "get.draw.userlist")) pages.push_back(sent["pageindex"]);
        return pages;
    }
};

// The page index may move on only when a page brought rows. An empty page leaves both the index
// and the rows held as they were.
TEST_F(PrizePagesTest, TwentyFivePrizesComeInThreePagesAndAnEmptyPageIsAskedAgain)
{
    transport().on("", "get.draw.userlist", Reply::json(prizePage(1, 10)));
    auto list = open(UIViewController::make<QJPrizeViewController>());
    EXPECT_EQ(list->prizeData.size(), 10u);
    transport().once("", "get.draw.userlist", Reply::json(prizePage(11, 10)));
    list->loadMore();
    pump();
    EXPECT_EQ(list->prizeData.size(), 20u);
    transport().once("", "get.draw.userlist", Reply::json(prizePage(21, 5)));
    list->loadMore();
    pump();
    EXPECT_EQ(list->prizeData.size(), 25u);
    // The third page starts at 21 and has five rows, so a last id of 25 shows that pages are
    // appended in order.
    EXPECT_EQ(list->prizeData.back()->winnerid, 25);
    // Two rounds are needed: the first asks for page 4 whether or not an empty page moves the
    // index, and only the second tells 4 from 5.
    for (int i = 0; i < 2; ++i) {
        transport().once("", "get.draw.userlist", Reply::json(drawEnvelope({})));
        list->loadMore();
        pump();
    }
    EXPECT_EQ(pagesAsked(), (std::vector<std::int64_t>{1, 2, 3, 4, 4}));
    EXPECT_EQ(list->prizeData.size(), 25u);
}

// Takes one screen through a failure, an empty page and a page of rows. Each answer must also take
// away the view the one before it left.
TEST_F(PrizePagesTest, AnEmptyOrFailedFirstPageShowsTheKitsViewsAndStaysPullable)
{
    transport().once("", "get.draw.userlist", Reply::failure(nw::HttpError::NotConnectedToInternet));
    auto list = open(UIViewController::make<QJPrizeViewController>());
    auto shown = [&](const char* text) { return viewShows(list->view(), text); };
    EXPECT_TRUE(shown("重新加载"));
    // The table has to stay visible behind the failure view, since it is what the member pulls to
    // try again.
    EXPECT_FALSE(list->tableView()->hidden());
    transport().once("", "get.draw.userlist", Reply::json(drawEnvelope({})));
    list->refresh();
    pump();
    EXPECT_FALSE(shown("重新加载"));
    EXPECT_TRUE(shown("暂无奖品"));
    transport().once("", "get.draw.userlist", Reply::json(prizePage(1, 3)));
    list->refresh();
    pump();
    EXPECT_FALSE(shown("暂无奖品"));
    EXPECT_EQ(list->prizeData.size(), 3u);
}

// Guards a pull whose first page comes back empty: the prizes shown before stayed under the empty
// view; a failed pull keeps them and says so, as the other lists do (it said nothing).
TEST_F(PrizePagesTest, APullAnsweredWithNoPrizesEmptiesTheList)
{
    transport().on("", "get.draw.userlist", Reply::json(prizePage(1, 3)));
    auto list = open(UIViewController::make<QJPrizeViewController>());
    advance(1.0);
    pump();
    // The header asks once it has shown its refreshing state; the toast lasts about a second.
    const auto pullDown = [&] {
        // Counting the requests before the drag lets the loop stop at the first new one. It waits
        // at most 30 steps of 0.1 s, and stopping early leaves a short-lived toast still up for
        // the checks.
        const auto asked = pagesAsked().size();
        nw::drag(CGPointMake(160, 200), CGPointMake(160, 480), 0.5, 10);
        for (int step = 0; step < 30 && pagesAsked().size() == asked; ++step) {
            advance(0.1);
            pump();
        }
        pump();
    };
    transport().once("", "get.draw.userlist", Reply::failure(nw::HttpError::NotConnectedToInternet));
    // With no toast before the pull, the one found afterwards can only come from the failed pull.
    EXPECT_FALSE(list->view()->viewWithTag(TQTool::kToastTag));
    pullDown();
    EXPECT_EQ(pagesAsked(), (std::vector<std::int64_t>{1, 1}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    const auto toast = std::dynamic_pointer_cast<UILabel>(list->view()->viewWithTag(TQTool::kToastTag));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "网络不给力呀");
    // Lets the toast run out before the second pull.
    advance(2.0);

    transport().on("", "get.draw.userlist", Reply::json(drawEnvelope({})));
    pullDown();
    EXPECT_EQ(pagesAsked(), (std::vector<std::int64_t>{1, 1, 1}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(viewShows(list->view(), "暂无奖品"));
}

// Guards the stamp of a handed-out or expired prize: it covered the end of the pick-up address.
TEST_F(PrizePagesTest, TheStampCoversNoText)
{
    // One prize for each finished state: the first is handed out but valid, the second is out of
    // validity. The long address set on both makes its text reach as far along the row as it can.
    Json handedOut = prizeRecord(1), expired = prizeRecord(2);
    handedOut["winissue"] = 1;
    expired["isexpire"] = 0;
    for (Json* prize : {&handedOut, &expired}) (*prize)["getaddress"] = "西湖区北山街38号杭州饭店一楼大堂服务台";
    transport().on("", "get.draw.userlist", Reply::json(drawEnvelope({handedOut, expired})));
    auto list = open(UIViewController::make<QJPrizeViewController>());
    // Frames are settled only after layout, so the screen, the table and each cell are laid out
    // before anything is measured.
    list->view()->layoutIfNeeded();
    list->tableView()->layoutIfNeeded();
    const auto cells = list->tableView()->visibleCells();
    ASSERT_EQ(cells.size(), 2u);
    for (const auto& row : cells) {
        auto cell = std::dynamic_pointer_cast<QJPrizeCell>(row);
        ASSERT_TRUE(cell);
        cell->layoutIfNeeded();
        // Stops here if the stamp is hidden, as the overlap checks below would then prove nothing.
        ASSERT_FALSE(cell->imgOver->hidden());
        // A null view converts to window coordinates, which gives the stamp and the labels one
        // common space even if their parents differ.
        const CGRect stamp = cell->imgOver->convertRectToView(cell->imgOver->bounds(), nullptr);
        // The labels' whole bounds are compared, not just the drawn characters, so even the blank
        // end of a label may not reach under the stamp.
        for (const auto& text : {cell->lblTitle, cell->lblAddr, cell->lblNum, cell->lblTime})
            EXPECT_FALSE(CGRectIntersectsRect(text->convertRectToView(text->bounds(), nullptr), stamp)) << text->text();
    }
}

TEST_F(PrizePagesTest, RowHeightsFontsAndStateMarks)
{
    // Heights and fonts follow the current screen profile, so the profile must be set before each
    // group of checks.
    UIScreen::setProfile(nw::ScreenProfile::phone47());
    EXPECT_NEAR(QJPrizeCell::rowHeight(), 160.9, 0.05);
    EXPECT_EQ(QJPrizeCell::fonts().title, 16);
    EXPECT_EQ(QJPrizeCell::fonts().caption, 13);
    UIScreen::setProfile(nw::ScreenProfile::phone55());
    EXPECT_EQ(QJPrizeCell::fonts().title, 18);
    EXPECT_EQ(QJPrizeCell::fonts().caption, 15);
    UIScreen::setProfile(nw::ScreenProfile::phone35());
    EXPECT_EQ(QJPrizeCell::rowHeight(), 137);
    // Out of validity wins over handed out.
    const struct {
        // "isexpire" 0 gives the out-of-date stamp whatever "winissue" says. With "isexpire" 1,
        // "winissue" 1 and 2 both count as handed out, while 0 and 3 leave the row unfinished.
        std::int64_t isexpire, winissue;
        bool finished;
        const char* stamp;
    } cases[] = {{0, 1, true, "sign_out of date"}, {0, 0, true, "sign_out of date"}, {1, 1, true, "yao_prize_lingqu"},
                 {1, 2, true, "yao_prize_lingqu"}, {1, 0, false, nullptr},           {1, 3, false, nullptr}};
    for (const auto& c : cases) {
        const auto look = QJPrizeCell::stateLook(c.isexpire, c.winissue);
        EXPECT_EQ(look.finished, c.finished) << c.isexpire << "/" << c.winissue;
        // A std::string must not be built from a null pointer, so a missing stamp is compared as
        // an empty string on both sides.
        EXPECT_EQ(look.stamp ? std::string(look.stamp) : "", c.stamp ? std::string(c.stamp) : "");
    }
}

TEST_F(PrizePagesTest, APrizeShowsItsTextsAndItsQrPageLoadsTheServersPicture)
{
    auto prize = QJModel::modelOfDictionary<QJPrize>(prizeRecord(7));
    // prizeRecord has no "goodsdesc", so the empty description is set here; the box then has its
    // bare height of 12, checked below.
    prize->goodsdesc = "";
    auto detail = open(QJPrizeDetailsViewController::initWithModel(prize));
    EXPECT_EQ(detail->captions.lblNum->currentTitle(), "消费码：20267");
    EXPECT_EQ(detail->captions.lblTime->currentTitle(), "有效期到：2027-01-28");
    ASSERT_TRUE(detail->descriptionBox);
    EXPECT_EQ(detail->descriptionBox->frame().size.height, 12);
    EXPECT_GT(QJPrizeDetailsViewController::descriptionBoxHeight("第一行\n第二行\n第三行"), 40);

    transport().on("", "get.draw.awarddetail", Reply::json(drawEnvelope({prizeRecord(7)})));
    // The picture is answered with 404 because the test checks only that its address was asked
    // for, not that a picture appears.
    transport().onURL("http://news.test/qr-7.png", Reply::text("", "image/png", 404));
    nw::tapView(detail->qrcode);
    pump();
    auto qr = std::dynamic_pointer_cast<QJPrizeDetailsQrcodeViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(qr);
    // The prize's "winnerid" goes out as "awardid", in exactly one request.
    EXPECT_EQ(sentParameters(transport(), "get.draw.awarddetail"), std::vector<Json>({{{"awardid", 7}}}));
    const auto urls = transport().requestedURLs();
    EXPECT_NE(std::find(urls.begin(), urls.end(), "http://news.test/qr-7.png"), urls.end());
}

class OverviewTest : public PrizePagesTest {
protected:
    // Both replies are set before the screen opens, because opening it starts the requests. The
    // shop request carries the "MerchantID" found in the draw's detail, so it can go out only
    // after that reply, hence the further pump.
    std::shared_ptr<QJPrizeShowViewController> openOverview(const Json& detail)
    {
        transport().on("", "get.draw.detail", Reply::json(drawEnvelope({detail})));
        transport().on("", "get.draw.shopdetail",
                       Reply::json(drawEnvelope({{{"name", "湖畔茶社"}, {"tel", "057187001234"}}})));
        auto screen = open(QJPrizeShowViewController::initWithId(12));
        pump();
        advance(1);
        return screen;
    }
};

TEST_F(OverviewTest, LevelsRowsAndTheShortPage)
{
    // Grades 1 to 10 have names; 0 and 11 lie just outside on either side and read "暂定".
    const struct {
        std::int64_t grade;
        const char* text;
    } grades[] = {{1, "一等奖"}, {2, "二等奖"}, {5, "五等奖"}, {10, "十等奖"}, {0, "暂定"}, {11, "暂定"}};
    for (const auto& g : grades) EXPECT_EQ(QJPrizeShowViewController::levelStringWith(g.grade), g.text);
    QJPrizeInfo info;
    info.grade = 1;
    info.quantity = 5;
    EXPECT_EQ(QJPrizeShowViewController::itemTitle(info), "一等奖5份:");

    // No prizes: one row of space; the page never shorter than the screen less bar and button.
    auto screen = openOverview({{"drawid", 12}, {"state", 2}, {"MerchantID", "9"}});
    EXPECT_NEAR(screen->itemPack->frame().size.height, 35, 0.01);
    // The least height is 568 - 116 = 452 points, however little the page holds.
    EXPECT_GE(screen->scrollView->contentSize().height, 568 - 116);
    // The detail gives the merchant as the text "9", and the shop request sends it as the number
    // 9.
    EXPECT_EQ(sentParameters(transport(), "get.draw.shopdetail"), std::vector<Json>({{{"MerchantID", 9}}}));
    // A missing "detailimages" keeps the picture; no carousel.
    EXPECT_FALSE(screen->carousel);
}

// An empty "detailimages" is not the same as a missing one: it still makes a carousel, with a
// single empty entry, where a missing key makes none.
TEST_F(OverviewTest, EmptyPictureListStillMakesACarouselAndTheCallButtonNeedsAnOpenableAddress)
{
    auto screen = openOverview({{"drawid", 12},
                                {"state", 1},
                                {"detailimages", ""},
                                {"MerchantID", "9"},
                                {"AwardInfo", {{{"grade", 3}, {"quantity", 2}, {"awardName", "马克杯"}}}}});
    ASSERT_TRUE(screen->carousel);
    EXPECT_EQ(screen->carousel->data(), std::vector<std::string>({""}));
    // The application object is shared, so addresses opened earlier are cleared before the button
    // is tried.
    auto& application = *UIApplication::sharedApplication();
    application.openedURLs.clear();
    application.openableSchemes.erase("tel");
    screen->shopTelDidClick();
    EXPECT_TRUE(application.openedURLs.empty());
    // The same button works once the scheme can be opened, so the check is made at each tap. The
    // number comes from the shop's reply, not the draw's.
    application.openableSchemes.insert("tel");
    screen->shopTelDidClick();
    EXPECT_EQ(application.openedURLs, std::vector<std::string>({"tel://057187001234"}));
}

TEST_F(OverviewTest, TheStateButtonChecksTheMemberBeforeTheDraw)
{
    // Guards the decided change: a guest gets the login screen, not a draw with no member.
    auto screen = openOverview({{"drawid", 12}, {"state", 1}, {"totalCount", 5}, {"useCount", 5}, {"MerchantID", "9"}});
    signOut();
    screen->btnStateDidClick();
    pump();
    // Stops on an empty list, since back() on an empty vector is undefined.
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().first, "LoginViewController");
    // The same screen is used again after signing in, so the member must be read at each click and
    // not kept from when the screen opened.
    signIn(kPhoneMember);
    screen->btnStateDidClick();
    pump();
    auto shake = navigation->viewControllers().back();
    EXPECT_EQ(nw::ScreenRegistry::classNameOf(shake), "QJShakeViewController");
}

TEST_F(PrizePagesTest, WinnersOfADraw)
{
    transport().on(
        "", "get.draw.winner",
        Reply::json(drawEnvelope({{{"MerchantName", "湖畔茶社"}, {"awardlist", {{{"username", "小王"}}}}}})));
    // A draw id of 0 sends no request, so the head stays hidden although a reply with a winner is
    // ready.
    auto none = open(QJPrizeLucklyUserViewController::initWithId(0));
    EXPECT_TRUE(transport().requestsNamed("get.draw.winner").empty());
    EXPECT_TRUE(none->headView->hidden());

    auto winners = open(QJPrizeLucklyUserViewController::initWithId(12));
    EXPECT_FALSE(winners->headView->hidden());
    EXPECT_EQ(winners->numberOfRowsInSection(*winners->tableView, 0), 1);
    EXPECT_EQ(winners->headShop->text(), "该奖项由湖畔茶社提供");

    // The colour covers the name's own characters after "该奖项由", whatever its length.
    for (const std::string name : {"茶", "湖畔茶社（西湖店）"}) {
        const NSAttributedString text = QJPrizeLucklyUserViewController::sponsorText(name);
        std::vector<NSRange> coloured;
        text.enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(0, text.length()),
                                [&](const auto& value, NSRange range, bool*) {
                                    // The enumeration also visits stretches without a colour, with
                                    // a null value, and those are skipped.
                                    if (value) coloured.push_back(range);
                                });
        ASSERT_EQ(coloured.size(), 1u) << name;
        EXPECT_EQ(coloured[0].location, 4u) << name;
        // Ranges count UTF-16 units while the name is held as UTF-8 bytes: "茶" is three bytes but
        // one unit, so name.size() would be wrong here. The start at 4 is the four units of
        // "该奖项由".
        EXPECT_EQ(coloured[0].length, nw::utf16(name).size()) << name;
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
