// The stand-in API server, in-process and as its own program. The Params and Sign values were
// made with the command-line tools, not with our code (key abcd1234, KH=6162636431323334):
//   printf '%s' "$JSON" | iconv -f UTF-8 -t GB18030
//     | openssl enc -des-cbc -provider legacy -provider default -K $KH -iv $KH | xxd -p -u
//   printf '%s' "${KEY}Method${METHOD}Params${PARAMS}${KEY}" | md5sum | tr a-f A-F
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/net/http.hpp"
#include "platform/net/tcp_socket.hpp"
#include "platform/net/url.hpp"
#include "standin/server.hpp"
#include "tests/support/platform_test.hpp"

// POSIX leaves this variable for the program to declare. The last test hands it to posix_spawn, so
// the child runs with this process's environment.
extern char** environ;

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// SetUp gives the server this key. The Params and Sign constants below were made with it, so a new
// key means making them again.
constexpr const char* kKey = "abcd1234";
// {"keyword":"晚报","pageIndex":1} as GB18030, for get.news.list
constexpr const char* kChineseParams =
    "B395CF200C4C134AB458FD624E491ED0D6B9A8AE29044FFEC11C990DFFED689EC3DA73B7143EF4AE";
// The sign covers the call name as well as Params, so it holds for get.news.list alone. The
// rejection test sends it with get.goods.list and expects 403.
constexpr const char* kChineseSign = "068CCDDBB6EBFDCBE202FBFA8AD5697C";
// The same text encrypted as UTF-8 (wrong: the server reads GB18030), for get.news.list
constexpr const char* kUtf8Params = "B395CF200C4C134A6B9AF054DB6E82403D71B2EDFAB3B03C39EF0C3E0E9A21E9E32DC16ED7494106";
// A correct sign for kUtf8Params, so that call gets past the sign check and shows what decryption
// makes of the text. Next to kChineseParams it serves as a well-formed sign that does not match.
constexpr const char* kUtf8Sign = "078B7BC715FB2A78EFA532A9AA178A6E";
// {} for get.goods.list and set.picture.add
constexpr const char* kEmptyParams = "42FCE317F9A884BA";
// Three calls share kEmptyParams, yet each needs its own sign because the call name is part of
// what is signed.
constexpr const char* kGoodsSign = "0AE686DCAFAE0E360C3BFBE441D7FFC9";
constexpr const char* kPictureSign = "CF2E22A879566DBA47C4F3D56D5CDE87";
// {} for get.onlineshop.myidcardcheck, a call only the mall API has
constexpr const char* kIdCardSign = "0624E4541FBD67E567332B5A230E15F5";
// Signed without Params: get.other.openset and get.nothing.here
constexpr const char* kOpensetSign = "815EFC3332B5DFF22E492FF4EE273D38";
// The sign is valid although the call has no fixture, so the reply shows how an unknown call is
// answered and not a rejected sign.
constexpr const char* kNothingSign = "955155CD8C38328732B4987E46E6DD8C";

// Each test gets a server of its own, so the logs behind calls() and requests() start empty and
// the tests can rely on exact counts and indices. Requests travel over real HTTP through the curl
// transport.
class StandinServerTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // sendSynchronousRequest takes no transport argument and uses the one set here, so this
        // must come before the first request.
        setHttpTransport(makeCurlTransport());
        standin::StandinServer::Options options;
        options.requestKey = kKey;
        server = std::make_unique<standin::StandinServer>(options);
        // A failure here skips the test body, but googletest still runs TearDown. The server is
        // created before this check, so TearDown has an object to stop.
        ASSERT_TRUE(server->start());
    }
    void TearDown() override
    {
        server->stop();
        PlatformTest::TearDown();
    }

    // The server's address ends in a slash, so paths are given without a leading one: "?Method=x"
    // asks for "/?Method=x" and "mall?Method=x" for "/mall?Method=x".
    HttpResult get(const std::string& pathAndQuery)
    {
        HttpRequest request;
        request.url = server->address() + pathAndQuery;
        request.timeout = 10;
        return sendSynchronousRequest(request);
    }
    HttpResult postForm(const std::string& pathAndQuery, const std::string& body)
    {
        HttpRequest request;
        request.method = "POST";
        request.url = server->address() + pathAndQuery;
        request.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        request.body = body;
        request.timeout = 10;
        return sendSynchronousRequest(request);
    }
    // A missing response gives a null value. The last argument of parse turns exceptions off, so a
    // body that is not JSON gives a discarded value instead of throwing.
    static Json body(const HttpResult& result)
    {
        return result.response ? Json::parse(result.response->body, nullptr, false) : Json();
    }

    std::unique_ptr<standin::StandinServer> server;
};

