/*
 * Round-trips objects, arrays of objects and plain value trees through NSKeyedArchiver and
 * NSKeyedUnarchiver, then feeds the reader input it must refuse. Person supplies the object side:
 * it writes its fields under string keys and reads them back under the same keys, once the fixture
 * has registered its class name. family() and everyKind() build the shared sample data. Refusal
 * shows as empty bytes when archiving and as an empty result when reading. One test also pins the
 * exact bytes, by building the expected CBOR with the JSON library.
 */
#include <limits>
#include <string>
#include <vector>

#include "platform/core/keyed_archive.hpp"
#include "platform/core/log.hpp"
#include "tests/support/platform_test.hpp"
#include "tests/support/value_kinds.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Has a field for each kind of coder call the tests use: string, integer, double, bool, value
// tree, single object and array of objects. The last two hold Person again, which gives nesting.
class Person : public NSCoding {
public:
    std::string name;
    std::int64_t age = 0;
    double height = 0;
    bool member = false;
    Json extra;  // any value tree
    // May be null, and a null partner must read back as null. The pointer is an owning one, so two
    // people who are each other's partner keep each other alive.
    std::shared_ptr<Person> partner;
    std::vector<std::shared_ptr<Person>> children;

    // Must equal the name given to registerCodingClass in SetUp, because the reader finds the
    // class by the name stored in the archive.
    std::string className() const override { return "ArchiveTestPerson"; }
    // Each key here has to match the one in initWithCoder, with the decode call of the same kind.
    // A field added to one method and not the other would be lost in the round trip.
    void encodeWithCoder(NSCoder& coder) const override
    {
        coder.encodeObject(name, "name");
        coder.encodeInteger(age, "age");
        coder.encodeDouble(height, "height");
        coder.encodeBool(member, "member");
        coder.encodeObject(extra, "extra");
        coder.encodeObject(partner, "partner");
        coder.encodeObjects(children, "children");
    }
    void initWithCoder(const NSCoder& coder) override
    {
        name = coder.decodeStringForKey("name");
        age = coder.decodeIntegerForKey("age");
        height = coder.decodeDoubleForKey("height");
        member = coder.decodeBoolForKey("member");
        extra = coder.decodeValueForKey("extra");
        partner = coder.decodeObjectOfClass<Person>("partner");
        children = coder.decodeObjectsOfClass<Person>("children");
    }
};

// A class nobody registers.
class Stranger : public Person {
public:
    // Only the name differs; encoding is inherited from Person. Archives of this class are
    // therefore refused for the unregistered name and not for their fields.
    std::string className() const override { return "ArchiveTestStranger"; }
};

// Holds values that are easily confused with one another: 1.0 beside integers, the text "1" beside
// the number, and an integer too large for a double to hold exactly. The date's fraction .25 is
// exact in binary, so it can be compared with ==.
Json everyKind()
{
    return Json{
        {"int", 42},
        {"negative", -7},
        {"big", std::numeric_limits<std::int64_t>::max()},
        {"real", 1.0},
        {"fraction", 0.1},
        {"bool", true},
        {"numericText", "1"},
        {"text", "晚报 ✓"},
        {"null", nullptr},
        {"data", jsonData({0x00, 0xFF, 0x10})},
        {"date", jsonDate(NSDate(1797235200.25))},
        {"list", Json::array({1, 1.5, "1", false, nullptr, Json::array(), Json::object()})},
        // Keys that the archive uses for its own entries stay plain keys of a dictionary.
        {"lookalike", Json{{"c", "ArchiveTestPerson"}, {"k", Json::object()}}},
        {"nested", Json{{"a", Json::array({Json{{"d", 1}}})}}},
    };
}

class KeyedArchiveTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the class is registered, before any test body
        // reads an archive.
        PlatformTest::SetUp();
        registerCodingClass<Person>("ArchiveTestPerson");
    }

    // Builds a root with a partner who has a partner of their own, three levels in all, and three
    // children aged 0 to 2. The third level has no partner, which covers the null pointer.
    static std::shared_ptr<Person> family()
    {
        auto root = std::make_shared<Person>();
        root->name = "Root";
        root->age = 40;
        root->height = 1.75;
        root->member = true;
        root->extra = everyKind();
        root->partner = std::make_shared<Person>();
        root->partner->name = "Partner";
        root->partner->partner = std::make_shared<Person>();
        root->partner->partner->name = "Third level";
        for (int i = 0; i < 3; ++i) {
            auto child = std::make_shared<Person>();
            child->name = "Child " + std::to_string(i);
            child->age = i;
            root->children.push_back(child);
        }
        return root;
    }
};

