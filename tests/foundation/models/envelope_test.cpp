/*
 * Checks how server replies become model objects, from the shape check on the envelope to the
 * block that receives the records. A reply counts as an envelope when it is a dictionary with an
 * array under "data"; its entries become records of the requested class, while other shapes and
 * transport errors reach the caller as an error. The EnvelopeTest cases put a ScriptedLayer in
 * place of the registered request layer. Answers must be queued on it before a request is made,
 * because it takes one entry for each call.
 */
#include <gtest/gtest.h>

#include <deque>

#include "foundation/models/qj_model.hpp"
#include "foundation/models/rq_model.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/keyed_archive.hpp"
#include "tests/support/platform_test.hpp"

namespace {
namespace NW_UNITY_ID {

// A record with one field for each kind of value that filling has to convert: text, integer, flag,
// fraction and raw JSON. Envelope fields such as total come from QJModel.
class NewsRecord : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string newsid;
    std::int64_t state = 0;
    bool top = false;
    double score = 0;
    Json pics;
};

const nw::ModelSchema& NewsRecord::modelSchema()
{
    // Filling and archiving go by this list, so a new field has no part in them until it is added
    // here. The link to the parent's schema is what lets "total" be filled on a NewsRecord. The
    // object is static because callers get a reference to it.
    static const nw::ModelSchema schema("EnvelopeTestNewsRecord", &QJModel::modelSchema(), {
        nw::property("newsid", &NewsRecord::newsid),
        nw::property("state", &NewsRecord::state),
        nw::property("top", &NewsRecord::top),
        nw::property("score", &NewsRecord::score),
        nw::property("pics", &NewsRecord::pics),
    });
    return schema;
}

// The counterpart of NewsRecord for requests made through RQModel, which hands typed records
// straight to the block.
class GoodsRecord : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string goodsid;
    std::int64_t count = 0;
};

const nw::ModelSchema& GoodsRecord::modelSchema()
{
    static const nw::ModelSchema schema("EnvelopeTestGoodsRecord", &RQModel::modelSchema(), {
        nw::property("goodsid", &GoodsRecord::goodsid),
        nw::property("count", &GoodsRecord::count),
    });
    return schema;
}

// A request layer that answers each call with the replies queued for it, in order, and records
// the calls it was given.
class ScriptedLayer : public nw::RequestLayer {
public:
    using Answer = std::pair<Json, std::optional<nw::HttpError>>;
    // One entry for each request, in call order. An entry is itself a list, because one request
    // may call its block several times, as a cached copy followed by a fresh reply does.
    std::deque<std::vector<Answer>> answers;
    // Each call is noted as its kind and key, such as "post get.order.pay". Parameters and picture
    // contents are not kept.
    std::vector<std::string> calls;

    void postParameters(const Json&, const std::string& key, DataBlock block) override { answer("post " + key, block); }
    void getCacheParameters(const Json&, const std::string& key, DataBlock block) override
    {
        answer("cache " + key, block);
    }
    void postPicture(const Picture&, int type, DataBlock block) override
    {
        answer("picture " + std::to_string(type), block);
    }

private:
    void answer(std::string call, const DataBlock& block)
    {
        calls.push_back(std::move(call));
        // The queue must not be empty here, as front() on an empty deque is undefined. The entry
        // is copied and removed before any block runs, so a block that makes another request gets
        // the next entry.
        auto replies = answers.front();
        answers.pop_front();
        // Blocks run before the request returns, so tests can check results on the next line
        // without pumping the loop.
        for (const auto& [reply, error] : replies) block(reply, error);
    }
};

nw::HttpError offlineError()
{
    return nw::HttpError{nw::HttpError::NotConnectedToInternet, "offline"};
}

class EnvelopeTest : public nw::test::PlatformTest {
protected:
    void SetUp() override
    {
        // The base is set up first and, in TearDown(), torn down last, so the layer is only
        // registered while the platform fixture is in place.
        PlatformTest::SetUp();
        layer = std::make_shared<ScriptedLayer>();
        nw::setRequestLayer(layer);
    }
    void TearDown() override
    {
        // The registration outlives the fixture object, so it is cleared here; otherwise the next
        // test would send its requests to this test's layer.
        nw::setRequestLayer(nullptr);
        PlatformTest::TearDown();
    }

    // Kept here as well as in the registration, so that tests can queue answers and read the
    // recorded calls.
    std::shared_ptr<ScriptedLayer> layer;
};

