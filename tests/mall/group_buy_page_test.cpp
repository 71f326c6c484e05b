/*
 * Opens the group-buy goods page on scripted server replies and checks what a member sees and can
 * do there: sale phase, table sections, price bar, buying, favourites and dialling. A test builds
 * a record with goods(), and open() scripts the replies, shows the page and runs the pending work,
 * after which the table, the alerts and the requests can be read. Replies have to be in place
 * before the page is shown. Tests that need another opener, a failed call or a page beneath build
 * the page by hand in the same order. Screens the page opens are recorded by name with their
 * parameters in `opened`.
 */
#include <gtest/gtest.h>

#include "mall/catalogue/groupbuy/goods_detail_view_controller.hpp"
#include "mall/orders/groupbuy/group_buy_order_rows.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/mall/mall_test.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using nw::mall::SalePhase;

std::string at(double offset) { return serverTimeIn(offset); }

// A flash sale that began a minute ago and ends in an hour, so it is running unless `extra` says
// otherwise. A key in `extra` replaces the one of the same name or is added. The times are worked
// out at each call.
Json goods(Json extra = Json::object())
{
    Json record = {{"id", 43001},
                   {"name", "手工月饼礼盒"},
                   {"intro", "三种口味"},
                   {"description", "<p>礼盒</p>"},
                   {"salePirce", "58"},
                   {"marketPrice", 128.5},
                   {"statetime", at(-60)},
                   {"endtime", at(3600)},
                   {"nowtime", at(0)},
                   {"ismiaosha", 1},
                   {"totalcomment", 26},
                   {"othershop", Json::array()},
                   {"tel", "0571-8888 6666"},
                   {"sid", 43100},
                   {"sname", "老字号糕点铺"}};
    for (const auto& [key, value] : extra.items()) record[key] = value;
    return record;
}

// A count of 0 gives an empty array, not null; a test that wants null has to write it itself.
Json listOf(std::size_t count)
{
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back({{"id", 500 + i}, {"name", "团购" + std::to_string(i)}});
    return list;
}

// Walks the tree depth first, a parent before its children, so the texts come in subview order. A
// hidden view ends its whole branch, but a label that is merely covered by another view is still
// collected.
void collectTexts(const std::shared_ptr<UIView>& view, std::vector<std::string>& texts)
{
    if (!view || view->hidden()) return;
    if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && !label->text().empty())
        texts.push_back(label->text());
    for (const auto& child : view->subviews()) collectTexts(child, texts);
}

std::vector<std::string> textsIn(const std::shared_ptr<UIView>& view)
{
    std::vector<std::string> texts;
    collectTexts(view, texts);
    return texts;
}

// Fixture that opens the page on scripted replies and holds the navigation controller, so the
// stack outlives open() and tests can still push, pop and look at its top.
class GroupBuyPageTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        // Recording these screens lets a test check which one was asked for, and with what,
        // without building the real one.
        for (const char* name : {"SubmitOrderViewController", "BindPhoneViewController", "SellerListViewController",
                                 "CollectionViewController", "SellerDetailViewController"})
            record(name);
        // The toast log outlives a single test, and the favourite test compares it whole.
        resetToasts();
    }
    // The page opened with `opener`, its calls answered by these replies.
    std::shared_ptr<GoodsDetailViewController> open(const Json& detail, const Json& tuan = {{"data", Json::array()}},
                                                    const Json& nearby = {{"data", Json::array()}},
                                                    Json opener = {{"type", "goodsdetail"}, {"id", 43001}})
    {
        // All three replies are scripted before the page exists, because showing it and pumping
        // sends the calls.
        transport().on("", "get.goods.detial", Reply::json(detail));
        transport().on("", "get.merchanttuan.list", Reply::json(tuan));
        transport().on("", "get.goods.list", Reply::json(nearby));
        auto page = std::dynamic_pointer_cast<GoodsDetailViewController>(
            ScreenRegistry::make("GoodsDetailViewController", {{"dataDic", std::move(opener)}}));
        navigation = show(page);
        pump();
        // Lays the table out at once, so that rows and the price cell can be inspected as soon as
        // this returns.
        page->tableView->layoutIfNeeded();
        return page;
    }
    static Json verified(const Json& record) { return {{"data", {record}}, {"verification", 1}}; }
    // Takes the section first, while the index path takes the row first. The page's answer is
    // dereferenced unchecked, so it must give a height for the row asked about.
    CGFloat rowHeight(GoodsDetailViewController& page, long section, long row)
    {
        return *page.heightForRowAtIndexPath(*page.tableView, NSIndexPath::indexPathForRow(row, section));
    }
    // The cast is dereferenced unchecked: use it only on a page whose priceView() is a PriceCell.
    std::shared_ptr<UIButton> buyButton(GoodsDetailViewController& page)
    {
        return std::dynamic_pointer_cast<PriceCell>(page.priceView())->buyBtn;
    }
    std::shared_ptr<UINavigationController> navigation;
};

