/*
 * Runs SQL text on one SQLite connection and turns rows into Json or hands them over as they come.
 * Both kinds of call go through prepare(), which finds or compiles the statement, binds the
 * arguments and returns a StatementUse; the caller steps it, and its destructor resets or
 * finalises it on every way out. Kept statements live in a map by their text, and a running flag
 * in each entry stops a nested call from reusing one that is being stepped. Failures go through
 * fail(), which records and logs them, and open(), close() and prepare() clear the last error
 * first.
 */
#include "platform/data/database.hpp"

#include <sqlite3.h>

#include <sys/stat.h>

#include <limits>
#include <utility>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/core/stored_value.hpp"

namespace nw {

namespace {

// An empty path counts as memory too; open() then gives SQLite ":memory:" in its place.
bool isMemoryPath(const std::filesystem::path& path)
{
    return path.empty() || path == ":memory:";
}

// Frees a freshly compiled statement on prepare()'s early returns, until release() passes it on to
// a StatementUse.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// More distinct statement texts than this on one connection and the idle ones are dropped.
constexpr std::size_t kKeptStatements = 64;

// Binds one value; the SQLite result code.
int bindValue(sqlite3_stmt* statement, int index, const Json& value, std::string& why)
{
    // Data and dates are tried before the plain JSON types, so a value that either helper
    // recognises never reaches the switch.
    if (auto bytes = dataFromJson(value)) {
        // An empty vector may have a null data pointer, which SQLite would bind as NULL; a
        // zero-length zeroblob stays an empty blob.
        if (bytes->empty()) return sqlite3_bind_zeroblob(statement, index, 0);
        return sqlite3_bind_blob64(statement, index, bytes->data(), bytes->size(), SQLITE_TRANSIENT);
    }
    if (auto date = dateFromJson(value)) return sqlite3_bind_double(statement, index, date->timeIntervalSince1970());
    switch (value.type()) {
    case Json::value_t::null:
        return sqlite3_bind_null(statement, index);
    case Json::value_t::boolean:
        return sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
    case Json::value_t::number_integer:
        return sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
        auto number = value.get<std::uint64_t>();
        // SQLite integers are signed 64-bit: 9223372036854775807 still goes in as an integer,
        // while 9223372036854775808 is bound as a real and may lose digits.
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return sqlite3_bind_int64(statement, index, static_cast<std::int64_t>(number));
        return sqlite3_bind_double(statement, index, static_cast<double>(number));
    }
    case Json::value_t::number_float:
        return sqlite3_bind_double(statement, index, value.get<double>());
    case Json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    // Sets `why` because SQLite was never called here and so has no message of its own for
    // prepare() to report.
    default:
        why = "argument " + std::to_string(index) + " is a " + value.type_name() + ", which cannot be bound";
        return SQLITE_MISMATCH;
    }
}

Json columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // The size comes from SQLite rather than from a terminator, so a text with a zero byte
        // inside is kept whole.
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
        auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        return jsonData(data ? Bytes(data, data + size) : Bytes{});
    }
    default:
        return nullptr;
    }
}

// Leaves both outputs untouched when the path cannot be examined.
bool fileIdentity(const std::filesystem::path& path, std::uint64_t* device, std::uint64_t* inode)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    *device = static_cast<std::uint64_t>(info.st_dev);
    *inode = static_cast<std::uint64_t>(info.st_ino);
    return true;
}

}  // namespace

// A statement for the length of one call: a kept one is reset and its arguments cleared at the end
// (so that it holds no lock), a one-off one is finalised.
class StatementUse {
public:
    StatementUse() = default;
    StatementUse(sqlite3_stmt* statement, bool* running) : statement_(statement), running_(running) {}
    StatementUse(StatementUse&& other) noexcept
        : statement_(std::exchange(other.statement_, nullptr)), running_(std::exchange(other.running_, nullptr))
    {
    }
    StatementUse& operator=(StatementUse&& other) noexcept
    {
        if (this != &other) {
            // Lets go of the statement held so far before taking the other one, or it would stay
            // marked as running or never be finalised.
            release();
            statement_ = std::exchange(other.statement_, nullptr);
            running_ = std::exchange(other.running_, nullptr);
        }
        return *this;
    }
    ~StatementUse() { release(); }

    sqlite3_stmt* get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }
    void release()
    {
        if (!statement_) return;
        // A flag means the map owns the statement, which is only made ready for its next use;
        // without a flag this object is the owner and must finalise it.
        if (running_) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
            *running_ = false;
        } else {
            sqlite3_finalize(statement_);
        }
        statement_ = nullptr;
        running_ = nullptr;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    // Points into the map entry of a kept statement, null for a one-off one. Map entries do not
    // move when others are added or erased, and finalizeStatements() skips running ones, so the
    // pointer holds while the statement is in use.
    bool* running_ = nullptr;
};

