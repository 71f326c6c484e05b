#pragma once
// What the two tabs of the live detail page share: the live's id as their requests send it, the
// parameters of a speaks page, and the speak records of the host timeline and the discussion.
//
// The id: "pushLiveID" when opened by id (isSquare "1"), else the record's LiveID in decimal.
// A page: {"liveid"} (the timeline) or {"liveid", "type" "1", "pageSize" "20"} (the discussion);
// a later page adds "lastspeaktime", the `speaktime` of the last row held. A pull-up while no row
// is held has no cursor: it asks nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "live/event/zhi_bo_model.hpp"
#include "platform/core/json.hpp"
#include "platform/data/model.hpp"

namespace nw::live {

struct EventLiveInputs {
    std::shared_ptr<ZhiBoModel> zhiBoModel;
    std::string pushLiveID;
    std::string isSquare;

    bool idMode() const { return isSquare == "1"; }
    std::string liveID() const;
};

Json eventSpeaksParameters(const std::string& liveID, bool discussion, const std::optional<std::string>& lastSpeakTime);
// The "data" records of an accepted reply (TQTool::checkData); none for any other reply.
std::optional<std::vector<Json>> eventSpeakRecords(const Json& reply);

}  // namespace nw::live

// One speak of the host timeline. Setting `livespeak` derives the text shown (the part before
// the first "[audio]", markup removed, trimmed, without line breaks) and the pictures (each
// distinct picture tag of the whole body, its address under "scr").
class ZhiBoTimeModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    bool isPlayAudio = false;
    std::int32_t speakid = 0;
    std::int32_t userid = 0;
    std::int32_t usertype = 0;
    std::string username;
    std::string portrait;
    std::string livespeak;
    std::string livespeakTextInfo;
    std::vector<Json> livespeakPicInfo;
    std::string speakimage;
    std::string speakvideo;
    std::string audio;
    std::string speaktime;

    void setLivespeak(const std::string& body);
};

// One message of the discussion, shown as it came.
class DiscussSpaceModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int32_t speakid = 0;
    std::int32_t userid = 0;
    std::int32_t usertype = 0;
    std::string username;
    std::string portrait;
    std::string livespeak;
    std::string speakimage;
    std::string speakvideo;
    std::string audio;
    std::string speaktime;
};
