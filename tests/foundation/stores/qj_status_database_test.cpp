/*
 * Tests a feed cache that keeps JSON records in an SQLite file below the caches folder. A save
 * files records under a kind and a channel, takes each id from a named field and, unless told
 * otherwise, counts as a first page that replaces the earlier rows of that pair. A read picks the
 * same pair through a parameter object, then applies the id bounds, the sort mode and the count.
 * Later tests remove, break or corrupt the file between these calls to show what survives and when
 * a new file is made.
 */
#include "foundation/stores/qj_status_database.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/file_manager.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/data/model.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// A minimal model for the overload that takes model objects. The names given in its schema become
// the keys of the stored dictionary.
class FeedRecord : public Model {
    NW_MODEL_SCHEMA
public:
    std::string newsid;
    std::string title;
};

const ModelSchema& FeedRecord::modelSchema()
{
    // A function-local static is built once, on first use, so the returned reference stays valid.
    static const ModelSchema schema("FeedCacheTestRecord", nullptr,
                                    {property("newsid", &FeedRecord::newsid), property("title", &FeedRecord::title)});
    return schema;
}

class FeedCacheTest : public PlatformTest {
protected:
    // The kind travels in access_token, which reads match against the kind given to the save. A
    // count of 0 means no limit.
    static QJStatusParam param(std::string kind, std::string channel, std::int64_t count = 0)
    {
        QJStatusParam p;
        p.access_token = std::move(kind);
        p.channel = std::move(channel);
        p.count = count;
        return p;
    }
    // Ids are turned into text, so that 7 and "7" compare alike. A record without the key shows up
    // as "?" and makes the comparison fail visibly.
    static std::vector<std::string> ids(const std::vector<Json>& rows, const std::string& key = "newsid")
    {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row.contains(key) ? description(row[key]) : "?");
        return out;
    }
    static Json records(const std::vector<Json>& ids)
    {
        Json out = Json::array();
        for (const auto& id : ids) out.push_back(Json{{"newsid", id}, {"title", "标题 " + description(id)}});
        return out;
    }
};

TEST_F(FeedCacheTest, KeepsRecordsWithEveryValueKindAndReadsThemBackInInsertionOrder)
{
    QJStatusDatabase store;
    EXPECT_EQ(store.dataBasePath(), (AppHome::caches() / "qjstatus.sqlite").string());
    // One record holds an integer, text, a fraction, a boolean, an array, an object and a null,
    // and all of them must survive the round trip with their types.
    Json first = {{"newsid", 7}, {"title", "晚报"}, {"score", 1.5}, {"hot", true}, {"tags", {"a", "b"}},
                  {"author", {{"name", "x"}}}, {"note", nullptr}};
    Json items = Json::array({first, {{"newsid", "3"}, {"title", "b"}}, {{"newsid", 12}}});
    store.saveStatusDictArray(items, "news", "5", "newsid");

    auto rows = store.cachedStatusesWithParam(param("news", "5"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], first);
    // With no sort mode given, rows come back in the order they were inserted, not by id: 7, 3,
    // 12.
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"7", "3", "12"}));
    EXPECT_TRUE(store.cachedStatusesWithParam(param("news", "6")).empty());
    EXPECT_TRUE(store.cachedStatusesWithParam(param("newsdetail", "5")).empty());
    EXPECT_TRUE(store.database()->isOpen());
}

TEST_F(FeedCacheTest, OrdersAndBoundsIdsAsNumbers)
{
    QJStatusDatabase store;
    // As text, "100" would sort before "12" and "5". Here ids sort by value, 100 and "0100" tie
    // and keep their insertion order, and "abc" ranks above the numbers.
    store.saveStatusDictArray(records({12, "5", 100, "99", "0100", "abc"}), "news", "1", "newsid");

    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"), 2)),
              (std::vector<std::string>{"5", "12", "99", "100", "0100", "abc"}));
    // Mode 1 is descending, so "abc" now leads. The tied 100 and "0100" still keep their insertion
    // order.
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"), 1)),
              (std::vector<std::string>{"abc", "100", "0100", "99", "12", "5"}));

    auto since = param("news", "1");
    // The lower bound is exclusive: 99 itself is left out, while "abc" passes because it ranks
    // above the numbers.
    since.since_id = "99";
    EXPECT_EQ(ids(store.cachedStatusesWithParam(since)), (std::vector<std::string>{"100", "0100", "abc"}));
    auto upTo = param("news", "1");
    // The upper bound is inclusive: 100 and its equal "0100" stay, and only "abc" falls out.
    upTo.max_id = "100";
    EXPECT_EQ(ids(store.cachedStatusesWithParam(upTo)), (std::vector<std::string>{"12", "5", "100", "99", "0100"}));
    upTo.since_id = "12";  // since_id wins over max_id
    // The presence of "abc" is what proves that max_id was ignored, since the other rows would
    // also pass a bound of 100.
    EXPECT_EQ(ids(store.cachedStatusesWithParam(upTo)), (std::vector<std::string>{"100", "99", "0100", "abc"}));
}

