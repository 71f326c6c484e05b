#pragma once
// The store of offline-downloaded rows: news, report, live and album rows with a read flag, in
// the SQLite file "KWLibrary/HHH.db" of the caches folder. Every value is bound to its statement.
//
// Row kinds by number: 0 news, 1 report, 2 live, 3 album.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/data/database.hpp"

// One stored news row (its text columns).
struct KWLibraryNewsRow {
    std::string newsid;
    std::string articletype;
    std::string breviaryimges;
    std::string notes;
    std::string tlilte;
    std::string updatetime;
    std::string isRead;
};

class KWLibrarySqlite {
public:
    static KWLibrarySqlite& sharedLibrarySqlite();

    // Opens the file in the current caches folder and makes the tables.
    KWLibrarySqlite();
    KWLibrarySqlite(const KWLibrarySqlite&) = delete;
    KWLibrarySqlite& operator=(const KWLibrarySqlite&) = delete;

    bool isOpen() const { return database_->isOpen(); }
    // Closes the file (before its folder is emptied); reopen() opens what the path holds then and
    // makes the tables anew.
    void closeDataBase();
    bool reopen();
    std::filesystem::path filePath() const { return database_->databasePath(); }

    // The four tables in the order news, album, live, report; true when all were made.
    bool creatTable();
    // Adds a row of that kind from a row dictionary, unread; unknown kinds add nothing (true).
    bool insertData(const Json& row, std::int64_t type);
    // The news row with that row number; nothing for another kind or a missing row.
    std::optional<KWLibraryNewsRow> getFormDataBase(std::int64_t row, std::int64_t type);
    // Marks the row of that kind read; unknown kinds change nothing (false).
    bool updateData(std::int64_t row, std::int64_t type);

private:
    bool open();

    std::unique_ptr<nw::Database> database_;
};

// Sizes of the caches folder.
class RQFileTool {
public:
    // The file's size; 0 when it cannot be read.
    static std::uint64_t sizeOfFile(const std::string& path);
    // The sizes of every file below the folder.
    static std::uint64_t sizeOfFolder(const std::string& path);
    // "1022 B", "1.0 KB", "1.5 MB", "2.0 GB".
    static std::string stringFromFileSize(std::uint64_t size);
    // The size of the caches folder as text.
    static std::string fileSize();
};
