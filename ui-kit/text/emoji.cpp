/*
 * Converts between emoji codes and inline pictures in both directions, and holds the emoji
 * keyboard and the text view built on that. loadList supplies the table from code to picture name;
 * attributedStringWithEmoji puts pictures into a text, each remembering its code, and
 * getPlainString puts the codes back. The keyboard hands a tapped code to its `faceBlock`. The
 * text view draws a text into a label, captures that as an image and inserts it with the source
 * text attached, from which realText restores the plain text.
 */
#include "ui-kit/text/emoji.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/categories/image_categories.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/log.hpp"
#include "platform/core/regex.hpp"
#include "platform/data/xml_document.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/resources.hpp"
#include "ui-kit/text/plain_text.hpp"

namespace nw::emoji {

namespace {

// Built once, on first use, and shared afterwards. Callers test the result for null before they
// use it.
const std::shared_ptr<NSRegularExpression>& codeExpression()
{
    static const auto expression = NSRegularExpression::regularExpressionWithPattern(kCodePattern);
    return expression;
}

std::shared_ptr<UIImage> pictureNamed(const std::string& name)
{
    return UIImage::imageNamed(std::string(kBundleName) + "/" + name);
}

}  // namespace

// Reads and parses the file on each call, so a caller with several texts should load the list once
// and pass it along.
std::map<std::string, std::string> loadList()
{
    std::map<std::string, std::string> list;
    auto path = Resources::shared().pathForResource(kListName, "plist");
    if (!path) return list;
    std::string error;
    auto document = XmlDocument::parseFile(*path, &error);
    if (!document) {
        NSLog("emoji list unreadable: %s", error.c_str());
        return list;
    }
    // <plist><dict><key>code</key><string>picture</string>...</dict></plist>
    auto dict = document->rootElement().xpathFirst("/plist/dict");
    if (!dict) return list;
    std::optional<std::string> key;
    // Keys and values are siblings, so a key is remembered until the next element that is not a
    // key: "/:a" followed by "p1" gives list["/:a"] = "p1". A value without a key is skipped, the
    // later of two keys in a row counts, and a repeated code takes its last picture name.
    for (const auto& node : dict.childElements()) {
        if (node.name() == "key") {
            key = node.textContent();
        } else if (key) {
            list[*key] = node.textContent();
            key.reset();
        }
    }
    return list;
}

bool isEmojiCode(const std::string& text, const std::map<std::string, std::string>& list)
{
    if (!list.count(text) || !codeExpression()) return false;
    NSRange match = codeExpression()->rangeOfFirstMatchInString(text);
    // The match has to cover the whole text: with nine characters after "/:" the pattern stops at
    // eight, so the match is 10 long and the text 11, and the answer is false.
    return match.location == 0 && match.length == nw::length(text);
}

NSAttributedString attributedStringWithEmoji(const std::string& text, const UIFont& font, const UIColor& color,
                                             const std::map<std::string, std::string>& list)
{
    NSAttributes attributes{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, color}};
    NSMutableAttributedString result(text, attributes);
    if (!codeExpression()) return result;
    // The side is one line's height rounded up, so 16.7 gives 17, and the picture is square.
    CGFloat side = std::ceil(QJTool::sizeWithText("大", font).height);
    auto matches = codeExpression()->matchesInString(text);
    // From the end, so that earlier ranges stay where they are.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        std::string code = nw::substringWithRange(text, it->range);
        auto entry = list.find(code);
        if (entry == list.end()) continue;
        auto picture = pictureNamed(entry->second);
        if (!picture) continue;
        auto attachment = std::make_shared<EmojiTextAttachment>();
        attachment->image = picture;
        attachment->emojiTag = code;
        attachment->emojiSize = {side, side};
        attachment->bounds = attachment->attachmentBoundsForLine();
        result.replaceCharactersInRange(it->range, NSAttributedString::attributedStringWithAttachment(attachment));
        // The picture takes up one character and its string comes without font and colour, so both
        // are set again on that character.
        result.addAttributes(attributes, NSMakeRange(it->range.location, 1));
    }
    return result;
}

}  // namespace nw::emoji

