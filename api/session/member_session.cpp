/*
 * Keeps the signed-in state in the user defaults and rebuilds from it whatever callers ask for,
 * with no record object cached between calls. Writes run through saveUserInfo to
 * storeMemberRecord, which strips nulls, and then set the login flag; signOut clears both and
 * tells observers. Reads start at storedRecord and storedLoginFlag, which use separate keys that
 * can disagree, so readers test for an object before looking up a field. getSMSCode and signIn
 * judge a reply by the "state" of its first record before they report to the caller's block.
 */
#include "api/session/member_session.hpp"

#include <cstdlib>

#include "api/cipher/fb_encryptor_des.hpp"
#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/h_http_request.hpp"
#include "api/requests/request_support.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/window.hpp"

namespace nw::api {

namespace {

NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

// Keys whose value is null are left out, at every depth; an array keeps its length and order, a
// null element standing as an empty text.
Json withoutNulls(const Json& value)
{
    // An object emptied by the walk is kept: {"a":null,"b":{"c":null}} becomes {"b":{}}.
    if (value.is_object()) {
        Json copy = Json::object();
        for (const auto& item : value.items())
            if (!item.value().is_null()) copy[item.key()] = withoutNulls(item.value());
        return copy;
    }
    if (value.is_array()) {
        // Dropping a null here would shift the later elements to other indexes, so [1,null,2]
        // becomes [1,"",2].
        Json copy = Json::array();
        for (const auto& element : value) copy.push_back(element.is_null() ? Json("") : withoutNulls(element));
        return copy;
    }
    // A null handed in at the top comes back as null, since nulls are replaced by the container
    // branches alone.
    return value;
}

}  // namespace

void signOut()
{
    auto& store = defaults();
    store.removeObjectForKey(kMemberRecordKey);
    store.removeObjectForKey(kMemberIdKey);
    store.removeObjectForKey(kSellerInfoKey);
    store.setBool(false, kSellerLoginKey);
    store.setBool(false, kIsLoginKey);
    store.synchronize();
    // Posted last, so that an observer reading the flag or the record finds them already cleared.
    NSNotificationCenter::defaultCenter().postNotificationName(kLoginNotification);
}

void storeMemberRecord(const Json& record)
{
    // The settings refuse a record nested past what they can read back; refuse it before the walk.
    if (nw::jsonDepth(record) > nw::kMaxJsonDepth) {
        NSLog("Member record not kept: it nests deeper than %zu levels", nw::kMaxJsonDepth);
        // Whatever record was stored before stays untouched.
        return;
    }
    defaults().setObject(withoutNulls(record), kMemberRecordKey);
}

bool isOwnHost(const std::string& address) { return isOwnOrigin(address); }

std::optional<std::string> appendMemberToken(const std::string& address, const std::string& memberId)
{
    if (!NSURL::URLWithString(address)) return std::nullopt;
    // Leaving before the cipher runs keeps the member's token out of addresses on foreign origins.
    if (!isOwnHost(address)) return address;
    // Upper-case hex needs no percent-escaping, so the token can be joined to the query as plain
    // text.
    const std::string token = TQ3DESEncrypt::encrypt(memberId, requestKey());
    // The token joins the query; a fragment stays at the end.
    const std::size_t hash = address.find('#');
    // With no '#', find gives npos and substr(0, npos) copies the whole text.
    const std::string beforeFragment = address.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? std::string() : address.substr(hash);
    // For example "page" becomes "page?uid=T" and "page?x=1#top" becomes "page?x=1&uid=T#top". The
    // search covers the part before the fragment, so a '?' standing after the '#' does not count
    // as the start of a query.
    const std::string text =
        beforeFragment + (beforeFragment.find('?') == std::string::npos ? "?uid=" : "&uid=") + token + fragment;
    // The joined text is parsed again, and the caller gets the absolute text of that parsed
    // address.
    auto url = NSURL::URLWithString(text);
    if (!url) return std::nullopt;
    return url->absoluteString();
}

}  // namespace nw::api

