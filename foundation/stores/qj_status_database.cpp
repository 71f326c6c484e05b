/*
 * Saves and reads feed records through one SQLite connection. Reads and saves go through
 * openDatabase(), which picks the connection for the current path, registers the collation and
 * makes the table; after it succeeds, database_ is ready for use. A save turns each record into an
 * id text, an order text and an archive, and a read hands the archives back in the asked order.
 * The remaining functions clear saved news settings and cap the rows a list call asked for.
 */
#include "foundation/stores/qj_status_database.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/core/file_manager.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"

namespace {

// The autoincrement id records insertion order and settles ties between equal order values. No
// column is unique, so the table itself accepts the same status_idstr twice.
constexpr const char* kCreateTable =
    "create table if not exists t_status (id integer primary key autoincrement not null, access_token text not "
    "null, status_channel text not null, status_idstr text not null, status_order text not null, status_dict "
    "blob not null);";

// The collation that compares ids and order values: numbers by value, before every text; texts
// byte by byte.
constexpr const char* kNumericCollation = "nw_numeric_text";

// A text that is wholly a decimal number (optional sign, digits, optional fraction), as a value.
std::optional<long double> numberInText(std::string_view text)
{
    // Accepts "12", "+5", "-3.25", ".5" and "5."; a lone sign or point has no digit and fails, as
    // do "1e3" and " 5", which leave characters unread. Texts over 64 characters count as plain
    // text.
    if (text.empty() || text.size() > 64) return std::nullopt;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0 || i != text.size()) return std::nullopt;
    std::string copy(text);
    errno = 0;
    long double value = std::strtold(copy.c_str(), nullptr);
    // A value outside the range of long double is treated as text, so that it is not compared as
    // infinity or zero.
    if (errno == ERANGE) return std::nullopt;
    return value;
}

// SQLite passes lengths, not terminated strings, and needs one consistent order for all pairs.
// Putting every number before every text gives that: "9" comes before "10.5" by value, and "10.5"
// before "abc" because only one of them is a number. Returning 0 makes differently written equal
// numbers match in every comparison that names this collation.
int compareNumericText(void*, int leftLength, const void* left, int rightLength, const void* right)
{
    std::string_view a(static_cast<const char*>(left), static_cast<std::size_t>(leftLength));
    std::string_view b(static_cast<const char*>(right), static_cast<std::size_t>(rightLength));
    auto x = numberInText(a);
    auto y = numberInText(b);
    if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
    if (x) return -1;
    if (y) return 1;
    int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The text a record's value is kept under: texts as they are, numbers in their plain decimal
// form; nothing for a missing or null value (the row is then left out).
std::optional<std::string> columnText(const Json& record, const std::string& key)
{
    const Json* value = nw::objectForKey(record, key);
    if (!value || value->is_null()) return std::nullopt;
    return nw::description(value);
}

// The record's id as kept: an empty id, or 0 (what a record the server sent without one reads as),
// is none.
std::optional<std::string> keptIdText(const Json& record, const std::string& key)
{
    auto text = columnText(record, key);
    if (text && (text->empty() || *text == "0")) return std::nullopt;
    return text;
}

// True when at least one of the items has both an id and an order value (the rows a save keeps).
bool keepsARecord(const Json& items, const std::string& idKey, const std::string& orderKey)
{
    // Uses the same id and order tests as the insert loop in saveStatusDictArray. The two must
    // change together, or a page could pass here, have the old rows deleted and then insert none.
    if (!items.is_array()) return false;
    for (const Json& item : items)
        if (keptIdText(item, idKey) && columnText(item, orderKey)) return true;
    return false;
}

}  // namespace

QJStatusDatabase& QJStatusDatabase::sharedDatabase()
{
    static QJStatusDatabase shared;
    return shared;
}

// The result is not needed here, because each read or save calls openDatabase() again and retries
// a failed open.
QJStatusDatabase::QJStatusDatabase() { openDatabase(); }

QJStatusDatabase::~QJStatusDatabase() = default;

std::string QJStatusDatabase::dataBasePath() const
{
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    std::filesystem::path folder = caches.empty() ? std::filesystem::path() : std::filesystem::path(caches.back());
    return (folder / "qjstatus.sqlite").string();
}

