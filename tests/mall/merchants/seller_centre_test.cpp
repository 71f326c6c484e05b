// The seller centre: who counts as a seller, the me centre's merchant rows, and the back-office
// screens against the scripted transport.
#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "mall/merchants/seller/merchant_offers.hpp"
#include "mall/merchants/seller/merchant_orders.hpp"
#include "mall/merchants/seller/reservations.hpp"
#include "mall/merchants/seller/seller_centre.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/graphics/font.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/seller/seller_cells.hpp"
#include "tests/mall/merchants/seller_test.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// A record the seller check accepts, with its merchant id given as a number. It serves both as the
// server's reply and as the stale copy in the user defaults, so those tests differ only in where
// the record comes from.
const Json kShop = {{"merchantid", 50101}, {"shopname", "老码头粤菜馆"}, {"shopaddress", "滨江路88号"}};

class SellerCheckTest : public SellerTest {};

// A member counts as a seller only on a reply whose "data" holds a record with a merchant id;
// nothing else keeps an answer or writes the stored record, and a guest sends nothing.
TEST_F(SellerCheckTest, OnlyARecordWithAMerchantIdPasses)
{
    // The two flags decide whether a request can go out at all. The reply is scripted in every
    // row, guest and offline ones too, so a refusal there can't be blamed on a missing reply.
    struct Case {
        const char* name;
        bool signedIn;
        bool online;
        Json reply;
        bool passes;
    };
    // The last row must stay last: it has the same reply as the good record just before it, and
    // both local copies are cleared in between, so it would pass only if an answer were remembered
    // somewhere else.
    const std::vector<Case> cases{
        {"guest", false, true, {{"data", {kShop}}}, false},
        {"offline", true, false, {{"data", {kShop}}}, false},
        {"no data array", true, true, {{"data", "refused"}, {"msg", "x"}}, false},
        {"empty data", true, true, {{"data", Json::array()}}, false},
        {"no merchant id", true, true, {{"data", {{{"shopname", "店"}}}}}, false},
        {"empty merchant id", true, true, {{"data", {{{"merchantid", ""}}}}}, false},
        {"good record", true, true, {{"data", {kShop}}}, true},
        // The seller's right is the server's word of the moment, never an earlier reply's.
        {"offline after a good record", true, false, {{"data", {kShop}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kept answer, the stored entry and the transport's record are all cleared for each
        // row. Otherwise the good record would still be there for the row after it, which expects
        // none of them.
        seller::forgetSellerRecord();
        NSUserDefaults::standardUserDefaults().removeObjectForKey("sellerInfo");
        transport().clearRecord();
        if (c.signedIn)
            signInMember(50003, 1);
        else
            api::signOut();
        transport().setNetworkAvailable(c.online);
        transport().on("", "get.member.appshop", Reply::json(c.reply));
        // The outer optional says whether the callback ran, the inner one what it brought. A
        // refused member gives an outer value holding an empty inner one, while a callback that
        // never ran fails at the assertion below.
        std::optional<std::optional<Json>> answer;
        seller::checkSeller(nullptr, [&](std::optional<Json> record) { answer = record; });
        pump();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->has_value(), c.passes);
        // The callback's answer, the kept record and the stored "sellerInfo" must agree in every
        // row: all three present, or all three absent.
        EXPECT_EQ(seller::keptSellerRecord().has_value(), c.passes);
        EXPECT_EQ(!NSUserDefaults::standardUserDefaults().objectForKey("sellerInfo").is_null(), c.passes);
        // Only the guest must send nothing. For the offline rows the test checks the outcome, not
        // whether a request was tried.
        if (!c.signedIn) {
            EXPECT_TRUE(sentParameters(transport(), "get.member.appshop").empty());
        }
        if (c.signedIn && c.online) {
            // The member signs in with the number 50003 but the request carries the text "50003",
            // and no other parameter.
            EXPECT_EQ(sentParameters(transport(), "get.member.appshop").at(0), (Json{{"userid", "50003"}}));
        }
        // The last row ends offline, so the network is switched on again before the test leaves
        // the loop.
        transport().setNetworkAvailable(true);
    }
}

// A stored "sellerInfo" / "sellerLogin" from an earlier session opens nothing and fills no call
// when the server refuses the member now.
TEST_F(SellerCheckTest, AStaleStoredRecordSendsNothing)
{
    signInMember(50003, 1);
    // Both entries are written straight into the user defaults, past the seller check, so they
    // look like leftovers of a session that did pass it.
    NSUserDefaults::standardUserDefaults().setObject(kShop, "sellerInfo");
    NSUserDefaults::standardUserDefaults().setBool(true, "sellerLogin");
    transport().on("", "get.member.appshop", Reply::json({{"data", Json::array()}}));
    // Asked before any screen has run the check: the stored record on its own must not be enough
    // to build parameters.
    EXPECT_FALSE(seller::backOfficeParameters().has_value());
    auto list = UIViewController::make<OVPreferentialViewController>();
    show(list);
    // The list request needs a merchant id, so its absence together with the single alert shows
    // that the screen stopped at the refused check.
    EXPECT_TRUE(sentParameters(transport(), "get.merchantpreferential.list").empty());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"获取商家信息失败"});
    EXPECT_TRUE(list->view()->viewWithTag(6901));
}

