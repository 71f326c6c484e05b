// Writes a canned answer used to take without keeping anything, against the stand-in with its real
// fixtures: each is kept (and read back where the app reads it) or refused in the paper's words, a
// member's own is not another's, and a member no one gave is refused.
#include <algorithm>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/standin/standin_http.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class StandinWritesTest : public StandinHttpTest {
protected:
    void SetUp() override
    {
        StandinHttpTest::SetUp();
        a = registerMember("13700005551");
        b = registerMember("13700005552");
    }
    Json as(const std::string& member, Json parameters)
    {
        parameters["userid"] = member;
        return parameters;
    }
    static std::string message(const Json& reply) { return first(reply).value("msg", ""); }
    static long long state(const Json& reply)
    {
        const Json value = first(reply).value("state", Json());
        return value.is_number()   ? value.get<long long>()
               : value.is_string() ? std::stoll(value.get<std::string>())
                                   : -99;
    }
    // The goods ids of a member's favourites list, in its order.
    std::vector<long long> favourites(const std::string& member)
    {
        std::vector<long long> ids;
        const Json listed = call("get.onlineshop.mycollection", as(member, {{"pageIndex", 1}}), "mall");
        for (const auto& row : listed.value("data", Json::array())) ids.push_back(row["goodsid"].get<long long>());
        return ids;
    }
    // The ids (by `field`) of a list's rows.
    std::vector<std::string> ids(const Json& reply, const char* field)
    {
        std::vector<std::string> found;
        for (const auto& row : reply.value("data", Json::array())) found.push_back(row[field].dump());
        return found;
    }
    static bool has(const std::vector<std::string>& list, const std::string& id)
    {
        return std::find(list.begin(), list.end(), id) != list.end();
    }

    // A file sent as the phone sends it: a multipart body with one file.
    Json upload(const std::string& method, const Json& parameters, const std::string& filename, const std::string& type,
                const std::string& bytes)
    {
        MultipartFormData form("writes-upload-boundary");
        form.appendFile("img", filename, type, bytes);
        HttpRequest request;
        request.method = "POST";
        request.url = server->address() + query(method, parameters);
        request.body = form.body(false);
        request.setHeader("Content-Type", form.contentType());
        return reply(send(request));
    }

    std::string a, b;
};