std::shared_ptr<nw::Database> QJStatusDatabase::database()
{
    auto path = dataBasePath();
    // The path is worked out on each call, so a changed caches folder leads to a new connection.
    // The old one is closed first, and the new one is returned unopened; openDatabase() prepares
    // it.
    if (!database_ || database_->databasePath() != path) {
        if (database_) database_->close();
        database_ = nw::Database::databaseWithPath(path);
    }
    return database_;
}

bool QJStatusDatabase::openDatabase()
{
    auto db = database();
    // A file deleted or replaced under the open connection: start again on what the path holds now.
    if (db->isOpen() && db->fileWasReplaced()) db->close();
    if (db->isOpen()) return true;
    if (!db->open()) return false;
    // SQLite keeps collations per connection, not in the file, so this runs after each open.
    // Without it the queries that name nw_numeric_text could not be prepared.
    sqlite3_create_collation(db->sqliteHandle(), kNumericCollation, SQLITE_UTF8, nullptr, compareNumericText);
    // Closing on failure matters: a connection left open would make the next call return true
    // early, with no table behind it.
    if (!db->executeUpdate(kCreateTable)) {
        db->close();
        return false;
    }
    return true;
}

void QJStatusDatabase::closeDatabase()
{
    if (database_) database_->close();
}

const nw::ModelSchema& QJStatusParam::modelSchema()
{
    static const nw::ModelSchema schema("QJStatusParam", &QJModel::modelSchema(), {
        nw::property("since_id", &QJStatusParam::since_id),
        nw::property("max_id", &QJStatusParam::max_id),
        nw::property("access_token", &QJStatusParam::access_token),
        nw::property("channel", &QJStatusParam::channel),
        nw::property("count", &QJStatusParam::count),
    });
    return schema;
}

std::vector<Json> QJStatusDatabase::cachedStatusesWithParam(const QJStatusParam& param, std::int64_t orderBy)
{
    std::vector<Json> result;
    // Archives that cannot be decoded, or that decode to null, are left out, so the result can be
    // shorter than the rows the query returned.
    forEachCachedStatus(param, orderBy, [&result](std::span<const std::uint8_t> archive) {
        auto value = NSKeyedUnarchiver::unarchiveValueWithData(archive);
        if (value && !value->is_null()) result.push_back(std::move(*value));
    });
    return result;
}

void QJStatusDatabase::forEachCachedStatus(const QJStatusParam& param, std::int64_t orderBy,
                                           const std::function<void(std::span<const std::uint8_t>)>& row)
{
    if (!openDatabase()) return;

    // Every order ends with the ascending id, so records with equal order values keep their
    // insertion order, even when the order values run downwards.
    std::string order;
    if (orderBy == 2) order = " ORDER BY status_order COLLATE nw_numeric_text ASC, id ASC";
    else if (orderBy == 1) order = " ORDER BY status_order COLLATE nw_numeric_text DESC, id ASC";
    else order = " ORDER BY id ASC";
    // The limit's placeholder is the last one in the statement, so its argument must be added
    // after those of the WHERE clause, as is done below.
    std::string limit = param.count > 0 ? " LIMIT ?;" : ";";

    std::string sql;
    std::vector<Json> arguments;
    // The lower bound is exclusive and the upper one inclusive. With ids 5, 9 and 12 stored,
    // since_id "9" finds 12, and max_id "9" finds 5 and 9. As texts sort after numbers, a numeric
    // since_id also finds every id that is not a number.
    if (param.since_id) {
        sql = "SELECT status_dict FROM t_status WHERE access_token = ? AND status_idstr COLLATE nw_numeric_text > ? "
              "AND status_channel = ?";
        arguments = {param.access_token, *param.since_id, param.channel};
    } else if (param.max_id) {
        sql = "SELECT status_dict FROM t_status WHERE access_token = ? AND status_idstr COLLATE nw_numeric_text <= ? "
              "AND status_channel = ?";
        arguments = {param.access_token, *param.max_id, param.channel};
    } else {
        sql = "SELECT status_dict FROM t_status WHERE access_token = ? AND status_channel = ?";
        arguments = {param.access_token, param.channel};
    }
    if (param.count > 0) arguments.push_back(param.count);

    // openDatabase() left the connection for today's path in database_.
    database_->executeQuery(sql + order + limit, arguments, [&row](const nw::DatabaseRow& stored) {
        // A SQLite column can hold a value of another type than declared, so anything but a blob
        // is passed over before it reaches the caller as an archive.
        if (sqlite3_column_type(stored.statement(), 0) == SQLITE_BLOB) row(stored.blob(0));
    });
}