// The kept answer goes with the sign-out ("login" is posted) and never serves another member.
TEST_F(SellerCheckTest, TheAnswerGoesAtSignOutAndStaysWithItsMember)
{
    keepSeller(50003);
    ASSERT_EQ(seller::keptMerchantId(), "50101");
    // The other member signs in without a sign-out first, so here the answer must be withheld
    // because of the member id alone.
    signInMember(50004, 1);
    EXPECT_FALSE(seller::keptSellerRecord().has_value());
    signInMember(50003, 1);
    // Kept anew so that the sign-out on the next line has an answer to drop.
    keepSeller(50003);
    api::signOut();
    EXPECT_FALSE(seller::keptSellerRecord().has_value());
    // The same member comes back, so the member id matches again. An empty record now proves that
    // the sign-out dropped the answer and didn't merely hide it from others.
    signInMember(50003, 1);
    EXPECT_FALSE(seller::keptSellerRecord().has_value());
}

// Back-office parameters carry the kept answer's merchant id as text and the member's id; a
// refusal ("state" not 1) is told apart from a done action.
TEST_F(SellerCheckTest, BackOfficeParametersAndReplies)
{
    // Without a kept answer there are no parameters at all, even when the caller passes some of
    // its own.
    EXPECT_FALSE(seller::backOfficeParameters({{"id", "1"}}).has_value());
    keepSeller(50003);
    EXPECT_EQ(*seller::backOfficeParameters({{"id", "1"}}),
              (Json{{"id", "1"}, {"merchantid", "50101"}, {"userid", "50003"}}));
    // The kept id wins over the caller's: "999" goes in and "50101" comes out, so a screen can't
    // act for another shop by passing its id.
    EXPECT_EQ((*seller::backOfficeParameters({{"merchantid", "999"}}))["merchantid"], "50101");

    using seller::ReplyOutcome;
    // A reply without "data" is failed and an empty list is empty. Otherwise the record's "state"
    // decides, as a number or as text, and a record that has no "state" counts as done.
    const std::vector<std::pair<Json, ReplyOutcome>> replies{
        {Json::object(), ReplyOutcome::failed},
        {{{"data", Json::array()}}, ReplyOutcome::empty},
        {{{"data", {{{"state", 0}, {"msg", "不是您的店"}}}}}, ReplyOutcome::refused},
        {{{"data", {{{"state", "1"}, {"msg", "成功"}}}}}, ReplyOutcome::done},
        {{{"data", {{{"msg", "成功"}}}}}, ReplyOutcome::done},
    };
    for (const auto& [reply, outcome] : replies) EXPECT_EQ(seller::judgeReply(reply), outcome) << reply.dump();
    // The second argument is only the fallback: the server's "msg" is shown when there is one, and
    // "删除失败" when the record has none.
    EXPECT_EQ(seller::refusalMessage({{"data", {{{"state", 0}, {"msg", "不是您的店"}}}}}, "删除失败"), "不是您的店");
    EXPECT_EQ(seller::refusalMessage({{"data", {{{"state", 0}}}}}, "删除失败"), "删除失败");
}

