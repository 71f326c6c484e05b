#pragma once
// The books the reader tests open: the stand-in's book script (Python's zipfile) writes the
// readable and the hostile ones into a folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/build_paths.hpp"
#include "tests/support/command.hpp"

namespace nw::test {

inline void makeTestBooks(const std::filesystem::path& folder)
{
    auto made = runCommand("python3 " + shellQuote(std::string(NEARWELL_SOURCE) + "/standin/books/make-books") + " " +
                           shellQuote(folder.string()) + " --hostile");
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

}  // namespace nw::test
