#pragma once
// The share aggregator: registration of the app and its platforms, the share editor of one
// platform with its result, sign-in with an outside account, and the apps' return addresses.
//
// The stand-in reaches no platform. Every registration, share and sign-in is recorded; the run or
// the test scripts each result (nw::ShareStandIn), or, with the kits' sheets on (nw::KitSheet, in
// the window), a sheet asks and its choice scripts it. A share reports "began"
// when its editor opens and then its scripted end state; shares and results are paired in order,
// each result delivered once, on the main queue.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

class WXApiDelegate;

// Platform numbers of the aggregator.
enum ShareType {
    ShareTypeSinaWeibo = 1,
    ShareTypeTencentWeibo = 2,
    ShareTypeQQSpace = 6,
    ShareTypeSMS = 19,
    ShareTypeWeixiSession = 22,
    ShareTypeWeixiTimeline = 23,
    ShareTypeQQ = 24,
};

enum ShareResponseState { ShareStateBegan = 0, ShareStateSuccess = 1, ShareStateFail = 2, ShareStateCancel = 3 };

enum ShareMediaType { ShareMediaTypeText = 0, ShareMediaTypeImage = 1, ShareMediaTypeNews = 2 };

struct ShareImage {
    std::string format = "png";  // "png" or "jpeg"
    double quality = 1.0;        // for "jpeg"
    std::vector<std::uint8_t> data;
};

struct ShareContent {
    std::string content;
    std::string defaultContent;
    std::optional<ShareImage> image;
    std::string title;
    std::string url;
    std::string description;
    int mediaType = ShareMediaTypeNews;
};

struct ShareError {
    int errorCode = 0;
    std::string errorDescription;
};

struct ShareUser {
    std::string uid;
    std::string nickname;
    std::string profileImage;  // the address of the account's picture
};

class ShareKit {
public:
    using ShareResult = std::function<void(ShareType type, ShareResponseState state, const Json& statusInfo,
                                           const std::optional<ShareError>& error, bool end)>;
    using AuthResult =
        std::function<void(bool result, const std::optional<ShareUser>& user, const std::optional<ShareError>& error)>;

    static void registerApp(const std::string& appKey);
    // A platform connector with its settings ("appKey", "appSecret", "redirectUri", "urlScheme"...);
    // recorded in order. The settings hold secrets: they are never logged.
    static void connectPlatform(ShareType type, const Json& settings);
    // True for an address whose scheme belongs to a connected platform. A WeChat address goes to
    // the WeChat client with `wxDelegate`.
    static bool handleOpenURL(const std::string& url, const std::string& sourceApplication, const Json& annotation,
                              WXApiDelegate* wxDelegate);
    static bool isClientInstalled(ShareType type);

    // Opens the editor of one platform with the content and options.
    static void showShareViewWithType(ShareType type, const ShareContent& content, const Json& authOptions,
                                      const Json& shareOptions, ShareResult result);
    // Signs in with an outside account and reads its profile.
    static void getUserInfoWithType(ShareType type, const Json& authOptions, AuthResult result);
    static void cancelAuthWithType(ShareType type);
    static bool hasAuthorizedWithType(ShareType type);
};

namespace nw {

class ShareStandIn {
public:
    struct Share {
        ShareType type;
        ShareContent content;
        Json authOptions;
        Json shareOptions;
    };

    // The end of the next share (or the oldest waiting one): success, failure or cancel.
    static void scriptShareResult(ShareResponseState state, const std::string& errorDescription = "");
    // The answer to the next sign-in.
    static void scriptLogin(const ShareUser& user);
    static void scriptLoginFailure(const std::string& errorDescription);
    static void scriptLoginCancel();
    static void setInstalled(ShareType type, bool installed);

    static std::string appKey();
    static std::vector<std::pair<ShareType, Json>> connectors();
    static std::vector<Share> shares();
    static std::vector<ShareType> logins();
    static std::vector<ShareType> cancelledAuthorisations();
    static std::vector<std::string> handledURLs();
    static void reset();
};

}  // namespace nw