class SellerEntryTest : public SellerTest {};

// The first row's text and mark follow the merchant state; the two further rows need "type" 1.
TEST_F(SellerEntryTest, RowsByStateAndType)
{
    struct Case {
        int state;
        const char* text;
        const char* mark;
    };
    // State 3 looks like -1, the invitation without a mark. Only 0, 1 and 2 show "我是商家", each with
    // its own picture.
    for (const Case& c : std::vector<Case>{{-1, "成为商家", ""},
                                           {0, "我是商家", "shenhe.png"},
                                           {1, "我是商家", "att_saler_pic.png"},
                                           {2, "我是商家", "not-confirmed.png"},
                                           {3, "成为商家", ""}}) {
        // The state goes in as text here and as a number in the section checks below, so both
        // forms have to be understood.
        const seller::SellerRowLook look = seller::firstSellerRow({{"appshopstate", std::to_string(c.state)}});
        EXPECT_EQ(look.text, c.text) << c.state;
        EXPECT_EQ(look.mark, c.mark) << c.state;
    }
    // The further rows hang on "type" alone: state -1 still gets them with "type" 1, while state 0
    // with "type" 0 has just the first row. With false as the second argument there are no rows,
    // whatever the "type".
    EXPECT_EQ(seller::sellerSectionRows({{"appshopstate", -1}, {"type", "1"}}, true),
              (std::vector<std::string>{"成为商家", "订单管理", "验证消费"}));
    EXPECT_EQ(seller::sellerSectionRows({{"appshopstate", 0}, {"type", 0}}, true),
              std::vector<std::string>{"我是商家"});
    EXPECT_TRUE(seller::sellerSectionRows({{"type", 1}}, false).empty());
}

// The first row opens its screen by state; state 1 only after the server's answer; a guest gets
// the login screen.
TEST_F(SellerEntryTest, TheFirstRowOpensByState)
{
    // The seller reply matters for state 1, the one state here that appears with both outcomes.
    // The other signed-in rows script a refusal and must open their screen all the same.
    struct Case {
        int state;
        bool signedIn;
        bool sellerReply;
        const char* opens;  // "" for nothing
    };
    const std::vector<Case> cases{
        {-1, true, false, "BecomeSellerViewController"}, {0, true, false, "MerAuditViewController"},
        {1, true, true, "SellerInfoViewController"},     {1, true, false, ""},
        {2, true, false, "BeMerchantViewController"},    {3, true, false, "BeMerchantViewController"},
        {1, false, true, "LoginViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + (c.signedIn ? " in" : " out") + (c.sellerReply ? " seller" : ""));
        opened.clear();
        seller::forgetSellerRecord();
        // Every screen named in the table is recorded for each row, not just the expected one, so
        // opening a wrong screen shows up in the list of opened ones.
        for (const Case& o : cases)
            if (*o.opens) record(o.opens);
        if (c.signedIn)
            signInMember(50003, c.state);
        else
            api::signOut();
        transport().on("", "get.member.appshop",
                       Reply::json(c.sellerReply ? Json{{"data", {kShop}}} : Json{{"data", Json::array()}}));
        auto navigation = show(UIViewController::make<UIViewController>());
        seller::openSellerEntry(navigation, seller::SellerEntry::first);
        pump();
        if (*c.opens) {
            // Exactly one screen may open. A second entry would mean that the tap also went on to
            // another screen.
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].first, c.opens);
        } else {
            // State 1 with a refused check opens nothing, but the tap isn't silent: the member is
            // told that the shop's information couldn't be fetched.
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(alertMessages().back(), "获取商家信息失败");
        }
        // The alerts are cleared so that the next row can't read this row's message as its own.
        dismissAlerts();
    }
}