// Taken once: the first is kept, the same again is refused in the paper's words, and another
// member's own is taken (or refused, where what is taken once is the thing itself, not the member's).
TEST_F(StandinWritesTest, WritesTakenOnceRefuseTheSecond)
{
    struct Row {
        const char* api;
        const char* method;
        Json parameters;
        const char* refusal;
        bool othersToo;  // another member may take the same
    };
    const Row rows[] = {
        {"news", "set.coupon.check", {{"sn", "618821024714"}, {"merchantid", "50101"}}, "该消费券已被使用", false},
        {"news",
         "set.member.appshop",
         {{"shopname", "小店"}, {"mobile", "13700005551"}},
         "您已提交过申请，请耐心等待审核",
         true},
        {"news", "set.live.praise", {{"liveid", "710"}, {"praisetype", "1"}}, "您已经支持过了！", true},
        {"news",
         "set.goodscomment.list",
         {{"subjectid", "48302"}, {"orderid", "TG77"}, {"title", "套餐"}, {"content", "好吃"}, {"fen", 5}},
         "该订单已评价过了",
         true},
        {"news",
         "set.merchantreply.list",
         {{"orderid", "TG78"}, {"comment", "不错"}, {"totalfen", 5}},
         "该订单已评价过了",
         false},
        {"mall",
         "set.onlineshop.mycomment",
         {{"ordersid", "MO1"}, {"gid", 101}, {"fen", 4}, {"content", "茶香浓"}, {"ishowname", 0}},
         "该商品已评价，请勿重复提交",
         true},
        {"mall", "set.onlineshop.redpackedetail", {{"siteid", "10000"}}, "活动期间每位用户只能抢一次红包哦！", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        EXPECT_EQ(state(call(row.method, as(a, row.parameters), row.api)), 1);
        const Json again = call(row.method, as(a, row.parameters), row.api);
        EXPECT_EQ(state(again), 0);
        EXPECT_EQ(message(again), row.refusal);
        const Json other = call(row.method, as(b, row.parameters), row.api);
        EXPECT_EQ(state(other), row.othersToo ? 1 : 0);
    }
    // The envelope won is the member's, and leaves it no grab.
    const Json envelope = first(call("get.onlineshop.redpackedetail", as(a, {{"siteid", "10000"}}), "mall"));
    EXPECT_EQ(envelope["iswinner"], 1);
    EXPECT_EQ(envelope["residue"], 0);
    // The goods review shows first among the goods' comments, under the member's name.
    const Json comments = call("get.goods.comment", {{"goodsid", "101"}, {"pageIndex", 1}}, "mall");
    EXPECT_EQ(first(comments)["content"], "茶香浓");
    EXPECT_EQ(first(comments)["fen"], 4);
    EXPECT_EQ(first(comments)["realname"], "新读者");
}

// A write naming a member by an id no member has, or written otherwise than it was given, is refused.
TEST_F(StandinWritesTest, AnIdNoMemberHasIsRefused)
{
    struct Row {
        const char* api;
        const char* method;
        Json parameters;
    };
    const Row rows[] = {
        {"mall", "set.goods.collection", {{"goodsid", "102"}}},
        {"news", "set.member.appshop", {{"shopname", "小店"}}},
        {"news", "set.live.speak", {{"liveid", "740"}, {"content", "你好"}}},
        {"news", "set.interact.commentdelete", {{"commentid", "7001"}}},
        {"news", "set.draw.addinfo", {{"winnumber", "W9"}, {"userphone", "13700005559"}}},
    };
    for (const auto& row : rows) {
        for (const std::string stranger : {" 60001", "60001.0", "010086", "6e4", "99999999"}) {
            SCOPED_TRACE(std::string(row.method) + " as '" + stranger + "'");
            const Json reply = call(row.method, as(stranger, row.parameters), row.api);
            EXPECT_EQ(state(reply), 0);
            EXPECT_EQ(message(reply), "用户不存在");
        }
    }
}

// The mall's goods favourites: listed newest first in the member's own list and flagged on the
// goods page, for that member alone; one taken back goes, and one not kept cannot be taken back.
TEST_F(StandinWritesTest, GoodsFavouritesAreTheMembersOwn)
{
    EXPECT_EQ(state(call("set.goods.collection", as(a, {{"goodsid", "102"}}), "mall")), 1);
    EXPECT_EQ(state(call("set.goods.morecollection", as(a, {{"goodsids", "103,104"}}), "mall")), 1);
    EXPECT_EQ(favourites(a), (std::vector<long long>{104, 103, 102}));
    EXPECT_EQ(first(call("get.goods.detial", as(a, {{"goodsid", "102"}}), "mall"))["iscollection"], 1);
    EXPECT_EQ(first(call("get.goods.detial", as(b, {{"goodsid", "102"}}), "mall"))["iscollection"], 0);
    EXPECT_TRUE(favourites(b).empty());

    EXPECT_EQ(state(call("set.onlineshop.mycollection", as(a, {{"collectid", 103}}), "mall")), 1);
    EXPECT_EQ(favourites(a), (std::vector<long long>{104, 102}));
    EXPECT_EQ(message(call("set.onlineshop.mycollection", as(a, {{"collectid", 103}}), "mall")), "该商品未收藏");
    EXPECT_EQ(message(call("set.onlineshop.mycollection", as(b, {{"collectid", 104}}), "mall")), "该商品未收藏");
    EXPECT_EQ(message(call("set.goods.collection", as(a, {{"goodsid", "99999"}}), "mall")), "商品不存在");
    EXPECT_EQ(message(call("set.goods.morecollection", as(a, {{"goodsids", "102,abc"}}), "mall")), "商品不存在");

    // The fixture member's favourite of the fixtures, taken back, leaves its list.
    EXPECT_EQ(favourites(kFixtureMember), (std::vector<long long>{101, 105, 103, 108}));
    EXPECT_EQ(state(call("set.onlineshop.mycollection", as(kFixtureMember, {{"collectid", 105}}), "mall")), 1);
    EXPECT_EQ(favourites(kFixtureMember), (std::vector<long long>{101, 103, 108}));
}

// A member deletes its own comment; another's is refused and stays. A row of the fixtures is the
// fixture members' to delete, and then gone from the list for every reader.
TEST_F(StandinWritesTest, DeletesTakeOnlyTheMembersOwn)
{
    ASSERT_GE(state(call("set.interact.commentadd", as(a, {{"clueid", "502"}, {"content", "我的评论"}}))), 1);
    auto listed = [&] { return ids(call("get.interact.commentlistv1", {{"sourceid", "502"}}), "commentid"); };
    const std::string mine = listed().front();
    const Json refused = call("set.interact.commentdelete", as(b, {{"commentid", mine}}));
    EXPECT_EQ(state(refused), 0);
    EXPECT_EQ(message(refused), "只能删除自己的评论");
    EXPECT_TRUE(has(listed(), mine));
    EXPECT_EQ(state(call("set.interact.commentdelete", as(a, {{"commentid", mine}}))), 1);
    EXPECT_FALSE(has(listed(), mine));

    // A fixture's comment: refused to a member the state made, taken for the fixture member.
    EXPECT_TRUE(has(listed(), "7103"));
    EXPECT_EQ(message(call("set.interact.commentdelete", as(a, {{"commentid", "7103"}}))), "只能删除自己的评论");
    EXPECT_TRUE(has(listed(), "7103"));
    EXPECT_EQ(state(call("set.interact.commentdelete", as(kFixtureMember, {{"commentid", "7103"}}))), 1);
    EXPECT_FALSE(has(listed(), "7103"));

    // An article's comment: its delete names the comment alone.
    ASSERT_GE(state(call("set.discuss.list", as(a, {{"newsid", "101"}, {"content", "文章评论"}}))), 1);
    auto articleComments = [&] { return ids(call("get.discuss.list", {{"newsid", "101"}}), "commentid"); };
    const std::string comment = articleComments().front();
    EXPECT_EQ(state(call("set.discuss.del", {{"id", comment}})), 1);
    EXPECT_FALSE(has(articleComments(), comment));
}

// A speak the paper shows at once is among the live's audience speaks; one it reviews first is
// kept unshown; only its speaker deletes it.
TEST_F(StandinWritesTest, AnAudienceSpeakShowsInItsLive)
{
    auto speaks = [&](const char* live) { return call("get.live.speak", {{"liveid", live}, {"type", "1"}}); };
    EXPECT_EQ(state(call("set.live.speak", as(a, {{"liveid", "740"}, {"content", "请问几点开始？"}}))), 1);
    const Json shown = first(speaks("740"));
    EXPECT_EQ(shown["livespeak"], "请问几点开始？");
    EXPECT_EQ(shown["username"], "新读者");
    EXPECT_EQ(first(speaks("741"))["livespeak"] == "请问几点开始？", false);

    const auto reviewedBefore = ids(speaks("721"), "speakid");
    EXPECT_EQ(message(call("set.live.speak", as(a, {{"liveid", "721"}, {"content", "待审核"}}))),
              "发言成功，审核后显示");
    EXPECT_EQ(ids(speaks("721"), "speakid"), reviewedBefore);

    const std::string id = shown["speakid"].dump();
    EXPECT_EQ(message(call("set.live.delspeak", as(b, {{"liveid", "740"}, {"speakid", id}}))), "只能删除自己的发言");
    EXPECT_TRUE(has(ids(speaks("740"), "speakid"), id));
    EXPECT_EQ(state(call("set.live.delspeak", as(a, {{"liveid", "740"}, {"speakid", id}}))), 1);
    EXPECT_FALSE(has(ids(speaks("740"), "speakid"), id));
}

// A comment on a report shows first under that report, and under no other.
TEST_F(StandinWritesTest, ACommentOnAReportShowsUnderIt)
{
    EXPECT_EQ(state(call("set.source.commentadd", as(a, {{"clueid", "601"}, {"comment", "已转交社区"}}))), 1);
    const Json shown = first(call("get.source.reply", {{"sourceid", "601"}, {"pageIndex", "1"}}));
    EXPECT_EQ(shown["replycontent"], "已转交社区");
    EXPECT_EQ(shown["replyusername"], "新读者");
    EXPECT_NE(first(call("get.source.reply", {{"sourceid", "602"}, {"pageIndex", "1"}}))["replycontent"], "已转交社区");
}

// A draw's wins give its prizes, counted in its detail; once all are given, a win is refused.
TEST_F(StandinWritesTest, ADrawGivesNoMorePrizesThanItHas)
{
    auto useCount = [&] { return first(call("get.draw.detail", {{"DrawId", "12"}}))["useCount"].get<long long>(); };
    EXPECT_EQ(useCount(), 4);
    for (int won = 0; won < 6; ++won) {
        SCOPED_TRACE(won);
        EXPECT_EQ(state(call("get.draw.lucky", as(won % 2 ? a : b, {{"drawid", "12"}, {"UUID", "phone"}}))), 1);
    }
    EXPECT_EQ(useCount(), 10);
    const Json over = call("get.draw.lucky", as(a, {{"drawid", "12"}, {"UUID", "phone"}}));
    EXPECT_EQ(state(over), -11);
    EXPECT_EQ(message(over), "奖品已抽完");
    EXPECT_EQ(message(call("get.draw.lucky", as(" 60001", {{"drawid", "12"}}))), "用户不存在");
}

// Before: every win of draw 12 carried the fixture's number 7001, a claim was taken once per
// number for everyone (a second win, and any other member's, was refused), a member drew as often
// as prizes lasted, and "我的奖品" listed the fixture member's prizes for everyone.
TEST_F(StandinWritesTest, TwoMembersWinTheSamePrizeEachTheirOwnAndClaimOnlyTheirOwn)
{
    const double day = 1797595200;  // 2026-12-18 12:00 UTC
    restart(day);
    auto draw = [&](const std::string& member) {
        return first(call("get.draw.lucky", as(member, {{"drawid", "12"}})));
    };
    auto prizes = [&](const std::string& member) {
        return call("get.draw.userlist", {{"uid", member}, {"pageindex", 1}, {"pagesize", 10}});
    };
    auto claim = [&](const std::string& member, const Json& number, const std::string& phone) {
        return call(
            "set.draw.addinfo",
            as(member,
               {{"winnumber", number.dump()}, {"username", "王小明"}, {"userphone", phone}, {"useraddress", ""}}));
    };
    const Json winA = draw(a), winB = draw(b);
    ASSERT_EQ(winA["state"], 1);
    ASSERT_EQ(winB["state"], 1);
    EXPECT_EQ(winA["awardname"], winB["awardname"]) << "the same prize";
    EXPECT_NE(winA["number"], winB["number"]);
    EXPECT_NE(winA["number"], 7001);
    EXPECT_EQ(winA["recode"], 2) << "two draws left today";

    // Each member's prizes are the member's own win.
    for (const auto& [member, win] : {std::pair{a, winA}, std::pair{b, winB}}) {
        const Json listed = prizes(member);
        ASSERT_EQ(listed["data"].size(), 1u) << member;
        EXPECT_EQ(listed["total"], 1);
        EXPECT_EQ(listed["data"][0]["winnerid"], win["number"]);
        EXPECT_EQ(listed["data"][0]["goodsname"], win["awardname"]);
        EXPECT_EQ(listed["data"][0]["userphone"], "");
        EXPECT_EQ(listed["data"][0]["winnernumber"].get<std::string>().substr(0, 8), "20261218");
    }
    EXPECT_NE(prizes(a)["data"][0]["winnernumber"], prizes(b)["data"][0]["winnernumber"]);
    // The fixture member's list has its own prizes, not theirs.
    const Json fixtures = prizes(kFixtureMember);
    for (const auto& row : fixtures["data"]) EXPECT_EQ(row["userid"].dump(), kFixtureMember);

    // A claim of another member's win is refused; each claims its own once.
    EXPECT_EQ(state(claim(b, winA["number"], "13700005552")), 0);
    EXPECT_EQ(message(claim(b, winA["number"], "13700005552")), "没有找到您的这条中奖记录");
    EXPECT_EQ(state(claim(a, winA["number"], "13700005551")), 1);
    EXPECT_EQ(message(claim(a, winA["number"], "13700005551")), "该奖品已提交过领奖信息");
    EXPECT_EQ(state(claim(b, winB["number"], "13700005552")), 1);
    EXPECT_EQ(prizes(a)["data"][0]["userphone"], "13700005551");
    EXPECT_EQ(prizes(a)["data"][0]["realname"], "王小明");
    EXPECT_EQ(prizes(b)["data"][0]["userphone"], "13700005552");
    // The fixture member's own unclaimed prize (no phone yet) is claimed once; a claimed one not.
    EXPECT_EQ(state(claim(kFixtureMember, Json(7002), "13812345678")), 1);
    EXPECT_EQ(state(claim(kFixtureMember, Json(7002), "13812345678")), 0);
    EXPECT_EQ(state(claim(kFixtureMember, Json(7001), "13812345678")), 0);
    EXPECT_EQ(state(claim(a, Json(7002), "13700005551")), 0);

    // Three draws a day, judged one after the other however many come at once.
    std::vector<Json> atOnce(6);
    {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < atOnce.size(); ++i) threads.emplace_back([&, i] { atOnce[i] = draw(a); });
        for (auto& thread : threads) thread.join();
    }
    EXPECT_EQ(std::count_if(atOnce.begin(), atOnce.end(), [](const Json& one) { return one["state"] == 1; }), 2);
    EXPECT_EQ(std::count_if(atOnce.begin(), atOnce.end(), [](const Json& one) { return one["state"] == -6; }), 4);
    EXPECT_EQ(prizes(a)["total"], 3);
    // The next day brings three more, while prizes last (10 in all, 4 given before).
    restart(day + 24 * 3600);
    EXPECT_EQ(draw(a)["state"], 1);
    EXPECT_EQ(draw(b)["state"], 1);
    EXPECT_EQ(draw(b)["state"], -11);
    EXPECT_EQ(first(call("get.draw.detail", {{"DrawId", "12"}}))["useCount"], 10);
}

