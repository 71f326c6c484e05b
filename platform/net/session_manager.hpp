#pragma once
// A session manager for the newer request classes: parameters form-encoded (in the query of a
// GET, appended after any query the address has; as the body of a POST), a reply decoder (JSON
// accepted only with one of the acceptable content types, or raw bytes), a status check (only
// 200-299 succeed), and completions on the main queue. A new manager is cheap: make one per call.
// JSON replies nested deeper than nw::kMaxJsonDepth are refused (UnacceptableReply, with a console
// line); large ones are read on a background queue before the completion runs on main.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

namespace nw {

class SessionManager {
public:
    enum class ReplyDecoding { Json, Raw };

    static std::shared_ptr<SessionManager> manager() { return std::make_shared<SessionManager>(); }

    std::set<std::string> acceptableContentTypes{"application/json", "text/json", "text/javascript"};
    ReplyDecoding replyDecoding = ReplyDecoding::Json;
    double timeoutInterval = 60.0;

    // `reply`: the decoded JSON (null for an empty body, or with raw decoding; the bytes are in
    // response.body).
    using Success = std::function<void(const HttpResponse& response, const Json& reply)>;
    // Transport errors, statuses outside 200-299 (BadServerResponse) and replies that cannot be
    // decoded (UnacceptableReply); `response` is there when a reply came.
    using Failure = std::function<void(const std::optional<HttpResponse>& response, const HttpError& error)>;

    std::shared_ptr<HttpTask> GET(const std::string& url, const Json& parameters, Success success, Failure failure);
    std::shared_ptr<HttpTask> POST(const std::string& url, const Json& parameters, Success success, Failure failure);
    // A multipart POST: the parameters as form fields first, then the parts `build` appends; the
    // body ends with a line break after the closing boundary.
    std::shared_ptr<HttpTask> POST(const std::string& url, const Json& parameters,
                                   const std::function<void(MultipartFormData&)>& build, Success success,
                                   Failure failure);

    // The request a GET or POST would send.
    HttpRequest requestWithMethod(const std::string& method, const std::string& url, const Json& parameters) const;

private:
    std::shared_ptr<HttpTask> run(HttpRequest request, Success success, Failure failure) const;
};

}  // namespace nw
