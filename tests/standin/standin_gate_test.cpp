// The gate every call passes, over HTTP against the stand-in with its real fixtures: the table of
// calls holds every write the fixtures answer and the app sends; every write in it refuses, and
// changes nothing for, a guest, a member's id written otherwise, an id no one was given, another
// member's object, an object never made, a list longer than the app sends and Params nested
// deeper than it sends, and the next honest call is answered; clients that send slowly and
// reconnect hold no honest call up; a member's uploads are kept up to their bound.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "platform/net/http.hpp"
#include "standin/calls.hpp"
#include "standin/fixtures.hpp"
#include "tests/standin/standin_http.hpp"
#include "tests/support/build_paths.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace fs = std::filesystem;
using standin::Access;
using standin::Acting;

class StandinGateTest : public StandinHttpTest {
protected:
    HttpResult get(const std::string& path)
    {
        HttpRequest request;
        request.method = "GET";
        request.url = server->base() + path;
        return send(request);
    }
    std::string stateDump()
    {
        const HttpResult result = get("/_standin/state");
        return result.response ? result.response->body : std::string();
    }
    // A call with Params given as JSON text (which may be no JSON the client would build).
    HttpResult rawCall(const std::string& api, const std::string& method, const std::string& paramsText)
    {
        const auto params = api::encryptParams(paramsText, kKey);
        HttpRequest request;
        request.method = "POST";
        request.url = server->address() + (api == "mall" ? "mall" : "");
        request.body = "Method=" + method + "&Params=" + escapeQueryValue(*params) +
                       "&Sign=" + api::signature(kKey, method, params);
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        return send(request);
    }
    // Whether a reply refuses: an error, an empty or a refusing record, or no verification.
    static bool refused(const Json& reply)
    {
        if (!reply.is_object() || reply.contains("error")) return true;
        const Json row = first(reply);
        if (!row.is_object()) return true;
        const Json state = row.value("state", Json(0));
        const long long number =
            state.is_number() ? state.get<long long>() : std::atoll(state.get<std::string>().c_str());
        return number <= 0 || reply.value("verification", 1) == 0;
    }
};

// The fixtures' call names of an API whose names start with one of `prefixes`.
std::set<std::string> fixtureCalls(const std::string& api)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(standin::defaultDataFolder() / api)) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(".json")) name.resize(name.size() - 5);
        if (name.starts_with("set.") || name.starts_with("update.")) names.insert(name);
    }
    return names;
}

// Every write call name the app's code sends (its sources outside the tests and the stand-in).
std::set<std::string> appWrites()
{
    static const std::regex kCall(R"re("((?:set|update)\.[a-zA-Z0-9_.]+)")re");
    std::set<std::string> names;
    for (const auto& top : fs::directory_iterator(NEARWELL_SOURCE)) {
        const std::string folder = top.path().filename().string();
        if (!top.is_directory() || folder.starts_with(".") || folder.starts_with("build") || folder == "tests" ||
            folder == "standin" || folder == "fuzz" || folder == "bench" || folder == "docs" || folder == "scripts")
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".hpp" && extension != ".inc") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), kCall), end; it != end; ++it) names.insert((*it)[1]);
        }
    }
    return names;
}

bool inTable(const std::string& method)
{
    return standin::callRule("news", method) != nullptr || standin::callRule("mall", method) != nullptr;
}

TEST(StandinCallTable, HoldsEveryFixtureWriteAndEveryWriteTheAppSends)
{
    for (const char* api : {"news", "mall"}) {
        for (const auto& method : fixtureCalls(api))
            EXPECT_NE(standin::callRule(api, method), nullptr) << api << " " << method;
    }
    const auto sent = appWrites();
    EXPECT_GT(sent.size(), 50u);
    for (const auto& method : sent) {
        // The forum's sign-on has a path of its own.
        if (method != "set.user.login") {
            EXPECT_TRUE(inTable(method)) << method;
        }
    }
    // Each write the table holds is one: a read of it would be answered by the guest's reading.
    for (const auto& rule : standin::callTable()) {
        const std::string method = rule.method;
        if (method.starts_with("set.") || method.starts_with("update.")) {
            EXPECT_EQ(rule.access, Access::kWrite) << method;
        }
    }
}

// A fixture id of each kind of object the fixtures' lists show as the fixture member's.
Json fixtureObjects()
{
    const fs::path data = standin::defaultDataFolder();
    auto one = [&](const char* api, const char* method, const char* field) {
        const auto ids = standin::fixtureRowIds(data / api, method, field);
        return ids.empty() ? std::string() : *ids.begin();
    };
    return {{"order", one("mall", "get.onlineshop.myorderlist", "ordersid")},
            {"olderorder", one("news", "get.order.list", "orderid")},
            {"comment", one("news", "get.discuss.list", "commentid")},
            {"showcomment", one("news", "get.interact.commentlist", "commentid")},
            {"post", one("news", "get.interact.list", "sourceid")},
            {"speak", one("news", "get.live.speak", "speakid")},
            {"address", one("mall", "get.onlineshop.myaddresslist", "addressid")},
            {"collection", one("news", "get.member.collection", "connectid")},
            {"goodsfavourite", one("mall", "get.onlineshop.mycollection", "goodsid")}};
}

