/*
 * Drives TQLibrarySqlite against a real database file under the test's caches folder. Marks are
 * keyed by two ids and a third value and land in newsTable; push messages are title and text
 * pairs. The tests create the file, work through the session that openDataBase returns, and end
 * that session before counting rows. Counting goes through a Database connection of its own, so it
 * sees what reached the file rather than what the session reports. Creation answers 1 when it made
 * the file, -1 when it was already there and 2 when it could not be made.
 */
#include "foundation/stores/tq_library_sqlite.hpp"

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/data/database.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ReadMarkTest : public PlatformTest {
protected:
    // Gives -1 when the file does not open or no row comes back, so a failure cannot pass for an
    // empty table, which gives 0. The table name is pasted into the statement because SQL cannot
    // bind a name as a parameter; pass literals only.
    std::int64_t rowCount(const char* table)
    {
        Database db(store.filePath());
        if (!db.open()) return -1;
        auto rows = db.executeQuery(std::string("select count(*) as n from ") + table);
        return rows.empty() ? -1 : rows[0]["n"].get<std::int64_t>();
    }
    TQLibrarySqlite store;
};

TEST_F(ReadMarkTest, CreationMakesTheFileAndTablesOnceAndAgainAfterTheCachesAreCleared)
{
    EXPECT_EQ(store.filePath(), AppHome::caches() / "TQLibrary" / "tqlibrary.db");
    // The capture has to exist before creation runs, or the two messages checked below would be
    // missed.
    LogCapture log;
    EXPECT_EQ(store.creatLibraryFileAndCreatTable(), 1);
    EXPECT_TRUE(log.contains("创建数据库成功"));
    EXPECT_TRUE(log.contains("创建表成功"));
    {
        // The braces end the session before creation and the row count run; a session left alive
        // would keep other sessions out.
        auto db = store.openDataBase();
        ASSERT_TRUE(db);
        EXPECT_TRUE(db.insertID(Json(5), Json(1), 0));
    }
    EXPECT_EQ(store.creatLibraryFileAndCreatTable(), -1);
    EXPECT_EQ(rowCount("newsTable"), 1);
    EXPECT_EQ(rowCount("pushTable"), 0);

    // Deleting the folder takes the database with it. Creation must then answer 1 again and mark 5
    // must be gone, so the answer has to follow the disk and not a memory of the earlier creation.
    std::filesystem::remove_all(AppHome::caches());
    EXPECT_EQ(store.creatLibraryFileAndCreatTable(), 1);
    {
        auto db = store.openDataBase();
        EXPECT_FALSE(db.queryExistID(Json(5), Json(1), 0));
    }

    // A session opened before creation runs again makes the file; it comes with its tables, so
    // marks are kept from then on although creation finds the file there.
    std::filesystem::remove_all(AppHome::caches());
    {
        auto db = store.openDataBase();
        ASSERT_TRUE(db);
        EXPECT_TRUE(db.insertID(Json(6), Json(1), 0));
    }
    EXPECT_EQ(store.creatLibraryFileAndCreatTable(), -1);
    EXPECT_TRUE(store.openDataBase().queryExistID(Json(6), Json(1), 0));
    EXPECT_EQ(rowCount("pushTable"), 0);
}

TEST_F(ReadMarkTest, CreationReportsAFileThatCannotBeMade)
{
    // A file where the folder should be.
    std::filesystem::create_directories(AppHome::caches());
    { std::ofstream(AppHome::caches() / "TQLibrary") << "x"; }
    EXPECT_EQ(store.creatLibraryFileAndCreatTable(), 2);
    // A failed open still hands back a session. Its queries and inserts answer false and closing
    // it does no harm, so callers need not test isOpen before each call.
    auto db = store.openDataBase();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.queryExistID(Json(1), Json(1), 0));
    EXPECT_FALSE(db.insertID(Json(1), Json(1), 0));
    db.closeDataBase();
    // The failed open released the lock: the next session opens (and fails) without waiting.
    EXPECT_FALSE(store.openDataBase().isOpen());
}

TEST_F(ReadMarkTest, MarksAreFoundByNumberAndRecordedOnce)
{
    ASSERT_EQ(store.creatLibraryFileAndCreatTable(), 1);
    auto db = store.openDataBase();
    // Ids are compared by value, not by spelling: "00123" with "1" is stored as 123 and 1, so the
    // next two inserts, one with a text id and the real 1.0, are duplicates and answer false.
    // Changing the second id to 2, or the third value to 1, makes a new mark.
    EXPECT_TRUE(db.insertID(Json("00123"), Json("1"), 0));
    EXPECT_FALSE(db.insertID(Json(123), Json(1), 0));
    EXPECT_FALSE(db.insertID(Json("123"), Json(1.0), 0));
    EXPECT_TRUE(db.insertID(Json(123), Json(2), 0));
    EXPECT_TRUE(db.insertID(Json(123), Json(1), 1));

    EXPECT_TRUE(db.queryExistID(Json(123), Json(1), 0));
    EXPECT_TRUE(db.queryExistID(Json("0123"), Json("01"), 0));
    // This form leaves out the second id and matches on the first id and the last value alone.
    EXPECT_TRUE(db.queryExistID(Json("123"), 0));
    EXPECT_FALSE(db.queryExistID(Json(124), Json(1), 0));
    EXPECT_FALSE(db.queryExistID(Json(123), Json(3), 0));
    EXPECT_FALSE(db.queryExistID(Json(123), Json(1), 2));

    // The ends of the 64-bit range are ids like any other.
    EXPECT_TRUE(db.insertID(Json("9223372036854775807"), Json(1), 0));
    EXPECT_TRUE(db.queryExistID(Json(INT64_MAX), Json(1), 0));
    EXPECT_TRUE(db.insertID(Json("-9223372036854775808"), Json("+1"), 0));
    EXPECT_TRUE(db.queryExistID(Json(INT64_MIN), Json(1), 0));
    db.closeDataBase();
    // Five rows: 123 with 1 and 0, 123 with 2 and 0, 123 with 1 and 1, and the two ends of the
    // range. The two refused duplicates added nothing.
    EXPECT_EQ(rowCount("newsTable"), 5);
}

