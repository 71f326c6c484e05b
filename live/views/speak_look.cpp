/*
 * Turns the raw fields of a speak into what its rows show, and opens its media. emojiTextHeight()
 * measures through the same showEmojiText() that fills the visible label, so both wrap alike. A
 * time or picture record of the wrong form gives an empty string, not an error.
 */
#include "live/views/speak_look.hpp"

#include <algorithm>

#include "live/models/rq_live_speak_model.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/photo_browser.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/text/emoji.hpp"

namespace nw::live {

std::string roleName(std::int32_t usertype, const std::string& username)
{
    if (usertype == 1) return "[ 主持人 ] " + username;
    if (usertype == 2) return "[ 嘉宾 ] " + username;
    return username;
}

std::string speakTimeText(const std::string& speaktime)
{
    // yyyy-MM-dd HH:mm:ss
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (speaktime.size() != kShape.size()) return "";
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const char c = speaktime[i];
        // Only the shape is checked: a 'd' asks for a digit, another character for itself. Passing
        // it guarantees the 19 characters that the fixed offsets below rely on.
        if (kShape[i] == 'd' ? (c < '0' || c > '9') : c != kShape[i]) return "";
    }
    return speaktime.substr(5, 2) + "/" + speaktime.substr(8, 2) + " " + speaktime.substr(11, 5);
}

UIFont fontByPhone(CGFloat large, CGFloat normal)
{
    return UIFont::systemFontOfSize(isLargePhoneScreen() ? large : normal);
}

void showEmojiText(UILabel& label, const std::string& text, const UIFont& font, const UIColor& color)
{
    label.numberOfLines = 0;
    label.font = font;
    label.textColor = color;
    label.setAttributedText(emoji::attributedStringWithEmoji(text, font, color, emoji::loadList()));
}

CGFloat emojiTextHeight(const std::string& text, const UIFont& font, CGFloat width)
{
    if (text.empty()) return 0;
    auto label = UIView::make<UILabel>();
    showEmojiText(*label, text, font, UIColor::blackColor());
    // The height limit is far beyond a usual text, so the width alone decides the wrapping.
    return label->sizeThatFits(CGSizeMake(width, 100000)).height;
}

std::string pictureAddress(const Json& picture)
{
    if (!picture.is_object()) return "";
    auto found = picture.find("scr");
    return found != picture.end() && found->is_string() ? found->get<std::string>() : "";
}

void browseSpeakPictures(const std::vector<Json>& pictures, const std::shared_ptr<UIView>& tapped, long index)
{
    std::vector<nw::PhotoBrowserPhoto> photos;
    for (const auto& picture : pictures) {
        // A picture without an address is still added, so that `index` keeps pointing at the
        // tapped picture.
        auto photo = nw::PhotoBrowserPhoto::photoWithURL(pictureAddress(picture));
        photo.sourceView = tapped;
        photos.push_back(std::move(photo));
    }
    if (photos.empty()) return;
    auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
    // Raised to 0 before the cast, because -1 as an unsigned number would be huge.
    browser->setCurrentPhotoIndex(static_cast<std::size_t>(std::max<long>(0, index)));
    browser->showInKeyWindow();
}

void openSpeakMedia(const SpeakDisplay& speak, const std::shared_ptr<UIView>& tapped, long index,
                    const std::function<void(const std::string&)>& playVideo)
{
    if (!speak.liveVideoStr.empty()) {
        // `playVideo` must hold a function when the speak has a video, as calling an empty
        // std::function throws.
        playVideo(speak.liveVideoStr);
        return;
    }
    browseSpeakPictures(speak.livespeakPic, tapped, index);
}

std::shared_ptr<UIImageView> makePictureView()
{
    auto view = UIView::make<UIImageView>();
    view->contentMode = UIViewContentModeScaleAspectFill;
    view->setClipsToBounds(true);
    return view;
}

}  // namespace nw::live
