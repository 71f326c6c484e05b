#pragma once
// The books the reader tests open: the stand-in's book script (Python's zipfile) writes the
// readable and the hostile ones into a folder, the reader's own script the ones at its limits.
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

// The books that show the reader's limits (tests/reader/make-reader-cases): many hits in one
// chapter, pictures inside and outside the book (`outsidePicture` a file elsewhere), and spine,
// manifest and catalogue of 5000 and 5001 entries.
inline void makeReaderCases(const std::filesystem::path& folder, const std::filesystem::path& outsidePicture)
{
    auto made = runCommand("python3 " + shellQuote(std::string(NEARWELL_SOURCE) + "/tests/reader/make-reader-cases") +
                           " " + shellQuote(folder.string()) + " " + shellQuote(outsidePicture.string()));
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

// The reader's bundle files (the marking script, the themes) in the test's bundle folder.
inline void useReaderBundle(const std::filesystem::path& bundle)
{
    std::filesystem::create_directories(bundle);
    for (const char* name : {"SearchWebView.js", "epubtheme.xml"}) {
        const auto from = std::filesystem::path(NEARWELL_SOURCE) / "resources" / "bundle" / name;
        if (std::filesystem::exists(from))
            std::filesystem::copy_file(from, bundle / name, std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace nw::test
