#pragma once
// One live broadcast as "get.live.detial" describes it: the room makes one from the first element
// of the reply's "data" and every part of the room reads the live's state, kind, title, pictures,
// stream addresses, counters and the member's rights from it. It is filled once and not changed.
//
// Reading a reply record: keys are matched exactly (letter case included); a missing key or null
// gives 0 or no text. Number fields take JSON numbers, booleans (1 or 0) and texts that begin with
// a decimal number ("2", " 3.5x"); anything else gives 0. Text fields keep texts as they came (a
// number sent for a text is kept as its decimal text). Anything but a dictionary gives the empty
// record. `dictionary()` holds the 14 numbers always and the texts that have a value; the archive
// uses the same keys.
#include <memory>
#include <string>

#include "platform/data/model.hpp"

class RQLiveTopDetail : public nw::Model {
    NW_MODEL_SCHEMA
public:
    double liveclass = 0;  // 0: a picture live; otherwise a video live
    double commentcount = 0;
    double livetype = 0;
    std::string liveTime;
    std::string liveid;
    std::string url;
    std::string livevideourl;
    double speakCount = 0;
    std::string blueImage;
    std::string stateinfo;
    std::string dayinfo;
    double redFen = 0;
    std::string liveimgage;
    std::string redName;
    double flowers = 0;
    std::string livename;
    double livestate = 0;  // 0 not started, 2 running, 4 ended
    double isguest = 0;
    std::string livestarttime;  // "yyyy-MM-dd HH:mm:ss"
    std::string liveintroduce;
    std::string liveendtime;
    double iscollection = 0;
    double blueFen = 0;
    std::string blueName;
    double liveModel = 0;
    std::string livevideourl3;
    std::string redImage;
    std::string livevideourl2;
    std::string bluePraiseCount;
    std::string redPraiseCount;
    double onlinepeople = 0;
    double iscanspeak = 0;

    static std::shared_ptr<RQLiveTopDetail> modelObjectWithDictionary(const Json& dictionary);
    Json dictionaryRepresentation() const { return dictionary(); }
    // An independent record with the same content.
    std::shared_ptr<RQLiveTopDetail> copy() const { return std::make_shared<RQLiveTopDetail>(*this); }
};
