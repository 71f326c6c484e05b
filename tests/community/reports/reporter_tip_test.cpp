#include <gtest/gtest.h>

#include <fstream>

#include "api/cipher/request_signing.hpp"
#include "community/reports/models/tip_records.hpp"
#include "community/reports/report_screens.hpp"
#include "community/reports/tips/qj_reporter_award_for_me_view_controller.hpp"
#include "community/reports/tips/qj_reporter_award_result_view_controller.hpp"
#include "community/reports/tips/qj_reporter_award_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/orders/payment/payment_bridge.hpp"
#include "mall/orders/payment/wx_api_manager.hpp"
#include "news/article/dovuza_reporter.hpp"
#include "platform/core/log.hpp"
#include "platform/device/incoming_url.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/wechat.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/reports/report_screen_test.hpp"
#include "tests/support/command.hpp"
#include "ui-kit/alerts/qj_alert_view.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json fixture(const std::string& call)
{
    std::ifstream in(standin::defaultDataFolder() / "news" / (call + ".json"));
    return Json::parse(in);
}

bool alertShown(const std::shared_ptr<UIView>& view)
{
    if (std::dynamic_pointer_cast<QJAlertView>(view)) return true;
    for (const auto& child : view->subviews())
        if (alertShown(child)) return true;
    return false;
}

class ReporterTipTest : public ReportScreenTest {
protected:
    void SetUp() override
    {
        ReportScreenTest::SetUp();
        payment::PaymentBridge::shared().reset();
        reports::registerTipRecords();
    }

    std::shared_ptr<QJReporterAwardViewController> open()
    {
        auto screen = pushTipScreen();
        pump();
        return screen;
    }

    std::vector<Json> sent(const std::string& callName) { return sentParameters(transport(), callName); }

    void own(QJReporterAwardPrice& picker, const std::string& text)
    {
        picker.itemTap(picker.items.back());
        picker.txtField->setText(text);
        picker.textFieldDidEndEditing(*picker.txtField);
    }

    std::shared_ptr<QJReporterAwardResultViewController> resultPage()
    {
        return std::dynamic_pointer_cast<QJReporterAwardResultViewController>(navigation->topViewController());
    }
};

