// What the stand-in serves beside its answers: its own address in fixtures and pages, pictures and
// media with their types (the clips made at build time and the live playlist), one-off answers through the control endpoint, and
// dropping the live push socket's clients.
#include <fstream>

#include "api/cipher/request_signing.hpp"
#include "platform/device/wav_file.hpp"
#include "platform/net/http.hpp"
#include "platform/net/tcp_socket.hpp"
#include "standin/server.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The server checks with this key and call() signs with it. Params and signs are computed while
// the test runs, so no stored constant depends on its value.
constexpr const char* kKey = "abcd1234";

// Serves a small data folder written afresh in SetUp, so the expected replies can be read off the
// files below instead of the default fixtures.
class StandinServingTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        setHttpTransport(makeCurlTransport());
        data = scratch() / "data";
        // The folder names the API and the file the call. A subfolder named after the call, as on
        // the next line, holds answers for one parameter value.
        write("news/get.ad.list.json", R"({"data":[{"imgurl":"{{base}}/pictures/ad.png"}]})");
        write("news/get.ad.list/adtype=welcomead.json", R"({"data":[{"title":"欢迎"}]})");
        write("static/page.html", R"(<img src="{{base}}/static/x.png">)");
        write("static/query.html", "<p>{{query}}</p>");
        write("static/member.html", "<p>{{param:uid}}|{{param:none}}|{{param:a}}</p>");
        // The literals become std::string up to the first zero byte, so none may contain one.
        write("pictures/ad.png", "\x89PNG\r\n\x1a\n-bytes");
        // The dash after \xff is needed: a hex escape takes in each hex digit that follows, and
        // the b of "bytes" is one.
        write("pictures/封面.jpg", "\xff\xd8\xff-bytes");
        write("media/clip.mp4", "mp4-bytes");
        // 8000 samples of 2 bytes for 3/2 seconds make 24000 zero bytes of silence. The
        // multiplication comes first, as 3/2 alone would be 1 in integers. The write above has
        // already made the media folder.
        writeWav(data / "media/tone.wav", WavFormat{8000, 1, 16}, std::vector<std::uint8_t>(8000 * 2 * 3 / 2, 0));
        // Lies beside the served folders, not in them. The path tests search the replies for this
        // text.
        write("secret.txt", "outside the served folders");

        standin::StandinServer::Options options;
        options.requestKey = kKey;
        options.dataFolder = data;
        server = std::make_unique<standin::StandinServer>(options);
        ASSERT_TRUE(server->start());
    }
    // Undoes SetUp in reverse: the server, the transport, then the base class.
    void TearDown() override
    {
        server->stop();
        setHttpTransport(nullptr);
        PlatformTest::TearDown();
    }
    // Binary mode keeps the line-break bytes inside the pictures as they are. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before a request can
    // ask for it.
    void write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories((data / name).parent_path());
        std::ofstream(data / name, std::ios::binary) << bytes;
    }
    HttpResult request(const std::string& method, const std::string& pathAndQuery, const std::string& body = "")
    {
        HttpRequest r;
        r.method = method;
        r.url = server->address() + pathAndQuery;
        r.body = body;
        r.timeout = 10;
        return sendSynchronousRequest(r);
    }
    // A signed call of the news API with these parameters; its reply body.
    Json call(const std::string& method, const Json& parameters)
    {
        // Encryption comes first because the sign is taken over the encrypted text, not over the
        // JSON.
        auto params = api::encryptParams(parameters.dump(), kKey);
        std::string sign = api::signature(kKey, method, params);
        HttpResult result = request("GET", "?Method=" + method + "&Params=" + *params + "&Sign=" + sign);
        return result.response ? Json::parse(result.response->body, nullptr, false) : Json();
    }

    std::filesystem::path data;
    std::unique_ptr<standin::StandinServer> server;
};