void QJStatusDatabase::saveStatusDictArray(const Json& items, const std::string& accessToken,
                                           const std::string& channel, const std::string& idStrKey)
{
    // The id key serves as order key too, and the page replaces the pair's earlier rows.
    saveStatusDictArray(items, accessToken, channel, idStrKey, idStrKey, true);
}

void QJStatusDatabase::saveStatusDictArray(const Json& items, const std::string& accessToken,
                                           const std::string& channel, const std::string& idStrKey,
                                           const std::string& orderKey, bool oncePage)
{
    // A page is replaced only by one that brings records to keep: an empty page, or one whose
    // records all lack their id, says nothing the offline copy should forget.
    if (oncePage && !keepsARecord(items, idStrKey, orderKey)) {
        NSLog("Feed cache: a page without a record to keep leaves the earlier copy");
        return;
    }
    if (!openDatabase()) return;
    auto db = database_;
    // The old rows go and the new ones come in one transaction: a failure leaves the old copy.
    if (!db->beginTransaction()) return;
    bool ok = true;
    // Without `oncePage` nothing is deleted and no id is looked up, so a record saved twice is
    // stored twice.
    if (oncePage)
        ok = db->executeUpdate("DELETE FROM t_status WHERE access_token = ? AND status_channel = ?;",
                               {accessToken, channel});
    if (ok && items.is_array()) {
        for (const Json& item : items) {
            auto id = keptIdText(item, idStrKey);
            auto orderText = columnText(item, orderKey);
            // A record that lacks either value is skipped and does not fail the save; only a
            // failed statement stops the loop and undoes the whole page.
            if (!id || !orderText) {
                NSLog("Feed cache: a record without its id or order value is not kept");
                continue;
            }
            nw::Bytes archive = NSKeyedArchiver::archivedDataWithRootValue(item);
            if (archive.empty()) continue;
            // The archive is wrapped as bytes so that it is stored as a blob, the only type
            // forEachCachedStatus hands on.
            if (!db->executeUpdate("INSERT INTO t_status (access_token, status_channel, status_idstr, status_order, "
                                   "status_dict) VALUES (?, ?, ?, ?, ?);",
                                   {accessToken, channel, *id, *orderText, nw::jsonData(std::move(archive))})) {
                ok = false;
                break;
            }
        }
    }
    // A commit can fail as well, for instance when the file is locked, and may leave the
    // transaction open; the rollback below ends it in that case too.
    if (ok) ok = db->commit();
    if (!ok) {
        db->rollback();
        NSLog("Feed cache: the records were not saved; the earlier copy stays");
    }
}

void QJStatusDatabase::deleteDatabase()
{
    // The connection is closed before the file goes, so no handle stays on the removed file and
    // the next openDatabase() starts afresh.
    closeDatabase();
    NSFileManager::defaultManager().removeItemAtPath(dataBasePath());
}

void DOVuzaReset::resetNewsNavBar()
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    for (const char* key : {"kNavColumnsKey", "kChannelsColumnsKey", "kChannelsColumnsSelectedKey"})
        defaults.removeObjectForKey(key);
}

void DOVuzaReset::resetNewsCache()
{
    QJStatusDatabase::sharedDatabase().deleteDatabase();
}

void DOVuzaReset::resetUserCollect()
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    for (const char* prefix : {"qjdetail", "qjalbum"}) {
        // The loop walks a copy of the defaults, so removing keys from the store does not disturb
        // the iterator.
        Json all = defaults.dictionaryRepresentation();
        for (auto it = all.begin(); it != all.end(); ++it)
            if (it.key().starts_with(prefix)) defaults.removeObjectForKey(it.key());
        defaults.synchronize();
    }
}

std::size_t nw::rowsAskedFor(const Json& parameters, std::size_t bound)
{
    // The first key with a value above 0 decides, in this order. With bound 50, pageSize 0 and
    // rowsnumber 20 give 20, and topnum 100 alone gives 50. Testing for above 0 first also keeps a
    // negative number from turning into a huge size_t.
    for (const char* key : {"pageSize", "rowsnumber", "topnum"}) {
        const std::int64_t asked = nw::integerValue(nw::objectForKey(parameters, key));
        if (asked > 0) return std::min(static_cast<std::size_t>(asked), bound);
    }
    return bound;
}