// Guards the sale phase at its edges: the server time equal to the start is running, equal to the
// end is ended; a time the page cannot read offers nothing for sale.
TEST_F(GroupBuyPageTest, TheSalePhaseFollowsTheServerTimeAtItsEdges)
{
    // Offsets are seconds from the server's now. A start of 0 is already running and an end of 0
    // already over, while 1 on either side still belongs to the earlier phase. The countdown row
    // keeps its 30 points before and during the sale and shrinks to 0.01 once it has ended.
    const struct {
        double start, end;
        SalePhase phase;
        CGFloat countdownRow;
    } cases[] = {
        {1, 10, SalePhase::beforeStart, 30}, {0, 10, SalePhase::running, 30},   {-10, 1, SalePhase::running, 30},
        {-10, 0, SalePhase::ended, 0.01},    {-10, -5, SalePhase::ended, 0.01},
    };
    for (const auto& c : cases) {
        const Json record = goods({{"statetime", at(c.start)}, {"endtime", at(c.end)}});
        // The phase is checked in the function and again in the page, so a page that worked it out
        // differently would be noticed.
        EXPECT_EQ(mall::saleTimesOf(record).phase, c.phase) << c.start << " " << c.end;
        auto page = open(verified(record));
        EXPECT_EQ(page->phase, c.phase);
        EXPECT_EQ(rowHeight(*page, 0, 1), c.countdownRow) << c.start << " " << c.end;
        EXPECT_EQ(buyButton(*page)->enabled(), c.phase == SalePhase::running);
    }
    EXPECT_EQ(mall::saleTimesOf(goods({{"nowtime", "2026-13-40 99:00:00"}})).phase, SalePhase::ended);
    // Not a flash sale: no countdown row at all.
    auto plain = open(verified(goods({{"ismiaosha", 0}})));
    // The default record is a running sale, so only "ismiaosha" 0 can account for the collapsed
    // row.
    EXPECT_EQ(rowHeight(*plain, 0, 1), CGFloat(0.01));
}

// Guards the sections the replies make: the merchant's other group-buys (exactly one hides the
// goods others viewed), at most two nearby goods, the branch button's count and the review row.
TEST_F(GroupBuyPageTest, TheSectionsFollowTheReplies)
{
    // Section 5 holds the review row and then one row for each other group-buy, so reviewRows is
    // tuans + 1 whatever the number of reviews; no reviews only flatten row 0 and the footer to 0.
    // seenRows is nearby cut to 2: 3 gives 2, 1 gives 1. The branch footer grows from 10 to 40
    // from the second branch on.
    const struct {
        std::size_t tuans, nearby, branches;
        int reviews;
        long sections, reviewRows, seenRows;
        CGFloat branchFooter, reviewRow, reviewFooter;
    } cases[] = {
        {1, 3, 1, 26, 6, 2, 2, 10, 33, 10},
        {0, 3, 4, 0, 7, 1, 2, 40, 0, 0},
        {2, 1, 2, 5, 7, 3, 1, 40, 33, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tuans);
        // No group-buys are sent as null data rather than an empty list, so the page has to cope
        // with null as well.
        const Json tuan = c.tuans ? Json{{"data", listOf(c.tuans)}, {"verification", 1}} : Json{{"data", nullptr}};
        auto page = open(verified(goods({{"othershop", listOf(c.branches)}, {"totalcomment", c.reviews}})), tuan,
                         {{"data", listOf(c.nearby)}});
        auto& table = *page->tableView;
        EXPECT_EQ(table.numberOfSections(), c.sections);
        EXPECT_EQ(table.numberOfRowsInSection(5), c.reviewRows);
        // With six sections there is no section 6 to ask about, and the seenRows of that case goes
        // unread.
        if (c.sections == 7) {
            EXPECT_EQ(table.numberOfRowsInSection(6), c.seenRows);
        }
        EXPECT_EQ(*page->heightForFooterInSection(table, 2), c.branchFooter);
        EXPECT_EQ(rowHeight(*page, 5, 0), c.reviewRow);
        EXPECT_EQ(*page->heightForFooterInSection(table, 5), c.reviewFooter);
    }
    // The count leaves out one of the branches listed: 4 in "othershop" read as 3 others.
    auto page = open(verified(goods({{"othershop", listOf(4)}})));
    const auto footer = textsIn(page->viewForFooterInSection(*page->tableView, 2));
    EXPECT_EQ(footer, (std::vector<std::string>{"查看其它3家分店信息"}));
}

