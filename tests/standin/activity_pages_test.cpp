// The vote, survey and sign-up pages as a member meets them: opened in a web view from the stand-in
// with the id the app gives its own hosts' pages, answered by taps and typing, and kept by the
// stand-in (one vote, one set of answers, one sign-up per member).
#include <gtest/gtest.h>

#include <string>

#include "api/cipher/request_signing.hpp"
#include "api/cipher/tq_3des_encrypt.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/screen_host.hpp"
#include "platform/ui/window.hpp"
#include "platform/web/web_view.hpp"
#include "standin/signed_fields.hpp"
#include "tests/support/standin_session.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class FinishCounter : public UIWebViewDelegate {
public:
    int finished = 0;
    void webViewDidFinishLoad(UIWebView&) override { ++finished; }
    void didFailLoadWithError(UIWebView&, const HttpError&) override { ++finished; }
};

class ActivityPagesTest : public StandinFixture<UiTest> {
protected:
    void SetUp() override
    {
        StandinFixture<UiTest>::SetUp();
        web = UIView::make<UIWebView>(CGRectMake(0, 0, 320, 568));
        loads = std::make_shared<FinishCounter>();
        web->setDelegate(loads);
        window->addSubview(web);
    }
    void TearDown() override
    {
        web.reset();
        StandinFixture<UiTest>::TearDown();
    }

    // The member's id as the app adds it to its own hosts' pages.
    static std::string token(const std::string& member)
    {
        return TQ3DESEncrypt::encrypt(member, standin::requestKeyFromEnvironment());
    }
    std::string page(const std::string& name) const { return server->base() + "/static/" + name; }

    // A signed call of the news API, as the app sends it, and its answer.
    Json call(const std::string& method, const Json& parameters) const
    {
        const std::string key = standin::requestKeyFromEnvironment();
        const auto params = api::encryptParams(parameters.dump(), key);
        HttpRequest request;
        request.method = "POST";
        request.url = server->address();
        request.body =
            formEncode({{"Method", method}, {"Params", *params}, {"Sign", api::signature(key, method, params)}});
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        const HttpResult answer = sendSynchronousRequest(request);
        return answer.response ? Json::parse(answer.response->body, nullptr, false) : Json();
    }
    // A member registered now, as a new reader registers.
    std::string newMember(const std::string& mobile) const
    {
        call("set.sms.sendcode", {{"mobile", mobile}, {"type", "0"}});
        const Json made =
            call("set.member.register",
                 {{"mobile", mobile}, {"code", standinSmsCodeAt(server->address(), mobile)}, {"password", "pw2026"}});
        return made["data"][0]["userid"].dump();
    }
    // The first row of a list whose `field` is `value`.
    Json row(const std::string& method, const char* field, const Json& value) const
    {
        const Json list = call(method, Json::object());
        for (const auto& entry : list.value("data", Json::array()))
            if (entry.value(field, Json()) == value) return entry;
        return Json();
    }

