// Each member's own, against the stand-in with its real fixtures and a state file: a member
// registered now sees nothing of the fixture member's, and what it does (an address, a like, an
// uploaded picture on a post, an order with its option, paid) is there again after a restart.
#include "tests/standin/standin_http.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// A picture as a phone uploads it: PNG's signature, then bytes of its own.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "a member's own picture";

class StandinMembersTest : public StandinHttpTest {
protected:
    // A signed call sent as a form body (what the app posts), with `more` after its fields.
    HttpResult post(const std::string& method, const Json& parameters, const std::string& more = "")
    {
        const auto params = api::encryptParams(parameters.dump(), kKey);
        HttpRequest request;
        request.method = "POST";
        request.url = server->address();
        request.body = "Method=" + method + "&Params=" + escapeQueryValue(*params) +
                       "&Sign=" + api::signature(kKey, method, params) + more;
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        return send(request);
    }
    // A picture sent as the phone sends it: a multipart body with one file.
    Json upload(const std::string& bytes)
    {
        MultipartFormData form("member-upload-boundary");
        form.appendFile("quimo.png", "1.png", "image/png", bytes);
        HttpRequest request;
        request.method = "POST";
        request.url = server->address() + query("set.picture.add", {{"picturename", "1.png"}});
        request.body = form.body(false);
        request.setHeader("Content-Type", form.contentType());
        return reply(send(request));
    }
};

TEST_F(StandinMembersTest, ANewMemberSeesNoneOfTheFixtureMembersOwn)
{
    const std::string member = registerMember("13700008888");
    // The fixture member's own lists and flags, as a member registered now asks for its own: each
    // holds something for the fixture member and nothing for the new one.
    struct Row {
        const char* api;
        const char* method;
        Json parameters;
    };
    const Row lists[] = {
        {"mall", "get.onlineshop.myaddresslist", {{"isdefault", 0}, {"siteid", "10000"}}},
        {"news", "get.useraddress.list", {{"pageIndex", 1}, {"pageSize", 10}}},
        {"mall", "get.onlineshop.myorderlist", {{"orderstate", "0"}, {"pageIndex", 1}, {"pageSize", "10"}}},
        {"news", "get.order.list", {{"orderstate", ""}}},
        {"news", "get.institutions.subscribe", Json::object()},
        {"news", "get.media.subscribe", {{"topnum", "20"}}},
        {"news", "get.member.collection", {{"collectiontype", "1"}}},
        {"mall", "get.onlineshop.mycollection", Json::object()},
        {"news", "get.member.notify", Json::object()},
        {"news", "get.member.praiselist", Json::object()},
    };
    for (const auto& row : lists) {
        SCOPED_TRACE(row.method);
        Json theirs = row.parameters, mine = row.parameters;
        theirs["userid"] = kFixtureMember;
        mine["userid"] = member;
        EXPECT_FALSE(call(row.method, theirs, row.api)["data"].empty());
        EXPECT_TRUE(call(row.method, mine, row.api)["data"].empty());
    }
    // "身份认证": verified for the fixture member, not for the new one.
    EXPECT_EQ(first(call("get.onlineshop.myidcardcheck", {{"userid", kFixtureMember}}, "mall"))["state"], 1);
    const Json identity = first(call("get.onlineshop.myidcardcheck", {{"userid", member}}, "mall"));
    EXPECT_EQ(identity["state"], 2);
    EXPECT_EQ(identity["realname"], "");
    // The order confirmation offers no one's address; the institutions' flags are the member's own.
    EXPECT_TRUE(first(call("get.onlineshop.ordersure", {{"userid", member}}, "mall"))["receiveinfo"].empty());
    const Json institutions = call("get.institutions.list", {{"userid", member}, {"cid", "1"}});
    for (const auto& institution : institutions["data"])
        EXPECT_EQ(institution["isorder"].dump(), "0") << institution["name"];
    // Its profile is its own.
    const Json profile = first(call("get.member.information", {{"userid", member}}));
    EXPECT_EQ(profile["usermobile"], "13700008888");
    EXPECT_EQ(profile["homeid"], "0");
    EXPECT_EQ(profile["usersex"], "") << "no sex until the member sets one";
}

