// The feed cache and the news replies, each beside plain SQLite or plain JSON doing the same work.
//
//   FeedCacheSave        a first page of 20 news records saved (saveStatusDictArray), on tmpfs
//   FeedCacheSaveFloor   SQLite alone: one kept connection, prepared statements, the same rows
//                        (their archives made beforehand) replaced in one transaction
//   OfflinePage1         page 1 of a channel with no network (newsWithCid answered from the cache)
//   OfflinePage1Floor    SQLite alone: the same ten rows' archives read with a prepared statement
//   NewsReply200         a 200-record list reply parsed into 200 DOVuza records
//   NewsReply200Floor    the same reply parsed as JSON only
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "api/news/dovuza_data.hpp"
#include "api/news/dovuza_tool.hpp"
#include "bench/bench_support.hpp"
#include "foundation/stores/qj_status_database.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "news/home/news_records.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/net/reachability.hpp"

namespace nw::bench {

namespace {

const char* const kFeedTitles[] = {
    "市政府常务会议研究部署今冬明春供暖保障工作", "塔恩维克港早班轮渡恢复运营，沿线居民出行更便利",
    "老城区改造项目进入第二阶段，三条历史街巷将重新开放", "夜市经济持续升温：本周末河滨步行街延长营业至零点",
    "暴雨预警解除，全市主要道路交通已基本恢复正常",
};

// A news record as the list reply carries it.
Json newsRecord(int index)
{
    // The numbers travel as strings. Index 7 gives newsid "880007", clickNum "1249" (1200 + 49),
    // the third title and the minute "07". Titles repeat after five records and minutes after
    // sixty, so index 65 is again at 08:05, while the newsid stays distinct.
    return {{"newsid", std::to_string(880000 + index)},
            {"tlilte", kFeedTitles[index % 5]},
            {"clickNum", std::to_string(1200 + index * 7)},
            {"notes", "记者从市有关部门获悉，相关工作正在有序推进，预计本月底前全部完成。"},
            {"existimages", "1"},
            {"updatetime", "2026-12-14 08:" + std::string(index % 60 < 10 ? "0" : "") + std::to_string(index % 60) + ":00"},
            {"articletype", "0"},
            {"linktype", "0"},
            {"istop", "0"},
            {"breviaryimges", "http://127.0.0.1:8080/pictures/news-old-town.jpg"},
            {"veer", ""},
            {"iscommend", "0"},
            {"connectid", "0"},
            {"connecturl", ""},
            {"livemodel", "0"},
            {"isbigimgmodal", "0"}};
}

// Builds the records through the class looked up by name and initWithDictionary, as models filled
// from a reply's dictionaries. The class has to derive from QJModel, since the result of the cast
// is used at once.
std::vector<std::shared_ptr<QJModel>> newsRecords(int count)
{
    const nw::ModelClass type = DOVuzaTool::modelClassNamed("DOVuza");
    std::vector<std::shared_ptr<QJModel>> records;
    for (int i = 0; i < count; ++i) {
        auto record = std::dynamic_pointer_cast<QJModel>(type());
        record->initWithDictionary(newsRecord(i));
        records.push_back(record);
    }
    return records;
}

void feedCacheSave(benchmark::State& state)
{
    // Records and store are fetched before the loop, so the time is that of the save alone. Each
    // iteration saves the same 20 records under the same channel.
    const auto records = newsRecords(20);
    auto& store = QJStatusDatabase::sharedDatabase();
    for (auto _ : state) store.saveStatusDictArray(records, "news", "8", "newsid");
}

// Plain SQLite on a connection of its own, in a file beside the store's.
struct PlainFeedFile {
    // The object owns the connection and its three statements and releases them in the destructor,
    // so it must not be copied.
    sqlite3* db = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* select = nullptr;