namespace {

using nw::api::kIsLoginKey;
using nw::api::kMemberRecordKey;

// Returns whatever stands under the record key. It may hold no object, for instance after signOut,
// so test is_object() before looking up a key.
Json storedRecord() { return NSUserDefaults::standardUserDefaults().objectForKey(kMemberRecordKey); }

bool storedLoginFlag() { return NSUserDefaults::standardUserDefaults().boolForKey(kIsLoginKey); }

// Reads a whole number from the forms a field may arrive in. Text goes through strtoll, which
// takes the leading digits: "1" gives 1, "12abc" gives 12 and "yes" gives 0. A fraction is cut
// toward zero, so 1.9 gives 1. Null, arrays and objects give 0, which makes a missing "state"
// count as not accepted.
std::int64_t integerOf(const Json& value)
{
    // is_number() holds for integers too, so they are taken first; a detour through double would
    // lose digits above 2^53.
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number()) return static_cast<std::int64_t>(value.get<double>());
    if (value.is_string()) return std::strtoll(value.get<std::string>().c_str(), nullptr, 10);
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    return 0;
}

// Gives none for booleans, null, arrays and objects, so a caller can tell an unusable value from
// an empty text, which comes back as "".
std::optional<std::string> textOf(const Json& value)
{
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return nw::api::fieldText(value);
    return std::nullopt;
}

// A missing record, a missing key and a value that integerOf turns into 0 all read as false. So
// "0", "" and "no" are false, while 1, "2" and true are true.
bool recordFlag(const char* key)
{
    Json record = storedRecord();
    if (!record.is_object() || !record.contains(key)) return false;
    return integerOf(record[key]) != 0;
}

// Null when there is no application object or it has no key window. Casting a null pointer keeps
// it null, so one test by the caller covers both cases.
std::shared_ptr<UIView> keyWindow()
{
    auto application = UIApplication::sharedApplication();
    return application ? std::static_pointer_cast<UIView>(application->keyWindow()) : nullptr;
}

// Looks the window up at the moment of the call, so a message raised by a late reply appears over
// the window that is key by then. Without a window the text is dropped.
void tell(const std::string& text)
{
    if (auto window = keyWindow()) nw::makeToast(window, text, 1.0, nw::ToastPosition::center());
}

// The first record of a reply's "data", or null.
Json firstRecord(const Json& reply)
{
    // The order matters: "data" is touched only after checkData has accepted the reply, and
    // element 0 only after the list has proved not to be empty.
    if (!TQTool::checkData(reply) || reply["data"].empty()) return nullptr;
    // A first element that is no object becomes null, so callers can reject every unusable reply
    // with one is_object() test.
    return reply["data"][0].is_object() ? reply["data"][0] : Json();
}

}  // namespace

std::optional<std::string> nw::api::smsCodeIn(const Json& record)
{
    if (!record.is_object() || !record.contains("userid")) return std::nullopt;
    auto code = textOf(record["userid"]);
    // An empty text counts as no code, so a code that is returned holds at least one character.
    if (!code || code->empty()) return std::nullopt;
    return code;
}

// ---- TQUser

