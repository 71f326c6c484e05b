/*
 * Forwards the foundation's three kinds of request to the session-manager request class, keeping
 * no state of its own.
 */
#include "api/requests/api_request_layer.hpp"

#include "api/requests/h_http_request.hpp"

namespace nw::api {

void ApiRequestLayer::postParameters(const Json& parameters, const std::string& keyString, DataBlock block)
{
    HHTTPRequest::postParameters(parameters, keyString, std::move(block));
}

void ApiRequestLayer::getCacheParameters(const Json& parameters, const std::string& keyString, DataBlock block)
{
    HHTTPRequest::getCacheParameters(parameters, keyString, std::move(block));
}

void ApiRequestLayer::postPicture(const Picture& picture, int postType, DataBlock block)
{
    // The two Picture types are unrelated, so the encoders are copied across by position: JPEG
    // first, then PNG, as HHTTPRequest::Picture declares them.
    HHTTPRequest::Picture upload{picture.JPEGRepresentation, picture.PNGRepresentation};
    HHTTPRequest::postPicture(upload, postType, std::move(block));
}

void registerRequestLayer() { setRequestLayer(std::make_shared<ApiRequestLayer>()); }

}  // namespace nw::api
