#include <gtest/gtest.h>

#include "platform/web/web_origin.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

std::string originText(std::string_view address)
{
    auto origin = webOriginOf(address);
    return origin ? origin->text() : "none";
}

std::vector<std::string> entryTexts(std::string_view entry)
{
    std::vector<std::string> texts;
    for (const auto& origin : webOriginsOfEntry(entry)) texts.push_back(origin.text());
    return texts;
}

TEST(WebOrigin, AnAddressHasTheOriginOfItsSchemeHostAndPort)
{
    // Guards what trust is keyed on: http and https only, the host in lower case, the scheme's
    // default port filled in, ports outside 1-65535 and addresses without a host naming none.
    const std::pair<const char*, const char*> cases[] = {
        {"http://paper.test/a?b#c", "http://paper.test:80"},
        {"HTTPS://Paper.TEST/a", "https://paper.test:443"},
        {"http://paper.test:8080/", "http://paper.test:8080"},
        {"https://paper.test:80/", "https://paper.test:80"},
        {"http://reader:secret@paper.test:81/", "http://paper.test:81"},
        {"http://paper.test:/", "http://paper.test:80"},
        {"http://paper.test:0/", "none"},
        {"http://paper.test:65536/", "none"},
        {"http:///a", "none"},
        {"//paper.test/a", "none"},
        {"file:///etc/hostname", "none"},
        {"ftp://paper.test/", "none"},
        {"javascript:alert(1)", "none"},
        {"about:blank", "none"},
    };
    for (const auto& [address, origin] : cases) EXPECT_EQ(originText(address), origin) << address;
}

TEST(WebOrigin, AListEntryIsAnOriginAHostWithAPortOrABareHost)
{
    // Guards the entries of origin lists: an address gives its origin, a host with a port is http
    // there, a bare host is http on 80 and https on 443; anything else names nothing.
    using Texts = std::vector<std::string>;
    EXPECT_EQ(entryTexts("Paper.Test"), (Texts{"http://paper.test:80", "https://paper.test:443"}));
    EXPECT_EQ(entryTexts("paper.test:8080"), (Texts{"http://paper.test:8080"}));
    EXPECT_EQ(entryTexts("https://paper.test/any/path"), (Texts{"https://paper.test:443"}));
    EXPECT_EQ(entryTexts("http://paper.test:8443"), (Texts{"http://paper.test:8443"}));
    for (const char* nothing : {"", "ftp://paper.test", "file:///etc", "paper.test:port", "paper.test:0", "://x"})
        EXPECT_TRUE(entryTexts(nothing).empty()) << nothing;
    // A list names each origin once, in order.
    std::vector<std::string> listed;
    for (const auto& origin : webOriginsOfEntries({"paper.test", "http://paper.test/x", "b.test:81"}))
        listed.push_back(origin.text());
    EXPECT_EQ(listed, (Texts{"http://paper.test:80", "https://paper.test:443", "http://b.test:81"}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