TEST_F(KeyedArchiveTest, RoundTripKeepsEveryKindNestedObjectsAndArraysOfObjects)
{
    auto original = family();
    Bytes bytes = NSKeyedArchiver::archivedDataWithRootObject(original);
    ASSERT_FALSE(bytes.empty());

    auto copy = NSKeyedUnarchiver::unarchiveObjectOfClass<Person>(bytes);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Root");
    EXPECT_EQ(copy->age, 40);
    EXPECT_EQ(copy->height, 1.75);
    EXPECT_TRUE(copy->member);
    // Compares kinds as well as values, because the JSON library's == treats 1 and 1.0 as equal
    // and would miss a float that came back as an integer.
    EXPECT_TRUE(sameKindAndValue(copy->extra, everyKind())) << copy->extra.dump();
    EXPECT_TRUE(copy->extra["real"].is_number_float());
    EXPECT_EQ(dateFromJson(copy->extra["date"]), NSDate(1797235200.25));
    ASSERT_TRUE(copy->partner && copy->partner->partner);
    EXPECT_EQ(copy->partner->name, "Partner");
    EXPECT_EQ(copy->partner->partner->name, "Third level");
    EXPECT_FALSE(copy->partner->partner->partner);
    ASSERT_EQ(copy->children.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->children[static_cast<std::size_t>(i)]->name, "Child " + std::to_string(i));
        EXPECT_EQ(copy->children[static_cast<std::size_t>(i)]->age, i);
    }
    // Archiving is deterministic: the copy archives to the same bytes.
    EXPECT_EQ(NSKeyedArchiver::archivedDataWithRootObject(copy), bytes);
}

TEST_F(KeyedArchiveTest, RootCanBeAnArrayOfObjectsOrAValueTree)
{
    // Copies the vector of shared pointers, so the children outlive the temporary root that
    // family() returned.
    auto people = family()->children;
    auto list = NSKeyedUnarchiver::unarchiveObjectsOfClass<Person>(NSKeyedArchiver::archivedDataWithRootObjects(people));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[2]->name, "Child 2");

    auto value = NSKeyedUnarchiver::unarchiveValueWithData(NSKeyedArchiver::archivedDataWithRootValue(everyKind()));
    ASSERT_TRUE(value);
    EXPECT_TRUE(sameKindAndValue(*value, everyKind()));

    // Each reader refuses a root of another shape.
    Bytes object = NSKeyedArchiver::archivedDataWithRootObject(family());
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveValueWithData(object));
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectArrayWithData(object));
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(NSKeyedArchiver::archivedDataWithRootValue(1)));
}

// Writes down what a dictionary visitor is handed.
class MemberLog final : public NSKeyedUnarchiver::DictionaryVisitor {
public:
    // Texts are logged in quotes and other scalars as dumped, so the text "1" and the number 1
    // would leave different entries. The views are copied into strings because they do not own
    // their characters.
    void text(std::string_view key, std::string_view value) override
    {
        seen.push_back(std::string(key) + "=\"" + std::string(value) + "\"");
    }
    void scalar(std::string_view key, Json value) override { seen.push_back(std::string(key) + "=" + value.dump()); }
    std::vector<std::string> seen;
};