const nw::ModelSchema& TQUser::modelSchema()
{
    // Built on the first call and shared by later ones. The names are matched against the record's
    // keys, so they must keep the exact spelling and case, "itegral" and "Nolvet" included. A
    // field added to the class needs its own entry here to be filled.
    static const nw::ModelSchema schema("TQUser", nullptr, {
        nw::property("userid", &TQUser::userid), nw::property("userlevel", &TQUser::userlevel),
        nw::property("portrait", &TQUser::portrait), nw::property("usermobile", &TQUser::usermobile),
        nw::property("interview", &TQUser::interview), nw::property("noauditmsg", &TQUser::noauditmsg),
        nw::property("infopercent", &TQUser::infopercent), nw::property("groupname", &TQUser::groupname),
        nw::property("userbirthday", &TQUser::userbirthday), nw::property("maxintegral", &TQUser::maxintegral),
        nw::property("lastIp", &TQUser::lastIp), nw::property("realname", &TQUser::realname),
        nw::property("type", &TQUser::type), nw::property("isreporter", &TQUser::isreporter),
        nw::property("issmreporter", &TQUser::issmreporter), nw::property("state", &TQUser::state),
        nw::property("userage", &TQUser::userage), nw::property("Nolvet", &TQUser::Nolvet),
        nw::property("registerTime", &TQUser::registerTime), nw::property("email", &TQUser::email),
        nw::property("applyIp", &TQUser::applyIp), nw::property("priceNum", &TQUser::priceNum),
        nw::property("lastLoginTime", &TQUser::lastLoginTime), nw::property("usercity", &TQUser::usercity),
        nw::property("position", &TQUser::position), nw::property("useraddress", &TQUser::useraddress),
        nw::property("appshopstate", &TQUser::appshopstate), nw::property("itegral", &TQUser::itegral),
        nw::property("usersex", &TQUser::usersex), nw::property("userName", &TQUser::userName),
        nw::property("memberId", &TQUser::memberId), nw::property("honour", &TQUser::honour),
        nw::property("merchantid", &TQUser::merchantid), nw::property("msg", &TQUser::msg),
        nw::property("department", &TQUser::department), nw::property("isSigned", &TQUser::isSigned),
        nw::property("homeid", &TQUser::homeid),
        nw::property("isMemberOfHomeAccount", &TQUser::isMemberOfHomeAccount),
        nw::property("isHomeAccountMaster", &TQUser::isHomeAccountMaster),
        nw::property("HomeGold", &TQUser::HomeGold),
    });
    return schema;
}

bool TQUser::isLogin() { return storedLoginFlag(); }

std::shared_ptr<TQUser> TQUser::sharedUser()
{
    // The flag decides before the record is read, so a record left without the flag does not show
    // here, unlike in RQUser::share. Callers must be ready for null, which means the flag is set
    // but no record object is stored.
    if (!isLogin()) return std::make_shared<TQUser>();
    Json record = storedRecord();
    if (!record.is_object()) return nullptr;
    return nw::modelOfDictionary<TQUser>(record);
}

void TQUser::logOut() { nw::api::signOut(); }

std::optional<std::string> TQUser::webURl(const std::string& address)
{
    auto user = sharedUser();
    // A null user gets the same empty id as a guest, whose new object has an empty userid.
    return nw::api::appendMemberToken(address, user ? user->userid : std::string());
}

// ---- UserInfoToolHB

bool UserInfoToolHB::userIsLogin() { return storedLoginFlag(); }

std::optional<Json> UserInfoToolHB::userLoginInfoDictionary()
{
    Json record = storedRecord();
    if (!record.is_object()) return std::nullopt;
    // The caller gets its own copy, so changing it leaves the store alone; saveUserInfo writes a
    // changed record back.
    return record;
}

// Reads the id out of the record, not from the separate kMemberIdKey entry. A "userid" that is
// neither text nor number also gives "".
std::string UserInfoToolHB::userLoginID()
{
    Json record = storedRecord();
    if (!record.is_object() || !record.contains("userid")) return "";
    return textOf(record["userid"]).value_or("");
}

// None stands for a missing record, a missing key or a value that is neither text nor number; an
// empty name comes back as an empty text.
std::optional<std::string> UserInfoToolHB::userName()
{
    Json record = storedRecord();
    if (!record.is_object() || !record.contains("userName")) return std::nullopt;
    return textOf(record["userName"]);
}

std::optional<std::string> UserInfoToolHB::userRealName()
{
    Json record = storedRecord();
    if (!record.is_object() || !record.contains("realname")) return std::nullopt;
    return textOf(record["realname"]);
}

bool UserInfoToolHB::userIsReport() { return recordFlag("isreporter"); }
bool UserInfoToolHB::userIsLittleReport() { return recordFlag("issmreporter"); }
// Any nonzero "type" counts, for example 1, 2 or "3".
bool UserInfoToolHB::userIsShops() { return recordFlag("type"); }
bool UserInfoToolHB::userIsMastersGuest() { return recordFlag("isMastersGuest"); }

