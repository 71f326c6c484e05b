#pragma once
// The question form's rules without its views: the checks a send runs in their order, where a
// chosen photo is kept, the upload of the attachments and the question's eleven parameters.
//
// Calls (synchronous, on the upload's worker):
//   "set.picture.add"  {"picturename": "123456.png", "img": the file's bytes}; the first record's
//                      "spath" is the photo's server path
//   "set.audio.add"    {"audioname": "123456.wav", "img": the file's bytes}; "url" when "state" is 1
// An attachment uploaded by an earlier send that failed later keeps its server path and is not
// uploaded again.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::questions {

inline constexpr long kPhotoKind = 0;
inline constexpr long kVoiceKind = 1;

// One attachment of the form: its local file, its kind and, once uploaded, its server path.
struct QuestionMedia {
    std::string fileName;
    long mediaType = kPhotoKind;
    std::optional<std::string> serverPath;
};

// What the member typed and chose.
struct QuestionFields {
    std::string phone, name, title, notes;
    std::string fieldId, classId, institutionId, departmentClassId;
    // The consent button's selected state: selected means the member does not agree.
    bool consentSelected = false;
};

// Not blank: something is left after every ASCII space is taken out.
bool checkSpacing(const std::string& text);
// The alert of the first rule the fields break, in the form's order; none when all pass.
std::optional<std::string> firstFailure(const QuestionFields& fields);

// The folder of the form's photos ("TQCaches/image" under the app's caches), made when missing.
std::string pictureFolder();
// A free name in `folder` for a photo chosen at `stamp` ("yyyy-MM-dd-HH-mm-ss"): "stamp.png", or
// "stamp-1.png", "stamp-2.png" ... when an earlier photo of that second holds the name.
std::string freePhotoPath(const std::string& folder, const std::string& stamp);
// The current local time as such a stamp.
std::string photoStamp();

struct UploadResult {
    // "" when every attachment went through; else the alert that stopped the send.
    std::string failure;
    std::vector<std::string> images, audios;
    // The attachments with the server paths they now have.
    std::vector<QuestionMedia> media;
};

// Uploads the attachments in order (blocking; run it off the main thread). `refusedVoice` gets
// the "msg" of a recording the server refused; the upload goes on without it.
UploadResult uploadAttachments(std::vector<QuestionMedia> media,
                               const std::function<void(const std::string& message)>& refusedVoice);

// The eleven parameters of "set.institutions.questionadd", texts as typed.
Json questionParameters(const QuestionFields& fields, const std::string& memberId, const UploadResult& upload);

}  // namespace nw::questions