namespace NSAttributedString_EmojiExtension {

// Walks the unchanged `text` while editing a copy; `shift` converts positions from one to the
// other. For "a" and two pictures with the code "/:x", the first at 1 grows from one character to
// three, so shift becomes 2 and the second, at 2, is replaced at 4.
std::string getPlainString(const NSAttributedString& text)
{
    NSMutableAttributedString plain(text);
    std::ptrdiff_t shift = 0;
    text.enumerateAttribute(NSAttachmentAttributeName, NSMakeRange(0, text.length()),
                            [&](const std::optional<NSAttributeValue>& value, NSRange range, bool*) {
                                if (!value) return;
                                const auto* attachment = std::get_if<std::shared_ptr<NSTextAttachment>>(&*value);
                                auto emoji = attachment ? std::dynamic_pointer_cast<EmojiTextAttachment>(*attachment)
                                                        : nullptr;
                                // Other attachments keep their place in the result as attachment
                                // characters.
                                if (!emoji) return;
                                NSRange at = NSMakeRange(static_cast<std::size_t>(
                                                             static_cast<std::ptrdiff_t>(range.location) + shift),
                                                         range.length);
                                plain.replaceCharactersInRange(at, emoji->emojiTag);
                                shift += static_cast<std::ptrdiff_t>(nw::length(emoji->emojiTag)) -
                                         static_cast<std::ptrdiff_t>(range.length);
                            });
    return plain.string();
}

}  // namespace NSAttributedString_EmojiExtension

// ---- FaceKeyboardView

void FaceKeyboardView::layoutSubviews()
{
    UIView::layoutSubviews();
    // The list has to come first, since the grid is built from both arrays.
    createFaceArr();
    createFaceView();
}

// The two arrays run in parallel: the same index gives a code and its picture, and the button tags
// rely on it too.
void FaceKeyboardView::createFaceArr()
{
    faceUTFArr.clear();
    faceArr.clear();
    // The map is ordered by plain string comparison of the codes.
    for (const auto& [code, picture] : nw::emoji::loadList()) {
        faceUTFArr.push_back(code);
        faceArr.push_back(picture);
    }
}

void FaceKeyboardView::createFaceView()
{
    if (faceScorllView) faceScorllView->removeFromSuperview();
    CGFloat pageWidth = bounds().size.width - 20;
    const CGFloat height = 220;
    // A page has 21 places, so 106 emoji need (106 + 20) / 21 = 6 pages.
    const auto perPage = static_cast<std::size_t>(kColumns * kRows);
    // Every emoji gets a place: the grid has as many pages as the list needs (at least five).
    std::size_t pages = std::max<std::size_t>(kMinimumPages, (faceUTFArr.size() + perPage - 1) / perPage);
    auto scroll = UIView::make<UIScrollView>(CGRectMake(10, 10, pageWidth, height));
    scroll->pagingEnabled = true;
    scroll->setContentSize({pageWidth * static_cast<CGFloat>(pages), height});

    CGFloat cellWidth = pageWidth / kColumns;
    // A fifth of the height, 44 points, goes to each row; the three rows take 132 of the 220
    // points and the rest stays free below them.
    CGFloat cellHeight = height / 5;
    // The buttons belong to this view, so a strong reference in their handlers would form a cycle
    // and keep the view alive.
    std::weak_ptr<FaceKeyboardView> weak = std::static_pointer_cast<FaceKeyboardView>(sharedView());
    for (std::size_t i = 0; i < faceUTFArr.size(); ++i) {
        // Emoji 30 goes to page 1, column 2, row 1, counted from 0. The column can be taken from
        // `i` directly because a page holds whole rows of seven.
        std::size_t page = i / perPage, column = i % kColumns, row = (i % perPage) / kColumns;
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(static_cast<CGFloat>(page) * pageWidth + static_cast<CGFloat>(column) * cellWidth,
                                    static_cast<CGFloat>(row) * cellHeight, cellWidth, cellHeight));
        button->tag = kFirstTag + static_cast<long>(i);
        button->setImage(UIImage::imageNamed(std::string(nw::emoji::kBundleName) + "/" + faceArr[i]),
                         UIControlStateNormal);
        button->addTarget(nullptr, "faceAction:", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->faceAction(static_cast<const UIButton&>(*sender));
        }, UIControlEventTouchUpInside);
        scroll->addSubview(button);
    }
    addSubview(scroll);
    faceScorllView = scroll;
}

