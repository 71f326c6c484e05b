/*
 * Sends session calls to the mall base address: the two senders take the same path and differ in
 * the HTTP method, while the third function hands back a signed address instead of taking a reply
 * block.
 */
#include "api/requests/w_http_request.hpp"

#include "api/config/api_config.hpp"
#include "api/requests/session_call.hpp"

void WHTTPRequest::postParameters(const Json& parameters, const std::string& keyString, DataBlock block)
{
    nw::api::sendSessionCall(nw::api::mallAPIBase(), "POST", parameters, keyString, std::move(block));
}

void WHTTPRequest::getParameters(const Json& parameters, const std::string& keyString, DataBlock block)
{
    nw::api::sendSessionCall(nw::api::mallAPIBase(), "GET", parameters, keyString, std::move(block));
}

std::string WHTTPRequest::requestURL(const Json& parameters, const std::string& keyString)
{
    return nw::api::signedAddress(nw::api::mallAPIBase(), parameters, keyString);
}