// Before: the gold a read, a share or an ad read promised was shown and never added.
TEST_F(StandinMembersTest, ReadsSharesAndAdReadsAddTheGoldTheyPromiseWithinTheDailyLimit)
{
    const std::string member = registerMember("13700001515");
    auto gold = [&] { return first(call("get.member.information", {{"userid", member}}))["priceNum"]; };
    auto counted = [&](const std::string& title) {
        const Json rules = call("get.member.integralrole", {{"userid", member}});
        for (const auto& rule : rules.value("data", Json::array()))
            if (rule["Title"] == title) return rule["Count"];
        return Json();
    };
    EXPECT_EQ(first(call("get.news.detial", {{"newsid", 200}, {"userid", member}}))["gift"], "+1金币");
    EXPECT_EQ(gold(), "1");
    EXPECT_EQ(counted("阅读新闻"), 1);
    call("set.member.collection",
         {{"userid", member}, {"connectid", 200}, {"ShareCollectType", 1}, {"othertype", 2}, {"connecttype", 1}});
    EXPECT_EQ(gold(), "3");
    EXPECT_EQ(counted("分享文章"), 1);
    EXPECT_EQ(first(call("set.adread.add", {{"userid", member}}))["gift"], "+5金币");
    EXPECT_EQ(gold(), "8");
    // Ten articles a day earn; the eleventh promises nothing and adds nothing.
    for (long long article : {101, 102, 103, 104, 105, 107, 111, 112, 113})
        call("get.news.detial", {{"newsid", article}, {"userid", member}});
    EXPECT_EQ(gold(), "17");
    EXPECT_EQ(first(call("get.news.detial", {{"newsid", 114}, {"userid", member}}))["gift"], "");
    EXPECT_EQ(gold(), "17");
    EXPECT_EQ(counted("阅读新闻"), 10);
}

// Before: a member the stand-in made was not found by its phone, and any unknown phone found the
// fixture member.
TEST_F(StandinMembersTest, AMemberTheStandinMadeIsFoundByPhoneAndInvitedIntoAFamily)
{
    const std::string invited = registerMember("13700002020");
    const Json found = call("get.member.information", {{"phone", "13700002020"}});
    ASSERT_EQ(found["data"].size(), 1u);
    EXPECT_EQ(found["data"][0]["userid"].dump(), invited);
    EXPECT_EQ(found["data"][0]["usermobile"], "13700002020");
    EXPECT_EQ(first(call("get.member.information", {{"phone", "13900001111"}}))["userid"], "20001");
    EXPECT_EQ(call("get.member.information", {{"phone", "13700009876"}})["total"], 0);

    const std::string master = registerMember("13700003030");
    const Json home = first(call("set.homeaccount.add", {{"userid", master}, {"roleid", "-1"}}));
    ASSERT_EQ(home["state"], 1);
    EXPECT_EQ(first(call("set.homerelation.add",
                         {{"homeid", home["recode"]}, {"userid", invited}, {"roleid", "2"}}))["state"],
              1);
    EXPECT_EQ(first(call("get.homerelation.check", {{"userid", invited}}))["state"], 2);
}

// Before: comments kept the nickname the member had when it registered, also after a restart.
TEST_F(StandinMembersTest, CommentsNameTheMemberByItsNicknameNow)
{
    const std::string member = registerMember("13700004141");
    call("set.discuss.list", {{"userid", member}, {"newsid", 1}, {"headid", 0}, {"comment", "三号线开得好"}});
    call("set.interact.commentadd", {{"userid", member}, {"clueid", 501}, {"content", "江边真美"}});
    ASSERT_EQ(first(call("set.member.information", {{"userid", member}, {"nickname", "井边读者"}}))["state"], 1);
    struct List {
        const char* method;
        Json parameters;
        const char* comment;
    };
    const List lists[] = {
        {"get.discuss.list", {{"newsid", 1}, {"pageIndex", 1}}, "三号线开得好"},
        {"get.interact.commentlistv1", {{"sourceid", 501}, {"pageIndex", 1}}, "江边真美"},
    };
    for (int run = 0; run < 2; ++run) {
        for (const auto& list : lists) {
            SCOPED_TRACE(std::string(list.method) + (run == 0 ? "" : " after the restart"));
            const Json comment = first(call(list.method, list.parameters));
            EXPECT_EQ(comment["content"], list.comment);
            EXPECT_EQ(comment["username"], "井边读者");
        }
        if (run == 0) restart();
    }
}

