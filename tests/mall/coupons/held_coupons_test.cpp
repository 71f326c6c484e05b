// The coupon records, "我的优惠券" / "我的红包" in both modes, and adding a coupon by its code.
#include <gtest/gtest.h>

#include "mall/coupons/coupon_records.hpp"
#include "mall/coupons/rq_red_coupons_cell.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "tests/mall/coupons/coupon_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Reads one entry through four record classes, two for offered coupons and two for held ones, and
// expects the same cents from all of them.
TEST(CouponRecordsTest, AmountsIdsAndTextsReadTheSameInBothFamilies)
{
    // Guards the deduction: 5.5 was drawn as 5 while 5.50 was deducted, and received states read
    // from text.
    struct Case {
        Json entry;
        // Whole cents, so that amounts compare exactly: 5.5 becomes 550.
        money::Cents cents;
        std::int64_t received;
        std::string endtime;
    };
    // The prices come as a number and as text, "isreceive" as text, absent and as a number, and
    // "endtime" as a date, null and absent. Null and absent both have to read as an empty string,
    // and an absent "isreceive" as not received.
    const std::vector<Case> cases = {
        {{{"couponprices", 5.5}, {"isreceive", "1"}, {"endtime", "2026-12-31"}}, 550, 1, "2026-12-31"},
        {{{"couponprices", "10"}, {"endtime", nullptr}}, 1000, 0, ""},
        {{{"couponprices", "0.5"}, {"isreceive", 0}}, 50, 0, ""},
    };
    for (const auto& c : cases) {
        WMCouponBaseClass offered;
        offered.initWithDictionary(c.entry);
        RQMCouponModel row;
        row.initWithDictionary(c.entry);
        WMMyCouponBaseClass held;
        held.initWithDictionary(c.entry);
        RQCouponsModel heldRow;
        heldRow.initWithDictionary(c.entry);
        for (auto cents :
             {offered.couponprices.cents, row.couponprices.cents, held.couponprices.cents, heldRow.couponprices.cents})
            EXPECT_EQ(cents, c.cents) << c.entry.dump();
        // The received state is checked on the two offered records, which are the ones passed to
        // isReceived.
        EXPECT_EQ(coupons::isReceived(offered), c.received != 0) << c.entry.dump();
        EXPECT_EQ(coupons::isReceived(row), c.received != 0) << c.entry.dump();
        EXPECT_EQ(offered.endtime, c.endtime);
        EXPECT_EQ(heldRow.endtime, c.endtime);
    }
    RQCouponsModel half;
    half.initWithDictionary({{"couponprices", 5.5}});
    // The shown text drops the trailing zero but keeps the fraction: 550 cents gives "5.5",
    // neither "5" nor "5.50".
    EXPECT_EQ(coupons::amountText(half.couponprices), "5.5");
    RQRedModel red;
    // The id is 2^31 + 11, which does not fit a signed 32-bit integer, so it shows whether the id
    // stays 64 bits wide on its way from text.
    red.initWithDictionary({{"rpmoney", "5.5"}, {"myrpid", "2147483659"}});
    EXPECT_EQ(red.rpmoney.cents, 550);
    EXPECT_EQ(red.myrpid, 2147483659);

    WMCouponBaseClass unnamed;
    unnamed.initWithDictionary({{"couponid", 9}});
    // Unset fields leave the dictionary in two ways: a missing name is left out, while missing
    // numbers are written as 0.
    const Json dictionary = unnamed.dictionary();
    EXPECT_FALSE(dictionary.contains("couponname"));
    EXPECT_EQ(dictionary["couponprices"], 0);
    EXPECT_EQ(dictionary["uselimit"], 0);
}

TEST(CouponRecordsTest, AHeldCouponSurvivesTheArchive)
{
    // This is a plain TEST with no fixture to set things up, so it registers the records itself
    // before archiving.
    coupons::registerCouponRecords();
    auto held = std::make_shared<WMMyCouponBaseClass>();
    held->initWithDictionary({{"uselimit", 29},
                              {"couponcode", "WB20261201"},
                              {"begintime", "2026-12-01"},
                              {"ucid", 3300001},
                              {"endtime", "2026-12-31"},
                              {"couponprices", 5.5},
                              {"productclass", "生鲜水果"}});
    const auto data = NSKeyedArchiver::archivedDataWithRootObject(held);
    auto back = NSKeyedUnarchiver::unarchiveObjectOfClass<WMMyCouponBaseClass>(data);
    ASSERT_TRUE(back);
    // Comparing the dictionaries covers what dictionary() writes without naming each field; the
    // cents are then checked on the record itself.
    EXPECT_EQ(back->dictionary(), held->dictionary());
    EXPECT_EQ(back->couponprices.cents, 550);
}

