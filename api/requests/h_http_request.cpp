/*
 * Signs calls to the news API, sends them and hands each parsed reply or error to a block. Every
 * address is built by signedAddress, which encrypts the parameters first and then digests the
 * result. Plain calls go through sendSessionCall, cached ones wrap the plain GET with a read
 * before and a write after, and uploads either use the client's multipart POST or build their own
 * request. The only state shared between calls is the reply database and the images folder.
 */
#include "api/requests/h_http_request.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "api/caches/cache_paths.hpp"
#include "api/caches/reply_database.hpp"
#include "api/cipher/fb_encryptor_des.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/request_support.hpp"
#include "api/requests/session_call.hpp"
#include "foundation/models/network_probes.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/text.hpp"
#include "platform/net/session_manager.hpp"

namespace nw::api {

namespace {

constexpr double kPictureTimeout = 10.0;
constexpr const char* kPictureBoundary = "AaB03x";

std::optional<std::string> readWholeFile(const std::string& path)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives none, which
    // callers treat as a failure, while an empty file gives "" and is still sent.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string contentTypeOfPath(const std::string& path)
{
    // Lower-casing first lets "clip.MOV" match ".mov" and give "video/quicktime"; a path without
    // an extension falls through to the generic type.
    std::string extension = lowercaseString(std::filesystem::path(path).extension().string());
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".gif") return "image/gif";
    if (extension == ".mp4") return "video/mp4";
    if (extension == ".mov") return "video/quicktime";
    return "application/octet-stream";
}

HttpError error(HttpError::Code code, std::string description) { return HttpError{code, std::move(description)}; }

// A new session manager of the client for one call, with the reply types the API answers in.
std::shared_ptr<SessionManager> jsonManager()
{
    auto manager = SessionManager::manager();
    manager->acceptableContentTypes = {"application/json", "text/json", "text/javascript", "text/plan", "text/html"};
    return manager;
}

// A multipart POST through the client (plain parameters as fields first, then the parts `build`
// appends), its reply read as raw bytes and then parsed: a 2xx reply gives (parsed or null, none),
// a failure (null, error).
void sendClientUpload(const std::string& address, const Json& fields,
                      const std::function<void(MultipartFormData&)>& build, SessionBlock block)
{
    auto manager = SessionManager::manager();
    // Raw decoding leaves the parsing to the success block below, so a 2xx reply whose body is not
    // JSON arrives as null without an error instead of as a failure.
    manager->replyDecoding = SessionManager::ReplyDecoding::Raw;
    manager->POST(
        address, fields, build,
        [block](const HttpResponse& response, const Json&) { block(parseReply(response.body), std::nullopt); },
        [block](const std::optional<HttpResponse>&, const HttpError& error) { block(nullptr, error); });
}

void uploadFile(const std::string& path, const std::string& callName, const std::string& nameKey,
                const std::string& nameExtension, const std::string& fieldName, SessionBlock block)
{
    // This name travels only in the signed address, as the form fields stay empty. It takes the
    // fixed extension, whereas the part's file name and content type come from the path.
    Json parameters = {{nameKey, uploadTimestamp() + nameExtension}};
    std::string address = signedAddress(newsAPIBase(), parameters, callName);
    auto bytes = readWholeFile(path);
    if (!bytes) {
        // Posted to the main loop instead of called here, so the caller's block does not run
        // inside the upload call.
        RunLoop::main().post([block = std::move(block)] {
            block(nullptr, error(HttpError::Unknown, "The file to upload cannot be read"));
        });
        return;
    }
    const std::string filename = std::filesystem::path(path).filename().string();
    const std::string contentType = contentTypeOfPath(path);
    sendClientUpload(
        address, Json::object(),
        [&](MultipartFormData& form) { form.appendFile(fieldName, filename, contentType, *bytes); }, std::move(block));
}

}  // namespace

