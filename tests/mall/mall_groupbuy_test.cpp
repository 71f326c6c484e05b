/*
 * Configures shop views and records with small hand-made data and checks the texts, timers,
 * requests and layout that come out. The countdown tests build their times relative to the test
 * clock, move it with advance() and read both the labels and the posted phases. The goods list
 * tests script the server's answers, let pump() deliver them, and then compare the sent parameters
 * with the page's rows and next page number. Expectations build on the steps before them, so
 * moving an advance() or a scripted reply changes the later numbers of the same test.
 */
#include <gtest/gtest.h>

#include "api/requests/api_request_layer.hpp"

#include "mall/catalogue/cart/rq_mall_collection_model.hpp"
#include "mall/catalogue/detail/rq_bottom_buy_view.hpp"
#include "mall/catalogue/groupbuy/time_cell.hpp"
#include "mall/catalogue/reviews/rq_refund_view.hpp"
#include "mall/catalogue/search/rq_category_model.hpp"
#include "mall/catalogue/web/rq_new_goods_list_vc.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/touch.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// ---- the countdown

class TimeCellTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        // The fixture listens for the whole test and keeps the phases in order of arrival, so a
        // count that announces twice shows up as an extra entry. Phase "0" stands for the start
        // and "1" for the end.
        NSNotificationCenter::defaultCenter().addObserver(
            this, [this](const NSNotification& notification) { posted.push_back(notification.userInfo["phase"]); },
            TimeCell::kNotification);
    }
    static std::string at(double offset) { return serverTimeIn(offset); }
    std::shared_ptr<TimeCell> cell()
    {
        // Each call builds a new cell, so a test case never inherits the timers or texts of an
        // earlier one.
        return UITableViewCell::withStyle<TimeCell>(UITableViewCellStyleDefault, TimeCell::kIdentifier);
    }
    static std::vector<std::string> shown(const TimeCell& row)
    {
        // Day, hour, minute, second: the expected lists below rely on this order.
        return {row.dayLab->text(), row.hourLab->text(), row.minLab->text(), row.secondLab->text()};
    }
    std::vector<std::string> posted;
};

