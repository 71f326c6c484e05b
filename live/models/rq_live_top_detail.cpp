/*
 * Maps the reply dictionary of one live to a typed record and back through a single table of keys
 * and members. modelObjectWithDictionary() hands the dictionary to the model layer, which finds
 * the table through modelSchema(); dictionary() and the archive use the same keys, so a changed
 * key affects reading and writing alike.
 */
#include "live/models/rq_live_top_detail.hpp"

const nw::ModelSchema& RQLiveTopDetail::modelSchema()
{
    using D = RQLiveTopDetail;
    // The keys must stay letter for letter as they are, since matching is exact: "LiveTime" and
    // "livetype" differ in case, and "liveimgage" is the spelling looked up. The member's type
    // decides how a value is read: "commentcount" is a number, while "BluePraiseCount" and
    // "RedPraiseCount" stay texts.
    static const nw::ModelSchema schema("RQLiveTopDetail", nullptr, {
        nw::property("Liveclass", &D::liveclass),
        nw::property("commentcount", &D::commentcount),
        nw::property("livetype", &D::livetype),
        nw::property("LiveTime", &D::liveTime),
        nw::property("liveid", &D::liveid),
        nw::property("url", &D::url),
        nw::property("Livevideourl", &D::livevideourl),
        nw::property("speakCount", &D::speakCount),
        nw::property("BlueImage", &D::blueImage),
        nw::property("stateinfo", &D::stateinfo),
        nw::property("dayinfo", &D::dayinfo),
        nw::property("RedFen", &D::redFen),
        nw::property("liveimgage", &D::liveimgage),
        nw::property("RedName", &D::redName),
        nw::property("flowers", &D::flowers),
        nw::property("livename", &D::livename),
        nw::property("livestate", &D::livestate),
        nw::property("isguest", &D::isguest),
        nw::property("livestarttime", &D::livestarttime),
        nw::property("liveintroduce", &D::liveintroduce),
        nw::property("liveendtime", &D::liveendtime),
        nw::property("iscollection", &D::iscollection),
        nw::property("BlueFen", &D::blueFen),
        nw::property("BlueName", &D::blueName),
        nw::property("LiveModel", &D::liveModel),
        nw::property("Livevideourl3", &D::livevideourl3),
        nw::property("RedImage", &D::redImage),
        nw::property("Livevideourl2", &D::livevideourl2),
        nw::property("BluePraiseCount", &D::bluePraiseCount),
        nw::property("RedPraiseCount", &D::redPraiseCount),
        nw::property("onlinepeople", &D::onlinepeople),
        nw::property("iscanspeak", &D::iscanspeak),
    });
    // The table is a function static, so the reference stays valid after the call.
    return schema;
}

std::shared_ptr<RQLiveTopDetail> RQLiveTopDetail::modelObjectWithDictionary(const Json& dictionary)
{
    return nw::modelOfDictionary<RQLiveTopDetail>(dictionary);
}
