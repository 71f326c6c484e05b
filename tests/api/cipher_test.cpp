// Expected values come from outside tools, with the key "abcd1234" (hex 6162636431323334):
//   Params: printf '%s' "$JSON" | iconv -f UTF-8 -t GB18030 |
//           openssl enc -des-cbc -provider legacy -provider default -K $KH -iv $KH | xxd -p -u
//   Sign:   printf '%s' "${KEY}Method${NAME}Params${PARAMS}${KEY}" | md5sum | tr a-f A-F
#include <gtest/gtest.h>

#include "api/cipher/fb_encryptor_des.hpp"
#include "api/cipher/request_signing.hpp"
#include "api/cipher/tq_3des_encrypt.hpp"
#include "platform/core/log.hpp"

namespace {
namespace NW_UNITY_ID {

constexpr const char* kKey = "abcd1234";

TEST(RequestCipherTest, ParamsAndSignMatchOpenSSLAndMd5sum)
{
    struct Case {
        const char* json;
        std::size_t gbBytes;
        const char* params;
        const char* sign;  // of "get.news.list"
    };
    const Case cases[] = {
        {"{}", 2, "42FCE317F9A884BA", "37D9355B87C4419785F19763EDD79998"},
        {R"({"a":1})", 7, "FA07C75146F07EB0", "DAFBA93A300E5E351A819B8AF60C3774"},
        {R"({"a":12})", 8, "AE5919E62AF0FD6B98BA300DDD1E0F65", "6996ECB8CAB77810A8E010321D2392C9"},
        {R"({"name":"晚报"})", 15, "D20690B62385564F06DB6CC69B17D9B9", "17CF89A8E7FCF21EB7C63ED202F195EC"},
        {R"({"pageIndex":1,"pageSize":10})", 29, "55E53DB2EC1338E33539CAD54E21799F8DD4B8F2AE0AA6ECE3761CAD4E2A8A73",
         "DF982048383E311B34E82B6551524822"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string params = TQ3DESEncrypt::encrypt(c.json, kKey);
        EXPECT_EQ(params, c.params);
        // PKCS#7: the next multiple of 8, a whole block more when already a multiple.
        EXPECT_EQ(params.size(), (c.gbBytes / 8 + 1) * 16);
        EXPECT_EQ(FBEncryptorDES::encrypt(c.json, kKey), c.params);
        EXPECT_EQ(nw::api::signature(kKey, "get.news.list", params), c.sign);
        EXPECT_EQ(nw::api::decryptParams(params, kKey), c.json);
    }
    // A call without Params signs the key, "Method", the call name and the key.
    EXPECT_EQ(nw::api::signature(kKey, "get.news.list", std::nullopt), "3B7E1C19051DBF7A6A7C3D8EC4641405");
    // Chinese text goes as GB18030: the UTF-8 bytes would give another cipher text.
    EXPECT_NE(TQ3DESEncrypt::encrypt(R"({"name":"晚报"})", kKey), "D20690B62385564F84AD3EF68D5A478FFB65458B009F7254");
    // Member-id tokens and a guest's empty text.
    EXPECT_EQ(TQ3DESEncrypt::encrypt("12345", kKey), "57BA40A3BAA2A44E");
    EXPECT_EQ(TQ3DESEncrypt::encrypt("", kKey), "30354EBF6F15CCD5");
    // A key shorter than 8 bytes is zero-filled ("abc" gives 6162630000000000).
    EXPECT_EQ(TQ3DESEncrypt::encrypt("{}", "abc"), "6146DF87231F7B37");
}

TEST(RequestCipherTest, DigestsInBothCasesStopAtTheFirstZeroByte)
{
    EXPECT_EQ(TQ3DESEncrypt::md5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(FBEncryptorDES::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(TQ3DESEncrypt::md5(std::string("abc\0def", 7)), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(FBEncryptorDES::md5(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(RequestCipherTest, RepliesAreNotDecrypted)
{
    EXPECT_EQ(TQ3DESEncrypt::decrypt(std::string(R"({"data":[]})"), kKey), R"({"data":[]})");
    EXPECT_EQ(TQ3DESEncrypt::decrypt(std::nullopt, kKey), "");
}

TEST(RequestCipherTest, ScannedTextsDecodeLenientHex)
{
    // Cipher texts of UTF-8 plain texts made with openssl enc -des-cbc (key = iv = "abcd1234").
    struct Case {
        const char* scanned;
        std::optional<std::string> plain;
    };
    const Case cases[] = {
        {"085a30e63e713649", "draw:42"},
        {"085A30E63E713649", "draw:42"},
        {"085a30E63e713649", "draw:42"},
        {"x85a30e63e713649", "draw:42"},  // a non-hex character counts as 0
        {"08f6c1b7136893b3", "抽奖"},
        {"8a5473c532f59fc", "id:38"},  // odd length: last byte c0
        {"8a5473c532f59fc0", "id:38"},
        {"cb30a7a783e90209", std::nullopt},  // plain bytes ff fe are no UTF-8
        {"0b5d37cfe33608d8", std::nullopt},  // no valid padding
        {"085a30e63e71", std::nullopt},      // not a whole block
        {"", std::nullopt},
    };
    nw::LogCapture log;
    for (const auto& c : cases) {
        EXPECT_EQ(FBEncryptorDES::decrypt(c.scanned, kKey), c.plain) << c.scanned;
    }
    EXPECT_TRUE(log.contains("[ERROR] failed to decrypt| CCCryptoStatus: "));
    EXPECT_FALSE(log.contains(kKey));

    EXPECT_EQ(FBEncryptorDES::dataForHexString("aB1"), std::string("\xab\x10", 2));
    EXPECT_EQ(FBEncryptorDES::dataForHexString("g1zz"), std::string("\x01\x00", 2));
    EXPECT_EQ(FBEncryptorDES::dataForHexString(""), "");
    EXPECT_EQ(FBEncryptorDES::hexStringForData(std::string("\x0f\xa0", 2)), "0FA0");
}

TEST(RequestCipherTest, DataCipherTakesEightKeyBytesAndAZeroVectorWhenMissing)
{
    // openssl enc -des-cbc -K 6162636431323334 -iv 6162636431323334 of "{}"
    EXPECT_EQ(
        TQ3DESEncrypt::hexStringForData(*TQ3DESEncrypt::encryptData("{}", "abcd1234-longer", std::string("abcd1234"))),
        "42FCE317F9A884BA");
    // ... -iv 0000000000000000
    auto withZeroVector = FBEncryptorDES::encryptData("{}", "abcd1234", std::nullopt);
    ASSERT_TRUE(withZeroVector);
    EXPECT_EQ(FBEncryptorDES::hexStringForData(*withZeroVector), "3259CBAA1ADFCBC2");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
