#pragma once
// HTML from a reply that tries to move its web view elsewhere with no tap: a script at once, one
// on a timer and a frame's address, all to an outside host. A web view that shows such HTML must
// still show it afterwards and ask the outside host for nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/scripted_transport.hpp"
#include "platform/web/web_view.hpp"

namespace nw::test {

inline constexpr const char* kSelfNavigatingHTML[] = {
    "<script>location.href = 'http://outside.example/a';</script>",
    "<script>setTimeout(function () { window.location = 'https://outside.example/b'; }, 500);</script>",
    "<iframe src='http://outside.example/c'></iframe>",
};

// The web view still shows the HTML text it was given (which holds `shown`) and nothing asked the
// outside host.
inline void expectStillShows(const UIWebView& webView, const std::string& shown, const ScriptedTransport& transport)
{
    ASSERT_TRUE(webView.request());
    EXPECT_EQ(webView.request()->URL().absoluteString(), "about:blank");
    EXPECT_NE(webView.loadedHTML().find(shown), std::string::npos);
    for (const auto& address : transport.requestedURLs()) EXPECT_EQ(address.find("outside.example"), std::string::npos);
}

}  // namespace nw::test
