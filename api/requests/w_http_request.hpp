#pragma once
// The mall request class: the session-manager calls of HHTTPRequest sent to the mall API base
// address ("<mall root>?", no "/" before the "?"). No reply database.
#include <string>
#include <string_view>

#include "api/requests/h_http_request.hpp"

class WHTTPRequest {
public:
    using DataBlock = HHTTPRequest::DataBlock;

    static void postParameters(const Json& parameters, const std::string& keyString, DataBlock block);
    static void getParameters(const Json& parameters, const std::string& keyString, DataBlock block);
    static std::string requestURL(const Json& parameters, const std::string& keyString);
    static std::string encrypyEDS(const Json& parameters) { return HHTTPRequest::encrypyEDS(parameters); }
    static std::string encryptMD5(std::string_view text) { return HHTTPRequest::encryptMD5(text); }
    static std::string createPostURL(const Json& fields) { return HHTTPRequest::createPostURL(fields); }
};