TEST_F(FeedCacheTest, CountLimitsToTheEarliestRows)
{
    QJStatusDatabase store;
    Json many = Json::array();
    for (int i = 1; i <= 12; ++i) many.push_back(Json{{"newsid", i}});
    store.saveStatusDictArray(many, "news", "1", "newsid");
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1", 10))),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // Zero and negative counts both mean no limit.
    EXPECT_EQ(store.cachedStatusesWithParam(param("news", "1", 0)).size(), 12u);
    EXPECT_EQ(store.cachedStatusesWithParam(param("news", "1", -1)).size(), 12u);
    // The limit is applied after sorting: the two highest ids come back, not the two earliest rows
    // in reverse.
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1", 2), 1)), (std::vector<std::string>{"12", "11"}));
}

TEST_F(FeedCacheTest, ASecondFirstPageReplacesOnlyItsOwnKindAndChannel)
{
    QJStatusDatabase store;
    store.saveStatusDictArray(records({1, 2}), "news", "1", "newsid");
    store.saveStatusDictArray(records({3}), "news", "2", "newsid");
    store.saveStatusDictArray(records({4}), "live", "1", "newsid");
    // Replaces 1 and 2 under this kind and channel only. The same kind in channel 2 and the other
    // kind in channel 1 keep their rows.
    store.saveStatusDictArray(records({5, 6}), "news", "1", "newsid");
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "2"))), (std::vector<std::string>{"3"}));
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("live", "1"))), (std::vector<std::string>{"4"}));

    // Not a first page: added to what is there.
    store.saveStatusDictArray(records({7}), "news", "1", "newsid", "newsid", false);
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"5", "6", "7"}));

    // A new first page also removes rows that later pages had added, so 5, 6 and 7 all go.
    store.saveStatusDictArray(records({8}), "news", "1", "newsid");
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"8"}));
    EXPECT_EQ(store.cachedStatusesWithParam(param("news", "2")).size(), 1u);
}

TEST_F(FeedCacheTest, AFirstPageWithoutARecordToKeepLeavesTheEarlierCopy)
{
    // Guards the offline copy against replies that bring no rows: the old page used to be deleted
    // before the (empty) new one was inserted, leaving nothing to show offline.
    QJStatusDatabase store;
    store.saveStatusDictArray(records({1, 2}), "news", "1", "newsid");
    // None of these yields a storable record: the value is not an array, is empty, or holds only
    // entries without a usable id. The ids 0, "" and "0" count as missing.
    const Json pages[] = {
        Json::array(),
        nullptr,
        Json::object(),
        "正文",
        Json::array({{{"title", "无编号"}}, {{"newsid", nullptr}}, 7}),
        // What a record the server sent without an id reads as.
        Json::array({{{"newsid", 0}}, {{"newsid", ""}}, {{"newsid", "0"}}}),
    };
    // The pages run against the same store in turn, so the earlier copy has to survive each of
    // them.
    for (const auto& page : pages) {
        store.saveStatusDictArray(page, "news", "1", "newsid");
        EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"1", "2"}))
            << page;
    }
    // One record to keep is a page: it replaces the old rows, the rows without an id left out.
    store.saveStatusDictArray(Json::array({{{"title", "无编号"}}, {{"newsid", 3}}}), "news", "1", "newsid");
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"3"}));
}

TEST_F(FeedCacheTest, SeparateOrderKeyAndRecordsWithoutIdsAreLeftOut)
{
    QJStatusDatabase store;
    // The id comes from sourceid and the order from rank. Three entries are dropped: one has no
    // id, one has a null id and one is not an object. A rank alone does not save a record.
    Json items = Json::array({{{"sourceid", 1}, {"rank", 30}},
                              {{"rank", 10}},
                              {{"sourceid", nullptr}, {"rank", 5}},
                              "not a record",
                              {{"sourceid", 2}, {"rank", 20}}});
    store.saveStatusDictArray(items, "shmshome", "shmshome3", "sourceid", "rank");
    // Ascending by rank puts 20 before 30, so id 2 comes before id 1. Sorting by id would give the
    // opposite.
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("shmshome", "shmshome3"), 2), "sourceid"),
              (std::vector<std::string>{"2", "1"}));
}

TEST_F(FeedCacheTest, ModelsAreKeptAsTheirDictionaries)
{
    QJStatusDatabase store;
    auto model = std::make_shared<FeedRecord>();
    model->newsid = "42";
    model->title = "头条";
    store.saveStatusDictArray(std::vector<std::shared_ptr<FeedRecord>>{model}, "news", "9", "newsid");
    auto rows = store.cachedStatusesWithParam(param("news", "9"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Json{{"newsid", "42"}, {"title", "头条"}}));
}

