#pragma once
// Raw downloads of bytes, as `dataWithContentsOfURL:` and the session's download task.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/net/http.hpp"

namespace nw {

// Blocks the calling thread. A "file://" address reads the file; an http(s) address gets the
// body of the reply whatever its status; none on a failure of the transfer or an unreadable file.
std::optional<std::string> dataWithContentsOfURL(const std::string& url, double timeout = 60.0);

// The same off the calling thread (a global queue); the completion runs on the main queue.
void loadDataWithContentsOfURL(const std::string& url, std::function<void(std::optional<std::string>)> completion);

// Downloads `request` and stores the body in `folder` under the server's suggested file name
// (its last path component only). The completion runs on the main queue with the stored path, or
// with the error (a status outside 200-299 is an UnacceptableReply error and stores nothing).
std::shared_ptr<HttpTask> downloadToFolder(
    HttpRequest request, std::filesystem::path folder,
    std::function<void(std::optional<std::filesystem::path> path, std::optional<HttpError> error)> completion);

}  // namespace nw