// Before: a body over 8 KB (a 2,000-character report) was refused with an empty 413, a picture of
// any size was kept, pictures were numbered 1, 2, 3 and the request log kept every body.
TEST_F(StandinMembersTest, BodiesAsLargeAsAMemberSendsAreReadAndLargerOnesRefusedInWords)
{
    const std::string member = registerMember("13700005252");
    std::string report;
    for (int i = 0; i < 2000; ++i) report += "江";
    const HttpResult sent =
        post("set.source.add", {{"userid", member}, {"title", "河堤路路灯不亮"}, {"details", report}});
    ASSERT_TRUE(sent.response);
    EXPECT_EQ(reply(sent)["data"][0]["state"], 1) << sent.response->body;
    // A form of a megabyte is read; a body past the limit is refused with a JSON answer.
    const HttpResult large = post("get.news.list", {{"channel", 8}}, "&note=" + std::string(1024 * 1024, 'a'));
    ASSERT_TRUE(large.response);
    EXPECT_EQ(large.response->status, 200);
    const HttpResult huge = post("get.news.list", {{"channel", 8}}, "&note=" + std::string(17 * 1024 * 1024, 'a'));
    ASSERT_TRUE(huge.response);
    EXPECT_EQ(huge.response->status, 413);
    EXPECT_TRUE(reply(huge).contains("error")) << huge.response->body.substr(0, 200);

    // A picture over 10 MB is refused; those kept are named so that none is found by counting.
    const Json tooLarge = first(upload(kPicture + std::string(10 * 1024 * 1024, 'p')));
    EXPECT_EQ(tooLarge["state"], -1);
    EXPECT_EQ(tooLarge["msg"], "上传图片失败");
    const std::string one = first(upload(kPicture))["path"], two = first(upload(kPicture))["path"];
    for (const auto& path : {one, two}) {
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(name.size(), std::string("picture-.png").size() + 32) << name;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 8), name.size() - 4) << name;
        EXPECT_EQ(fetch(path), kPicture);
    }
    EXPECT_NE(one, two);
    EXPECT_EQ(fetch("{{base}}/uploads/picture-1.png"), "(none)");

    // The request log holds no picture and no large body, and only the latest requests.
    for (const auto& request : server->requests()) {
        if (request.value("target", "").find("set.picture.add") != std::string::npos ||
            request.value("bodySize", 0u) > 64 * 1024) {
            EXPECT_FALSE(request.contains("body")) << request["target"];
        }
    }
    for (int i = 0; i < 2001; ++i) fetch("{{base}}/static/pixel.png");
    EXPECT_EQ(server->requests().size(), 2000u);
}

