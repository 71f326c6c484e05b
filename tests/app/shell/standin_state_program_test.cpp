// The nearwell program headless against a stand-in that keeps its state in a file: a new member
// registers, signs in with its own password, likes and comments on an article, subscribes to an
// institution, buys a goods with a coupon, shipped to an address of its own (it has none of the
// fixture member's), and pays, and "查看订单" shows the order paid with the option chosen; it likes
// a show post (26 -> 27) and publishes one with a picture of its own; after the app and the
// stand-in start again on the same file, the member signs in again and finds the like, the comment,
// the subscription, the address, the order paid, the post's like and its own post.
#include <fstream>
#include <sstream>

#include "standin/server.hpp"
#include "tests/support/build_paths.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Past the first run's guide to the news tab.
// The local channel's first article, scrolled to its like button ("41" before the member's like).
constexpr const char* kLocalArticle = R"(tap 96 85
wait 1
idle
tap 160 310
idle
wait 2
expect 本地新闻：社区食堂开到家门口
drag 160 480 160 80
wait 1
idle
)";

// From the news tab to the first institution of "公安政法" in the government tab's "机构列表".
constexpr const char* kPoliceInstitution = R"(tap 96 543
wait 2
idle
tap 266 82
wait 1
idle
tap 40 124
wait 2
idle
expect 市公安局
tap 200 139
wait 2
idle
expect 官方资讯
)";

constexpr const char* kPastTheGuide = R"(idle
drag 300 300 20 300
drag 300 300 20 300
drag 300 300 20 300
wait 0.5
tap 160 300
wait 2
expect 新闻
)";

// Registration: the number, the stand-in's code, the member's own password.
constexpr const char* kRegister = R"(screen LoginViewController
wait 1
tap 60 349
wait 1
expect 会员注册
tap 160 104
type 13700001234
tap 258 154
idle
wait 1
tap 110 154
type 246810
tap 160 204
type own-pass-1
tap 160 344
idle
wait 0.5
expect 您的推荐码为：TW60001
tap 160 344
wait 1
)";

// The coupon centre's 10-yuan coupon (全场通用, from 99 yuan: it takes off any goods), the second
// row, taken; its pop-up closed.
constexpr const char* kTakeACoupon = R"(screen GetCouponViewController
wait 2
idle
expect 领优惠券
expect 全场通用 满99元使用
tap 160 410
wait 1
idle
expect 领取成功
tap 160 329
wait 0.5
tap 22 42
wait 1
idle
)";

// The login screen with the member's number (the registered one's by default) and a password.
std::string signIn(const std::string& password, const std::string& mobile = "13700001234")
{
    return "screen LoginViewController\nwait 1\ntap 160 174\ntype " + mobile + "\ntap 160 229\ntype " + password +
           "\ntap 160 309\nidle\nwait 2\n";
}

class StandinStateProgramTest : public PlatformTest {
protected:
    struct Run {
        int exitCode = -1;
        std::string err;
    };
    // Runs the program headless with a script against a stand-in on the state file, on a home of
    // its own.
    Run run(const std::string& name, const std::string& script)
    {
        standin::StandinServer::Options options;
        options.stateFile = scratch() / "standin-state.sqlite";
        // The code the registration script types.
        options.smsCode = "246810";
        standin::StandinServer server(options);
        EXPECT_TRUE(server.start());
        const auto file = scratch() / (name + ".txt");
        std::ofstream(file) << script;
        const auto errFile = scratch() / (name + "-stderr.txt");
        const auto shots = scratch() / (name + "-shots");
        std::filesystem::create_directories(shots);
        auto result = runCommand(shellQuote(NEARWELL_PROGRAM) + " --headless --script " + shellQuote(file.string()) +
                                 " --shots " + shellQuote(shots.string()) + " --home " +
                                 shellQuote((scratch() / (name + "-home")).string()) + " --api " + server.base() +
                                 " --push 127.0.0.1:" + std::to_string(server.pushPort()) + " 2>" +
                                 shellQuote(errFile.string()));
        server.stop();
        std::ifstream in(errFile);
        std::stringstream err;
        err << in.rdbuf();
        return {result.exitCode, err.str()};
    }
};

