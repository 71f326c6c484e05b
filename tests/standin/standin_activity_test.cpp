// What a member does, as the stand-in with its real fixtures answers the calls the app makes for
// it: the gold the rules page promises (reading the articles the app opens, voting and answering a
// survey on the activity pages, commenting), each within its daily limit; "个人动态" and "我的评论"
// listing the member's own doings newest first; and the counts of a post's comments and of an
// institution's subscribers following what members did, also after a restart.
#include <functional>

#include "tests/standin/standin_http.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class StandinActivityTest : public StandinHttpTest {
protected:
    std::string gold(const std::string& member)
    {
        return first(call("get.member.information", {{"userid", member}}))["priceNum"];
    }
    // The rules page's count of an entry ("赚金币"'s "0/10"), as the app asks for it.
    Json counted(const std::string& member, const std::string& title)
    {
        const Json rules = call("get.member.integralrole", {{"isgold", 1}, {"uid", member}});
        for (const auto& rule : rules.value("data", Json::array()))
            if (rule["Title"] == title) return rule["Count"];
        return Json();
    }
    // An activity page's form sent by the member, as the web view sends it, with the member's id as
    // the app adds it to its own hosts' pages; the page's text.
    std::string sendPage(const std::string& name, const std::string& member, const std::string& form)
    {
        HttpRequest request;
        request.method = "POST";
        request.url = server->base() + "/static/" + name + "?uid=" + *api::encryptParams(member, kKey);
        request.body = form;
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        const HttpResult result = send(request);
        return result.response ? result.response->body : std::string();
    }
    void vote(const std::string& member)
    {
        EXPECT_NE(sendPage("vote-elevator-plan.html", member, "option=2").find("投票成功"), std::string::npos);
    }
    void answerSurvey(const std::string& member)
    {
        // 能 / 当天
        EXPECT_NE(
            sendPage("survey-heating.html", member, "warmth=%E8%83%BD&repair=%E5%BD%93%E5%A4%A9").find("提交成功"),
            std::string::npos);
    }
    void signUp(const std::string& member)
    {
        // 林晓, 13700001234, 1
        EXPECT_NE(sendPage("canteen-signup.html", member, "name=%E6%9E%97%E6%99%93&phone=13700001234&companions=1")
                      .find("报名成功"),
                  std::string::npos);
    }
    Json commentOnArticle(const std::string& member, long long article, const std::string& text)
    {
        return first(
            call("set.discuss.list", {{"userid", member}, {"newsid", article}, {"headid", 0}, {"comment", text}}));
    }
    Json commentOnPost(const std::string& member, long long post, const std::string& text)
    {
        return first(call("set.interact.commentadd", {{"userid", member}, {"clueid", post}, {"comment", text}}));
    }
};

