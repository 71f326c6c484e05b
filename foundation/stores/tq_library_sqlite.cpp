/*
 * Keeps read marks and push messages in a SQLite file, and tells whether one is already there.
 * Work on the rows goes through a Session from openDataBase(), which owns both the lock and a
 * connection of its own until it is closed or destroyed. Ids and types pass through markNumber
 * before they reach a statement, so that different spellings of a number find the same mark. File
 * creation is a separate path that does its work only when no file exists yet.
 */
#include "foundation/stores/tq_library_sqlite.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"

namespace {

// A mark's number: a decimal integer that fits 64 bits, in one canonical form so that it is
// stored and compared alike in the text column ("00123" and 123.0 are 123). Nothing for anything
// else: fractions, "-0", numbers past 64 bits, texts with more than digits and a sign.
std::optional<Json> markNumber(const Json& value)
{
    // The JSON library also reports unsigned numbers as integers, so they are excluded here and
    // get their own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The range is tested before the cast, because converting a double outside the 64-bit
        // range is undefined; 9.0e18 lies just inside it. NaN fails these comparisons too. 123.0
        // survives the round trip through the integer and 123.5 does not, while signbit catches
        // -0.0, which compares equal to 0.
        if (number > -9.0e18 && number < 9.0e18 && number == static_cast<double>(static_cast<std::int64_t>(number)) &&
            !(number == 0 && std::signbit(number)))
            return static_cast<std::int64_t>(number);
        return std::nullopt;
    }
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
    // Reached at the end already for an empty text or a lone sign, neither of which is a number.
    if (i == text.size()) return std::nullopt;
    // Accumulated toward the sign, so that the most negative number is reachable.
    std::int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        const int digit = text[i] - '0';
        if (negative) {
            // Tests for overflow before it can happen. At -922337203685477580 a next digit 8 gives
            // exactly that limit, passes and reaches the smallest 64-bit value; a 9 gives the
            // limit -922337203685477579 and is refused. The positive branch mirrors this with the
            // largest value.
            if (number < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return std::nullopt;
            number = number * 10 - digit;
        } else {
            if (number > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
            number = number * 10 + digit;
        }
    }
    // Refuses "-0" and "-000", while "0" and "+0" give 0.
    if (negative && number == 0) return std::nullopt;
    return number;
}

// The mark columns are text, so SQLite turns a bound integer into its decimal text, both when
// storing it and when comparing it with the column. 123 is therefore kept and looked up as '123'.
constexpr const char* kCreateNewsTable =
    "create table if not exists newsTable(id integer primary key autoincrement, newsID text, newsType text, "
    "tableType text)";
constexpr const char* kCreatePushTable =
    "create table if not exists pushTable(id integer primary key autoincrement, title text, content text)";

}  // namespace

TQLibrarySqlite& TQLibrarySqlite::sharedLibrarySqlite()
{
    static TQLibrarySqlite shared;
    return shared;
}

void TQLibrarySqlite::setFileName(const std::string& name)
{
    // An empty name keeps the current one. A new name takes effect the next time filePath() is
    // called; the earlier file is neither moved nor removed.
    if (!name.empty()) fileName_ = name;
}

std::filesystem::path TQLibrarySqlite::filePath() const
{
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    std::filesystem::path folder = caches.empty() ? std::filesystem::path() : std::filesystem::path(caches.front());
    return folder / "TQLibrary" / fileName_;
}

std::int64_t TQLibrarySqlite::creatLibraryFileAndCreatTable()
{
    // The result is -1 when the file already exists and is left as it is, 2 when it could not be
    // opened, 0 when a table could not be made and 1 when all went well.
    auto made = creatLibraryFile();
    if (made == -1) return -1;
    if (made == 0) return 2;
    if (!createNewsTable()) return 0;
    return createPushTable() ? 1 : 0;
}

std::int64_t TQLibrarySqlite::creatLibraryFile()
{
    auto path = filePath();
    auto& files = NSFileManager::defaultManager();
    if (files.fileExistsAtPath(path.string())) return -1;
    files.createDirectoryAtPath(path.parent_path().string(), true);
    // The lock ends with this function. It must be free before the tables are made, since
    // createTable() takes the same mutex through openDataBase() and a std::mutex cannot be locked
    // twice by one thread.
    std::lock_guard guard(lock_);
    nw::Database database(path);
    bool opened = database.open();
    NSLog(opened ? "创建数据库成功" : "创建数据库失败");
    return opened ? 1 : 0;
}

bool TQLibrarySqlite::createNewsTable() { return createTable(kCreateNewsTable); }

bool TQLibrarySqlite::createPushTable() { return createTable(kCreatePushTable); }