// Before: the ★ of an article tapped again answered "收藏成功" again and the article stayed among
// the favourites: the call that adds a favourite takes back one the member has ("state" 2).
TEST_F(StandinWritesTest, AFavouriteTappedAgainIsTakenBackForArticlesAndAlbums)
{
    struct Item {
        const char* name;
        const char* connectid;
        int othertype;
        const char* page;
        const char* idField;
    } items[] = {{"article", "101", 1, "get.news.detial", "newsid"}, {"album", "31", 2, "get.atlas.detial", "albumid"}};
    auto tap = [&](const std::string& member, const Item& item) {
        return call("set.member.collection", as(member, {{"connectid", item.connectid},
                                                         {"connectname", item.name},
                                                         {"breviaryimges", ""},
                                                         {"connecttype", 1},
                                                         {"othertype", item.othertype},
                                                         {"aboutnewsid", 0},
                                                         {"ShareCollectType", 2}}));
    };
    auto flag = [&](const std::string& member, const Item& item) {
        return first(call(item.page, as(member, {{item.idField, item.connectid}})))["iscollection"].get<long long>();
    };
    auto listed = [&](const std::string& member, const Item& item) {
        long long times = 0;
        const Json rows = call("get.member.collection", as(member, {{"collectiontype", 1}, {"pageindex", 1}}))["data"];
        for (const auto& row : rows)
            times += row["connectid"].dump() == item.connectid || row["connectid"] == item.connectid;
        return times;
    };
    for (const auto& member : {a, std::string(kFixtureMember)}) {
        for (const auto& item : items) {
            SCOPED_TRACE(member + " " + item.name);
            ASSERT_EQ(flag(member, item), 0);
            for (const auto& [want, text, on] :
                 {std::tuple{1, "收藏成功", 1}, std::tuple{2, "已取消收藏", 0}, std::tuple{1, "收藏成功", 1}}) {
                const Json answered = tap(member, item);
                EXPECT_EQ(state(answered), want);
                EXPECT_EQ(message(answered), text);
                EXPECT_EQ(flag(member, item), on);
                EXPECT_EQ(listed(member, item), on) << "我的收藏 follows, once";
            }
        }
    }
    // Another member's are its own.
    EXPECT_EQ(flag(b, items[0]), 0);
    EXPECT_EQ(listed(b, items[0]), 0);
    EXPECT_EQ(state(tap(b, items[0])), 1);
}

