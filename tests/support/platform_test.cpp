#include "tests/support/platform_test.hpp"

#include <cstdlib>
#include <string>

#include "platform/device/stand_ins.hpp"

namespace nw::test {

void PlatformTest::SetUp()
{
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().reset();
    RunLoop::main().useVirtualClock(kTestEpoch);
    setBackgroundExecutor(std::make_shared<InlineExecutor>());
    resetDeviceStandIns();

    std::string pattern = (std::filesystem::temp_directory_path() / "nearwell-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) scratch_ = made;
}

void PlatformTest::TearDown()
{
    RunLoop::main().reset();
    setBackgroundExecutor(std::make_shared<InlineExecutor>());
    manual_.reset();
    std::error_code ignored;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
}

ManualExecutor& PlatformTest::manualBackground()
{
    if (!manual_) {
        manual_ = std::make_shared<ManualExecutor>();
        setBackgroundExecutor(manual_);
    }
    return *manual_;
}

}  // namespace nw::test