TEST_F(KeyedArchiveTest, ADictionaryOfScalarsIsVisitedMemberByMemberAndAnythingElseNotAtAll)
{
    // The keys are written out of order while the expected log is sorted. The value of "big" is
    // the largest unsigned 64-bit integer, which a signed one cannot hold.
    const Json plain = Json::parse(R"({"z": "末", "a": 1, "m": -2, "big": 18446744073709551615, "f": 0.5,
                                       "d": 1e300, "t": true, "n": null, "e": ""})");
    MemberLog log;
    ASSERT_TRUE(NSKeyedUnarchiver::visitArchivedDictionary(NSKeyedArchiver::archivedDataWithRootValue(plain), log));
    EXPECT_EQ(log.seen, (std::vector<std::string>{"a=1", "big=18446744073709551615", "d=1e+300", "e=\"\"", "f=0.5",
                                                  "m=-2", "n=null", "t=true", "z=\"末\""}));

    // Nested values, data, NaN, other roots, object archives and damaged bytes are refused.
    const Bytes whole = NSKeyedArchiver::archivedDataWithRootValue(plain);
    // The first two entries have a plain member "a" ahead of the nested one, so judging a
    // dictionary by its first member would not be enough. The shortened and lengthened copies
    // differ from an accepted archive by a single byte.
    const std::vector<Bytes> refused = {
        NSKeyedArchiver::archivedDataWithRootValue(Json{{"a", 1}, {"list", Json::array({1})}}),
        NSKeyedArchiver::archivedDataWithRootValue(Json{{"a", 1}, {"nested", Json{{"b", 2}}}}),
        NSKeyedArchiver::archivedDataWithRootValue(Json{{"a", Json::binary({1, 2})}}),
        NSKeyedArchiver::archivedDataWithRootValue(Json{{"a", std::numeric_limits<double>::quiet_NaN()}}),
        NSKeyedArchiver::archivedDataWithRootValue(Json::array({1, 2})),
        NSKeyedArchiver::archivedDataWithRootValue("text"),
        NSKeyedArchiver::archivedDataWithRootObject(family()),
        Bytes(whole.begin(), whole.end() - 1),
        [&] {
            Bytes longer = whole;
            // The added byte is valid CBOR by itself, the integer 1, so the reader has to insist
            // that nothing follows the archive.
            longer.push_back(0x01);
            return longer;
        }(),
        Bytes{},
    };
    // The index is printed on failure, since the refused byte strings carry no names.
    for (std::size_t i = 0; i < refused.size(); ++i) {
        MemberLog some;
        EXPECT_FALSE(NSKeyedUnarchiver::visitArchivedDictionary(refused[i], some)) << i;
    }
}

// The entry form of a value, as the archive describes it: arrays under "a", dictionaries under "d".
Json entryOf(const Json& value)
{
    // For example {"x": [1]} becomes {"d": {"x": {"a": [1]}}}. The extra layer keeps a user's
    // dictionary with the keys "c" and "k" apart from an object's entry, which uses those keys
    // itself.
    if (value.is_array()) {
        Json items = Json::array();
        for (const auto& item : value) items.push_back(entryOf(item));
        return Json{{"a", items}};
    }
    if (value.is_object()) {
        Json members = Json::object();
        for (const auto& [key, item] : value.items()) members[key] = entryOf(item);
        return Json{{"d", members}};
    }
    // Scalars, null and binary data stand for themselves, which ends the recursion.
    return value;
}

TEST_F(KeyedArchiveTest, AValueArchiveIsTheLibrarysCborOfItsEntryTree)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The integers sit on both sides of the points where CBOR needs a longer form, such as 23 and
    // 24, 255 and 256, or -24 and -25. The reals mix values that fit a 4-byte float exactly, such
    // as 1.5, with ones that do not, such as 0.1 and 1e39. The binary subtypes and the string
    // lengths cross size steps in the same way.
    const std::vector<Json> values = {
        everyKind(),
        Json::object(),
        Json::array(),
        nullptr,
        Json::array({0, 23, 24, 255, 256, 65535, 65536, 4294967295ll, 4294967296ll, -1, -24, -25, -256, -257,
                     std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max()}),
        Json::array({0.0, -0.0, 1.5, 0.1, 3.4028234663852886e38, 1e39, -1e-50, nan, inf, -inf}),
        Json{{"", ""}, {std::string(24, 'k'), std::string(300, 'v')}, {"晚报", "塔恩维克"}, {"z", Json::array({Json::object()})}},
        Json::binary({}, 0),
        Json::binary({1, 2}, 300),
        Json::binary(std::vector<std::uint8_t>(70000, 7), 70000),
        Json::binary({9}, 5000000000ll),
        Json(std::string(70000, 'x')),
    };
    for (const Json& value : values) {
        // The trace is cut to 80 bytes, so the 70000-character values do not flood a failure
        // message.
        SCOPED_TRACE(value.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 80));
        // Comparing bytes rather than decoded values also covers NaN, which is not equal to
        // itself, and the sign of -0.0.
        EXPECT_EQ(NSKeyedArchiver::archivedDataWithRootValue(value), Json::to_cbor(Json{{"archive", 1}, {"root", entryOf(value)}}));
    }
}

