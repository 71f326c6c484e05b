/*
 * Checks how model objects turn loosely typed JSON into typed members and give them back as key
 * values, dictionaries, archives and descriptions. Three small model classes each declare a schema
 * that ties key names to members. The fixture registers them before each test, and a test then
 * fills a model from a dictionary or an archive and reads the result. The schema decides the order
 * in which members are set, whether a setter runs, what null does and which text is masked, so an
 * edit to a schema here changes the expected values below.
 */
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/keyed_archive.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/data/model.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The schema of this class names no null rule, so the default applies: a null in the reply empties
// the member instead of leaving it alone.
class Record : public Model {
    NW_MODEL_SCHEMA
public:
    std::string newsid;
    // Optional, so nil and an empty text stay two different states; the plain string members
    // cannot tell them apart.
    std::optional<std::string> title;
    std::int64_t state = 0;
    std::int32_t small = 0;
    double price = 0;
    bool hot = false;
    Json data;
    std::string token;
};

const ModelSchema& Record::modelSchema()
{
    // Built once, on the first call, and kept for the whole run, so a derived schema can hold a
    // pointer to it.
    static const ModelSchema schema("ModelTestRecord", nullptr,
                                    {
                                        property("newsid", &Record::newsid),
                                        property("title", &Record::title),
                                        property("state", &Record::state),
                                        property("small", &Record::small),
                                        property("price", &Record::price),
                                        property("hot", &Record::hot),
                                        property("data", &Record::data),
                                        property("token", &Record::token).masked(),
                                    });
    return schema;
}

// "clock" is declared before "start" and its setter also sets "start".
class Timed : public Record {
    NW_MODEL_SCHEMA
public:
    std::string clock;
    std::string start;
    // Not in the schema, so it is neither filled nor archived; it only counts how often filling
    // went through the setter.
    int setterCalls = 0;
    void setClock(std::string value)
    {
        ++setterCalls;
        clock = value;
        // The prefix shows where the text came from: a "start" of "from clock C" was set here,
        // while "S" came from the dictionary's own key.
        start = "from clock " + value;
    }
};

const ModelSchema& Timed::modelSchema()
{
    // The pointer to the base schema puts the inherited properties before these two. Within the
    // list, "clock" must stay ahead of "start", or its setter would overwrite a "start" that was
    // already filled.
    static const ModelSchema schema("ModelTestTimed", &Record::modelSchema(),
                                    {
                                        property("clock", &Timed::clock, &Timed::setClock),
                                        property("start", &Timed::start),
                                    });
    return schema;
}

// The counterpart with the Absent rule: a null for a key is treated as if the key were missing.
// Its narrow, unsigned and float members also exercise clamping and conversion.
class Sparse : public Model {
    NW_MODEL_SCHEMA
public:
    std::optional<std::string> name;
    std::int64_t count = 0;
    Json extra;
    unsigned short tiny = 0;
    std::uint64_t big = 0;
    float ratio = 0;
};

const ModelSchema& Sparse::modelSchema()
{
    static const ModelSchema schema("ModelTestSparse", nullptr,
                                    {property("name", &Sparse::name), property("count", &Sparse::count),
                                     property("extra", &Sparse::extra), property("tiny", &Sparse::tiny),
                                     property("big", &Sparse::big), property("ratio", &Sparse::ratio)},
                                    NullValues::Absent);
    return schema;
}

class ModelTest : public PlatformTest {
protected:
    // The classes must be registered before a test body runs, since makeModel finds them by their
    // schema name, such as "ModelTestTimed".
    void SetUp() override
    {
        PlatformTest::SetUp();
        registerModelClass<Record>();
        registerModelClass<Timed>();
        registerModelClass<Sparse>();
    }
};