TEST_F(ReporterTipTest, TheAmountIsCheckedInCentsAndSentAsTyped)
{
    // Guards the amount: 1 yuan by default, an own amount of at most two decimals up to 200
    // yuan, travelling as the number the member typed (8.8, never 8.800000190734863).
    transport().on("", "get.reporter.alipayurl", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    const struct {
        std::string typed;       // "" for the default preset
        std::string fieldAfter;  // the field once editing ended
        Json sent;               // null: refused with the alert
    } cases[] = {{"", "", 1},
                 {"200", "200", 200},
                 {"200.5", "", nullptr},
                 {"0.5", "0.5", nullptr},
                 {"12.345", "", nullptr},
                 {"12.", "", nullptr},
                 {"8.8", "8.8", 8.8},
                 {"12.35", "12.35", 12.35}};
    for (const auto& c : cases) {
        auto screen = open();
        auto picker = screen->price.lock();
        EXPECT_EQ(screen->payment.lock()->paymentType(), 0);
        if (!c.typed.empty()) own(*picker, c.typed);
        EXPECT_EQ(picker->txtField->text(), c.fieldAfter) << c.typed;
        const auto before = sent("get.reporter.alipayurl").size();
        screen->btnPay();
        pump();
        const auto after = sent("get.reporter.alipayurl");
        if (c.sent.is_null()) {
            EXPECT_EQ(after.size(), before) << c.typed;
            EXPECT_TRUE(alertShown(window)) << c.typed;
        } else {
            ASSERT_EQ(after.size(), before + 1) << c.typed;
            EXPECT_EQ(after.back()["total_fee"].dump(), c.sent.dump()) << c.typed;
            EXPECT_EQ(after.back()["reporterid"], 16);
        }
        for (const auto& child : window->subviews())
            if (std::dynamic_pointer_cast<QJAlertView>(child)) child->removeFromSuperview();
    }
    // A preset after an own amount hides the field and forgets the text.
    auto screen = open();
    auto picker = screen->price.lock();
    own(*picker, "66");
    EXPECT_EQ(picker->price(), 6600);
    picker->itemTap(picker->items[3]);
    EXPECT_TRUE(picker->txtField->hidden());
    EXPECT_EQ(picker->txtField->text(), "");
    EXPECT_EQ(picker->price(), 1800);
}

TEST_F(ReporterTipTest, TheWeChatRowShowsOnlyWithWeChatInstalled)
{
    const struct {
        bool installed;
        std::size_t rows;
    } cases[] = {{true, 2}, {false, 1}};
    for (const auto& c : cases) {
        WeChatStandIn::setInstalled(c.installed);
        auto screen = open();
        auto ways = screen->payment.lock();
        ASSERT_EQ(ways->rows.size(), c.rows);
        EXPECT_EQ(ways->rows[0]->btnPayment->titleForState(UIControlStateNormal).value_or(""), "支付宝支付");
        if (c.rows == 2) {
            ways->itemTap(ways->rows[1]);
            ways->itemTap(ways->rows[1]);
            ways->layoutSubviews();
            EXPECT_EQ(ways->paymentType(), 1);
            EXPECT_TRUE(ways->rows[1]->state());
        }
    }
}

TEST_F(ReporterTipTest, TheAlipayOrderIsSignedWithTheStandinKeyAndVerifiesWithOpenssl)
{
    // Guards the order text byte for byte and its signature, checked by an independent tool; an
    // unreadable key sends nothing and the key shows on no console line.
    const Json record = fixture("get.reporter.alipayurl")["data"][0];
    const std::string key = record["privateKey"];
    transport().once("", "get.reporter.alipayurl", Reply::json({{"verification", 1}, {"data", {record}}}));
    LogCapture log;
    auto screen = open();
    screen->btnPay();
    pump();
    EXPECT_FALSE(ProgressHud::HUDForView(window));
    const auto requests = AlipayStandIn::requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fromScheme, "RovozOR");
    const auto& bridge = payment::PaymentBridge::shared();
    ASSERT_TRUE(bridge.waiting());
    const auto handed = bridge.waiting()->number;
    EXPECT_EQ(bridge.waiting()->order, "TP202612150001");
    EXPECT_EQ(bridge.waiting()->amount, "1");
    const std::string order =
        "partner=\"2088000000000001\"&seller_id=\"tips@tarnwick-evening.example\"&out_trade_no=\"TP202612150001\""
        "&subject=\"Tarnwick-订单TP202612150001\"&body=\"支付宝支付\"&total_fee=\"1\""
        "&notify_url=\"{{base}}/pay/notify/alipay\"&service=\"mobile.securitypay.pay\"&payment_type=\"1\""
        "&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&show_url=\"m.alipay.example\"";
    const std::string& text = requests[0].orderString;
    ASSERT_EQ(text.rfind(order + "&sign=\"", 0), 0u) << text;
    const std::string tail = "\"&sign_type=\"RSA\"";
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail);
    const std::string encoded = text.substr(order.size() + 7, text.size() - order.size() - 7 - tail.size());
    EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos);

    const auto folder = scratch();
    std::ofstream(folder / "order.txt", std::ios::binary) << order;
    std::ofstream(folder / "key.pem") << "-----BEGIN PRIVATE KEY-----\n" << key << "\n-----END PRIVATE KEY-----\n";
    std::ofstream(folder / "signature.b64") << percentDecode(encoded) << "\n";
    const std::string f = shellQuote(folder.string());
    const auto verified = runCommand("cd " + f +
                                     " && openssl pkey -in key.pem -pubout -out public.pem 2>&1 && "
                                     "openssl base64 -d -A -in signature.b64 -out signature.bin && "
                                     "openssl dgst -sha1 -verify public.pem -signature signature.bin order.txt");
    EXPECT_EQ(verified.exitCode, 0);
    EXPECT_NE(verified.output.find("Verified OK"), std::string::npos) << verified.output;
    for (const auto& message : log.messages())
        EXPECT_EQ(message.find(key.substr(40, 24)), std::string::npos) << message;

    Json unreadable = record;
    unreadable["privateKey"] = "bm90IGEga2V5";
    transport().once("", "get.reporter.alipayurl", Reply::json({{"verification", 1}, {"data", {unreadable}}}));
    screen->btnPay();
    pump();
    EXPECT_EQ(AlipayStandIn::requests().size(), 1u);
    EXPECT_FALSE(ProgressHud::HUDForView(window));
    ASSERT_TRUE(bridge.waiting());
    EXPECT_EQ(bridge.waiting()->number, handed);
}