// "订单管理" asks the server at each tap: a member refused on the second tap gets nothing.
TEST_F(SellerEntryTest, OrdersAskAtEveryTap)
{
    record("MerOrderListViewController");
    signInMember(50003, 1);
    transport().on("", "get.member.appshop", Reply::json({{"data", {kShop}}}));
    auto navigation = show(UIViewController::make<UIViewController>());
    seller::openSellerEntry(navigation, seller::SellerEntry::orders);
    pump();
    EXPECT_EQ(opened.size(), 1u);
    // The kept answer is dropped between the taps, and the scripted reply then turns into a
    // refusal. One screen opened against two requests sent shows that the second tap asked again
    // and obeyed the new answer.
    seller::forgetSellerRecord();
    transport().on("", "get.member.appshop", Reply::json({{"data", Json::array()}}));
    seller::openSellerEntry(navigation, seller::SellerEntry::orders);
    pump();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(sentParameters(transport(), "get.member.appshop").size(), 2u);
}

// The information screen shows the server's record, "已认证" for state 1 (empty for missing
// values), and its state row opens the certification in the certified view.
TEST_F(SellerEntryTest, TheInformationScreen)
{
    record("BeMerchantViewController");
    signInMember(50003, 1);
    keepSeller(50003);
    auto info = UIViewController::make<SellerInfoViewController>();
    show(info);
    ASSERT_TRUE(info->myTableView);
    // A cell of another type, or none, reads as "?" and not as an empty string. Without that, the
    // check for a missing value, which expects "", would also pass when the row itself is missing.
    auto text = [&](long section, long row) {
        auto cell = std::dynamic_pointer_cast<HeadCell>(info->myTableView->cellForRowAtIndexPath({section, row}));
        return cell ? cell->contentLab->text() : std::string("?");
    };
    EXPECT_EQ(text(0, 1), "老码头粤菜馆");
    EXPECT_EQ(text(1, 0), "已认证");
    EXPECT_EQ(text(2, 0), "");
    // The tap is played by calling the table's delegate method directly. The parameters recorded
    // with the opened screen must hold the certified flag and nothing else.
    info->didSelectRowAtIndexPath(*info->myTableView, {1, 0});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second, (Json{{"isChecked", true}}));
}

class MerchantOrdersTest : public SellerTest {
protected:
    // The base set-up comes first, then the answer is kept, so each order test starts as a seller
    // and its requests can carry a merchant id.
    void SetUp() override
    {
        SellerTest::SetUp();
        keepSeller(50003);
    }
};

// Status texts, tab states and amounts in whole cents.
TEST_F(MerchantOrdersTest, RowTexts)
{
    // Both 3 and 4 read as not yet verified, whether number or text. The other values tried apart
    // from 0, here 5 and -1, read as verified.
    for (const auto& [status, text] : std::vector<std::pair<Json, std::string>>{
             {0, "未付款"}, {3, "未验证"}, {"4", "未验证"}, {5, "已验证"}, {-1, "已验证"}})
        EXPECT_EQ(seller::orderStateText(status), text) << status;
    // Tab tags aren't order states: 101 stands for state 1 and 102 for state 4, while 100 is
    // passed on as it is.
    EXPECT_EQ(seller::orderStateOfTab(100), 100);
    EXPECT_EQ(seller::orderStateOfTab(101), 1);
    EXPECT_EQ(seller::orderStateOfTab(102), 4);
    struct Money {
        Json price;
        Json count;
        const char* each;
        const char* total;
    };
    // Counting in cents keeps the totals exact: 21845.45 is 2184545 cents, times 3 is 6553635,
    // shown as 65536.35. A missing or unreadable price leaves just the count and an empty total,
    // not a price of zero.
    for (const Money& m : std::vector<Money>{{"19.9", 3, "￥19.90 x3", "￥59.70"},
                                             {"21845.45", "3", "￥21845.45 x3", "￥65536.35"},
                                             {19.9, 3, "￥19.90 x3", "￥59.70"},
                                             {Json(), 2, "x2", ""},
                                             {"abc", 2, "x2", ""}}) {
        const Json order{{"actualprice", m.price}, {"BuyCount", m.count}};
        const seller::OrderAmounts amounts = seller::orderAmounts(order);
        EXPECT_EQ(amounts.each, m.each) << order.dump();
        EXPECT_EQ(amounts.total, m.total) << order.dump();
    }
}

