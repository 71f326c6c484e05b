// The older draw pages as the member meets them: the overview, its winners, the prize list and a
// prize, the oldest winnings list and claim form.
#include "activities/draws/cells/my_prize_cell.hpp"
#include "activities/draws/cells/tq_winning_cell.hpp"
#include "activities/draws/my_prize_details_view_controller.hpp"
#include "activities/draws/my_prize_view_controller.hpp"
#include "activities/draws/prize_browse_view_controller.hpp"
#include "activities/draws/shake_view_controller.hpp"
#include "activities/draws/tq_confirm_award_view_controller.hpp"
#include "activities/draws/tq_winning_list_view_controller.hpp"
#include "activities/draws/win_list_view_controller.hpp"
#include <limits>

#include "foundation/models/tq_tool.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/touch.hpp"
#include "platform/graphics/image.hpp"
#include "tests/activities/draws/draws_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

class OlderPagesTest : public DrawsTest {
protected:
    void SetUp() override
    {
        DrawsTest::SetUp();
        signIn(kPhoneMember);
    }
    std::shared_ptr<PrizeBrowseViewController> openOverview(int state)
    {
        auto screen = UIViewController::make<PrizeBrowseViewController>();
        screen->PrizeID = 12;
        screen->stateType = state;
        return open(screen);
    }
};

// Guards the overview: the server's state on the button, the prizes left handed to the shake
// screen, the footer under an introduction 400 high, and an empty "data" read as no keys.
TEST_F(OlderPagesTest, TheOverviewShowsTheDetailAndOpensTheShakeScreenWithThePrizesLeft)
{
    transport().on("", "get.draw.detail",
                   Reply::json(drawEnvelope({{{"state", 1},
                                              {"totalCount", 10},
                                              {"useCount", 4},
                                              {"MerchantID", "9"},
                                              {"detailimages", "http://news.test/a.jpg,http://news.test/b.jpg"},
                                              {"AwardInfo", {{{"awardName", "降噪耳机"}, {"quantity", 5}}}}}})));
    auto overview = openOverview(0);
    EXPECT_EQ(overview->btnState->currentTitle(), "进行中");
    EXPECT_EQ(overview->arrBanner.size(), 2u);
    EXPECT_EQ(overview->merShakeID, 9);
    ASSERT_EQ(overview->tableViewDefault->numberOfRowsInSection(0), 1);
    overview->layoutFooter(400);
    EXPECT_EQ(overview->webView->frame().size.height, 450);
    EXPECT_EQ(overview->seeWinList->frame().origin.y, 450);
    EXPECT_EQ(overview->footerView->frame().size.height, 505);

    overview->btnClickedForShake();
    pump();
    auto shake = std::dynamic_pointer_cast<ShakeViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(shake);
    EXPECT_EQ(shake->prizeGone, 6);
    navigation->popToRootViewControllerAnimated(false);

    signOut();
    overview->btnClickedForShake();
    pump();
    EXPECT_EQ(opened.back().first, "LoginViewController");

    transport().on("", "get.draw.detail", Reply::json(drawEnvelope({})));
    auto empty = openOverview(3);
    EXPECT_EQ(empty->btnState->currentTitle(), "即将开始");
    EXPECT_EQ(empty->prizeGone, 0);
    EXPECT_EQ(empty->arrBanner.size(), 1u);
}

