#include "tests/support/platform_test.hpp"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/net/cookies.hpp"
#include "platform/net/reachability.hpp"
#include "platform/graphics/image_cache.hpp"
#include "platform/net/web_image.hpp"

#include "platform/core/date_format.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/device/stand_ins.hpp"
#include "platform/vendor/stand_ins.hpp"
#include "platform/web/script_engine.hpp"

namespace nw::test {

void PlatformTest::SetUp()
{
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().reset();
    RunLoop::main().useVirtualClock(kTestEpoch);
    setBackgroundExecutor(std::make_shared<InlineExecutor>());

    std::string pattern = (std::filesystem::temp_directory_path() / "nearwell-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) scratch_ = made;

    // Device time zone and locale: every test runs in China Standard Time with Chinese names,
    // unless a test sets others.
    setDeviceTimeZone("Asia/Shanghai");
    setDeviceLocale("zh_CN");

    // ---- home folders, bundle, user defaults, notification centre
    // Each test has a home and a resource folder of its own in its scratch folder, defaults loaded
    // from that (empty) home and a centre without observers.
    AppHome::setRoot(scratch_ / "home");
    std::filesystem::create_directories(scratch_ / "bundle");
    NSBundle::mainBundle().setResourcePath(scratch_ / "bundle");
    NSBundle::mainBundle().setInfoDictionary(Json{{"CFBundleIdentifier", kTestBundleIdentifier},
                                                  {"CFBundleName", "Nearwell"},
                                                  {"CFBundleShortVersionString", "1.0.0"},
                                                  {"CFBundleVersion", "1"}});
    NSUserDefaults::resetStandardUserDefaults();
    NSNotificationCenter::defaultCenter().removeAllObservers();
    // ---- end of home folders, bundle, user defaults, notification centre

    // ---- web views: no host offered native functions, the standard script budget
    resetWebViewSettings();

    // ---- network: scripted transport, Wi-Fi, image cache in the home's caches, no cookies
    transport_ = ScriptedTransport::make();
    setHttpTransport(transport_);
    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    WebImageManager::shared().reset();
    DecodedImageCache::shared().reset();
    NSHTTPCookieStorage::sharedHTTPCookieStorage().removeAllCookies();

    // Text is measured with the real engine, as the app does, unless a test switches to the fixed
    // metric (useFixedTextMetric).
    setTextMetric(TextMetric::real);

    // Device and vendor stand-ins: nothing scripted or recorded, services available.
    resetDeviceStandIns();
    resetVendorStandIns();
}

void PlatformTest::TearDown()
{
    WebImageManager::shared().reset();
    DecodedImageCache::shared().reset();
    NSNotificationCenter::defaultCenter().removeAllObservers();
    NSUserDefaults::resetStandardUserDefaults();
    setTextMetric(TextMetric::real);
    RunLoop::main().reset();
    setHttpTransport(ScriptedTransport::make());
    transport_.reset();
    setBackgroundExecutor(std::make_shared<InlineExecutor>());
    manual_.reset();
    std::error_code ignored;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
}

bool PlatformTest::pumpUntil(const std::function<bool()>& done, double realSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    for (;;) {
        loop().runUntilIdle();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Waits for a real peer's bytes, not for virtual time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PlatformTest::useFixedTextMetric() { setTextMetric(TextMetric::fixed); }

ManualExecutor& PlatformTest::manualBackground()
{
    if (!manual_) {
        manual_ = std::make_shared<ManualExecutor>();
        setBackgroundExecutor(manual_);
    }
    return *manual_;
}

}  // namespace nw::test
