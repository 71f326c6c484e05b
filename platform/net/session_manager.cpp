/*
 * Builds form-encoded or multipart requests, hands them to startRequest and turns each result into
 * a success or a failure call. The GET and POST variants all end in run(), whose completion checks
 * the transport error, the status, the content type and then the JSON, stopping at the first that
 * fails. Small bodies are parsed inside the completion; large ones go to a global queue and return
 * to the main queue for the callbacks.
 */
#include "platform/net/session_manager.hpp"

#include <atomic>
#include <cctype>
#include <cstdio>

#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/net/url.hpp"

namespace nw {

namespace {

std::string nextBoundary()
{
    // Atomic, so that forms built at the same moment on different threads still get different
    // boundaries.
    static std::atomic<unsigned long long> counter{0};
    char text[40];
    // Eleven characters of prefix, sixteen hex digits and the terminator make 28 bytes, which fit
    // in 40. The first boundary ends in 0000000000000001.
    std::snprintf(text, sizeof text, "Boundary+NW%016llX", ++counter);
    return text;
}

bool onlySpace(const std::string& body)
{
    for (char c : body) {
        // The cast is needed because isspace is undefined for negative values, which bytes from
        // 0x80 up become where char is signed.
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Replies from this size on are read on a background queue, so that the main loop keeps turning.
constexpr std::size_t kBackgroundReadBytes = 256 * 1024;

// The JSON of a reply body (null for blanks), or the error that refuses it.
std::optional<HttpError> readReply(const std::string& body, Json& reply)
{
    // A blank body is no error: `reply` is left untouched, so the caller's fresh Json stays null.
    if (onlySpace(body)) return std::nullopt;
    bool tooDeep = false;
    auto parsed = NSJSONSerialization::JSONObjectWithData(body, &tooDeep);
    // Tested before the parse result, so that too much depth gets its own message and not the
    // general "not JSON" one.
    if (tooDeep) {
        NSLog("Reply refused: it nests deeper than %zu levels", kMaxJsonDepth);
        return HttpError{HttpError::UnacceptableReply, "The reply nests too deep."};
    }
    if (!parsed) return HttpError{HttpError::UnacceptableReply, "The reply is not JSON."};
    reply = std::move(*parsed);
    return std::nullopt;
}

}  // namespace

// GET, HEAD and DELETE carry the parameters in the query, any other method in a form body. The
// comparison is case-sensitive: "get" would take the body branch.
HttpRequest SessionManager::requestWithMethod(const std::string& method, const std::string& url,
                                              const Json& parameters) const
{
    HttpRequest request;
    request.method = method;
    request.timeout = timeoutInterval;
    std::string query = formEncode(parameters);
    if (method == "GET" || method == "HEAD" || method == "DELETE") {
        request.url = appendingQuery(url, query);
    } else {
        request.url = url;
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        request.body = query;
    }
    return request;
}

std::shared_ptr<HttpTask> SessionManager::GET(const std::string& url, const Json& parameters, Success success,
                                              Failure failure)
{
    return run(requestWithMethod("GET", url, parameters), std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> SessionManager::POST(const std::string& url, const Json& parameters, Success success,
                                               Failure failure)
{
    return run(requestWithMethod("POST", url, parameters), std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> SessionManager::POST(const std::string& url, const Json& parameters,
                                               const std::function<void(MultipartFormData&)>& build,
                                               Success success, Failure failure)
{
    MultipartFormData form(nextBoundary());
    // Parameters that are not an object, null included, add no fields.
    if (parameters.is_object()) {
        for (const auto& [name, value] : parameters.items()) {
            // Strings go in without quotes, other values as their JSON text: "a" is sent as a, 5
            // as 5 and true as true.
            form.appendField(name, value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    if (build) build(form);
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.timeout = timeoutInterval;
    request.body = form.body(true);
    request.setHeader("Content-Type", form.contentType());
    // Has to follow the final body, since the length is taken from it.
    request.setHeader("Content-Length", std::to_string(request.body.size()));
    return run(std::move(request), std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> SessionManager::run(HttpRequest request, Success success, Failure failure) const
{
    // The completion captures copies of the settings and not `this`, so the manager may be changed
    // or destroyed while the request runs.
    auto accepted = acceptableContentTypes;
    auto decoding = replyDecoding;
    return startRequest(std::move(request), [accepted, decoding, success, failure](HttpResult result) {
        auto fail = [&](const std::optional<HttpResponse>& response, HttpError error) {
            if (failure) failure(response, error);
        };
        // From here on the code relies on a result without an error holding a response.
        if (result.error) return fail(std::nullopt, *result.error);
        const HttpResponse& response = *result.response;
        if (!response.isSuccess()) {
            return fail(response, HttpError{HttpError::BadServerResponse,
                                            "Request failed: status " + std::to_string(response.status)});
        }
        Json reply;
        if (decoding == ReplyDecoding::Json) {
            if (!accepted.count(response.mimeType())) {
                return fail(response, HttpError{HttpError::UnacceptableReply,
                                                "Request failed: unacceptable content-type: " + response.mimeType()});
            }
            // A body of 262143 bytes is still parsed inline; one of 262144 goes to the background.
            if (response.body.size() >= kBackgroundReadBytes) {
                // Moving the response leaves `response` referring to an emptied object, so nothing
                // below may use it and this branch has to return. The shared pointer keeps the
                // body alive across both queue hops without copying it.
                auto held = std::make_shared<HttpResponse>(std::move(*result.response));
                dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [held, success, failure] {
                    auto read = std::make_shared<Json>();
                    auto error = readReply(held->body, *read);
                    dispatch_async(dispatch_get_main_queue(), [held, read, error, success, failure] {
                        if (error) {
                            if (failure) failure(*held, *error);
                        } else if (success) {
                            success(*held, *read);
                        }
                    });
                });
                return;
            }
            if (auto error = readReply(response.body, reply)) return fail(response, *error);
        }
        // With raw decoding `reply` was never assigned and is passed as null.
        if (success) success(response, reply);
    });
}

}  // namespace nw
