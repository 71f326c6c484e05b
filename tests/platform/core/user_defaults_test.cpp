/*
 * Checks the settings store together with the file behind it: values must come back with the same
 * kinds once memory is dropped and the file is read again. The fixture hands out the shared store,
 * imitates a restart and can overwrite the file with raw bytes. A change stays pending in memory
 * until synchronize() or the next turn of the main loop writes it, so tests that expect data after
 * relaunch() save first. Registered defaults form a second layer under the set values and do not
 * reach the file.
 */
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/stored_value.hpp"
#include "platform/core/user_defaults.hpp"
#include "tests/support/platform_test.hpp"
#include "tests/support/value_kinds.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class UserDefaultsTest : public PlatformTest {
protected:
    // Fetched anew at each use, so a test does not carry a reference from before relaunch() to
    // after it.
    NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }
    // As after a restart: what is in memory is gone, the file is read again.
    void relaunch() { NSUserDefaults::resetStandardUserDefaults(); }
    std::filesystem::path file() { return NSUserDefaults::standardFilePath(); }
    // The folder must exist already, since an output stream does not create one; the caller saves
    // once beforehand. Truncation keeps a shorter content from leaving a tail of the old file, and
    // the stream closes on return, so the bytes are in place before the store reads them.
    void writeRaw(const Bytes& bytes)
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(UserDefaultsTest, EveryKindKeepsItsTypeThroughSaveAndLoad)
{
    // Near twins sit side by side here: 2.0 could come back as the integer 2, false as 0 and "1"
    // as the number 1 if the file format lost the kind.
    const Json values = {
        {"int", 7},
        {"negative", -12},
        {"real", 2.0},
        {"fraction", 0.1},
        {"bool", false},
        {"numericText", "1"},
        {"text", "夜报"},
        {"data", jsonData({0x00, 0x01, 0xFE})},
        {"date", jsonDate(NSDate(kTestEpoch + 0.5))},
        // A cart entry mixes text and numbers that must not be merged.
        {"cart", Json::array({Json{{"isSelect", "1"}, {"count", 1}, {"price", 9.5}}, Json{{"isSelect", 1}}})},
        {"info", Json{{"nested", Json{{"deep", true}}}, {"empty", Json::object()}, {"list", Json::array()}}},
    };
    for (const auto& [key, value] : values.items()) defaults().setObject(value, key);
    ASSERT_TRUE(defaults().synchronize());
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(file().parent_path(), AppHome::preferences());

    relaunch();
    Json loaded = defaults().dictionaryRepresentation();
    // Plain equality would not do, because Json treats 1 and 1.0 as equal.
    EXPECT_TRUE(sameKindAndValue(loaded, values)) << loaded.dump();
    EXPECT_EQ(dateFromJson(defaults().objectForKey("date")), NSDate(kTestEpoch + 0.5));
    EXPECT_EQ(dataFromJson(defaults().objectForKey("data")), (Bytes{0x00, 0x01, 0xFE}));
}

