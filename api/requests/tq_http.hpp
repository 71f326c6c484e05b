#pragma once
// The forum's sign-on address: the sign-on page followed by the signed fields of
// "set.user.login", whose Params carry the forum parameters ("api_key", "api_secret",
// "user_name", "back_url"). It is stored under the user default "BBSURL" for the forum screens;
// nothing is sent.
#include <string>

#include "platform/core/json.hpp"

class TQHTTP {
public:
    // Builds and stores the address for these forum parameters; answers an empty dictionary.
    static Json setUserLogin(const Json& parameters);
    // Builds the signed field table of the parameters (which hold "Method") and stores the address;
    // an empty dictionary.
    static Json requestForPostWithbodyDictionary(const Json& parameters, bool DESencypt, bool sign);
    static std::string requestForPostWithURLString_bodyDictionary_withStore(const std::string& url, const Json& fields,
                                                                            bool store);
    // `url` followed by the joined text, after storing it under "BBSURL" (the store flag is unused).
    static std::string requestForPostWithURLString_bodyString_withStore(const std::string& url, const std::string& body,
                                                                        bool store);
    static std::string createPostURL(const Json& fields);
};