TEST_F(FeedCacheTest, SurvivesReopeningAndWorksAgainAfterTheFileIsRemoved)
{
    {
        // The inner scope destroys this store before the next one opens the same file, so the rows
        // must come from disk.
        QJStatusDatabase store;
        store.saveStatusDictArray(records({1, 2}), "news", "1", "newsid");
    }
    QJStatusDatabase reopened;
    EXPECT_EQ(ids(reopened.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"1", "2"}));

    reopened.deleteDatabase();
    EXPECT_FALSE(std::filesystem::exists(reopened.dataBasePath()));
    // Reading after the deletion gives an empty result and no failure, and the same object can
    // save again afterwards.
    EXPECT_TRUE(reopened.cachedStatusesWithParam(param("news", "1")).empty());
    reopened.saveStatusDictArray(records({3}), "news", "1", "newsid");
    EXPECT_EQ(ids(reopened.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"3"}));

    // The whole caches folder cleared.
    std::filesystem::remove_all(AppHome::caches());
    // The folder is gone as well as the file, so this save has to bring both back.
    reopened.saveStatusDictArray(records({4}), "news", "1", "newsid");
    EXPECT_EQ(ids(reopened.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"4"}));
}

TEST_F(FeedCacheTest, AFileDeletedWhileTheStoreIsOpenIsMadeAgainAndAnswers)
{
    QJStatusDatabase store;
    store.saveStatusDictArray(records({1, 2}), "news", "1", "newsid");
    ASSERT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"1", "2"}));

    // Deleted behind the store's back: the old rows are gone for good, a new file stands there.
    ASSERT_TRUE(std::filesystem::remove(store.dataBasePath()));
    // On POSIX systems an open connection can go on reading a file that was removed. An empty
    // answer shows that the store noticed the loss and did not serve the old rows.
    EXPECT_TRUE(store.cachedStatusesWithParam(param("news", "1")).empty());
    EXPECT_TRUE(std::filesystem::exists(store.dataBasePath()));

    // Removed once more, this time so that a save and not a read is the first call to meet the
    // missing file.
    ASSERT_TRUE(std::filesystem::remove(store.dataBasePath()));
    store.saveStatusDictArray(records({5}), "news", "1", "newsid");
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"5"}));
    // What was saved is in the file on disk, not only in the store's connection.
    Database other(store.dataBasePath());
    ASSERT_TRUE(other.open());
    auto rows = other.executeQuery("SELECT status_idstr FROM t_status;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["status_idstr"], "5");
}

TEST_F(FeedCacheTest, AFailedSaveKeepsTheEarlierCopy)
{
    QJStatusDatabase store;
    store.saveStatusDictArray(records({1, 2}), "news", "1", "newsid");
    {
        // Any insert fails: a trigger stands in for a full disk.
        auto db = store.database();
        ASSERT_TRUE(db->open());
        // Only id 4 is refused, so the save gets as far as deleting the old page and inserting 3
        // before it fails. Finding 1 and 2 afterwards shows that the whole save is undone as one
        // unit.
        ASSERT_TRUE(db->executeUpdate("CREATE TRIGGER refuse BEFORE INSERT ON t_status "
                                      "WHEN NEW.status_idstr = '4' BEGIN SELECT RAISE(ABORT, 'full'); END;"));
        db->close();
    }
    store.saveStatusDictArray(records({3, 4}), "news", "1", "newsid");
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"1", "2"}));
}

TEST_F(FeedCacheTest, ACorruptArchiveIsSkipped)
{
    QJStatusDatabase store;
    store.saveStatusDictArray(records({1, 2}), "news", "1", "newsid");
    auto db = store.database();
    ASSERT_TRUE(db->open());
    // Overwrites the stored bytes of one row with some that do not decode. The read must drop that
    // row alone and still return the other.
    ASSERT_TRUE(db->executeUpdate("UPDATE t_status SET status_dict = ? WHERE status_idstr = '1';",
                                  {jsonData(Bytes{0xff, 0x00, 0x13})}));
    db->close();
    EXPECT_EQ(ids(store.cachedStatusesWithParam(param("news", "1"))), (std::vector<std::string>{"2"}));
}

TEST_F(FeedCacheTest, ResetsClearTheNewsKeysAndTheSharedCache)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // The last key contains "qjdetail" but does not start with it, so it must survive: keys are
    // matched by prefix, not by substring.
    for (const char* key : {"kNavColumnsKey", "kChannelsColumnsKey", "kChannelsColumnsSelectedKey", "qjdetail12",
                            "qjalbum3", "other", "myqjdetail"})
        defaults.setObject("v", key);
    // Both resets run before the checks, so the list below is what they clear between them.
    DOVuzaReset::resetNewsNavBar();
    DOVuzaReset::resetUserCollect();
    for (const char* gone : {"kNavColumnsKey", "kChannelsColumnsKey", "kChannelsColumnsSelectedKey", "qjdetail12",
                             "qjalbum3"})
        EXPECT_TRUE(defaults.objectForKey(gone).is_null()) << gone;
    EXPECT_EQ(defaults.stringForKey("other"), "v");
    EXPECT_EQ(defaults.stringForKey("myqjdetail"), "v");

    auto& shared = QJStatusDatabase::sharedDatabase();
    shared.saveStatusDictArray(records({1}), "news", "1", "newsid");
    // Makes sure that there is a file to remove; otherwise the last check could pass without the
    // reset doing anything.
    ASSERT_TRUE(std::filesystem::exists(shared.dataBasePath()));
    DOVuzaReset::resetNewsCache();
    EXPECT_FALSE(std::filesystem::exists(shared.dataBasePath()));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
