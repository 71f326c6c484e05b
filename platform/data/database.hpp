#pragma once
// A thin wrapper over one SQLite connection, in the manner the stores use it: open a file (made
// with its folder when missing), run statements with arguments bound to their `?` placeholders,
// get rows back as dictionaries, and close.
//
// - Arguments are always bound, never printed into the statement text. Only as many arguments as
//   the statement has placeholders are bound; extra ones are ignored. Too few is a failure.
// - A row is a Json object of column name to value: integers and reals as numbers, text as text,
//   blobs as data values (nw::jsonData). A NULL column is absent from the row.
// - Values keep SQLite's own type affinity: a text "00123" bound to an INTEGER column is stored as
//   123, and text columns compare as text ("12" < "5").
// - A failure never throws: the call returns false (or no rows), the error is kept for
//   lastErrorMessage() and one line goes to the console. The console line names the statement
//   text, never the bound values.
//
// Binding: null → NULL, booleans → 0/1, integers → INTEGER, reals → REAL, texts → TEXT, data →
// BLOB, dates → REAL seconds since 1970. Arrays and dictionaries cannot be bound (a failure).
//
// - Statements are compiled once per connection and kept (by their text) until it closes; each
//   call only binds and runs the kept one.
// - A connection can tell whether its file is still the one it opened (fileWasReplaced()): a store
//   that stays open closes and opens again when its file was deleted or replaced under it.
//
// One connection is for one thread at a time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace nw {

class StatementUse;

// One row of a query as it is stepped, read column by column (0 first); valid only in the call
// that hands it over.
class DatabaseRow {
public:
    explicit DatabaseRow(sqlite3_stmt* statement) : statement_(statement) {}
    int columnCount() const;
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    // A blob's bytes (a text's too); empty for NULL.
    std::span<const std::uint8_t> blob(int column) const;
    // For code that reads the row through SQLite's C interface itself.
    sqlite3_stmt* statement() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

class Database {
public:
    explicit Database(std::filesystem::path path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static std::shared_ptr<Database> databaseWithPath(std::filesystem::path path)
    {
        return std::make_shared<Database>(std::move(path));
    }

    const std::filesystem::path& databasePath() const { return path_; }

    // Opens (and creates) the file; true when the connection is open afterwards. Opening an open
    // connection does nothing and succeeds.
    bool open();
    // Closes the connection; true when it is closed afterwards (also when it was not open).
    bool close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs one statement that returns no rows (CREATE, INSERT, UPDATE, DELETE...).
    bool executeUpdate(const std::string& sql, const std::vector<Json>& arguments = {});
    // Runs one query; the rows in order, or none when it fails (see hadError()).
    std::vector<Json> executeQuery(const std::string& sql, const std::vector<Json>& arguments = {});
    // Runs one query and hands each row to `row` as it comes, in order; false when it failed (rows
    // handed over before the failure stay handed over).
    bool executeQuery(const std::string& sql, const std::vector<Json>& arguments,
                      const std::function<void(const DatabaseRow&)>& row);

    bool beginTransaction();
    bool commit();
    bool rollback();
    bool isInTransaction() const;

    // The row id of the last successful INSERT, and the rows the last statement changed.
    std::int64_t lastInsertRowId() const;
    int changes() const;

    // The outcome of the last call: SQLite's result code (0 when it succeeded) and its message.
    bool hadError() const { return lastErrorCode_ != 0; }
    int lastErrorCode() const { return lastErrorCode_; }
    const std::string& lastErrorMessage() const { return lastErrorMessage_; }

    // The plain connection, for code that talks to SQLite's C interface itself; null when closed.
    sqlite3* sqliteHandle() const { return db_; }

    // Whether the open connection's file is gone from its path or another file stands there now;
    // false when closed or in memory.
    bool fileWasReplaced() const;

private:
    // The statement with the arguments bound (a kept one unless that one is running), or an empty
    // use (the error set).
    StatementUse prepare(const std::string& sql, const std::vector<Json>& arguments);
    void finalizeStatements();
    void clearError();
    void fail(int code, const std::string& message, const std::string& sql);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    struct KeptStatement {
        sqlite3_stmt* statement = nullptr;
        bool running = false;
    };
    friend class StatementUse;
    // Compiled statements by their text.
    std::map<std::string, KeptStatement, std::less<>> statements_;
    // The opened file's identity (device and inode).
    std::uint64_t fileDevice_ = 0, fileInode_ = 0;
    int lastErrorCode_ = 0;
    std::string lastErrorMessage_;
};

}  // namespace nw