    // Waits for the next load to finish (a page the member sent, or one asked for).
    void awaitLoad(int before)
    {
        ASSERT_TRUE(pumpUntil([&] { return loads->finished > before; })) << "the page did not come";
        pump();
    }
    void open(const std::string& address)
    {
        const int before = loads->finished;
        web->loadRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString(address)));
        awaitLoad(before);
    }
    std::string text() const { return web->document()->bodyText(); }
    bool shows(const std::string& words) const { return text().find(words) != std::string::npos; }

    // The control of the page: by id, or the input of that name and value.
    std::shared_ptr<HtmlNode> control(const std::string& name, const std::string& value = "") const
    {
        if (value.empty()) {
            if (auto byId = web->document()->elementById(name)) return byId;
        }
        for (const char* tag : {"input", "select", "button"})
            for (const auto& node : web->document()->elementsByTagName(tag))
                if (node->attributeValue("name") == name && (value.empty() || node->attributeValue("value") == value)) return node;
        return nullptr;
    }
    void tap(const std::shared_ptr<HtmlNode>& node)
    {
        ASSERT_TRUE(node);
        for (const auto& box : web->pageLayout()->boxes)
            if (box.kind == LayoutBox::Kind::Control && box.node == node) {
                const CGPoint at = CGPointMake(CGRectGetMidX(box.rect), CGRectGetMidY(box.rect) - web->scrollView()->contentOffset().y);
                input.fingerDown(at);
                input.fingerUp(at);
                pump();
                return;
            }
        FAIL() << "no box for the control";
    }
    // Sends a form body to the page as its form would, and waits for the answer.
    void postForm(const std::string& address, const std::string& body)
    {
        NSURLRequest sent = NSURLRequest::requestWithURL(*NSURL::URLWithString(address));
        sent.HTTPMethod = "POST";
        sent.HTTPBody = body;
        sent.setValue("application/x-www-form-urlencoded", "Content-Type");
        const int before = loads->finished;
        web->loadRequest(sent);
        awaitLoad(before);
    }
    // Taps a control that sends the page and waits for the answer.
    void send(const std::shared_ptr<HtmlNode>& button)
    {
        const int before = loads->finished;
        tap(button);
        awaitLoad(before);
    }

    std::shared_ptr<UIWebView> web;
    std::shared_ptr<FinishCounter> loads;
    ScreenInput input;
};

