/*
 * Maps one row of the live list to a typed record through a table of exact keys, which
 * modelObjectWithDictionary() uses by way of the model layer.
 */
#include "live/models/rq_model_data.hpp"

const nw::ModelSchema& RQModelData::modelSchema()
{
    using D = RQModelData;
    // The keys are not those of RQLiveTopDetail: "LiveState" and "LiveID" here are "livestate" and
    // "liveid" there. Types differ too: "LiveID" is a number here and a text there, "LiveModel"
    // the other way round.
    static const nw::ModelSchema schema("RQModelData", nullptr, {
        nw::property("LiveState", &D::liveState),
        nw::property("LiveID", &D::liveID),
        nw::property("LiveOnlinePeople", &D::liveOnlinePeople),
        nw::property("Liveclass", &D::liveclass),
        nw::property("stateinfo", &D::stateinfo),
        nw::property("LiveStartTime", &D::liveStartTime),
        nw::property("LiveName", &D::liveName),
        nw::property("LiveTime", &D::liveTime),
        nw::property("LiveClassname", &D::liveClassname),
        nw::property("dayinfo", &D::dayinfo),
        nw::property("MGNickName", &D::mGNickName),
        nw::property("liveimage", &D::liveimage),
        nw::property("HeadImage", &D::headImage),
        nw::property("LiveEndTime", &D::liveEndTime),
        nw::property("LiveIntroduce", &D::liveIntroduce),
        nw::property("LiveModel", &D::liveModel),
        nw::property("LiveType", &D::liveType),
        nw::property("IsToday", &D::isToday),
    });
    return schema;
}

std::shared_ptr<RQModelData> RQModelData::modelObjectWithDictionary(const Json& dictionary)
{
    return nw::modelOfDictionary<RQModelData>(dictionary);
}