// Guards the prizes left against the server's counts: a difference past the ends of the count
// wrapped (and ended the sanitizer build), and one past 32 bits could read as 0 (no shaking).
TEST_F(OlderPagesTest, ThePrizesLeftKeepToTheEndsOfTheCount)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    constexpr std::int32_t most32 = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least32 = std::numeric_limits<std::int32_t>::min();
    const struct {
        Json total, used;
        std::int32_t left;
    } cases[] = {{10, 4, 6},          {5, 5, 0},           {most, -2, most32},    {-2, most, least32},
                 {"4294967296", 0, most32}, {least, 1, least32}, {0, least, most32}, {"3", "7", -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total.dump() + " - " + c.used.dump());
        transport().on("", "get.draw.detail",
                       Reply::json(drawEnvelope({{{"state", 1}, {"totalCount", c.total}, {"useCount", c.used}}})));
        auto overview = openOverview(1);
        EXPECT_EQ(overview->prizeGone, c.left);
        overview->btnClickedForShake();
        pump();
        auto shake = std::dynamic_pointer_cast<ShakeViewController>(navigation->viewControllers().back());
        ASSERT_TRUE(shake);
        EXPECT_EQ(shake->prizeGone, c.left);
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

// Guards the winners: the merchant's name coloured from the fifth character, and an empty reply
// read as a draw without winners.
TEST_F(OlderPagesTest, WinnersShowTheMerchantLineOrTheEmptyArea)
{
    const auto line = WinListViewController::merchantLine("湖畔茶社");
    std::vector<NSRange> coloured;
    line.enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(0, line.length()),
                            [&](const auto& value, NSRange range, bool*) {
                                if (value) coloured.push_back(range);
                            });
    ASSERT_EQ(coloured.size(), 1u);
    EXPECT_EQ(coloured[0].location, 4u);
    EXPECT_EQ(coloured[0].length, 4u);

    transport().on("", "get.draw.winner", Reply::json(drawEnvelope({})));
    auto winners = UIViewController::make<WinListViewController>();
    winners->PrizeID = 12;
    open(winners);
    EXPECT_FALSE(winners->NoWinView->hidden());
    EXPECT_TRUE(winners->myTableView->hidden());
}

// Guards the prize list's marks and paging: "isexpire" 0 wins over "winissue", a failed later
// page is asked for again, an empty later page keeps the rows.
TEST_F(OlderPagesTest, PrizeRowsShowTheirMarksAndPagesKeepTheirIndex)
{
    auto cell = UITableViewCell::withStyle<MyPrizeCell>(UITableViewCellStyleDefault, MyPrizeCell::kIdentifier);
    struct Case {
        int expire, issue;
        bool markShown;
        std::string mark, background;
    };
    for (const Case& c : std::vector<Case>{{1, 0, false, "", "bg_pink"},
                                           {1, 2, true, "sign_used", "bg_grey"},
                                           {0, 2, true, "sign_out of date", "bg_grey"}}) {
        cell->setRecord({{"isexpire", c.expire}, {"winissue", c.issue}});
        EXPECT_EQ(!cell->imgState->hidden(), c.markShown);
        EXPECT_EQ(cell->imgBgView->image(), UIImage::imageNamed(c.background));
        if (c.markShown) {
            EXPECT_EQ(cell->imgState->image(), UIImage::imageNamed(c.mark));
        }
    }

    std::vector<Json> ten(10, Json{{"winnerid", 1234}, {"goodsname", "龙井茶礼盒"}, {"isexpire", 1}});
    transport().on("", "get.draw.userlist", Reply::json(drawEnvelope(ten)));
    auto list = open(UIViewController::make<MyPrizeViewController>());
    EXPECT_EQ(list->arrTable.size(), 10u);
    transport().on("", "get.draw.userlist", Reply::failure(nw::HttpError::NotConnectedToInternet));
    list->loadMore();
    pump();
    EXPECT_EQ(list->pageIndex, 1);
    transport().on("", "get.draw.userlist", Reply::json(drawEnvelope({})));
    list->loadMore();
    pump();
    EXPECT_EQ(list->arrTable.size(), 10u);
    std::vector<std::int64_t> pages;
    for (const auto& sent : sentParameters(transport(), "get.draw.userlist")) pages.push_back(sent["pageindex"]);
    EXPECT_EQ(pages, (std::vector<std::int64_t>{1, 2, 2}));
    list->didSelectRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(0, 0));
    pump();
    auto prize = std::dynamic_pointer_cast<MyPrizeDetailsViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->awardID, 1234);
}

// Guards the prize page's description box: it grows with the text, the code button 10 points under it.
TEST_F(OlderPagesTest, ThePrizeDescriptionPushesTheCodeButtonDown)
{
    transport().on("", "get.draw.awarddetail",
                   Reply::json(drawEnvelope({{{"goodsname", "龙井茶礼盒"}, {"goodsdesc", ""}, {"winnernumber", "2026"}}})));
    auto prize = UIViewController::make<MyPrizeDetailsViewController>();
    prize->awardID = 7001;
    open(prize);
    EXPECT_EQ(prize->labCoding->text(), "消费码：2026");
    const CGFloat emptyHeight = prize->labDescription->frame().size.height;
    EXPECT_EQ(prize->codingView->frame().origin.y, emptyHeight + 51);
    EXPECT_EQ(prize->DesView->frame().size.height, emptyHeight + 86);
}