TEST(EnvelopeCheck, AcceptsExactlyADictionaryWithAnArrayUnderData)
{
    struct Case {
        const char* reply;
        bool accepted;
    };
    const Case cases[] = {
        {"null", false},
        {"[]", false},
        {R"([{"data": []}])", false},
        {R"({"data": {}})", false},
        {R"({"data": "rows"})", false},
        {R"({"data": null})", false},
        {R"({"verification": 1})", false},
        {R"({"data": []})", true},
        {R"({"data": [{"state": 0}], "verification": 0})", true},
    };
    // Only the shape counts: an empty array passes, and so does a reply with "verification" 0 and
    // a row whose state is 0. Whether the server refused is not decided here.
    for (const auto& c : cases) EXPECT_EQ(TQTool::checkData(Json::parse(c.reply)), c.accepted) << c.reply;
}

TEST(QJModelFilling, ConvertsNumbersAndTextsAndIgnoresUnknownKeys)
{
    // Values are converted both ways: the number 12 becomes the text "12", and the texts "1" and
    // "2.5" become a number, a flag and a fraction. The inherited total is filled from "7" in the
    // same pass.
    auto record = QJModel::modelOfDictionary<NewsRecord>(Json::parse(
        R"({"newsid": 12, "state": "1", "top": "1", "score": "2.5", "pics": [{"a": 1}], "unknown": 3, "total": "7"})"));
    EXPECT_EQ(record->newsid, "12");
    EXPECT_EQ(record->state, 1);
    EXPECT_TRUE(record->top);
    EXPECT_DOUBLE_EQ(record->score, 2.5);
    EXPECT_EQ(record->pics, Json::parse(R"([{"a": 1}])"));
    EXPECT_EQ(record->total, 7);

    auto nulls = QJModel::modelOfDictionary<NewsRecord>(Json::parse(R"({"newsid": "9", "state": 3})"));
    // This fills the same object a second time. A null resets a field to its empty value, "9" to
    // "" and 3 to 0, and doesn't leave the old value in place.
    nulls->initWithDictionary(Json::parse(R"({"newsid": null, "state": null, "pics": null})"));
    EXPECT_EQ(nulls->newsid, "");
    EXPECT_EQ(nulls->state, 0);
    EXPECT_TRUE(nulls->pics.is_null());

    // Keys are matched by exact case, so "Newsid" doesn't reach newsid, and a field without a key
    // keeps its default.
    auto untouched = QJModel::modelOfDictionary<NewsRecord>(Json::parse(R"({"other": 1, "Newsid": "x"})"));
    EXPECT_EQ(untouched->newsid, "");
    EXPECT_EQ(untouched->state, 0);
}

TEST(QJModelFilling, DictionaryHoldsOnlyTheClassesOwnSetPropertiesAndSurvivesArchiving)
{
    // The class is registered before the round trip, in which the archive has to come back as a
    // NewsRecord and not just as some base model.
    nw::registerModelClass<NewsRecord>();
    auto record = QJModel::modelOfDictionary<NewsRecord>(
        Json::parse(R"({"newsid": "n1", "state": 2, "score": 1.5, "total": 40, "error": "e"})"));
    Json dictionary = record->dictionary();
    // "total" and "error" were filled from the input, yet they belong to QJModel and are left out.
    // "pics" is the record's own property but was never set, so it is missing too.
    EXPECT_FALSE(dictionary.contains("total"));
    EXPECT_FALSE(dictionary.contains("error"));
    EXPECT_FALSE(dictionary.contains("data"));
    EXPECT_FALSE(dictionary.contains("pics"));
    EXPECT_EQ(dictionary["newsid"], "n1");
    EXPECT_EQ(dictionary["state"], 2);

    auto bytes = NSKeyedArchiver::archivedDataWithRootObject(record);
    auto back = std::dynamic_pointer_cast<NewsRecord>(NSKeyedUnarchiver::unarchiveObjectWithData(bytes));
    // The cast gives null for an object of another class, so the test has to stop here before
    // using it.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->newsid, "n1");
    EXPECT_EQ(back->state, 2);
    EXPECT_DOUBLE_EQ(back->score, 1.5);
    EXPECT_EQ(back->total, 0);  // inherited properties are not archived
}

TEST(QJToolReplies, ParseMapsRecordsOrNoneForTheNullClass)
{
    // The 7 in the middle is not a dictionary and is skipped, so three entries give two records,
    // in their original order. The total arrives as text and is converted.
    Json reply = Json::parse(R"({"total": "25", "error": "", "verification": 1,
                                 "data": [{"newsid": "a"}, 7, {"newsid": "b"}]})");
    auto envelope = QJTool::parse(nw::modelClass<NewsRecord>(), reply);
    EXPECT_EQ(envelope->total, 25);
    auto records = envelope->dataOf<NewsRecord>();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->newsid, "a");
    EXPECT_EQ(records[1]->newsid, "b");

    // The null class asks for no records, but the envelope's own fields are still filled.
    auto none = QJTool::parse(nw::nullModelClass(), reply);
    EXPECT_TRUE(none->data.empty());
    EXPECT_EQ(none->total, 25);

    // parse() itself doesn't refuse a wrong shape: it returns an envelope with empty data. A
    // caller can't tell that from a true empty list, which is why callBack() has to check the
    // shape.
    EXPECT_TRUE(QJTool::parse(nw::modelClass<NewsRecord>(), Json::parse(R"({"data": "x"})"))->data.empty());
    EXPECT_TRUE(QJTool::parse(nw::modelClass<NewsRecord>(), Json::parse("[1]"))->data.empty());
    // Text that isn't JSON gives a null value and throws nothing.
    EXPECT_TRUE(QJTool::parse("not json").is_null());
    EXPECT_EQ(QJTool::parse(R"({"a": [1]})"), Json::parse(R"({"a": [1]})"));
}

