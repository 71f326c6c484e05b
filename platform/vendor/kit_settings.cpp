/*
 * Builds the settings from one table that ties an environment name to a member and a fallback
 * value. load walks the table to fill a KitSettings and describe walks it again to print one, so a
 * new row serves both. current runs load against the process environment and keeps the result.
 */
#include "platform/vendor/kit_settings.hpp"

#include <cstdlib>

#include "platform/core/log.hpp"

namespace nw {
namespace {

// The member pointer lets one loop reach differently named fields. A setting added to KitSettings
// without a row here would stay empty after load and be absent from describe.
struct Field {
    const char* env;
    std::string KitSettings::*member;
    const char* builtIn;
};

// Placeholders of the right form: the real values are given per run through the environment.
const Field kFields[] = {
    {"NEARWELL_ANALYTICS_APP_KEY", &KitSettings::analyticsAppKey, "5cea54be3b82dcffe4debb51"},
    {"NEARWELL_SHARE_APP_KEY", &KitSettings::shareAppKey, "a1b2c3d4e5f6"},
    {"NEARWELL_SINA_WEIBO_APP_KEY", &KitSettings::sinaWeiboAppKey, "1234567890"},
    {"NEARWELL_SINA_WEIBO_APP_SECRET", &KitSettings::sinaWeiboAppSecret, "0123456789abcdef0123456789abcdef"},
    {"NEARWELL_SINA_WEIBO_REDIRECT_URI", &KitSettings::sinaWeiboRedirectUri, "http://www.example.com/weibo"},
    {"NEARWELL_TENCENT_WEIBO_APP_KEY", &KitSettings::tencentWeiboAppKey, "801234567"},
    {"NEARWELL_TENCENT_WEIBO_APP_SECRET", &KitSettings::tencentWeiboAppSecret, "fedcba9876543210fedcba9876543210"},
    {"NEARWELL_QZONE_APP_ID", &KitSettings::qzoneAppId, "1101234567"},
    {"NEARWELL_WECHAT_APP_ID", &KitSettings::wechatAppId, "wx0123456789abcdef"},
    {"NEARWELL_WECHAT_APP_SECRET", &KitSettings::wechatAppSecret, "00112233445566778899aabbccddeeff"},
    {"NEARWELL_PUSH_APP_KEY", &KitSettings::pushAppKey, "0a0e0e1bf0ebcc78b360225a"},
    {"NEARWELL_MAP_KEY", &KitSettings::mapKey, "AbCdEfGh12345678IjKlMnOp"},
    {"NEARWELL_SHORT_VIDEO_APP_KEY", &KitSettings::shortVideoAppKey, "0123456789abcde"},
    {"NEARWELL_SHORT_VIDEO_APP_SECRET", &KitSettings::shortVideoAppSecret, "abcdef0123456789abcdef0123456789"},
    {"NEARWELL_SHORT_VIDEO_SPACE", &KitSettings::shortVideoSpace, "nearwell1"},
    {"NEARWELL_SPEECH_APP_ID", &KitSettings::speechAppId, "5a1b2c3d"},
    {"NEARWELL_ALIPAY_SCHEME", &KitSettings::alipayReturnScheme, "RovozOR"},
    {"NEARWELL_ALIPAY_SHOW_URL", &KitSettings::alipayShowURL, "m.alipay.example"},
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // getenv gives null for an unset name, which must not reach std::string; unset and empty thus
    // look the same to load.
    return value ? value : "";
}

}  // namespace

KitSettings KitSettings::load(std::string (*lookup)(const char* name))
{
    KitSettings s;
    for (const Field& f : kFields) {
        // A null lookup is allowed and yields the built-in values throughout.
        std::string value = lookup ? lookup(f.env) : std::string();
        // An empty answer cannot blank a setting: "" for NEARWELL_MAP_KEY keeps the built-in key.
        s.*(f.member) = value.empty() ? f.builtIn : value;
    }
    return s;
}

const KitSettings& KitSettings::current()
{
    // Filled on the first call, so later changes to the environment are not seen.
    static const KitSettings settings = load(environment);
    return settings;
}

std::string KitSettings::describe() const
{
    std::string out;
    for (const Field& f : kFields) out += std::string(f.env) + "=" + maskSecret(this->*(f.member)) + "\n";
    return out;
}

}  // namespace nw
