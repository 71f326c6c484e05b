/*
 * Exercises the payment bridge from the signed Alipay order text and the WeChat request through to
 * the single result each payment may have. AlipayStandIn and WeChatStandIn record what would go to
 * the payment kits, and results come back through the kit callback, a posted notification or a
 * direct call to the bridge. The bridge holds the waiting attempt, matches a result against it and
 * then calls the completion, which adds to the fixture's list of outcomes. Bridge and kits are
 * process-wide state, so they are reset around each test and again inside the loops that reuse
 * them. A scripted Alipay outcome arrives only once pump() runs, which lets a test choose whether
 * callback or notification comes first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mall/orders/payment/pay_records.hpp"
#include "mall/orders/payment/payment_bridge.hpp"
#include "mall/orders/payment/wx_api_manager.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/url.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/wechat.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using payment::PayAttempt;
using payment::PaymentBridge;
using payment::PayWay;

class PaymentBridgeTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        // Comes after the reset because payWeChat starts nothing while WeChat counts as not
        // installed; the loops below that reset WeChatStandIn set this again for the same reason.
        WeChatStandIn::setInstalled(true);
        PaymentBridge::shared().reset();
    }
    void TearDown() override
    {
        // The bridge goes back to having no attempt while the fixture is still alive, because the
        // completions it was given point into this object.
        PaymentBridge::shared().reset();
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        PlatformTest::TearDown();
    }

    // An RSA key made here by openssl: its PKCS #8 file, and the body in 64-character lines.
    std::string makeKey()
    {
        const auto made = runCommand("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " +
                                     shellQuote((scratch() / "key.pem").string()) + " 2>/dev/null");
        EXPECT_EQ(made.exitCode, 0);
        std::ifstream file(scratch() / "key.pem");
        std::string line, body;
        // Drops the BEGIN and END lines and puts a line break back after each remaining line, so
        // the body has the several lines that the signature test depends on.
        while (std::getline(file, line))
            if (line.rfind("-----", 0) != 0) body += line + "\n";
        return body;
    }

    // A complete set of Alipay parameters. The trade number and the 88.00 are what later results
    // are matched against. The title and description differ from what the order text is expected
    // to carry: the subject comes from the caller and the body is fixed.
    static RQAlipayBaseClass record(const std::string& key)
    {
        return RQAlipayBaseClass::modelObjectWithDictionary({{"partner", "2088000000000002"},
                                                             {"seller", "mall@tarnwick-evening.example"},
                                                             {"subject", "服务器的标题"},
                                                             {"total_fee", "88.00"},
                                                             {"notify_url", "http://mall.test/notify/alipay"},
                                                             {"body", "服务器的说明"},
                                                             {"privateKey", key},
                                                             {"out_trade_no", "WM2026121600017"}});
    }

    // One entry per completion call, in order of arrival, so a payment settled twice would show up
    // as two entries.
    std::vector<std::pair<PayAttempt, bool>> settled;
    PaymentBridge::Completion recorder()
    {
        // The lambda captures the fixture itself, so it must not be called once the test object is
        // gone.
        return [this](const PayAttempt& attempt, bool paid) { settled.emplace_back(attempt, paid); };
    }
};

// Guards the order text the provider's server reads, byte for byte: field order, the fixed body,
// a missing partner or notify address, and a subject whose quote and ampersand would forge fields.
TEST_F(PaymentBridgeTest, TheOrderTextKeepsTheProvidersFormByteForByte)
{
    const std::string tail = "&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\""
                             "&it_b_pay=\"30m\"&show_url=\"m.alipay.example\"";
    struct Case {
        const char* what;
        // Null keeps the record whole; otherwise this key is erased before the record is built, so
        // the field is absent rather than empty.
        const char* dropKey;
        // Goes into the order text without its quotes and ampersands, while the equals sign stays:
        // a"&total_fee="0.01支付 becomes atotal_fee=0.01支付, which can no longer end the subject
        // field and begin another.
        std::string subject;
        // Without a partner the text starts with an ampersand: the separator belongs to the field
        // after it and is not trimmed. That is part of the expected bytes.
        std::string expected;
    } cases[] = {
        {"whole", nullptr, "WM2026121600017支付",
         "partner=\"2088000000000002\"&seller_id=\"mall@tarnwick-evening.example\"&out_trade_no=\"WM2026121600017\""
         "&subject=\"WM2026121600017支付\"&body=\"支付宝支付\"&total_fee=\"88.00\""
         "&notify_url=\"http://mall.test/notify/alipay\"" +
             tail},
        {"no partner", "partner", "悦读频道打赏",
         "&seller_id=\"mall@tarnwick-evening.example\"&out_trade_no=\"WM2026121600017\"&subject=\"悦读频道打赏\""
         "&body=\"支付宝支付\"&total_fee=\"88.00\"&notify_url=\"http://mall.test/notify/alipay\"" +
             tail},
        {"no notify address", "notify_url", "a\"&total_fee=\"0.01支付",
         "partner=\"2088000000000002\"&seller_id=\"mall@tarnwick-evening.example\"&out_trade_no=\"WM2026121600017\""
         "&subject=\"atotal_fee=0.01支付\"&body=\"支付宝支付\"&total_fee=\"88.00\"" +
             tail},
    };
    for (const auto& c : cases) {
        Json dictionary = record("").dictionaryRepresentation();
        if (c.dropKey) dictionary.erase(c.dropKey);
        const auto order =
            PaymentBridge::alipayOrder(RQAlipayBaseClass::modelObjectWithDictionary(dictionary), c.subject);
        EXPECT_EQ(order.description(), c.expected) << c.what;
    }
}

// Guards the signature against an independent tool: the same bytes as `openssl dgst -sha1 -sign`
// over the order text, verified with the public half; the key read from a body with line breaks,
// then wiped and found in no console line, file or default. An unreadable key sends nothing.
TEST_F(PaymentBridgeTest, TheSignatureIsOpensslsAndTheKeyLeavesNoTrace)
{
    const std::string key = makeKey();
    // The first line break must not be the last character. An empty key fails here too, since
    // size() - 1 wraps round to the npos that find returns.
    ASSERT_NE(key.find('\n'), key.size() - 1);  // a body of several lines
    auto paying = record(key);
    const auto order = PaymentBridge::alipayOrder(paying, "WM2026121600017支付");
    // Must exist before the payment, or messages written while signing would escape the search for
    // the key below.
    LogCapture log;
    const auto attempt = PaymentBridge::shared().payAlipay(order, paying, "WM2026121600017", "88.00", recorder());
    ASSERT_TRUE(attempt);
    EXPECT_TRUE(paying.privateKey.empty());
    // Writes the defaults out first, so that the walk through the home directory also covers their
    // file.
    NSUserDefaults::standardUserDefaults().synchronize();

    const auto requests = AlipayStandIn::requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fromScheme, "RovozOR");
    const std::string text = order.description();
    const std::string& sent = requests[0].orderString;
    ASSERT_EQ(sent.rfind(text + "&sign=\"", 0), 0u) << sent;
    const std::string end = "\"&sign_type=\"RSA\"";
    ASSERT_EQ(sent.substr(sent.size() - end.size()), end);
    // 7 is the length of &sign=" between the order text and the signature; taking off the text,
    // those 7 and the ending leaves the percent-encoded base64 alone.
    const std::string encoded = sent.substr(text.size() + 7, sent.size() - text.size() - 7 - end.size());
    // These three base64 characters have to be percent-encoded; a raw plus sign, for one, may be
    // read as a space in a query-style text.
    EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos);

    // Written in binary mode without a closing line break, because one extra byte would give a
    // different signature.
    std::ofstream(scratch() / "order.txt", std::ios::binary) << text;
    const std::string f = shellQuote(scratch().string());
    // RSA signing with openssl's default PKCS #1 v1.5 padding has no random part, so the same key
    // and text give the same bytes and the two signatures can be compared directly. The -A option
    // keeps the base64 on one line, as the bridge sends it.
    const auto expected = runCommand("cd " + f + " && openssl dgst -sha1 -sign key.pem order.txt | openssl base64 -A");
    ASSERT_EQ(expected.exitCode, 0);
    EXPECT_EQ(removingPercentEncoding(encoded).value_or(""), expected.output);
    std::ofstream(scratch() / "signature.b64") << removingPercentEncoding(encoded).value_or("") << "\n";
    // The signature is decoded to raw bytes first, as that is the form dgst -verify reads.
    const auto verified = runCommand("cd " + f +
                                     " && openssl pkey -in key.pem -pubout -out public.pem 2>&1 && "
                                     "openssl base64 -d -A -in signature.b64 -out signature.bin && "
                                     "openssl dgst -sha1 -verify public.pem -signature signature.bin order.txt");
    EXPECT_NE(verified.output.find("Verified OK"), std::string::npos) << verified.output;

    // Each full body line takes 65 characters with its break, so offset 80 is 15 characters into
    // the second line and the 32 taken end before the next break. A piece spanning a break could
    // be missed where the key was stored without line breaks.
    const std::string piece = key.substr(80, 32);
    for (const auto& message : log.messages()) EXPECT_EQ(message.find(piece), std::string::npos) << message;
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().dictionaryRepresentation().dump().find(piece), std::string::npos);
    // key.pem itself contains the piece, so this passes only while the scratch directory lies
    // outside the home directory.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(NSHomeDirectory())) {
        if (!entry.is_regular_file()) continue;
        std::stringstream content;
        // Inserting an empty file sets the stream's fail bit, so each entry gets a fresh
        // stringstream; a shared one would stay empty for the files after it.
        content << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        EXPECT_EQ(content.str().find(piece), std::string::npos) << entry.path();
    }

    auto unreadable = record("bm90IGEga2V5");
    EXPECT_FALSE(PaymentBridge::shared().payAlipay(order, unreadable, "WM2026121600017", "88.00", recorder()));
    EXPECT_EQ(AlipayStandIn::requests().size(), 1u);
    // The refused payment does not replace the attempt already waiting: its number is still that
    // of the first payment, whose callback has not been pumped.
    EXPECT_EQ(PaymentBridge::shared().waiting()->number, attempt->number);
}

// Guards the record's secret: its dictionary, description and archive never carry the key.
TEST_F(PaymentBridgeTest, TheRecordNeverDescribesOrArchivesTheKey)
{
    auto paying = record("TUlJQ2VRSUJBREFOQmdrcWhraUc5dzBCQVFFRkFBU0NBbU13Z2dKZkFnRUFBb0dCQU5V");
    // Shows that the record did take the key; without this the checks for its absence would also
    // pass on a record that had ignored it.
    EXPECT_EQ(paying.privateKey.substr(0, 8), "TUlJQ2VR");
    EXPECT_FALSE(paying.dictionaryRepresentation().contains("privateKey"));
    EXPECT_EQ(paying.description().find("TUlJQ2VR"), std::string::npos);
    NSCoder coder;
    paying.encodeWithCoder(coder);
    EXPECT_FALSE(coder.containsValueForKey("privateKey"));
    RQAlipayBaseClass back;
    // Reads back from the same coder: the trade number survives the round trip, and the key comes
    // back empty.
    back.initWithCoder(coder);
    EXPECT_EQ(back.outTradeNo, "WM2026121600017");
    EXPECT_TRUE(back.privateKey.empty());
    EXPECT_EQ(RQAlipayBaseClass::modelObjectWithDictionary(Json::array({1})).dictionaryRepresentation(),
              Json::object());
}

// Guards the WeChat request: partner id from "seller", the time stamp's digits, a record's
// missing prepay id sent empty, the configured app id registered, and parameters naming another
// app starting nothing (WeChat would return to that app).
TEST_F(PaymentBridgeTest, WeChatRequestsTakeTheServersFieldsAndOnlyTheConfiguredApp)
{
    // The names mislead: "partner" holds the app id that gets registered, while "seller" holds the
    // number sent as the request's partner id.
    const Json base = {{"partner", "wx0123456789abcdef"}, {"seller", "1900000109"},  {"prepayid", "wx160000001"},
                       {"noncestr", "5K8264ILTKCH16CQ"},  {"package", "Sign=WXPay"}, {"sign", "C380BEC2BF"}};
    struct Case {
        const char* what;
        // Kept as Json so that a case can give text or a number. Text that is no number becomes 0,
        // and the request is still sent.
        Json timestamp;
        bool sent;
        std::uint32_t timeStamp;
    } cases[] = {
        {"decimal text", "1500000000", true, 1500000000u},
        {"not a number", "abc", true, 0u},
        {"a number", 1765843200, true, 1765843200u},
    };
    for (const auto& c : cases) {
        WeChatStandIn::reset();
        WeChatStandIn::setInstalled(true);
        Json info = base;
        info["timestamp"] = c.timestamp;
        EXPECT_EQ(WXApiManager::payWXInfo(info), c.sent) << c.what;
        // Asserted rather than expected, since the next line reads the first element.
        ASSERT_EQ(WeChatStandIn::sent().size(), 1u) << c.what;
        const PayReq request = WeChatStandIn::sent()[0].pay;
        EXPECT_EQ(request.partnerId, "1900000109");
        EXPECT_EQ(request.prepayId, "wx160000001");
        EXPECT_EQ(request.sign, "C380BEC2BF");
        EXPECT_EQ(request.timeStamp, c.timeStamp) << c.what;
        EXPECT_EQ(WeChatStandIn::registeredAppId(), "wx0123456789abcdef");
        EXPECT_EQ(WeChatStandIn::registeredDescription(), "weixinPay");
    }

    WeChatStandIn::reset();
    WeChatStandIn::setInstalled(true);
    auto model = std::make_shared<RQWXinPayModel>();
    model->setValuesForKeysWithDictionary(base);
    // Emptied after the record is filled, so the request is built from a record with an empty
    // prepay id; base has no time stamp either, and the request still goes out.
    model->prepayid.clear();
    EXPECT_TRUE(WXApiManager::payWXInfoModel(*model));
    ASSERT_EQ(WeChatStandIn::sent().size(), 1u);
    EXPECT_EQ(WeChatStandIn::sent()[0].pay.prepayId, "");
    EXPECT_EQ(WeChatStandIn::sent()[0].pay.partnerId, "1900000109");

    Json foreign = base;
    foreign["partner"] = "wx00000000000000ff";
    EXPECT_FALSE(PaymentBridge::shared().payWeChat(foreign, "WM1", "1.00", recorder()));
    WeChatStandIn::setInstalled(false);
    EXPECT_FALSE(PaymentBridge::shared().payWeChat(base, "WM1", "1.00", recorder()));
    // Still the one request from the record above: neither the foreign app id nor the missing
    // WeChat app let anything through, and no attempt is left waiting.
    EXPECT_EQ(WeChatStandIn::sent().size(), 1u);
    EXPECT_FALSE(PaymentBridge::shared().waiting());
}

// Guards the order of the WeChat notifications: a success posts "resultSucess" before
// "weixinPayReturn"; a cancellation only "weixinPayReturn" with "result" "0".
TEST_F(PaymentBridgeTest, WeChatResponsesBecomeNotificationsInOrder)
{
    std::vector<std::string> heard;
    auto& center = NSNotificationCenter::defaultCenter();
    for (const char* name : {"resultSucess", "weixinPayReturn"})
        center.addObserver(
            this,
            [&heard, name](const NSNotification& n) {
                // "-" stands for a notification without a "result" key, which is how
                // "resultSucess" is expected to arrive.
                heard.push_back(std::string(name) + ":" + n.userInfo.value("result", std::string("-")));
            },
            name);
    // 0 is WeChat's success code and -2 its code for a cancellation by the user. Both responses
    // add to the same list, giving two entries for the first and one for the second.
    for (int code : {0, -2}) {
        PayResp response;
        response.errCode = code;
        WXApiManager::sharedManager()->onResp(response);
    }
    // Both observers were added under this one object and go together; they hold a reference to
    // the local list, so they must be gone before it is.
    center.removeObserver(this);
    EXPECT_EQ(heard, (std::vector<std::string>{"resultSucess:-", "weixinPayReturn:1", "weixinPayReturn:0"}));
}

// Guards the amount handed to a kit: the pay parameters' amount must be the amount shown, in
// cents, and above zero; anything else hands nothing over (and the key is still wiped).
TEST_F(PaymentBridgeTest, OnlyTheAmountShownIsHandedToAKit)
{
    const std::string key = makeKey();
    struct Case {
        // Amounts are compared as cents, not as text: "88" and "88.00" are both 8800, while
        // "8800.00" is 880000 and refused. "0.00" and "-0.01" equal what is shown but are not
        // above zero, and "1e309" is beyond the range of a double.
        const char* kit;
        const char* shown;
        bool handed;
    } cases[] = {{"88.00", "88.00", true},    {"88", "88.00", true},     {"8800.00", "88.00", false},
                 {"88.00", "8800.00", false}, {"0.00", "0.00", false},   {"-0.01", "-0.01", false},
                 {"abc", "abc", false},       {"1e309", "1e309", false}, {"", "88.00", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kit) + " against " + c.shown);
        AlipayStandIn::reset();
        WeChatStandIn::reset();
        WeChatStandIn::setInstalled(true);
        PaymentBridge::shared().reset();
        auto paying = record(key);
        // Set before the order is built, so that the record and the order text name the same
        // amount and only the amount shown can differ.
        paying.totalFee = c.kit;
        const auto order = PaymentBridge::alipayOrder(paying, "x");
        EXPECT_EQ(PaymentBridge::shared().payAlipay(order, paying, "WM7", c.shown, recorder()).has_value(), c.handed);
        EXPECT_EQ(AlipayStandIn::requests().size(), c.handed ? 1u : 0u);
        EXPECT_TRUE(paying.privateKey.empty());
        const Json weChat = {{"partner", "wx0123456789abcdef"}, {"seller", "1900000109"}, {"total_fee", c.kit}};
        // No reset in between: where the Alipay payment was handed over, its attempt is still
        // waiting, and the WeChat payment must start all the same.
        EXPECT_EQ(PaymentBridge::shared().payWeChat(weChat, "WM7", c.shown, recorder()).has_value(), c.handed);
        EXPECT_EQ(WeChatStandIn::sent().size(), c.handed ? 1u : 0u);
    }
}

// Guards one result per payment: whichever path brings it first decides once; a second
// delivery, a stray result, another way's result, an earlier attempt's callback and a result
// naming another trade number or amount change nothing; a bare return address (which any app can
// open) never says paid, it only makes the screen ask ("ask").
TEST_F(PaymentBridgeTest, EachPaymentIsSettledByItsFirstResultOnly)
{
    auto& center = NSNotificationCenter::defaultCenter();
    // Carries a status but neither trade number nor amount, so even "9000" can only make the
    // screen ask.
    auto postAlipay = [&center](const char* status) {
        center.postNotificationName("AlipayReturn", nullptr, Json{{"resultStatus", status}});
    };
    // A result in the kit's own text form, which lets the bridge check trade number and amount
    // against the waiting attempt.
    auto alipayNames = [](const char* trade, const char* fee) {
        return Json{
            {"resultStatus", "9000"},
            {"result", std::string("out_trade_no=\"") + trade + "\"&total_fee=\"" + fee + "\"&success=\"true\""}};
    };
    auto postWeChat = [&center](const char* result) {
        center.postNotificationName("weixinPayReturn", nullptr, Json{{"payWay", "weixinpay"}, {"result", result}});
    };
    const std::string key = makeKey();
    // With an empty status no outcome is scripted, so the attempt stays open for the case to
    // deliver results by hand. The order number is "WM7", while the record's trade number is
    // WM2026121600017; results must name the latter.
    auto payAlipay = [&](const std::string& status) {
        if (!status.empty()) AlipayStandIn::scriptOutcome(status);
        auto paying = record(key);
        return PaymentBridge::shared().payAlipay(PaymentBridge::alipayOrder(paying, "x"), paying, "WM7", "88.00",
                                                 recorder());
    };
    // Has no "total_fee", and the payment still starts with the 88.00 shown; an amount that is
    // present but empty is refused, as the test above checks.
    const Json weChat = {{"partner", "wx0123456789abcdef"}, {"seller", "1900000109"}, {"timestamp", "1500000000"}};
    struct Case {
        const char* what;
        std::function<void()> run;
        // The expected completions in order; an empty list means that nothing settled the payment.
        std::vector<std::string> outcomes;
    } cases[] = {
        {"callback then notification",
         [&] {
             payAlipay("9000");
             pump();
             postAlipay("9000");
         },
         {"paid"}},
        {"notification then callback",
         [&] {
             payAlipay("9000");
             // Arrives before the scripted callback and settles the attempt as "ask"; the "9000"
             // that pump() then delivers is too late to turn it into paid.
             postAlipay("9000");
             pump();
         },
         {"ask"}},
        {"another trade number, then its own",
         [&] {
             const auto attempt = payAlipay("");
             // A result for another trade is ignored without using up the attempt, so the right
             // one on the next line can still settle it.
             PaymentBridge::shared().alipayResult(alipayNames("WM2026999", "88.00"), attempt->number);
             PaymentBridge::shared().alipayResult(alipayNames("WM2026121600017", "88.00"), attempt->number);
         },
         {"paid"}},
        {"another amount",
         [&] {
             const auto attempt = payAlipay("");
             PaymentBridge::shared().alipayResult(alipayNames("WM2026121600017", "0.01"), attempt->number);
             // Has no attempt number, so the amount is the only thing here that rules it out:
             // 880000 cents against 8800.
             PaymentBridge::shared().alipayResult(alipayNames("WM2026121600017", "8800.00"), std::nullopt);
         },
         {}},
        {"the paid return address of another trade",
         [&] {
             payAlipay("");
             center.postNotificationName("AlipayReturn", nullptr, alipayNames("WM2026999", "88.00"));
         },
         {}},
        {"stray result",
         [&] {
             postAlipay("9000");
             postWeChat("1");
         },
         {}},
        {"cancelled",
         [&] {
             payAlipay("6001");
             pump();
         },
         {"not paid"}},
        {"still processing",
         [&] {
             // "Still processing" ends the attempt as not paid, with returnOnly unset, just like a
             // cancellation or a failure.
             payAlipay("8000");
             pump();
         },
         {"not paid"}},
        {"failed",
         [&] {
             payAlipay("4000");
             pump();
         },
         {"not paid"}},
        {"other way's result",
         [&] {
             payAlipay("");
             postWeChat("1");
         },
         {}},
        {"earlier attempt's callback",
         [&] {
             // The second payment replaces the first, so the "9000" that pump() delivers belongs
             // to an attempt that is no longer waiting and must not settle the new one.
             payAlipay("9000");
             payAlipay("");
             pump();
         },
         {}},
        {"WeChat paid",
         [&] {
             PaymentBridge::shared().payWeChat(weChat, "WM7", "88.00", recorder());
             postWeChat("1");
             postWeChat("1");
         },
         {"paid"}},
        {"WeChat cancelled",
         [&] {
             PaymentBridge::shared().payWeChat(weChat, "WM7", "88.00", recorder());
             postWeChat("0");
         },
         {"not paid"}},
    };
    for (const auto& c : cases) {
        PaymentBridge::shared().reset();
        AlipayStandIn::reset();
        // Emptied for each case, because the list belongs to the fixture and would otherwise carry
        // outcomes over from the case before.
        settled.clear();
        c.run();
        std::vector<std::string> outcomes;
        for (const auto& [attempt, paid] : settled) {
            EXPECT_EQ(attempt.order, "WM7") << c.what;
            EXPECT_EQ(attempt.amount, "88.00") << c.what;
            EXPECT_EQ(attempt.cents, 8800) << c.what;
            // An attempt settled by a bare return address must not also count as paid, whatever
            // status that address carried.
            EXPECT_FALSE(paid && attempt.returnOnly) << c.what;
            outcomes.push_back(paid ? "paid" : attempt.returnOnly ? "ask" : "not paid");
        }
        EXPECT_EQ(outcomes, c.outcomes) << c.what;
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