// Guards what the page asks: the goods named by each kind of opener, the merchant only when one was
// handed over, and no detail call at all without a goods id.
TEST_F(GroupBuyPageTest, AsksForTheGoodsTheOpenerNames)
{
    // Three shapes of opener: a plain id, a favourite's "connectid", and an order whose
    // "OrderItem" product wins over the order's own id 1. The id goes out as text even where the
    // opener holds a number.
    const struct {
        Json opener;
        const char* goodid;
    } cases[] = {
        {{{"type", "goodsdetail"}, {"id", 43001}}, "43001"},
        {{{"connectid", "43002"}, {"name", "x"}}, "43002"},
        {{{"id", 1}, {"OrderItem", {{{"ProductID", 43003}}}}}, "43003"},
    };
    for (const auto& c : cases) {
        // Requests pile up in the transport, so they are cleared for each opener to make the
        // counts below its own.
        transport().clearRecord();
        open(verified(goods()), {{"data", Json::array()}}, {{"data", Json::array()}}, c.opener);
        const auto sent = sentParameters(transport(), "get.goods.detial");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (Json{{"userid", ""}, {"goodid", c.goodid}, {"picwidth", "640"}, {"picheight", "300"}}));
        // No merchant handed over: the call goes with no business parameters.
        EXPECT_EQ(sentParameters(transport(), "get.merchanttuan.list").size(), 0u);
        // sentParameters passes over a call without business parameters, so the request is counted
        // by name to show that it was still sent.
        EXPECT_EQ(transport().requestsNamed("get.merchanttuan.list").size(), 1u);
    }
    // open() hands over only "dataDic", so this page is made by hand to add the merchant; its
    // "msid" has to arrive as "merchantid".
    transport().clearRecord();
    auto page = std::dynamic_pointer_cast<GoodsDetailViewController>(ScreenRegistry::make(
        "GoodsDetailViewController", {{"dataDic", {{"id", 43004}}}, {"divDataArray", {{{"msid", 43100}}}}}));
    show(page);
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.merchanttuan.list"),
              (std::vector<Json>{{{"merchantid", 43100}, {"topnum", 0}, {"picwidth", "160"}, {"picheight", "120"}}}));

    transport().clearRecord();
    // The detail reply is scripted even here, so the empty table comes from the call not being
    // made and not from a missing answer.
    auto nameless = open(verified(goods()), {{"data", Json::array()}}, {{"data", Json::array()}}, {{"name", "无编号"}});
    EXPECT_TRUE(transport().requestsNamed("get.goods.detial").empty());
    EXPECT_EQ(nameless->tableView->numberOfSections(), 0);
    EXPECT_TRUE(nameless->view()->viewWithTag(TQTool::kToastTag));
}

// Guards a failed detail call: the member is told and nothing is shown as if it were loaded.
TEST_F(GroupBuyPageTest, AFailedDetailCallShowsTheNetworkMessage)
{
    // open() would script a good reply for this call, so the page is built by hand around the
    // failure.
    transport().on("", "get.goods.detial", Reply::failure(HttpError::Code::TimedOut));
    auto page = std::dynamic_pointer_cast<GoodsDetailViewController>(
        ScreenRegistry::make("GoodsDetailViewController", {{"dataDic", {{"id", 43001}}}}));
    show(page);
    pump();
    EXPECT_EQ(page->tableView->numberOfSections(), 0);
    auto toast = std::dynamic_pointer_cast<UILabel>(page->view()->viewWithTag(TQTool::kToastTag));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "网络不给力呀");
}

// Guards the floating price bar: hidden up to 149 points of scrolling, shown from 150.
TEST_F(GroupBuyPageTest, ThePriceBarFloatsFrom150Points)
{
    auto page = open(verified(goods()));
    ASSERT_TRUE(page->SuspensionView);
    // 149 and 150 are the two sides of the edge; the final 20 shows that the bar hides again on
    // the way back up.
    for (const auto& [offset, hidden] : {std::pair{149.0, true}, {150.0, false}, {20.0, true}}) {
        page->tableView->setContentOffset(CGPointMake(0, offset));
        EXPECT_EQ(page->SuspensionView->hidden(), hidden) << offset;
    }
    EXPECT_EQ(page->tableView->contentInset().top, -10);
    page->tableView->setContentOffset(CGPointMake(0, 300));
    // The order is that of the bar's subviews, so moving them changes this list even if the bar
    // looks the same.
    EXPECT_EQ(textsIn(page->SuspensionView), (std::vector<std::string>{"￥58.00", "￥128.50", "立即购买"}));
}

