// Expected values were made with the openssl and iconv command-line tools, e.g.
//   printf '%s' '{"a":12}' | openssl enc -des-cbc -provider legacy -provider default
//     -K 6162636431323334 -iv 6162636431323334 | xxd -p -u    (one line)
// and the MD5 values are those of RFC 1321.
#include <string>

#include "platform/core/crypto.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

const std::string kKey = "abcd1234";

TEST(CryptoTest, DesCbcMatchesOpenssl)
{
    struct Row {
        std::string plain;
        const char* cipherHex;
    };
    const Row rows[] = {
        {"{}", "42FCE317F9A884BA"},
        // Exactly 8 bytes: a whole block of padding follows.
        {"{\"a\":12}", "AE5919E62AF0FD6B98BA300DDD1E0F65"},
        // GB18030 bytes of {"keyword":"晚报","pageIndex":1}
        {"{\"keyword\":\"\xCD\xED\xB1\xA8\",\"pageIndex\":1}",
         "B395CF200C4C134AB458FD624E491ED0D6B9A8AE29044FFEC11C990DFFED689EC3DA73B7143EF4AE"},
    };
    for (const auto& row : rows) {
        auto cipher = crypto::desCbcEncrypt(row.plain, kKey, kKey);
        ASSERT_TRUE(cipher) << row.plain;
        EXPECT_EQ(crypto::hexUpper(*cipher), row.cipherHex) << row.plain;
        EXPECT_EQ(crypto::desCbcDecrypt(*cipher, kKey, kKey), std::optional<std::string>(row.plain));
    }
    // A weak key is used as it is, not refused.
    std::string weak("\x01\x01\x01\x01\x01\x01\x01\x01", 8);
    EXPECT_EQ(crypto::hexUpper(*crypto::desCbcEncrypt("weak", weak, std::string(8, '\0'))), "9B0551BE033A9E10");

    // Wrong padding (openssl: "bad decrypt"), a partial block, a short key.
    EXPECT_EQ(crypto::desCbcDecrypt(*crypto::fromHex("42FCE317F9A884BB"), kKey, kKey), std::nullopt);
    EXPECT_EQ(crypto::desCbcDecrypt("1234567", kKey, kKey), std::nullopt);
    EXPECT_EQ(crypto::desCbcEncrypt("x", "short", "short"), std::nullopt);
}

TEST(CryptoTest, Md5AndHex)
{
    EXPECT_EQ(crypto::hexUpper(crypto::md5("")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(crypto::hexLower(crypto::md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(crypto::fromHex("00fFa0"), std::optional<std::string>(std::string("\x00\xFF\xA0", 3)));
    EXPECT_EQ(crypto::fromHex("0"), std::nullopt);
    EXPECT_EQ(crypto::fromHex("0g"), std::nullopt);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
