#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/file_manager.hpp"
#include "platform/core/leak_suppressions.hpp"

extern "C" const char* __lsan_default_suppressions() { return nw::kLeakSuppressions; }

namespace {

// Every test program runs on a home of its own, made empty at its start and removed at its end:
// a test that reads the home without setting one (a plain TEST, a helper before a fixture) never
// sees what the app keeps in the member's real home (a signed-in member, stored ads), and programs
// the tests start (the app, the stand-in) inherit it through NEARWELL_HOME.
class ProgramHome {
public:
    ProgramHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nearwell-tests-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        const std::filesystem::path home = folder_ / "home";
        setenv("NEARWELL_HOME", home.c_str(), 1);
        nw::AppHome::setRoot(home);
    }
    ~ProgramHome()
    {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

private:
    std::filesystem::path folder_;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ProgramHome home;
    return RUN_ALL_TESTS();
}
