// The wallet and its income and expense records against the scripted transport.
#include <gtest/gtest.h>

#include "mall/orders/wallet/rq_payment_details_vc.hpp"
#include "mall/orders/wallet/rq_wallet_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "foundation/tools/unit.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

Json envelope(Json data) { return {{"verification", 1}, {"data", std::move(data)}}; }

Json records(int count, int firstId)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"reward", "+1.00"},
                        {"recordid", std::to_string(firstId + i)},
                        {"source", "打赏"},
                        {"pagetitle", "《晚报》"},
                        {"portrait", ""},
                        {"Nolvet", "读者"},
                        {"dt", "2026-12-15"}});
    return rows;
}

class WalletTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        wallet::registerWalletScreens();
        for (const char* name : {"MyRedEnvelopeViewController", "MyCouponsViewController"}) record(name);
        signIn("880");
        NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "880"}}, "infoDic");
    }

    std::shared_ptr<RQWalletViewController> openWallet(const std::optional<ScriptedTransport::Reply>& balance)
    {
        if (balance) transport().once("", "get.member.balance", *balance);
        auto screen =
            std::dynamic_pointer_cast<RQWalletViewController>(ScreenRegistry::make(RQWalletViewController::kClassName));
        // On a plain root, as the me tab pushes it.
        navigation = show(UIViewController::make<UIViewController>());
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }

    std::vector<Json> withdrawals() { return sentParameters(transport(), "update.member.balance"); }

    // Taps the withdrawal button and, when the card shows, its "确定".
    void withdraw(RQWalletViewController& wallet)
    {
        wallet.btnRefund->sendActionsForControlEvents(UIControlEventTouchUpInside);
        if (wallet.refundView) wallet.refundView->btnSure()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        pump();
    }

    std::shared_ptr<RQPaymentDetailsVC> openRecords(const ScriptedTransport::Reply& first)
    {
        transport().once("", "get.member.tradrecords", first);
        auto screen =
            std::dynamic_pointer_cast<RQPaymentDetailsVC>(ScreenRegistry::make(RQPaymentDetailsVC::kClassName));
        navigation = show(screen);
        return screen;
    }

    std::vector<long> pagesAsked()
    {
        std::vector<long> asked;
        for (const auto& sent : sentParameters(transport(), "get.member.tradrecords")) {
            EXPECT_EQ(sent["pagesize"], 10);
            EXPECT_EQ(sent["userid"], "880");
            asked.push_back(sent["pageindex"].get<long>());
        }
        return asked;
    }

    std::shared_ptr<UINavigationController> navigation;
};