TEST_F(ReporterTipTest, TheWeChatRequestCarriesTheServersParameters)
{
    const Json record = fixture("get.reporter.wxpayurl")["data"][0];
    transport().once("", "get.reporter.wxpayurl", Reply::json({{"verification", 1}, {"data", {record}}}));
    auto screen = open();
    auto ways = screen->payment.lock();
    ways->itemTap(ways->rows[1]);
    auto picker = screen->price.lock();
    picker->itemTap(picker->items[1]);
    screen->btnPay();
    pump();
    EXPECT_EQ(sent("get.reporter.wxpayurl").back()["total_fee"], 5);
    EXPECT_EQ(WeChatStandIn::registeredAppId(), "wx0123456789abcdef");
    EXPECT_EQ(WeChatStandIn::registeredDescription(), "weixinPay");
    const auto requests = WeChatStandIn::sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].pay.partnerId, "1900000109");
    EXPECT_EQ(requests[0].pay.prepayId, "wx15120000000000000000000000000001");
    EXPECT_EQ(requests[0].pay.nonceStr, "5K8264ILTKCH16CQ2502SI8ZNMTM67VS");
    EXPECT_EQ(requests[0].pay.timeStamp, 1765843200u);
    EXPECT_EQ(requests[0].pay.package, "Sign=WXPay");
    EXPECT_EQ(requests[0].pay.sign, "C380BEC2BFD727A4B6845133519F3AD6");
}

TEST_F(ReporterTipTest, EachOrderGetsOneResultPage)
{
    // Guards the results: one page per order, success only for a paid status of the order the
    // screen handed over, the amount of that order whatever the picker shows when it comes.
    const Json alipay = fixture("get.reporter.alipayurl/total_fee=18");
    transport().on("", "get.reporter.alipayurl", Reply::json(alipay));
    const struct {
        std::vector<const char*> statuses;  // "url:" delivers through the return address
        const char* page;                   // nullptr: no page
    } cases[] = {
        {{"9000"}, "赞赏成功"}, {{"9000", "url:9000"}, "赞赏成功"}, {{"6001"}, "赞赏失败"}, {{"8000"}, "赞赏失败"},
        {{"4000"}, "赞赏失败"},
    };
    for (const auto& c : cases) {
        auto screen = open();
        screen->price.lock()->itemTap(screen->price.lock()->items[3]);
        screen->btnPay();
        pump();
        screen->price.lock()->itemTap(screen->price.lock()->items[0]);
        const auto depth = navigation->viewControllers().size();
        for (const std::string status : c.statuses) {
            if (status.rfind("url:", 0) == 0) {
                NSNotificationCenter::defaultCenter().postNotificationName("AlipayReturn", nullptr,
                                                                           Json{{"resultStatus", status.substr(4)}});
            } else {
                AlipayStandIn::scriptOutcome(status);
            }
            pump();
        }
        EXPECT_EQ(navigation->viewControllers().size(), depth + 1) << c.statuses[0];
        auto page = resultPage();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->tipText->text(), c.page);
        EXPECT_EQ(page->awardView->hidden(), std::string(c.page) == "赞赏失败");
        if (!page->awardView->hidden()) {
            EXPECT_EQ(page->awardPrice->attributedText()->string(), "￥18");
            EXPECT_EQ(page->awardEvent->text(), "地铁三号线贯通");
        }
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }

    // WeChat: "1" pays, "0" does not; a return while no order waits shows nothing.
    transport().on("", "get.reporter.wxpayurl", Reply::json(fixture("get.reporter.wxpayurl/total_fee=18")));
    for (const auto& [code, text] : {std::pair{WXSuccess, "赞赏成功"}, std::pair{WXErrCodeUserCancel, "赞赏失败"}}) {
        auto screen = open();
        screen->price.lock()->itemTap(screen->price.lock()->items[3]);
        screen->payment.lock()->itemTap(screen->payment.lock()->rows[1]);
        screen->btnPay();
        pump();
        PayResp response;
        response.errCode = code;
        WXApiManager::sharedManager()->onResp(response);
        pump();
        ASSERT_TRUE(resultPage());
        EXPECT_EQ(resultPage()->tipText->text(), text);
        navigation->popViewControllerAnimated(false);
        pump();
        NSNotificationCenter::defaultCenter().postNotificationName("weixinPayReturn", nullptr, Json{{"result", "1"}});
        pump();
        EXPECT_EQ(navigation->topViewController(), screen);
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }

    // The parameter call failing or empty: the HUD goes and nothing else happens.
    for (const auto& reply :
         {Reply::failure(HttpError::TimedOut), Reply::json({{"verification", 1}, {"data", Json::array()}})}) {
        transport().once("", "get.reporter.alipayurl", reply);
        auto screen = open();
        screen->btnPay();
        pump();
        EXPECT_FALSE(ProgressHud::HUDForView(window));
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_FALSE(payment::PaymentBridge::shared().waiting());
    }
}

