#pragma once
// The offline copy of feed first pages: one SQLite table, "t_status", in "qjstatus.sqlite" in the
// caches folder. A facade saves the records of a first page under a kind word and a channel word
// (replacing what was kept for that pair) and reads them back when there is no network.
//
// - Each record is kept as a keyed archive of its dictionary, with its id and order values beside
//   it as text. Ids and order values that read as numbers compare as numbers (5 before 12, and
//   "00123" equals 123); texts that are not numbers sort after all numbers, as text.
// - A save of a first page replaces the pair's rows in one transaction: when a write fails the old
//   copy stays. A record without a value for the id key or the order key is left out (an empty id
//   or 0 is none), and a page with no record left to keep (none at all, or not an array) replaces
//   nothing.
// - The file stays open from the first call on, its statements compiled once; the table is made
//   (when missing) each time it opens. When the file was deleted or replaced under it (the caches
//   folder cleared), the next read or write opens it again, which makes a new empty one. Failures
//   go to the console; a read then yields nothing and a write keeps what was there.
//
// Used from one thread at a time (the main thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/core/json.hpp"
#include "platform/data/database.hpp"
#include "platform/data/model.hpp"

// What to read: the rows of one kind and channel, optionally bounded by id, at most `count` of
// them (0 or less: all). A model, so it can also be filled from a dictionary of the same keys.
class QJStatusParam : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::optional<std::string> since_id;  // only ids greater than this
    std::optional<std::string> max_id;    // only ids up to this (ignored when since_id is set)
    std::string access_token;             // the kind word ("news", "live"...); not a credential
    std::string channel;
    std::int64_t count = 0;
};

class QJStatusDatabase {
public:
    // The one instance of the process.
    static QJStatusDatabase& sharedDatabase();

    QJStatusDatabase();
    ~QJStatusDatabase();
    QJStatusDatabase(const QJStatusDatabase&) = delete;
    QJStatusDatabase& operator=(const QJStatusDatabase&) = delete;

    // "qjstatus.sqlite" in the current caches folder.
    std::string dataBasePath() const;

    // The stored records (dictionaries) in insertion order, never fewer than none.
    std::vector<Json> cachedStatusesWithParam(const QJStatusParam& param) { return cachedStatusesWithParam(param, 0); }
    // order 2: ascending by the order value; 1: descending; anything else: insertion order.
    std::vector<Json> cachedStatusesWithParam(const QJStatusParam& param, std::int64_t orderBy);
    // The same rows as stored, each archive handed to `row` in turn (for readers that fill records
    // straight from it).
    void forEachCachedStatus(const QJStatusParam& param, std::int64_t orderBy,
                             const std::function<void(std::span<const std::uint8_t>)>& row);

    // `items`: an array of record dictionaries. The id key defaults to "idstr", the order key to the
    // id key; with `oncePage` the pair's earlier rows are replaced (only by a page with at least one
    // record to keep), without it the records are added.
    void saveStatusDictArray(const Json& items, const std::string& accessToken, const std::string& channel,
                             const std::string& idStrKey = "idstr");
    void saveStatusDictArray(const Json& items, const std::string& accessToken, const std::string& channel,
                             const std::string& idStrKey, const std::string& orderKey, bool oncePage = true);
    // Models are kept as the dictionary of their properties and come back as dictionaries.
    template <class M>
    void saveStatusDictArray(const std::vector<std::shared_ptr<M>>& models, const std::string& accessToken,
                             const std::string& channel, const std::string& idStrKey,
                             const std::string& orderKey = "", bool oncePage = true)
    {
        Json items = Json::array();
        for (const auto& model : models)
            if (model) items.push_back(static_cast<const nw::Model&>(*model).dictionary());
        saveStatusDictArray(items, accessToken, channel, idStrKey, orderKey.empty() ? idStrKey : orderKey, oncePage);
    }

    // Removes the file (errors ignored); the next read or write starts an empty one.
    void deleteDatabase();
    void closeDatabase();

    // The connection of the current file.
    std::shared_ptr<nw::Database> database();

private:
    bool openDatabase();

    std::shared_ptr<nw::Database> database_;
};

// Clears what the client keeps of the news screens; nothing calls these yet.
class DOVuzaReset {
public:
    // The saved channel order, channel list and selected channel.
    static void resetNewsNavBar();
    static void resetNewsCache();
    // Every user-defaults key that starts with "qjdetail" or "qjalbum".
    static void resetUserCollect();
};

namespace nw {
// The rows a list call asked for: its "pageSize", "rowsnumber" or "topnum" when above 0, at most
// `bound`; `bound` when it names none. A reply's rows past these are dropped, not shown or kept.
std::size_t rowsAskedFor(const Json& parameters, std::size_t bound);
}  // namespace nw
