#pragma once
// What the speak rows and the nested reply view share: the role label of a name, the row's time
// text, the emoji text and its measured height, pictures loaded from their addresses over a
// placeholder, and the photo browser on a speak's pictures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

namespace nw::live {

// "[ 主持人 ] name" for user type 1, "[ 嘉宾 ] name" for 2, else the plain name.
std::string roleName(std::int32_t usertype, const std::string& username);
// "yyyy-MM-dd HH:mm:ss" shown as "MM/dd HH:mm" (2016-05-12 09:30:00 → "05/12 09:30"); "" for
// any other text.
std::string speakTimeText(const std::string& speaktime);
// `large` points on the large phones, else `normal`.
UIFont fontByPhone(CGFloat large, CGFloat normal);
// Shows the text with its emoji codes as pictures on any number of lines.
void showEmojiText(UILabel& label, const std::string& text, const UIFont& font, const UIColor& color);
// The height of that text wrapped at `width`; 0 for an empty text.
CGFloat emojiTextHeight(const std::string& text, const UIFont& font, CGFloat width);
// The address under "scr" of a picture record; "" when there is none.
std::string pictureAddress(const Json& picture);
// An aspect-filled, clipped picture view.
std::shared_ptr<UIImageView> makePictureView();
// Opens the photo browser on a speak's pictures at `index` (0 for a negative one), each zooming
// from the tapped view; nothing when the speak has none.
void browseSpeakPictures(const std::vector<Json>& pictures, const std::shared_ptr<UIView>& tapped, long index);
struct SpeakDisplay;
// A tapped picture of a speak: the speak's video through `playVideo` when it carries one, else the
// photo browser on its pictures.
void openSpeakMedia(const SpeakDisplay& speak, const std::shared_ptr<UIView>& tapped, long index,
                    const std::function<void(const std::string&)>& playVideo);

}  // namespace nw::live
