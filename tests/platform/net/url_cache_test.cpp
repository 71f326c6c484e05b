/*
 * Checks that the response cache stays within its byte capacity by dropping older entries, and
 * that protocol names are listed once each until they are unregistered.
 */
#include "platform/net/url_cache.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

HttpResponse page(std::size_t bytes)
{
    HttpResponse response;
    response.status = 200;
    response.body = std::string(bytes, 'x');
    return response;
}

TEST(UrlCacheTest, KeepsResponsesWithinItsMemoryCapacityAndEmptiesOnRequest)
{
    NSURLCache cache(1000, 0);
    cache.storeCachedResponse("a", page(400));
    cache.storeCachedResponse("b", page(400));
    // Three bodies of 400 bytes make 1200 against a capacity of 1000.
    cache.storeCachedResponse("c", page(400));  // the oldest makes room
    EXPECT_FALSE(cache.cachedResponseForURL("a"));
    EXPECT_EQ(cache.cachedResponseForURL("c")->body.size(), 400u);
    EXPECT_LE(cache.currentMemoryUsage(), 1000u);
    // A body larger than the whole capacity is not kept at all.
    cache.storeCachedResponse("huge", page(2000));
    EXPECT_FALSE(cache.cachedResponseForURL("huge"));

    cache.removeAllCachedResponses();
    cache.setMemoryCapacity(0);
    cache.setDiskCapacity(0);
    // With a capacity of zero even a single byte is turned away.
    cache.storeCachedResponse("d", page(1));
    EXPECT_FALSE(cache.cachedResponseForURL("d"));
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
    EXPECT_EQ(cache.diskCapacity(), 0u);
}

TEST(UrlCacheTest, ProtocolRegistrationsAreRecordedNewestFirst)
{
    NSURLProtocol::registerClass("PageCacheProtocol");
    NSURLProtocol::registerClass("Other");
    // Registering a name again moves it to the front instead of listing it twice.
    NSURLProtocol::registerClass("PageCacheProtocol");
    EXPECT_EQ(NSURLProtocol::registeredClasses(), (std::vector<std::string>{"PageCacheProtocol", "Other"}));
    // The list is static, so the test empties it again; one call is enough for the name registered
    // twice.
    NSURLProtocol::unregisterClass("Other");
    NSURLProtocol::unregisterClass("PageCacheProtocol");
    EXPECT_TRUE(NSURLProtocol::registeredClasses().empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
