/*
 * Holds the steps of sending a question that need no view: checking the fields, naming and storing
 * chosen photos, uploading attachments and building the final parameters. The data moves in one
 * direction: firstFailure passes the fields, uploadAttachments turns local files into server
 * paths, and questionParameters joins those paths with the fields. An UploadResult links the last
 * two steps, and its failure text has to be looked at in between, because questionParameters does
 * not read it. Nothing is kept here between sends, so a retry depends on the caller passing the
 * returned media back in.
 */
#include "government/questions/question_form.hpp"

#include <fstream>
#include <sstream>

#include "api/requests/tq_http_requset.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"

namespace nw::questions {
namespace {

// Each upload is sent under one of these fixed names, so the local file name never reaches the
// server.
constexpr const char* kPictureName = "123456.png";
constexpr const char* kAudioName = "123456.wav";
constexpr const char* kPictureFolder = "TQCaches/image";
constexpr const char* kPictureFailed = "上传图片失败";
constexpr const char* kAudioFailed = "上传音频失败";

// Reads in binary mode so that no byte is translated on the way. A file that cannot be opened
// gives an empty string, not an error.
std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Only the name key differs between the two kinds: recordings travel under "img" as well. The
// content goes in as a binary value because picture and audio bytes need not form valid text.
Json withBytes(const char* nameKey, const char* name, const std::string& bytes)
{
    return {{nameKey, name}, {"img", Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))}};
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string all;
    for (const auto& part : parts) all += part;
    return all;
}

}  // namespace

// Only the ASCII space counts as blank. "" and "   " fail, "  a" passes because a character is
// found at index 2, and a tab or a full-width space also passes.
bool checkSpacing(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

// Every condition is evaluated while the table is built; the loop then returns the message of the
// first false one. With a bad phone number and an empty title only the phone message comes back,
// so the order of the rows decides what the member sees first.
std::optional<std::string> firstFailure(const QuestionFields& fields)
{
    const std::pair<bool, const char*> rules[] = {
        {Unit::isMobileNumber(fields.phone), "请输入正确得手机号"},
        {checkSpacing(fields.name), "请输入报料人姓名"},
        {checkSpacing(fields.title), "请输入标题"},
        {checkSpacing(fields.notes), "请输入爆料内容"},
        {checkSpacing(fields.fieldId), "请选择领域"},
        {checkSpacing(fields.classId), "请选择分类"},
        {checkSpacing(fields.institutionId), "请选择部门"},
        {!fields.consentSelected, "请同意发布提问规定"},
    };
    for (const auto& [passes, message] : rules)
        if (!passes) return std::string(message);
    return std::nullopt;
}

std::string pictureFolder()
{
    const std::string folder =
        NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).at(0) + "/" + kPictureFolder;
    auto& files = NSFileManager::defaultManager();
    // The second argument asks for missing parent folders too, since "TQCaches" may not exist yet
    // either.
    if (!files.fileExistsAtPath(folder)) files.createDirectoryAtPath(folder, true);
    return folder;
}

// This only picks a name and creates nothing. The photo has to be written before the next call
// with the same stamp, or both calls return the same path.
std::string freePhotoPath(const std::string& folder, const std::string& stamp)
{
    auto& files = NSFileManager::defaultManager();
    std::string path = folder + "/" + stamp + ".png";
    for (int n = 1; files.fileExistsAtPath(path); ++n) path = folder + "/" + stamp + "-" + std::to_string(n) + ".png";
    return path;
}

std::string photoStamp()
{
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd-HH-mm-ss";
    return formatter.stringFromDate(NSDate::date());
}

// Works on its own copy of the media and hands it back in the result, including after a failure.
// With three photos of which the second fails, the third is not tried, yet result.media carries
// the first one's server path for the next send.
UploadResult uploadAttachments(std::vector<QuestionMedia> media,
                               const std::function<void(const std::string& message)>& refusedVoice)
{
    UploadResult result;
    for (auto& entry : media) {
        if (entry.mediaType != kPhotoKind && entry.mediaType != kVoiceKind) continue;
        const bool photo = entry.mediaType == kPhotoKind;
        auto& paths = photo ? result.images : result.audios;
        // This has to come before the file is read: an attachment that already has a server path
        // no longer has its local file.
        if (entry.serverPath) {
            paths.push_back(*entry.serverPath);
            continue;
        }
        const std::string bytes = fileBytes(entry.fileName);
        const Json reply = photo ? TQHTTPRequset::setPictureAdd(withBytes("picturename", kPictureName, bytes))
                                 : TQHTTPRequset::setAudioAdd(withBytes("audioname", kAudioName, bytes));
        const Json* data = objectForKey(reply, "data");
        if (!data || !data->is_array()) {
            result.failure = photo ? kPictureFailed : kAudioFailed;
            break;
        }
        // An empty list keeps the file and leaves the attachment out.
        if (data->empty()) continue;
        const Json& first = (*data)[0];
        // Only recordings are judged by "state"; a photo's record is taken as it is. A refused
        // recording keeps its file and gets no server path, so a later send with the same media
        // tries it again.
        if (!photo && integerValue(objectForKey(first, "state")) != 1) {
            if (refusedVoice) refusedVoice(government::textOf(first, "msg"));
            continue;
        }
        // The server path is stored before the local file is removed, because from then on it is
        // the only link to the attachment.
        entry.serverPath = government::textOf(first, photo ? "spath" : "url");
        paths.push_back(*entry.serverPath);
        NSFileManager::defaultManager().removeItemAtPath(entry.fileName);
    }
    result.media = std::move(media);
    return result;
}

// Two class ids go out under similar keys: "cid" takes departmentClassId and "questclassid" takes
// classId. The paths of each kind are run together into one string in attachment order, with
// nothing put between them.
Json questionParameters(const QuestionFields& fields, const std::string& memberId, const UploadResult& upload)
{
    return {{"userid", memberId},
            {"title", fields.title},
            {"fieldid", fields.fieldId},
            {"cid", fields.departmentClassId},
            {"questclassid", fields.classId},
            {"institutionid", fields.institutionId},
            {"notes", fields.notes},
            {"images", joined(upload.images)},
            {"audios", joined(upload.audios)},
            {"username", fields.name},
            {"userphone", fields.phone}};
}

}  // namespace nw::questions