TEST_F(ReadMarkTest, IdsThatAreNotNumbersChangeNothing)
{
    ASSERT_EQ(store.creatLibraryFileAndCreatTable(), 1);
    auto db = store.openDataBase();
    // Mark 7 is stored first so that a loose reading of the texts below would show: "7'", "7." or
    // "7 or 1=1" cut down to 7 would find this row.
    ASSERT_TRUE(db.insertID(Json(7), Json(1), 0));
    // Refused are empty text, blanks, fractions, exponents, a bare sign, negative zero and values
    // past 64 bits, such as 9223372036854775808, one above the largest. Each text is tried in both
    // id positions, for queries and inserts alike.
    for (const char* bad : {"1 or 1=1", "7 or 1=1", "7'", "7\"", "7); drop table newsTable; --", "", "abc", " 7", "-0",
                            "-00", "12345678901234567890", "9223372036854775808", "-9223372036854775809", "7.5",
                            "7.", "1e3", "+", "-"}) {
        EXPECT_FALSE(db.queryExistID(Json(bad), Json(1), 0)) << bad;
        EXPECT_FALSE(db.queryExistID(Json(bad), 0)) << bad;
        EXPECT_FALSE(db.queryExistID(Json(7), Json(bad), 0)) << bad;
        EXPECT_FALSE(db.insertID(Json(bad), Json(1), 0)) << bad;
        EXPECT_FALSE(db.insertID(Json(8), Json(bad), 0)) << bad;
    }
    // Numbers follow the same rule as texts: a fraction, negative zero and two values above the
    // signed 64-bit maximum are turned away rather than rounded or wrapped.
    for (const Json& bad : {Json(7.5), Json(-0.0), Json(1e19), Json(18446744073709551615u)}) {
        EXPECT_FALSE(db.insertID(bad, Json(1), 0)) << bad;
        EXPECT_FALSE(db.queryExistID(bad, 0)) << bad;
    }
    EXPECT_FALSE(db.queryExistID(Json(nullptr), Json(1), 0));
    // An array is not unwrapped, even when its one element is an id that is stored.
    EXPECT_FALSE(db.queryExistID(Json::array({7}), Json(1), 0));
    db.closeDataBase();
    // Only mark 7 is left, which also shows that the "drop table" text was never run as a
    // statement.
    EXPECT_EQ(rowCount("newsTable"), 1);
}

TEST_F(ReadMarkTest, PushMessagesWithQuotesAreStoredAsTheyStand)
{
    ASSERT_EQ(store.creatLibraryFileAndCreatTable(), 1);
    auto db = store.openDataBase();
    EXPECT_TRUE(db.insertPushTitle("晚报 \"快讯\"", "it's 1\" or \"1\"=\"1"));
    EXPECT_FALSE(db.insertPushTitle("晚报 \"快讯\"", "it's 1\" or \"1\"=\"1"));
    EXPECT_TRUE(db.queryExistPushTitle("晚报 \"快讯\"", "it's 1\" or \"1\"=\"1"));
    // Pasted into a statement between double quotes, this text would close the quote and add a
    // condition true for every row. Taken as a plain value it matches nothing.
    EXPECT_FALSE(db.queryExistPushTitle("\" or \"1\"=\"1", "\" or \"1\"=\"1"));
    EXPECT_FALSE(db.deleteRowByPushTitle("晚报 \"快讯\"", "it's 1\" or \"1\"=\"1"));
    EXPECT_TRUE(db.queryExistPushTitle("晚报 \"快讯\"", "it's 1\" or \"1\"=\"1"));
}

TEST_F(ReadMarkTest, MarksSurviveANewStoreAndFileNameRules)
{
    ASSERT_EQ(store.creatLibraryFileAndCreatTable(), 1);
    // The session is a temporary and ends with this statement, so the mark is written and the file
    // released before the second store looks at it.
    store.openDataBase().insertID(Json("42"), Json("9"), 0);

    TQLibrarySqlite later;
    EXPECT_EQ(later.creatLibraryFileAndCreatTable(), -1);
    EXPECT_TRUE(later.openDataBase().queryExistID(Json(42), Json(9), 0));

    later.setFileName("");
    EXPECT_EQ(later.fileName(), "tqlibrary.db");
    later.setFileName("other.db");
    EXPECT_EQ(later.filePath().filename(), "other.db");
}

TEST_F(ReadMarkTest, ASessionIsExclusiveUntilItEnds)
{
    ASSERT_EQ(store.creatLibraryFileAndCreatTable(), 1);
    // Held by pointer so that the test can end the session at a chosen moment with reset.
    auto first = std::make_unique<TQLibrarySqlite::Session>(store.openDataBase());
    std::promise<void> opened;
    auto done = opened.get_future();
    // The promise is fulfilled only once the second open has returned, so a timeout on the future
    // means that open is still waiting.
    std::thread other([&] {
        auto second = store.openDataBase();
        opened.set_value();
    });
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // The first session must end before the join; the other way round, the thread would wait for
    // the session and the test for the thread.
    first.reset();
    other.join();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