// The fields naming a call's objects, each set to `id` (or, when `id` is empty, the fixture's
// object of its kind).
Json withObjects(const standin::CallRule& rule, Json parameters, const Json& fixtures, const std::string& id)
{
    for (const auto& object : rule.objects) {
        std::string field = object.fields;
        field = field.substr(0, field.find('|'));
        parameters[field] = !id.empty() ? id : fixtures.value(object.kind, std::string("1"));
    }
    return parameters;
}

// Before: a write naming no member acted for everyone, one naming " 60001" or "99999999" was kept,
// fixture writes on orders and comments never made answered "done", a deep Params killed the
// stand-in and a list of 20,000 ids held the lock for minutes.
TEST_F(StandinGateTest, EveryWriteOfTheTableRefusesWhatNoMemberMayDoAndChangesNothing)
{
    const std::string member = registerMember("13700009001");
    const Json fixtures = fixtureObjects();
    for (const auto& [kind, id] : fixtures.items()) ASSERT_FALSE(id.get<std::string>().empty()) << kind;
    const std::string deep =
        "{\"userid\":\"" + member + "\",\"x\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    std::size_t tried = 0;
    for (const auto& rule : standin::callTable()) {
        if (rule.access != Access::kWrite) continue;
        const std::string api = rule.api, method = rule.method;
        struct Case {
            std::string name;
            std::string params;
        };
        std::vector<Case> cases;
        const bool namesMember = rule.acting == Acting::kMember;
        if (namesMember) cases.push_back({"a guest", withObjects(rule, Json::object(), fixtures, "").dump()});
        if (rule.acting != Acting::kPhone) {
            for (const char* stranger : {" 60001", "99999999", " 10086", "10086.0"}) {
                cases.push_back({std::string("\"") + stranger + "\"",
                                 withObjects(rule, {{"userid", stranger}}, fixtures, "").dump()});
            }
        }
        // Another member's object: the fixture member's, asked by a member the stand-in made.
        bool owned = false;
        for (const auto& object : rule.objects) owned = owned || fixtures.contains(object.kind);
        if (owned && rule.acting != Acting::kNoMember)
            cases.push_back({"another member's object", withObjects(rule, {{"userid", member}}, fixtures, "").dump()});
        if (!rule.objects.empty()) {
            cases.push_back(
                {"an object never made", withObjects(rule, {{"userid", kFixtureMember}}, fixtures, "99999999").dump()});
            cases.push_back({"no object", withObjects(rule, {{"userid", kFixtureMember}}, fixtures, "").dump()});
            for (auto& object : rule.objects) {
                std::string field = object.fields;
                Json parameters = Json::parse(cases.back().params);
                parameters.erase(field.substr(0, field.find('|')));
                cases.back().params = parameters.dump();
            }
        }
        for (const auto& list : rule.lists) {
            std::string ids;
            for (std::size_t i = 0; i <= list.most; ++i) ids += (i ? "," : "") + std::string("{'productid':'1'}");
            if (std::string(list.field) == "products") ids = "[" + ids + "]";
            cases.push_back({"a list too long", Json{{"userid", member}, {list.field, ids}}.dump()});
        }
        cases.push_back({"Params nested 20,000 deep", deep});
        for (const auto& one : cases) {
            SCOPED_TRACE(api + " " + method + ": " + one.name);
            const std::string before = stateDump();
            const HttpResult result = rawCall(api, method, one.params);
            ASSERT_TRUE(result.response);
            EXPECT_TRUE(result.response->status != 200 || refused(reply(result)))
                << result.response->body.substr(0, 300);
            EXPECT_EQ(stateDump(), before);
            const Json honest = call("get.member.balance", {{"userid", member}});
            ASSERT_TRUE(honest.is_object() && honest.contains("data")) << honest.dump();
            ++tried;
        }
    }
    EXPECT_GT(tried, 500u);
}

