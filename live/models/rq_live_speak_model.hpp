#pragma once
// A speak of a live ("get.live.speak": a host's post in the timeline or a reader's in the
// discussion) and a reply nested in one (an element of the speak's "nextreply", with the same keys).
//
// Setting `livespeak` (the HTML text, with an optional video part after "[video]" and an audio
// part after "[audio]") derives what the rows show: `livespeakText`, the text before the first
// marker without its tags; `liveVideoStr`, the piece after the first "[video]" up to the next one
// or the end (left as it was when there is no "[video]"; empty means no video); `livespeakPic`,
// the picture records ({"image", "scr", "hrefImage"}) of the whole text in tag order, one per
// distinct tag. The derived fields are not read from a reply: only the setter writes them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/model.hpp"

namespace nw::live {

// The display fields of a speak's text, shared by the speak and the reply records.
struct SpeakDisplay {
    std::string livespeakText;
    std::string liveVideoStr;
    std::vector<Json> livespeakPic;

    void deriveFrom(const std::string& livespeak);
};

void registerLiveRecords();

}  // namespace nw::live

class RQLiveSpeakModel : public nw::Model, public nw::live::SpeakDisplay {
    NW_MODEL_SCHEMA
public:
    std::string speakvideoimg;
    std::int32_t speakid = 0;
    std::int32_t userid = 0;
    std::string username;
    std::string portrait;
    bool isPlayAudio = false;
    std::string speakimage;
    std::string speakvideo;
    std::string audio;
    std::int32_t usertype = 0;  // 1 host, 2 guest
    std::string speaktime;      // "yyyy-MM-dd HH:mm:ss"
    Json nextreply;             // the replies as the server sent them (dictionaries)

    const std::string& livespeak() const { return livespeak_; }
    void setLivespeak(std::string text);

    // The last element of `nextreply` as a record; null when there is none.
    std::shared_ptr<class RQLiveReplyModel> lastReply() const;

private:
    std::string livespeak_;
};

class RQLiveReplyModel : public nw::Model, public nw::live::SpeakDisplay {
    NW_MODEL_SCHEMA
public:
    std::int32_t speakid = 0;
    std::int32_t userid = 0;
    std::string username;
    std::string portrait;
    std::int32_t usertype = 0;
    std::string speakvideoimg;

    const std::string& livespeak() const { return livespeak_; }
    void setLivespeak(std::string text);

private:
    std::string livespeak_;
};
