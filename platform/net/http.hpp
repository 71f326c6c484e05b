#pragma once
// HTTP requests and replies, and the one transport every request goes through.
//
// The app installs the real transport (libcurl, the default); tests install a ScriptedTransport.
// Two ways to send:
//   - send(): blocks the calling thread until the reply, the time-out or a failure. It never
//     waits for the main run loop, so it works on the main thread while the loop is not turning
//     and on any background thread.
//   - start(): returns at once; the completion runs once on the main queue (a later turn),
//     also after cancel().
// A reply with any HTTP status is a reply (status and body); only a failure of the transfer
// itself (no network, no connection, time-out, cancellation) is an error.
//
// Bodies, and the bytes of the other network facilities, are raw bytes held in std::string.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nw {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Header lookup ignoring case; "" when absent.
std::string headerValue(const HeaderList& headers, std::string_view name);

// The most a reply body may hold once decoded (gzip and deflate are accepted): no reply of the
// paper's servers, no page and no picture comes near it. Downloads into files may hold more.
inline constexpr std::size_t kMaxReplyBodyBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxDownloadBodyBytes = 256 * 1024 * 1024;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // In the order set; a name set twice keeps its last value.
    HeaderList headers;
    std::string body;
    // Seconds for the whole exchange.
    double timeout = 60.0;
    // `NSURLRequestReloadIgnoringLocalCacheData`: there is no local cache in the transport, so it
    // is only recorded.
    bool ignoreLocalCache = false;
    // Sends the cookie store's cookies for the host and keeps the reply's Set-Cookie.
    bool handleCookies = true;
    // A longer body (after decoding) fails the transfer with DataLengthExceedsMaximum.
    std::size_t maxBodyBytes = kMaxReplyBodyBytes;

    void setHeader(std::string name, std::string value);
    std::string header(std::string_view name) const { return headerValue(headers, name); }
    // Method=..., from the query or from a form body; "" when the request carries none.
    std::string callName() const;
    std::string host() const;
};

struct HttpResponse {
    int status = 0;
    HeaderList headers;
    std::string body;
    // The address that answered (after redirects).
    std::string url;

    std::string header(std::string_view name) const { return headerValue(headers, name); }
    // The media type without parameters, lower case ("text/html").
    std::string mimeType() const;
    // From Content-Disposition's filename, else the last path component of the address.
    std::string suggestedFilename() const;
    bool isSuccess() const { return status >= 200 && status <= 299; }
};

// Failures of the transfer, with the phone's URL error codes.
struct HttpError {
    enum Code : int {
        Unknown = -1,
        Cancelled = -999,
        BadURL = -1000,
        TimedOut = -1001,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        ConnectionLost = -1005,
        NotConnectedToInternet = -1009,
        BadServerResponse = -1011,
        // The reply body is longer than the request allows (maxBodyBytes).
        DataLengthExceedsMaximum = -1103,
        // Outside the transfer: a reply the caller refused (status or content type).
        UnacceptableReply = -1016,
    };
    int code = Unknown;
    std::string description;
};

struct HttpResult {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;

    bool failed() const { return error.has_value(); }
    static HttpResult failure(HttpError::Code code, std::string description)
    {
        return HttpResult{std::nullopt, HttpError{code, std::move(description)}};
    }
};

using HttpCompletion = std::function<void(HttpResult)>;

// A request in flight.
class HttpTask {
public:
    virtual ~HttpTask() = default;
    // The completion then runs with a Cancelled error, unless the reply was already delivered.
    virtual void cancel() = 0;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResult send(const HttpRequest& request) = 0;
    virtual std::shared_ptr<HttpTask> start(HttpRequest request, HttpCompletion completion) = 0;
};

// The transport of the process (thread-safe). By default the libcurl transport.
std::shared_ptr<HttpTransport> httpTransport();
void setHttpTransport(std::shared_ptr<HttpTransport> transport);
std::shared_ptr<HttpTransport> makeCurlTransport();

// Shorthands through the installed transport.
HttpResult sendSynchronousRequest(const HttpRequest& request);
std::shared_ptr<HttpTask> startRequest(HttpRequest request, HttpCompletion completion);

// A multipart/form-data body built exactly as the caller lays it out:
//   --B CRLF
//   Content-Disposition: form-data; name="N"[; filename="F"] CRLF
//   [Content-Type: T CRLF]
//   CRLF
//   <bytes> CRLF
// for each part, then --B-- (followed by CRLF only when asked).
class MultipartFormData {
public:
    explicit MultipartFormData(std::string boundary) : boundary_(std::move(boundary)) {}
    void appendFile(std::string_view name, std::string_view filename, std::string_view contentType,
                    std::string_view bytes);
    void appendField(std::string_view name, std::string_view value);
    // A file part from a file: file name from its last component, content type from its
    // extension. Returns false, appending nothing, when the file cannot be read.
    bool appendFileAtPath(std::string_view name, const std::string& path);
    std::string body(bool crlfAfterClosingBoundary = false) const;
    // "multipart/form-data; boundary=B"
    std::string contentType() const;
    const std::string& boundary() const { return boundary_; }

private:
    std::string boundary_;
    std::string parts_;
};

}  // namespace nw
