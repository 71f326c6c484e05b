// The real window under a virtual X server: a click on a tab changes what the window shows, and a
// termination ends the app cleanly. Needs Xvfb, xdotool, xwd and ImageMagick (scripts/install-deps).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/graphics/image.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

extern char** environ;

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// A child process, ended when the test ends.
struct Child {
    pid_t pid = 0;
    ~Child() { stop(SIGKILL); }
    int stop(int signal)
    {
        if (pid <= 0) return -1;
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

bool haveTool(const std::string& name) { return runCommand("command -v " + name + " >/dev/null && echo yes").output == "yes\n"; }

class WindowTest : public PlatformTest {
protected:
    // Real time, for a real X server; each wait ends as soon as its condition holds.
    template <class F>
    static bool within(double seconds, F&& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The window's pixels as X has them, through xwd.
    std::shared_ptr<UIImage> capture(const std::string& window)
    {
        auto file = scratch() / "window.png";
        std::filesystem::remove(file);
        runCommand(display + " xwd -silent -id " + window + " 2>/dev/null | convert xwd:- " + shellQuote(file.string()) +
                   " 2>/dev/null");
        return UIImage::imageWithContentsOfFile(file.string());
    }
    static bool severalColours(const std::shared_ptr<UIImage>& image)
    {
        if (!image || !image->CGImage()) return false;
        const auto& b = *image->CGImage();
        for (int y = 0; y < b.height(); y += 2)
            for (int x = 0; x < b.width(); x += 2)
                if (b.pixelAt(x, y) != b.pixelAt(0, 0)) return true;
        return false;
    }
    static bool same(const std::shared_ptr<UIImage>& a, const std::shared_ptr<UIImage>& b)
    {
        if (!a || !b || a->CGImage()->width() != b->CGImage()->width() || a->CGImage()->height() != b->CGImage()->height())
            return false;
        return a->CGImage()->rgba() == b->CGImage()->rgba();
    }

    std::string display;
};

TEST_F(WindowTest, ClickOnATabChangesTheWindowAndATerminationEndsTheApp)
{
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"}) {
        if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
    }
    // X servers that start at the same moment can pick the same display, and one of them then
    // quits: window tests of other checkouts on this machine wait for each other.
    const std::string lockPath = (std::filesystem::temp_directory_path() / "nearwell-window-test.lock").string();
    const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(lockFd, 0);
    struct LockHolder {
        int fd;
        ~LockHolder() { close(fd); }
    } holder{lockFd};
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);

    // The X server picks a free display and tells it on a pipe. The display number comes once the
    // server listens; it answers its first client a moment later, and an app that finds no answer
    // falls back to no window at all. A server that never answers is replaced by a new one.
    Child xserver;
    auto startServer = [&]() -> bool {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string fd = std::to_string(pipeFds[1]);
        // No reset when the last client leaves: a reset writes the display number again, to a pipe
        // nobody reads any more, and the server quits (the app's first probe of the display is
        // such a client).
        const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0", "640x700x24", "-nolisten", "tcp",
                              "-noreset",   nullptr};
        const int spawned = posix_spawnp(&xserver.pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        char number[16] = {};
        const ssize_t got = spawned == 0 ? read(pipeFds[0], number, sizeof number - 1) : -1;
        close(pipeFds[0]);
        if (got <= 0) return false;
        std::string displayName = ":" + std::string(number, std::strlen(number) - (number[std::strlen(number) - 1] == '\n'));
        display = "DISPLAY=" + displayName;
        return within(10, [&] {
            return runCommand(display + " xdotool getdisplaygeometry 2>/dev/null").output.find(' ') != std::string::npos;
        });
    };
    bool answered = false;
    for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        answered = startServer();
        if (!answered) xserver.stop(SIGKILL);
    }
    ASSERT_TRUE(answered) << "the X server does not answer";

    Child app;
    auto startApp = [&] {
        {
            std::string home = (scratch() / "home").string();
            std::vector<std::string> env;
            std::string sanitizerOptions = "ASAN_OPTIONS=";
            for (char** e = environ; *e; ++e) {
                const std::string entry = *e;
                if (entry.rfind("ASAN_OPTIONS=", 0) == 0) sanitizerOptions = entry + ":";
                else if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(entry);
            }
            env.push_back(display);
            // In the sanitizer build, the X libraries that SDL loads and unloads again leave blocks
            // the leak checker can no longer name; the headless runs check the app's own leaks.
            env.push_back(sanitizerOptions + "detect_leaks=0");
            std::vector<char*> envp;
            for (auto& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            const char* argv[] = {NEARWELL_PROGRAM, "--scale", "1", "--network", "off", "--home", home.c_str(), nullptr};
            ASSERT_EQ(posix_spawn(&app.pid, NEARWELL_PROGRAM, nullptr, nullptr, const_cast<char**>(argv), envp.data()), 0);
        }
    };
    // On a loaded machine the first window now and then never shows on the X server; a fresh start
    // of the app is then tried, at most three in all.
    std::string window;
    for (int attempt = 0; attempt < 3 && window.empty(); ++attempt) {
        if (attempt > 0) app.stop(SIGKILL);
        startApp();
        if (HasFatalFailure()) return;
        within(20, [&] {
            window = runCommand(display + " xdotool search --name '^Nearwell$' 2>/dev/null | head -1").output;
            if (!window.empty() && window.back() == '\n') window.pop_back();
            return !window.empty();
        });
    }
    ASSERT_FALSE(window.empty()) << "no window titled Nearwell";
    std::shared_ptr<UIImage> before;
    ASSERT_TRUE(within(60, [&] { return severalColours(before = capture(window)); })) << "the window shows nothing";
    EXPECT_EQ(before->CGImage()->width(), 320);
    EXPECT_EQ(before->CGImage()->height(), 568);

    // The second tab's item: the tab bar is the bottom 49 points.
    runCommand(display + " xdotool mousemove --window " + window + " 96 543 click 1");
    std::shared_ptr<UIImage> after;
    EXPECT_TRUE(within(30, [&] { return !same(before, after = capture(window)); })) << "the click changed nothing";

    EXPECT_EQ(app.stop(SIGTERM), 0);
    xserver.stop(SIGTERM);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
