#pragma once
// What arrives from outside the app and opens a screen: the app's own address and a push
// notification's payload.
//
// The app's address is "tqvb:" followed by anything, a "?" and pairs joined by "&"
// (tqvb://open?type=newsdetail&id=123). Only the first and the last pair are read, and of each
// only what follows its last "=": the first gives the type word, the last the id (a text). The
// names are not looked at and the pairs between are ignored, so "tqvb://a?type=goodslist" is the
// jump {"type": "goodslist", "id": "goodslist"}.
//
// A push payload carries "type" (a number or its text) and "newsid": 5 opens the interview page,
// 10 the gallery, 11 the special topic, any other the older article page. A payload without
// "type", or with a "type" but no "newsid", opens nothing.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

class UIViewController;
class WXApiDelegate;

namespace nw::app {

inline constexpr const char* kAppScheme = "tqvb:";

// The typed jump of an app address; none for an address that does not begin with "tqvb:" or has
// no "?".
std::optional<Json> jumpFromAppAddress(const std::string& url);

// The screen a push payload opens; null when it opens nothing.
std::shared_ptr<UIViewController> screenForPush(const Json& payload);

// The handler of WeChat's responses that come back as addresses (the payment screens register
// theirs, which posts "weixinPayReturn"); null until one is registered.
void setWeChatResponseHandler(std::shared_ptr<WXApiDelegate> handler);
std::shared_ptr<WXApiDelegate> weChatResponseHandler();

}  // namespace nw::app