// ---- RQUser

const nw::ModelSchema& RQUser::modelSchema()
{
    // Holds the TQUser names plus referralcode, minintegral and isMastersGuest. The two lists are
    // separate, so a new field meant for both classes has to be entered in both.
    static const nw::ModelSchema schema("RQUser", &RQModel::modelSchema(), {
        nw::property("referralcode", &RQUser::referralcode), nw::property("msg", &RQUser::msg),
        nw::property("userName", &RQUser::userName), nw::property("Nolvet", &RQUser::Nolvet),
        nw::property("priceNum", &RQUser::priceNum), nw::property("itegral", &RQUser::itegral),
        nw::property("userlevel", &RQUser::userlevel), nw::property("honour", &RQUser::honour),
        nw::property("portrait", &RQUser::portrait), nw::property("email", &RQUser::email),
        nw::property("interview", &RQUser::interview), nw::property("applyIp", &RQUser::applyIp),
        nw::property("registerTime", &RQUser::registerTime), nw::property("lastLoginTime", &RQUser::lastLoginTime),
        nw::property("lastIp", &RQUser::lastIp), nw::property("memberId", &RQUser::memberId),
        nw::property("groupname", &RQUser::groupname), nw::property("maxintegral", &RQUser::maxintegral),
        nw::property("minintegral", &RQUser::minintegral), nw::property("realname", &RQUser::realname),
        nw::property("usersex", &RQUser::usersex), nw::property("userbirthday", &RQUser::userbirthday),
        nw::property("userage", &RQUser::userage), nw::property("usercity", &RQUser::usercity),
        nw::property("useraddress", &RQUser::useraddress), nw::property("usermobile", &RQUser::usermobile),
        nw::property("type", &RQUser::type), nw::property("isreporter", &RQUser::isreporter),
        nw::property("issmreporter", &RQUser::issmreporter), nw::property("appshopstate", &RQUser::appshopstate),
        nw::property("noauditmsg", &RQUser::noauditmsg), nw::property("merchantid", &RQUser::merchantid),
        nw::property("infopercent", &RQUser::infopercent), nw::property("department", &RQUser::department),
        nw::property("position", &RQUser::position), nw::property("isSigned", &RQUser::isSigned),
        nw::property("isMastersGuest", &RQUser::isMastersGuest), nw::property("state", &RQUser::state),
        nw::property("userid", &RQUser::userid), nw::property("homeid", &RQUser::homeid),
        nw::property("isMemberOfHomeAccount", &RQUser::isMemberOfHomeAccount),
        nw::property("isHomeAccountMaster", &RQUser::isHomeAccountMaster),
        nw::property("HomeGold", &RQUser::HomeGold),
    });
    return schema;
}

const nw::ModelSchema& QJUser::modelSchema()
{
    // Adds no properties of its own and names the RQUser schema as its parent.
    static const nw::ModelSchema schema("QJUser", &RQUser::modelSchema(), {});
    return schema;
}

std::shared_ptr<RQUser> RQUser::share()
{
    Json record = storedRecord();
    // An empty object stands in for a missing record. signIn and encryptUserURL use the result
    // without a null test, so this must keep returning an object.
    return nw::modelOfDictionary<RQUser>(record.is_object() ? record : Json::object());
}

bool RQUser::isLogin() { return storedLoginFlag(); }

std::optional<Json> RQUser::userInfo() { return UserInfoToolHB::userLoginInfoDictionary(); }

// Stores the record first and the flag second, then saves both with one synchronize(). Unlike
// signOut it posts no login notification.
void RQUser::saveUserInfo(const Json& record)
{
    nw::api::storeMemberRecord(record);
    NSUserDefaults::standardUserDefaults().setBool(true, kIsLoginKey);
    NSUserDefaults::standardUserDefaults().synchronize();
}

void RQUser::logout() { nw::api::signOut(); }

