#pragma once
// One live broadcast as a row of "get.live.online" describes it. The live list keeps the reply's row
// dictionaries and makes one of these each time it fills a row: cover, title, participants, the
// server's state text, the start time and day text of an announced live, the class (picture or
// video live). The other keys are kept, not shown.
//
// Reading a row: keys match exactly (letter case included); a missing key or null gives 0 or no
// text; numbers come from JSON numbers, booleans (1 or 0) and texts that begin with a decimal
// number ("25", " 3.5人"); anything else gives 0. Texts are kept as they came. Anything but a
// dictionary gives the empty record. `dictionaryRepresentation()` holds the six numbers always and
// the texts that have a value, under the row's keys; the archive uses the same keys.
#include <memory>
#include <string>

#include "platform/data/model.hpp"

class RQModelData : public nw::Model {
    NW_MODEL_SCHEMA
public:
    double liveState = 0;
    double liveID = 0;
    double liveOnlinePeople = 0;
    double liveclass = 0;  // 0: a picture live ("icon_pic"); otherwise a video live ("icon_video")
    std::string stateinfo;  // "正在直播", "直播预告" or any other text (a finished live)
    std::string liveStartTime;  // "yyyy-MM-dd HH:mm:ss"
    std::string liveName;
    std::string liveTime;
    std::string liveClassname;
    std::string dayinfo;
    std::string mGNickName;
    std::string liveimage;
    std::string headImage;
    std::string liveEndTime;
    std::string liveIntroduce;
    std::string liveModel;
    double liveType = 0;
    double isToday = 0;

    static std::shared_ptr<RQModelData> modelObjectWithDictionary(const Json& dictionary);
    Json dictionaryRepresentation() const { return dictionary(); }
    std::string description() const { return dictionaryRepresentation().dump(); }
    // An independent record with the same content.
    std::shared_ptr<RQModelData> copy() const { return std::make_shared<RQModelData>(*this); }
};
