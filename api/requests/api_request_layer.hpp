#pragma once
// The foundation's envelope models send their calls through a request layer that they do not
// know; this is the client's one, built on the session-manager request class. The app registers
// it at launch (registerRequestLayer); tests register it or a scripted one of their own.
#include <memory>

#include "foundation/models/request_layer.hpp"

namespace nw::api {

class ApiRequestLayer final : public RequestLayer {
public:
    void postParameters(const Json& parameters, const std::string& keyString, DataBlock block) override;
    void getCacheParameters(const Json& parameters, const std::string& keyString, DataBlock block) override;
    void postPicture(const Picture& picture, int postType, DataBlock block) override;
};

// Makes an ApiRequestLayer the foundation's registered request layer.
void registerRequestLayer();

}  // namespace nw::api
