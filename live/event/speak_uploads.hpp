#pragma once
// The runs that post a speak into a live ("set.live.masterspeak") with what the composers hold.
// They make synchronous requests and touch no view: the composers call them on a thread of
// their own and carry the outcome back to the main queue.
//
// Photos go up one at a time ("set.picture.add", JPEG bytes, "picturename" = the time
// "yyyy-MM-dd-HH-mm-ss" + ":NN.png" with the photo's place in the strip); the first one whose
// reply lacks the server path stops the run. The speak's reply is judged by the reply check:
// none, no JSON or no "data" array is a failure, state 1 is accepted, any other state refused.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::live {

struct SpeakRunResult {
    enum class Kind {
        PictureFailed,
        AudioFailed,
        VideoFailed,
        SpeakFailed,
        Refused,
        Accepted
    } kind = Kind::SpeakFailed;
    Json record;  // data[0] of the speak's reply, when it passed the check
    std::string message() const;
};

using Timestamp = std::function<std::string()>;

// The server paths under `pathKey` of every photo joined by ","; none when one was not taken.
std::optional<std::string> uploadSpeakPhotos(const std::vector<std::string>& jpegs, const std::string& pathKey,
                                             const Timestamp& timestamp);
// Sends the speak and judges its reply.
SpeakRunResult sendLiveSpeak(const Json& fields);

// The host's speak: photos ("spath"), then the recording ("set.audio.add", "audioname"
// "123456.wav"), then the speak with "images" (left out without photos) and "audio". A refused
// recording tells `audioRefused` its "msg" and the speak goes on without a voice; a recording
// whose reply has no "data" array stops the run. The local recording is removed only once the
// speak is accepted, so a later submission can send it again.
SpeakRunResult runHostSpeak(const std::vector<std::string>& jpegs, const std::optional<std::string>& recording,
                            Json fields, const Timestamp& timestamp,
                            const std::function<void(const std::string&)>& audioRefused);

// The live room's speak with photos ("path"), or with the text alone; a video goes by
// runVideoSpeak on the main queue.
SpeakRunResult runRoomSpeak(const std::vector<std::string>& jpegs, Json fields, const Timestamp& timestamp);

// The server path ("spath" of a thumbnail, "url" of a video) of an upload confirmed with state 1;
// none otherwise, also when the confirmed reply leaves the path out.
std::optional<std::string> confirmedUpload(const Json& reply, const std::string& key);

}  // namespace nw::live
