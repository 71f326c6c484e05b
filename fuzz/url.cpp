// Addresses from outside: links in pages and replies, addresses other apps hand back, file paths
// made into addresses, query strings and percent escapes.
#include "api/models/qj_response.hpp"
#include "fuzz/support.hpp"
#include "platform/core/text.hpp"
#include "platform/device/incoming_url.hpp"
#include "platform/net/http.hpp"
#include "platform/net/url.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/vendor/wechat.hpp"

namespace {

// Adds no overrides, so the calls below have a delegate to report to while nothing here reacts.
class Listener : public WXApiDelegate {};

void readAll(const NSURL& url)
{
    (void)url.path();
    (void)url.queryItems();
    (void)url.lastPathComponent();
    (void)url.isFileURL();
    (void)nw::appendingQuery(url.absoluteString(), "a=1");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nw::fuzz::headless();
    // Registered once per process, before the first input, because handleOpenURL runs on each
    // input.
    WXApi::registerApp("wx1234", "fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (auto url = NSURL::URLWithString(text)) readAll(*url);
    // A file path gives an address without an optional to test, so readAll runs here on each
    // input, even an empty one.
    readAll(NSURL::fileURLWithPath(text));
    // Escaping first gives a text that the direct parse turned down a second way into readAll.
    if (auto again = NSURL::URLWithString(nw::addingPercentEscapes(text))) readAll(*again);
    (void)nw::percentEncode(text, "/?");
    (void)nw::removingPercentEncoding(text);
    (void)nw::parseQuery(text, true);
    (void)nw::stringByAddingPercentEscapes(text, "&=");
    (void)nw::stringByRemovingPercentEncoding(text, true);
    (void)nw::URLDecodedString(text);

    // Addresses handed back by other apps.
    (void)nw::schemeOf(text);
    (void)nw::hostOf(text);
    (void)nw::queryOf(text);
    (void)nw::percentDecode(text);
    Listener listener;
    // Clearing it here keeps one input's addresses from piling up on those of the inputs before.
    nw::ShareStandIn::reset();  // the stand-in records every address it is handed
    ShareKit::connectPlatform(ShareTypeSinaWeibo, Json{{"urlScheme", "wb1234"}});
    // The listener lives on this function's stack and is lent by pointer to both handlers, so it
    // must be declared before them and outlive both calls.
    WXApi::handleOpenURL(text, &listener);
    ShareKit::handleOpenURL(text, "com.other.app", Json::object(), &listener);
    AlipayClient::defaultService().processOrderWithPaymentResult(text, [](const Json& result) {
        (void)result.dump();
    });

    nw::HttpResponse response;
    response.url = text;
    // The text goes in unquoted, so quotes, semicolons and path separators in it reach the
    // filename reading as they are.
    response.headers.emplace_back("Content-Disposition", "attachment; filename=" + text);
    (void)response.suggestedFilename();
    nw::HttpRequest request;
    request.url = text;
    (void)request.callName();
    (void)request.host();
    return 0;
}