// Each tab asks for its order state from page 1 with the kept merchant id, emptying the list.
TEST_F(MerchantOrdersTest, TabsAskForTheirState)
{
    transport().on(
        "", "get.merchant.orderlist",
        Reply::json({{"data", {{{"ordersid", "1"}, {"statusid", 4}, {"actualprice", "19.9"}, {"BuyCount", 3}}}}}));
    auto orders = UIViewController::make<MerOrderTableViewController>();
    // The goods id is set before the screen is shown, because showing it already sends the first
    // order request.
    orders->strGoodsID = "50201";
    show(orders);
    ASSERT_EQ(orders->dataArray.size(), 1u);
    auto cell = std::dynamic_pointer_cast<MerOrderCell>(orders->myTableView->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(cell->labState->text(), "未验证");
    EXPECT_EQ(cell->labTotalPrice->text(), "￥59.70");
    // Set by hand to look like a list that was scrolled to its third page. The first tab tap must
    // bring it back to 1.
    orders->pageIndex = 3;
    for (long tag : {101, 102, 100}) {
        // Holding the replies opens a gap between tap and answer in which the emptied list can be
        // seen. If the reply came at once, its row could fill the list again before the check.
        transport().setHolding(true);
        orders->btnOrderClicked(std::dynamic_pointer_cast<UIButton>(orders->btnView->viewWithTag(tag)));
        EXPECT_TRUE(orders->dataArray.empty());
        transport().setHolding(false);
        transport().releaseAll();
        pump();
    }
    const auto sent = sentParameters(transport(), "get.merchant.orderlist");
    // One request comes from showing the screen and three from the taps, so the comparison starts
    // at index 1. The tapped tags 101, 102 and 100 must turn into the states 1, 4 and 100 in that
    // order.
    ASSERT_EQ(sent.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(sent[i]["orderstate"], (std::vector<long>{1, 4, 100}[i - 1]));
        EXPECT_EQ(sent[i]["pageIndex"], 1);
        EXPECT_EQ(sent[i]["merchantid"], "50101");
        EXPECT_EQ(sent[i]["userid"], "50003");
        EXPECT_EQ(sent[i]["goodsid"], "50201");
    }
}

// Loading more past the last goods page tells "已无更多数据" once per attempt, keeps the rows and
// asks for the page after it next time; a failure toasts "网络不给力呀".
TEST_F(MerchantOrdersTest, GoodsPagesEndOncePerAttempt)
{
    // The one-time reply is used up by the opening request. Every later page then gets the
    // standing empty list, until that is replaced by a failure at the end.
    transport().once("", "get.goods.list", Reply::json({{"data", {{{"id", 1}, {"name", "烧鹅饭"}}}}}));
    transport().on("", "get.goods.list", Reply::json({{"data", Json::array()}}));
    auto goods = UIViewController::make<MerOrderListViewController>();
    show(goods);
    ASSERT_EQ(goods->dataArray.size(), 1u);
    // Counts the notices among the screen's subviews. Earlier ones are still there on the next
    // count, so the number adds up over the attempts: 1 after the first and 2 after the second.
    auto noMore = [&] {
        int count = 0;
        for (const auto& sub : goods->view()->subviews())
            count += std::dynamic_pointer_cast<GoldViewAlert>(sub) ? 1 : 0;
        return count;
    };
    goods->pullTableViewDidTriggerLoadMore(*goods->myTableView);
    pump();
    EXPECT_EQ(noMore(), 1);
    goods->pullTableViewDidTriggerLoadMore(*goods->myTableView);
    pump();
    EXPECT_EQ(noMore(), 2);
    EXPECT_EQ(goods->dataArray.size(), 1u);
    const auto sent = sentParameters(transport(), "get.goods.list");
    ASSERT_EQ(sent.size(), 3u);
    // The page number moves on although page 2 was empty: the opening asked for page 1, and the
    // two further loads for 2 and 3.
    EXPECT_EQ(sent[2]["pageIndex"], 3);
    EXPECT_EQ(sent[2]["pageSize"], 10);
    transport().on("", "get.goods.list", Reply::failure(HttpError::Code::NotConnectedToInternet));
    goods->pullTableViewDidTriggerLoadMore(*goods->myTableView);
    pump();
    EXPECT_EQ(goods->dataArray.size(), 1u);
    // The count stays at 2, because a failed load isn't the end of the list: it shows the toast
    // instead of the notice and keeps the loaded row.
    EXPECT_EQ(noMore(), 2);
    EXPECT_TRUE(goods->view()->viewWithTag(TQTool::kToastTag));
}

class MerchantOffersTest : public SellerTest {
protected:
    // Each offer test starts with a kept answer. The detail test drops it again for its first
    // half, to play a member who isn't a seller.
    void SetUp() override
    {
        SellerTest::SetUp();
        keepSeller(50003);
    }
};

// Category icons, and the chooser's eight buttons at x 16, 92, 168, 244 and y 80, 156.
TEST_F(MerchantOffersTest, CategoryIconsAndChooser)
{
    // The picture number is the type plus one in two digits, so 7 gives "pic_08" and the text "3"
    // gives "pic_04". A missing type is treated as 0.
    EXPECT_EQ(seller::offerIconName(Json()), "pic_01");
    EXPECT_EQ(seller::offerIconName(Json(7)), "pic_08");
    EXPECT_EQ(seller::offerIconName(Json("3")), "pic_04");
    auto chooser = UIViewController::make<OVSelectViewController>();
    show(chooser);
    // The buttons fill two rows of four. Index 5, for example, has the tag 1005 and sits in the
    // second column of the second row, at x 92 and y 156.
    for (long i = 0; i < 8; ++i) {
        auto button = chooser->view()->viewWithTag(1000 + i);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame().origin.x, (std::vector<double>{16, 92, 168, 244}[i % 4]));
        EXPECT_EQ(button->frame().origin.y, i < 4 ? 80 : 156);
    }
}

