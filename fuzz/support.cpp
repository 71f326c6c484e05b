/*
 * Builds one process-wide test environment on first use and hands out the scripted transport that
 * takes the network's place. headless() keeps the set-up in a static initialiser, so the main
 * loop, executor, folders and environment variables are put in place once, and scratch() goes
 * through it so the set-up has run before a path is returned. settle() drives that same main loop,
 * while Input cuts a byte range into parts by moving one cursor forward.
 */
#include "fuzz/support.hpp"

#include <cstdlib>
#include <unistd.h>

#include "platform/core/dispatch.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/net/http.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/scripted_transport.hpp"

namespace nw::fuzz {

namespace {

// Empty until mkdtemp succeeds; removeRoot tests for that before it deletes anything.
std::filesystem::path& root()
{
    static std::filesystem::path path;
    return path;
}

void removeRoot()
{
    std::error_code ignored;
    if (!root().empty()) std::filesystem::remove_all(root(), ignored);
}

}  // namespace

ScriptedTransport& headless()
{
    static std::shared_ptr<ScriptedTransport> transport = [] {
        RunLoop::main().bindToCurrentThread();
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1797235200.0);
        setBackgroundExecutor(std::make_shared<InlineExecutor>());

        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "nearwell-fuzz-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) root() = made;
        std::atexit(removeRoot);
        AppHome::setRoot(root() / "home");
        std::filesystem::create_directories(root() / "bundle");
        std::filesystem::create_directories(root() / "scratch");
        NSBundle::mainBundle().setResourcePath(root() / "bundle");
        NSBundle::mainBundle().setInfoDictionary(Json{{"CFBundleIdentifier", "com.tarnwick.nearwell.fuzz"}});
        NSUserDefaults::resetStandardUserDefaults();

        setenv("NEARWELL_REQUEST_KEY", "abcd1234", 1);
        setenv("NEARWELL_NEWS_API", "http://news.test", 1);
        setenv("NEARWELL_MALL_API", "mall.test/", 1);
        setenv("NEARWELL_FORUM_HOST", "http://bbs.test", 1);
        setenv("NEARWELL_READING_HOST", "http://read.test", 1);

        auto scripted = ScriptedTransport::make();
        setHttpTransport(scripted);
        NetworkMonitor::shared().simulate(NetworkConditions::wifi());
        setTextMetric(TextMetric::fixed);
        return scripted;
    }();
    return *transport;
}

std::filesystem::path scratch()
{
    headless();
    return root() / "scratch";
}

void settle()
{
    RunLoop::main().runUntilIdle();
    // The step of five virtual seconds makes delayed work due, and the last pass picks up what
    // that work queued.
    RunLoop::main().advance(5.0);
    RunLoop::main().runUntilIdle();
}

std::uint8_t Input::byte()
{
    if (empty()) return 0;
    return static_cast<std::uint8_t>(text_[at_++]);
}

std::string_view Input::piece(char separator)
{
    if (empty()) return {};
    std::size_t end = text_.find(separator, at_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view out = text_.substr(at_, end - at_);
    // Steps over the separator. After a last piece the cursor is one past the size, which empty()
    // accepts because it tests with >=: for "ab", a separator and "cd" it goes 0, 3, 6 with size
    // 5.
    at_ = end + 1;
    return out;
}

std::string_view Input::rest()
{
    if (empty()) return {};
    std::string_view out = text_.substr(at_);
    at_ = text_.size();
    return out;
}

}  // namespace nw::fuzz
