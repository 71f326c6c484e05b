#include <gtest/gtest.h>

#include "platform/core/leak_suppressions.hpp"

extern "C" const char* __lsan_default_suppressions() { return nw::kLeakSuppressions; }

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