// Sends four calls and then reads them back from the server's logs. The channel parameter travels
// outside the encrypted Params and is not covered by the sign, so it can be added without signing
// again.
TEST_F(StandinServerTest, ChecksSignAndDecryptsGb18030ParamsWhereverTheFieldsTravel)
{
    // Signed fields and a plain parameter in the query of a GET.
    HttpResult list = get(std::string("?Method=get.news.list&Params=") + kChineseParams + "&Sign=" + kChineseSign +
                          "&channel=8");
    ASSERT_TRUE(list.response);
    EXPECT_EQ(list.response->status, 200);
    // SetUp names no data folder, so this text comes from the default fixtures and changes with
    // them.
    EXPECT_EQ(body(list)["data"][0]["tlilte"], "本地新闻：社区食堂开到家门口");

    // The same fields as a form body, the old synchronous way.
    HttpResult form = postForm("?", std::string("Method=get.news.list&Params=") + kChineseParams + "&Sign=" + kChineseSign);
    EXPECT_EQ(form.response->status, 200);

    // UTF-8 instead of GB18030 decrypts, but to other characters.
    get(std::string("?Method=get.news.list&Params=") + kUtf8Params + "&Sign=" + kUtf8Sign);

    // No Params at all: signed over the call name alone.
    HttpResult openset = postForm("?", std::string("Sign=") + kOpensetSign + "&Method=get.other.openset");
    EXPECT_EQ(openset.response->status, 200);

    // Each request returned before the next was sent, so the log order is fixed: 0 the GET, 1 the
    // form, 2 the UTF-8 text, 3 the call without Params.
    auto calls = server->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0]["params"], (Json{{"keyword", "晚报"}, {"pageIndex", 1}}));
    // Plain parameters are logged as strings, hence "8", while pageIndex above keeps its JSON
    // number type from the decrypted text.
    EXPECT_EQ(calls[0]["plain"], (Json{{"channel", "8"}}));
    EXPECT_EQ(calls[0]["httpMethod"], "GET");
    EXPECT_EQ(calls[1]["params"], calls[0]["params"]);
    EXPECT_EQ(calls[1]["httpMethod"], "POST");
    // The UTF-8 bytes of 晚报 are E6 99 9A E6 8A A5. Read as GB18030 they pair up as E699, 9AE6 and
    // 8AA5, which are these three characters.
    EXPECT_EQ(calls[2]["params"]["keyword"], "鏅氭姤");
    // Absent Params are logged as an empty object, not as null.
    EXPECT_EQ(calls[3]["params"], Json::object());
    EXPECT_EQ(calls[3]["Method"], "get.other.openset");

    // The requests as they came, bodies included, so that they can be sent again.
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1]["method"], "POST");
    // The target is kept as sent: the slash comes from the server's address, and the bare question
    // mark stays although no query follows it.
    EXPECT_EQ(requests[1]["target"], "/?");
    EXPECT_EQ(requests[1]["body"], std::string("Method=get.news.list&Params=") + kChineseParams + "&Sign=" + kChineseSign);
    EXPECT_EQ(requests[3]["contentType"], requests[1]["contentType"]);
}