TEST_F(ModelTest, FillsFromMixedValuesByExactName)
{
    // Each value has an unexpected type or form. Text is read up to the first character that does
    // not fit, so "3.50abc" gives 3.5; 99999999999 is too large for 32 bits and stops at the
    // maximum; the number 2.0 becomes the text "2". "Token" differs in case and so does not touch
    // "token".
    auto record = modelOfDictionary<Record>(Json::parse(R"({
        "newsid": 12, "title": "标题", "state": "25", "small": 99999999999, "price": "3.50abc",
        "hot": "YES", "data": [{"a": 1}, null], "unknown": 5, "Token": "wrong case", "token": 2.0
    })"));
    EXPECT_EQ(record->newsid, "12");
    EXPECT_EQ(record->title, "标题");
    EXPECT_EQ(record->state, 25);
    EXPECT_EQ(record->small, INT32_MAX);
    EXPECT_EQ(record->price, 3.5);
    EXPECT_TRUE(record->hot);
    EXPECT_EQ(record->data, Json::parse(R"([{"a": 1}, null])"));  // nested values stay raw
    EXPECT_EQ(record->token, "2");

    struct Case {
        const char* key;
        Json value;
        Json expected;  // valueForKey afterwards
    };
    // Fractions are cut, not rounded (7.9 gives 7). Text without a leading number gives 0, while
    // an array or object for a scalar member leaves the old value, here "12" or 25.
    const std::vector<Case> cases = {
        {"state", 7.9, 7},          {"state", "-3x", -3},          {"state", true, 1},
        {"state", "abc", 0},        {"newsid", false, "0"},        {"newsid", 1.25, "1.25"},
        {"price", 4, 4.0},          {"hot", "0", false},           {"hot", 2, true},
        {"data", "text", "text"},   {"newsid", Json::array(), "12"},  // unsuitable kind: unchanged
        {"state", Json::object(), 25},
    };
    for (const auto& c : cases) {
        // A fresh model for each case keeps one conversion from hiding behind the result of the
        // one before. The two starting values are what the "unchanged" cases expect to find.
        auto model = modelOfDictionary<Record>(Json{{"newsid", "12"}, {"state", 25}});
        model->setValuesForKeysWithDictionary(Json{{c.key, c.value}});
        EXPECT_EQ(model->valueForKey(c.key), c.expected) << c.key << " = " << c.value;
    }

    // Key-value access: unknown names are ignored and read as null.
    record->setValueForKey("9", "state");
    EXPECT_EQ(record->state, 9);
    record->setValueForKey(1, "missing");
    EXPECT_TRUE(record->valueForKey("missing").is_null());
    // Not a dictionary: nothing happens.
    record->setValuesForKeysWithDictionary(Json::array({1, 2}));
    EXPECT_EQ(record->state, 9);

    // Narrow and unsigned members are clamped to their range.
    auto sparse = modelOfDictionary<Sparse>(Json{{"tiny", 70000}, {"big", "-4"}, {"ratio", "0.25"}});
    EXPECT_EQ(sparse->tiny, 65535);
    EXPECT_EQ(sparse->big, 0u);
    EXPECT_EQ(sparse->ratio, 0.25f);
    // A negative number stops at 0; plain conversion to an unsigned 16-bit type would have wrapped
    // it to 65535.
    sparse->setValueForKey(-1, "tiny");
    EXPECT_EQ(sparse->tiny, 0);

    auto models = modelsOfArray<Record>(Json::parse(R"([{"state": 1}, "junk", {"state": 2}])"));
    // The text in the middle is no dictionary and is dropped without leaving a gap, so index 1 is
    // the model made from the third element.
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[1]->state, 2);
}