// Pushes the held-coupon and red-packet screens over a plain root and gathers what a picker
// answers to its order.
class HeldCouponsTest : public CouponTest {
protected:
    // The root below the screen makes a pop visible: the stack goes from two controllers to one.
    // The pump lets the screen's first work run before the test looks at it.
    template <class Screen> std::shared_ptr<Screen> pushHeld(const std::shared_ptr<Screen>& screen)
    {
        navigation = show(UIViewController::make<UIViewController>());
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    // Opens the coupon screen as an order's picker: strType "1" with the order's own entries in
    // arrCoupon. Both, and the block, are set before the push, because the screen starts its work
    // when shown.
    std::shared_ptr<MyCouponsViewController> openCouponPicker(Json entries)
    {
        auto picker = UIViewController::make<MyCouponsViewController>();
        picker->strType = "1";
        picker->arrCoupon = std::move(entries);
        // Answers are appended and not overwritten, so a second answer shows up as a second
        // element.
        picker->getCoupon([this](money::Cents amount, std::int64_t id) { answers.emplace_back(amount, id); });
        return pushHeld(picker);
    }
    // Taps the row's cell as a touch would. A failed ASSERT_TRUE leaves this helper but not the
    // calling test, so the checks after it still run.
    void tapRow(coupons::DeductionPicker& picker, long row)
    {
        auto cell = picker.tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        tapView(cell);
        pump();
    }
    // The stack of the latest pushHeld; each push replaces it.
    std::shared_ptr<UINavigationController> navigation;
    // What the picker's block was given, in order, as cents and coupon id.
    std::vector<std::pair<money::Cents, std::int64_t>> answers;
};

// The two entries differ on purpose: a fractional number against a whole amount in text, and an id
// that fits 32 bits against one above 2^31.
const Json kOrderCoupons = Json::array({
    {{"ucid", 3300001}, {"couponprices", 5.5}, {"couponcode", "WB1"}, {"uselimit", 29}, {"productclass", "生鲜水果"}},
    {{"ucid", 3000000001LL},
     {"couponprices", "10"},
     {"couponcode", "WB2"},
     {"uselimit", 99},
     {"productclass", "全场通用"}},
});

TEST_F(HeldCouponsTest, ThePickerAnswersOnceWithTheMarkedAmountAndId)
{
    // Guards the order's total: the fraction and ids above 2^31 came back cut, and a second tap
    // on "确认" or back answered the order again.
    struct Case {
        std::vector<long> taps;
        bool confirm;
        std::pair<money::Cents, std::int64_t> answer;
    };
    // Rows tapped, whether "确认" or back is pressed, and the answer. One mark gives 5.5 as 550
    // cents with its id. No mark, or leaving by back despite a mark, gives {0, 0}. Tapping row 0
    // and then row 1 moves the mark, so the answer is 1000 cents with the second id and not a sum
    // of 1550.
    const std::vector<Case> cases = {
        {{0}, true, {550, 3300001}},
        {{}, true, {0, 0}},
        {{0}, false, {0, 0}},
        {{0, 1}, true, {1000, 3000000001LL}},
    };
    for (const auto& c : cases) {
        // The answers outlive a case, so they are emptied before the next picker opens.
        answers.clear();
        auto picker = openCouponPicker(kOrderCoupons);
        for (long row : c.taps) tapRow(*picker, row);
        auto button = c.confirm ? picker->navView->rightButton : picker->navView->leftButton;
        // Two presses and a disappearance give the picker three occasions to answer, and one
        // answer must come of them. The local picker pointer keeps the screen and its buttons
        // alive after the first press pops it.
        press(button);
        press(button);
        picker->viewDidDisappear(false);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.answer);
    }
    // A fresh picker, to check that the row draws the same fraction the answer carries.
    auto picker = openCouponPicker(kOrderCoupons);
    auto cell = std::dynamic_pointer_cast<RQRedCouponsCell>(
        picker->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labPrice->text(), "5.5");
    // Covers all the pickers above: with the order's entries given, none of them asks the server.
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(HeldCouponsTest, APickerWithoutABlockOnlyPops)
{
    // The same picker mode on the red-packet screen, but with no block set, so confirming a marked
    // row has nobody to answer and must still leave the screen.
    auto picker = UIViewController::make<MyRedEnvelopeViewController>();
    picker->strType = "1";
    picker->arrMyRedPacket = Json::array({{{"myrpid", 880021}, {"rpmoney", 10}}});
    pushHeld(picker);
    tapRow(*picker, 0);
    press(picker->navView->rightButton);
    // Gives the pop time to finish before the stack is counted; the one controller left is the
    // plain root.
    loop().advance(1);
    pump();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(HeldCouponsTest, TheListsShowWhicheverReplyComesFirstAndTheReloadViewWhenBothFail)
{
    // Guards the list: a blank cover stayed over it when neither reply came.
    const Json usable = replyOf({{{"ucid", 1}, {"couponprices", 5}, {"stateinfo", "未使用"}}});
    const Json expired = replyOf({{{"ucid", 2}, {"couponprices", 8}, {"stateinfo", "已过期"}}});
    for (bool expiredFirst : {false, true}) {
        // While holding, the transport keeps replies back, so the test decides which of the two
        // arrives first.
        transport().setHolding(true);
        // The two one-time replies are used in the order of the requests: the usable list
        // (usestate 1) takes the first, the expired list (usestate 4) the second.
        transport().once("", "get.onlineshop.mycoupon", ScriptedTransport::Reply::json(usable));
        transport().once("", "get.onlineshop.mycoupon", ScriptedTransport::Reply::json(expired));
        auto list = pushHeld(UIViewController::make<MyCouponsViewController>());
        ASSERT_EQ(transport().heldCount(), 2u);
        // Releases the second reply first in one pass and the first in the other. One reply is
        // then left, so the next release is at index 0 in both passes.
        transport().release(expiredFirst ? 1 : 0);
        pump();
        // One reply is enough to show rows, whichever list it belongs to; the sum avoids naming
        // which.
        EXPECT_EQ(list->lists.usable.size() + list->lists.expired.size(), 1u);
        transport().release(0);
        pump();
        transport().setHolding(false);
        const auto asked = sentParameters(transport(), "get.onlineshop.mycoupon");
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0]["usestate"], 1);
        EXPECT_EQ(asked[1]["usestate"], 4);
        EXPECT_EQ(list->lists.usable.size() + list->lists.expired.size(), 2u);
        EXPECT_TRUE(list->NoView->hidden());
        EXPECT_FALSE(list->reloader->superview());
        // Without this the next pass would count four requests instead of two.
        transport().clearRecord();
    }

