// The nearwell program run headless: the tour against a stand-in the test starts, script errors,
// and a relaunch that carries the run on in a new process.
#include <fstream>
#include <set>
#include <sstream>

#include "api/cipher/request_signing.hpp"
#include "platform/core/text.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/http.hpp"
#include "platform/net/tcp_socket.hpp"
#include "api/config/api_config.hpp"
#include "app/shell/headless_runner.hpp"
#include "standin/server.hpp"
#include "tests/support/build_paths.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ProgramTest : public PlatformTest {
protected:
    struct Run {
        int exitCode = -1;
        std::string out;
        std::string err;
    };

    // Runs the program headless with these arguments.
    Run run(const std::string& arguments)
    {
        auto errFile = scratch() / "stderr.txt";
        auto result = runCommand(shellQuote(NEARWELL_PROGRAM) + " --headless " + arguments + " 2>" +
                                 shellQuote(errFile.string()));
        std::ifstream in(errFile);
        std::stringstream err;
        err << in.rdbuf();
        return {result.exitCode, result.output, err.str()};
    }
    std::string writeScript(const std::string& name, const std::string& text)
    {
        auto path = scratch() / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::string shotsFolder()
    {
        auto folder = scratch() / "shots";
        std::filesystem::create_directories(folder);
        return folder.string();
    }
    static std::vector<std::string> lines(const std::string& text)
    {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
    // Whether a picture has more than one colour.
    static bool hasSeveralColours(const std::string& file)
    {
        auto image = UIImage::imageWithContentsOfFile(file);
        if (!image || !image->CGImage()) return false;
        const auto& bitmap = *image->CGImage();
        RGBA8 first = bitmap.pixelAt(0, 0);
        for (int y = 0; y < bitmap.height(); y += 3) {
            for (int x = 0; x < bitmap.width(); x += 3) {
                if (bitmap.pixelAt(x, y) != first) return true;
            }
        }
        return false;
    }
};

TEST_F(ProgramTest, TourAgainstAFreshStandinHoldsEveryExpectAndShootsRealPictures)
{
    // The stand-in's clock starts where the headless app's does, so that both call the same day
    // "today" whatever the machine's date; its SMS codes are the one the tour types.
    standin::StandinServer::Options options;
    options.clockStart = shell::kHeadlessEpoch;
    options.timeZone = "Asia/Shanghai";
    options.smsCode = "246810";
    standin::StandinServer server(options);
    ASSERT_TRUE(server.start());
    const std::string tour = std::string(NEARWELL_SOURCE) + "/app/tour/tour.txt";
    std::string shots = shotsFolder();
    Run result = run("--script " + shellQuote(tour) + " --shots " + shellQuote(shots) + " --api " + server.base() +
                     " --push 127.0.0.1:" + std::to_string(server.pushPort()));
    server.stop();
    ASSERT_EQ(result.exitCode, 0) << result.err;

    std::ifstream in(tour);
    std::set<std::string> named;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("shot ", 0) == 0) named.insert(shots + "/" + line.substr(5) + ".png");
    }
    auto written = lines(result.out);
    EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), named);
    for (const auto& file : written) EXPECT_TRUE(hasSeveralColours(file)) << file;
}