TEST_F(StandinStateProgramTest, WhatANewMemberDoesIsStillThereAfterARestart)
{
    std::string first = std::string(kPastTheGuide) + kRegister;
    // The member's own password signs in.
    first += signIn("own-pass-1") + "expect 头条\n";
    // A like (41 -> 42), a comment (15 -> 16 in the comment bar) and a subscription.
    first += std::string(kLocalArticle) + R"(expect 41
tap 160 90
idle
wait 1
expect 42
tap 140 543
wait 0.5
type 社区食堂明天见
wait 0.5
tap 276 322
wait 2
idle
expect 16
tap 25 42
wait 1
idle
)" + kPoliceInstitution + R"(expect +订阅
tap 287 43
idle
wait 0.3
expect 订阅成功
expect -退订
wait 1
)";
    // The order with the 10-yuan coupon the member took, priced by the stand-in: 227.80 - 10.00.
    first += std::string(kTakeACoupon) + R"(screen KWAdViewController {"URL": "{{base}}/static/ad-page.html"}
wait 3
idle
expect 立即下单
wait 2
tap 60 424
wait 2
idle
expect 确认订单
expect 您还没有收货地址，点击添加
tap 160 100
wait 1
idle
tap 160 528
wait 1
idle
tap 160 84
type 江小帆
tap 160 129
type 13700001234
tap 160 174
wait 1
idle
tap 292 390
wait 1
idle
tap 160 219
type 江东北路8号
tap 292 336
wait 0.5
tap 160 538
wait 2
idle
expect 浙江省杭州市上城区江东北路8号
tap 160 100
wait 1
idle
expect 收件人：江小帆
drag 160 450 160 100
wait 1
idle
tap 160 377
wait 1
idle
tap 160 120
wait 0.5
tap 270 43
wait 1
idle
expect -￥10.00
tap 270 543
wait 2
idle
expect 合计：￥217.80
kit alipay 9000
tap 270 543
wait 1
idle
expect 您的包裹已整装待发~
tap 90 224
wait 2
idle
expect 商城订单
expect 待发货
expect 规格：250g
expect ￥217.80
screen QJShowmeDetailViewController {"id": 501}
wait 3
idle
expect 26
tap 234 280
wait 1
idle
expect 27
screen QJShowmePublishViewController
wait 1
idle
tap 160 140
type 江边的早霞
tap 46 271
wait 1
idle
kit picker )" +
             std::string(NEARWELL_SOURCE) + R"(/standin/data/pictures/art-greenway.jpg
tap 160 467
wait 1
idle
tap 293 42
wait 2
idle
)";
    Run before = run("first", first);
    ASSERT_EQ(before.exitCode, 0) << before.err;

    // A new app on a new home, a new stand-in on the same file: the member's password still signs
    // in, the article keeps the like and the comment (the newest in its list), the institution the
    // subscription, "我的订单"'s 待发货 holds the paid order, and the wallet, still empty, has the
    // payment in its records.
    std::string second = kPastTheGuide + signIn("own-pass-1") + "expect 头条\n" + kLocalArticle + R"(expect 42