    // With no network both list calls fail, which is the case where the reload view has to appear
    // and the progress display has to go.
    transport().setNetworkAvailable(false);
    auto list = pushHeld(UIViewController::make<MyRedEnvelopeViewController>());
    loop().advance(1);
    pump();
    EXPECT_TRUE(list->reloader->superview());
    EXPECT_FALSE(ProgressHud::HUDForView(list->view()));
    transport().setNetworkAvailable(true);
    transport().clearRecord();
    // A standing reply, since the reload button sends both list calls again. Empty lists are a
    // valid answer, so the reload view gives way to the empty view with its text.
    transport().on("", "get.onlineshop.myredpacket", ScriptedTransport::Reply::json(replyOf(Json::array())));
    press(list->reloader->bt());
    EXPECT_EQ(sentParameters(transport(), "get.onlineshop.myredpacket").size(), 2u);
    EXPECT_FALSE(list->reloader->superview());
    EXPECT_FALSE(list->NoView->hidden());
    EXPECT_TRUE(shows("暂无任何红包"));
}

TEST_F(HeldCouponsTest, AddingACodeShowsTheResultAndKeepsEachCouponOnce)
{
    // Guards the add dialog: an empty code was sent, blanks were trimmed, and in an order's
    // picker the added coupon replaced the order's own list.
    const Json first = replyOf({{{"ucid", 1}, {"couponprices", 5}, {"couponcode", "A"}}});
    // The reply after adding repeats coupon 1 next to the new coupon 9. Appending it to the rows
    // already held would give three; the list must end with two.
    const Json afterAdd =
        replyOf({{{"ucid", 1}, {"couponprices", 5}, {"couponcode", "A"}}, {{"ucid", 9}, {"couponprices", 10}}});
    transport().on("", "get.onlineshop.mycoupon", ScriptedTransport::Reply::json(first));
    auto list = pushHeld(UIViewController::make<MyCouponsViewController>());
    ASSERT_EQ(list->lists.usable.size(), 1u);
    list->openAddDialog();
    pump();
    ASSERT_TRUE(list->addView);
    // An empty code stops at the toast, before any request is sent.
    list->filedCode->setText("");
    press(list->addView->btnSure());
    EXPECT_TRUE(sentParameters(transport(), "set.onlineshop.mycoupon").empty());
    ASSERT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "请输入优惠券码");

    // A reply with no entry carries no state to show: no result alert opens, and the button is
    // enabled again for another try.
    transport().once("", "set.onlineshop.mycoupon", ScriptedTransport::Reply::json(replyOf(Json::array())));
    // The blanks around the code must reach the server as typed.
    list->filedCode->setText(" WBXMAS2026 ");
    press(list->addView->btnSure());
    EXPECT_EQ(sentParameters(transport(), "set.onlineshop.mycoupon").back()["couponcode"], " WBXMAS2026 ");
    EXPECT_FALSE(list->alertView);
    EXPECT_TRUE(list->addView->btnSure()->enabled());

    // State 0 shows the server's message. Confirming it returns to the add dialog with the code
    // still in the field, so the member can correct it.
    transport().once("", "set.onlineshop.mycoupon",
                     ScriptedTransport::Reply::json(replyOf({{{"state", 0}, {"msg", "优惠码不存在"}}})));
    press(list->addView->btnSure());
    EXPECT_TRUE(shows("添加失败"));
    EXPECT_TRUE(shows("优惠码不存在"));
    list->resultConfirmed();
    pump();
    EXPECT_FALSE(list->addView->bgView()->hidden());
    EXPECT_EQ(list->filedCode->text(), " WBXMAS2026 ");

    // State 1 means the coupon was added, and "gift" supplies the date shown after "有效期至：".
    // Confirming leads to the longer list.
    transport().once("", "set.onlineshop.mycoupon",
                     ScriptedTransport::Reply::json(replyOf({{{"state", 1}, {"gift", "2025-12-31"}}})));
    transport().on("", "get.onlineshop.mycoupon", ScriptedTransport::Reply::json(afterAdd));
    press(list->addView->btnSure());
    EXPECT_TRUE(shows("添加成功"));
    EXPECT_TRUE(shows("有效期至：2025-12-31"));
    EXPECT_TRUE(shows("已存入我的优惠券"));
    list->resultConfirmed();
    pump();
    EXPECT_EQ(list->lists.usable.size(), 2u);

    // The same addition inside an order's picker, whose rows were given by the order and not
    // loaded.
    auto picker = openCouponPicker(kOrderCoupons);
    picker->openAddDialog();
    picker->filedCode->setText("WBXMAS2026");
    transport().once("", "set.onlineshop.mycoupon",
                     ScriptedTransport::Reply::json(replyOf({{{"state", 1}, {"gift", "2025-12-31"}}})));
    press(picker->addView->btnSure());
    // Cleared between the add call and the confirmation, so the empty record below proves that
    // confirming asks for no list.
    transport().clearRecord();
    picker->resultConfirmed();
    pump();
    EXPECT_TRUE(transport().requests().empty());
    // Still the order's two entries; the added coupon does not join them.
    EXPECT_EQ(picker->numberOfRowsInSection(*picker->tableView, 0), 2);
}

TEST_F(HeldCouponsTest, TheHeadersScrollAwayUpToTheirHeight)
{
    transport().on("", "", ScriptedTransport::Reply::json(replyOf(Json::array())));
    auto list = pushHeld(UIViewController::make<MyCouponsViewController>());
    // The steps run in order on one table. An offset of 20 moves the header by 20, and limit + 30
    // is cut to the limit. The pull down to -10 then expects the inset still at -limit, where the
    // step before left it, so the order of the pairs matters.
    const CGFloat limit = coupons::DeductionPicker::headerScrollLimit();
    for (auto [y, top] : std::vector<std::pair<CGFloat, CGFloat>>{{20, -20}, {limit + 30, -limit}, {-10, -limit}}) {
        list->tableView->setContentOffset(CGPointMake(0, y));
        EXPECT_EQ(list->tableView->contentInset().top, top) << y;
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
using namespace NW_UNITY_ID;
}  // namespace nw::test