// Before: a member's address was written under "uid" after "userid" was checked, and an older
// mall's order another member made, or none made, was paid, cancelled and deleted as done.
TEST_F(StandinGateTest, AWriteActsOnlyForTheMemberItNamesOnceAndOnItsOwnObjects)
{
    const std::string a = registerMember("13700009011");
    const std::string b = registerMember("13700009012");
    // The member named twice, two ways: refused, nothing kept.
    const std::string before = stateDump();
    EXPECT_EQ(first(call("set.useraddress.add", {{"userid", a}, {"uid", b}, {"name", "x"}}))["msg"], "用户不存在");
    EXPECT_EQ(stateDump(), before);
    // B's own address is B's: A's delete of it is refused, B's goes.
    ASSERT_EQ(first(call("set.onlineshop.myaddressdetail", {{"userid", b}, {"name", "乙"}, {"mobile", "13700009012"}},
                         "mall"))["state"],
              1);
    const Json listed = call("get.onlineshop.myaddresslist", {{"userid", b}}, "mall");
    ASSERT_FALSE(listed["data"].empty());
    const Json id = first(listed)["addressid"];
    EXPECT_EQ(first(call("set.onlineshop.myaddresslist", {{"userid", a}, {"addressid", id}}, "mall"))["msg"],
              "地址不存在");
    EXPECT_EQ(first(call("set.onlineshop.myaddresslist", {{"userid", b}, {"addressid", id}}, "mall"))["state"], 1);
    // The older mall's orders never made, or made by none of the caller's, are none.
    for (const char* number : {"TG2026121899999", "-1"}) {
        for (const char* method : {"get.order.pay", "set.order.cancel", "set.order.refundapply", "set.order.delete"})
            EXPECT_EQ(
                first(call(method, {{"userid", kFixtureMember}, {"orderid", number}, {"payfee", "29.70"}}))["msg"],
                "订单不存在")
                << method << " " << number;
    }
    // A page past any bound reads as the last one allowed, and is answered.
    const Json page =
        call("get.activestates.list", {{"userid", a}, {"pageIndex", "9223372036854775807"}, {"pageSize", "-5"}});
    EXPECT_TRUE(page.is_object());
    EXPECT_TRUE(call("get.member.balance", {{"userid", a}}).contains("data"));
}

// A client that connects, sends a request's head a byte every 100 ms, and connects again each time
// the stand-in closes the connection, until it is stopped.
class SlowClients {
public:
    SlowClients(std::uint16_t port, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            threads_.emplace_back([this, port] {
                const std::string head = "GET /?Method=get.news.list HTTP/1.1\r\nHost: 127.0.0.1\r\n";
                while (!stop_) {
                    const int socket = connectLoopback(port);
                    if (socket < 0) continue;
                    ++connections_;
                    for (std::size_t at = 0; !stop_; at = (at + 1) % head.size()) {
                        if (::send(socket, &head[at], 1, MSG_NOSIGNAL) != 1) break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    ::close(socket);
                }
            });
        }
    }
    ~SlowClients()
    {
        stop_ = true;
        for (auto& thread : threads_) thread.join();
    }
    int connections() const { return connections_; }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<int> connections_ = 0;
    std::vector<std::thread> threads_;
};

// Before: 48 slow clients that reconnected when cut delayed an honest call 9-18 s, and 100 stopped it.
TEST_F(StandinGateTest, AHundredSlowClientsThatReconnectHoldNoHonestCallUp)
{
    SlowClients slow(server->port(), 100);
    // Long enough for them all to be cut once and to come again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    for (int i = 0; i < 5; ++i) {
        const auto asked = std::chrono::steady_clock::now();
        const HttpResult honest = honestCall(5);
        ASSERT_TRUE(honest.response);
        EXPECT_EQ(honest.response->status, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    }
    EXPECT_GT(slow.connections(), 150);
}

// Before: a new connection had 1 s from its acceptance, so a client slow to write its first
// byte (a loaded machine) was cut before it asked anything.
TEST_F(StandinGateTest, AClientSlowToStartIsAnsweredOnceItsHeadArrives)
{
    const int socket = connectLoopback(server->port());
    ASSERT_GE(socket, 0);
    const timeval patience{10, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    const std::string head = "GET /" + query("get.news.list", {{"mobilecolumnid", "8"}}) +
                             " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(::send(socket, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    std::string answer;
    char chunk[4096];
    for (ssize_t got; (got = ::recv(socket, chunk, sizeof chunk, 0)) > 0;)
        answer.append(chunk, static_cast<std::size_t>(got));
    ::close(socket);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 200);
}

// Before: every upload was kept, a guest's too, without bound.
TEST_F(StandinGateTest, AMembersFiftyFirstUploadDoesNotGrowTheStore)
{
    const std::string member = registerMember("13700009021");
    auto upload = [&](int n) {
        MultipartFormData form("gate-boundary");
        form.appendFile("imgs[]", "quimo.png", "image/png",
                        std::string("\x89PNG\r\n\x1a\n", 8) + "picture " + std::to_string(1000 + n));
        HttpRequest request;
        request.method = "POST";
        request.url = server->address() + query("set.picture.add", {{"picturename", "1.png"}, {"userid", member}});
        request.body = form.body(false);
        request.setHeader("Content-Type", form.contentType());
        return first(reply(send(request)));
    };
    for (int n = 1; n <= 50; ++n) ASSERT_EQ(upload(n)["state"], 1) << n;
    const std::string fifty = stateDump();
    const Json kept = upload(51);
    EXPECT_EQ(kept["state"], 1);
    const std::string after = stateDump();
    EXPECT_EQ(Json::parse(after)["pictures"].size(), 50u);
    EXPECT_LE(after.size(), fifty.size() + 64);
    // The newest is served, the oldest is gone.
    EXPECT_NE(fetch(kept["path"].get<std::string>()), "(none)");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