TEST_F(UserDefaultsTest, TypedReadersConvertAndDefault)
{
    defaults().setObject(Json{{"a", 1}}, "dict");
    struct Case {
        Json value;
        bool asBool;
        std::int64_t asInteger;
        double asDouble;
        std::string asString;
    };
    // Texts convert by their leading number, so " -7.5kg" is -7 as an integer and -7.5 as a real,
    // and a number too big for 64 bits sticks at INT64_MAX. "YES" is true although its integer is
    // 0. A boolean or a dictionary has no text form here and reads as an empty string, while
    // numbers print in short form, 0.0 as "0".
    const std::vector<Case> cases = {
        {nullptr, false, 0, 0, ""},  // absent
        {"12abc", true, 12, 12, "12abc"},
        {" -7.5kg", true, -7, -7.5, " -7.5kg"},
        {"abc", false, 0, 0, "abc"},
        {"007", true, 7, 7, "007"},
        {"YES", true, 0, 0, "YES"},
        {"no", false, 0, 0, "no"},
        {"0", false, 0, 0, "0"},
        {"99999999999999999999", true, INT64_MAX, 1e20, "99999999999999999999"},
        {3.9, true, 3, 3.9, "3.9"},
        {0.0, false, 0, 0, "0"},
        {true, true, 1, 1, ""},
        {42, true, 42, 42, "42"},
        {Json{{"a", 1}}, false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        // Setting null removes the key, so the first row reads an absent one.
        defaults().setObject(c.value, "key");
        EXPECT_EQ(defaults().boolForKey("key"), c.asBool);
        EXPECT_EQ(defaults().integerForKey("key"), c.asInteger);
        EXPECT_DOUBLE_EQ(defaults().doubleForKey("key"), c.asDouble);
        EXPECT_EQ(defaults().stringForKey("key"), c.asString);
    }

    defaults().setBool(true, "b");
    defaults().setInteger(-3, "i");
    defaults().setDouble(1.0, "d");
    EXPECT_TRUE(defaults().objectForKey("b").is_boolean());
    EXPECT_TRUE(defaults().objectForKey("i").is_number_integer());
    // A whole real must stay a real and not shrink to the integer 1.
    EXPECT_TRUE(defaults().objectForKey("d").is_number_float());
}

TEST_F(UserDefaultsTest, NullRemovesAndIsNeverStored)
{
    // Created before the writes, so that it catches the message they cause.
    LogCapture log;
    defaults().setObject("x", "key");
    defaults().setObject(nullptr, "key");
    EXPECT_TRUE(defaults().objectForKey("key").is_null());

    defaults().setObject(Json{{"name", "Li"}, {"avatar", nullptr}, {"tags", Json::array({"a", nullptr, "b"})}}, "user");
    // A null inside a dictionary takes its key with it, and a list closes up around one: three
    // elements become two.
    EXPECT_EQ(defaults().objectForKey("user"), (Json{{"name", "Li"}, {"tags", Json::array({"a", "b"})}}));
    EXPECT_TRUE(log.contains("null"));

    defaults().setObject(5, "gone");
    defaults().removeObjectForKey("gone");
    ASSERT_TRUE(defaults().synchronize());
    relaunch();
    EXPECT_FALSE(defaults().dictionaryRepresentation().contains("gone"));
    EXPECT_FALSE(defaults().dictionaryRepresentation().contains("key"));
    EXPECT_TRUE(defaults().dictionaryRepresentation().contains("user"));
}

TEST_F(UserDefaultsTest, ATreeTooDeepToReadBackIsRefusedAndTheKeyKeepsItsValue)
{
    // Builds lists inside one another: nested(2) is [[]].
    const auto nested = [](std::size_t depth) {
        return Json::parse(std::string(depth, '[') + std::string(depth, ']'));
    };
    LogCapture log;
    defaults().setObject("kept", "tree");
    // A refused write must not act like a removal, so the earlier "kept" is still there below.
    defaults().setObject(nested(40000), "tree");
    // Registered values are held to a depth limit as well, although they are not saved.
    defaults().registerDefaults(Json{{"other", nested(kMaxStoredDepth)}});
    EXPECT_EQ(defaults().objectForKey("tree"), "kept");
    EXPECT_TRUE(defaults().objectForKey("other").is_null());
    EXPECT_TRUE(log.contains("nests too deep"));

    // The deepest tree the store takes comes back after a restart.
    const Json deepest = nested(kMaxStoredDepth - 2);
    defaults().setObject(deepest, "tree");
    ASSERT_TRUE(defaults().synchronize());
    relaunch();
    EXPECT_EQ(defaults().objectForKey("tree"), deepest);
}

TEST_F(UserDefaultsTest, RegistrationDomainLiesBeneathAndIsNeverSaved)
{
    defaults().registerDefaults(Json{{"UserAgent", "Nearwell/1.0"}, {"fontSize", 16}});
    EXPECT_EQ(defaults().stringForKey("UserAgent"), "Nearwell/1.0");

    defaults().setInteger(18, "fontSize");
    EXPECT_EQ(defaults().integerForKey("fontSize"), 18);
    Json all = defaults().dictionaryRepresentation();
    // The merged view shows each key once, with the set 18 hiding the registered 16.
    EXPECT_EQ(all, (Json{{"UserAgent", "Nearwell/1.0"}, {"fontSize", 18}}));

    // Removal takes away the set value alone and does not touch the layer beneath.
    defaults().removeObjectForKey("fontSize");
    EXPECT_EQ(defaults().integerForKey("fontSize"), 16);  // the registered value shows again

    defaults().setObject("kept", "saved");
    ASSERT_TRUE(defaults().synchronize());
    relaunch();
    // Registered values are gone after a restart, so an app has to register them again at each
    // start.
    EXPECT_EQ(defaults().dictionaryRepresentation(), (Json{{"saved", "kept"}}));
}

TEST_F(UserDefaultsTest, RemovingTheAppsPersistentDomainEmptiesItOnly)
{
    defaults().registerDefaults(Json{{"UserAgent", "ua"}});
    defaults().setObject("v", "token");

    // A name that is not the app's own changes nothing.
    defaults().removePersistentDomainForName("com.other.app");
    EXPECT_EQ(defaults().stringForKey("token"), "v");

    defaults().removePersistentDomainForName(kTestBundleIdentifier);
    EXPECT_EQ(defaults().dictionaryRepresentation(), (Json{{"UserAgent", "ua"}}));
    ASSERT_TRUE(defaults().synchronize());
    relaunch();
    // The file now holds no values and the restart dropped the registered ones, so both layers are
    // empty.
    EXPECT_TRUE(defaults().dictionaryRepresentation().empty());
}

TEST_F(UserDefaultsTest, ChangesAreSavedAtTheNextTurnOfTheMainLoop)
{
    // Setting a value does not write at once; pump() runs the main loop, and that is when the file
    // appears.
    defaults().setObject("soon", "key");
    EXPECT_FALSE(std::filesystem::exists(file()));
    pump();
    NSUserDefaults reader(file());  // a second store reading the same file
    EXPECT_EQ(reader.stringForKey("key"), "soon");
}

TEST_F(UserDefaultsTest, FailedSaveLeavesThePreviousFile)
{
    LogCapture log;
    defaults().setObject("first", "key");
    ASSERT_TRUE(defaults().synchronize());
    auto before = readFile(file());
    ASSERT_TRUE(before);

    // Much longer than the 100 of the second pass, so that save breaks off partway, while the
    // first fails at the very start.
    defaults().setObject(std::string(10000, 'x'), "key");
    for (std::size_t failAfter : {std::size_t{0}, std::size_t{100}}) {
        // Lives for one pass; when it goes out of scope, writing works again.
        FileWriteFaultForTesting fault(failAfter);
        EXPECT_FALSE(defaults().synchronize());
        EXPECT_EQ(readFile(file()), before);
        // No half-written file is left beside it.
        EXPECT_EQ(NSFileManager::defaultManager().contentsOfDirectoryAtPath(AppHome::preferences().string()),
                  std::vector<std::string>{file().filename().string()});
    }
    EXPECT_TRUE(log.contains("could not save"));

    // The change is still pending and lands once writing works again.
    EXPECT_TRUE(defaults().synchronize());
    relaunch();
    EXPECT_EQ(defaults().stringForKey("key").size(), 10000u);
}

TEST_F(UserDefaultsTest, UnreadableFileLoadsAsEmptyWithAMessage)
{
    defaults().setObject(Json{{"a", Json::array({1, 2, 3})}}, "key");
    ASSERT_TRUE(defaults().synchronize());
    Bytes good = *readFile(file());

    const std::vector<Bytes> broken = {
        Bytes(good.begin(), good.end() - 3),      // truncated
        Bytes{'n', 'o', 't', ' ', 'c', 'b', 'o', 'r'},
        Json::to_cbor(Json::array({1, 2})),       // well-formed but not a dictionary
        Bytes(),                                  // empty
    };
    for (const auto& bytes : broken) {
        // A new capture for each pass, so a message from an earlier broken file cannot satisfy the
        // check.
        LogCapture log;
        writeRaw(bytes);
        relaunch();
        EXPECT_TRUE(defaults().dictionaryRepresentation().empty());
        EXPECT_TRUE(log.contains("not a readable store"));
    }

    // The store works on and replaces the broken file.
    defaults().setBool(true, "fresh");
    ASSERT_TRUE(defaults().synchronize());
    relaunch();
    EXPECT_TRUE(defaults().boolForKey("fresh"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
