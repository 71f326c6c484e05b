/*
 * Checks TQURLCache with scripted replies in place of a network. One call,
 * cachedResponseForRequest, both looks up and fetches: on a miss it asks the transport, keeps a
 * successful reply and returns it. The tests tell a hit from a fetch by the number of addresses
 * the transport has recorded, and look at the disk through cachePathForKey. Hashes are compared
 * with the system's md5sum and sha1sum, so the expected values do not come from the code under
 * test.
 */
#include "foundation/stores/tq_url_cache.hpp"

#include <filesystem>

#include "platform/core/crypto_hash.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/net/http.hpp"
#include "platform/net/scripted_transport.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class URLCacheTest : public PlatformTest {
protected:
    // Sets the address alone; the method keeps its default, which the cache accepts as a GET.
    static HttpRequest get(std::string url)
    {
        HttpRequest request;
        request.url = std::move(url);
        return request;
    }
};

TEST_F(URLCacheTest, KeepsASuccessfulReplyOnDiskAcrossInstances)
{
    const std::string url = "http://img.tarnwick.test/a.png?w=100";
    transport().onURL(url, ScriptedTransport::Reply::text("PNGDATA", "image/png"));
    {
        TQURLCache cache(1 << 20, 1 << 20);
        auto first = cache.cachedResponseForRequest(get(url));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->body, "PNGDATA");
        // The second call must be answered from the cache, so the transport's count stays at one.
        auto again = cache.cachedResponseForRequest(get(url));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->body, "PNGDATA");
        EXPECT_EQ(transport().requestedURLs().size(), 1u);
        cache.saveInfo();
    }
    // The body file is named by the MD5 of the address.
    auto md5 = runCommand("printf %s " + shellQuote(url) + " | md5sum | cut -c1-32");
    // A new instance has no replies in memory. With the count still at one below, body and MIME
    // type must both have come from what the first instance left on disk.
    TQURLCache later(1 << 20, 1 << 20);
    EXPECT_EQ(later.cachePathForKey(url), (AppHome::caches() / "TQCaches" / "ImageCache" / md5.output.substr(0, 32)).string());
    EXPECT_TRUE(std::filesystem::exists(later.cachePathForKey(url)));
    auto kept = later.cachedResponseForRequest(get(url));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->body, "PNGDATA");
    EXPECT_EQ(kept->mimeType(), "image/png");
    EXPECT_EQ(transport().requestedURLs().size(), 1u);

    // Removal must delete the body file and forget the entry as well; the next call then fetches
    // again, raising the count to two.
    later.removeCachedResponseForRequest(get(url));
    EXPECT_FALSE(std::filesystem::exists(later.cachePathForKey(url)));
    EXPECT_TRUE(later.cachedResponseForRequest(get(url)));
    EXPECT_EQ(transport().requestedURLs().size(), 2u);
}

TEST_F(URLCacheTest, ServesOnlyPlainSuccessfulGets)
{
    TQURLCache cache(1 << 20, 1 << 20);
    // Every address without a script of its own now gets a good reply, so an empty result in the
    // loop is the cache's refusal and not a failed fetch.
    transport().setFallback(ScriptedTransport::Reply::text("x", "text/html"));
    // The member token is a query parameter named "uid" or "userid"; names that only end in
    // them are plain parameters and their pages are kept.
    const std::pair<const char*, bool> tokens[] = {
        {"http://a.test/list?uid=77", false},         {"http://a.test/list?a=1&userid=77", false},
        {"http://a.test/x?UID=1", false},             {"http://a.test/x?a=1&uid=", false},
        {"http://a.test/item?guid=5", true},          {"http://a.test/flow?fluid=1&a=2", true},
        {"http://a.test/path/uid=1", true},           {"http://a.test/page#uid=1", true},
    };
    for (const auto& [url, kept] : tokens) EXPECT_EQ(cache.cachedResponseForRequest(get(url)).has_value(), kept) << url;
    // Clears the loop's fetches, so the empty record checked below proves that the POST and the
    // relative address were refused before anything was sent.
    transport().clearRecord();
    HttpRequest post = get("http://a.test/form");
    post.method = "POST";
    EXPECT_FALSE(cache.cachedResponseForRequest(post));
    EXPECT_FALSE(cache.cachedResponseForRequest(get("relative/path")));
    EXPECT_TRUE(transport().requestedURLs().empty());

    // An error status and a failed connection both give no response, and the body "gone" must not
    // reach the disk, where it would later be served as the page.
    transport().onURL("http://a.test/missing", ScriptedTransport::Reply::text("gone", "text/html", 404));
    EXPECT_FALSE(cache.cachedResponseForRequest(get("http://a.test/missing")));
    transport().onURL("http://a.test/down", ScriptedTransport::Reply::failure(HttpError::NotConnectedToInternet));
    EXPECT_FALSE(cache.cachedResponseForRequest(get("http://a.test/down")));
    EXPECT_FALSE(std::filesystem::exists(cache.cachePathForKey("http://a.test/missing")));
}

TEST_F(URLCacheTest, StaysWithinItsDiskCapacity)
{
    // The second argument is the disk limit, here 10 bytes. The 6-byte body fits; adding 7 would
    // make 13, so the second body is returned to the caller but not written, and the first file
    // stays.
    TQURLCache cache(100, 10);
    transport().onURL("http://a.test/small", ScriptedTransport::Reply::text("123456", "text/plain"));
    transport().onURL("http://a.test/big", ScriptedTransport::Reply::text("1234567", "text/plain"));
    EXPECT_TRUE(cache.cachedResponseForRequest(get("http://a.test/small")));
    EXPECT_TRUE(cache.cachedResponseForRequest(get("http://a.test/big")));
    EXPECT_TRUE(std::filesystem::exists(cache.cachePathForKey("http://a.test/small")));
    EXPECT_FALSE(std::filesystem::exists(cache.cachePathForKey("http://a.test/big")));
}

TEST_F(URLCacheTest, Sha1MatchesSha1sum)
{
    // printf adds no newline, so the tool hashes exactly the same eight bytes. The cut to 40
    // characters drops the newline that ends the tool's output.
    auto tool = runCommand("printf %s 'Tarnwick' | sha1sum | cut -c1-40");
    EXPECT_EQ(TQURLCache::sha1("Tarnwick"), tool.output.substr(0, 40));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
