#pragma once
// The news jump manager: how the news lists, the article page and the discover pages open what a
// row, an ad or a reporter box points at, on the navigation stack they give. Every screen is
// pushed with the bottom bar hidden, animated; screens come from the screen registry.
//
// - An ad link: an address beginning with "http" opens the in-app web page (RQWebView: under the
//   app's bar when `head`, full screen otherwise); any other link is read as a typed jump (JSON
//   text) and opened by the manager's column of the jump table (typed_jump.hpp). Text that is no
//   JSON or a word the manager does not know opens nothing.
// - A link type: a non-empty outside link ("veer") opens the ad web page (KWAdViewController);
//   with a connect id of at least 1, link type 1 opens the survey page and 10 the vote page (both
//   on the connect address), 4 the live room and 7 the prize overview (both on the connect id).
//   Those answer YES; anything else answers NO and the caller opens the special topic (8), the
//   album (6) or the article itself.
// - A reporter: type 0 opens the reporter award page for the reporter record.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/json.hpp"

class UINavigationController;

class DOVuzaJumpManager {
public:
    static void jumpAdvWithVc(const std::shared_ptr<UINavigationController>& vc, const std::string& url, bool head);
    static void jumpAdvWithVc(const std::shared_ptr<UINavigationController>& vc, const std::string& url)
    {
        jumpAdvWithVc(vc, url, true);
    }
    // YES when a rule of the link types applied and its screen was asked for.
    static bool jumpConnectWithVc(const std::shared_ptr<UINavigationController>& vc, std::int64_t linktype,
                                  const std::string& connectUrl, std::int64_t connectId, const std::string& veer);
    // `obj`: the reporter record the article page hands over.
    static void jumpWithVc(const std::shared_ptr<UINavigationController>& vc, const Json& obj, std::int64_t type);
};