std::string signedAddress(const std::string& base, const Json& parameters, const std::string& callName)
{
    const std::string key = requestKey();
    Json fields;
    fields["Method"] = callName;
    // Params must be filled before Sign, because the digest covers the encrypted text, not the
    // plain parameters. For "get.news.list" the digested text is key + "Methodget.news.listParams"
    // + encrypted text + key.
    fields["Params"] = HHTTPRequest::encrypyEDS(parameters);
    fields["Sign"] =
        HHTTPRequest::encryptMD5(key + "Method" + callName + "Params" + fields["Params"].get<std::string>() + key);
    return base + HHTTPRequest::createPostURL(fields);
}

void sendSessionCall(const std::string& base, const std::string& method, const Json& parameters,
                     const std::string& callName, SessionBlock block)
{
    // Anything that is not an object becomes {}. The same value is signed and sent in plain form,
    // so the two copies cannot differ.
    const Json plain = parameters.is_object() ? parameters : Json::object();
    const std::string address = signedAddress(base, plain, callName);
    auto success = [block](const HttpResponse&, const Json& reply) { block(reply, std::nullopt); };
    auto failure = [block](const std::optional<HttpResponse>&, const HttpError& error) { block(nullptr, error); };
    // Only the exact text "GET" selects a GET; any other method is sent as a POST.
    if (method == "GET") {
        jsonManager()->GET(address, plain, success, failure);
    } else {
        jsonManager()->POST(address, plain, success, failure);
    }
}

}  // namespace nw::api

void HHTTPRequest::postParameters(const Json& parameters, const std::string& keyString, DataBlock block)
{
    nw::api::sendSessionCall(nw::api::newsAPIBase(), "POST", parameters, keyString, std::move(block));
}

void HHTTPRequest::getParameters(const Json& parameters, const std::string& keyString, DataBlock block)
{
    nw::api::sendSessionCall(nw::api::newsAPIBase(), "GET", parameters, keyString, std::move(block));
}

void HHTTPRequest::getCacheParameters(const Json& parameters, const std::string& keyString, DataBlock block)
{
    // Leaves before a key is made, so such a call neither reads nor writes the reply database.
    if (nw::api::isNeverCachedCall(keyString)) return getParameters(parameters, keyString, std::move(block));
    const std::string key = saveURL(keyString, parameters);
    if (CheckNetwork::checkCurrentNetWorkStatus() == 0) {
        Json stored = nw::api::parseReply(cachedDataWithUrl(key));
        // This runs the block before the function returns. A missing or unreadable entry parses to
        // null and is skipped. The call below still goes out, so a block that was given the stored
        // reply must be ready for a second run with (null, error).
        if (!stored.is_null()) block(stored, std::nullopt);
    }
    getParameters(parameters, keyString, [key, block](const Json& reply, const std::optional<nw::HttpError>& error) {
        // An error leaves the stored reply untouched, so it stays available for the next offline
        // call.
        if (!error) saveData(nw::api::indentedJson(reply), key);
        block(reply, error);
    });
}

