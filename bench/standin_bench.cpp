// The stand-in reading what a client sends, over loopback HTTP:
//   StandinUpload32000Parts       a multipart body of 32,000 form fields, sent and answered
//   StandinUpload32000PartsFloor  the same number of bytes in one field, sent and answered
// The floor is the same call with the same body size: what is left above it is the reading of the
// parts themselves.
//   StandinOrder100Entries        the largest mall order the app sends: 100 entries (the 50 goods
//                                 and options of 25 goods, each twice), priced and kept
//   StandinOrder100EntriesFloor   an order of one entry, priced and kept
// Each pass orders another quantity, so that each is a new order and not the unpaid one again.
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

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
        return post(url_, std::string("Content-Type: multipart/form-data; boundary=") + kBoundary, body);
    }
    // A mall order of these goods by the fixture member, as a form; false unless it was taken.
    bool order(const std::string& products)
    {
        const std::string key = standin::requestKeyFromEnvironment();
        const std::string url = server_.address() + "mall?Method=set.onlineshop.createorder&Sign=" +
                                standin::expectedSign(key, "set.onlineshop.createorder", std::nullopt);
        char* escaped = curl_easy_escape(curl_, products.c_str(), static_cast<int>(products.size()));
        const std::string body = std::string("userid=10086&products=") + escaped;
        curl_free(escaped);
        return post(url, "Content-Type: application/x-www-form-urlencoded", body) &&
               reply_.find("\"orderid\"") != std::string::npos;
    }

private:
    bool post(const std::string& url, const std::string& type, const std::string& body)
    {
        std::string& reply = reply_;
        reply.clear();
        curl_slist* headers = curl_slist_append(nullptr, type.c_str());
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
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

    standin::StandinServer server_;
    std::string url_;
    std::string reply_;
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

// An order's "products": the 100 entries, or the one; the first entry `quantity` pieces.
std::string orderProducts(bool hundred, long long quantity)
{
    Json entries = Json::array();
    for (int round = 0; round < (hundred ? 2 : 1); ++round) {
        for (int goods = 101; goods <= (hundred ? 125 : 101); ++goods) {
            // 101 offers "12-40" and "12-41", 102 "7" and "8", goods N above them "N1" and "N2".
            std::string first = std::to_string(goods * 10 + 1), second = std::to_string(goods * 10 + 2);
            if (goods == 101) first = "12-40", second = "12-41";
            if (goods == 102) first = "7", second = "8";
            for (const auto& sku : hundred ? std::vector<std::string>{first, second} : std::vector<std::string>{first})
                entries.push_back(Json{{"productid", std::to_string(goods)}, {"skuid", sku}, {"quetity", "1"}});
        }
    }
    entries[0]["quetity"] = std::to_string(quantity);
    return entries.dump();
}

void placeOrders(benchmark::State& state, bool hundred)
{
    UploadTarget target;
    if (!target.ok()) return state.SkipWithError("the stand-in did not start");
    long long pass = 0;
    for (auto _ : state) {
        // Another quantity each pass (the line of the first entry takes two of them).
        if (!target.order(orderProducts(hundred, 1 + pass++ % 400)))
            return state.SkipWithError("the stand-in did not take the order");
    }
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
    add("StandinOrder100Entries", [](benchmark::State& state) {
        placeOrders(state, true);
    })->Unit(benchmark::kMillisecond);
    add("StandinOrder100EntriesFloor", [](benchmark::State& state) {
        placeOrders(state, false);
    })->Unit(benchmark::kMillisecond);
}

}  // namespace nw::bench