TEST_F(ModelTest, AValueNestedPastAnyReplyIsLeftOutInsteadOfCopied)
{
    // A topic's "column" 40,000 levels deep: the copy into the property would recurse through it.
    const std::string text = std::string(40000, '[') + std::string(40000, ']');
    const Json deep = Json::parse(text);
    Json reply = Json::object();
    reply["newsid"] = 7;
    reply["data"] = Json::parse(text);  // moved in: copying it would recurse as deep
    auto record = std::make_shared<Record>();
    // The old value tells "left out" from "emptied": after the fill, data must still be [1], not
    // null.
    record->data = Json::array({1});
    // Must exist before the fill, because the message is written during it.
    LogCapture log;
    record->setValuesForKeysWithDictionary(reply);
    EXPECT_EQ(record->newsid, "7");
    EXPECT_EQ(record->data, Json::array({1}));
    EXPECT_TRUE(log.contains("deeper than 512 levels"));
    // An empty result means there is nothing to store, so the caller keeps the member as it was.
    EXPECT_FALSE(convertForProperty(PropertyKind::Value, deep, NullValues::Empty));
    // Scalar kinds never copy a tree.
    EXPECT_FALSE(convertForProperty(PropertyKind::Text, deep, NullValues::Empty));

    // The limit is inclusive: a tree with exactly kMaxJsonDepth levels is still converted, and
    // comes back equal.
    const Json deepest = Json::parse(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'));
    EXPECT_EQ(convertForProperty(PropertyKind::Value, deepest, NullValues::Empty), deepest);
}

TEST_F(ModelTest, NullEmptiesOrCountsAsAbsentByTheClassRule)
{
    // The members start with values other than their defaults, so the nulls in the second call
    // have something to clear.
    auto record = modelOfDictionary<Record>(Json{{"title", "t"}, {"state", 4}, {"data", 1}, {"newsid", "n"}});
    record->setValuesForKeysWithDictionary(
        Json{{"title", nullptr}, {"state", nullptr}, {"data", nullptr}, {"newsid", nullptr}});
    // Null gives an optional text the empty string, not nullopt.
    EXPECT_EQ(record->title, "");
    EXPECT_EQ(record->state, 0);
    EXPECT_TRUE(record->data.is_null());
    EXPECT_EQ(record->newsid, "");

    auto sparse = modelOfDictionary<Sparse>(Json{{"name", nullptr}, {"count", nullptr}, {"extra", nullptr}});
    EXPECT_EQ(sparse->name, std::nullopt);
    EXPECT_EQ(sparse->count, 0);
    // The name and extra members have no value and are left out, while zero numbers count as
    // values and stay.
    EXPECT_EQ(sparse->dictionary(), (Json{{"count", 0}, {"tiny", 0}, {"big", 0}, {"ratio", 0.0}}));
    sparse->setValuesForKeysWithDictionary(Json{{"name", "n"}, {"count", 3}});
    // Under the Absent rule this call changes nothing: "n" and 3 from the call before remain.
    sparse->setValuesForKeysWithDictionary(Json{{"name", nullptr}, {"count", nullptr}});
    EXPECT_EQ(sparse->name, "n");
    EXPECT_EQ(sparse->count, 3);
}

TEST_F(ModelTest, SettersRunInDeclaredOrder)
{
    // Keys of a dictionary come sorted ("clock" < "newsid" < "start"); the declared order puts
    // the base class first, then "clock", then "start", so "start" keeps its own value.
    auto timed = modelOfDictionary<Timed>(Json{{"start", "S"}, {"clock", "C"}, {"newsid", "N"}});
    EXPECT_EQ(timed->clock, "C");
    EXPECT_EQ(timed->start, "S");
    EXPECT_EQ(timed->setterCalls, 1);
    // With no "start" key, nothing follows the setter, so the text it wrote stays.
    auto onlyClock = modelOfDictionary<Timed>(Json{{"clock", "C"}});
    EXPECT_EQ(onlyClock->start, "from clock C");
}

TEST_F(ModelTest, DictionaryHoldsOwnPropertiesWithoutNil)
{
    auto record = modelOfDictionary<Record>(Json{{"newsid", "5"}, {"hot", 1}});
    // The unset title, the null data and the empty token are missing here; zeros are not.
    EXPECT_EQ(record->dictionary(),
              (Json{{"newsid", "5"}, {"state", 0}, {"small", 0}, {"price", 0.0}, {"hot", true}}));
    auto timed = modelOfDictionary<Timed>(Json{{"newsid", "5"}, {"state", 2}, {"start", "s"}});
    // The state of 2 belongs to the base class and is left out, and the empty clock is left out as
    // well. Only the class's own "start" remains.
    EXPECT_EQ(timed->dictionary(), (Json{{"start", "s"}}));
    EXPECT_EQ(timed->valueForKey("state"), 2);  // inherited properties are still reachable
}

TEST_F(ModelTest, ArchivesRoundTripThroughTheKeyedArchive)
{
    // The values are picked to show losses: "00123" would lose its zeros as a number, the empty
    // title could turn into nil, and data holds a null inside a nested list.
    auto timed = modelOfDictionary<Timed>(Json::parse(R"({
        "newsid": "00123", "title": "", "state": 3, "small": -2, "price": 1.5, "hot": true,
        "data": {"list": [1, "two", {"x": null}]}, "token": "abcdefghijklmnopqrstuvwxyz", "clock": "08:00"
    })"));
    // The setter had put "from clock 08:00" here. If reading back ran it after "start" was
    // restored, this text would be lost.
    timed->start = "changed later";
    auto bytes = NSKeyedArchiver::archivedDataWithRootObject(timed);
    ASSERT_FALSE(bytes.empty());
    auto back = NSKeyedUnarchiver::unarchiveObjectOfClass<Timed>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->className(), "ModelTestTimed");
    // Walks the inherited properties too, so a member added to either schema is compared without a
    // change here.
    for (const auto* property : Timed::modelSchema().allProperties())
        EXPECT_EQ(back->valueForKey(property->name), timed->valueForKey(property->name)) << property->name;
    EXPECT_EQ(back->title, "");  // an empty text is kept apart from nil
    EXPECT_EQ(back->start, "changed later");

    auto sparse = std::make_shared<Sparse>();
    auto sparseBytes = NSKeyedArchiver::archivedDataWithRootObject(sparse);
    auto sparseBack = NSKeyedUnarchiver::unarchiveObjectOfClass<Sparse>(sparseBytes);
    ASSERT_TRUE(sparseBack);
    EXPECT_EQ(sparseBack->name, std::nullopt);

    // Making by class name, and the "is a" test through the base class.
    std::shared_ptr<Model> made = makeModel("ModelTestTimed");
    ASSERT_TRUE(made);
    EXPECT_TRUE(std::dynamic_pointer_cast<Record>(made));
    EXPECT_FALSE(std::dynamic_pointer_cast<Sparse>(made));
    EXPECT_FALSE(makeModel("NoSuchModel"));
}