TEST_F(ProgramTest, ScriptErrorsEndTheRunWithTheirFileAndLine)
{
    struct Row {
        std::string script;
        std::string shots;  // "" for a folder that is there
        int line;
        std::string why;
    };
    const Row rows[] = {
        {"idle\nfly 10 20\n", "", 2, "unknown word \"fly\""},
        {"# taps\ntap 10\n", "", 2, "missing number"},
        {"idle\nexpect 不在屏幕上的字\nshot never\n", "", 2, "\"不在屏幕上的字\" is not on screen"},
        {"idle\n\nshot launch\n", "/nonexistent/shots", 3, "does not exist"},
        {"idle\ndrawn\n", "", 2, "drawn ends a measure, and none is under way"},
        {"idle\nmeasure launch\n", "", 2, "a measure needs --measures FILE"},
    };
    for (const auto& row : rows) {
        std::string script = writeScript("bad.txt", row.script);
        std::string shots = row.shots.empty() ? shotsFolder() : row.shots;
        Run result = run("--script " + shellQuote(script) + " --shots " + shellQuote(shots));
        EXPECT_EQ(result.exitCode, 1) << row.script;
        std::string where = script + ":" + std::to_string(row.line) + ": ";
        // The app's own console lines of the launch come before the runner's.
        bool reported = false;
        for (const auto& line : lines(result.err)) reported |= line.rfind(where, 0) == 0;
        EXPECT_TRUE(reported) << result.err;
        EXPECT_NE(result.err.find(row.why), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << row.script;
    }
    EXPECT_TRUE(std::filesystem::is_empty(shotsFolder()));
}

// Guards the texts a failed `expect` quotes: each is cut before the character that would pass 60
// bytes, never inside one (a cut inside left the message invalid UTF-8).
TEST_F(ProgramTest, AFailedExpectQuotesWholeCharacters)
{
    // One letter, then three bytes a character: byte 60 falls inside the twentieth.
    const std::string typed = "a建议晚报客户端增加夜间模式晚上看新闻更护眼";
    // Past the first run's guide to the feedback form, whose text takes what is typed.
    std::string script =
        writeScript("cut.txt", "idle\ndrag 300 300 20 300\ndrag 300 300 20 300\ndrag 300 300 20 300\nwait 0.5\n"
                               "tap 160 300\nwait 2\nscreen TQFeedBackViewController\nwait 1\nidle\ntap 120 120\n"
                               "type " +
                                   typed + "\nexpect 不在屏幕上的字\n");
    Run result = run("--script " + shellQuote(script) + " --shots " + shellQuote(shotsFolder()));
    EXPECT_EQ(result.exitCode, 1) << result.err;
    std::string message;
    for (const auto& line : lines(result.err))
        if (line.find("is not on screen") != std::string::npos) message = line;
    ASSERT_FALSE(message.empty()) << result.err;
    EXPECT_TRUE(isValidUTF8(message)) << message;
    EXPECT_NE(message.find(" | " + nw::substringToIndex(typed, 20) + " | "), std::string::npos) << message;
}

TEST_F(ProgramTest, HelpPrintsTheUsageAndRunsNothing)
{
    // Guards a new user's first question: the program and the run script answer --help with their
    // usage (the script before it installs or builds anything), not with "--help needs a value".
    const auto program = runCommand(shellQuote(NEARWELL_PROGRAM) + " --help 2>&1");
    EXPECT_EQ(program.exitCode, 0) << program.output;
    EXPECT_EQ(program.output.rfind("usage: nearwell", 0), 0u) << program.output;
    const auto script = runCommand(shellQuote(std::string(NEARWELL_SOURCE) + "/scripts/run") + " --help 2>&1");
    EXPECT_EQ(script.exitCode, 0) << script.output;
    EXPECT_EQ(script.output.rfind("usage: scripts/run", 0), 0u) << script.output;
    EXPECT_NE(script.output.find("--scale N"), std::string::npos);
}

TEST_F(ProgramTest, RelaunchCarriesTheRunOnInANewProcessOnTheSameHome)
{
    std::string shots = shotsFolder();
    auto home = scratch() / "home-kept";
    std::string script = writeScript("relaunch.txt", "shot first\nwait 2\nrelaunch\nexpect 新闻\nshot second\n");
    Run result = run("--script " + shellQuote(script) + " --shots " + shellQuote(shots) + " --home " +
                     shellQuote(home.string()));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(lines(result.out), (std::vector<std::string>{shots + "/first.png", shots + "/second.png"}));
    // The home given is the app's, kept after the run with what the app stored.
    EXPECT_TRUE(std::filesystem::is_directory(home / "Library"));
}

TEST_F(ProgramTest, StandinAndKitWordsReachTheStandinAndTheKits)
{
    standin::StandinServer server({});
    ASSERT_TRUE(server.start());
    setHttpTransport(makeCurlTransport());
    struct Client : TcpSocketDelegate {
        std::string heard;
        bool connected = false, dropped = false;
        void socketDidConnect(TcpSocket& s, const std::string&, std::uint16_t) override
        {
            connected = true;
            s.readData(-1, 1);
        }
        void socketDidRead(TcpSocket& s, const std::string& data, long tag) override
        {
            heard += data;
            s.readData(-1, tag);
        }
        void socketDidDisconnect(TcpSocket&, const std::optional<SocketError>&) override { dropped = true; }
    };
    auto client = std::make_shared<Client>();
    auto socket = TcpSocket::make(client);
    socket->connectToHost("127.0.0.1", server.pushPort());
    ASSERT_TRUE(pumpUntil([&] { return client->connected; }));

    std::filesystem::copy_file(std::string(NEARWELL_SOURCE) + "/standin/data/pictures/avatar.png", scratch() / "pic.png");
    writeScript("once.json", R"({"data": [{"title": "{{base}} once"}]})");
    std::string script = writeScript("words.txt",
                                     "answer news:get.ad.list once.json\n"
                                     "live {\"dotype\":\"2\"}\n"
                                     "live drop\n"
                                     "network off\n"
                                     "push {\"type\": 5, \"newsid\": \"1\"}\n"
                                     "open tqvb://open?type=baoliaodetail&id=1\n"
                                     "kit alipay 9000 url\n"
                                     "kit picker pic.png\n"
                                     "kit shortvideo cancel\n"
                                     "screen NoSuchScreen {\"id\": 1}\n");
    Run result = run("--script " + shellQuote(script) + " --api " + server.address());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("words.txt:10: no screen is registered as NoSuchScreen"), std::string::npos) << result.err;

    EXPECT_TRUE(pumpUntil([&] { return client->dropped; }));
    EXPECT_EQ(client->heard, "{\"dotype\":\"2\"}");
    // The one-off answer waits for the next call of its name.
    auto params = api::encryptParams("{}", api::kConfiguredRequestKey);
    HttpRequest call;
    call.url = server.address() + "?Method=get.ad.list&Params=" + *params +
               "&Sign=" + api::signature(api::kConfiguredRequestKey, "get.ad.list", params);
    HttpResult answer = sendSynchronousRequest(call);
    ASSERT_TRUE(answer.response);
    EXPECT_EQ(Json::parse(answer.response->body)["data"][0]["title"], server.base() + " once");
    server.stop();
    setHttpTransport(nullptr);
}

