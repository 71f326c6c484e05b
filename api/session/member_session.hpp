#pragma once
// The signed-in member: one record kept in the user defaults beside a login flag, the member id
// and the app version of the login, and the classes every screen reads them through.
//
//   "infoDic"    the member record as the server sent it (values keep their types; keys whose
//                value is null are dropped before a write, null array elements become "")
//   "isLogin"    YES while a member is signed in
//   "userid"     the member id, copied from the record at login
//   "APPVERSION" " " + the app's short version at the moment of login
//
// Record objects are rebuilt from the defaults on every access, so a rewritten record shows at
// the next call. Everything here runs on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/models/request_layer.hpp"
#include "foundation/models/rq_model.hpp"
#include "platform/core/json.hpp"
#include "platform/data/model.hpp"

namespace nw::api {

inline constexpr const char* kMemberRecordKey = "infoDic";
inline constexpr const char* kIsLoginKey = "isLogin";
inline constexpr const char* kMemberIdKey = "userid";
inline constexpr const char* kAppVersionKey = "APPVERSION";
inline constexpr const char* kSellerInfoKey = "sellerInfo";
inline constexpr const char* kSellerLoginKey = "sellerLogin";
// Posted (no object) when a member signs in, changes the record or signs out.
inline constexpr const char* kLoginNotification = "login";

// The one sign-out of the client, whoever asks for it: removes the record, the member id and the
// seller's keys, sets the login flag to NO, saves, and posts "login" so no screen keeps acting for
// the member who left. The app version of the last login stays.
void signOut();

// Stores a member record under "infoDic" without touching the login flag. Keys whose value is null
// are dropped at every depth; array elements keep their places, a null one becoming "".
void storeMemberRecord(const Json& record);

// The address with the member-id token ("?uid=" when it has no "?" yet, else "&uid="; before a
// fragment's "#"), the token being the request cipher's upper-case hex of `memberId`. Only
// addresses on the client's own origins (nw::api::ownOrigins: scheme, host and port) get it; any
// other address comes back as it was. None when the text is not an address.
std::optional<std::string> appendMemberToken(const std::string& address, const std::string& memberId);
// Whether the address is on one of the client's own origins (nw::api::isOwnOrigin).
bool isOwnHost(const std::string& address);

// The SMS code an accepted "set.sms.sendcode" record carries back ("userid", a text or a number);
// none when it carries none (a server that keeps its codes, as the stand-in does: the call that
// needs the code then carries the typed one, and the server judges it).
std::optional<std::string> smsCodeIn(const Json& record);

}  // namespace nw::api

// The member record of the older screens: 40 text fields, filled by name (numbers as decimal
// text, null as empty text).
class TQUser : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string userid, userlevel, portrait, usermobile, interview, noauditmsg, infopercent, groupname,
        userbirthday, maxintegral, lastIp, realname, type, isreporter, issmreporter, state, userage, Nolvet,
        registerTime, email, applyIp, priceNum, lastLoginTime, usercity, position, useraddress, appshopstate,
        itegral, usersex, userName, memberId, honour, merchantid, msg, department, isSigned, homeid,
        isMemberOfHomeAccount, isHomeAccountMaster, HomeGold;

    static bool isLogin();
    // Signed in: the stored record (null when none is stored); signed out: an empty record.
    static std::shared_ptr<TQUser> sharedUser();
    // The one sign-out (nw::api::signOut).
    static void logOut();
    // The address with the signed-in member's token, or the token of the empty text for a guest;
    // addresses outside the client's hosts are returned unchanged. None when not an address.
    static std::optional<std::string> webURl(const std::string& address);
};

// Direct lookups in the stored record.
class UserInfoToolHB {
public:
    static bool userIsLogin();
    static std::optional<Json> userLoginInfoDictionary();
    // The record's "userid" as text; "" when no record is stored.
    static std::string userLoginID();
    static std::optional<std::string> userName();
    static std::optional<std::string> userRealName();
    static bool userIsReport();
    static bool userIsLittleReport();
    static bool userIsShops();
    static bool userIsMastersGuest();
};

// The member record of the newer screens (43 text fields) and the member calls they share.
class RQUser : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string referralcode, msg, userName, Nolvet, priceNum, itegral, userlevel, honour, portrait, email,
        interview, applyIp, registerTime, lastLoginTime, lastIp, memberId, groupname, maxintegral, minintegral,
        realname, usersex, userbirthday, userage, usercity, useraddress, usermobile, type, isreporter,
        issmreporter, appshopstate, noauditmsg, merchantid, infopercent, department, position, isSigned,
        isMastersGuest, state, userid, homeid, isMemberOfHomeAccount, isHomeAccountMaster, HomeGold;

    // The stored record (every field empty without one); the login flag is not consulted.
    static std::shared_ptr<RQUser> share();
    static bool isLogin();
    static std::optional<Json> userInfo();
    // Stores the record (nulls dropped) and sets the login flag to YES; "userid" is not touched.
    static void saveUserInfo(const Json& record);
    // The one sign-out (nw::api::signOut).
    static void logout();
    // Rewrites the stored record's "priceNum".
    static void changeMoney(const std::string& money);

    // "set.sms.sendcode" with the caller's parameters; the block gets whether the code was sent
    // (the first record's "state" is 1) and the code the reply carried back (smsCodeIn; none when
    // the server keeps it). The member is told the reply's "msg" or "获取验证码失败". The code is
    // never logged or kept.
    static void getSMSCode(const Json& parameters,
                           std::function<void(bool sent, std::optional<std::string> code)> block);
    // "set.member.signrecord" for the stored member; the block gets ("SignInScore", true) when the
    // record's "state" is 1, else (none, false).
    static void signIn(std::function<void(std::optional<std::string> score, bool success)> block);
    // Uploads a picture; the block gets the reply's picture records, or none and the error.
    static void postPicture(const nw::RequestLayer::Picture& picture, int postType,
                            std::function<void(std::vector<std::shared_ptr<RQPictureModel>> records,
                                               std::optional<nw::HttpError> error)>
                                block);
    // The address with the token of the stored member's id, or of "-10000" when signed out; only
    // for the client's own hosts (others unchanged).
    static std::optional<std::string> encryptUserURL(const std::string& address);
};

// The member class of the news module: RQUser under its own name.
class QJUser : public RQUser {
    NW_MODEL_SCHEMA
};
