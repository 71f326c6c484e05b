#pragma once
// The envelope model of the newer screens. Its class methods send a call through the registered
// request layer, check the reply's envelope and hand the records, mapped to a model class, to a
// block on the main queue. The block always runs: with the models and no error on success, with no
// models and an error when the call failed or the reply's envelope was not a dictionary with an
// array under "data".
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include "foundation/models/request_layer.hpp"
#include "platform/data/model.hpp"

class RQModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string verification;
    std::string total;
    Json data;  // the records as they came
    std::string error;

    template <class T>
    using DataBlock = std::function<void(std::vector<std::shared_ptr<T>> models, std::optional<nw::HttpError> error)>;

    // A signed POST of the call; the records become T objects.
    template <class T = RQModel>
    static void postParames(const Json& parameters, const std::string& keyString, std::type_identity_t<DataBlock<T>> block)
    {
        send(false, parameters, keyString, mapper<T>(std::move(block)));
    }

    // The same over the cached GET: offline with a kept reply, the block runs twice (kept models
    // first, then the call's own outcome).
    template <class T = RQModel>
    static void postCacheParames(const Json& parameters, const std::string& keyString, std::type_identity_t<DataBlock<T>> block)
    {
        send(true, parameters, keyString, mapper<T>(std::move(block)));
    }

    // Uploads one picture ("set.picture.add"); type 1 as JPEG at full quality, others as PNG.
    static void postPicture(const nw::RequestLayer::Picture& picture, int postType,
                            DataBlock<class RQPictureModel> block);

    // One T per dictionary of the array, in order (other elements are skipped).
    template <class T = RQModel>
    static std::vector<std::shared_ptr<T>> jsonModel(const Json& array)
    {
        return nw::modelsOfArray<T>(array);
    }

    // The error a block receives for a reply whose envelope fails the check.
    static nw::HttpError malformedReplyError();

private:
    // Calls `done` once per answer of the layer with the reply's "data" array (null on failure)
    // and the error.
    using RawBlock = std::function<void(const Json* records, std::optional<nw::HttpError> error)>;
    static void send(bool cached, const Json& parameters, const std::string& keyString, RawBlock done);

    template <class T>
    static RawBlock mapper(DataBlock<T> block)
    {
        return [block = std::move(block)](const Json* records, std::optional<nw::HttpError> error) {
            if (!block) return;
            if (!records) return block({}, std::move(error));
            block(jsonModel<T>(*records), std::nullopt);
        };
    }
};

// A record of the picture upload's reply.
class RQPictureModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string state;
    std::string msg;
    std::string path;   // address of the stored picture
    std::string spath;  // address of its small copy
};

// The reply record of the member's write calls (profile changes, the sign-in state of the day).
class RQUpdateInfoModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string userid;
    std::string state;  // "1": the change was accepted
    std::string msg;    // the server's text, shown when refused
    std::string recode;
    std::string gift;   // gold earned by the action
};
