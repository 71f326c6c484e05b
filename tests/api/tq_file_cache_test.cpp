/*
 * Checks the reply cache on disk: storing and reading by key, the file name made from the key, and
 * what remains after a failed write. The tests use the static calls of TQFileCache, and the first
 * also looks into the folder to see which files they leave.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "api/caches/tq_file_cache.hpp"
#include "platform/core/file_manager.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using TQFileCacheTest = PlatformTest;

TEST_F(TQFileCacheTest, KeepsOneFileNamedByTheUpperCaseDigestOfTheKey)
{
    const std::filesystem::path folder = AppHome::caches() / "TQCaches" / "TQFileCache";
    const std::string key = "Method=get.news.list&Params=42FCE317F9A884BA&Sign=37D9355B87C4419785F19763EDD79998";
    const std::string other = "Method=get.news.list&Params=FA07C75146F07EB0&Sign=DAFBA93A300E5E351A819B8AF60C3774";

    // Reading a key never stored gives none and makes the folder.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(TQFileCache::dataForKeyString(key), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    EXPECT_TRUE(TQFileCache::storeData(R"({"data":[1]})", key));
    EXPECT_TRUE(TQFileCache::storeData(R"({"data":[2]})", other));
    // A second store under the same key replaces the first text and must leave the entry of the
    // other key alone.
    EXPECT_TRUE(TQFileCache::storeData(R"({"data":[3]})", key));
    EXPECT_EQ(TQFileCache::dataForKeyString(key), R"({"data":[3]})");
    EXPECT_EQ(TQFileCache::dataForKeyString(other), R"({"data":[2]})");

    // printf '%s' "$key" | md5sum | tr a-f A-F
    auto file = readFile(folder / "BD0351847A30F977B51D5F68D320934E");
    ASSERT_TRUE(file);
    EXPECT_EQ(std::string(file->begin(), file->end()), R"({"data":[3]})");
    // A default-constructed directory_iterator marks the end, so the distance is the number of
    // entries: three stores under two keys leave 2 files and nothing besides.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
}

TEST_F(TQFileCacheTest, AFailedWriteKeepsThePreviousReply)
{
    ASSERT_TRUE(TQFileCache::storeData("old", "k"));
    {
        // The fault object lives only in this block, so the read after it runs under normal
        // conditions.
        FileWriteFaultForTesting fault(1);
        EXPECT_FALSE(TQFileCache::storeData("a newer and longer reply", "k"));
    }
    EXPECT_EQ(TQFileCache::dataForKeyString("k"), "old");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
