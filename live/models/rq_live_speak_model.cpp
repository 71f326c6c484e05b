/*
 * Fills speak and reply records from server dictionaries and turns their HTML text into the parts
 * the rows show. Each schema ties "livespeak" to a setter that stores the text and then runs the
 * shared deriveFrom(), so the display fields follow the text. A speak keeps its replies as raw
 * JSON and lastReply() makes a record of the last one on demand.
 */
#include "live/models/rq_live_speak_model.hpp"

#include "foundation/tools/html_text.hpp"
#include "live/event/zhi_bo_model.hpp"
#include "live/models/rq_live_people_detail_model.hpp"
#include "live/models/rq_live_top_detail.hpp"
#include "live/models/rq_model_data.hpp"

namespace nw::live {

namespace {

constexpr std::string_view kVideoMarker = "[video]";
constexpr std::string_view kAudioMarker = "[audio]";

}  // namespace

// With "Hi[video]a[video]b" the first marker is at 2, the piece starts at 9 and the next marker is
// at 10, so the video is "a" and the text "Hi".
void SpeakDisplay::deriveFrom(const std::string& text)
{
    const auto video = text.find(kVideoMarker);
    if (video != std::string::npos) {
        const auto start = video + kVideoMarker.size();
        const auto next = text.find(kVideoMarker, start);
        liveVideoStr = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
    }
    const auto audio = text.find(kAudioMarker);
    // A marker that is not found gives npos, the largest size, so min() picks the earlier marker
    // present, or the whole text when there is none.
    const auto end = std::min(video, audio);
    livespeakText = TestHtmlDesCode::filterHTML(text.substr(0, end));
    livespeakPic = NVRHtmlImageFecth::nvr_fetchImageFromHtmlString(text);
}

void registerLiveRecords()
{
    registerModelClass<RQLiveTopDetail>();
    registerModelClass<RQLiveSpeakModel>();
    registerModelClass<RQLiveReplyModel>();
    registerModelClass<RQModelData>();
    registerModelClass<RQLivePeopleDetailModel>();
    registerModelClass<ZhiBoModel>();
}

}  // namespace nw::live

// ---- RQLiveSpeakModel

const nw::ModelSchema& RQLiveSpeakModel::modelSchema()
{
    using S = RQLiveSpeakModel;
    // Built once, on the first call. The derived display fields are left out on purpose of the key
    // list: they follow from "livespeak".
    static const nw::ModelSchema schema("RQLiveSpeakModel", nullptr, {
        nw::property("speakvideoimg", &S::speakvideoimg),
        nw::property("speakid", &S::speakid),
        nw::property("userid", &S::userid),
        nw::property("username", &S::username),
        nw::property("portrait", &S::portrait),
        nw::property("livespeak", &S::livespeak, &S::setLivespeak),
        nw::property("isPlayAudio", &S::isPlayAudio),
        nw::property("speakimage", &S::speakimage),
        nw::property("speakvideo", &S::speakvideo),
        nw::property("audio", &S::audio),
        nw::property("usertype", &S::usertype),
        nw::property("speaktime", &S::speaktime),
        nw::property("nextreply", &S::nextreply),
    });
    return schema;
}

void RQLiveSpeakModel::setLivespeak(std::string text)
{
    livespeak_ = std::move(text);
    // Reads the stored member, because `text` has just been moved from.
    deriveFrom(livespeak_);
}

std::shared_ptr<RQLiveReplyModel> RQLiveSpeakModel::lastReply() const
{
    // The order matters: back() may only be asked of an array that has an element.
    if (!nextreply.is_array() || nextreply.empty() || !nextreply.back().is_object()) return nullptr;
    return nw::modelOfDictionary<RQLiveReplyModel>(nextreply.back());
}

// ---- RQLiveReplyModel

const nw::ModelSchema& RQLiveReplyModel::modelSchema()
{
    using R = RQLiveReplyModel;
    // There is no "nextreply" here, so replies nest one level deep.
    static const nw::ModelSchema schema("RQLiveReplyModel", nullptr, {
        nw::property("speakid", &R::speakid),
        nw::property("userid", &R::userid),
        nw::property("username", &R::username),
        nw::property("portrait", &R::portrait),
        nw::property("livespeak", &R::livespeak, &R::setLivespeak),
        nw::property("usertype", &R::usertype),
        nw::property("speakvideoimg", &R::speakvideoimg),
    });
    return schema;
}

void RQLiveReplyModel::setLivespeak(std::string text)
{
    livespeak_ = std::move(text);
    deriveFrom(livespeak_);
}