// Every property's value, inherited ones included.
Json everyValue(const Model& model)
{
    // Unlike dictionary(), this also holds inherited and unset members, so two models can be
    // compared whole.
    Json values = Json::object();
    for (const auto* property : model.schema().allProperties()) values[property->name] = model.valueForKey(property->name);
    return values;
}

TEST_F(ModelTest, AnArchivedDictionaryFillsAsTheDictionaryItself)
{
    // Plain scalars are read straight from the archive; nested values, NaN (stored in half
    // precision) and anything else go through the value tree. Both must end where
    // initWithDictionary ends, setters and their order included.
    const std::vector<Json> dictionaries = {
        Json::parse(R"({"newsid": 12, "title": "标题", "state": "25", "small": 99999999999, "price": "3.50abc",
                        "hot": "YES", "token": 2.0, "clock": "C", "start": "S", "unknown": 1})"),
        Json::parse(R"({"newsid": null, "title": null, "state": -7, "price": 1e300, "hot": false, "clock": "only"})"),
        Json::parse(R"({"state": 18446744073709551615, "small": -99999999999, "price": 0.25, "newsid": true})"),
        Json::parse(R"({"data": [{"a": 1}, null], "newsid": "n", "clock": "C"})"),
        Json{{"price", std::numeric_limits<double>::quiet_NaN()}, {"title", "t"}},
        Json::object(),
    };
    // Each dictionary takes both routes, filled directly and through archive bytes, and the direct
    // result serves as the expectation. In the third one, 18446744073709551615 is beyond the range
    // of the signed state member, so both routes must settle on the same number.
    for (const Json& dictionary : dictionaries) {
        auto expected = modelOfDictionary<Timed>(dictionary);
        auto read = std::make_shared<Timed>();
        ASSERT_TRUE(read->initWithArchivedDictionary(NSKeyedArchiver::archivedDataWithRootValue(dictionary)));
        // Compared as text because NaN is not equal to itself, which would fail the comparison of
        // values.
        EXPECT_EQ(everyValue(*read).dump(), everyValue(*expected).dump()) << dictionary.dump();
        // The counter is no property and is missing from everyValue, so a setter that ran twice
        // would only show here.
        EXPECT_EQ(read->setterCalls, expected->setterCalls) << dictionary.dump();
    }
    // The class's null rule and clamping hold as well.
    const Json sparseReply{{"name", nullptr}, {"count", nullptr}, {"tiny", 70000}, {"big", "-4"}, {"ratio", "0.25"}};
    auto sparse = std::make_shared<Sparse>();
    // Set beforehand, so the null for "name" has a value that it must leave in place.
    sparse->name = "kept";
    ASSERT_TRUE(sparse->initWithArchivedDictionary(NSKeyedArchiver::archivedDataWithRootValue(sparseReply)));
    EXPECT_EQ(sparse->name, "kept");
    EXPECT_EQ(sparse->tiny, 65535);
    EXPECT_EQ(sparse->ratio, 0.25f);

    // No value: false, nothing filled. A value that is no dictionary fills nothing, as from a reply.
    auto record = std::make_shared<Record>();
    const nw::Bytes garbage{0xA2, 0x01};
    EXPECT_FALSE(record->initWithArchivedDictionary(garbage));
    EXPECT_FALSE(record->initWithArchivedDictionary(NSKeyedArchiver::archivedDataWithRootValue(nullptr)));
    // The archive of a model object is not the archive of a plain value, and is refused even by
    // its own class.
    EXPECT_FALSE(record->initWithArchivedDictionary(NSKeyedArchiver::archivedDataWithRootObject(record)));
    // The result says whether a value could be read, not whether a member was filled, so an array
    // gives true.
    EXPECT_TRUE(record->initWithArchivedDictionary(NSKeyedArchiver::archivedDataWithRootValue(Json::array({1}))));
    // Covers the four calls above together: none of them may have changed a member.
    EXPECT_EQ(everyValue(*record), everyValue(Record()));
}

TEST_F(ModelTest, DescriptionListsEveryPropertyAndMasksSecrets)
{
    auto timed = modelOfDictionary<Timed>(
        Json{{"newsid", "7"}, {"token", "secret-token-value-123"}, {"data", Json::array({1})}, {"clock", "c"}});
    std::string text = timed->description();
    // The order is that of the schema, base class first. The masked token keeps only its last four
    // characters, "-123", and the unset title prints as nil.
    EXPECT_EQ(text,
              "ModelTestTimed {newsid: \"7\", title: nil, state: 0, small: 0, price: 0.0, hot: false, data: [1], "
              "token: ****-123, clock: \"c\", start: \"from clock c\"}");
    EXPECT_EQ(text.find("secret-token"), std::string::npos);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
