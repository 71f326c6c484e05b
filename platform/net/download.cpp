/*
 * Fetches the content of an address, either as bytes in memory or as a file in a folder. The
 * blocking loader reads file addresses from disk and sends http and https ones as requests; its
 * asynchronous form runs it on a global queue and reports on the main queue. The folder download
 * starts its own request and writes the body once the whole reply is in memory.
 */
#include "platform/net/download.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/dispatch.hpp"
#include "platform/net/url.hpp"

namespace nw {

std::optional<std::string> dataWithContentsOfURL(const std::string& url, double timeout)
{
    auto parsed = NSURL::URLWithString(url);
    if (!parsed) return std::nullopt;
    if (parsed->isFileURL()) {
        std::ifstream in(parsed->path(), std::ios::binary);
        if (!in) return std::nullopt;
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return data;
    }
    if (parsed->scheme() != "http" && parsed->scheme() != "https") return std::nullopt;
    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    HttpResult result = sendSynchronousRequest(request);
    if (result.error) return std::nullopt;
    return std::move(result.response->body);
}

void loadDataWithContentsOfURL(const std::string& url, std::function<void(std::optional<std::string>)> completion)
{
    // The address and completion are captured by value, because both blocks run after this
    // function may have returned.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [url, completion] {
        auto data = dataWithContentsOfURL(url);
        dispatch_async(dispatch_get_main_queue(), [completion, data = std::move(data)]() mutable {
            if (completion) completion(std::move(data));
        });
    });
}

std::shared_ptr<HttpTask> downloadToFolder(
    HttpRequest request, std::filesystem::path folder,
    std::function<void(std::optional<std::filesystem::path>, std::optional<HttpError>)> completion)
{
    // A file to keep (a book, a video) may be larger than a reply.
    request.maxBodyBytes = std::max(request.maxBodyBytes, kMaxDownloadBodyBytes);
    // Failures are told apart in order: a transport error is passed on, an unsuccessful status
    // becomes UnacceptableReply, and a failed write becomes Unknown.
    return startRequest(std::move(request), [folder, completion](HttpResult result) {
        if (!completion) return;
        if (result.error) {
            completion(std::nullopt, result.error);
            return;
        }
        if (!result.response->isSuccess()) {
            completion(std::nullopt, HttpError{HttpError::UnacceptableReply,
                                               "status " + std::to_string(result.response->status)});
            return;
        }
        std::error_code error;
        // The error code keeps this from throwing; if the folder is missing afterwards, the file
        // does not open and the check below reports it.
        std::filesystem::create_directories(folder, error);
        auto path = folder / result.response->suggestedFilename();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(result.response->body.data(), static_cast<std::streamsize>(result.response->body.size()));
        // Closed before the check, because buffered bytes may fail to reach the disk only when
        // they are flushed here.
        out.close();
        if (!out) {
            completion(std::nullopt, HttpError{HttpError::Unknown, "cannot write " + path.string()});
            return;
        }
        completion(path, std::nullopt);
    });
}

}  // namespace nw
