/*
 * Stores replies by key in a small SQLite file and reads them back. Both entry points take the
 * same mutex, open the file, run their statements and close it, so no connection outlives a call.
 * A file that cannot be opened counts as a miss for a read and drops a write silently here.
 */
#include "api/caches/reply_database.hpp"

#include <mutex>

#include "platform/core/date.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/stored_value.hpp"
#include "platform/data/database.hpp"

namespace nw::api {

namespace {

std::mutex& databaseMutex()
{
    // A function-local static is created once, on first use, even when several threads arrive
    // together.
    static std::mutex mutex;
    return mutex;
}

// Opens the file and makes the table when it is missing (the member's cache clearing deletes the
// whole file, so this is checked on every open, not once).
std::unique_ptr<Database> openDatabase()
{
    auto database = std::make_unique<Database>(replyDatabasePath());
    if (!database->open()) return nullptr;
    database->executeUpdate(
        "CREATE TABLE IF NOT EXISTS MCData (id integer PRIMARY KEY AUTOINCREMENT, url text NOT "
        "NULL, data blob NOT NULL,savetime date);");
    return database;
}

}  // namespace

std::string replyDatabasePath()
{
    Json info = NSBundle::mainBundle().infoDictionary();
    std::string name;
    if (info.is_object() && info.contains("CFBundleName") && info["CFBundleName"].is_string()) {
        name = info["CFBundleName"].get<std::string>();
    }
    // The name becomes part of a file path, so an empty name, a dot name or one with a slash is
    // replaced; a slash could lead to another folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") name = "Nearwell";
    return (AppHome::caches() / (name + ".sqlite")).string();
}

std::string cachedReplyData(const std::string& key)
{
    std::lock_guard lock(databaseMutex());
    auto database = openDatabase();
    if (!database) return {};
    std::string data;
    // The loop has no early exit: with several rows for a key, the last one with usable data wins.
    for (const Json& row : database->executeQuery("SELECT * FROM MCData WHERE url = ?", {key})) {
        if (auto it = row.find("data"); it != row.end()) {
            if (auto bytes = dataFromJson(*it)) {
                data.assign(bytes->begin(), bytes->end());
            } else if (it->is_string()) {
                data = it->get<std::string>();
            }
        }
    }
    database->close();
    return data;
}

void saveReplyData(const std::string& bytes, const std::string& key)
{
    std::lock_guard lock(databaseMutex());
    auto database = openDatabase();
    if (!database) return;
    Json blob = jsonData(Bytes(bytes.begin(), bytes.end()));
    Json now = jsonDate(NSDate::date());
    // The table has no unique rule on url, so this lookup is what keeps one row per key. It must
    // stay under the same lock as the write, or two threads could both find nothing and both
    // insert.
    if (!database->executeQuery("select * from MCData where url = ?", {key}).empty()) {
        database->executeUpdate("update MCData set data =?,savetime =? where url = ?", {blob, now, key});
    } else {
        database->executeUpdate("INSERT INTO MCData (url,data,savetime) VALUES (?,?,?);", {key, blob, now});
    }
    database->close();
}

}  // namespace nw::api
