#pragma once
// Emoji: short codes ("/:" and one to eight visible ASCII characters other than "/") written in
// texts and shown as small pictures. The emoji list (code to picture name) is the property list
// "Expression.plist" of the app's resources; the pictures lie in "Expression.bundle".
//
// FaceKeyboardView is the paged grid of emoji that stands in for the keyboard and reports the code
// of a tapped emoji; RichInputTextView inserts a code (or any short text, such as a topic title)
// at the caret as an inline picture that remembers its text, and gives the plain text back.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

namespace nw::emoji {

inline constexpr const char* kCodePattern = "/:[\\x21-\\x2E\\x30-\\x7E]{1,8}";
inline constexpr const char* kListName = "Expression";
inline constexpr const char* kBundleName = "Expression.bundle";

// The emoji list of the resources: code to picture name; empty when it is missing or unreadable.
std::map<std::string, std::string> loadList();
// Whether the whole text is one emoji code of the list.
bool isEmojiCode(const std::string& text, const std::map<std::string, std::string>& list);
// The text with every code of the list replaced by its picture (one line high in `font`); codes
// that are not in the list, and codes whose picture is missing, stay text.
NSAttributedString attributedStringWithEmoji(const std::string& text, const UIFont& font, const UIColor& color,
                                             const std::map<std::string, std::string>& list);

}  // namespace nw::emoji

// A picture in a text that stands for `textString`.
class CustomTextAttachment : public NSTextAttachment {
public:
    std::string textString;
};

// A picture in a text that stands for the code `emojiTag`, always laid out at `emojiSize`.
class EmojiTextAttachment : public NSTextAttachment {
public:
    std::string emojiTag;
    CGSize emojiSize{};
    CGRect attachmentBoundsForLine() const { return {{0, 0}, emojiSize}; }
};

namespace NSAttributedString_EmojiExtension {

// The text with every EmojiTextAttachment replaced by its code.
std::string getPlainString(const NSAttributedString& text);

}  // namespace NSAttributedString_EmojiExtension

class FaceKeyboardView : public UIView {
public:
    static constexpr long kFirstTag = 1000;
    static constexpr int kColumns = 7;
    static constexpr int kRows = 3;
    static constexpr int kMinimumPages = 5;

    using FaceBlock = std::function<void(const std::string& code)>;
    void setFaceBlock(FaceBlock block) { faceBlock = std::move(block); }

    FaceBlock faceBlock;
    std::vector<std::string> faceUTFArr;
    std::vector<std::string> faceArr;
    std::shared_ptr<UIScrollView> faceScorllView;

    // Rebuilds the list and the grid (the new grid replaces the old one).
    void layoutSubviews() override;

private:
    void createFaceArr();
    void createFaceView();
    void faceAction(const UIButton& button);
};

class RichInputTextView : public CustomTextView {
public:
    void awakeFromNib() override;

    // Inserts the text as a picture at the caret and puts the caret after it.
    void appendRichText(const std::string& text);
    // The label the picture is drawn from: an emoji code at 20 x 20 points, any other text at its
    // own size on one line (at most the text view's width).
    std::shared_ptr<UILabel> creatAttachmentImageTempLabel(const std::string& text);
    // The text with every picture turned back into its text.
    std::string realText() const;
};