// Before: a token or id of no member voted, signed up and was counted for everyone.
TEST_F(ActivityPagesTest, OnlyMembersTheStandinKnowsVoteAndSignUp)
{
    const std::string stranger = "99999999";
    struct Case {
        const char* what;
        std::string address;
    };
    const Case cases[] = {
        {"a vote token", page("vote-elevator-plan.html?uid=" + token(stranger))},
        {"a sign-up token", page("signup-form.html?event=5601&uid=" + token(stranger))},
        {"a sign-up id", page("signup-form.html?event=5601&uid=" + stranger)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        postForm(c.address, "option=1&name=%E7%8E%8B%E4%BA%94&phone=13900000000&companions=0");
        EXPECT_TRUE(shows("登录后投票") || shows("请登录后报名。")) << text();
    }
    open(page("vote-elevator-result.html"));
    EXPECT_TRUE(shows("共2368人参与")) << text();
    EXPECT_EQ(row("get.active.list", "newsid", 5601)["applyNum"], 12);

    // A member the stand-in made now is counted.
    open(page("vote-elevator-plan.html?uid=" + token(newMember("13700004545"))));
    tap(control("option", "1"));
    send(control("vote"));
    EXPECT_TRUE(shows("共2369人参与")) << text();
}

// Before: only the fixture member's survey answer named a member; a new one read "登录后答题".
TEST_F(ActivityPagesTest, ANewMembersSurveyAndVoteAreMadeForIt)
{
    const std::string member = newMember("13700006767");
    struct Detail {
        const char* method;
        Json parameters;
        const char* shown;  // what the member's page offers
    };
    const Detail details[] = {
        {"get.survey.detial", {{"themeid", 7}, {"userid", member}}, "提交问卷"},
        {"get.vote.detail", {{"voteid", 31}, {"userid", member}}, "河西菜场（干净整洁）"},
    };
    for (const auto& detail : details) {
        SCOPED_TRACE(detail.method);
        const std::string address = call(detail.method, detail.parameters)["data"][0]["url"];
        ASSERT_NE(address.find("uid=" + member), std::string::npos) << address;
        // The app puts the member's token in place of the id it was given.
        std::string own = address;
        own.replace(own.find("uid=" + member) + 4, member.size(), token(member));
        open(own);
        EXPECT_TRUE(shows(detail.shown)) << text();
        EXPECT_FALSE(shows("登录后")) << text();
    }
    // A guest's answer names no member.
    EXPECT_TRUE(call("get.survey.detial", {{"themeid", 7}})["data"][0]["url"].get<std::string>().ends_with("uid="));
}

// Before: the lists kept the fixtures' counts whatever was voted, answered or signed up, the older
// market vote was drawn boxes, and the survey list ran a survey the activities list had ended.
TEST_F(ActivityPagesTest, TheListsCountWhatThePagesTake)
{
    const std::string uid = token(newMember("13700008989"));
    open(page("vote-market.html?uid=" + uid));
    tap(control("option", "2"));
    send(control("vote"));
    EXPECT_TRUE(shows("东门菜场（价格实惠）（我的选择）：512票")) << text();
    EXPECT_TRUE(shows("共1521人参与"));
    open(page("vote-elevator-plan.html?uid=" + uid));
    tap(control("option", "3"));
    send(control("vote"));
    open(page("survey-heating.html?uid=" + uid));
    tap(control("warmth", "能"));
    tap(control("repair", "当天"));
    send(control("send"));
    EXPECT_TRUE(shows("提交成功")) << text();
    open(page("signup-form.html?event=5601&uid=" + uid));
    tap(control("name"));
    input.typeText("江小帆", true);
    tap(control("phone"));
    input.typeText("13700008989", true);
    send(control("send"));
    EXPECT_TRUE(shows("已参与13人")) << text();

    struct Count {
        const char* list;
        const char* idField;
        Json id;
        const char* countField;
        Json count;
    };
    const Count counts[] = {
        {"get.activity.list", "id", 901, "totalcount", "2369"}, {"get.activity.list", "id", 902, "totalcount", "13"},
        {"get.vote.list", "voteid", 0, "votecount", 2369},      {"get.vote.list", "voteid", 31, "votecount", 1521},
        {"get.vote.list", "voteid", 33, "votecount", 0},        {"get.survey.list", "ThemeID", 7, "ThemeCount", 1289},
        {"get.survey.list", "ThemeID", 8, "ThemeCount", 530},   {"get.active.list", "newsid", 5601, "applyNum", 13},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(std::string(c.list) + " " + c.id.dump());
        EXPECT_EQ(row(c.list, c.idField, c.id)[c.countField], c.count);
    }
    // An activity in two lists is in the same state in both.
    EXPECT_EQ(row("get.survey.list", "jumpurl", row("get.activity.list", "id", 903)["jumpurl"])["stateinfo"],
              row("get.activity.list", "id", 903)["stateinfo"]);
}

// Before: the vote page printed the member's token and its 方案 and buttons did nothing.
TEST_F(ActivityPagesTest, AMemberVotesOnceAndSeesTheCounts)
{
    const std::string uid = token("10086");
    open(page("vote-elevator-plan.html?uid=" + uid));
    EXPECT_EQ(web->loadedHTML().find(uid), std::string::npos) << "the page never prints the member's token";
    EXPECT_TRUE(shows("方案二：一层二层不出资"));
    EXPECT_FALSE(shows("登录后投票"));

    tap(control("option", "2"));
    send(control("vote"));
    EXPECT_TRUE(shows("投票成功")) << text();
    EXPECT_TRUE(shows("方案二：一层二层不出资（我的选择）：572票"));
    EXPECT_TRUE(shows("共2369人参与"));
    EXPECT_TRUE(web->document()->elementsByTagName("form").empty());

    // A second vote, sent as the form would send it, is refused and counts nothing.
    postForm(page("vote-elevator-plan.html?uid=" + uid), "option=1");
    EXPECT_TRUE(shows("您已投过票")) << text();
    EXPECT_TRUE(shows("方案一：按楼层递增分摊费用：1046票"));

    // The result page counts it for everyone; a guest is asked to log in.
    open(page("vote-elevator-result.html"));
    EXPECT_TRUE(shows("方案二：一层二层不出资：572票"));
    open(page("vote-elevator-plan.html"));
    EXPECT_TRUE(shows("登录后投票"));
    EXPECT_TRUE(control("option", "1")->attribute("disabled"));
}

TEST_F(ActivityPagesTest, AMemberAnswersASurveyOnceAndAnEndedSurveyHasNoForm)
{
    const std::string uid = token("10086");
    open(page("survey-heating.html?uid=" + uid));
    tap(control("warmth", "偶尔不能"));
    send(control("send"));
    EXPECT_TRUE(shows("请回答全部问题后再提交")) << "a question left open: " << text();
    EXPECT_TRUE(control("warmth", "偶尔不能")->attribute("checked")) << "the answer given stays";
    tap(control("repair", "两三天"));
    send(control("send"));
    EXPECT_TRUE(shows("提交成功")) << text();
    open(page("survey-heating.html?uid=" + uid));
    EXPECT_TRUE(shows("您已参与本次调查"));
    EXPECT_TRUE(web->document()->elementsByTagName("form").empty());

    open(page("survey-metro.html?uid=" + uid));
    EXPECT_TRUE(shows("已结束"));
    EXPECT_FALSE(shows("登录后答题"));
    EXPECT_TRUE(web->document()->elementsByTagName("form").empty());
}

// Before: the sign-up form was drawn boxes that took no typing and sent nothing.
TEST_F(ActivityPagesTest, ASignUpIsTypedCheckedRecordedAndCounted)
{
    // The sign-up form gets the member id itself, as the sign-up page adds it.
    open(page("signup-form.html?event=5601&uid=10086"));
    EXPECT_TRUE(shows("已参与12人"));
    tap(control("phone"));
    ASSERT_TRUE(input.typeText("13812345678", true));
    send(control("send"));
    EXPECT_TRUE(shows("请填写姓名。")) << text();
    EXPECT_EQ(control("phone")->attributeValue("value"), "13812345678") << "what was typed stays";

    tap(control("name"));
    input.typeText("王五", true);
    tap(control("phone"));
    input.pressKey(ScreenKey::Backspace);
    send(control("send"));
    EXPECT_TRUE(shows("请填写11位手机号。")) << text();

    tap(control("phone"));
    input.typeText("8", true);
    tap(control("companions"));
    auto sheets = visibleAlerts();
    ASSERT_EQ(sheets.size(), 1u);
    sheets.front()->pressButton(2);
    pumpAndAdvance(2, 0.5);
    send(control("send"));
    EXPECT_TRUE(shows("报名成功")) << text();
    EXPECT_TRUE(shows("已参与13人"));
    open(page("signup-form.html?event=5601&uid=10086"));
    EXPECT_TRUE(shows("您已报名：王五，同行2人。"));
    EXPECT_TRUE(web->document()->elementsByTagName("form").empty());

    // The event's list row counts it too.
    HttpRequest list;
    list.url = server->address() + "?Method=get.active.list&Sign=" +
               standin::expectedSign(standin::requestKeyFromEnvironment(), "get.active.list", std::nullopt);
    const HttpResult answer = sendSynchronousRequest(list);
    ASSERT_FALSE(answer.failed());
    const Json rows = Json::parse(answer.response->body)["data"];
    ASSERT_TRUE(rows.is_array());
    for (const auto& row : rows) {
        if (row["newsid"] == 5601) {
            EXPECT_EQ(row["applyNum"], 13);
        }
    }

    // Before: a guest filled in the whole form and only then read "请登录后报名。". A guest is asked
    // to sign in before any form, with the app's login ("gologin"); what a guest sends anyway is
    // refused, and counts nothing.
    open(page("signup-form.html?event=5601&uid=0"));
    EXPECT_TRUE(shows("请登录后报名。")) << text();
    EXPECT_TRUE(web->document()->elementsByTagName("form").empty()) << text();
    ASSERT_TRUE(control("login"));
    EXPECT_EQ(control("login")->attributeValue("onclick"), "gologin('')");
    postForm(page("signup-form.html?event=5601&uid=0"), "name=%E6%B8%B8%E5%AE%A2&phone=13900000000&companions=0");
    EXPECT_TRUE(shows("请登录后报名。")) << text();
    EXPECT_TRUE(shows("已参与13人"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