// The list shows a row per offer and deletes by the row's id; a refusal shows its message and
// keeps the row; a second swipe while a delete runs sends nothing.
TEST_F(MerchantOffersTest, ListAndDelete)
{
    transport().on(
        "", "get.merchantpreferential.list",
        Reply::json(
            {{"data", {{{"id", 7}, {"title", "午市八折"}}, {{"id", 8}, {"title", "满200减30"}, {"type", 7}}}}}));
    auto list = UIViewController::make<OVPreferentialViewController>();
    show(list);
    ASSERT_EQ(list->dataArray.size(), 2u);
    EXPECT_EQ(sentParameters(transport(), "get.merchantpreferential.list").at(0),
              (Json{{"topnum", "15"}, {"merchantid", "50101"}, {"userid", "50003"}}));
    transport().on("", "update.merchantpreferential.detail",
                   Reply::json({{"data", {{{"state", 0}, {"msg", "该商家不属于当前会员"}}}}}));
    // The replies are held so that the first delete is still running when the second swipe comes.
    // The swipes are on different rows, so the block covers the whole list and not only the row
    // being deleted.
    transport().setHolding(true);
    list->commitEditingStyle(*list->myTableView, UITableViewCellEditingStyleDelete, {0, 1});
    list->commitEditingStyle(*list->myTableView, UITableViewCellEditingStyleDelete, {0, 0});
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    const auto deletes = sentParameters(transport(), "update.merchantpreferential.detail");
    ASSERT_EQ(deletes.size(), 1u);
    // Row 1 holds the offer with id 8, so the id comes from the record and not from the row's
    // position. It is a number in the list and text in the request.
    EXPECT_EQ(deletes[0], (Json{{"id", "8"}, {"merchantid", "50101"}, {"userid", "50003"}}));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"该商家不属于当前会员"});
    EXPECT_EQ(list->dataArray.size(), 2u);
}