TEST_F(StandinMembersTest, WhatAMemberDoesIsItsOwnAndSurvivesARestart)
{
    const std::string member = registerMember("13700009999");
    // An address, the default.
    EXPECT_EQ(first(call("set.onlineshop.myaddressdetail",
                         {{"userid", member},
                          {"isdefault", "1"},
                          {"siteid", "10000"},
                          {"receivename", "江小帆"},
                          {"mobilephone", "13700009999"},
                          {"province", "浙江省"},
                          {"city", "宁波市"},
                          {"county", "鄞州区"},
                          {"address", "江东北路 8 号"}},
                         "mall"))["state"],
              1);
    // A like of the fixture's post 501 (26 likes).
    call("set.source.sharepraise", {{"userid", member}, {"clueid", 501}, {"operationtype", 2}});
    // A picture, answered with its own address, on a post of its own.
    const Json uploaded = first(upload(kPicture));
    ASSERT_EQ(uploaded["state"], 1);
    const std::string picture = uploaded["path"];
    EXPECT_EQ(uploaded["spath"], picture);
    EXPECT_EQ(picture.rfind("{{base}}/uploads/", 0), 0u) << picture;
    EXPECT_EQ(
        first(call("set.interact.add",
                   {{"sourcetype", 4}, {"userid", member}, {"details", "江边的早霞"}, {"images", picture}}))["state"],
        1);
    // An order of goods 101 with its option "250g" + "礼盒" (168.00 + 30.00, shipped free), paid,
    // with the identity a cross-border order asks for.
    const Json products = Json::array({Json{{"productid", "101"}, {"quetity", "1"}, {"skuid", "12-41"}}});
    const Json created = first(call("set.onlineshop.createorder",
                                    {{"userid", member},
                                     {"products", products.dump()},
                                     {"addressid", "80001"},
                                     {"realname", "江小帆"},
                                     {"receiveidnumber", "330106199208150027"}},
                                    "mall"));
    const std::string order = created["orderid"];
    EXPECT_DOUBLE_EQ(created["OrderPayPrice"].get<double>(), 198.0);
    ASSERT_EQ(first(call("get.onlineshop.orderpay", {{"userid", member}, {"orderid", order}, {"payfee", "198.00"}},
                         "mall"))["state"],
              1);
    // The fixture member's orders: a new one of its own heads them, before the paper's older ones.
    const std::string fixtureOrder = first(call(
        "set.onlineshop.createorder", {{"userid", kFixtureMember}, {"products", products.dump()}}, "mall"))["orderid"];
    EXPECT_EQ(first(call("get.onlineshop.myorderlist",
                         {{"userid", kFixtureMember}, {"orderstate", "0"}, {"pageIndex", 1}}, "mall"))["ordersid"],
              fixtureOrder);
    // A second picture gets an address of its own; bytes that are no picture are refused.
    EXPECT_NE(first(upload(kPicture + "2"))["path"], picture);
    EXPECT_EQ(first(upload("not a picture"))["state"], -1);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "before the restart" : "after the restart");
        const Json addresses = call("get.onlineshop.myaddresslist", {{"userid", member}, {"isdefault", 0}}, "mall");
        ASSERT_EQ(addresses["data"].size(), 1u);
        EXPECT_EQ(addresses["data"][0]["receivename"], "江小帆");
        EXPECT_EQ(addresses["data"][0]["isdefault"], 1);
        EXPECT_EQ(call("get.useraddress.list", {{"userid", member}, {"pageIndex", 1}})["data"], addresses["data"]);
        EXPECT_EQ(first(call("get.onlineshop.ordersure", {{"userid", member}}, "mall"))["receiveinfo"],
                  addresses["data"]);

        // The like, in the square's list and on the post's page, for this member alone.
        for (const char* method : {"get.interact.list", "get.interact.detialv1"}) {
            const Json post = first(call(method, {{"userid", member}, {"sourceid", 501}}));
            EXPECT_EQ(post["isparised"], 1) << method;
            EXPECT_EQ(post["praisecount"], 27) << method;
        }
        EXPECT_EQ(first(call("get.interact.detialv1", {{"userid", kFixtureMember}, {"sourceid", 501}}))["praisecount"],
                  26);

        // The picture is served as it was sent, and the post shows it in the member's lists and
        // on its own page.
        EXPECT_EQ(fetch(picture), kPicture);
        const Json post = first(call("get.interact.list", {{"ownerid", member}, {"userid", member}, {"pageIndex", 1}}));
        EXPECT_EQ(post["image"], Json::array({picture}));
        EXPECT_EQ(first(call("get.interact.detialv1", {{"sourceid", post["sourceid"]}}))["image"],
                  Json::array({picture}));
        EXPECT_EQ(first(call("get.activestates.list", {{"userid", member}, {"pageIndex", 1}}))["images"],
                  Json::array({picture}));

        // The order paid heads the member's list, with the option chosen and the address it ships to.
        const Json orders =
            call("get.onlineshop.myorderlist", {{"userid", member}, {"orderstate", "0"}, {"pageIndex", 1}}, "mall");
        ASSERT_EQ(orders["data"].size(), 1u);
        EXPECT_EQ(orders["data"][0]["ordersid"], order);
        EXPECT_EQ(orders["data"][0]["statusinfo"], "待发货");
        EXPECT_EQ(orders["data"][0]["ordergoods"][0]["buyattrs"], "250g 礼盒");
        EXPECT_EQ(orders["data"][0]["receivename"], "江小帆");
        // "身份认证" reads the identity that order gave; the profile does not carry it.
        const Json identity = first(call("get.onlineshop.myidcardcheck", {{"userid", member}}, "mall"));
        EXPECT_EQ(identity["state"], 1);
        EXPECT_EQ(identity["IdCard"], "330106199208150027");
        EXPECT_FALSE(first(call("get.member.information", {{"userid", member}})).contains("identity"));
        if (run == 0) restart();
    }
}