TEST_F(StandinServingTest, FixturesAndPagesCarryTheStandinsOwnAddress)
{
    // base() has no closing slash and address() has one, so fixtures write {{base}}/pictures with
    // a slash of their own.
    EXPECT_EQ(server->base() + "/", server->address());
    // No file exists for adtype=tanchuangad, so the call's general fixture answers. The next call
    // has its own file and gets that one.
    EXPECT_EQ(call("get.ad.list", {{"adtype", "tanchuangad"}})["data"][0]["imgurl"], server->base() + "/pictures/ad.png");
    EXPECT_EQ(call("get.ad.list", {{"adtype", "welcomead"}})["data"][0]["title"], "欢迎");
    EXPECT_EQ(server->calls().back()["answeredBy"], "news/get.ad.list/adtype=welcomead.json");

    HttpResult page = request("GET", "static/page.html");
    ASSERT_TRUE(page.response);
    EXPECT_EQ(page.response->body, "<img src=\"" + server->base() + "/static/x.png\">");
    EXPECT_EQ(page.response->mimeType(), "text/html");
    // A page shows the query it was asked with, escaped for HTML.
    HttpResult query = request("GET", "static/query.html?userid=AB12&a=1");
    ASSERT_TRUE(query.response);
    EXPECT_EQ(query.response->body, "<p>userid=AB12&amp;a=1</p>");
    // A page names one parameter's value; an absent one shows nothing.
    HttpResult member = request("GET", "static/member.html?a=x&uid=10086");
    ASSERT_TRUE(member.response);
    // The page asks for uid, none and a in that order, whatever the order in the query, and the
    // absent one leaves the gap between the bars.
    EXPECT_EQ(member.response->body, "<p>10086||x</p>");
    // The value as it was meant: percent-decoded (before: "%E4%BA%95..."), then escaped.
    HttpResult named = request("GET", "static/member.html?uid=%E4%BA%95%E8%BE%B9&a=%3Cb%3E+1");
    ASSERT_TRUE(named.response);
    // %3Cb%3E+1 decodes to "<b> 1", with the plus as a space, and is then escaped. Escaping before
    // decoding would put a real tag into the page.
    EXPECT_EQ(named.response->body, "<p>井边||&lt;b&gt; 1</p>");
}

TEST_F(StandinServingTest, PicturesAndMediaAreServedWithTheirTypesAndNothingOutsideTheirFolders)
{
    struct Row {
        std::string path;
        int status;
        std::string type;
    };
    // The second row's escapes are the UTF-8 bytes of 封面, the name written in SetUp. The last
    // three rows reach for secret.txt with a plain, an escaped-dot and an escaped-slash path.
    const Row rows[] = {
        {"pictures/ad.png", 200, "image/png"},
        {"pictures/%E5%B0%81%E9%9D%A2.jpg", 200, "image/jpeg"},
        {"media/clip.mp4", 200, "video/mp4"},
        {"media/tone.wav", 200, "audio/wav"},
        {"pictures/missing.png", 404, ""},
        {"pictures/../secret.txt", 404, ""},
        {"pictures/%2E%2E/secret.txt", 404, ""},
        {"media/..%2Fsecret.txt", 404, ""},
    };
    for (const auto& row : rows) {
        HttpResult result = request("GET", row.path);
        ASSERT_TRUE(result.response) << row.path;
        EXPECT_EQ(result.response->status, row.status) << row.path;
        if (row.status == 200) {
            EXPECT_EQ(result.response->mimeType(), row.type) << row.path;
        }
        // Checked for each row whatever its status, so a 404 that carried the file's text would
        // fail as well.
        EXPECT_EQ(result.response->body.find("outside the served folders"), std::string::npos) << row.path;
    }
    EXPECT_EQ(request("GET", "pictures/ad.png").response->body, "\x89PNG\r\n\x1a\n-bytes");
}