// The member's read-only view reads "优惠信息" without "修改" and asks with what it was given;
// the merchant's "修改" before the detail arrived opens an empty form that still carries the id.
TEST_F(MerchantOffersTest, DetailViews)
{
    // Without a kept answer the screen has only the two ids in its dictionary to ask with, and the
    // request below must hold just those, without a "userid".
    seller::forgetSellerRecord();
    // Held from here on, so the title and the empty right button are checked before any detail has
    // arrived.
    transport().setHolding(true);
    auto member = UIViewController::make<OVPreferentialDetailViewController>();
    member->dataDic = {{"merchantid", "77"}, {"id", "5"}};
    member->myType = 1;
    show(member);
    EXPECT_EQ(member->navBar->titleLable->text(), "优惠信息");
    EXPECT_TRUE(member->navBar->rightBtn->titleForState(UIControlStateNormal).value_or("").empty());
    transport().releaseAll();
    pump();
    EXPECT_EQ(sentParameters(transport(), "get.merchantpreferential.detail").at(0),
              (Json{{"merchantid", "77"}, {"id", "5"}}));

    keepSeller(50003);
    auto merchant = UIViewController::make<OVPreferentialDetailViewController>();
    merchant->dataDic = {{"merchantid", "50101"}, {"id", "5"}};
    auto navigation = show(merchant);
    // The replies are still being held, so the merchant's detail is missing when the form opens.
    // The offer's id has to come from the dictionary the screen was given.
    merchant->editPreferentialAction();
    pump();
    auto form = std::dynamic_pointer_cast<OVPublishViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->titleTextField->text(), "");
    transport().setHolding(false);
    transport().releaseAll();
    transport().on("", "set.merchantpreferential.detail",
                   Reply::json({{"data", {{{"state", 1}, {"msg", "修改成功"}}}}}));
    form->selectImageWithIdString("7");
    form->titleTextField->setText("新标题");
    form->contentTextView->setText("新内容");
    form->publishAction();
    pump();
    // Changing an offer goes to the "detail" method with its id, while the publish test below uses
    // the "list" method for a new one. The title is sent twice, as "title" and as "discount".
    EXPECT_EQ(sentParameters(transport(), "set.merchantpreferential.detail").at(0), (Json{{"type", "7"},
                                                                                          {"title", "新标题"},
                                                                                          {"note", "新内容"},
                                                                                          {"discount", "新标题"},
                                                                                          {"id", "5"},
                                                                                          {"merchantid", "50101"},
                                                                                          {"userid", "50003"}}));
    // Closing the reply alert posts "editSuccess": both open details ask again.
    const auto before = sentParameters(transport(), "get.merchantpreferential.detail").size();
    EXPECT_EQ(alertMessages().back(), "修改成功");
    pressAlert(alertMessages().size() - 1);
    pump();
    // The member's and the merchant's detail screens are both still held by this test, so one
    // notification makes the count grow by two.
    EXPECT_EQ(sentParameters(transport(), "get.merchantpreferential.detail").size(), before + 2);
    EXPECT_EQ(navigation->topViewController(), merchant);
}