// Before: only an article whose fixture promised a "gift" (200) paid for a read, 9300 and 9301 paid
// nothing, a vote and a survey paid nothing, and a comment on a post paid the fixture's 2.
TEST_F(StandinActivityTest, ANewMemberEarnsWhatTheRulesPromiseForReadingVotingAndCommenting)
{
    const std::string member = registerMember("13700007001");
    struct Step {
        const char* what;
        std::function<Json()> act;  // the reply's record, or null for a page
        const char* gift;
        const char* gold;
    };
    const Step steps[] = {
        {"reads 9300",
         [&] {
             return first(call("get.news.detial", {{"newsid", 9300}, {"userid", member}}));
         },
         "+1金币", "1"},
        {"reads 9300 again",
         [&] {
             return first(call("get.news.detial", {{"newsid", 9300}, {"userid", member}}));
         },
         "", "1"},
        {"reads 9301",
         [&] {
             return first(call("get.news.detial", {{"newsid", 9301}, {"userid", member}}));
         },
         "+1金币", "2"},
        {"votes",
         [&] {
             vote(member);
             return Json();
         },
         nullptr, "5"},
        {"answers a survey",
         [&] {
             answerSurvey(member);
             return Json();
         },
         nullptr, "8"},
        {"signs up",
         [&] {
             signUp(member);
             return Json();
         },
         nullptr, "8"},
        {"comments on 9300", [&] { return commentOnArticle(member, 9300, "步道修得真好"); }, "+5金币", "13"},
        {"comments on post 504", [&] { return commentOnPost(member, 504, "老街变样了"); }, "+5金币", "18"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const Json record = step.act();
        if (step.gift) {
            EXPECT_EQ(record.value("gift", Json()), step.gift);
        }
        EXPECT_EQ(gold(member), step.gold);
    }
    EXPECT_EQ(counted(member, "阅读新闻"), 2);
    EXPECT_EQ(counted(member, "参与投票"), 2);
    EXPECT_EQ(counted(member, "发表评论"), 2);
    // A guest reads without a promise.
    EXPECT_EQ(first(call("get.news.detial", {{"newsid", 200}}))["gift"], "");
}

// Before: ads and shares paid every time (30 ad reads gave 150 gold); the rules had no entry for
// ads and no limit for shares.
TEST_F(StandinActivityTest, AdReadsAndSharesStopAtTheRulesDailyLimit)
{
    const std::string member = registerMember("13700007002");
    for (int read = 0; read < 30; ++read) call("set.adread.add", {{"userid", member}});
    EXPECT_EQ(gold(member), "15");
    EXPECT_EQ(counted(member, "阅读广告"), 3);
    EXPECT_EQ(first(call("set.adread.add", {{"userid", member}}))["gift"], "");
    for (int share = 0; share < 30; ++share)
        call("set.member.collection",
             {{"userid", member}, {"connectid", 9300}, {"ShareCollectType", 1}, {"othertype", 2}, {"connecttype", 1}});
    EXPECT_EQ(gold(member), "25");
    EXPECT_EQ(counted(member, "分享文章"), 5);
    // Reads stop at ten a day, past the articles read before.
    for (long long article : {9300, 9301, 200, 101, 102, 103, 104, 105, 107, 111, 112, 113})
        call("get.news.detial", {{"newsid", article}, {"userid", member}});
    EXPECT_EQ(counted(member, "阅读新闻"), 10);
    EXPECT_EQ(gold(member), "35");
}

// Before: "个人动态" of a new member listed its posts alone: its comments, votes and sign-ups were
// not there.
TEST_F(StandinActivityTest, PersonalActivityListsTheFourKindsNewestFirstEachWithItsItem)
{
    const std::string member = registerMember("13700007003");
    commentOnArticle(member, 9300, "步道修得真好");
    vote(member);
    commentOnPost(member, 504, "老街变样了");
    ASSERT_EQ(first(call("set.interact.add",
                         {{"sourcetype", 4}, {"userid", member}, {"details", "河边的晚霞"}, {"images", ""}}))["state"],
              1);
    signUp(member);

    struct Row {
        long long mainclass;
        const char* title;
        const char* note;
        const char* subclass;
    };
    const Row expected[] = {
        {4, "报名｜社区食堂请读者免费试吃", "", ""},
        {3, "河边的晚霞", "", ""},
        {2, nullptr, "老街变样了", "504"},
        {4, "老旧小区加装电梯方案投票", "", ""},
        {1, "老城河堤路改造完工 沿河步道今起开放", "步道修得真好", "9300"},
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "" : "after a restart");
        const Json list = call("get.activestates.list", {{"userid", member}, {"pageIndex", 1}, {"pageSize", 10}});
        ASSERT_EQ(list["data"].size(), std::size(expected)) << list.dump();
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const Json& row = list["data"][i];
            SCOPED_TRACE(row.dump());
            EXPECT_EQ(row["mainclass"], expected[i].mainclass);
            if (expected[i].title) {
                EXPECT_EQ(row["title"], expected[i].title);
            }
            EXPECT_EQ(row["note"], expected[i].note);
            EXPECT_EQ(row["subclass"], expected[i].subclass);
            EXPECT_EQ(row["userid"], member);
            // The row asked for again by its item (as the page does on its return) is the same row.
            const Json again =
                call("get.activestates.list",
                     {{"userid", member}, {"sourceid", row["sourceid"]}, {"mainclassid", row["mainclass"]}});
            EXPECT_EQ(first(again), row);
        }
        // The article's row opens the article; the activity's row names its page.
        EXPECT_EQ(list["data"][4]["articleType"], 0);
        EXPECT_NE(list["data"][3]["url"].get<std::string>().find("vote-elevator-plan.html"), std::string::npos);
        EXPECT_TRUE(
            call("get.activestates.list", {{"userid", member}, {"pageIndex", 2}, {"pageSize", 10}})["data"].empty());
        if (run == 0) restart();
    }
    // The comment's detail shows its own replies and likes, not another comment's figures.
    const Json comment = call("get.activestates.list", {{"userid", member}, {"pageIndex", 1}})["data"][4];
    call("set.discuss.list",
         {{"userid", member}, {"newsid", 9300}, {"headid", comment["sourceid"]}, {"comment", "补充一句"}});
    call("set.discuss.top", {{"userid", member}, {"commendid", comment["sourceid"]}, {"flag", 1}});
    const Json summary = first(call("get.discuss.top", {{"commendid", comment["sourceid"]}, {"userid", member}}));
    EXPECT_EQ(summary["commentcount"], 1);
    EXPECT_EQ(summary["support"], 1);
    EXPECT_EQ(summary["selfpraise"], 1);
    const Json replies = call("get.discuss.list",
                              {{"newsid", 9300}, {"headid", comment["sourceid"]}, {"pageIndex", 1}, {"pageSize", 10}});
    ASSERT_EQ(replies["data"].size(), 1u) << replies.dump();
    EXPECT_EQ(replies["data"][0]["comment"], "补充一句");
}