// Guards an ended sale as the reader sees it: the price bar's buy place shows the grey "已结束"
// button, and a tap there (signed in, phone bound) opens no order form.
TEST_F(GroupBuyPageTest, AnEndedSaleShowsTheEndedButton)
{
    signIn("880");
    // Sign-in and a bound phone are both in place, so nothing but the ended sale can keep the
    // order form from opening at the end.
    NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "880"}, {"usermobile", "13800000000"}}, "infoDic");
    auto page = open(verified(goods({{"statetime", at(-7200)}, {"endtime", at(-5)}})));
    // The bar has to be scrolled into sight first, because textsIn skips hidden views.
    page->tableView->setContentOffset(CGPointMake(0, 300));
    ASSERT_TRUE(page->SuspensionView);
    ASSERT_FALSE(page->SuspensionView->hidden());
    const auto texts = textsIn(page->SuspensionView);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "已结束"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "立即购买"), texts.end());
    auto bar = std::dynamic_pointer_cast<PriceCell>(page->SuspensionView);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->buyBtn->enabled());
    // Only the bar's direct subviews are searched, so the ended button must be added to the bar
    // itself and not to its content view.
    std::shared_ptr<UIButton> ended;
    for (const auto& view : bar->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view);
            button && button->titleForState(UIControlStateNormal) == std::optional<std::string>("已结束"))
            ended = button;
    ASSERT_TRUE(ended);
    // Converting to a null view gives window coordinates, which makes two buttons with different
    // parents comparable and gives tapAt a point it can use.
    const CGRect buy = bar->buyBtn->convertRectToView(bar->buyBtn->bounds(), nullptr);
    const CGRect cover = ended->convertRectToView(ended->bounds(), nullptr);
    EXPECT_EQ(cover.origin.x, buy.origin.x);
    EXPECT_EQ(cover.origin.y, buy.origin.y);
    EXPECT_EQ(cover.size.width, 90);
    // A touch at the point goes to whatever lies on top there; sending the action to buyBtn would
    // bypass the button that covers it.
    tapAt(CGPointMake(CGRectGetMidX(buy), CGRectGetMidY(buy)));
    pump();
    EXPECT_TRUE(opened.empty());
}

// Guards buying: a guest is asked to log in, a member without a bound phone to bind one (never
// reaching the order form), and a member with a phone gets the order form with the record.
TEST_F(GroupBuyPageTest, BuyingNeedsAMemberWithABoundPhone)
{
    // One page goes through all three states, so the member's data must be read at each tap and
    // not kept from when the page opened.
    auto page = open(verified(goods()));
    buyButton(*page)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{"您还未登陆，请先登录"}));
    // The alert has to be closed before the next step, which expects its own message to be the
    // only one.
    visibleAlerts().back()->pressButton(0);
    pump();

    signIn("880");
    // An empty "usermobile" counts as no bound phone, even though the key is there.
    NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "880"}, {"usermobile", ""}}, "infoDic");
    buyButton(*page)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{"您还未绑定手机,请先绑定手机号"}));
    visibleAlerts().back()->pressButton(0);
    pump();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "BindPhoneViewController");

    NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "880"}, {"usermobile", "13800000000"}}, "infoDic");
    buyButton(*page)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    ASSERT_EQ(opened.size(), 2u);
    // The record is built afresh for this comparison, so its three times must come out as they did
    // when the page was opened; moving the clock in between could break the match.
    EXPECT_EQ(opened[1], (std::pair<std::string, Json>{"SubmitOrderViewController", {{"dataDic", goods()}}}));
}