// Reads the whole record, replaces one value and writes it back, so the other fields survive. The
// amount is kept as the text given. Call it only while a member is signed in, because saveUserInfo
// also sets the login flag.
void RQUser::changeMoney(const std::string& money)
{
    Json record = storedRecord();
    if (!record.is_object()) record = Json::object();
    record["priceNum"] = money;
    saveUserInfo(record);
}

void RQUser::getSMSCode(const Json& parameters, std::function<void(bool sent, std::optional<std::string> code)> block)
{
    // The callback captures this window, so the activity toast is hidden where it was shown even
    // if another window has become key meanwhile.
    auto window = keyWindow();
    if (window) nw::makeToastActivity(window);
    HHTTPRequest::getParameters(
        parameters, "set.sms.sendcode",
        [window, block = std::move(block)](const Json& reply, const std::optional<nw::HttpError>& error) {
            if (window) nw::hideToastActivity(window);
            // A transport error and a reply without a usable first record both end as a null
            // record and share the failure path below.
            Json record = error ? Json() : firstRecord(reply);
            // The object test comes first because value() looks up a key. integerOf lets a "state"
            // of "1" pass as well as 1.
            if (!record.is_object() || integerOf(record.value("state", Json())) != 1) {
                tell("获取验证码失败");
                if (block) block(false, std::nullopt);
                return;
            }
            // Success is reported even when the reply carried no code, so callers must judge the
            // two values separately.
            if (block) block(true, nw::api::smsCodeIn(record));
            if (auto msg = textOf(record.value("msg", Json()))) tell(*msg);
        });
}

void RQUser::signIn(std::function<void(std::optional<std::string> score, bool success)> block)
{
    // Without a stored record the userid is empty, and the call goes out with an empty UserID.
    HHTTPRequest::getParameters(
        {{"UserID", share()->userid}}, "set.member.signrecord",
        [block = std::move(block)](const Json& reply, const std::optional<nw::HttpError>&) {
            Json record = firstRecord(reply);
            // The error argument is not looked at: with no usable first record the state is 0,
            // which leads to the general failure message.
            const std::int64_t state = record.is_object() ? integerOf(record.value("state", Json())) : 0;
            if (state == 1) {
                if (block) block(textOf(record.value("SignInScore", Json())), true);
                if (auto msg = textOf(record.value("msg", Json()))) tell(*msg);
                return;
            }
            // For -1 the reply's own "msg" is shown, or an empty text when it has none; other
            // states, such as 0 or 2, get the fixed text.
            if (state == -1) tell(textOf(record.value("msg", Json())).value_or(""));
            else tell("签到失败");
            if (block) block(std::nullopt, false);
        });
}

void RQUser::postPicture(const nw::RequestLayer::Picture& picture, int postType,
                         std::function<void(std::vector<std::shared_ptr<RQPictureModel>>, std::optional<nw::HttpError>)>
                             block)
{
    // The two Picture types are distinct and the data is carried over by position: JPEG first, PNG
    // second.
    HHTTPRequest::Picture upload{picture.JPEGRepresentation, picture.PNGRepresentation};
    HHTTPRequest::postPicture(upload, postType,
                              [block = std::move(block)](const Json& reply, const std::optional<nw::HttpError>& error) {
                                  // Calling an empty std::function throws, so a caller that passed
                                  // no block is served here.
                                  if (!block) return;
                                  if (error) return block({}, error);
                                  // A reply that is no object or has no "data" is converted as an
                                  // empty array, and the block is then called without an error.
                                  Json records = reply.is_object() ? reply.value("data", Json::array()) : Json::array();
                                  block(RQModel::jsonModel<RQPictureModel>(records), std::nullopt);
                              });
}

std::optional<std::string> RQUser::encryptUserURL(const std::string& address)
{
    // share() does not consult the login flag, so it is tested here; otherwise a record left
    // without the flag would still lend its id.
    const std::string memberId = isLogin() ? share()->userid : std::string("-10000");
    return nw::api::appendMemberToken(address, memberId);
}
