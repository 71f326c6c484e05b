/*
 * Checks a SQLite wrapper that takes statements with ? placeholders and JSON arguments, and gives
 * rows back as JSON dictionaries or one at a time to a callback. The fixture opens a database
 * under the scratch folder before each test, and some tests close and reopen it to show that the
 * data reached the disk. Failures are returned, not thrown: an update gives false and a query
 * gives no rows, so hadError() is what tells an empty table from a failed query.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/stored_value.hpp"
#include "platform/data/database.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class DatabaseTest : public PlatformTest {
protected:
    // Nothing here creates the two folders in the path, so open() has to. If it fails, the
    // assertion also keeps the test body from running with a closed database.
    void SetUp() override
    {
        PlatformTest::SetUp();
        path = scratch() / "stores" / "sub" / "test.sqlite";
        db = Database::databaseWithPath(path);
        ASSERT_TRUE(db->open());
    }

    std::filesystem::path path;
    std::shared_ptr<Database> db;
};

TEST_F(DatabaseTest, OpenCreatesFileAndFolderAndReopensWithData)
{
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (a text)"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (a) VALUES (?)", {"kept"}));
    EXPECT_TRUE(db->open());  // already open: nothing happens
    EXPECT_TRUE(db->close());
    EXPECT_FALSE(db->isOpen());
    // Closing a closed database counts as success.
    EXPECT_TRUE(db->close());

    ASSERT_TRUE(db->open());
    auto rows = db->executeQuery("SELECT a FROM t");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Json{{"a", "kept"}}));
}

TEST_F(DatabaseTest, SqliteAffinityHolds)
{
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (n integer, s text)"));
    // A numeric text bound to an integer column becomes the number; a number bound to a text
    // column becomes its decimal text.
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (n, s) VALUES (?, ?)", {"00123", 12}));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (n, s) VALUES (?, ?)", {7, "5"}));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (n, s) VALUES (?, ?)", {"x1", "99"}));

    // "00123" was stored as the number 123, so a number finds it and the leading zeros are gone.
    auto found = db->executeQuery("SELECT n, s FROM t WHERE n = ?", {123});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]["n"].is_number_integer());
    EXPECT_EQ(found[0]["n"], 123);
    EXPECT_EQ(found[0]["s"], "12");
    // The column's type also applies to the comparison: the bound text "123" is converted first
    // and finds the same row.
    EXPECT_EQ(db->executeQuery("SELECT n FROM t WHERE n = ?", {"123"}).size(), 1u);
    // A text that does not read as a number stays text.
    EXPECT_EQ(db->executeQuery("SELECT n FROM t WHERE n = ?", {"x1"}).at(0)["n"], "x1");

    // Text columns order and compare as text.
    auto ordered = db->executeQuery("SELECT s FROM t ORDER BY s ASC");
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0]["s"], "12");
    EXPECT_EQ(ordered[1]["s"], "5");
    EXPECT_EQ(ordered[2]["s"], "99");
    auto greater = db->executeQuery("SELECT s FROM t WHERE s > ? ORDER BY s", {"13"});
    ASSERT_EQ(greater.size(), 2u);  // "5" and "99" are greater than "13" as text, "12" is not
    EXPECT_EQ(greater[0]["s"], "5");
}

TEST_F(DatabaseTest, RowsCarryEachKindAndLeaveOutNull)
{
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (i integer, r real, s text, b blob, e blob, z text, d date)"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?)",
                                  {true, 2.5, "文字", jsonData({0, 1, 255}), jsonData({}), nullptr,
                                   jsonDate(NSDate(1797235200.0))}));
    auto rows = db->executeQuery("SELECT * FROM t");
    ASSERT_EQ(rows.size(), 1u);
    const Json& row = rows[0];
    // A NULL column is left out of the row, which is why seven columns give six entries.
    EXPECT_FALSE(row.contains("z"));
    // SQLite has no boolean type, so true comes back as 1.
    EXPECT_EQ(row["i"], 1);
    EXPECT_EQ(row["r"], 2.5);
    EXPECT_EQ(row["s"], "文字");
    EXPECT_EQ(dataFromJson(row["b"]), (Bytes{0, 1, 255}));
    EXPECT_EQ(dataFromJson(row["e"]), Bytes{});  // an empty blob is not NULL
    // A date is stored as its seconds and returns as a plain number; the reader has to know that
    // the column holds a date.
    EXPECT_EQ(row["d"], 1797235200.0);
    EXPECT_EQ(row.size(), 6u);
}

TEST_F(DatabaseTest, BindsOnlyAsManyArgumentsAsPlaceholders)
{
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (a text)"));
    // The second argument has no placeholder and is passed over without an error.
    for (auto word : {"a", "b", "c"}) ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?)", {word, "ignored"}));
    // The same argument list serves a statement with and without a limit.
    EXPECT_EQ(db->executeQuery("SELECT * FROM t WHERE a != ? LIMIT ?", {"b", 1}).size(), 1u);
    EXPECT_EQ(db->executeQuery("SELECT * FROM t WHERE a != ?", {"b", 1}).size(), 2u);

    LogCapture log;
    // Too few arguments are refused, where SQLite itself would treat the unbound placeholder as
    // NULL.
    EXPECT_TRUE(db->executeQuery("SELECT * FROM t WHERE a = ? AND a = ?", {"b"}).empty());
    EXPECT_TRUE(db->hadError());
    EXPECT_FALSE(db->executeUpdate("INSERT INTO t VALUES (?)"));
    // One message for each of the two failures.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(DatabaseTest, BoundTextIsStoredAsItStandsAndReadableByPythonSqlite)
{
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (id integer primary key autoincrement, a text)"));
    // Pasted into a statement, the quotes would end the literal and the rest would run as SQL. As
    // a bound value it is plain text and must come back unchanged.
    const std::string hostile = "O'Brien\"); DROP TABLE t; --";
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (a) VALUES (?)", {hostile}));
    EXPECT_EQ(db->lastInsertRowId(), 1);
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (a) VALUES (?)", {"两个"}));
    EXPECT_EQ(db->lastInsertRowId(), 2);
    auto rows = db->executeQuery("SELECT a FROM t WHERE a = ?", {hostile});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["a"], hostile);
    ASSERT_TRUE(db->close());

    // Reads the file with another SQLite client, so a mistake that the wrapper makes in both
    // directions would still show.
    auto result = runCommand("python3 -c 'import sqlite3,sys,json; c=sqlite3.connect(sys.argv[1]); "
                             "print(json.dumps([r[0] for r in c.execute(\"select a from t order by id\")]))' " +
                             shellQuote(path.string()));
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(Json::parse(result.output), (Json{hostile, "两个"}));
}

TEST_F(DatabaseTest, TransactionRollsBackAndCommits)
{
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (a integer)"));
    ASSERT_TRUE(db->beginTransaction());
    EXPECT_TRUE(db->isInTransaction());
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(db->rollback());
    EXPECT_FALSE(db->isInTransaction());
    EXPECT_TRUE(db->executeQuery("SELECT * FROM t").empty());

    ASSERT_TRUE(db->beginTransaction());
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (2)"));
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (3)"));
    ASSERT_TRUE(db->commit());
    // Reopening makes the rows come from the file and not from the connection that wrote them.
    ASSERT_TRUE(db->close());
    ASSERT_TRUE(db->open());
    EXPECT_EQ(db->executeQuery("SELECT * FROM t ORDER BY a"), (std::vector<Json>{{{"a", 2}}, {{"a", 3}}}));
}

TEST_F(DatabaseTest, KeptStatementsTakeNewArgumentsAndRunInsideTheirOwnRows)
{
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (a integer, b blob)"));
    // Row a holds a blob of a bytes, so its size tells which row was read.
    for (int a : {1, 2, 3}) ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?, ?)", {a, jsonData(Bytes(a, 7))}));
    const std::string byA = "SELECT a, b FROM t WHERE a >= ? ORDER BY a";
    // The same SQL runs twice with different arguments, and nothing of the first binding may
    // remain: from 3 there is one row, from 2 there are two.
    EXPECT_EQ(db->executeQuery(byA, {3}).size(), 1u);
    EXPECT_EQ(db->executeQuery(byA, {2}).size(), 2u);

    // The same statement again while it is stepping, and the row's columns read straight.
    std::vector<std::string> seen;
    ASSERT_TRUE(db->executeQuery(byA, {2}, [&](const DatabaseRow& row) {
        // Runs the statement that is supplying the current row. It must not disturb that row,
        // whose columns are read again just below. For row 2 it finds one later row, giving
        // "2:2:1"; for row 3 none, giving "3:3:0".
        const auto later = db->executeQuery(byA, {row.integer(0) + 1});
        seen.push_back(std::to_string(row.integer(0)) + ":" + std::to_string(row.blob(1).size()) + ":" +
                       std::to_string(later.size()));
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"2:2:1", "3:3:0"}));
    // A statement stopped at its first row holds no lock that keeps another connection from writing.
    EXPECT_FALSE(db->executeUpdate(byA, {1}));
    {
        // A second connection to the same file; its delete would fail if the stopped statement
        // still held a lock. The block ends before db is closed, so both are not left open
        // together.
        Database other(path);
        ASSERT_TRUE(other.open());
        EXPECT_TRUE(other.executeUpdate("DELETE FROM t WHERE a = ?", {1}));
    }
    ASSERT_TRUE(db->close());
    // A closed database has no file to compare with and answers false.
    EXPECT_FALSE(db->fileWasReplaced());

    ASSERT_TRUE(db->open());
    EXPECT_FALSE(db->fileWasReplaced());
    // The open connection still refers to the removed file, and the answer stays true until the
    // database is closed and opened again.
    std::filesystem::remove(path);
    EXPECT_TRUE(db->fileWasReplaced());
    ASSERT_TRUE(db->close());
    ASSERT_TRUE(db->open());
    EXPECT_FALSE(db->fileWasReplaced());
    // Reopening made a new, empty database, so the old table is gone.
    EXPECT_TRUE(db->executeQuery("SELECT * FROM sqlite_master").empty());
}

TEST_F(DatabaseTest, FailuresAreReturnedAndLoggedWithoutValues)
{
    ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (a text not null)"));
    LogCapture log;
    struct Case {
        const char* what;
        std::string sql;
        std::vector<Json> arguments;
    };
    // Each row fails for a reason of its own, from a missing table to a statement that returns
    // rows where an update is expected.
    const std::vector<Case> cases = {
        {"missing table", "INSERT INTO missing VALUES (?)", {"secret-1"}},
        {"syntax", "INSERT INTO t VALUES (?", {"secret-2"}},
        {"constraint", "INSERT INTO t VALUES (?)", {nullptr}},
        {"two statements", "INSERT INTO t VALUES (?); DELETE FROM t", {"secret-3"}},
        {"array argument", "INSERT INTO t VALUES (?)", {Json::array({1})}},
        {"rows from an update", "SELECT 1", {}},
    };
    for (const auto& c : cases) {
        // Cleared each time so that the count below covers this case alone.
        log.clear();
        EXPECT_FALSE(db->executeUpdate(c.sql, c.arguments)) << c.what;
        EXPECT_TRUE(db->hadError()) << c.what;
        EXPECT_FALSE(db->lastErrorMessage().empty()) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        // Three of the cases carry a "secret" argument; bound values must not turn up in the
        // message.
        EXPECT_EQ(log.lines()[0].message.find("secret"), std::string::npos) << c.what;
    }
    EXPECT_TRUE(db->executeQuery("SELECT * FROM missing").empty());
    EXPECT_TRUE(db->hadError());
    // Still empty, so the case with two statements was refused before its insert took effect. This
    // query succeeds and clears the error left by the one before it.
    EXPECT_TRUE(db->executeQuery("SELECT * FROM t").empty());
    EXPECT_FALSE(db->hadError());

    ASSERT_TRUE(db->close());
    // On a closed database, calls fail in the usual way: false or no rows, with the error set.
    EXPECT_FALSE(db->executeUpdate("INSERT INTO t VALUES ('x')"));
    EXPECT_TRUE(db->executeQuery("SELECT * FROM t").empty());
    EXPECT_TRUE(db->hadError());

    // A file that cannot be made.
    std::filesystem::create_directories(scratch() / "blocked");
    // The path is a folder, which SQLite cannot open as a database file.
    auto blocked = Database::databaseWithPath(scratch() / "blocked");
    EXPECT_FALSE(blocked->open());
    EXPECT_FALSE(blocked->isOpen());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
