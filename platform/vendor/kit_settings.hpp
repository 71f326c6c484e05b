#pragma once
// The kits' app ids, keys and secrets. Each has a built-in value of the form its kit expects and
// can be replaced for a run by an environment variable (named beside it). They are secrets or
// close to it: never write them to the log; describe() masks every one.
#include <string>

namespace nw {

struct KitSettings {
    std::string analyticsAppKey;         // NEARWELL_ANALYTICS_APP_KEY: 24 lower-case hex
    std::string shareAppKey;             // NEARWELL_SHARE_APP_KEY: 12 lower-case hex
    std::string sinaWeiboAppKey;         // NEARWELL_SINA_WEIBO_APP_KEY: 10 digits
    std::string sinaWeiboAppSecret;      // NEARWELL_SINA_WEIBO_APP_SECRET: 32 lower-case hex
    std::string sinaWeiboRedirectUri;    // NEARWELL_SINA_WEIBO_REDIRECT_URI
    std::string tencentWeiboAppKey;      // NEARWELL_TENCENT_WEIBO_APP_KEY: 9 digits
    std::string tencentWeiboAppSecret;   // NEARWELL_TENCENT_WEIBO_APP_SECRET: 32 lower-case hex
    std::string qzoneAppId;              // NEARWELL_QZONE_APP_ID: 10 digits
    std::string wechatAppId;             // NEARWELL_WECHAT_APP_ID: "wx" and 16 lower-case hex
    std::string wechatAppSecret;         // NEARWELL_WECHAT_APP_SECRET: 32 lower-case hex
    std::string pushAppKey;              // NEARWELL_PUSH_APP_KEY: 24 lower-case hex
    std::string mapKey;                  // NEARWELL_MAP_KEY: 24 letters and digits
    std::string shortVideoAppKey;        // NEARWELL_SHORT_VIDEO_APP_KEY: 15 lower-case hex
    std::string shortVideoAppSecret;     // NEARWELL_SHORT_VIDEO_APP_SECRET: 32 lower-case hex
    std::string shortVideoSpace;         // NEARWELL_SHORT_VIDEO_SPACE: 9 characters
    std::string speechAppId;             // NEARWELL_SPEECH_APP_ID: 8 lower-case hex
    std::string alipayReturnScheme;      // NEARWELL_ALIPAY_SCHEME: the app's scheme for payment returns
    std::string alipayShowURL;           // NEARWELL_ALIPAY_SHOW_URL: the payment provider's mobile site

    // The settings of this run: built-in values with the environment's overrides, read once.
    static const KitSettings& current();
    // Built-in values overridden by `lookup(name)` where it answers non-empty (tests pass their own).
    static KitSettings load(std::string (*lookup)(const char* name));
    // One line per setting with the value masked, for diagnostics.
    std::string describe() const;
};

}  // namespace nw