int DatabaseRow::columnCount() const { return sqlite3_column_count(statement_); }
// Ask this before reading the column as another type: SQLite leaves the type undefined once a read
// has converted the value.
bool DatabaseRow::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
std::int64_t DatabaseRow::integer(int column) const { return sqlite3_column_int64(statement_, column); }
double DatabaseRow::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string DatabaseRow::text(int column) const
{
    // The text is fetched before its size, since fetching may convert the value and change the
    // byte count: an integer 123 becomes "123", 3 bytes. NULL gives an empty string.
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

// The span points at SQLite's own memory, not a copy; it ends with the next step or a converting
// read of the same column.
std::span<const std::uint8_t> DatabaseRow::blob(int column) const
{
    auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    if (!data) return {};
    return {data, size};
}

Database::Database(std::filesystem::path path) : path_(std::move(path)) {}

Database::~Database()
{
    close();
}

void Database::clearError()
{
    lastErrorCode_ = SQLITE_OK;
    lastErrorMessage_.clear();
}

void Database::fail(int code, const std::string& message, const std::string& sql)
{
    // A failure found here may come with SQLITE_OK; storing that would make hadError() answer
    // false.
    lastErrorCode_ = code == SQLITE_OK ? SQLITE_ERROR : code;
    lastErrorMessage_ = message;
    if (sql.empty())
        NSLog("Database error %d \"%s\" (%s)", lastErrorCode_, message.c_str(), path_.string().c_str());
    else
        NSLog("Database error %d \"%s\" in statement: %s", lastErrorCode_, message.c_str(), sql.c_str());
}

bool Database::open()
{
    clearError();
    if (db_) return true;
    if (!isMemoryPath(path_) && path_.has_parent_path()) {
        std::error_code ignored;
        // An error here is dropped because the open below fails by itself if the folder is really
        // missing.
        std::filesystem::create_directories(path_.parent_path(), ignored);
    }
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(isMemoryPath(path_) ? ":memory:" : path_.c_str(), &handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Its message is copied first,
        // since closing the handle frees it.
        std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close(handle);
        fail(rc, "cannot open the database: " + message, "");
        return false;
    }
    db_ = handle;
    fileDevice_ = fileInode_ = 0;
    // Remembered for fileWasReplaced(); both numbers stay 0 if the file cannot be examined.
    if (!isMemoryPath(path_)) fileIdentity(path_, &fileDevice_, &fileInode_);
    return true;
}

bool Database::fileWasReplaced() const
{
    if (!db_ || isMemoryPath(path_)) return false;
    std::uint64_t device = 0, inode = 0;
    // A path that can no longer be examined counts as replaced, whatever the reason.
    if (!fileIdentity(path_, &device, &inode)) return true;
    // A new file renamed onto the path has another inode, so it is noticed although the name is
    // the same.
    return device != fileDevice_ || inode != fileInode_;
}

void Database::finalizeStatements()
{
    for (auto it = statements_.begin(); it != statements_.end();) {
        // A running statement is still being stepped by a caller further up, whose StatementUse
        // points at this entry.
        if (it->second.running) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->second.statement);
        it = statements_.erase(it);
    }
}

bool Database::close()
{
    clearError();
    if (!db_) return true;
    finalizeStatements();
    // SQLite refuses to close while a statement is unfinalised, so close() called from inside a
    // row callback returns false and leaves the connection open.
    int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
        // Statements are finalised as soon as each call ends, so this only happens on misuse.
        fail(rc, sqlite3_errmsg(db_), "");
        return false;
    }
    db_ = nullptr;
    return true;
}

