/*
 * Checks how address texts are parsed, escaped and put together. Strict parsing comes first: a
 * text that is not properly escaped gives no URL. The other tests read the parts of parsed
 * addresses, turn file paths into addresses and back, and build query strings. What matters
 * throughout is which results are decoded and which keep their escapes.
 */
#include <filesystem>
#include <optional>
#include <string>

#include "platform/net/url.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

TEST(UrlTest, TextsWithSpacesRawNonAsciiOrBadEscapesGiveNoUrl)
{
    struct Row {
        const char* text;
        bool valid;
    };
    const Row rows[] = {
        {"http://news.example.com/?", true},
        {"HTTP://News.Example.com/a", true},
        {"tqvb:newsdetail?type=newsdetail&id=5", true},
        {"tel:0571-123", true},
        {"jsbridge://ready", true},
        {"http://h/a%20b", true},
        {"http://h/a b", false},
        {" http://h/", false},
        {"http://h/晚报", false},
        {"http://h/a%2", false},
        {"http://h/a%zz", false},
        {"http://h/{x}", false},
        {"", false},
    };
    // A percent sign needs two hex digits after it, so "%2" and "%zz" both fail, while a scheme
    // without slashes is enough for a valid address.
    for (const auto& row : rows) {
        EXPECT_EQ(NSURL::URLWithString(row.text).has_value(), row.valid) << row.text;
    }
}

TEST(UrlTest, PartsOfAddresses)
{
    auto url = NSURL::URLWithString("HTTP://user@Example.com:8080/a%20b/c.png?x=1&y=%E6%99%9A#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "HTTP");
    EXPECT_EQ(url->host(), "Example.com");
    EXPECT_EQ(url->port(), 8080);
    // The path comes back decoded, whereas the query keeps its escapes and is decoded only when
    // split into items.
    EXPECT_EQ(url->path(), "/a b/c.png");
    EXPECT_EQ(url->lastPathComponent(), "c.png");
    EXPECT_EQ(url->query(), std::optional<std::string>("x=1&y=%E6%99%9A"));
    EXPECT_EQ(url->fragment(), std::optional<std::string>("top"));
    auto items = url->queryItems();
    ASSERT_EQ(items.size(), 2u);
    // The three bytes are the UTF-8 form of 晚, decoded from %E6%99%9A.
    EXPECT_EQ(items[1], (std::pair<std::string, std::string>{"y", "\xE6\x99\x9A"}));

    auto bare = NSURL::URLWithString("http://h/?");
    ASSERT_TRUE(bare);
    // A question mark with nothing after it gives an empty query, which differs from having none.
    // A missing port reads as -1.
    EXPECT_EQ(bare->query(), std::optional<std::string>(""));
    EXPECT_EQ(bare->port(), -1);

    auto scheme = NSURL::URLWithString("tqvb:newsdetail?id=5");
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->scheme(), "tqvb");
    EXPECT_EQ(scheme->host(), "");
    // Without slashes there is no host, and what lies between the colon and the question mark is
    // the path.
    EXPECT_EQ(scheme->path(), "newsdetail");

    NSURL file = NSURL::fileURLWithPath("/tmp/a b/晚.txt");
    EXPECT_EQ(file.absoluteString(), "file:///tmp/a%20b/%E6%99%9A.txt");
    EXPECT_TRUE(file.isFileURL());
    EXPECT_EQ(file.path(), "/tmp/a b/晚.txt");
}

TEST(UrlTest, FileAddressesOfRelativePathsLieInTheCurrentFolder)
{
    const std::string here = std::filesystem::current_path().string();
    const struct {
        // A std::string built with a length can hold zero bytes, where a C string would end.
        std::string path;
        std::string expected;  // the decoded path
    } cases[] = {
        {"a:b", here + "/a:b"},
        {"rel/a", here + "/rel/a"},
        {std::string("\0\0tel:\0\0t123", 11), here + "/" + std::string("\0\0tel:\0\0t123", 11)},
        {"", here + "/"},
        {"?q#f", here + "/?q#f"},
    };
    // The paths hold characters that mean something in an address: "a:b" could pass for a scheme,
    // "?q#f" for a query and fragment. They must be escaped, or parsing the absolute string again
    // would not give an equal URL.
    for (const auto& c : cases) {
        NSURL file = NSURL::fileURLWithPath(c.path);
        EXPECT_TRUE(file.isFileURL()) << c.path;
        EXPECT_EQ(file.host(), "") << c.path;
        EXPECT_EQ(file.port(), -1) << c.path;
        EXPECT_FALSE(file.query()) << c.path;
        EXPECT_EQ(file.path(), c.expected) << c.path;
        EXPECT_EQ(NSURL::URLWithString(file.absoluteString()), file) << c.path;
    }
}

TEST(UrlTest, EscapingAndQueries)
{
    // Existing escapes such as %41 stay as they are, and the lone percent sign at the end becomes
    // %25. The separators ?, & and = are left alone here, but percentEncode escapes &, = and / as
    // well.
    EXPECT_EQ(addingPercentEscapes("http://h/?q=晚 报&x=%41%"), "http://h/?q=%E6%99%9A%20%E6%8A%A5&x=%41%25");
    EXPECT_EQ(percentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(removingPercentEncoding("a%20b%E6%99%9A"), std::optional<std::string>("a b晚"));
    EXPECT_EQ(removingPercentEncoding("%zz"), std::nullopt);
    // The escape is well formed, but the single byte FF is not valid UTF-8.
    EXPECT_EQ(removingPercentEncoding("%FF"), std::nullopt);

    Json params = {{"pageSize", 10}, {"keyword", "晚 报&"}, {"flag", true}, {"ids", {1, 2}}, {"a/b?", "x"}};
    // Keys come out in sorted order, true becomes 1, and a list repeats its key with escaped
    // brackets, once for each element.
    EXPECT_EQ(formEncode(params), "a/b?=x&flag=1&ids%5B%5D=1&ids%5B%5D=2&keyword=%E6%99%9A%20%E6%8A%A5%26&pageSize=10");

    EXPECT_EQ(appendingQuery("http://h/", "a=1"), "http://h/?a=1");
    // The joining sign depends only on whether a question mark is present, so a bare one is
    // followed by "&". An empty query adds nothing.
    EXPECT_EQ(appendingQuery("http://h/?", "a=1"), "http://h/?&a=1");
    EXPECT_EQ(appendingQuery("http://h/?Method=x", "a=1"), "http://h/?Method=x&a=1");
    EXPECT_EQ(appendingQuery("http://h/?Method=x", ""), "http://h/?Method=x");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
