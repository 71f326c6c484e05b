#include "app/shell/kit_answers.hpp"

#include <cstdlib>

#include "platform/core/values.hpp"
#include "platform/device/audio.hpp"
#include "platform/device/capture.hpp"
#include "platform/device/gray_image.hpp"
#include "platform/device/location.hpp"
#include "platform/device/photo_library.hpp"
#include "platform/device/wav_file.hpp"
#include "platform/graphics/image.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/share_kit.hpp"
#include "platform/vendor/short_video.hpp"
#include "platform/vendor/wechat.hpp"

namespace nw::shell {

namespace fs = std::filesystem;

namespace {

// Accepts a word only when strtol uses all of it: "-2" gives -2, while "12x" stops at the x and
// gives none. The empty word needs its own test, since strtol would leave `end` on the terminator
// and return 0, which would pass for a real code.
std::optional<long> integer(const std::string& word)
{
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || !end || *end) return std::nullopt;
    return value;
}

}  // namespace

// The result is inverted from the usual optional: a value is the error text, and none means the
// answer was given. Kit names match exactly, and a name that no block takes falls through to the
// last line.
std::optional<std::string> giveKitAnswer(const std::string& kit, const std::vector<std::string>& answer,
                                         const Script& script)
{
    // With no words `first` is empty, so the blocks can compare it without looking at the size
    // first.
    const std::string first = answer.empty() ? "" : answer[0];
    auto usage = [&](const char* form) { return std::optional<std::string>("kit " + kit + " takes " + form); };

    if (kit == "picker") {
        if (answer.size() != 1) return usage("FILE or cancel");
        // The word is tested before any path is resolved, so a picture named just "cancel" can't
        // be picked by that name.
        if (first == "cancel") {
            ImagePicker::scriptCancel();
            return std::nullopt;
        }
        fs::path file = script.resolve(first);
        auto image = UIImage::imageWithContentsOfFile(file.string());
        if (!image || !image->CGImage()) return "kit picker: " + file.string() + " is no picture";
        ImagePickerInfo info;
        // The size comes from the CGImage and so is in pixels, not in the points a UIImage
        // reports.
        info.originalImage = PickedImage{file, image->CGImage()->width(), image->CGImage()->height()};
        // The edited picture equals the original, as if the member had confirmed it without
        // cropping.
        info.editedImage = info.originalImage;
        ImagePicker::scriptPick(info);
        return std::nullopt;
    }
    if (kit == "microphone") {
        if (answer.size() != 1) return usage("a 16-bit WAV FILE");
        fs::path file = script.resolve(first);
        auto samples = readWavSamples16(file);
        // An empty result is the only sign of failure here, so a WAV file without a single sample
        // is refused too.
        if (samples.empty()) return "kit microphone: " + file.string() + " is no 16-bit WAV file";
        Microphone::inject(samples);
        return std::nullopt;
    }
    if (kit == "shortvideo") {
        if (answer.size() == 1 && first == "cancel") {
            ShortVideoStandIn::scriptCancel();
            return std::nullopt;
        }
        char* end = nullptr;
        // The third word is parsed only when there are exactly three; otherwise `end` stays null
        // and the next line refuses the answer. "12.5" passes, "12s" leaves `end` on the s and
        // fails, and 0 seconds is allowed.
        double seconds = answer.size() == 3 ? std::strtod(answer[2].c_str(), &end) : -1;
        if (answer.size() != 3 || !end || *end || seconds < 0) return usage("VIDEO THUMBNAIL SECONDS, or cancel");
        ShortVideoStandIn::scriptRecording(script.resolve(answer[0]).string(), script.resolve(answer[1]).string(), seconds);
        return std::nullopt;
    }
    if (kit == "alipay") {
        if (answer.empty() || answer.size() > 2 || (answer.size() == 2 && answer[1] != "url")) {
            return usage("STATUS [url]");
        }
        // The status is passed on as written, so any result code can be played, not just "9000".
        AlipayStandIn::scriptOutcome(first, answer.size() == 2 ? AlipayStandIn::Via::ReturnURL : AlipayStandIn::Via::Callback);
        return std::nullopt;
    }
    if (kit == "wechat") {
        auto code = integer(first);
        if (!code || answer.size() > 2) return usage("CODE [AUTHCODE]");
        WeChatStandIn::scriptResponse(static_cast<int>(*code), answer.size() == 2 ? answer[1] : "");
        return std::nullopt;
    }
    if (kit == "share") {
        if (answer.size() != 1) return usage("success, fail or cancel");
        if (first == "success") ShareStandIn::scriptShareResult(ShareStateSuccess);
        else if (first == "fail") ShareStandIn::scriptShareResult(ShareStateFail, "the share failed");
        else if (first == "cancel") ShareStandIn::scriptShareResult(ShareStateCancel);
        else return usage("success, fail or cancel");
        return std::nullopt;
    }
    if (kit == "login") {
        // "fail" and "cancel" count only when they stand alone. With a second word they are read
        // as a UID, so "fail Bob" signs in a user whose UID is "fail" and whose nickname is "Bob".
        if (answer.size() == 1 && first == "fail") {
            ShareStandIn::scriptLoginFailure("the sign-in failed");
        } else if (answer.size() == 1 && first == "cancel") {
            ShareStandIn::scriptLoginCancel();
        } else if (answer.size() == 2 || answer.size() == 3) {
            ShareStandIn::scriptLogin(ShareUser{answer[0], answer[1], answer.size() == 3 ? answer[2] : ""});
        } else {
            return usage("UID NICKNAME [PICTURE], fail or cancel");
        }
        return std::nullopt;
    }
    if (kit == "camera") {
        if (answer.size() != 1) return usage("a PNG FILE, deny or allow");
        if (first == "deny" || first == "allow") {
            // Changes only the authorization; the picture the camera sees is set by the FILE form
            // below.
            Camera::setAuthorization(first == "deny" ? AVAuthorizationStatus::Denied : AVAuthorizationStatus::Authorized);
            return std::nullopt;
        }
        fs::path file = script.resolve(first);
        std::string error;
        auto picture = readPng(file, &error);
        if (!picture) return "kit camera: " + file.string() + " is no PNG picture (" + error + ")";
        Camera::showPicture(*picture);
        return std::nullopt;
    }
    if (kit == "location") {
        char* latEnd = nullptr;
        char* lonEnd = nullptr;
        // Optionally the place the fix resolves to: its country, state and district (2 km round).
        const bool withPlace = answer.size() == 5;
        // Only two or five words are read as numbers. With any other count both end pointers stay
        // null and the test below gives the usage. The limits themselves are valid, so 90 and -180
        // pass while 90.5 does not.
        const bool sized = answer.size() == 2 || withPlace;
        const double latitude = sized ? std::strtod(answer[0].c_str(), &latEnd) : 0;
        const double longitude = sized ? std::strtod(answer[1].c_str(), &lonEnd) : 0;
        if (!sized || !latEnd || *latEnd || !lonEnd || *lonEnd || latitude < -90 || latitude > 90 ||
            longitude < -180 || longitude > 180)
            return usage("LATITUDE LONGITUDE in degrees, optionally COUNTRY STATE DISTRICT");
        // The place is added before the fix is scheduled, so it is already known when something
        // reacts to the fix. It carries country, state and district but no city, unlike the places
        // of loadRunPlaces.
        if (withPlace) {
            CLPlacemark place;
            place.country = answer[2];
            place.administrativeArea = answer[3];
            place.subLocality = answer[4];
            place.location = CLLocation(latitude, longitude);
            LocationSimulator::addPlace(place.location, 2000, place);
        }
        LocationSimulator::scheduleFix(0, CLLocation(latitude, longitude));
        return std::nullopt;
    }
    return "unknown kit " + kit;
}