// Guards the balance: it is read as money, shown as received and withdrawn in yuan with two
// decimals; a page that has no balance, or one that is not an amount, asks nothing of the server; a
// balance of zero or less is never withdrawn and says so; every answer's "msg" reaches the member.
TEST_F(WalletTest, TheBalanceAsReceivedIsShownAndWithdrawn)
{
    struct Case {
        std::optional<ScriptedTransport::Reply> balance;
        const char* shown;
        std::optional<std::string> sent;
        std::vector<std::string> said = {};
    } cases[] = {
        {ScriptedTransport::Reply::json(envelope({{{"account", "12.30"}}})), "￥12.30", "12.30"},
        {ScriptedTransport::Reply::json(envelope({{{"account", 12.3}}})), "￥12.3", "12.30"},
        {ScriptedTransport::Reply::json(envelope({{{"account", 0}}})), "￥0", std::nullopt, {"暂无可提现的余额"}},
        {ScriptedTransport::Reply::json(envelope({{{"account", "0.00"}}})),
         "￥0.00",
         std::nullopt,
         {"暂无可提现的余额"}},
        {ScriptedTransport::Reply::json(envelope({{{"account", "-5.00"}}})),
         "￥-5.00",
         std::nullopt,
         {"暂无可提现的余额"}},
        {ScriptedTransport::Reply::json(envelope({{{"account", "abc"}}})), "￥--", std::nullopt},
        {ScriptedTransport::Reply::json(envelope({{{"account", "1e+300"}}})), "￥--", std::nullopt},
        {ScriptedTransport::Reply::json(envelope(Json::array())), "￥--", std::nullopt},
        {ScriptedTransport::Reply::json({{"data", "none"}}), "￥--", std::nullopt},
        {ScriptedTransport::Reply::failure(HttpError::TimedOut), "￥--", std::nullopt},
        // The page is built before the balance arrives: a withdrawal then sends nothing.
        {ScriptedTransport::Reply::json(envelope({{{"account", "12.30"}}}), 5.0), "￥--", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        transport().clearRecord();
        resetAlerts();
        auto wallet = openWallet(c.balance);
        ASSERT_EQ(sentParameters(transport(), "get.member.balance"), std::vector<Json>{(Json{{"userid", "880"}})});
        EXPECT_EQ(wallet->labMoney->text(), c.shown);
        transport().once(
            "", "update.member.balance",
            ScriptedTransport::Reply::json(envelope({{{"state", 0}, {"msg", "余额不足10元，暂不能提现"}}})));
        withdraw(*wallet);
        if (!c.sent) {
            EXPECT_TRUE(withdrawals().empty());
            EXPECT_FALSE(wallet->refundView);
            EXPECT_EQ(alertMessages(), c.said);
            continue;
        }
        ASSERT_EQ(withdrawals().size(), 1u);
        EXPECT_EQ(withdrawals()[0], (Json{{"userid", "880"}, {"account", *c.sent}}));
        EXPECT_EQ(alertMessages(), std::vector<std::string>{"余额不足10元，暂不能提现"});
        EXPECT_FALSE(ProgressHud::HUDForView(wallet->view()));
    }
}

// Guards the withdrawal's answer: a refusal without a "msg" says "提现失败", never an empty alert;
// an accepted one without a "msg" shows nothing.
TEST_F(WalletTest, ARefusalWithoutAMessageSaysTheWithdrawalFailed)
{
    const struct {
        Json record;
        std::vector<std::string> shown;
    } cases[] = {
        {{{"state", 0}}, {"提现失败"}},
        {{{"state", 0}, {"msg", ""}}, {"提现失败"}},
        {{{"state", 0}, {"msg", nullptr}}, {"提现失败"}},
        {Json::object(), {"提现失败"}},
        {{{"state", 1}, {"msg", "提现申请已提交，请等待客服联系"}}, {"提现申请已提交，请等待客服联系"}},
        {{{"state", "1"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        resetAlerts();
        auto wallet = openWallet(ScriptedTransport::Reply::json(envelope({{{"account", "12.30"}}})));
        transport().once("", "update.member.balance",
                         ScriptedTransport::Reply::json(envelope(Json::array({c.record}))));
        withdraw(*wallet);
        EXPECT_EQ(alertMessages(), c.shown);
        EXPECT_FALSE(ProgressHud::HUDForView(wallet->view()));
    }
}

// Guards the card: "取消" sends nothing and a later tap offers the card again; a withdrawal lost on
// the network says so and hides the HUD.
TEST_F(WalletTest, TheCardCancelsAndALostWithdrawalSaysSo)
{
    auto wallet = openWallet(ScriptedTransport::Reply::json(envelope({{{"account", "12.30"}}})));
    wallet->btnRefund->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(wallet->refundView);
    wallet->refundView->btnCancle()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    loop().advance(1.0);
    EXPECT_FALSE(wallet->refundView);
    EXPECT_TRUE(withdrawals().empty());

    transport().once("", "update.member.balance", ScriptedTransport::Reply::failure(HttpError::TimedOut));
    withdraw(*wallet);
    EXPECT_EQ(withdrawals().size(), 1u);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"提现失败，请检查网络后重试"});
    EXPECT_FALSE(ProgressHud::HUDForView(wallet->view()));
    EXPECT_TRUE(wallet->btnRefund->enabled());
}

// Guards the withdrawal under way, tapped as the member taps: "申请提现" is off until the answer
// (a second tap sends nothing), and an accepted withdrawal reloads the balance the page shows.
TEST_F(WalletTest, AWithdrawalIsSentOnceAndTheBalanceReloads)
{
    auto wallet = openWallet(ScriptedTransport::Reply::json(envelope({{{"account", "12.30"}}})));
    transport().once("", "update.member.balance",
                     ScriptedTransport::Reply::json(envelope({{{"state", 1}, {"msg", "提现申请已提交"}}}), 2.0));
    transport().once("", "get.member.balance", ScriptedTransport::Reply::json(envelope({{{"account", "0.00"}}})));
    tapView(wallet->btnRefund);
    ASSERT_TRUE(wallet->refundView);
    loop().advance(1.0);
    tapView(wallet->refundView->btnSure());
    pump();
    EXPECT_FALSE(wallet->btnRefund->enabled());
    tapView(wallet->btnRefund);
    EXPECT_FALSE(wallet->refundView);
    loop().advance(3.0);
    pump();
    EXPECT_EQ(withdrawals().size(), 1u);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"提现申请已提交"});
    EXPECT_EQ(sentParameters(transport(), "get.member.balance").size(), 2u);
    EXPECT_EQ(wallet->labMoney->text(), "￥0.00");
}