TEST(QJToolReplies, CallBackSendsTheErrorOrTheEnvelope)
{
    int failures = 0;
    std::shared_ptr<QJModel> got;
    auto success = [&](std::shared_ptr<QJModel> envelope) { got = envelope; };
    auto failure = [&](const nw::HttpError&) { ++failures; };
    // The reply is well formed, but the error takes precedence: only the failure block runs and
    // the envelope is dropped.
    QJTool::callBack(success, failure, offlineError(), nw::modelClass<NewsRecord>(), Json::parse(R"({"data": []})"));
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(got);
    // An error with no block to receive it must pass quietly.
    QJTool::callBack(nullptr, nullptr, offlineError(), nw::modelClass<NewsRecord>(), Json());
    QJTool::callBack(success, failure, std::nullopt, nw::modelClass<NewsRecord>(),
                     Json::parse(R"({"data": [{"newsid": "z"}]})"));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->dataOf<NewsRecord>().at(0)->newsid, "z");
    // Still one failure, from the first call: the success path must not run the failure block as
    // well.
    EXPECT_EQ(failures, 1);
}

TEST(QJToolReplies, CallBackTakesOnlyAReplyEnvelopeForSuccess)
{
    // Guards the list calls: any parsed reply used to reach the success block as an empty list,
    // which the feed cache then wrote over the offline copy.
    struct Case {
        const char* reply;
        bool success;
        std::size_t records;
    };
    const Case cases[] = {
        {R"({"data": [{"newsid": "a"}, {"newsid": "b"}]})", true, 2},
        {R"({"data": [], "verification": 1})", true, 0},
        {R"({"data": [{"state": 0, "msg": "失败"}]})", true, 1},  // a refusal is the caller's to read
        {R"({"data": null})", false, 0},
        {R"({"data": {}})", false, 0},
        {R"({"data": "rows"})", false, 0},
        {R"({})", false, 0},
        {R"({"error": "busy"})", false, 0},
        {R"("正文")", false, 0},
        {R"([{"newsid": "a"}])", false, 0},
        {"null", false, 0},
    };
    for (const auto& c : cases) {
        // Both are created anew for each row, so a result from one row can't satisfy the next.
        std::optional<nw::HttpError> error;
        std::shared_ptr<QJModel> got;
        QJTool::callBack([&](std::shared_ptr<QJModel> envelope) { got = envelope; },
                         [&](const nw::HttpError& e) { error = e; }, std::nullopt, nw::modelClass<NewsRecord>(),
                         Json::parse(c.reply));
        // Together these two checks demand exactly one of the blocks: running both, or neither,
        // fails one of them whichever outcome the row expects.
        EXPECT_EQ(static_cast<bool>(got), c.success) << c.reply;
        EXPECT_EQ(!error, c.success) << c.reply;
        if (got) {
            EXPECT_EQ(got->data.size(), c.records) << c.reply;
        }
        if (error) {
            // The code sets a reply of the wrong shape apart from a transport error such as
            // NotConnectedToInternet.
            EXPECT_EQ(error->code, nw::HttpError::UnacceptableReply) << c.reply;
        }
    }
    // Without blocks nothing runs and nothing breaks.
    QJTool::callBack(nullptr, nullptr, std::nullopt, nw::modelClass<NewsRecord>(), Json::parse("[1]"));
}

