#pragma once
// The signed session-manager call that the news and mall classes share, parameterised by the
// base address.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

namespace nw::api {

using SessionBlock = std::function<void(const Json& reply, const std::optional<HttpError>& error)>;

// "<base>Method=...&Params=...&Sign=..." with Params from the indented JSON of the parameters.
std::string signedAddress(const std::string& base, const Json& parameters, const std::string& callName);
// Sends a GET or POST to the signed address with the parameters beside it in plain form.
void sendSessionCall(const std::string& base, const std::string& method, const Json& parameters,
                     const std::string& callName, SessionBlock block);

}  // namespace nw::api