TEST_F(StandinServerTest, RejectsAWrongSignAndUnreadableParams)
{
    // Lowering the letters leaves the same hexadecimal value, so the 403 for this row shows that
    // the sign is compared case by case.
    std::string lower = kChineseSign;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Row {
        std::string query;
        int status;
    };
    // In turn: a lower-case sign, the sign of other Params, the sign of another call, no sign, and
    // no Method. The last is a malformed request and gets 400, where the sign failures get 403.
    const Row rows[] = {
        {std::string("?Method=get.news.list&Params=") + kChineseParams + "&Sign=" + lower, 403},
        {std::string("?Method=get.news.list&Params=") + kChineseParams + "&Sign=" + kUtf8Sign, 403},
        {std::string("?Method=get.goods.list&Params=") + kChineseParams + "&Sign=" + kChineseSign, 403},
        {std::string("?Method=get.news.list&Params=") + kChineseParams, 403},
        {std::string("?Params=") + kChineseParams + "&Sign=" + kChineseSign, 400},
    };
    for (const auto& row : rows) {
        HttpResult result = get(row.query);
        ASSERT_TRUE(result.response) << row.query;
        EXPECT_EQ(result.response->status, row.status) << row.query;
        // A rejected call still gets a JSON body, with an error and without data. An unknown but
        // correctly signed call differs: it has both.
        EXPECT_TRUE(body(result).contains("error")) << row.query;
        EXPECT_FALSE(body(result).contains("data")) << row.query;
    }
    for (const auto& call : server->calls()) EXPECT_FALSE(call["accepted"].get<bool>());
}

TEST_F(StandinServerTest, MallFixturesUnknownCallsUploadsAndStaticFiles)
{
    // The path picks the API and is not part of the signed text, so a sign does not depend on
    // whether the call goes to the mall or the news API.
    HttpResult mall = get(std::string("mall?Method=get.goods.list&Params=") + kEmptyParams + "&Sign=" + kGoodsSign);
    EXPECT_EQ(body(mall), (Json{{"data", Json::array()}, {"total", 0}}));
    // The news API has no fixture of a mall-only name.
    HttpResult news =
        get(std::string("?Method=get.onlineshop.myidcardcheck&Params=") + kEmptyParams + "&Sign=" + kIdCardSign);
    EXPECT_EQ(body(news)["data"], Json::array());
    EXPECT_TRUE(body(news)["error"].is_string());

    HttpResult unknown = get(std::string("?Method=get.nothing.here&Sign=") + kNothingSign);
    // An unknown call is not an HTTP error: it gets 200 with an empty data array, so a caller that
    // walks the list finds nothing.
    EXPECT_EQ(unknown.response->status, 200);
    EXPECT_EQ(body(unknown)["data"], Json::array());

    // The braces matter: the two pairs form an object and the layer around them a one-element
    // array, which the [0] below needs. From here on the same signed request gets this answer.
    server->script("news", "get.nothing.here", {{"data", {{{"state", 1}, {"msg", "好"}}}}});
    EXPECT_EQ(body(get(std::string("?Method=get.nothing.here&Sign=") + kNothingSign))["data"][0]["msg"], "好");

    MultipartFormData form("AABBCC");
    form.appendFile("imgFile", "quimo.png", "image/png", "\x89PNG-bytes");
    HttpRequest upload;
    upload.method = "POST";
    // The signed fields go in the query because the body holds the multipart form. The sign does
    // not cover the file.
    upload.url = server->address() + "?Method=set.picture.add&Params=" + kEmptyParams + "&Sign=" + kPictureSign;
    upload.body = form.body();
    // The form supplies this header because it has to name the boundary, here AABBCC, by which the
    // parts are split.
    upload.setHeader("Content-Type", form.contentType());
    upload.setHeader("Content-Length", std::to_string(upload.body.size()));
    HttpResult uploaded = sendSynchronousRequest(upload);
    EXPECT_EQ(uploaded.response->status, 200);
    Json call = server->calls().back();
    EXPECT_EQ(call["Method"], "set.picture.add");
    // The log describes the file without its bytes. The size is 10: one byte for \x89, three for
    // PNG and six for "-bytes".
    EXPECT_EQ(call["files"], (Json::array({{{"name", "imgFile"},
                                            {"filename", "quimo.png"},
                                            {"contentType", "image/png"},
                                            {"size", 10}}})));

    HttpResult picture = get("static/pixel.png");
    EXPECT_EQ(picture.response->status, 200);
    EXPECT_EQ(picture.response->body.substr(0, 4), "\x89PNG");
    EXPECT_EQ(get("static/../server.cpp").response->status, 404);
}