expect 16
tap 295 543
idle
wait 1
drag 160 480 160 300
wait 1
idle
expect 社区食堂明天见
tap 25 42
wait 1
tap 25 42
wait 1
idle
)" + kPoliceInstitution + R"(expect -退订
tap 27 42
wait 1
tap 26 41
wait 1
idle
tap 288 543
wait 1
idle
tap 160 367
wait 1
idle
expect 商城订单
tap 160 89
wait 1
idle
tap 133 86
wait 1
idle
drag 160 450 160 100
wait 1
idle
expect ￥217.80
tap 22 42
wait 1
tap 22 42
wait 1
idle
tap 160 422
wait 1
idle
expect ￥0.00
tap 276 42
wait 1
idle
expect 商城消费
expect -217.80
screen UserAddressListVC
wait 1
idle
expect 浙江省杭州市上城区江东北路8号
screen QJShowmeDetailViewController {"id": 501}
wait 3
idle
expect 27
screen RQPersonDynamicVC
wait 2
idle
expect 江边的早霞
expect 发表了我秀
)";
    Run after = run("second", second);
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// A new member's rewards: the day's sign-in (the second visit reads "今日已签到"), a good its gold
// does not reach, a coupon from the centre in "我的优惠券" and a family account; after the app
// and the stand-in start again on the same file the day stays signed with its gold, the coupon is
// there, and the family account opens as the one already made.
TEST_F(StandinStateProgramTest, ANewMembersRewardsAreStillThereAfterARestart)
{
    // The me tab's "签到" (the bar's right button) opens the month.
    const std::string signInPage = R"(tap 288 543
wait 1
idle
tap 288 42
wait 1
idle
)";
    const std::string back = "tap 22 42\nwait 1\nidle\n";
    const std::string myCoupon = "screen MyCouponsViewController\nwait 2\nidle\nexpect 优惠码：WB9102\n";
    std::string first = std::string(kPastTheGuide) + kRegister + signIn("own-pass-1") + "expect 头条\n" + signInPage +
                        R"(expect 点击签到
expect 当前金币：0
tap 160 169
wait 3
idle
expect 获得5金币
expect 当前金币：5
tap 160 400
wait 0.5
)" + back + "tap 288 42\nwait 1\nidle\nexpect 今日已签到\n" + back +
                        R"(screen GoldDetailsViewController {"dataDic": {"id": 48302}, "intShare": 1}
wait 2
idle
expect 城东烘焙蛋糕兑换券
expect 金币不足
)" + back + kTakeACoupon + myCoupon + R"(screen FamilyNewViewController {"ISTwoPop": 1}
wait 1
idle
tap 160 372
wait 1
tap 92 345
wait 1
idle
expect 家庭金币: 0 金币
)";
    Run before = run("rewards-first", first);
    ASSERT_EQ(before.exitCode, 0) << before.err;

    std::string second = std::string(kPastTheGuide) + signIn("own-pass-1") + "expect 头条\n" + signInPage +
                         "expect 今日已签到\n" + back + R"(tap 40 257
wait 2
idle
expect 5金币
)" + back + myCoupon + back + R"(tap 280 257
wait 2
idle
expect 家庭金币: 0 金币
)";
    Run after = run("rewards-second", second);
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// A new member opens a family account from the me tab's "亲情账户": back from the family just
// opened lands on the me tab (before, on the "开通家庭账户" screen left underneath), and "亲情账户"
// opens that family at once (it offered "开通家庭账户" again until the app started anew); once the
// member has quit it ("退出家庭账户", x 160 y 444), "亲情账户" offers a new one.
TEST_F(StandinStateProgramTest, AFamilyAccountJustOpenedIsTheMembersAtOnce)
{
    // Back to the me tab and its "亲情账户".
    const std::string backToTheShortcut = "tap 26 42\nwait 1\nidle\nexpect 亲情账户\ntap 280 257\nwait 1\nidle\n";
    const std::string script = std::string(kPastTheGuide) + kRegister + signIn("own-pass-1") + R"(expect 头条
tap 288 543
wait 1
idle
tap 280 257
wait 1
idle
expect 开通家庭账户
tap 160 372
wait 1
expect 立即开通家庭账户?
tap 92 345
wait 1
idle
expect 您还可以添加3名家庭成员
)" + backToTheShortcut + R"(expect 家庭账户
expect 您还可以添加3名家庭成员
tap 160 444
wait 1
expect 确定退出当前家庭账户?
tap 92 314
wait 1
idle
expect 开通家庭账户
)" + backToTheShortcut + "expect 开通家庭账户\n";
    Run result = run("family", script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

// Before: the article's 活动报名表 answered a signed-in member "请登录后报名。". The fixture member
// opens the sign-up from the square's 活动 list, fills in the article's form and is signed up once;
// the form and the sign-up list count it, also when the app and the stand-in start again.
TEST_F(StandinStateProgramTest, AMemberSignsUpFromTheArticleAndTheListsCountIt)
{
    // The 活动 list's sign-up card (the second, y 285-495) opens the article; its form lies below the
    // body (姓名 y 349, 手机号 y 413 once dragged up; "提交报名" y 299 after a second drag).
    const std::string toTheForm = R"(screen RQActivityViewController
wait 2
idle
expect 河堤路冬季长跑报名
tap 160 390
wait 2
idle
expect 报名｜河堤路冬季长跑
drag 160 450 160 100 1.0
wait 1
idle
)";
    const std::string first = std::string(kPastTheGuide) + signIn("tw123456", "13812345678") + toTheForm +
                              R"(expect 已参与12人
tap 160 349
type 江小帆
tap 160 413
type 13812345678
tap 160 288
wait 1
drag 160 450 160 300 1.0
wait 1
idle
tap 160 299
wait 2
idle
expect 报名成功！活动前一天将短信通知您。
expect 已参与13人
)";
    Run before = run("signup-first", first);
    ASSERT_EQ(before.exitCode, 0) << before.err;

    const std::string second = std::string(kPastTheGuide) + signIn("tw123456", "13812345678") + toTheForm +
                               R"(expect 您已报名：江小帆，同行0人。
