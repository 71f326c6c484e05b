/*
 * Tests a small SQLite store for news rows, and the file tool that measures files and folders and
 * turns byte counts into text. The store makes its file and tables when it is constructed, and
 * rows are then reached by a row number and a number for the kind of table. Everything is written
 * below the caches folder.
 */
#include "foundation/stores/kw_library_sqlite.hpp"

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/file_manager.hpp"
#include "platform/data/database.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using KWLibraryTest = PlatformTest;

TEST_F(KWLibraryTest, AFreshFileHoldsTheFourTables)
{
    KWLibrarySqlite store;
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.filePath(), AppHome::caches() / "KWLibrary" / "HHH.db");
    // A second connection reads the tables from the file itself, not through the store.
    Database db(store.filePath());
    ASSERT_TRUE(db.open());
    auto rows = db.executeQuery("select name from sqlite_master where type = 'table' and name like 'my%' order by name");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]["name"], "myAtlasTable");
    EXPECT_EQ(rows[1]["name"], "myLiveTable");
    EXPECT_EQ(rows[2]["name"], "myNewsTable");
    EXPECT_EQ(rows[3]["name"], "myReportTable");
}

TEST_F(KWLibraryTest, NewsRowsAreStoredReadBackAndMarkedRead)
{
    KWLibrarySqlite store;
    // The notes hold a quote and SQL text that must come back unchanged, and the numeric
    // articletype reads back as the text "2".
    Json news = {{"articletype", 2}, {"breviaryimges", "a.png,b.png"}, {"newsid", "881"}, {"notes", "x'); --"},
                 {"tlilte", "晚报"}, {"updatetime", "2026-12-14 08:00:00"}};
    ASSERT_TRUE(store.insertData(news, 0));
    auto row = store.getFormDataBase(1, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->newsid, "881");
    EXPECT_EQ(row->articletype, "2");
    EXPECT_EQ(row->notes, "x'); --");
    EXPECT_EQ(row->tlilte, "晚报");
    EXPECT_EQ(row->breviaryimges, "a.png,b.png");
    EXPECT_EQ(row->updatetime, "2026-12-14 08:00:00");
    EXPECT_EQ(row->isRead, "0");

    EXPECT_FALSE(store.getFormDataBase(2, 0));
    // Kind 1 has its own rows, so the row stored under kind 0 is not found there.
    EXPECT_FALSE(store.getFormDataBase(1, 1));
    // A miss leaves the store usable.
    EXPECT_TRUE(store.updateData(1, 0));
    EXPECT_EQ(store.getFormDataBase(1, 0)->isRead, "1");

    EXPECT_TRUE(store.insertData(news, 1));
    EXPECT_TRUE(store.updateData(1, 1));
    EXPECT_TRUE(store.insertData(news, 9));
    EXPECT_FALSE(store.updateData(1, 9));
    // An array cannot be stored as a column value, so the insert reports failure.
    EXPECT_FALSE(store.insertData(Json{{"newsid", Json::array({1})}}, 0));
}

TEST_F(KWLibraryTest, SizeTexts)
{
    // The unit changes at 1023, not 1024: 1022 stays in bytes, while 1023 / 1024 = 0.999 rounds to
    // 1.0 KB. The same holds one step up, where 1047552 is 1023 * 1024.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 B"},          {1022, "1022 B"},       {1023, "1.0 KB"},          {1536, "1.5 KB"},
        {1047552, "1.0 MB"}, {1572864, "1.5 MB"},    {1072693248, "1.0 GB"},    {3221225472, "3.0 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(RQFileTool::stringFromFileSize(bytes), text) << bytes;
}

TEST_F(KWLibraryTest, FolderSizesAddUpEveryFileBelow)
{
    auto root = AppHome::caches();
    std::filesystem::create_directories(root / "a" / "b");
    { std::ofstream(root / "one") << std::string(1000, 'x'); }
    { std::ofstream(root / "a" / "b" / "two") << std::string(600, 'y'); }
    EXPECT_EQ(RQFileTool::sizeOfFile((root / "one").string()), 1000u);
    EXPECT_EQ(RQFileTool::sizeOfFile((root / "missing").string()), 0u);
    EXPECT_EQ(RQFileTool::sizeOfFolder(root.string()), 1600u);
    // The folder holds 1000 + 600 = 1600 bytes, and 1600 / 1024 = 1.56, shown as 1.6.
    EXPECT_EQ(RQFileTool::fileSize(), "1.6 KB");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