// Each entry is a circle: a centre in degrees and a radius in metres. A fix at 45.80, 126.642 lies
// 0.043 degrees north of the first centre, about 4.8 km, and so well inside its 30 km.
void loadRunPlaces()
{
    static const char* const kRunPlaces = R"([
        {"latitude": 45.757, "longitude": 126.642, "radius": 30000, "locality": "塔恩伯里市", "subLocality": "道里区", "state": "黑龙江省", "country": "中国", "name": "报社广场"},
        {"latitude": 39.904, "longitude": 116.407, "radius": 30000, "locality": "北京市", "subLocality": "东城区", "state": "北京市", "country": "中国", "name": "天安门广场"},
        {"latitude": 31.230, "longitude": 121.474, "radius": 30000, "locality": "上海市", "subLocality": "黄浦区", "state": "上海市", "country": "中国", "name": "人民广场"},
        {"latitude": 23.129, "longitude": 113.264, "radius": 30000, "locality": "广州市", "subLocality": "越秀区", "state": "广东省", "country": "中国", "name": "越秀公园"},
        {"latitude": 28.228, "longitude": 112.939, "radius": 30000, "locality": "长沙市", "subLocality": "岳麓区", "state": "湖南省", "country": "中国", "name": "橘子洲"},
        {"latitude": 24.480, "longitude": 118.089, "radius": 30000, "locality": "厦门市", "subLocality": "思明区", "state": "福建省", "country": "中国", "name": "中山路"},
        {"latitude": 29.563, "longitude": 106.551, "radius": 30000, "locality": "重庆市", "subLocality": "渝中区", "state": "重庆市", "country": "中国", "name": "解放碑"},
        {"latitude": 29.650, "longitude": 91.117, "radius": 30000, "locality": "拉萨市", "subLocality": "城关区", "state": "西藏自治区", "country": "中国", "name": "八廓街"}
    ])";
    // If the text did not parse, the simulator would get an empty list, not a missing value.
    LocationSimulator::loadPlaces(NSJSONSerialization::JSONObjectWithData(kRunPlaces).value_or(Json::array()));
}

}  // namespace nw::shell