// Guards the favourite: only an accepted add selects the heart; an accepted removal tells the
// favourites list and returns to it.
TEST_F(GroupBuyPageTest, TheFavouriteFollowsTheServersAnswer)
{
    signIn("880");
    NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "880"}}, "infoDic");
    // The favourites list goes under the page, so that there is something to return to after the
    // removal.
    auto favourites = ScreenRegistry::make("CollectionViewController");
    auto page = std::dynamic_pointer_cast<GoodsDetailViewController>(ScreenRegistry::make(
        "GoodsDetailViewController", {{"dataDic", {{"id", 43001}, {"name", "月饼"}, {"img", "http://p/1.jpg"}}}}));
    transport().on("", "get.goods.detial", Reply::json(verified(goods())));
    navigation = show(favourites);
    navigation->pushViewController(page, false);
    pump();

    // A reply of state 0 leaves the heart unselected, so the next collection() asks to add again.
    // Only once the heart is selected does the same method ask for removal, which makes the order
    // of these three calls matter.
    transport().once("", "set.member.collection", Reply::json({{"data", {{{"state", 0}, {"msg", "已收藏过"}}}}}));
    page->collection();
    pump();
    EXPECT_FALSE(page->navBar->rightBtn->selected());
    transport().once("", "set.member.collection", Reply::json({{"data", {{{"state", 1}, {"msg", "收藏成功"}}}}}));
    page->collection();
    pump();
    EXPECT_TRUE(page->navBar->rightBtn->selected());
    // Name and picture come from the opener's "dataDic" and not from the loaded detail: "月饼" is
    // sent, although the detail's name is "手工月饼礼盒".
    EXPECT_EQ(sentParameters(transport(), "set.member.collection").back(), (Json{{"userid", "880"},
                                                                                 {"type", 2},
                                                                                 {"connecttype", 2},
                                                                                 {"connectid", 43001},
                                                                                 {"connectname", "月饼"},
                                                                                 {"breviaryimges", "http://p/1.jpg"}}));

    int removed = 0;
    // The observer holds a reference to a local counter, so it must be removed before the test
    // returns. The checks in between are EXPECTs, which do not leave the test early and skip that
    // removal.
    NSNotificationCenter::defaultCenter().addObserver(
        this, [&removed](const NSNotification&) { ++removed; }, GoodsDetailViewController::kRemovedNotification);
    transport().once("", "set.delete.collection", Reply::json({{"data", {{{"state", 1}, {"msg", "取消收藏成功"}}}}}));
    page->collection();
    pump();
    advance(1);
    EXPECT_FALSE(page->navBar->rightBtn->selected());
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(navigation->topViewController(), favourites);
    std::vector<std::string> toasts;
    for (const auto& toast : toastLog()) toasts.push_back(toast.text);
    // Adding shows the server's own message, accepted or refused; removal shows the page's "删除成功"
    // in place of the server's "取消收藏成功".
    EXPECT_EQ(toasts, (std::vector<std::string>{"已收藏过", "收藏成功", "删除成功"}));
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// Guards the call: only a phone number is offered for dialling, and it is dialled without blanks.
TEST_F(GroupBuyPageTest, OnlyAPhoneNumberIsDialled)
{
    // Blanks, hyphens and a leading plus are accepted, but at least one digit is needed: "  - "
    // has none. Letters, semicolons and slashes rule a text out even when it starts with digits.
    const struct {
        const char* tel;
        bool dialled;
    } cases[] = {{"0571-8888 6666", true}, {"+86 138", true},   {"", false},
                 {"  - ", false},          {"10086;rm", false}, {"http://x", false}};
    for (const auto& c : cases) EXPECT_EQ(mall::isDiallable(c.tel), c.dialled) << c.tel;

    auto page = open(verified(goods()));
    // The question shows the number as the record has it, and only button 1 dials. The blank is
    // dropped then and the hyphen kept: "0571-8888 6666" becomes "0571-88886666".
    page->callPhone();
    ASSERT_EQ(alertMessages(), (std::vector<std::string>{"0571-8888 6666\n确定拨打电话?"}));
    visibleAlerts().back()->pressButton(1);
    pump();
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs, (std::vector<std::string>{"tel://0571-88886666"}));
}

// Guards the notes row: an empty "purchaseinfo" shows "暂无信息"; longer notes make a taller row.
TEST_F(GroupBuyPageTest, TheNotesRowFitsItsText)
{
    auto cell = UITableViewCell::withStyle<TotalPriceCell>(UITableViewCellStyleDefault, TotalPriceCell::kIdentifier);
    // goods() has no "purchaseinfo" at all, so a missing key has to read like an empty one.
    cell->refershContentUI(goods());
    EXPECT_EQ(cell->contentLab->text(), "暂无信息");
    const CGFloat one = cell->cellHiegh();
    cell->refershContentUI(goods({{"purchaseinfo", "有效期：30 天\n使用时间：每日 09:00-21:00\n无需预约"}}));
    // The row is its text plus 11, so with a line height h three lines give at least 3h + 11
    // against 2h + 22 for twice the single line. The check therefore holds for lines higher than
    // 11 points.
    EXPECT_GT(cell->cellHiegh(), one * 2);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
