/*
 * Sends calls through the registered request layer and turns each answer into either the reply's
 * records or an error. send and postPicture look the layer up, wrap the caller's block with judge
 * and pass it on. judge drops failed and misshapen replies, and the mapper behind it builds the
 * model objects. The schema functions name the members that a dictionary can fill.
 */
#include "foundation/models/rq_model.hpp"

#include "foundation/models/tq_tool.hpp"
#include "platform/core/log.hpp"

const nw::ModelSchema& RQModel::modelSchema()
{
    static const nw::ModelSchema schema("RQModel", nullptr, {
        nw::property("verification", &RQModel::verification),
        nw::property("total", &RQModel::total),
        nw::property("data", &RQModel::data),
        nw::property("error", &RQModel::error),
    });
    return schema;
}

const nw::ModelSchema& RQPictureModel::modelSchema()
{
    // Asking for the parent schema here also builds it first, so the order in which the schemas
    // are first used does not matter.
    static const nw::ModelSchema schema("RQPictureModel", &RQModel::modelSchema(), {
        nw::property("state", &RQPictureModel::state),
        nw::property("msg", &RQPictureModel::msg),
        nw::property("path", &RQPictureModel::path),
        nw::property("spath", &RQPictureModel::spath),
    });
    return schema;
}

const nw::ModelSchema& RQUpdateInfoModel::modelSchema()
{
    static const nw::ModelSchema schema("RQUpdateInfoModel", &RQModel::modelSchema(), {
        nw::property("userid", &RQUpdateInfoModel::userid),
        nw::property("state", &RQUpdateInfoModel::state),
        nw::property("msg", &RQUpdateInfoModel::msg),
        nw::property("recode", &RQUpdateInfoModel::recode),
        nw::property("gift", &RQUpdateInfoModel::gift),
    });
    return schema;
}

nw::HttpError RQModel::malformedReplyError()
{
    nw::HttpError error;
    error.code = nw::HttpError::BadServerResponse;
    error.description = "The reply is not a dictionary with an array of records under \"data\".";
    return error;
}

namespace {

nw::HttpError noLayerError()
{
    nw::HttpError error;
    error.code = nw::HttpError::Unknown;
    error.description = "No request layer is registered.";
    return error;
}

// Judges one answer of the layer and hands the records (or the failure) on.
nw::RequestLayer::DataBlock judge(std::function<void(const Json*, std::optional<nw::HttpError>)> done)
{
    // done stays inside the closure and is not moved out, because the cached GET may answer twice
    // and needs it again.
    return [done = std::move(done)](const Json& reply, const std::optional<nw::HttpError>& error) {
        if (error) return done(nullptr, error);
        // An empty "data" array passes this check, so the block then gets an empty list and no
        // error.
        if (!TQTool::checkData(reply)) {
            NSLog("Reply without an array of records; handed on as a failure");
            return done(nullptr, RQModel::malformedReplyError());
        }
        RQModel envelope;
        envelope.initWithDictionary(reply);
        // The pointer leads into the local envelope and dies with this call; done must finish with
        // the records before it returns, as mapper does.
        done(&envelope.data, std::nullopt);
    };
}

}  // namespace

void RQModel::send(bool cached, const Json& parameters, const std::string& keyString, RawBlock done)
{
    auto layer = nw::requestLayer();
    // Without a layer the block runs right here, before send returns.
    if (!layer) return done(nullptr, noLayerError());
    if (cached) layer->getCacheParameters(parameters, keyString, judge(std::move(done)));
    else layer->postParameters(parameters, keyString, judge(std::move(done)));
}

void RQModel::postPicture(const nw::RequestLayer::Picture& picture, int postType, DataBlock<RQPictureModel> block)
{
    auto layer = nw::requestLayer();
    // Wrapped before the layer test, so that an empty block is also tolerated when no layer is
    // registered: mapper checks it.
    auto done = mapper<RQPictureModel>(std::move(block));
    if (!layer) return done(nullptr, noLayerError());
    layer->postPicture(picture, postType, judge(std::move(done)));
}