TEST_F(StandinServingTest, BuiltClipsAndALivePlaylistThatNeverEnds)
{
    // A clip the data folder does not hold comes from the clips made at build time.
    std::ifstream in(std::string(NEARWELL_MEDIA_DIR) + "/clip-2.mp4", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty, so this stops the test before it compares
    // against nothing.
    ASSERT_FALSE(built.empty());
    HttpResult clip = request("GET", "media/clip-2.mp4");
    ASSERT_TRUE(clip.response);
    EXPECT_EQ(clip.response->status, 200);
    EXPECT_EQ(clip.response->mimeType(), "video/mp4");
    // Compared inside EXPECT_TRUE, so a mismatch does not print the whole binary clip as EXPECT_EQ
    // would.
    EXPECT_TRUE(clip.response->body == built);
    // The data folder's own file comes first.
    EXPECT_EQ(request("GET", "media/clip.mp4").response->body, "mp4-bytes");

    HttpResult live = request("GET", "media/live.m3u8");
    ASSERT_TRUE(live.response);
    EXPECT_EQ(live.response->status, 200);
    const std::string playlist = live.response->body;
    EXPECT_EQ(playlist.rfind("#EXTM3U\n", 0), 0u) << playlist;
    EXPECT_NE(playlist.find("#EXT-X-MEDIA-SEQUENCE:"), std::string::npos) << playlist;
    // Players reload an HLS playlist until they meet this tag, so its absence is what makes the
    // stream live.
    EXPECT_EQ(playlist.find("#EXT-X-ENDLIST"), std::string::npos) << playlist;
    const std::string prefix = server->base() + "/media/live/segment-";
    const auto at = playlist.find(prefix);
    ASSERT_NE(at, std::string::npos) << playlist;
    // Skips the base and its slash, since request() adds the address again, and takes 23
    // characters: 19 for "media/live/segment-" and 4 more, room for a one-digit number and an
    // ending such as ".ts". A longer number would be cut short.
    const std::string segment = playlist.substr(at + server->base().size() + 1, prefix.size() - server->base().size() + 3);
    HttpResult first = request("GET", segment);
    ASSERT_TRUE(first.response) << segment;
    EXPECT_EQ(first.response->status, 200) << segment;
    EXPECT_EQ(first.response->mimeType(), "video/mp2t");
}

TEST_F(StandinServingTest, OneOffAnswerTakesTheNextCallOnlyThenTheFixturesAgain)
{
    // Without an api parameter the answer is meant for the news API, which call() uses.
    EXPECT_EQ(request("POST", "_standin/answer?Method=get.ad.list", R"({"data":[{"title":"{{base}} once"}]})")
                  .response->status,
              200);
    EXPECT_EQ(request("POST", "_standin/answer?Method=get.ad.list&api=mall", R"({"data":[]})").response->status, 200);
    // The one-off answer wins even over the fixture for this very parameter value, and {{base}} is
    // filled in as in a fixture.
    EXPECT_EQ(call("get.ad.list", {{"adtype", "welcomead"}})["data"][0]["title"], server->base() + " once");
    EXPECT_EQ(server->calls().back()["answeredBy"], "control");
    // The mall's one-off waits for a mall call; the news API is back to its fixture.
    EXPECT_EQ(call("get.ad.list", {{"adtype", "welcomead"}})["data"][0]["title"], "欢迎");

    const char* bad[] = {"_standin/answer?Method=get.ad.list", "_standin/answer?api=news", "_standin/answer?Method=../x",
                         "_standin/answer?Method=get.ad.list&api=web"};
    for (const char* path : bad) {
        // Just the first path gets a body that is not JSON. The others get a valid one, so their
        // 400 must come from the query: no Method, a Method with a path in it, an unknown api.
        std::string body = std::string(path) == bad[0] ? "not json" : "{}";
        EXPECT_EQ(request("POST", path, body).response->status, 400) << path;
    }
}

TEST_F(StandinServingTest, PushSocketDropsItsClients)
{
    // Asks for a read on connecting and again after each chunk, and records when the connection
    // ends.
    struct Client : TcpSocketDelegate {
        bool connected = false, disconnected = false;
        void socketDidConnect(TcpSocket& s, const std::string&, std::uint16_t) override
        {
            connected = true;
            s.readData(-1, 1);
        }
        void socketDidRead(TcpSocket& s, const std::string&, long tag) override { s.readData(-1, tag); }
        void socketDidDisconnect(TcpSocket&, const std::optional<SocketError>&) override { disconnected = true; }
    };
    auto client = std::make_shared<Client>();
    auto socket = TcpSocket::make(client);
    socket->connectToHost("127.0.0.1", server->pushPort());
    ASSERT_TRUE(pumpUntil([&] { return client->connected; }));
    // The client may see the connection before the server has listed it, so the push is repeated
    // until it reports one receiver.
    ASSERT_TRUE(pumpUntil([&] { return server->push("ping") == 1; }));
    EXPECT_EQ(Json::parse(request("POST", "_standin/push/drop").response->body)["clients"], 1);
    EXPECT_TRUE(pumpUntil([&] { return client->disconnected; }));
    // No waiting here: after a drop the server must no longer count the client.
    EXPECT_EQ(server->push("ping"), 0u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