// Guards the status bar: light while the wallet shows, the default while the records are on top
// and after the wallet has gone.
TEST_F(WalletTest, TheStatusBarIsLightOnlyWhileTheWalletShows)
{
    auto app = UIApplication::sharedApplication();
    auto wallet = openWallet(ScriptedTransport::Reply::json(envelope({{{"account", "12.30"}}})));
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleLightContent);
    wallet->btnRight->sendActionsForControlEvents(UIControlEventTouchUpInside);
    loop().advance(1.0);
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<RQPaymentDetailsVC>(navigation->viewControllers().back()));
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleDefault);
    navigation->popViewControllerAnimated(false);
    pump();
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleLightContent);
    // Coming back does not ask for the balance again.
    EXPECT_EQ(sentParameters(transport(), "get.member.balance").size(), 1u);
    wallet->leftBarClicked();
    loop().advance(1.0);
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyleDefault);
}

// Guards the tiles: red packets and coupons open their pages plainly, "敬请期待" opens nothing.
TEST_F(WalletTest, TheTilesOpenRedPacketsAndCoupons)
{
    auto wallet = openWallet(ScriptedTransport::Reply::json(envelope({{{"account", "12.30"}}})));
    std::vector<std::shared_ptr<UIButton>> tiles;
    for (long tag :
         {RQWalletViewController::kRedPacketTag, RQWalletViewController::kCouponTag, RQWalletViewController::kMoreTag})
        tiles.push_back(std::dynamic_pointer_cast<UIButton>(wallet->tilePanel->viewWithTag(tag)));
    for (const auto& tile : tiles) {
        ASSERT_TRUE(tile);
        tile->sendActionsForControlEvents(UIControlEventTouchUpInside);
        loop().advance(1.0);
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, "MyRedEnvelopeViewController");
    EXPECT_EQ(opened[1].first, "MyCouponsViewController");
    EXPECT_EQ(opened[0].second, Json::object());
}

// Guards the tile panel's measures: 133 points on screens below 736, scaled by the height above,
// right under the balance area, with icons scaled by the width.
TEST_F(WalletTest, TheTilePanelScalesOnlyOnTheLargestPhones)
{
    struct Case {
        ScreenProfile profile;
        CGFloat panel, icon;
    } cases[] = {
        {ScreenProfile::phone4(), 133, 51},
        {ScreenProfile::phone47(), 133, 51},
        {ScreenProfile::phone55(), 736.0 / 667 * 133, 414.0 / 375 * 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        UIScreen::setProfile(c.profile);
        auto wallet = openWallet(std::nullopt);
        const CGRect panel = wallet->tilePanel->frame();
        EXPECT_DOUBLE_EQ(panel.size.height, c.panel);
        EXPECT_DOUBLE_EQ(panel.size.width, c.profile.points.width);
        EXPECT_DOUBLE_EQ(panel.origin.y, CGRectGetMaxY(wallet->goldView->frame()));
        EXPECT_DOUBLE_EQ(RQWalletViewController::iconSide(c.profile.points.width, c.profile.points.height), c.icon);
        auto more = wallet->tilePanel->viewWithTag(RQWalletViewController::kMoreTag);
        ASSERT_TRUE(more);
        EXPECT_DOUBLE_EQ(more->frame().origin.x, c.profile.points.width / 3 * 2);
        EXPECT_DOUBLE_EQ(more->frame().size.height, c.panel);
    }
    UIScreen::setProfile(ScreenProfile::phone4());
}

// Guards the paging: ten records then a pull-up asking page 2; an empty or failed page 2 keeps
// the rows and is asked again; a short page 2 appends; a pull-down replaces the list with page 1.
TEST_F(WalletTest, RecordsArePagedAndAnEmptyPageIsAskedAgain)
{
    auto page = openRecords(ScriptedTransport::Reply::json(envelope(records(10, 47001))));
    auto& table = *page->tableViewDefault;
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), 10);
    EXPECT_FALSE(table.hidden());
    EXPECT_TRUE(page->NoView->hidden());
    EXPECT_FALSE(ProgressHud::HUDForView(page->view()));

    struct Step {
        const char* what;
        std::optional<ScriptedTransport::Reply> reply;  // none: a pull-down answered with page 1
        long asked;
        long rows;
    } steps[] = {
        {"empty page 2", ScriptedTransport::Reply::json(envelope(Json::array())), 2, 10},
        {"failed page 2", ScriptedTransport::Reply::failure(HttpError::TimedOut), 2, 10},
        {"short page 2", ScriptedTransport::Reply::json(envelope(records(3, 47011))), 2, 13},
        {"page 3", ScriptedTransport::Reply::json(envelope(records(1, 47014))), 3, 14},
        {"pull-down", std::nullopt, 1, 4},
        {"after the pull-down", ScriptedTransport::Reply::json(envelope(records(2, 47020))), 2, 6},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        transport().clearRecord();
        if (step.reply) {
            transport().once("", "get.member.tradrecords", *step.reply);
            page->loadMoreData();
        } else {
            transport().once("", "get.member.tradrecords", ScriptedTransport::Reply::json(envelope(records(4, 47030))));
            page->loadNewData();
        }
        pump();
        EXPECT_EQ(pagesAsked(), std::vector<long>{step.asked});
        EXPECT_EQ(page->numberOfRowsInSection(table, 0), step.rows);
        EXPECT_TRUE(page->NoView->hidden());
    }
    EXPECT_EQ(page->pages.orders(0).front()["recordid"], "47030");

    // A pull-down that fails keeps the records shown.
    transport().clearRecord();
    transport().once("", "get.member.tradrecords", ScriptedTransport::Reply::failure(HttpError::TimedOut));
    ASSERT_TRUE(table.refreshHeader());
    table.refreshHeader()->beginRefreshing();
    pump();
    loop().advance(2.0);
    EXPECT_EQ(pagesAsked(), (std::vector<long>{1}));
    EXPECT_EQ(page->numberOfRowsInSection(table, 0), 6);
    EXPECT_EQ(page->pages.orders(0).front()["recordid"], "47030");
}