TEST_F(ProgramTest, AMeasuredStepGivesItsFiguresRequestsAndWhatItDrew)
{
    standin::StandinServer server({});
    ASSERT_TRUE(server.start());
    const auto measures = scratch() / "measures.jsonl";
    // The guide, then the government tab measured from its tap, then a measured drag of its page.
    std::string script = writeScript("measured.txt",
                                     "idle\ndrag 300 300 20 300\ndrag 300 300 20 300\ndrag 300 300 20 300\n"
                                     "wait 0.5\ntap 160 300\nwait 2\n"
                                     "measure tab\ntap 96 543\nidle\ndrawn\n"
                                     "measure drag\ndrag 160 450 160 250 0.5\ndrawn\n"
                                     "measure open\nmeasure again\n");
    Run result = run("--script " + shellQuote(script) + " --api " + server.address() + " --measures " +
                     shellQuote(measures.string()));
    // A measure that is still under way cannot start another.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("measured.txt:16: the measure open has not ended"), std::string::npos) << result.err;
    server.stop();

    std::ifstream in(measures);
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    const Json& tab = lines[0];
    EXPECT_EQ(tab["name"], "tab");
    EXPECT_GT(tab["cpu_ms"].get<double>(), 0);
    EXPECT_GE(tab["process_cpu_ms"].get<double>(), tab["cpu_ms"].get<double>() * 0.9);
    EXPECT_GT(tab["wall_ms"].get<double>(), 0);
    EXPECT_GT(tab["peak_mb"].get<double>(), 0);
    EXPECT_LT(tab["start_s"].get<double>(), tab["end_s"].get<double>());
    EXPECT_FALSE(tab.contains("frames"));
    // What the step sent, each a request of the stand-in that can be sent again.
    ASSERT_FALSE(tab["requests"].empty());
    for (const Json& request : tab["requests"]) {
        EXPECT_EQ(request["url"].get<std::string>().rfind(server.address(), 0), 0u) << request.dump();
        EXPECT_TRUE(request.contains("method") && request.contains("body") && request.contains("contentType"));
    }
    // What the frame showed: the tab's title among the texts, with a font and a width.
    bool titled = false;
    for (const Json& text : tab["texts"]) {
        titled |= text["text"] == "政务";
        EXPECT_GT(text["size"].get<double>(), 0);
        EXPECT_GT(text["width"].get<double>(), 0);
    }
    EXPECT_TRUE(titled) << tab["texts"].dump();
    for (const Json& picture : tab["pictures"]) {
        EXPECT_FALSE(picture["source"].get<std::string>().empty());
        EXPECT_GT(picture["width"].get<int>(), 0);
    }
    // A measured drag draws a frame for every move of the finger: 0.5 s at 60 a second.
    const Json& drag = lines[1];
    EXPECT_EQ(drag["frames"], 30);
    EXPECT_GT(drag["frame_ms"].get<double>(), 0);
    EXPECT_GE(drag["max_frame_ms"].get<double>(), drag["frame_ms"].get<double>());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
