#pragma once
// The session-manager request class of the newer screens: one signed call to the news API with
// the signed fields in the address ("<base>Method=...&Params=...&Sign=...", Params from the
// indented JSON of the parameters, also for none) and the business parameters beside them in
// plain form: appended to the query of a GET, or as a form body of a POST.
//
// A reply counts when its status is 2xx, its content type is one of "application/json",
// "text/json", "text/javascript", "text/plan", "text/html" and its body is JSON; anything else
// is an error. Blocks run on the main queue with (reply, error): the parsed reply or null, and the
// error or none.
//
// getCacheParameters keeps every successful reply in the reply database under a key made of the
// base address, the call name and the sorted parameters; offline (the fixed host of CheckNetwork's
// probe out of reach) it first answers the stored reply, then sends the call anyway, so its block
// may run twice. A call that is never cached (request_support.hpp: the payment parameters) is
// only sent.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

class HHTTPRequest {
public:
    using DataBlock = std::function<void(const Json& reply, const std::optional<nw::HttpError>& error)>;

    // The encodings a picture upload sends; the caller, which holds the picture, makes them.
    struct Picture {
        std::function<std::string(double quality)> JPEGRepresentation;
        std::function<std::string()> PNGRepresentation;
    };

    static void postParameters(const Json& parameters, const std::string& keyString, DataBlock block);
    static void getParameters(const Json& parameters, const std::string& keyString, DataBlock block);
    static void getCacheParameters(const Json& parameters, const std::string& keyString, DataBlock block);

    // "set.picture.add" with {"picturename": time stamp + ".png"}. Type 1: the JPEG (quality 1.0)
    // in the class's own multipart body (boundary "AaB03x", field "imgs[]", file "quimo.png",
    // time-out 10 s). Other types: the PNG written to Caches/images first, then sent as the file
    // part "quimo.png" beside the form field "picturename"; a failure gives ({}, error) and keeps
    // the file, a success removes it.
    static void postPicture(const Picture& picture, int postType, DataBlock block);
    // "set.picture.add" / "set.video.add" with the file at `path` as the part "quimo.png" /
    // "quimo.mp4" (file name and content type from the path). A failure gives (null, error).
    static void postImageFileUrl(const std::string& path, DataBlock block);
    static void postVideoFileUrl(const std::string& path, DataBlock block);

    // The local time as "yyyy-MM-dd-HH-mm-ss".
    static std::string creatTimeData();
    static std::string requestURL(const Json& parameters, const std::string& keyString);
    // Params of the parameters' indented JSON text.
    static std::string encrypyEDS(const Json& parameters);
    // Upper-case MD5 hex.
    static std::string encryptMD5(std::string_view text);
    // "name=value" pairs joined by "&"; "" for an empty dictionary.
    static std::string createPostURL(const Json& fields);

    // The reply database's key: base address + call name + "name=value" pairs of the parameters
    // sorted by name ignoring case, joined by "&".
    static std::string saveURL(const std::string& keyString, const Json& parameters);
    // The stored bytes, or "" when there are none.
    static std::string cachedDataWithUrl(const std::string& key);
    static void saveData(const std::string& data, const std::string& key);
};
