#pragma once
// What the envelope models need of the request layer that signs and sends server calls. The layer
// lives above the foundation; it registers itself here at launch (tests register a scripted one).
// Blocks run on the main queue with (reply, error): the parsed reply or null, and the error or none.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

namespace nw {

class RequestLayer {
public:
    using DataBlock = std::function<void(const Json& reply, const std::optional<HttpError>& error)>;

    // The encodings (bytes) of a picture to upload; the caller, which holds the picture, makes them.
    struct Picture {
        std::function<std::string(double quality)> JPEGRepresentation;
        std::function<std::string()> PNGRepresentation;
    };

    virtual ~RequestLayer() = default;
    // A signed POST of the call.
    virtual void postParameters(const Json& parameters, const std::string& keyString, DataBlock block) = 0;
    // A signed GET whose replies are kept; offline the kept reply is answered first, then the call
    // is sent anyway (so the block may run twice).
    virtual void getCacheParameters(const Json& parameters, const std::string& keyString, DataBlock block) = 0;
    // "set.picture.add" with the picture (type 1: JPEG at full quality; others: PNG).
    virtual void postPicture(const Picture& picture, int postType, DataBlock block) = 0;
};

// The registered layer, or null before one is registered.
std::shared_ptr<RequestLayer> requestLayer();
void setRequestLayer(std::shared_ptr<RequestLayer> layer);

}  // namespace nw