// Guards the oldest winnings paged with the finger: a later page that fails keeps the rows and
// says so, as the other lists do (it said nothing). A failed first page reads the kept copy of
// page 1, as every call of its request class does.
TEST_F(OlderPagesTest, AFailedPageOfTheWinningsKeepsTheRowsAndSaysSo)
{
    std::vector<Json> ten(10, Json{{"winnerid", 7002}, {"goodsname", "龙井茶礼盒"}, {"userphone", ""}});
    transport().on("", "get.draw.userlist", Reply::json(drawEnvelope(ten)));
    auto list = open(UIViewController::make<TQWinningListViewController>());
    ASSERT_TRUE(pumpUntil([&] { return list->winningTableView->numberOfRowsInSection(0) == 10; }));
    EXPECT_FALSE(list->view()->viewWithTag(TQTool::kToastTag));

    transport().on("", "get.draw.userlist", Reply::failure(nw::HttpError::NotConnectedToInternet));
    const auto asked = transport().requestsNamed("get.draw.userlist").size();
    for (int drags = 0; drags < 10 && transport().requestsNamed("get.draw.userlist").size() == asked; ++drags) {
        nw::drag(CGPointMake(160, 500), CGPointMake(160, 100), 0.3, 6);
        pump();
    }
    ASSERT_EQ(transport().requestsNamed("get.draw.userlist").size(), asked + 1);
    // The page is asked off the main thread; its answer lands on a later turn of the loop.
    EXPECT_TRUE(pumpUntil([&] { return list->view()->viewWithTag(TQTool::kToastTag) != nullptr; }));
    EXPECT_EQ(list->winningTableView->numberOfRowsInSection(0), 10);
    const auto toast = std::dynamic_pointer_cast<UILabel>(list->view()->viewWithTag(TQTool::kToastTag));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "网络不给力呀");
}

// Guards the oldest winnings: claimed by a phone of two characters or more (missing or null:
// unclaimed), the page after the rows held, and the claim's parameters and typing rules.
TEST_F(OlderPagesTest, WinningsAndTheClaimForm)
{
    const std::vector<std::pair<Json, bool>> claims = {{{{"userphone", "13800001111"}}, true},
                                                       {{{"userphone", ""}}, false},
                                                       {{{"userphone", nullptr}}, false},
                                                       {Json::object(), false}};
    for (const auto& [record, claimed] : claims) EXPECT_EQ(TQWinningCell::isClaimed(record), claimed) << record;
    EXPECT_EQ(TQWinningListViewController::pageAfter(20), 3);
    EXPECT_EQ(TQWinningListViewController::pageAfter(7), 1);

    auto form = TQConfirmAwardViewController::initWithDataDictionary({{"winnerid", 7002}, {"number", 9}});
    open(form);
    EXPECT_FALSE(form->shouldChangeCharactersInRange(*form->phoneNumberTextField, NSMakeRange(0, 0), "a"));
    EXPECT_FALSE(form->shouldChangeCharactersInRange(*form->phoneNumberTextField, NSMakeRange(0, 0), "123"));
    EXPECT_TRUE(form->shouldChangeCharactersInRange(*form->phoneNumberTextField, NSMakeRange(0, 0), "7"));
    form->nameTextField->setText(std::string(35, 'a'));
    EXPECT_FALSE(form->shouldChangeCharactersInRange(*form->nameTextField, NSMakeRange(35, 0), "b"));
    EXPECT_TRUE(form->shouldChangeCharactersInRange(*form->nameTextField, NSMakeRange(34, 1), ""));
    form->nameTextField->setText("王晓明");
    form->phoneNumberTextField->setText("13900000000");
    EXPECT_EQ(form->claimParameters(), Json::parse(R"([["winnumber","7002"],["userid","57"],["username","王晓明"],
                                                       ["userphone","13900000000"],["useraddress",""]])"));

    form->takeReply(drawEnvelope({{{"state", 0}, {"msg", "该奖品已提交过领奖信息"}}}));
    pump();
    EXPECT_TRUE(nw::findAlert("该奖品已提交过领奖信息"));
    EXPECT_EQ(navigation->viewControllers().back(), form);
    form->takeReply(drawEnvelope({{{"state", 1}, {"msg", ""}}}));
    advance(1);
    EXPECT_TRUE(nw::findAlert("服务器无响应，请稍后重试"));
    EXPECT_NE(navigation->viewControllers().back(), form);
}

}  // namespace NW_UNITY_ID
}  // namespace