bool TQLibrarySqlite::createTable(const char* sql)
{
    auto session = openDataBase();
    if (!session) return false;
    bool ok = session.database_->executeUpdate(sql);
    if (ok) NSLog("创建表成功");
    else NSLog("创建表失败:%s", session.database_->lastErrorMessage().c_str());
    return ok;
}

TQLibrarySqlite::Session TQLibrarySqlite::openDataBase()
{
    // The lock moves into the Session and stays held until that closes, even when the open failed
    // and the Session has no database. A thread that calls this again while its own Session is
    // alive would wait for itself forever.
    std::unique_lock lock(lock_);
    auto database = std::make_unique<nw::Database>(filePath());
    if (!database->open()) {
        database.reset();
    } else {
        // Opening a missing file makes an empty one, which creation would then take for a made
        // store: the tables are made on every open, so such a file is complete from the start.
        for (const char* sql : {kCreateNewsTable, kCreatePushTable})
            if (!database->executeUpdate(sql))
                NSLog("Read marks: a table could not be made: %s", database->lastErrorMessage().c_str());
    }
    return Session(std::move(lock), std::move(database));
}

TQLibrarySqlite::Session::Session(std::unique_lock<std::mutex> lock, std::unique_ptr<nw::Database> database)
    : lock_(std::move(lock)), database_(std::move(database))
{
}

// Moving empties the source's database pointer and lock, so the destructor of the moved-from
// Session closes and unlocks nothing.
TQLibrarySqlite::Session::Session(Session&&) noexcept = default;

TQLibrarySqlite::Session::~Session()
{
    closeDataBase();
}

bool TQLibrarySqlite::Session::isOpen() const
{
    return database_ && database_->isOpen();
}

void TQLibrarySqlite::Session::closeDataBase()
{
    // The connection closes before the lock is given up, so the next holder does not open the file
    // while this one still has it. A second call, such as the destructor's after an explicit
    // close, finds nothing left to do.
    if (database_) database_->close();
    database_.reset();
    if (lock_.owns_lock()) lock_.unlock();
}

bool TQLibrarySqlite::Session::exists(const std::string& sql, const std::vector<Json>& arguments)
{
    // A closed Session answers false, the same as a row that is not there, so callers that must
    // tell the two apart check isOpen() themselves.
    if (!isOpen()) return false;
    return !database_->executeQuery(sql, arguments).empty();
}

bool TQLibrarySqlite::Session::queryExistID(const Json& newsID, const Json& type, std::int64_t tableType)
{
    auto id = markNumber(newsID);
    auto kind = markNumber(type);
    // A value that is no mark number was never stored, so it counts as not found and no query
    // runs.
    if (!id || !kind) return false;
    return exists("select newsID, newsType from newsTable where newsID = ? and newsType = ? and tableType = ? limit 1",
                  {*id, *kind, tableType});
}

bool TQLibrarySqlite::Session::queryExistID(const Json& newsID, std::int64_t tableType)
{
    auto id = markNumber(newsID);
    if (!id) return false;
    return exists("select newsID, newsType from newsTable where newsID = ? and tableType = ? limit 1", {*id, tableType});
}

bool TQLibrarySqlite::Session::insertID(const Json& newsID, const Json& type, std::int64_t tableType)
{
    auto id = markNumber(newsID);
    auto kind = markNumber(type);
    // False covers a bad number, a closed Session and a mark already present. After "00123" was
    // inserted, 123 with the same type and tableType is refused as a duplicate. The Session's lock
    // spans the check and the insert, so no other Session of this store can add the mark in
    // between.
    if (!id || !kind || !isOpen() || queryExistID(newsID, type, tableType)) return false;
    return database_->executeUpdate("insert into newsTable(newsID, newsType, tableType) values (?, ?, ?)",
                                    {*id, *kind, tableType});
}

bool TQLibrarySqlite::Session::queryExistPushTitle(const std::string& title, const std::string& content)
{
    return exists("select title, content from pushTable where title = ? and content = ? limit 1", {title, content});
}

bool TQLibrarySqlite::Session::insertPushTitle(const std::string& title, const std::string& content)
{
    // Title and content must both match for a message to count as present, so the same title with
    // another content is a new row.
    if (!isOpen() || queryExistPushTitle(title, content)) return false;
    return database_->executeUpdate("insert into pushTable(title, content) values (?, ?)", {title, content});
}

bool TQLibrarySqlite::Session::deleteRowByID(const Json&, const Json&, std::int64_t)
{
    return false;
}

bool TQLibrarySqlite::Session::deleteRowByPushTitle(const std::string&, const std::string&)
{
    return false;
}