expect 已参与13人
open tqvb://open?type=enrolllist&id=0
wait 2
idle
expect 已参与13/剩余37
)";
    Run after = run("signup-second", second);
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// Before: the e-paper's "A04 版：文体 ›" did nothing (a tap on a link inside a heading found only
// the heading) and its header said 今日16版 over four pages. The news bar's e-paper item (x 292,
// shown after a launch has stored the server's switch) opens the e-paper: 今日4版; dragged up, its
// "A04 版：文体 ›" (x 80 y 490) opens that page.
TEST_F(StandinStateProgramTest, TheEpapersPageLinkOpensItsPage)
{
    const std::string script = std::string(kPastTheGuide) + R"(relaunch
idle
wait 9
tap 292 42
wait 2
idle
expect 塔恩威克晚报 电子版
expect 今日4版
drag 160 450 160 250 1.0
wait 3
idle
tap 80 490
wait 2
idle
expect 青少年足球联赛决赛今晚开踢 体育中心座无虚席
)";
    Run result = run("epaper", script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

// Before: the 活动 list offered only the ended 地铁三号线 survey; the running 供暖 survey was reached
// only by an address. Dragged up, the list shows both; the running one (its picture y 125-275)
// opens its page, which asks a guest to sign in before answering.
TEST_F(StandinStateProgramTest, TheActivitiesListCarriesTheRunningSurvey)
{
    const std::string script = std::string(kPastTheGuide) + R"(screen RQActivityViewController
wait 2
idle
drag 160 450 160 150 1.0
wait 1
idle
expect 市民冬季供暖满意度调查
expect 地铁三号线开通后出行调查
tap 160 220
wait 2
idle
expect 请根据今冬家中实际情况填写
expect 登录后答题
)";
    Run result = run("activities", script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

// Before: a guest filled in the canteen article's whole 活动报名表 and only then read "请登录后报名。",
// with no way to sign in from there. The guest reads it before any form, with "登录后报名"
// (y 143 once dragged up), which opens the login screen; signed in, the member finds the form
// (姓名 y 130, 手机号 y 195, "提交报名" y 305) and signs up.
TEST_F(StandinStateProgramTest, AGuestIsAskedToSignInBeforeTheSignUpForm)
{
    const std::string script = std::string(kPastTheGuide) + R"(screen DOVuzaDetailViewController {"newsId": 201}
wait 2
idle
drag 160 480 160 180
wait 1
idle
expect 请登录后报名。
tap 160 143
wait 1
idle
expect 会员登录
tap 160 174
type 13812345678
tap 160 229
type tw123456
tap 160 309
idle
wait 2
expect 提交报名
tap 160 130
type 林小溪
tap 160 195
type 13812345678
tap 40 229
wait 1
idle
tap 160 305
wait 2
idle
expect 报名成功！活动前一天将短信通知您。
expect 已参与1人
)";
    Run result = run("signup-guest", script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
