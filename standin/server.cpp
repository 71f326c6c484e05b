#include "standin/server.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "api/config/api_config.hpp"
#include "platform/net/url.hpp"
#include "standin/push_server.hpp"
#include "standin/signed_fields.hpp"

namespace nw::standin {

namespace {


const char* kJsonType = "application/json; charset=utf-8";

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A call name is three or so dot-separated words; anything else never names a fixture file.
bool isPlainCallName(const std::string& name)
{
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    }
    return name.find("..") == std::string::npos;
}

}  // namespace

std::string requestKeyFromEnvironment()
{
    const char* value = std::getenv("NEARWELL_REQUEST_KEY");
    return value && *value ? value : api::kConfiguredRequestKey;
}

std::filesystem::path defaultDataFolder() { return NEARWELL_STANDIN_DATA_DIR; }

struct StandinServer::Impl {
    Options options;
    httplib::Server http;
    PushServer pushServer;
    std::thread thread;
    std::uint16_t port = 0;
    mutable std::mutex mutex;
    std::vector<Json> calls;
    std::map<std::pair<std::string, std::string>, Json> scripted;

    void answerCall(const std::string& api, const httplib::Request& req, httplib::Response& res);
    void routes();
};

void StandinServer::Impl::answerCall(const std::string& api, const httplib::Request& req, httplib::Response& res)
{
    // Fields from the query and from a form body, in that order; the first of a name counts.
    std::vector<std::pair<std::string, std::string>> fields;
    if (auto q = req.target.find('?'); q != std::string::npos) fields = parseQuery(req.target.substr(q + 1), true);
    if (req.get_header_value("Content-Type").find("application/x-www-form-urlencoded") == 0) {
        for (auto& field : parseQuery(req.body, true)) fields.push_back(std::move(field));
    }
    std::optional<std::string> method, params, sign;
    Json plain = Json::object();
    for (const auto& [name, value] : fields) {
        if (name == "Method") {
            if (!method) method = value;
        } else if (name == "Params") {
            if (!params) params = value;
        } else if (name == "Sign") {
            if (!sign) sign = value;
        } else if (!plain.contains(name)) {
            plain[name] = value;
        }
    }
    Json files = Json::array();
    for (const auto& [field, file] : req.files) {
        files.push_back({{"name", file.name}, {"filename", file.filename}, {"contentType", file.content_type},
                         {"size", file.content.size()}});
    }
    Json call = {{"api", api},         {"httpMethod", req.method}, {"Method", method.value_or("")},
                 {"plain", plain},     {"files", files},          {"contentType", req.get_header_value("Content-Type")},
                 {"accepted", false}};

    auto reject = [&](int status, const std::string& error) {
        call["error"] = error;
        {
            std::lock_guard lock(mutex);
            calls.push_back(call);
        }
        res.status = status;
        res.set_content(Json{{"error", error}}.dump(), kJsonType);
    };

    if (!method || method->empty()) return reject(400, "no Method");
    if (!sign || !signMatches(options.requestKey, *method, params, *sign)) return reject(403, "Sign does not match");
    Json parameters = Json::object();
    if (params && !params->empty()) {
        auto decrypted = decryptParams(options.requestKey, *params);
        if (!decrypted) return reject(400, "Params cannot be read");
        parameters = *decrypted;
    }
    call["params"] = parameters;
    call["accepted"] = true;

    std::optional<std::string> body;
    {
        std::lock_guard lock(mutex);
        calls.push_back(call);
        if (auto it = scripted.find({api, *method}); it != scripted.end()) body = it->second.dump();
    }
    if (!body && isPlainCallName(*method)) body = readFile(options.dataFolder / api / (*method + ".json"));
    if (!body) body = Json{{"data", Json::array()}, {"error", "unknown call name " + *method}}.dump();
    res.status = 200;
    res.set_content(*body, kJsonType);
}

void StandinServer::Impl::routes()
{
    auto news = [this](const httplib::Request& req, httplib::Response& res) { answerCall("news", req, res); };
    auto mall = [this](const httplib::Request& req, httplib::Response& res) { answerCall("mall", req, res); };
    http.Get("/", news);
    http.Post("/", news);
    http.Get("/mall", mall);
    http.Post("/mall", mall);
    http.set_mount_point("/static", (options.dataFolder / "static").string());

    http.Get("/_standin/calls", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        res.set_content(Json(calls).dump(), kJsonType);
    });
    http.Delete("/_standin/calls", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        calls.clear();
        res.set_content("{}", kJsonType);
    });
    http.Post("/_standin/script", [this](const httplib::Request& req, httplib::Response& res) {
        Json reply = Json::parse(req.body, nullptr, false);
        std::string api = req.get_param_value("api");
        std::string name = req.get_param_value("Method");
        if (reply.is_discarded() || (api != "news" && api != "mall") || name.empty()) {
            res.status = 400;
            res.set_content(Json{{"error", "needs api=news|mall, Method and a JSON body"}}.dump(), kJsonType);
            return;
        }
        std::lock_guard lock(mutex);
        scripted[{api, name}] = reply;
        res.set_content("{}", kJsonType);
    });
    http.Post("/_standin/push", [this](const httplib::Request& req, httplib::Response& res) {
        std::size_t count = pushServer.broadcast(req.body);
        res.set_content(Json{{"clients", count}}.dump(), kJsonType);
    });
}

StandinServer::StandinServer(Options options) : impl_(std::make_unique<Impl>())
{
    impl_->options = std::move(options);
}

StandinServer::~StandinServer() { stop(); }

bool StandinServer::start()
{
    impl_->routes();
    if (impl_->options.port == 0) {
        int chosen = impl_->http.bind_to_any_port("127.0.0.1");
        if (chosen <= 0) return false;
        impl_->port = static_cast<std::uint16_t>(chosen);
    } else {
        if (!impl_->http.bind_to_port("127.0.0.1", impl_->options.port)) return false;
        impl_->port = impl_->options.port;
    }
    if (!impl_->pushServer.start(impl_->options.pushPort)) {
        impl_->http.stop();
        return false;
    }
    impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
    return true;
}

void StandinServer::stop()
{
    if (impl_->thread.joinable()) {
        impl_->http.stop();
        impl_->thread.join();
    }
    impl_->pushServer.stop();
}

std::uint16_t StandinServer::port() const { return impl_->port; }

std::uint16_t StandinServer::pushPort() const { return impl_->pushServer.port(); }

std::string StandinServer::address() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }

std::vector<Json> StandinServer::calls() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->calls;
}

void StandinServer::clearCalls()
{
    std::lock_guard lock(impl_->mutex);
    impl_->calls.clear();
}

void StandinServer::script(const std::string& api, const std::string& callName, Json reply)
{
    std::lock_guard lock(impl_->mutex);
    impl_->scripted[{api, callName}] = std::move(reply);
}

std::size_t StandinServer::push(const std::string& bytes) { return impl_->pushServer.broadcast(bytes); }

std::vector<std::string> StandinServer::pushReceived() const { return impl_->pushServer.received(); }

}  // namespace nw::standin