TEST_F(KeyedArchiveTest, AValueTooDeepToReadBackIsNotArchived)
{
    LogCapture log;
    const Json deep = Json::parse(std::string(40000, '[') + std::string(40000, ']'));
    // Empty bytes are the archiver's sign of failure; the reason goes to the log, which is why it
    // is captured.
    EXPECT_TRUE(NSKeyedArchiver::archivedDataWithRootValue(deep).empty());
    EXPECT_TRUE(log.contains("nests too deep"));
    // Whatever is archived reads back.
    const Json deepest = Json::parse(std::string(100, '[') + std::string(100, ']'));
    // In entry form each array brings a dictionary around it, so these 100 levels become 200, plus
    // the outer dictionary. A depth limit on the reading side has to leave room for that.
    auto value = NSKeyedUnarchiver::unarchiveValueWithData(NSKeyedArchiver::archivedDataWithRootValue(deepest));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, deepest);
}

TEST_F(KeyedArchiveTest, UnknownClassAnywhereGivesNothing)
{
    LogCapture log;
    auto stranger = std::make_shared<Stranger>();
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(NSKeyedArchiver::archivedDataWithRootObject(stranger)));

    auto root = family();
    // The children on either side are of a registered class, yet the whole archive must be refused
    // instead of returning a family with a gap.
    root->children[1] = stranger;  // deep inside an array
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(NSKeyedArchiver::archivedDataWithRootObject(root)));
    EXPECT_TRUE(log.contains("ArchiveTestStranger"));
}

TEST_F(KeyedArchiveTest, CorruptTruncatedOrForeignBytesGiveNothingAndNeverCrash)
{
    LogCapture log;
    Bytes good = NSKeyedArchiver::archivedDataWithRootObject(family());

    // Covers each shorter length from the empty input up to one byte less than the whole.
    for (std::size_t length = 0; length < good.size(); ++length) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(cut)) << "truncated to " << length;
    }
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(longer));

    // Any single damaged byte: either refused or a well-formed object, never a crash or a throw.
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Three masks flip one bit and 0xFF flips all eight. None is zero, so the byte really
        // changes each time.
        for (std::uint8_t flip : {0x01, 0x20, 0x80, 0xFF}) {
            Bytes damaged = good;
            damaged[at] ^= flip;
            // The result is not checked, because some damage still leaves a valid archive:
            // flipping 0x20 in the "R" of "Root" just gives "root".
            EXPECT_NO_THROW(NSKeyedUnarchiver::unarchiveObjectWithData(damaged));
        }
    }

    // The entries made with to_cbor are well-formed CBOR, so they must be refused for their shape:
    // no "archive" or "root", a class name that is a number, members given as an array, or 2 where
    // the archiver writes 1.
    const std::vector<Bytes> foreign = {
        {'h', 'e', 'l', 'l', 'o'},
        Json::to_cbor(Json{{"name", "Root"}}),
        Json::to_cbor(Json{{"archive", 1}, {"root", Json{{"c", 5}, {"k", Json::object()}}}}),
        Json::to_cbor(Json{{"archive", 1}, {"root", Json{{"c", "ArchiveTestPerson"}, {"k", Json::array()}}}}),
        Json::to_cbor(Json{{"archive", 2}, {"root", nullptr}}),
        // Declares a four-billion-entry array.
        {0xA2, 0x67, 'a', 'r', 'c', 'h', 'i', 'v', 'e', 0x01, 0x64, 'r', 'o', 'o', 't', 0x9A, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& bytes : foreign) EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(bytes));

    // Nesting far deeper than any archive, which a recursive reader would not survive.
    Bytes deep(1000000, 0x81);
    // Each 0x81 opens an array of one element, and this final zero is the innermost element. The
    // input is thus complete, a million levels deep, and not merely cut short.
    deep.push_back(0x00);
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveValueWithData(deep));
}

TEST_F(KeyedArchiveTest, CycleIsRefusedWhenArchiving)
{
    LogCapture log;
    auto a = std::make_shared<Person>();
    auto b = std::make_shared<Person>();
    // Following partner from either person would never end, so the archiver has to notice an
    // object it is already in the middle of writing.
    a->partner = b;
    b->partner = a;
    EXPECT_TRUE(NSKeyedArchiver::archivedDataWithRootObject(a).empty());
    b->partner = nullptr;  // break the cycle before the test ends
    // The same object archives once the loop is gone, so the cycle alone caused the refusal, and
    // the failed attempt does not block a later one.
    EXPECT_FALSE(NSKeyedArchiver::archivedDataWithRootObject(a).empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
