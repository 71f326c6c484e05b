/*
 * Turns text fields, photos and a voice recording into blocking requests, one after another, and
 * reduces the replies to a result kind. Both run functions first fill their own copy of the fields
 * with the server paths of the attachments and then hand it to sendLiveSpeak, so a failed photo
 * ends the run before a speak is posted. Nothing is kept between calls.
 */
#include "live/event/speak_uploads.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"

namespace {

constexpr const char* kSpeakAudioName = "123456.wav";

// Gives a pointer into the reply, or null when "data" is missing, no array, empty or starts with
// something other than an object. The reply must outlive the pointer, so callers keep it in a
// local.
const Json* speakFirstRecord(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    return data && data->is_array() && !data->empty() && (*data)[0].is_object() ? &(*data)[0] : nullptr;
}

// A binary value instead of a string, so that image and sound bytes are not treated as text.
Json speakBytes(const std::string& bytes)
{
    return Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

namespace nw::live {

std::string SpeakRunResult::message() const
{
    // Failure kinds carry a null record, hence the object check; without a "msg" the message is
    // empty.
    const Json* msg = record.is_object() ? nw::objectForKey(record, "msg") : nullptr;
    return msg ? nw::description(msg) : std::string();
}

std::optional<std::string> uploadSpeakPhotos(const std::vector<std::string>& jpegs, const std::string& pathKey,
                                             const Timestamp& timestamp)
{
    std::string paths;
    for (std::size_t i = 0; i < jpegs.size(); ++i) {
        char position[32];
        // The index keeps names apart when photos fall into the same second: the first two end in
        // ":00.png" and ":01.png".
        std::snprintf(position, sizeof position, ":%02zu.png", i);
        const Json reply =
            TQHTTPRequset::setPictureAdd({{"img", speakBytes(jpegs[i])}, {"picturename", timestamp() + position}});
        const Json* record = speakFirstRecord(reply);
        const Json* path = record ? nw::objectForKey(*record, pathKey) : nullptr;
        if (!path || path->is_null()) {
            NSLog("live speak: photo %zu was not taken", i);
            return std::nullopt;
        }
        paths += nw::description(path) + ",";
    }
    // "a,b," becomes "a,b". Without photos the result is an empty string, not nullopt, which
    // callers take as a failure.
    if (!paths.empty()) paths.pop_back();
    return paths;
}

SpeakRunResult sendLiveSpeak(const Json& fields)
{
    const Json reply = TQHTTPRequset::setInteractLiveAdd(fields);
    if (!TQTool::checkData(reply)) return {SpeakRunResult::Kind::SpeakFailed, nullptr};
    const Json* record = speakFirstRecord(reply);
    // An empty "data" list that passes the check counts as refused, with an empty message.
    if (!record) return {SpeakRunResult::Kind::Refused, Json::object()};
    const bool accepted = nw::integerValue(nw::objectForKey(*record, "state")) == 1;
    return {accepted ? SpeakRunResult::Kind::Accepted : SpeakRunResult::Kind::Refused, *record};
}

SpeakRunResult runHostSpeak(const std::vector<std::string>& jpegs, const std::optional<std::string>& recording,
                            Json fields, const Timestamp& timestamp,
                            const std::function<void(const std::string&)>& audioRefused)
{
    const auto images = uploadSpeakPhotos(jpegs, "spath", timestamp);
    if (!images) return {SpeakRunResult::Kind::PictureFailed, nullptr};
    if (!jpegs.empty()) fields["images"] = *images;
    std::string audio;
    if (recording) {
        std::ifstream in(*recording, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const Json reply = TQHTTPRequset::setAudioAdd({{"audioname", kSpeakAudioName}, {"img", speakBytes(bytes)}});
        const Json* data = nw::objectForKey(reply, "data");
        if (!data || !data->is_array()) return {SpeakRunResult::Kind::AudioFailed, nullptr};
        // An empty list or a state other than 1 leaves the audio empty. audioRefused runs on this
        // thread, before the speak is sent.
        if (const Json* record = speakFirstRecord(reply)) {
            if (nw::integerValue(nw::objectForKey(*record, "state")) == 1)
                audio = nw::description(nw::objectForKey(*record, "spath"));
            else if (audioRefused)
                audioRefused(nw::description(nw::objectForKey(*record, "msg")));
        }
    }
    fields["audio"] = audio;
    SpeakRunResult result = sendLiveSpeak(fields);
    if (result.kind == SpeakRunResult::Kind::Accepted && recording && !audio.empty()) {
        // The speak is already accepted, so a failed removal must not throw. After a refused
        // recording the audio is empty and the file stays.
        std::error_code ignored;
        std::filesystem::remove(*recording, ignored);
    }
    return result;
}

SpeakRunResult runRoomSpeak(const std::vector<std::string>& jpegs, Json fields, const Timestamp& timestamp)
{
    if (!jpegs.empty()) {
        const auto images = uploadSpeakPhotos(jpegs, "path", timestamp);
        if (!images) return {SpeakRunResult::Kind::PictureFailed, nullptr};
        fields["images"] = *images;
    }
    return sendLiveSpeak(fields);
}

std::optional<std::string> confirmedUpload(const Json& reply, const std::string& key)
{
    if (!TQTool::checkData(reply)) return std::nullopt;
    const Json* record = speakFirstRecord(reply);
    // Stricter than the photo upload, which asks only for a path: the state must be 1 as well.
    if (!record || nw::integerValue(nw::objectForKey(*record, "state")) != 1) return std::nullopt;
    const Json* path = nw::objectForKey(*record, key);
    if (!path || path->is_null() || nw::description(path).empty()) return std::nullopt;
    return nw::description(path);
}

}  // namespace nw::live
