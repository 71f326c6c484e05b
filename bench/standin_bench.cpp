// The stand-in reading what a client sends, over loopback HTTP:
//   StandinUpload32000Parts       a multipart body of 32,000 form fields, sent and answered
//   StandinUpload32000PartsFloor  the same number of bytes in one field, sent and answered
// The floor is the same call with the same body size: what is left above it is the reading of the
// parts themselves.
#include <curl/curl.h>

#include <memory>
#include <string>

#include "bench/bench_support.hpp"
#include "standin/server.hpp"
#include "standin/signed_fields.hpp"

namespace nw::bench {

namespace {

constexpr int kParts = 32000;
constexpr const char* kBoundary = "bench-upload-boundary";

std::size_t collect(char* data, std::size_t size, std::size_t count, void* into)
{
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

// A stand-in of its own and a signed call's address; one connection kept for every post.
class UploadTarget {
public:
    UploadTarget() : server_(standin::StandinServer::Options{})
    {
        if (!server_.start()) return;
        const std::string key = standin::requestKeyFromEnvironment();
        url_ = server_.address() +
               "?Method=get.news.list&Sign=" + standin::expectedSign(key, "get.news.list", std::nullopt);
        curl_ = curl_easy_init();
    }
    ~UploadTarget()
    {
        if (curl_) curl_easy_cleanup(curl_);
        server_.stop();
    }
    UploadTarget(const UploadTarget&) = delete;
    UploadTarget& operator=(const UploadTarget&) = delete;

    bool ok() const { return curl_ != nullptr; }
    // Posts the body; false unless the stand-in answered 200.
    bool post(const std::string& body)
    {
        std::string reply;
        const std::string type = std::string("Content-Type: multipart/form-data; boundary=") + kBoundary;
        curl_slist* headers = curl_slist_append(nullptr, type.c_str());
        curl_easy_setopt(curl_, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        const bool sent = curl_easy_perform(curl_) == CURLE_OK;
        curl_slist_free_all(headers);
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        // The stand-in records each call: forgotten, so that every pass starts alike.
        server_.clearCalls();
        server_.clearRequests();
        return sent && status == 200;
    }

private:
    standin::StandinServer server_;
    std::string url_;
    CURL* curl_ = nullptr;
};

std::string part(const std::string& name, const std::string& value)
{
    return std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n";
}

std::string manyParts()
{
    std::string body;
    for (int i = 0; i < kParts; ++i) body += part("field" + std::to_string(i), "x");
    return body + "--" + kBoundary + "--";
}

// One part as large as all of those.
std::string onePart()
{
    const std::size_t size = manyParts().size();
    const std::string frame = part("field", "") + "--" + kBoundary + "--";
    return part("field", std::string(size - frame.size(), 'x')) + "--" + kBoundary + "--";
}

void sendBody(benchmark::State& state, const std::string& body)
{
    UploadTarget target;
    if (!target.ok()) return state.SkipWithError("the stand-in did not start");
    for (auto _ : state) {
        if (!target.post(body)) return state.SkipWithError("the stand-in did not answer the upload");
    }
    state.counters["bytes"] = static_cast<double>(body.size());
}

}  // namespace

void registerStandinBenchmarks()
{
    add("StandinUpload32000Parts", [](benchmark::State& state) {
        sendBody(state, manyParts());
    })->Unit(benchmark::kMillisecond);
    add("StandinUpload32000PartsFloor", [](benchmark::State& state) {
        sendBody(state, onePart());
    })->Unit(benchmark::kMillisecond);
}

}  // namespace nw::bench
