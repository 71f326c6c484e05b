/*
 * Checks the Base64 helpers, the console descriptions of JSON values and the app information
 * helpers. The encoder is compared with the system's base64 command run on the same bytes, and
 * each encoded text is then read back through both decoders. The decoders differ in how they
 * report failure: the lenient one gives nullopt, the strict one empty Bytes, so a strict result
 * alone can't tell bad text from empty text.
 */
#include "foundation/categories/base64_and_descriptions.hpp"

#include <sys/utsname.h>

#include <fstream>
#include <string>

#include "platform/core/file_manager.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using CategoryTest = PlatformTest;

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// What coreutils' base64 writes for the bytes, without its line wrapping.
std::string toolEncoding(const std::filesystem::path& folder, const Bytes& data)
{
    auto file = folder / "input.bin";
    {
        // The inner block closes the stream, so the bytes are on file before the command reads
        // them.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    auto result = runCommand("base64 -w 0 " + shellQuote(file.string()));
    EXPECT_EQ(result.exitCode, 0);
    return result.output;
}

TEST_F(CategoryTest, Base64MatchesTheBase64Tool)
{
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // The lengths leave each remainder modulo 3, so both paddings and none occur. The bytes fb ff
    // fe encode to "+//+", the two characters outside letters and digits.
    const Bytes samples[] = {{}, bytesOf("a"), bytesOf("ab"), bytesOf("abc"), bytesOf("Man"), bytesOf("晚报 Tarnwick"),
                             Bytes{0xfb, 0xff, 0xfe}, all};
    for (const auto& sample : samples) {
        std::string encoded = NSData_Base64::base64Encoding(sample);
        EXPECT_EQ(encoded, toolEncoding(scratch(), sample)) << encoded;
        EXPECT_EQ(NSData_Base64::dataWithBase64EncodedString(encoded), sample) << encoded;
        EXPECT_EQ(Base64::decodeString(encoded), sample) << encoded;
    }
    EXPECT_EQ(NSData_Base64::base64Encoding(bytesOf("abc")), "YWJj");
}

TEST_F(CategoryTest, LenientBase64Decoding)
{
    using NSData_Base64::dataWithBase64EncodedString;
    EXPECT_EQ(dataWithBase64EncodedString("TWFu"), bytesOf("Man"));
    EXPECT_EQ(dataWithBase64EncodedString("TWE="), bytesOf("Ma"));
    // Missing padding is accepted: three characters carry 18 bits, enough for two bytes.
    EXPECT_EQ(dataWithBase64EncodedString("TWE"), bytesOf("Ma"));
    EXPECT_EQ(dataWithBase64EncodedString(" T W\nF=u\r\n"), bytesOf("Man"));
    EXPECT_EQ(dataWithBase64EncodedString(""), Bytes{});
    EXPECT_EQ(dataWithBase64EncodedString(std::nullopt), Bytes{});
    // One leftover character carries only 6 bits, less than a byte, so the whole text is refused,
    // even after a complete group of four.
    EXPECT_EQ(dataWithBase64EncodedString("T"), std::nullopt);
    EXPECT_EQ(dataWithBase64EncodedString("TWFuT"), std::nullopt);
    EXPECT_EQ(dataWithBase64EncodedString("TW!u"), std::nullopt);
    EXPECT_EQ(dataWithBase64EncodedString("TWF\xc3\xa9"), std::nullopt);
}

TEST_F(CategoryTest, StrictBase64Decoding)
{
    EXPECT_EQ(Base64::decodeString("TWFu\r\nTWE=\n"), bytesOf("ManMa"));
    EXPECT_EQ(Base64::decodeString("TQ=="), bytesOf("M"));
    EXPECT_EQ(Base64::decodeString("TQ"), bytesOf("M"));
    // A bad text is refused whole: "TWFuT" does not yield the "Man" it starts with. The space,
    // which the lenient decoder skips, is an error here.
    for (const char* bad : {"TQ===", "T=Q=", "TW u", "TW\ru", "TW!u", "T", "TWFuT"})
        EXPECT_EQ(Base64::decodeString(bad), Bytes{}) << bad;
}

TEST_F(CategoryTest, ConsoleDescriptionsShowTextsAsThemselves)
{
    EXPECT_EQ(NSArray_Log::descriptionWithLocale(Json::array()), "(\n)");
    EXPECT_EQ(NSArray_Log::descriptionWithLocale(Json::array({"晚报", 3, 1.5, nullptr})),
              "(\n\t晚报,\n\t3,\n\t1.5,\n\t(null),\n)");
    EXPECT_EQ(NSDictionary_Log::descriptionWithLocale(Json::object()), "{\n}\n");
    // Keys come out sorted, "ids" before "title", and the nested array is not indented any deeper.
    EXPECT_EQ(NSDictionary_Log::descriptionWithLocale(Json{{"title", "头条"}, {"ids", {1, 2}}}),
              "{\n\tids = (\n\t1,\n\t2,\n);\n\ttitle = 头条;\n}\n");
}

TEST_F(CategoryTest, AppInformation)
{
    EXPECT_EQ(NSObject_EXT::ai_version(), "1.0.0");
    EXPECT_EQ(NSObject_EXT::ai_build(), 1);
    EXPECT_EQ(NSObject_EXT::ai_identifier(), kTestBundleIdentifier);
    EXPECT_EQ(NSObject_EXT::ai_currentLanguage(), "zh-CN");
    struct utsname name {};
    ASSERT_EQ(uname(&name), 0);
    EXPECT_EQ(NSObject_EXT::ai_deviceModel(), name.machine);

    // This replaces the whole dictionary, so the version that was there is gone and reads as
    // empty.
    NSBundle::mainBundle().setInfoDictionary(Json{{"CFBundleVersion", "312"}});
    EXPECT_EQ(NSObject_EXT::ai_version(), "");
    EXPECT_EQ(NSObject_EXT::ai_build(), 312);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