StatementUse Database::prepare(const std::string& sql, const std::vector<Json>& arguments)
{
    clearError();
    if (!db_) {
        fail(SQLITE_MISUSE, "the database is not open", sql);
        return {};
    }
    StatementUse use;
    // Reuse skips compiling and the check for a second statement, as the text passed it when it
    // was first kept.
    if (auto kept = statements_.find(sql); kept != statements_.end() && !kept->second.running) {
        // Marked before binding, and handed to `use` at once, so that a failed bind below also
        // resets the statement and clears the mark.
        kept->second.running = true;
        use = StatementUse(kept->second.statement, &kept->second.running);
    } else {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail);
        Statement statement(raw);
        if (rc != SQLITE_OK) {
            fail(rc, sqlite3_errmsg(db_), sql);
            return {};
        }
        if (!statement) {
            fail(SQLITE_MISUSE, "the text holds no statement", sql);
            return {};
        }
        // Everything after the first statement must be blank: a second statement would otherwise be
        // silently skipped.
        if (tail && *tail) {
            // Compiling the rest shows whether it holds anything: spaces or a comment give
            // SQLITE_OK and no statement, while a second statement or a syntax error is refused.
            sqlite3_stmt* rest = nullptr;
            rc = sqlite3_prepare_v2(db_, tail, -1, &rest, nullptr);
            sqlite3_finalize(rest);
            if (rc != SQLITE_OK || rest) {
                fail(SQLITE_MISUSE, "the text holds more than one statement", sql);
                return {};
            }
        }
        if (kept != statements_.end()) {
            // The kept one is running further up (a query inside a query's row): this one is used once.
            use = StatementUse(statement.release(), nullptr);
        } else {
            // Drops the idle ones all together, not the oldest: with 64 kept and one of them
            // running, 63 go and the map then holds 2 with the new one. The limit is soft, as
            // running ones stay.
            if (statements_.size() >= kKeptStatements) finalizeStatements();
            auto& entry = statements_[sql];
            entry = {statement.release(), true};
            use = StatementUse(entry.statement, &entry.running);
        }
    }
    // SQLite gives the highest placeholder number. With two `?`, three arguments bind the first
    // two, and one argument fails with SQLITE_RANGE.
    int placeholders = sqlite3_bind_parameter_count(use.get());
    if (static_cast<std::size_t>(placeholders) > arguments.size()) {
        fail(SQLITE_RANGE,
             "the statement has " + std::to_string(placeholders) + " placeholders but only " +
                 std::to_string(arguments.size()) + " arguments were given",
             sql);
        return {};
    }
    // SQLite numbers placeholders from 1 and the vector from 0. Each one is bound on every call,
    // so no value from an earlier run is left.
    for (int index = 1; index <= placeholders; ++index) {
        std::string why;
        int rc = bindValue(use.get(), index, arguments[static_cast<std::size_t>(index - 1)], why);
        if (rc != SQLITE_OK) {
            fail(rc, why.empty() ? sqlite3_errmsg(db_) : why, sql);
            return {};
        }
    }
    return use;
}

bool Database::executeUpdate(const std::string& sql, const std::vector<Json>& arguments)
{
    // Holds the statement until return, so fail() below reads SQLite's message before the reset.
    StatementUse statement = prepare(sql, arguments);
    if (!statement) return false;
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return true;
    // Only an actual row is refused: "SELECT 1" fails here, but a SELECT that finds nothing ends
    // with SQLITE_DONE and passes.
    if (rc == SQLITE_ROW) {
        fail(SQLITE_MISUSE, "an update was asked of a statement that returns rows", sql);
        return false;
    }
    fail(rc, sqlite3_errmsg(db_), sql);
    return false;
}

std::vector<Json> Database::executeQuery(const std::string& sql, const std::vector<Json>& arguments)
{
    std::vector<Json> rows;
    bool ok = executeQuery(sql, arguments, [&rows](const DatabaseRow& found) {
        Json row = Json::object();
        for (int column = 0, columns = found.columnCount(); column < columns; ++column) {
            if (found.isNull(column)) continue;
            const char* name = sqlite3_column_name(found.statement(), column);
            // When two columns share a name, the later one that is not NULL wins: ids 1 and 2 give
            // 2, ids 1 and NULL give 1.
            row[name ? name : ""] = columnValue(found.statement(), column);
        }
        rows.push_back(std::move(row));
    });
    // Rows collected before the failure are dropped, so a partial result is not taken for a full
    // one.
    if (!ok) return {};
    return rows;
}

bool Database::executeQuery(const std::string& sql, const std::vector<Json>& arguments,
                            const std::function<void(const DatabaseRow&)>& row)
{
    StatementUse statement = prepare(sql, arguments);
    if (!statement) return false;
    // One object serves for all rows, since it only refers to the statement; each step changes
    // what it reads.
    const DatabaseRow current(statement.get());
    for (;;) {
        int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) {
            fail(rc, sqlite3_errmsg(db_), sql);
            return false;
        }
        // The callback may run other statements on this connection, even the same text, which
        // prepare() then compiles as a one-off. If it throws, the StatementUse still resets the
        // statement.
        row(current);
    }
}

// SQLite does not nest transactions, so this fails when one is already open.
bool Database::beginTransaction()
{
    return executeUpdate("BEGIN TRANSACTION");
}

bool Database::commit()
{
    return executeUpdate("COMMIT TRANSACTION");
}

bool Database::rollback()
{
    return executeUpdate("ROLLBACK TRANSACTION");
}

bool Database::isInTransaction() const
{
    // SQLite turns autocommit off at BEGIN and on again at COMMIT or ROLLBACK, also when an error
    // makes it roll back by itself.
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

std::int64_t Database::lastInsertRowId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int Database::changes() const
{
    // Counts the last completed INSERT, UPDATE or DELETE; a query in between leaves the number as
    // it was.
    return db_ ? sqlite3_changes(db_) : 0;
}

}  // namespace nw
