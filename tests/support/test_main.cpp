#include <gtest/gtest.h>

// Fontconfig keeps its font caches for the life of the process; the leak checker of the sanitizer
// build is told not to report them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