void HHTTPRequest::postPicture(const Picture& picture, int postType, DataBlock block)
{
    // The stamp is taken once, so the name in the signed address, the local file and the uploaded
    // part agree.
    const std::string stamp = creatTimeData();
    const Json parameters = {{"picturename", stamp + ".png"}};
    const std::string address = requestURL(parameters, "set.picture.add");

    if (postType == 1) {
        nw::MultipartFormData form(nw::api::kPictureBoundary);
        // An unset encoder sends an empty part; calling an empty std::function would throw.
        form.appendFile("imgs[]", "quimo.png", "image/png",
                        picture.JPEGRepresentation ? picture.JPEGRepresentation(1.0) : std::string());
        nw::HttpRequest request;
        request.method = "POST";
        request.url = address;
        request.timeout = nw::api::kPictureTimeout;
        request.ignoreLocalCache = true;
        request.body = form.body(false);
        request.setHeader("Content-Type", form.contentType());
        // Has to follow the body assignment, since it measures the finished body.
        request.setHeader("Content-Length", std::to_string(request.body.size()));
        nw::startRequest(std::move(request), [block = std::move(block)](nw::HttpResult result) {
            // The response is dereferenced only after this check has ruled out a failure.
            if (result.failed()) return block(nullptr, result.error);
            block(nw::api::parseReply(result.response->body), std::nullopt);
        });
        return;
    }

    const std::filesystem::path file = std::filesystem::path(nw::api::cachesSubfolder("images")) / (stamp + ".png");
    const std::string png = picture.PNGRepresentation ? picture.PNGRepresentation() : std::string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read back below.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(png.data(), static_cast<std::streamsize>(png.size()));
    auto bytes = nw::api::readWholeFile(file.string());
    if (!bytes) {
        nw::RunLoop::main().post([block = std::move(block)] {
            block(Json::object(), nw::api::error(nw::HttpError::Unknown, "The picture cannot be written"));
        });
        return;
    }
    nw::api::sendClientUpload(
        address, parameters,
        [&](nw::MultipartFormData& form) { form.appendFile("quimo.png", stamp + ".png", "image/png", *bytes); },
        [file, block = std::move(block)](const Json& reply, const std::optional<nw::HttpError>& error) {
            // Returning here skips the removal, which is what keeps the file after a failure. On
            // success the error_code overload keeps a failed removal from throwing, and the reply
            // is delivered regardless.
            if (error) return block(Json::object(), error);
            std::error_code ignoredRemove;
            std::filesystem::remove(file, ignoredRemove);
            block(reply, std::nullopt);
        });
}

void HHTTPRequest::postImageFileUrl(const std::string& path, DataBlock block)
{
    nw::api::uploadFile(path, "set.picture.add", "picturename", ".png", "quimo.png", std::move(block));
}

void HHTTPRequest::postVideoFileUrl(const std::string& path, DataBlock block)
{
    nw::api::uploadFile(path, "set.video.add", "videoname", ".mp4", "quimo.mp4", std::move(block));
}

std::string HHTTPRequest::creatTimeData() { return nw::api::uploadTimestamp(); }

std::string HHTTPRequest::requestURL(const Json& parameters, const std::string& keyString)
{
    return nw::api::signedAddress(nw::api::newsAPIBase(), parameters, keyString);
}

std::string HHTTPRequest::encrypyEDS(const Json& parameters)
{
    // Missing parameters are encrypted as an empty object, so Params is never left out.
    const Json object = parameters.is_object() ? parameters : Json::object();
    return FBEncryptorDES::encrypt(nw::api::indentedJson(object), nw::api::requestKey());
}

std::string HHTTPRequest::encryptMD5(std::string_view text) { return nw::uppercaseString(FBEncryptorDES::md5(text)); }

std::string HHTTPRequest::createPostURL(const Json& fields) { return nw::api::joinFields(fields); }

std::string HHTTPRequest::saveURL(const std::string& keyString, const Json& parameters)
{
    // No separator follows the call name: "get.news.list" with b=2 and A=1 gives base +
    // "get.news.listA=1&b=2". Changing this layout makes entries already stored unreachable.
    std::string key = nw::api::newsAPIBase() + keyString;
    if (!parameters.is_object() || parameters.empty()) return key;
    std::vector<std::string> names;
    for (const auto& item : parameters.items()) names.push_back(item.key());
    // Ignoring case puts "A" before "b" and "b" before "C". The stable sort leaves names that
    // differ only in case in the order the object lists them, so equal parameters give equal keys.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return nw::compare(a, b, NSCaseInsensitiveSearch) == NSOrderedAscending;
    });
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) key += '&';
        key += names[i] + "=" + nw::api::fieldText(parameters[names[i]]);
    }
    return key;
}

std::string HHTTPRequest::cachedDataWithUrl(const std::string& key) { return nw::api::cachedReplyData(key); }

void HHTTPRequest::saveData(const std::string& data, const std::string& key) { nw::api::saveReplyData(data, key); }