TEST_F(StandinServerTest, ServesThePapersWebPagesUnderTheirRoots)
{
    // Each path is paired with a text its page must contain. The two enewstqvb rows show that a
    // folder answers with or without the closing slash.
    const std::pair<const char*, const char*> pages[] = {
        {"web/mall?isapp=1&siteid=10000", "晚报商城"},  // the mall home: the root and its query
        {"web/m", "塔恩威克晚报"},
        {"web/m/down/download.html", "下载Tarnwick客户端"},
        {"web/epaper/enewstqvb/", "电子版"},
        {"web/epaper/enewstqvb", "电子版"},
    };
    for (const auto& [path, text] : pages) {
        HttpResult page = get(path);
        ASSERT_TRUE(page.response) << path;
        EXPECT_EQ(page.response->status, 200) << path;
        EXPECT_EQ(page.response->header("Content-Type"), "text/html; charset=utf-8") << path;
        EXPECT_NE(page.response->body.find(text), std::string::npos) << path;
    }
    // The escaped forms turn into ../ only once they are percent-decoded, so a check on the raw
    // path would miss them.
    for (const char* path : {"web/mall/nothing.html", "web/%2E%2E/static/page.html", "web/..%2Fstatic/page.html"})
        EXPECT_EQ(get(path).response->status, 404) << path;
}

// Guards "定位失败" for a city of the chooser: the weather service's path answers 洛阳 with a
// forecast, as the page asks for it, and a place it does not know with null results.
TEST_F(StandinServerTest, TheWeatherServiceForecastsEveryCityItKnows)
{
    // Builds the query text around the place name and percent-encodes it whole, since its spaces,
    // quotes and equals signs would break the URL. The check inside is an EXPECT because ASSERT
    // returns without a value and cannot stand in a lambda that returns Json.
    const auto forecast = [&](const std::string& place) {
        const std::string query =
            "select * from weather.forecast where woeid in (select woeid from geo.places(1) where "
            "text=\"" +
            place + "\") and u=\"c\"";
        HttpResult reply = get("v1/public/yql?q=" + percentEncode(query) + "&format=json&env=store");
        EXPECT_TRUE(reply.response && reply.response->status == 200) << place;
        return reply.response ? Json::parse(reply.response->body, nullptr, false) : Json();
    };
    const Json city = forecast("洛阳")["query"];
    EXPECT_EQ(city["count"], 1);
    EXPECT_EQ(city["results"]["channel"]["item"]["forecast"].size(), 5u);
    const Json unknown = forecast("不存在市")["query"];
    // An unknown place is still answered with status 200, which the lambda checks. A count of 0
    // and null results tell it apart.
    EXPECT_EQ(unknown["count"], 0);
    EXPECT_TRUE(unknown["results"].is_null());
}