// Guards the placeholder: shown only when an accepted reply leaves the list empty, not after a
// failed first load; the table shows and the HUD goes either way.
TEST_F(WalletTest, ThePlaceholderShowsOnlyForAnEmptyList)
{
    struct Case {
        ScriptedTransport::Reply first;
        bool placeholder;
    } cases[] = {
        {ScriptedTransport::Reply::json(envelope(Json::array())), true},
        {ScriptedTransport::Reply::failure(HttpError::TimedOut), false},
        {ScriptedTransport::Reply::json({{"msg", "no data"}}), false},
        {ScriptedTransport::Reply::json(envelope(records(1, 47001))), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder);
        auto page = openRecords(c.first);
        EXPECT_EQ(page->NoView->hidden(), !c.placeholder);
        EXPECT_EQ(page->NoView->labTitle->text(), RQPaymentDetailsVC::kEmptyText);
        EXPECT_FALSE(page->tableViewDefault->hidden());
        EXPECT_FALSE(ProgressHud::HUDForView(page->view()));
    }
}

// Guards a row: nickname and date, source and title, the amount right-aligned 10 points from the
// edge, and the title ending 20 points before the amount however long it is.
TEST_F(WalletTest, ARowKeepsTheTitleClearOfTheAmount)
{
    useFixedTextMetric();
    Json record = records(1, 47001)[0];
    record["reward"] = "-120.00";
    record["pagetitle"] = "《塔恩威克晚报年度纪念帆布袋限量版加厚款》";
    auto page = openRecords(ScriptedTransport::Reply::json(envelope(Json::array({record}))));
    auto cell =
        std::dynamic_pointer_cast<RQPaymentDetailsCell>(page->cellForRowAtIndexPath(*page->tableViewDefault, {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labName->text(), "读者  2026-12-15");
    EXPECT_EQ(cell->labTitle->text(), "打赏《塔恩威克晚报年度纪念帆布袋限量版加厚款》");
    EXPECT_EQ(cell->labMoney->text(), "-120.00");
    const CGFloat W = 320, moneyW = Unit::widthWithString("-120.00", UIFont::systemFontOfSize(16));
    EXPECT_DOUBLE_EQ(cell->labMoney->frame().size.width, moneyW);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->labMoney->frame()), W - 10);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->labTitle->frame()), W - 20 - moneyW);
    EXPECT_DOUBLE_EQ(RQPaymentDetailsVC::rowHeight(568), 60);
}

// Guards the records against a long text: a reward or title of 100,000 characters froze the page
// (the whole text measured on one line); a row now costs about a screenful of layout, and the
// amount takes at most half the row.
TEST_F(WalletTest, AHugeRecordCostsWhatItsRowShows)
{
    std::string huge;
    while (huge.size() < 300000) huge += "塔恩威克晚报纪念帆布袋";
    Json record = records(1, 47001)[0];
    record["reward"] = huge;
    record["pagetitle"] = huge;
    const std::size_t before = realEngineUnitsLaidOut();
    auto page = openRecords(ScriptedTransport::Reply::json(envelope(Json::array({record}))));
    auto cell =
        std::dynamic_pointer_cast<RQPaymentDetailsCell>(page->cellForRowAtIndexPath(*page->tableViewDefault, {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_LT(realEngineUnitsLaidOut() - before, 30000u);
    EXPECT_LE(cell->labMoney->frame().size.width, 160);
    EXPECT_GT(cell->labTitle->frame().size.width, 0);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
