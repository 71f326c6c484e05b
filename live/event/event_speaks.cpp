/*
 * Translates between the server's speaks data and the types the two lists use. Going out, the
 * live's id and the paging cursor become request parameters; coming back, a reply is reduced to
 * its object records, which the schemas map onto the models by key. Both models take the same
 * keys, except that ZhiBoTimeModel also lists isPlayAudio and passes livespeak through a setter
 * that fills further fields.
 */
#include "live/event/event_speaks.hpp"

#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/html_text.hpp"
#include "platform/core/values.hpp"

namespace {

constexpr const char* kAudioMark = "[audio]";
constexpr const char* kDiscussionType = "1";
constexpr const char* kDiscussionPageSize = "20";

}  // namespace

namespace nw::live {

std::string EventLiveInputs::liveID() const
{
    // In id mode the given id is sent as it stands, even when empty, and zhiBoModel is not
    // consulted.
    if (idMode()) return pushLiveID;
    // Without a model the id falls back to "0", so the parameter still has a value.
    return zhiBoModel ? std::to_string(zhiBoModel->LiveID) : std::string("0");
}

Json eventSpeaksParameters(const std::string& liveID, bool discussion, const std::optional<std::string>& lastSpeakTime)
{
    Json parameters{{"liveid", liveID}};
    // A first page omits the key altogether. A cursor that holds an empty string is still sent.
    if (lastSpeakTime) parameters["lastspeaktime"] = *lastSpeakTime;
    if (discussion) {
        parameters["type"] = kDiscussionType;
        parameters["pageSize"] = kDiscussionPageSize;
    }
    return parameters;
}

std::optional<std::vector<Json>> eventSpeakRecords(const Json& reply)
{
    // No value means the reply was not accepted, while an accepted reply without records gives an
    // empty vector. speaksAnswered() relies on this to tell a failure from an empty page.
    if (!TQTool::checkData(reply)) return std::nullopt;
    std::vector<Json> records;
    // Entries that are not objects are skipped and the rest keep their order, so an object, a null
    // and an object give two records.
    for (const auto& record : reply["data"])
        if (record.is_object()) records.push_back(record);
    return records;
}

}  // namespace nw::live

const nw::ModelSchema& ZhiBoTimeModel::modelSchema()
{
    using D = ZhiBoTimeModel;
    // Built once, on the first call, and shared from then on. Naming setLivespeak here is what
    // fills the derived text and pictures when a record is read.
    static const nw::ModelSchema schema("ZhiBoTimeModel", nullptr,
                                        {
                                            nw::property("isPlayAudio", &D::isPlayAudio),
                                            nw::property("speakid", &D::speakid),
                                            nw::property("userid", &D::userid),
                                            nw::property("usertype", &D::usertype),
                                            nw::property("username", &D::username),
                                            nw::property("portrait", &D::portrait),
                                            nw::property("livespeak", &D::livespeak, &D::setLivespeak),
                                            nw::property("speakimage", &D::speakimage),
                                            nw::property("speakvideo", &D::speakvideo),
                                            nw::property("audio", &D::audio),
                                            nw::property("speaktime", &D::speaktime),
                                        });
    return schema;
}

void ZhiBoTimeModel::setLivespeak(const std::string& body)
{
    livespeak = body;
    const std::size_t mark = body.find(kAudioMark);
    // For "Hello[audio]x.mp3" the mark is found at 5, so "Hello" goes to the filter. A body that
    // begins with the mark gives it an empty text.
    livespeakTextInfo = TestHtmlDesCode::filterHTML(mark == std::string::npos ? body : body.substr(0, mark));
    // Takes the uncut body, so a picture after the mark still counts.
    livespeakPicInfo = NVRHtmlImageFecth::nvr_fetchImageFromHtmlString(body);
}

const nw::ModelSchema& DiscussSpaceModel::modelSchema()
{
    using D = DiscussSpaceModel;
    // livespeak is bound without a setter here, so its markup stays in the stored text.
    static const nw::ModelSchema schema("DiscussSpaceModel", nullptr,
                                        {
                                            nw::property("speakid", &D::speakid),
                                            nw::property("userid", &D::userid),
                                            nw::property("usertype", &D::usertype),
                                            nw::property("username", &D::username),
                                            nw::property("portrait", &D::portrait),
                                            nw::property("livespeak", &D::livespeak),
                                            nw::property("speakimage", &D::speakimage),
                                            nw::property("speakvideo", &D::speakvideo),
                                            nw::property("audio", &D::audio),
                                            nw::property("speaktime", &D::speaktime),
                                        });
    return schema;
}
