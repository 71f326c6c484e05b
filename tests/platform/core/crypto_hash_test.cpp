#include <string>

#include "platform/core/crypto_hash.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using CryptoHashTest = PlatformTest;

TEST_F(CryptoHashTest, Md5OfTheRfc1321Vectors)
{
    struct Case {
        const char* text;
        const char* digest;
    };
    // RFC 1321, appendix A.5 (the same as `printf '%s' TEXT | openssl md5`).
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(md5Hex(c.text), c.digest);
    }
    EXPECT_EQ(md5Hex("abc", HexCase::upper), "900150983CD24FB0D6963F7D28E17F72");
    // Bytes after a zero byte count: printf 'a\0b' | openssl md5
    EXPECT_EQ(md5Hex(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

TEST_F(CryptoHashTest, Sha1OfTheFips180Vectors)
{
    // FIPS 180-2, appendix A.1 and A.2.
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", HexCase::upper),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
}

TEST_F(CryptoHashTest, Base64MatchesTheBase64Tool)
{
    const std::string text = "Nearwell 晚报 — the evening paper, read on the phone. 欢迎阅读今天的新闻！";
    // printf '%s' "$text" | base64 -w 0
    const std::string plain =
        "TmVhcndlbGwg5pma5oqlIOKAlCB0aGUgZXZlbmluZyBwYXBlciwgcmVhZCBvbiB0aGUgcGhvbmUuIOasoui/jumYheivu+S7iuWkqeeahOaW"
        "sOmXu++8gQ==";
    // printf '%s' "$text" | base64 -w 64, with the line break written as CR LF and none at the end.
    const std::string wrapped =
        "TmVhcndlbGwg5pma5oqlIOKAlCB0aGUgZXZlbmluZyBwYXBlciwgcmVhZCBvbiB0\r\n"
        "aGUgcGhvbmUuIOasoui/jumYheivu+S7iuWkqeeahOaWsOmXu++8gQ==";
    EXPECT_EQ(base64Encode(text), plain);
    EXPECT_EQ(base64Encode(text, true), wrapped);
    EXPECT_EQ(base64Decode(plain), text);
    EXPECT_EQ(base64Decode(wrapped), text);
    EXPECT_EQ(base64Decode("TmVhcndl\nbGwg\n"), "Nearwell ");

    // base64 of "a", "ab" and the bytes ff fe 00 01.
    EXPECT_EQ(base64Encode("a"), "YQ==");
    EXPECT_EQ(base64Encode("ab"), "YWI=");
    EXPECT_EQ(base64Encode(std::string("\xFF\xFE\x00\x01", 4)), "//4AAQ==");
    EXPECT_EQ(base64Decode("//4AAQ=="), std::string("\xFF\xFE\x00\x01", 4));
    EXPECT_EQ(base64Encode(""), "");
    EXPECT_EQ(base64Decode(""), "");
    EXPECT_EQ(base64Decode("YQ"), "a");  // padding left off
    for (const char* bad : {"Y", "YQ=", "Y*Q=", "YQ==YQ==", "YQ===", "YQ== "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(base64Decode(bad));
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