TEST_F(StandinServerTest, PushSocketTakesTheSubscriptionAndSendsPushes)
{
    // Subscribes as soon as it is connected and collects what arrives. Each readData call asks for
    // one read, so socketDidRead has to ask again or later pushes would not be delivered.
    struct Client : TcpSocketDelegate {
        std::vector<std::string> chunks;
        bool connected = false;
        void socketDidConnect(TcpSocket& s, const std::string&, std::uint16_t) override
        {
            connected = true;
            s.writeData("{\"dotype\":1,\"liveid\":\"9\",\"sn\":\"ab\",\"type\":0}", -1, 1);
            s.readData(-1, 1);
        }
        void socketDidRead(TcpSocket& s, const std::string& data, long tag) override
        {
            chunks.push_back(data);
            s.readData(-1, tag);
        }
    };
    auto client = std::make_shared<Client>();
    auto socket = TcpSocket::make(client);
    socket->connectToHost("127.0.0.1", server->pushPort());
    // Connecting and writing finish later, so the test waits for the subscription to arrive. By
    // then the server knows this client, which the count of 1 below depends on.
    ASSERT_TRUE(pumpUntil([&] { return !server->pushReceived().empty(); }));
    EXPECT_EQ(server->pushReceived()[0], "{\"dotype\":1,\"liveid\":\"9\",\"sn\":\"ab\",\"type\":0}");

    HttpRequest push;
    push.method = "POST";
    push.url = server->address() + "_standin/push";
    push.body = "{\"dotype\":\"2\"}";
    EXPECT_EQ(body(sendSynchronousRequest(push))["clients"], 1);
    ASSERT_TRUE(pumpUntil([&] { return !client->chunks.empty(); }));
    // The posted body reaches the client byte for byte, with no framing added.
    EXPECT_EQ(client->chunks[0], "{\"dotype\":\"2\"}");
}

TEST(StandinServerLifeTest, AServerStoppedAsSoonAsItStartedStops)
{
    // A stop that came before the listener's thread was accepting used to be lost, and the join
    // then waited for ever.
    for (int round = 0; round < 50; ++round) {
        // The braces after Options are needed: with parentheses this line would declare a function
        // instead of a server.
        standin::StandinServer server(standin::StandinServer::Options{});
        ASSERT_TRUE(server.start());
        server.stop();
    }
}

// Runs the built program with its standard output on a pipe, learns the address from the first
// line, sends one request and ends it with SIGTERM.
TEST(StandinProgramTest, StartsOnAFreePortPrintsItsAddressAndStopsOnTerm)
{
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe. The read end belongs to the
    // parent, so the child closes it.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* program = NEARWELL_STANDIN_PROGRAM;
    // Port 0 lets the system choose a free port, which is why the address has to be read from the
    // output. The casts only fit the parameter type; posix_spawn does not change the strings.
    char* argv[] = {const_cast<char*>(program), const_cast<char*>("--port"), const_cast<char*>("0"), nullptr};
    pid_t child = 0;
    // posix_spawn returns the error number itself, so 0 means success.
    ASSERT_EQ(posix_spawn(&child, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, fgets meets the end of the file if the child dies before
    // printing. Left open, it would wait for ever.
    close(out[1]);

    // The stream takes over the descriptor, so the fclose below closes the read end too.
    FILE* lines = fdopen(out[0], "r");
    char first[256] = {};
    ASSERT_TRUE(fgets(first, sizeof first, lines));
    std::string address(first);
    ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
    address.pop_back();  // the line break

    // This test has no fixture class, so it sets the transport itself and clears it at the end, or
    // later tests would inherit it.
    setHttpTransport(makeCurlTransport());
    HttpRequest request;
    request.url = address + "?Method=get.nothing.here&Sign=" + kNothingSign;
    request.timeout = 10;
    HttpResult result = sendSynchronousRequest(request);
    // The program is given no key here, so the test asks for a response and leaves its status
    // open.
    EXPECT_TRUE(result.response);

    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Holds only if the program handles SIGTERM and exits by itself. The signal's default action
    // would end it as killed, and this check would fail.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fclose(lines);
    setHttpTransport(nullptr);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