TEST_F(ReporterTipTest, AmountsAreWrittenInShortestYuan)
{
    const struct {
        const char* reward;
        const char* shown;
    } cases[] = {{"18", "￥18"}, {"8.5", "￥8.5"}, {"1.23", "￥1.23"}, {"12.35", "￥12.35"}};
    for (const auto& c : cases) {
        auto record = std::make_shared<QJReporterAwardMe>();
        record->reward = c.reward;
        auto page = QJReporterAwardResultViewController::initWithModel(record);
        page->view();
        EXPECT_EQ(page->awardPrice->attributedText()->string(), c.shown);
    }
}

TEST_F(ReporterTipTest, TheTipListFillsOnAPullAndAsksAnEmptyPageAgain)
{
    // Guards the list: an empty first page keeps the list under the empty view so a pull fills
    // it; an empty next page leaves the index, so the next pull-up asks for it again.
    transport().once("", "get.reporter.rewardlog", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    auto list = UIViewController::make<QJReporterAwardForMeViewController>();
    navigation->pushViewController(list, false);
    list->view();
    pump();
    advance(1.0);
    pump();
    EXPECT_FALSE(list->tableView->hidden());
    ASSERT_TRUE(list->emptyView && list->emptyView->superview());
    transport().on("", "get.reporter.rewardlog", Reply::json(fixture("get.reporter.rewardlog")));
    list->initData();
    pump();
    EXPECT_FALSE(list->emptyView);
    ASSERT_EQ(list->data.size(), 4u);
    auto cell = std::dynamic_pointer_cast<QJReporterAwardForMeCell>(
        list->cellForRowAtIndexPath(*list->tableView, NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_EQ(cell->lblTitle->text(), "您赞赏了赵一鸣");
    EXPECT_EQ(cell->lblMark->text(), "新闻 · ");
    EXPECT_EQ(cell->lblContent->text(), "“晚报头条：塔恩威克地铁三号线今日全线贯通”");
    EXPECT_EQ(cell->lblPrice->text(), "-￥8.8");

    transport().on("", "get.reporter.rewardlog", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    list->loadData();
    pump();
    list->loadData();
    pump();
    const auto asked = sent("get.reporter.rewardlog");
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[asked.size() - 2], Json({{"userid", ""}, {"pagesize", 10}, {"pageindex", 2}}));
    EXPECT_EQ(asked.back()["pageindex"], 2);
    EXPECT_EQ(list->data.size(), 4u);
}

TEST_F(ReporterTipTest, TheBoxCutsALongNameAndCountsNoTips)
{
    auto box = UIView::make<DOVuzaReporter>(CGRectMake(10, 0, 300, 64));
    auto record = std::make_shared<DOVuzaDetail>();
    record->reportername = std::string(60, 'W');
    record->admirecount = 0;
    box->setModel(record);
    EXPECT_EQ(box->lblName()->frame().size.width, 300 - 194);
    EXPECT_EQ(box->lblMark()->frame().origin.x, CGRectGetMaxX(box->lblName()->frame()) + 6);
    EXPECT_EQ(box->lblAwardTag()->text(), "0人赞赏");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