TEST_F(StandinMembersTest, CommentLikesAreKeptAndCountedForTheMemberWhoGaveThem)
{
    const std::string member = registerMember("13700005656");
    struct Row {
        const char* like;
        Json likeParameters;
        const char* list;
        Json listParameters;
        long long comment;
        long long support;  // the paper's count
    };
    const Row rows[] = {
        // A comment under a show post, and one under an article.
        {"set.interact.commentsupport",
         {{"commentid", "7001"}},
         "get.interact.commentlistv1",
         {{"sourceid", 501}},
         7001,
         3},
        {"set.discuss.top",
         {{"commendid", "1100"}, {"flag", 1}},
         "get.discuss.list",
         {{"newsid", 1}, {"pageIndex", 1}},
         1100,
         37},
    };
    auto support = [this](const Row& row, const std::string& reader) {
        Json parameters = row.listParameters;
        parameters["userid"] = reader;
        const Json list = call(row.list, parameters);
        for (const auto& comment : list["data"]) {
            if (comment["commentid"].dump() == std::to_string(row.comment) ||
                comment["commentid"] == std::to_string(row.comment))
                return comment["support"].get<long long>();
        }
        return -1LL;
    };
    for (const auto& row : rows) {
        Json parameters = row.likeParameters;
        parameters["userid"] = member;
        EXPECT_EQ(first(call(row.like, parameters))["state"], 1) << row.like;
    }
    for (int run = 0; run < 2; ++run) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.list) + (run == 0 ? "" : " after the restart"));
            EXPECT_EQ(support(row, member), row.support + 1);
            EXPECT_EQ(support(row, kFixtureMember), row.support);
        }
        if (run == 0) restart();
    }
}

TEST_F(StandinMembersTest, AMembersOwnOrderChangesOnlyAsItsStateAllows)
{
    const Json products = Json::array({Json{{"productid", "103"}, {"quetity", "1"}, {"skuid", "1031"}}});
    const std::string order = first(call(
        "set.onlineshop.createorder", {{"userid", kFixtureMember}, {"products", products.dump()}}, "mall"))["orderid"];
    auto head = [this] {
        return first(call("get.onlineshop.myorderlist",
                          {{"userid", kFixtureMember}, {"orderstate", "0"}, {"pageIndex", 1}}, "mall"));
    };
    struct Step {
        const char* method;
        int state;
        const char* headState;  // the first order's state after it (nullptr: the order is gone)
    };
    const Step steps[] = {
        {"set.onlineshop.confirmorder", -1, "待付款"},  // not on its way
        {"set.onlineshop.ordercancel", 1, "已取消"},
        {"set.onlineshop.ordercancel", -1, "已取消"},  // once only
        {"set.onlineshop.orderdelete", 1, nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.method);
        EXPECT_EQ(first(call(step.method, {{"userid", kFixtureMember}, {"orderid", order}}, "mall"))["state"],
                  step.state);
        const Json top = head();
        if (step.headState) {
            EXPECT_EQ(top["ordersid"], order);
            EXPECT_EQ(top["statusinfo"], step.headState);
        } else {
            EXPECT_NE(top["ordersid"], order);
        }
    }
}

TEST_F(StandinMembersTest, SubscriptionsListInThePapersOrderWhateverOrderTheyCameIn)
{
    // Two members follow the same accounts in opposite orders: their lists read alike.
    const std::string a = registerMember("13700001212"), b = registerMember("13700003434");
    for (const char* id : {"53", "52"}) call("set.media.userorder", {{"userid", a}, {"mediaid", id}, {"type", "1"}});
    for (const char* id : {"52", "53"}) call("set.media.userorder", {{"userid", b}, {"mediaid", id}, {"type", "1"}});
    for (const char* id : {"21", "11"})
        call("set.institutions.memberorder", {{"userid", a}, {"institutionid", id}, {"type", "1"}});
    for (const char* id : {"11", "21"})
        call("set.institutions.memberorder", {{"userid", b}, {"institutionid", id}, {"type", "1"}});
    auto ids = [this](const std::string& method, const std::string& member, const char* field) {
        std::vector<std::string> found;
        const Json list = call(method, {{"userid", member}});
        for (const auto& section : list["data"]) found.push_back(section[field].dump());
        return found;
    };
    const auto media = ids("get.media.subscribe", a, "mediaid");
    EXPECT_EQ(media.size(), 2u);
    EXPECT_EQ(ids("get.media.subscribe", b, "mediaid"), media);
    const auto institutions = ids("get.institutions.subscribe", a, "id");
    EXPECT_EQ(institutions, (std::vector<std::string>{"\"11\"", "\"21\""}));
    EXPECT_EQ(ids("get.institutions.subscribe", b, "id"), institutions);
    // Leaving one takes it off the list.
    call("set.institutions.memberorder", {{"userid", a}, {"institutionid", "11"}, {"type", "0"}});
    EXPECT_EQ(ids("get.institutions.subscribe", a, "id"), (std::vector<std::string>{"\"21\""}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