// Counts to the start, announces it, then counts to the end and announces that once.
TEST_F(TimeCellTest, CountsToTheStartThenToTheEndAndAnnouncesEachOnce)
{
    const double day = 86400;
    auto row = cell();
    // The start lies 90062 s ahead and the end 3 s after it. Configuring alone does not fill in
    // the count: the labels keep their initial texts until the first tick.
    row->refershDic({{"nowtime", at(0)}, {"statetime", at(day + 3661 + 1)}, {"endtime", at(day + 3661 + 4)}});
    EXPECT_EQ(shown(*row), (std::vector<std::string>{"00", "02", "13", "25"}));
    // One tick leaves 90061 s, which is 86400 + 3600 + 60 + 1, so every label reads 1. A running
    // count has no leading zeros.
    advance(1);
    EXPECT_EQ(shown(*row), (std::vector<std::string>{"1", "1", "1", "1"}));
    // The clock now stands exactly at the start. This tick shows zeros but posts nothing; the
    // announcement comes with the next tick, one second later.
    advance(day + 3661);
    EXPECT_EQ(shown(*row), (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_TRUE(posted.empty());
    advance(1);
    EXPECT_EQ(posted, (std::vector<std::string>{"0"}));
    EXPECT_FALSE(row->timer1);
    // The end count was started by the cell itself, without a new refershDic. The clock is at
    // 90064 s and the end at 90065 s, hence one second left.
    advance(1);
    EXPECT_EQ(shown(*row), (std::vector<std::string>{"0", "0", "0", "1"}));
    // Runs far past the end, so a timer left running would have posted "1" again. The finished
    // state reads "00", unlike the single "0" of a count that reaches zero.
    advance(30);
    EXPECT_EQ(posted, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(shown(*row), (std::vector<std::string>{"00", "00", "00", "00"}));
    EXPECT_FALSE(row->timer2);
}

// The phase at configuration follows the server time at the boundaries; a start the device
// clock has already passed ends at the first tick.
TEST_F(TimeCellTest, ThePhaseFollowsTheServerTime)
{
    struct Case {
        // Seconds relative to the test clock. deviceLead moves the server's now and start back
        // together, so their order stays the same while the device clock runs ahead of both.
        double now, start, end, deviceLead;
        bool startTimer, endTimer;
        std::vector<std::string> postedAfterTick;
    };
    const Case cases[] = {
        {0, 0, 60, 0, false, true, {}},       // start = server time: the end count runs
        {0, -60, 0, 0, false, false, {}},     // end = server time: ended, nothing posted
        {0, 30, 60, 45, true, false, {"0"}},  // the device is past the start already
    };
    for (const auto& c : cases) {
        posted.clear();
        auto row = cell();
        // With a lead of 45 the third case gets now = -45 and start = -15. By server time the
        // start is still 30 s away, so timer1 is chosen, yet the device clock has passed it and
        // the first tick posts "0".
        row->refershDic(
            {{"nowtime", at(c.now - c.deviceLead)}, {"statetime", at(c.start - c.deviceLead)}, {"endtime", at(c.end)}});
        EXPECT_EQ(bool(row->timer1), c.startTimer);
        EXPECT_EQ(bool(row->timer2), c.endTimer);
        advance(1);
        EXPECT_EQ(posted, c.postedAfterTick);
        if (!c.startTimer && !c.endTimer) {
            EXPECT_EQ(shown(*row), (std::vector<std::string>{"00", "00", "00", "00"}));
        }
    }
}

// A three-digit day count widens its box to the left; a new configuration or leaving the table
// stops the timer.
TEST_F(TimeCellTest, WideDaysGrowLeftAndTimersStopWithTheCell)
{
    auto row = cell();
    const CGFloat right = CGRectGetMaxX(row->dayLab->frame());
    // The extra 10 s keep the count above 123 full days after the first tick: 123 days and 9 s
    // remain, so the label still reads "123".
    row->refershDic({{"nowtime", at(0)}, {"statetime", at(123 * 86400.0 + 10)}, {"endtime", at(200 * 86400.0)}});
    advance(1);
    EXPECT_EQ(row->dayLab->text(), "123");
    EXPECT_GT(row->dayLab->frame().size.width, 20);
    EXPECT_EQ(CGRectGetMaxX(row->dayLab->frame()), right);

    // Holds the old timer itself, because the row's field no longer leads to it once the cell is
    // configured again. The new start is already past, so the row then runs timer2.
    auto first = row->timer1;
    row->refershDic({{"nowtime", at(0)}, {"statetime", at(-5)}, {"endtime", at(50)}});
    EXPECT_FALSE(first->isValid());
    auto table = UIView::make<UIView>(CGRectMake(0, 0, 320, 30));
    table->addSubview(row);
    auto running = row->timer2;
    ASSERT_TRUE(running);
    row->removeFromSuperview();
    EXPECT_FALSE(running->isValid());

    // Here hidden() is a command, not a query: it hides each subview of the content view and
    // leaves the cell in place.
    row->hidden();
    for (const auto& view : row->contentView()->subviews()) EXPECT_TRUE(view->hidden());
}

// ---- the buy bar

// Each type shows its texts and button; only types 1 and 3 take a goods record.
TEST_F(MallTest, TheBuyBarShowsItsTypesTexts)
{
    const CGRect frame = CGRectMake(0, 568 - 49, 320, 49);
    auto goodsBar = RQBottomBuyView::make(frame, 1);
    goodsBar->refeshData({{"salePirce", "19.9"}, {"marketPrice", "39"}}, 1);
    EXPECT_EQ(goodsBar->leftLab()->text(), "￥19.9");
    EXPECT_EQ(goodsBar->rightLab()->text(), "￥39");
    EXPECT_TRUE(goodsBar->rightLab()->attributedText());
    EXPECT_EQ(goodsBar->rightLab()->frame().origin.x, CGRectGetMaxX(goodsBar->leftLab()->frame()) + 10);
    EXPECT_EQ(goodsBar->leftLab()->textColor.hexString(), "#EE0C00");
    EXPECT_EQ(goodsBar->clickButton()->titleForState(UIControlStateNormal), "立即购买");

    auto orderBar = RQBottomBuyView::make(frame, 3);
    orderBar->refeshData({{"salePirce", "99"}}, 3);
    EXPECT_EQ(orderBar->leftLab()->text(), "合计：");
    EXPECT_EQ(orderBar->rightLab()->text(), "￥99");
    EXPECT_EQ(CGRectGetMaxX(orderBar->rightLab()->frame()), 320 - 150);
    EXPECT_EQ(orderBar->clickButton()->titleForState(UIControlStateNormal), "提交订单");

    // Type 2 ignores the record's price, so the right label stays empty until payforGoodsPrice
    // supplies the amount. Prices are shown as the text they came in, with only the currency sign
    // added.
    auto payBar = RQBottomBuyView::make(frame, 2);
    payBar->refeshData({{"salePirce", "5"}}, 2);
    EXPECT_EQ(payBar->rightLab()->text(), "");
    payBar->payforGoodsPrice("0.01");
    EXPECT_EQ(payBar->leftLab()->text(), "应付：");
    EXPECT_EQ(payBar->rightLab()->text(), "￥0.01");
    EXPECT_EQ(payBar->clickButton()->frame().size.width, 100);
    EXPECT_EQ(payBar->clickButton()->titleForState(UIControlStateNormal), "去付款");
}

// ---- the refund notice

// Only "我知道了" closes the notice, 0.6 s after the tap; touches elsewhere stay on it.
TEST_F(MallTest, TheRefundNoticeClosesOnlyByItsButton)
{
    auto host = UIViewController::make<UIViewController>();
    show(host);
    auto notice = RQRefundView::make(window->bounds(), RQRefundView::kPromotionMessage);
    notice->showRefundView();
    host->view()->addSubview(notice);
    advance(0.6);
    // The tap lands on the notice itself and not on the page below it, and does not close it.
    EXPECT_EQ(tapAt(CGPointMake(160, 40)), notice);
    EXPECT_TRUE(notice->superview());
    tapView(notice->btnSure);
    // The two steps bracket the 0.6 s delay: at 0.5 s the notice is still in place, at 0.7 s it is
    // gone.
    advance(0.5);
    EXPECT_TRUE(notice->superview());
    advance(0.2);
    EXPECT_FALSE(notice->superview());
}

// ---- the records

// Keys are matched exactly (capitals included); the sale state marks; the goods page address.
TEST_F(MallTest, RecordsReadTheirOwnKeys)
{
    // The lower-case "id" does not fill ID, which stays empty, while "Title" matches exactly. Keys
    // missing from the record leave empty texts.
    auto support = modelOfDictionary<RQCategoryModel>({{"id", "9"}, {"Title", "本周好店"}, {"Icon", "i.png"}});
    EXPECT_EQ(support->ID, "");
    EXPECT_EQ(support->Title, "本周好店");
    EXPECT_EQ(support->categoryid, "");
    auto category = modelOfDictionary<RQCategoryModel>({{"categoryid", "3"}, {"name", "美食"}, {"isground", "1"}});
    EXPECT_EQ(category->name, "美食");
    EXPECT_EQ(category->Title, "");

    for (const auto& [status, mark] :
         {std::pair{4, "已下架"}, std::pair{2, "未开始"}, std::pair{3, "已结束"}, std::pair{1, ""}}) {
        auto goods = modelOfDictionary<RQMallCollectionModel>({{"status", status}, {"goodsurl", "goods/105.html"}});
        EXPECT_EQ(mall::statusMark(*goods), mark);
        // The record has no market price, and a missing number reads as 0. The address is checked
        // with a relative goodsurl, which gets the shop's base in front and the app and site
        // parameters behind.
        EXPECT_EQ(goods->marketPrice, 0);
        EXPECT_EQ(mall::goodsPageAddress(*goods), "http://shop.test/goods/105.html?isapp=1&siteid=10000");
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// ---- the recommended goods list

class GoodsListTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        api::registerRequestLayer();
        record("RQGoodsDetailVC");
        // Must come before open(), which creates the page by name through the registry. The
        // standing reply is also set here, because showing the page already sends the first
        // request.
        mall::registerGoodsListScreen();
        transport().on("", "get.goods.list", ScriptedTransport::Reply::json(page(3, 700)));
    }
    static Json page(int count, int first)
    {
        // Ids count up from first and all rows share one msid, so row 1 of page(3, 700) is goods
        // 701 of shop 31.
        Json rows = Json::array();
        for (int i = 0; i < count; ++i)
            rows.push_back(
                {{"goodsid", std::to_string(first + i)}, {"msid", "31"}, {"goodsname", "团购" + std::to_string(i)}});
        return {{"data", rows}, {"verification", 1}};
    }
    std::shared_ptr<RQNewGoodsListVC> open(const Json& arguments)
    {
        auto list = std::dynamic_pointer_cast<RQNewGoodsListVC>(ScreenRegistry::make("RQNewGoodsListVC", arguments));
        show(list);
        pump();
        return list;
    }
    std::vector<Json> requests() { return sentParameters(transport(), "get.goods.list"); }
};

// A store tile sends its id as "place", a row as "coulmntype"; each answer that is no error moves
// the page on (an empty one too), an error keeps the rows; a refresh replaces them.
TEST_F(GoodsListTest, TheIdGoesUnderItsKeyAndThePageMovesOnWithEveryAnswer)
{
    for (bool tile : {true, false}) {
        transport().clearRecord();
        auto list = open({{"recomment", tile}, {"titleName", "晚报优选"}, {"goodsListId", "7"}});
        ASSERT_EQ(requests().size(), 1u);
        // The key that does not apply is sent as an empty text, not left out.
        EXPECT_EQ(requests()[0], Json({{"coulmntype", tile ? "" : "7"},
                                       {"place", tile ? "7" : ""},
                                       {"pageIndex", "1"},
                                       {"pageSize", "10"},
                                       {"picwidth", "600"},
                                       {"picheight", "280"}}));
    }
    auto list = open({{"recomment", true}, {"goodsListId", "7"}});
    EXPECT_EQ(list->dataArray.size(), 3u);
    EXPECT_EQ(list->pageIndex, 2);
    // once() replaces the standing reply for a single call. The empty answer moves the page from 2
    // to 3 without adding rows; the timeout after it leaves 3, so the next request asks for page 3
    // again.
    transport().once("", "get.goods.list", ScriptedTransport::Reply::json({{"data", Json::array()}}));
    list->loadMoreData();
    pump();
    transport().once("", "get.goods.list", ScriptedTransport::Reply::failure(HttpError::Code::TimedOut));
    list->loadMoreData();
    pump();
    EXPECT_EQ(list->pageIndex, 3);
    EXPECT_EQ(list->dataArray.size(), 3u);
    transport().clearRecord();
    list->loadMoreData();
    pump();
    EXPECT_EQ(requests().back()["pageIndex"], "3");
    EXPECT_EQ(list->dataArray.size(), 6u);
    // A refresh starts over: the six rows become the three of the first page, and the next page is
    // 2 again.
    list->refershData();
    pump();
    EXPECT_EQ(list->dataArray.size(), 3u);
    EXPECT_EQ(list->pageIndex, 2);

    list->didSelectRowAtIndexPath(*list->myTableView(), NSIndexPath::indexPathForRow(1, 0));
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), (std::pair<std::string, Json>{"RQGoodsDetailVC", {{"goodsId", "701"}, {"shopId", "31"}}}));
}

// Rows scale with the screen width; a wide picture keeps its middle at 600 : 280.
TEST_F(GoodsListTest, RowsScaleAndPicturesAreCutToTheirMiddle)
{
    UIScreen::setProfile(ScreenProfile::phone4());
    EXPECT_EQ(RQNewGoodsListVC::rowHeight(), 150);
    UIScreen::setProfile(ScreenProfile::phone47());
    // The height grows with the width from 150 at 320 points: 150 × 375 / 320 = 175.78.
    EXPECT_NEAR(RQNewGoodsListVC::rowHeight(), 175.78, 0.01);

    auto bitmap = CGImage::create(1200, 400);
    // Only the top pixel row is painted, which is enough because the cut keeps the full height. At
    // 600 : 280 a height of 400 allows 400 × 600 / 280 = 857 columns, so about 171 go on each
    // side, more than the 150 red ones.
    for (int x = 0; x < 1200; ++x)
        bitmap->setPixel(x, 0, x < 150 || x >= 1050 ? RGBA8{255, 0, 0, 255} : RGBA8{0, 0, 255, 255});
    auto cut = mall::goodsListPicture(UIImage::imageWithCGImage(bitmap));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->CGImage()->width(), 857);
    EXPECT_EQ(cut->CGImage()->height(), 400);
    // The red outer strips are cut away on both sides.
    EXPECT_EQ(cut->CGImage()->pixelAt(0, 0)[2], 255);
    // Column 856 is the last of the 857. Its blue channel is 255 only if the right strip is gone
    // too, so a cut taken from one side alone would fail here or at column 0.
    EXPECT_EQ(cut->CGImage()->pixelAt(856, 0)[2], 255);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
