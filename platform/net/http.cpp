/*
 * Reads and replaces headers, derives call names, media types and file names, hands requests to
 * the installed transport, and assembles multipart bodies. Lookups go through headerValue(), which
 * ignores case and prefers the last entry. Sending goes through httpTransport(), which reads one
 * process-wide slot under transportMutex and lets go of the lock before the transport runs.
 * MultipartFormData gathers its parts in parts_ in the order of the append calls, and body() adds
 * the closing boundary to a copy.
 */
#include "platform/net/http.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/net/url.hpp"

namespace nw {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The casts keep bytes above 127 from reaching tolower as negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::mutex transportMutex;
// A function-local static is built on first use, so the slot works even during another file's
// static initialisation. Hold transportMutex while using the reference.
std::shared_ptr<HttpTransport>& transportSlot()
{
    static std::shared_ptr<HttpTransport> transport;
    return transport;
}

}  // namespace

std::string headerValue(const HeaderList& headers, std::string_view name)
{
    // Searching from the back makes the last of several equal names win.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (sameName(it->first, name)) return it->second;
    }
    return "";
}

void HttpRequest::setHeader(std::string name, std::string value)
{
    // Drops every spelling of the name, then appends: setting "Accept" over an existing "accept"
    // leaves one entry, now last.
    std::erase_if(headers, [&](const auto& h) { return sameName(h.first, name); });
    headers.emplace_back(std::move(name), std::move(value));
}

std::string HttpRequest::callName() const
{
    if (auto u = NSURL::URLWithString(url)) {
        for (const auto& [name, value] : u->queryItems()) {
            if (name == "Method") return value;
        }
    }
    // Reached only when the query has no Method, so the query wins over the body. Matching just
    // the start also accepts a type followed by "; charset=utf-8".
    if (header("Content-Type").find("application/x-www-form-urlencoded") == 0) {
        for (const auto& [name, value] : parseQuery(body, true)) {
            if (name == "Method") return value;
        }
    }
    return "";
}

std::string HttpRequest::host() const
{
    auto u = NSURL::URLWithString(url);
    return u ? u->host() : "";
}

std::string HttpResponse::mimeType() const
{
    std::string type = header("Content-Type");
    // "Text/HTML ; charset=utf-8" is cut to "Text/HTML ", then trimmed and lowered to "text/html".
    // Without a semicolon, find gives npos and the whole value stays.
    type = type.substr(0, type.find(';'));
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back()))) type.pop_back();
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type;
}

std::string HttpResponse::suggestedFilename() const
{
    std::string disposition = header("Content-Disposition");
    auto at = disposition.find("filename=");
    if (at != std::string::npos) {
        // 9 is the length of "filename=". For example, attachment; filename="a/b.png" loses its
        // quotes here and its folder below, leaving b.png.
        std::string name = disposition.substr(at + 9);
        name = name.substr(0, name.find(';'));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        // Only the last component: a server must not choose where a file goes.
        auto slash = name.find_last_of("/\\");
        if (slash != std::string::npos) name = name.substr(slash + 1);
        // A name that ends in a slash is empty by now; it and the dot names fall through to the
        // address.
        if (!name.empty() && name != "." && name != "..") return name;
    }
    if (auto u = NSURL::URLWithString(url)) {
        std::string last = u->lastPathComponent();
        if (!last.empty() && last != "/" && last != "." && last != ".." && last.find('/') == std::string::npos) {
            return last;
        }
    }
    // The last resort, so callers get a non-empty name.
    return "Unknown";
}

std::shared_ptr<HttpTransport> httpTransport()
{
    std::lock_guard lock(transportMutex);
    auto& slot = transportSlot();
    // Created under the lock, so threads racing on the first call share one transport. Storing
    // null through setHttpTransport() makes the next call create the default again.
    if (!slot) slot = makeCurlTransport();
    // Returned by value: a caller's copy keeps its transport alive if another is installed
    // meanwhile.
    return slot;
}

void setHttpTransport(std::shared_ptr<HttpTransport> transport)
{
    std::lock_guard lock(transportMutex);
    transportSlot() = std::move(transport);
}

HttpResult sendSynchronousRequest(const HttpRequest& request) { return httpTransport()->send(request); }

std::shared_ptr<HttpTask> startRequest(HttpRequest request, HttpCompletion completion)
{
    return httpTransport()->start(std::move(request), std::move(completion));
}

namespace {

// A part's boundary line and the start of its disposition, up to the end of its name.
void openMultipartPart(std::string& parts, const std::string& boundary, std::string_view name)
{
    // Stops before the quote that closes the name, because a file part goes on with a filename and
    // a field does not; the callers write that quote.
    parts += "--" + boundary + "\r\n";
    parts += "Content-Disposition: form-data; name=\"";
    parts += name;
}

}  // namespace

void MultipartFormData::appendFile(std::string_view name, std::string_view filename, std::string_view contentType,
                                   std::string_view bytes)
{
    openMultipartPart(parts_, boundary_, name);
    parts_ += "\"; filename=\"";
    parts_ += filename;
    parts_ += "\"\r\n";
    parts_ += "Content-Type: ";
    parts_ += contentType;
    parts_ += "\r\n\r\n";
    parts_ += bytes;
    parts_ += "\r\n";
}

void MultipartFormData::appendField(std::string_view name, std::string_view value)
{
    openMultipartPart(parts_, boundary_, name);
    parts_ += "\"\r\n\r\n";
    parts_ += value;
    parts_ += "\r\n";
}

bool MultipartFormData::appendFileAtPath(std::string_view name, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The whole file is read before parts_ is touched, so a failed read leaves the body as it was.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    std::filesystem::path file(path);
    std::string extension = file.extension().string();
    // Lowered to match the table, so "A.PNG" is sent as image/png; an extension not listed keeps
    // the octet-stream default.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, const char*> types[] = {
        {".png", "image/png"},  {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
        {".mp4", "video/mp4"},  {".mov", "video/quicktime"}, {".wav", "audio/wav"},   {".mp3", "audio/mpeg"},
        {".txt", "text/plain"}, {".json", "application/json"},
    };
    std::string type = "application/octet-stream";
    for (const auto& [ext, mime] : types) {
        if (extension == ext) type = mime;
    }
    appendFile(name, file.filename().string(), type, bytes);
    return true;
}

std::string MultipartFormData::body(bool crlfAfterClosingBoundary) const
{
    // parts_ is left open, so more parts may be appended after a call and body() asked again.
    return parts_ + "--" + boundary_ + "--" + (crlfAfterClosingBoundary ? "\r\n" : "");
}

std::string MultipartFormData::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

}  // namespace nw