TEST_F(EnvelopeTest, PostsMapRecordsAndEveryFailureReachesTheBlockWithAnError)
{
    struct Case {
        const char* name;
        Json reply;
        std::optional<nw::HttpError> error;
        std::size_t models;
        bool failed;
    };
    // The empty object in the first row still becomes a record, with default values, so two models
    // are expected. The "text data" and "array reply" rows have no transport error, and the error
    // that reaches the block comes from the shape check alone.
    const Case cases[] = {
        {"records", Json::parse(R"({"verification": 1, "total": 2, "data": [{"goodsid": 5, "count": "3"}, {}]})"),
         std::nullopt, 2, false},
        {"empty", Json::parse(R"({"data": []})"), std::nullopt, 0, false},
        {"text data", Json::parse(R"({"data": "rows"})"), std::nullopt, 0, true},
        {"array reply", Json::parse(R"([{"data": []}])"), std::nullopt, 0, true},
        {"transport", Json(), offlineError(), 0, true},
    };
    for (const auto& c : cases) {
        // The outer braces are the request's entry and the inner ones its single delivery.
        layer->answers.push_back({{c.reply, c.error}});
        int calls = 0;
        std::vector<std::shared_ptr<GoodsRecord>> got;
        std::optional<nw::HttpError> gotError;
        RQModel::postParames<GoodsRecord>(Json::object(), "get.goods.list",
                                          [&](auto models, auto error) {
                                              ++calls;
                                              got = models;
                                              gotError = error;
                                          });
        // The block must run exactly once, on failure too; a caller waiting for it would otherwise
        // never hear back, or would handle one answer twice.
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(got.size(), c.models) << c.name;
        EXPECT_EQ(gotError.has_value(), c.failed) << c.name;
    }
    // The table above only counts records; this request checks their contents, with 5 converted to
    // "5" and "3" to 3. It also shows that the key reaches the layer unchanged.
    layer->answers.push_back({{Json::parse(R"({"data": [{"goodsid": 5, "count": "3"}]})"), std::nullopt}});
    std::vector<std::shared_ptr<GoodsRecord>> got;
    RQModel::postParames<GoodsRecord>(Json::object(), "get.order.pay", [&](auto models, auto) { got = models; });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->goodsid, "5");
    EXPECT_EQ(got[0]->count, 3);
    EXPECT_EQ(layer->calls.back(), "post get.order.pay");
}

TEST_F(EnvelopeTest, CachedPostAnswersEachDeliveryOfTheLayer)
{
    // One request with two deliveries: first a kept copy, then a failed refresh.
    layer->answers.push_back({{Json::parse(R"({"data": [{"goodsid": "kept"}]})"), std::nullopt},
                              {Json(), offlineError()}});
    std::vector<std::pair<std::size_t, bool>> deliveries;
    RQModel::postCacheParames<GoodsRecord>(Json::object(), "get.goods.list", [&](auto models, auto error) {
        // The block notes how many models came and whether there was an error. The failure brings
        // no models, so a block that simply stored what it got would replace the kept record with
        // an empty list.
        deliveries.emplace_back(models.size(), error.has_value());
    });
    EXPECT_EQ(layer->calls.back(), "cache get.goods.list");
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0], std::make_pair(std::size_t(1), false));
    EXPECT_EQ(deliveries[1], std::make_pair(std::size_t(0), true));
}

TEST_F(EnvelopeTest, PictureUploadMapsPictureRecordsAndReportsFailures)
{
    layer->answers.push_back(
        {{Json::parse(R"({"data": [{"state": 1, "msg": "ok", "path": "http://p/a.png", "spath": "http://p/s.png"}]})"),
          std::nullopt}});
    // This reply is an empty object and comes with an error, and the block must see the error and
    // no pictures.
    layer->answers.push_back({{Json::object(), offlineError()}});
    std::vector<std::vector<std::shared_ptr<RQPictureModel>>> results;
    std::vector<bool> errors;
    // Both uploads share this block, so results[i] and errors[i] belong to the same request as
    // long as the layer answers in order.
    auto block = [&](auto models, auto error) {
        results.push_back(models);
        errors.push_back(error.has_value());
    };
    // The picture itself is empty, since the layer records only the type number, 1 and then 2.
    RQModel::postPicture({}, 1, block);
    RQModel::postPicture({}, 2, block);
    ASSERT_EQ(results.size(), 2u);
    ASSERT_EQ(results[0].size(), 1u);
    // The reply holds the number 1, but the picture record keeps its state as text.
    EXPECT_EQ(results[0][0]->state, "1");
    EXPECT_EQ(results[0][0]->spath, "http://p/s.png");
    EXPECT_FALSE(errors[0]);
    EXPECT_TRUE(results[1].empty());
    EXPECT_TRUE(errors[1]);
    EXPECT_EQ(layer->calls, (std::vector<std::string>{"picture 1", "picture 2"}));
}

TEST_F(EnvelopeTest, WithoutARegisteredLayerTheBlockGetsAnError)
{
    // Takes away the layer that SetUp() registered, so the request has nowhere to go.
    nw::setRequestLayer(nullptr);
    bool failed = false;
    RQModel::postParames(Json::object(), "get.order.list", [&](auto models, auto error) {
        // The flag starts as false and turns true only if the block runs with no models and an
        // error, so a block that is never called fails the test as well.
        failed = models.empty() && error.has_value();
    });
    EXPECT_TRUE(failed);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
