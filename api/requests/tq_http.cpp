/*
 * Builds a signed sign-on address and leaves it in the user defaults instead of sending it. The
 * parameters are encrypted into Params, signed together with the call name, joined into a query
 * and appended to the sign-on page. The result travels through the single default "BBSURL", so
 * each call replaces the address of the one before.
 */
#include "api/requests/tq_http.hpp"

#include "api/cipher/request_signing.hpp"
#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/request_support.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"

Json TQHTTP::setUserLogin(const Json& parameters)
{
    Json copy = parameters.is_object() ? parameters : Json::object();
    copy["Method"] = "set.user.login";
    requestForPostWithbodyDictionary(copy, true, true);
    return Json::object();
}

Json TQHTTP::requestForPostWithbodyDictionary(const Json& parameters, bool DESencypt, bool sign)
{
    Json copy = parameters.is_object() ? parameters : Json::object();
    const std::string callName = copy.contains("Method") ? nw::api::fieldText(copy["Method"]) : std::string();
    Json fields = {{"Method", callName}};
    // The call name travels in its own field, and a picture is dropped here, so neither ends up in
    // the encrypted Params.
    copy.erase("Method");
    copy.erase("img");
    const std::string key = nw::api::requestKey();
    if (DESencypt) fields["Params"] = nw::uppercaseString(TQ3DESEncrypt::encrypt(nw::api::compactJson(copy), key));
    // Signing has to follow encryption because the signature covers the uppercased Params text as
    // it stands in the field. Without encryption there is no Params, and the signature is made
    // from the key and call name.
    if (sign) {
        std::optional<std::string> params;
        if (fields.contains("Params")) params = fields["Params"].get<std::string>();
        fields["Sign"] = nw::api::signature(key, callName, params);
    }
    requestForPostWithURLString_bodyDictionary_withStore(nw::api::forumSignOnPage(), fields, true);
    return Json::object();
}

std::string TQHTTP::requestForPostWithURLString_bodyDictionary_withStore(const std::string& url, const Json& fields,
                                                                         bool store)
{
    return requestForPostWithURLString_bodyString_withStore(url, createPostURL(fields), store);
}

std::string TQHTTP::requestForPostWithURLString_bodyString_withStore(const std::string& url, const std::string& body,
                                                                     bool)
{
    // Nothing is put between the two, so `url` has to end where the first field may begin.
    std::string address = url + body;
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(address, "BBSURL");
    defaults.synchronize();
    return address;
}

std::string TQHTTP::createPostURL(const Json& fields) { return nw::api::joinFields(fields); }