    PlainFeedFile()
    {
        const std::string path = (scratch() / "plain-feed.sqlite").string();
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The table has to exist before the statements below are prepared, because SQLite checks
        // table names at that point. "if not exists" allows the same file to be opened again when
        // a benchmark body is run more than once.
        sqlite3_exec(db,
                     "create table if not exists t_status (id integer primary key autoincrement not null, access_token "
                     "text not null, status_channel text not null, status_idstr text not null, status_order text not "
                     "null, status_dict blob not null);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM t_status WHERE access_token = ? AND status_channel = ?;", -1, &erase, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO t_status (access_token, status_channel, status_idstr, status_order, "
                           "status_dict) VALUES (?, ?, ?, ?, ?);",
                           -1, &insert, nullptr);
        sqlite3_prepare_v2(db,
                           "SELECT status_dict FROM t_status WHERE access_token = ? AND status_channel = ? ORDER BY id "
                           "ASC LIMIT ?;",
                           -1, &select, nullptr);
    }
    ~PlainFeedFile()
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        sqlite3_finalize(erase);
        sqlite3_finalize(insert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }

    void save(const std::vector<std::pair<std::string, nw::Bytes>>& rows)
    {
        // One transaction around the delete and the inserts means one commit for the whole page;
        // without it each statement would commit by itself.
        sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
        // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the bound text and
        // blobs must outlive the step. Literals do, and the rows belong to the caller for the
        // whole call.
        sqlite3_bind_text(erase, 1, "news", -1, SQLITE_STATIC);
        sqlite3_bind_text(erase, 2, "8", -1, SQLITE_STATIC);
        sqlite3_step(erase);
        // A statement has to be reset before it is bound and run again, here by the next save.
        sqlite3_reset(erase);
        for (const auto& [id, archive] : rows) {
            sqlite3_bind_text(insert, 1, "news", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, "8", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, id.c_str(), static_cast<int>(id.size()), SQLITE_STATIC);
            // The id fills both status_idstr and status_order.
            sqlite3_bind_text(insert, 4, id.c_str(), static_cast<int>(id.size()), SQLITE_STATIC);
            sqlite3_bind_blob(insert, 5, archive.data(), static_cast<int>(archive.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
    }

    std::vector<nw::Bytes> read(int limit)
    {
        std::vector<nw::Bytes> out;
        sqlite3_bind_text(select, 1, "news", -1, SQLITE_STATIC);
        sqlite3_bind_text(select, 2, "8", -1, SQLITE_STATIC);
        sqlite3_bind_int(select, 3, limit);
        // Ends at the first result that is not a row. With 20 rows saved and a limit of 10, the
        // ten inserted first come back in that order.
        while (sqlite3_step(select) == SQLITE_ROW) {
            // The blob's memory belongs to SQLite and is good until the next step or reset, so it
            // is copied into `out` before the loop goes on.
            auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 0));
            out.emplace_back(data, data + sqlite3_column_bytes(select, 0));
        }
        // Ends the read, so that the statement can be bound again and no open read is left on the
        // file.
        sqlite3_reset(select);
        return out;
    }
};

std::vector<std::pair<std::string, nw::Bytes>> plainRows(int count)
{
    std::vector<std::pair<std::string, nw::Bytes>> rows;
    for (const auto& record : newsRecords(count)) {
        // The cast picks the dictionary method of the const base class. The newsid is then read as
        // a number, 0 if it is absent, and turned back into text for the row.
        const Json dictionary = static_cast<const nw::Model&>(*record).dictionary();
        rows.emplace_back(std::to_string(dictionary.value("newsid", std::int64_t{0})),
                          NSKeyedArchiver::archivedDataWithRootValue(dictionary));
    }
    return rows;
}

void feedCacheSaveFloor(benchmark::State& state)
{
    PlainFeedFile file;
    // Making the records and archiving them happens here, outside the loop, so the floor holds
    // SQLite's work and none of the archiving.
    const auto rows = plainRows(20);
    for (auto _ : state) file.save(rows);
}

void offlinePage1(benchmark::State& state)
{
    // The cache is filled first, because the timed calls find no network and have to be answered
    // from it.
    QJStatusDatabase::sharedDatabase().saveStatusDictArray(newsRecords(20), "news", "8", "newsid");
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    std::size_t answered = 0;
    for (auto _ : state) {
        DOVuzaData::newsWithCid(8, 1, [&answered](std::optional<DOVuzaData::Records> records) {
            if (records) answered += records->size();
        });
        // Runs the main loop until nothing is left to do, so an answer delivered through it is
        // counted within its own iteration.
        RunLoop::main().runUntilIdle();
    }
    // The monitor is shared by the whole process; left offline, it would change the benchmarks
    // that run after this one.
    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    // Page 1 is ten of the 20 saved records, so 100 iterations must have counted 1000. A missing
    // answer adds nothing and shows up here as an error instead of a very fast time.
    if (answered != 10 * static_cast<std::size_t>(state.iterations())) state.SkipWithError("page 1 did not come back");
}

void offlinePage1Floor(benchmark::State& state)
{
    PlainFeedFile file;
    // Saves 20 rows and reads ten in the loop, matching the proportions of offlinePage1.
    file.save(plainRows(20));
    for (auto _ : state) {
        auto rows = file.read(10);
        // Keeps the compiler from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(rows);
    }
}

std::string newsReply(int count)
{
    Json data = Json::array();
    for (int i = 0; i < count; ++i) data.push_back(newsRecord(i));
    // Wraps the records in the envelope of a list reply, with the count beside them, and returns
    // it as text so that parsing starts from the same bytes in both benchmarks.
    return Json{{"data", data}, {"total", count}, {"verification", 1}}.dump();
}

void newsReply200(benchmark::State& state)
{
    const std::string text = newsReply(200);
    const nw::ModelClass type = DOVuzaTool::modelClassNamed("DOVuza");
    for (auto _ : state) {
        // Two stages are timed: the inner call reads the text, the outer one turns the result into
        // records of the given class. The floor below does the JSON stage alone, so the gap
        // between the two is roughly the cost of the records.
        auto envelope = QJTool::parse(type, QJTool::parse(text));
        benchmark::DoNotOptimize(envelope);
    }
}

void newsReply200Floor(benchmark::State& state)
{
    const std::string text = newsReply(200);
    for (auto _ : state) {
        Json reply = Json::parse(text);
        benchmark::DoNotOptimize(reply);
    }
}

}  // namespace

void registerFeedBenchmarks()
{
    // Done before the benchmarks are added, so the home records are registered by the time a body
    // looks up a class by name.
    nw::news::registerHomeRecords();
    add("FeedCacheSave", feedCacheSave);
    add("FeedCacheSaveFloor", feedCacheSaveFloor);
    add("OfflinePage1", offlinePage1);
    add("OfflinePage1Floor", offlinePage1Floor);
    add("NewsReply200", newsReply200);
    add("NewsReply200Floor", newsReply200Floor);
}

}  // namespace nw::bench
