// The nearwell program run headless: the tour against a stand-in the test starts, script errors,
// and a relaunch that carries the run on in a new process.
#include <fstream>
#include <set>
#include <sstream>

#include "platform/graphics/image.hpp"
#include "standin/server.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {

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
    standin::StandinServer server({});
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
    };
    for (const auto& row : rows) {
        std::string script = writeScript("bad.txt", row.script);
        std::string shots = row.shots.empty() ? shotsFolder() : row.shots;
        Run result = run("--script " + shellQuote(script) + " --shots " + shellQuote(shots));
        EXPECT_EQ(result.exitCode, 1) << row.script;
        std::string where = script + ":" + std::to_string(row.line) + ": ";
        EXPECT_EQ(result.err.rfind(where, 0), 0u) << result.err;
        EXPECT_NE(result.err.find(row.why), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << row.script;
    }
    EXPECT_TRUE(std::filesystem::is_empty(shotsFolder()));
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

}  // namespace
}  // namespace nw::test
