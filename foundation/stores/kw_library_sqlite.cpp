/*
 * Keeps downloaded rows in four SQLite tables and measures how much room the caches folder takes.
 * Inserts and updates first turn the row kind into a table name, and an unknown kind stops there,
 * before the database is touched. Inserts, reads and updates each call open() themselves, so a
 * failed first open is tried again by the next call. The size functions share only the folder
 * lookup with the store.
 */
#include "foundation/stores/kw_library_sqlite.hpp"

#include "platform/core/file_manager.hpp"
#include "platform/core/values.hpp"

namespace {

std::filesystem::path cachesFolder()
{
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    return caches.empty() ? std::filesystem::path() : std::filesystem::path(caches.front());
}

// The table of a row kind; null for an unknown one.
const char* tableOfType(std::int64_t type)
{
    // A table name cannot be bound as a statement parameter, so callers join this result into the
    // SQL text. That holds only while each name comes from this fixed list and never from a row.
    switch (type) {
    case 0: return "myNewsTable";
    case 1: return "myReportTable";
    case 2: return "myLiveTable";
    case 3: return "myAtlasTable";
    default: return nullptr;
    }
}

Json valueOf(const Json& row, const char* key)
{
    const Json* value = nw::objectForKey(row, key);
    return value ? *value : Json();
}

std::string textOf(const Json& row, const char* key)
{
    const Json* value = nw::objectForKey(row, key);
    return value ? nw::description(value) : std::string();
}

}  // namespace

KWLibrarySqlite& KWLibrarySqlite::sharedLibrarySqlite()
{
    static KWLibrarySqlite shared;
    return shared;
}

KWLibrarySqlite::KWLibrarySqlite()
    : database_(std::make_unique<nw::Database>(cachesFolder() / "KWLibrary" / "HHH.db"))
{
    if (open()) creatTable();
}

bool KWLibrarySqlite::open()
{
    return database_->open();
}

void KWLibrarySqlite::closeDataBase() { database_->close(); }

bool KWLibrarySqlite::reopen()
{
    // The path was set in the constructor and is not looked up again; only the file behind it can
    // have changed. open() alone makes no tables, so creatTable() must follow for a new file.
    database_->close();
    return open() && creatTable();
}

bool KWLibrarySqlite::creatTable()
{
    static const char* const statements[] = {
        "create table if not exists myNewsTable (row integer primary key autoincrement not null, articletype "
        "varchar, breviaryimges varchar, newsid varchar,notes varchar,tlilte varchar,updatetime varchar,isRead "
        "varchar)",
        "create table if not exists myAtlasTable (row integer primary key autoincrement not null, name varchar, tel "
        "varchar, addr varchar,isRead varchar)",
        "create table if not exists myLiveTable (row integer primary key autoincrement not null, name varchar, tel "
        "varchar, addr varchar,isRead varchar)",
        "create table if not exists myReportTable (row integer primary key autoincrement not null, name varchar, tel "
        "varchar, addr varchar,isRead varchar)",
    };
    if (!open()) return false;
    bool ok = true;
    // The update stands left of `&& ok` so that it runs even after an earlier statement failed;
    // the other way round, one failure would skip the remaining tables.
    for (const char* sql : statements) ok = database_->executeUpdate(sql) && ok;
    return ok;
}

bool KWLibrarySqlite::insertData(const Json& row, std::int64_t type)
{
    const char* table = tableOfType(type);
    if (!table) return true;
    if (!open()) return false;
    // Only news rows start with isRead "0". The other tables get no isRead value here, so the
    // column stays NULL until updateData sets it to "1".
    if (type == 0)
        return database_->executeUpdate(
            "insert into myNewsTable( articletype, breviaryimges, newsid,notes,tlilte,updatetime,isRead) values "
            "(?,?,?,?,?,?,?)",
            {valueOf(row, "articletype"), valueOf(row, "breviaryimges"), valueOf(row, "newsid"), valueOf(row, "notes"),
             valueOf(row, "tlilte"), valueOf(row, "updatetime"), "0"});
    // The other kinds keep the row's type, pictures and id in their three columns.
    return database_->executeUpdate(std::string("insert into ") + table + "( name, tel, addr) values (?,?,?)",
                                    {valueOf(row, "articletype"), valueOf(row, "breviaryimges"), valueOf(row, "newsid")});
}

std::optional<KWLibraryNewsRow> KWLibrarySqlite::getFormDataBase(std::int64_t row, std::int64_t type)
{
    // `row` is the autoincrement key SQLite gave at the insert, not the newsid, so at most one row
    // can match.
    if (type != 0 || !open()) return std::nullopt;
    auto rows = database_->executeQuery("select * from myNewsTable where row = ?", {row});
    if (rows.empty()) return std::nullopt;
    const Json& found = rows.front();
    KWLibraryNewsRow out;
    out.newsid = textOf(found, "newsid");
    out.articletype = textOf(found, "articletype");
    out.tlilte = textOf(found, "tlilte");
    out.isRead = textOf(found, "isRead");
    out.notes = textOf(found, "notes");
    out.breviaryimges = textOf(found, "breviaryimges");
    out.updatetime = textOf(found, "updatetime");
    return out;
}

bool KWLibrarySqlite::updateData(std::int64_t row, std::int64_t type)
{
    const char* table = tableOfType(type);
    if (!table || !open()) return false;
    return database_->executeUpdate(std::string("update ") + table + " set isRead = ? where row = ?", {"1", row});
}

std::uint64_t RQFileTool::sizeOfFile(const std::string& path)
{
    auto attributes = NSFileManager::defaultManager().attributesOfItemAtPath(path);
    return attributes ? attributes->fileSize : 0;
}

std::uint64_t RQFileTool::sizeOfFolder(const std::string& path)
{
    std::uint64_t total = 0;
    // The listing gives paths relative to the folder, so each is joined to it before its size is
    // read.
    for (const auto& sub : NSFileManager::defaultManager().subpathsAtPath(path))
        total += sizeOfFile((std::filesystem::path(path) / sub).string());
    return total;
}

std::string RQFileTool::stringFromFileSize(std::uint64_t size)
{
    // Units change at 1023, not 1024, so bytes, KB and MB never print as 1024. For example 1023 is
    // 0.999 of a KB and prints "1.0 KB", while 1572864 becomes 1536 KB, passes the KB test and
    // prints "1.5 MB".
    if (size < 1023) return nw::format("%llu B", static_cast<unsigned long long>(size));
    float s = static_cast<float>(size) / 1024.0f;
    if (s < 1023) return nw::format("%1.1f KB", static_cast<double>(s));
    if (s / 1024 < 1023) return nw::format("%1.1f MB", static_cast<double>(s / 1024));
    return nw::format("%1.1f GB", static_cast<double>(s / 1024 / 1024));
}

std::string RQFileTool::fileSize()
{
    // The whole folder is walked on each call and no total is kept, so the time grows with the
    // number of cached files.
    return stringFromFileSize(sizeOfFolder(cachesFolder().string()));
}
