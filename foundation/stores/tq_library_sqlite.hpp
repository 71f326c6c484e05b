#pragma once
// The read marks of the older news list: which rows the reader has opened, in the SQLite file
// "TQLibrary/tqlibrary.db" of the caches folder. A second table for push messages is made with it.
//
// Work on the file happens in a session: openDataBase() takes the store's lock and opens the file,
// making it, its folder and both tables when they are missing (so the store mends itself after the
// caches folder was cleared); the session's queries and inserts run on that connection; the
// session closes the file and releases the lock when it ends (or at closeDataBase()), on every
// path. Sessions are not re-entrant: end one before opening the next on the same thread.
//
// Ids, article types and list types are decimal integers that fit 64 bits: a whole JSON number or
// a text of digits with an optional sign ("00123" is the id 123). Anything else is no id at all
// (fractions, "-0", 20-digit numbers, blanks): a query answers false and an insert stores nothing.
// Values are always bound to the statements, never printed into them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/json.hpp"
#include "platform/data/database.hpp"

class TQLibrarySqlite {
public:
    class Session {
    public:
        Session(Session&&) noexcept;
        Session& operator=(Session&&) = delete;
        ~Session();

        // Whether the file opened.
        bool isOpen() const;
        explicit operator bool() const { return isOpen(); }
        // Ends the session early.
        void closeDataBase();

        // Whether a mark with that id, article type and list type exists.
        bool queryExistID(const Json& newsID, const Json& type, std::int64_t tableType);
        bool queryExistID(const Json& newsID, std::int64_t tableType);
        // Records the mark; false when it was there already or could not be written.
        bool insertID(const Json& newsID, const Json& type, std::int64_t tableType);
        bool queryExistPushTitle(const std::string& title, const std::string& content);
        bool insertPushTitle(const std::string& title, const std::string& content);
        // Deleting is not offered: these delete nothing and answer false.
        bool deleteRowByID(const Json& newsID, const Json& type, std::int64_t tableType);
        bool deleteRowByPushTitle(const std::string& title, const std::string& content);

    private:
        friend class TQLibrarySqlite;
        Session(std::unique_lock<std::mutex> lock, std::unique_ptr<nw::Database> database);
        bool exists(const std::string& sql, const std::vector<Json>& arguments);

        std::unique_lock<std::mutex> lock_;
        std::unique_ptr<nw::Database> database_;
    };

    static TQLibrarySqlite& sharedLibrarySqlite();

    TQLibrarySqlite() = default;
    TQLibrarySqlite(const TQLibrarySqlite&) = delete;
    TQLibrarySqlite& operator=(const TQLibrarySqlite&) = delete;

    // "tqlibrary.db" until set; empty names are ignored.
    const std::string& fileName() const { return fileName_; }
    void setFileName(const std::string& name);
    // The file in the current caches folder.
    std::filesystem::path filePath() const;

    // 1: file and both tables made; 0: file made, a table not; 2: no file and it could not be made;
    // -1: the file was there already (nothing done).
    std::int64_t creatLibraryFileAndCreatTable();
    // -1: the file exists; 1: made; 0: could not be made.
    std::int64_t creatLibraryFile();
    bool createNewsTable();
    bool createPushTable();

    Session openDataBase();

private:
    bool createTable(const char* sql);

    std::mutex lock_;
    std::string fileName_ = "tqlibrary.db";
};
