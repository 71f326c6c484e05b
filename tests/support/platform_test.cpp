#include "tests/support/platform_test.hpp"

#include <cstdlib>
#include <string>

#include "platform/core/date_format.hpp"
#include "platform/graphics/text_layout.hpp"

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

    // Text is measured with the real engine, as the app does, unless a test switches to the fixed
    // metric (useFixedTextMetric).
    setTextMetric(TextMetric::real);
}

void PlatformTest::TearDown()
{
    setTextMetric(TextMetric::real);
    RunLoop::main().reset();
    setBackgroundExecutor(std::make_shared<InlineExecutor>());
    manual_.reset();
    std::error_code ignored;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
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