// A recording or a video uploaded is kept and served at the address the answer names; bytes
// that are no recording (no video) are refused.
TEST_F(StandinWritesTest, ARecordingOrVideoUploadedIsTheOneServed)
{
    const std::string wav = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + "a member's own recording";
    const std::string mp4 = std::string("\0\0\0\x18"
                                        "ftypmp42",
                                        12) +
                            "a member's own video";
    struct Row {
        const char* method;
        const char* filename;
        const char* type;
        std::string bytes;
    };
    const Row rows[] = {
        {"set.audio.add", "123456.wav", "audio/wav", wav},
        {"set.video.add", "quimo.mp4", "video/mp4", mp4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        const Json kept =
            first(upload(row.method, {{"audioname", row.filename}, {"userid", a}}, row.filename, row.type, row.bytes));
        EXPECT_EQ(kept["state"], 1);
        const std::string address = kept.value("url", "");
        EXPECT_TRUE(address.starts_with("{{base}}/uploads/clip-")) << address;
        EXPECT_EQ(fetch(address), row.bytes);
        const Json refused =
            first(upload(row.method, {{"userid", a}}, row.filename, row.type, std::string("not a clip at all")));
        EXPECT_EQ(refused["state"], -1);
        EXPECT_EQ(refused["msg"], "上传失败");
    }
    // A picture's bytes are no recording.
    EXPECT_EQ(first(upload("set.audio.add", {{"userid", a}}, "1.wav", "audio/wav",
                           std::string("\x89PNG\r\n\x1a\n", 8)))["state"],
              -1);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