// Before: a new member's "我的评论" was always empty, and the fixture member's left out its new comments.
TEST_F(StandinActivityTest, MyCommentsListTheMembersOwnNewestFirst)
{
    const std::string member = registerMember("13700007004");
    commentOnArticle(member, 9300, "步道修得真好");
    commentOnPost(member, 504, "老街变样了");
    const Json mine =
        call("get.member.commentlist", {{"userid", member}, {"direction", "2"}, {"pageIndex", 1}, {"pageSize", "10"}});
    ASSERT_EQ(mine["data"].size(), 2u) << mine.dump();
    EXPECT_EQ(mine["data"][0]["CommentContent"], "老街变样了");
    EXPECT_EQ(mine["data"][0]["CommentType"], 3);
    EXPECT_EQ(mine["data"][0]["itemid"], "504");
    EXPECT_EQ(mine["data"][1]["CommentContent"], "步道修得真好");
    EXPECT_EQ(mine["data"][1]["CommentType"], 1);
    EXPECT_EQ(mine["data"][1]["itemid"], "9300");
    EXPECT_EQ(mine["data"][1]["note"], "老城河堤路改造完工 沿河步道今起开放");
    // Comments to the member are not its own.
    EXPECT_TRUE(call("get.member.commentlist", {{"userid", member}, {"direction", "1"}})["data"].empty());
    // The fixture member's new comment goes before the paper's.
    const auto theirs = [&] {
        return call("get.member.commentlist",
                    {{"userid", kFixtureMember}, {"direction", "2"}, {"pageIndex", 1}})["data"];
    };
    const std::size_t before = theirs().size();
    commentOnArticle(kFixtureMember, 9301, "来晚了");
    const Json after = theirs();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after[0]["CommentContent"], "来晚了");
}

// Before: after a comment on post 504 the square's list still said 0 and its page 1, while the
// page listed four comments; an institution's subscribers stayed the paper's figure.
TEST_F(StandinActivityTest, CountsFollowWhatMembersDid)
{
    const std::string member = registerMember("13700007005");
    commentOnPost(member, 504, "老街变样了");
    const auto listed = [&] {
        const Json comments =
            call("get.interact.commentlistv1", {{"sourceid", 504}, {"pageIndex", 1}, {"pageSize", 10}});
        return static_cast<long long>(comments["data"].size()) +
               static_cast<long long>(
                   call("get.interact.commentlistv1", {{"sourceid", 504}, {"pageIndex", 2}, {"pageSize", 10}})["data"]
                       .size());
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "" : "after a restart");
        const long long comments = listed();
        Json square = call("get.interact.list", {{"pageIndex", 1}, {"pageSize", 10}});
        Json row;
        for (const auto& post : square["data"])
            if (post["sourceid"] == 504) row = post;
        EXPECT_EQ(row.value("commentcount", Json()), comments);
        EXPECT_EQ(first(call("get.interact.detialv1", {{"sourceid", 504}, {"userid", member}}))["commentcount"],
                  comments);
        if (run == 0) restart();
    }

    const auto subscribers = [&](const std::string& id) {
        const Json list = call("get.institutions.list", {{"cid", "1"}, {"userid", member}});
        for (const auto& row : list["data"])
            if (row["id"] == id) return row["ordernum"];
        return Json();
    };
    EXPECT_EQ(subscribers("11"), 30000);
    call("set.institutions.memberorder", {{"userid", member}, {"institutionid", "11"}, {"type", "1"}});
    EXPECT_EQ(subscribers("11"), 30001);
    // The fixture member was one of 12's; it leaves.
    call("set.institutions.memberorder", {{"userid", kFixtureMember}, {"institutionid", "12"}, {"type", "0"}});
    EXPECT_EQ(subscribers("12"), 28999);
    call("set.institutions.memberorder", {{"userid", member}, {"institutionid", "11"}, {"type", "0"}});
    EXPECT_EQ(subscribers("11"), 30000);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