// The form checks the category, then the fields (blanks count); a refusal keeps it open with its
// content; a second tap while the call runs sends nothing.
TEST_F(MerchantOffersTest, PublishChecksAndRefusals)
{
    // The form is pushed on top of a plain screen, so if a refusal closed it, the top of the stack
    // would change.
    auto form = UIViewController::make<OVPublishViewController>();
    auto navigation = show(UIViewController::make<UIViewController>());
    navigation->pushViewController(form, false);
    pump();
    // Two blanks count as a title. With the content filled too, only the category is missing, so
    // the first alert can come from nothing else.
    form->titleTextField->setText("  ");
    form->contentTextView->setText("内容");
    form->publishAction();
    EXPECT_EQ(alertMessages().back(), "请选择优惠类别");
    form->selectImageWithIdString("0");
    form->contentTextView->setText("");
    form->publishAction();
    EXPECT_EQ(alertMessages().back(), "请将信息填写完整");
    EXPECT_TRUE(sentParameters(transport(), "set.merchantpreferential.list").empty());
    form->contentTextView->setText("内容");
    transport().on("", "set.merchantpreferential.list", Reply::json({{"data", {{{"state", 0}, {"msg", "标题重复"}}}}}));
    // Held so that the second tap falls while the first call is still running. Only one request
    // may be recorded.
    transport().setHolding(true);
    form->publishAction();
    form->publishAction();
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    const auto sent = sentParameters(transport(), "set.merchantpreferential.list");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["type"], "0");
    // The blanks are sent as typed, without trimming.
    EXPECT_EQ(sent[0]["discount"], "  ");
    EXPECT_EQ(alertMessages().back(), "标题重复");
    pressAlert(alertMessages().size() - 1);
    pump();
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_EQ(form->contentTextView->text(), "内容");
}

class ReservationsTest : public SellerTest {};

// Form of address, the note's height + 80, and "newsid" repeats left out of a further page.
TEST_F(ReservationsTest, RowsAndPages)
{
    // Only 1, as number or text, gives "男士". The other values tried, a missing one among them,
    // give "女士".
    for (const auto& [sex, text] : std::vector<std::pair<Json, std::string>>{
             {1, "男士"}, {"1", "男士"}, {0, "女士"}, {2, "女士"}, {Json(), "女士"}})
        EXPECT_EQ(seller::formOfAddress(sex), text) << sex;
    auto cell = UITableViewCell::withStyle<OVReservationCell>(UITableViewCellStyleDefault, "cellID");
    const std::string note(300, 'x');
    cell->cellFrame({{"appellation", "李"}, {"usersex", 1}, {"bseattime", "18:00"}, {"population", 4}, {"noto", note}});
    EXPECT_EQ(cell->nameLabel->text(), "李     男士");
    EXPECT_EQ(cell->timeLabel->text(), "18:00     4人");
    // The note is measured in the label's own font at a width of 300. The next check asks for more
    // than 100 in all, so the text has to add over 20 and the sum can't pass with an unmeasured
    // note.
    EXPECT_EQ(cell->cellHeight(), Unit::heightWithString(note, cell->detailLabel->font, 300) + 80);
    EXPECT_GT(cell->cellHeight(), 100);

    keepSeller(50003);
    // Page 1 brings the ids 1 and 2. Page 2 repeats 2, adds 3 and has a record without an id,
    // which is kept, so the list holds 4. The empty third page changes nothing.
    transport().once("", "get.reservation.list", Reply::json({{"data", {{{"newsid", 1}}, {{"newsid", 2}}}}}));
    transport().once("", "get.reservation.list",
                     Reply::json({{"data", {{{"newsid", 2}}, {{"newsid", 3}}, {{"noto", "x"}}}}}));
    transport().once("", "get.reservation.list", Reply::json({{"data", Json::array()}}));
    transport().on("", "get.reservation.list", Reply::json({{"data", {{{"newsid", 9}}}}}));
    auto list = UIViewController::make<OVReservationsViewController>();
    show(list);
    list->loadMoreData();
    pump();
    EXPECT_EQ(list->dataArray.size(), 4u);
    list->loadMoreData();
    pump();
    EXPECT_EQ(list->dataArray.size(), 4u);
    // A refresh starts again at page 1 and replaces the list: the 4 rows give way to the single
    // record with id 9.
    list->refershData();
    pump();
    EXPECT_EQ(list->dataArray.size(), 1u);
    const auto sent = sentParameters(transport(), "get.reservation.list");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2]["pageIndex"], 3);
    EXPECT_EQ(sent[3]["pageIndex"], 1);
    EXPECT_EQ(sent[0]["pageSize"], 20);
    EXPECT_EQ(sent[0]["merchantid"], "50101");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