void FaceKeyboardView::faceAction(const UIButton& button)
{
    if (!faceBlock) return;
    // Undoes the tag offset from createFaceView: tag 1030 is index 30. A tag outside the list is
    // ignored.
    long index = button.tag - kFirstTag;
    if (index < 0 || index >= static_cast<long>(faceUTFArr.size())) return;
    faceBlock(faceUTFArr[static_cast<std::size_t>(index)]);
}

// ---- RichInputTextView

void RichInputTextView::awakeFromNib()
{
    CustomTextView::awakeFromNib();
    setUpPlaceholder();
}

std::shared_ptr<UILabel> RichInputTextView::creatAttachmentImageTempLabel(const std::string& text)
{
    auto list = nw::emoji::loadList();
    UIFont labelFont = UIFont::systemFontOfSize(14);
    UIColor color = UIColor::colorWithRed(88 / 255.0, 161 / 255.0, 253 / 255.0, 1);
    CGSize size{20, 20};
    if (!nw::emoji::isEmojiCode(text, list)) {
        // A topic title or other text: its own one-line size, no wider than the text view.
        CGSize measured = QJTool::sizeWithText(text, labelFont);
        // Before layout the view's width is 0, and the measured width then applies without a
        // limit. In a view 100 wide, a text of 130.2 by 16.7 gets a label of 100 by 17.
        CGFloat maxWidth = bounds().size.width > 0 ? bounds().size.width : measured.width;
        size = {std::ceil(std::min(measured.width, maxWidth)), std::ceil(measured.height)};
    }
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, size.width, size.height));
    label->font = labelFont;
    label->textColor = color;
    // Codes inside a longer text are drawn as pictures too, not just a text that is one code.
    label->setAttributedText(nw::emoji::attributedStringWithEmoji(text, labelFont, color, list));
    return label;
}

void RichInputTextView::appendRichText(const std::string& text)
{
    auto label = creatAttachmentImageTempLabel(text);
    CGSize size = label->bounds().size;
    auto image = UIImage_CaptureView::captureImageWithView(label);

    // Starts from a copy of the styled text, so that pictures inserted earlier keep their
    // attachments.
    NSMutableAttributedString result = attributedText() ? NSMutableAttributedString(*attributedText())
                                                        : NSMutableAttributedString(this->text());
    auto attachment = std::make_shared<CustomTextAttachment>();
    attachment->image = image;
    attachment->textString = text;
    // The negative y lowers the picture 3 points below the baseline, to sit level with the text.
    attachment->bounds = CGRectMake(0, -3, size.width, size.height);
    // A caret position beyond the end is brought back to the end. Selected text is not replaced:
    // the picture goes in front of it.
    std::size_t at = std::min(selectedRange().location, result.length());
    result.insertAttributedString(NSAttributedString::attributedStringWithAttachment(attachment), at);
    // The inserted character brings no font of its own; this sets the text view's font on the
    // whole text.
    result.addAttribute(NSFontAttributeName, font(), NSMakeRange(0, result.length()));
    setAttributedText(result);
    // The picture counts as one character, so the caret goes to at + 1, a position that may exist
    // only once the new text is set.
    setSelectedRange(NSMakeRange(at + 1, 0));
}

std::string RichInputTextView::realText() const
{
    const auto& styled = attributedText();
    if (!styled) return text();
    return nw::plainTextWithAttachments(*styled, [](const std::shared_ptr<NSTextAttachment>& attachment) {
        auto custom = std::dynamic_pointer_cast<CustomTextAttachment>(attachment);
        // An attachment of another kind has no source text and yields an empty string.
        return custom ? custom->textString : std::string();
    });
}
