#pragma once
// Styled text: a text with attributes over ranges of it. Ranges and indexes count UTF-16 units, as
// the phone's strings do; the text goes in and comes out as UTF-8.
//
// Attribute values are a small closed set of types (fonts, colours, paragraph styles, numbers,
// texts, attachments, and any shared object for the client's own keys). Runs of equal attributes
// are merged, so enumeration reports the longest ranges over which nothing changes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/text.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/geometry.hpp"

class UIImage;

enum NSTextAlignment {
    NSTextAlignmentLeft,
    NSTextAlignmentCenter,
    NSTextAlignmentRight,
    NSTextAlignmentJustified,
    NSTextAlignmentNatural,
};

enum NSUnderlineStyle : long {
    NSUnderlineStyleNone = 0,
    NSUnderlineStyleSingle = 1,
    NSUnderlineStyleThick = 2,
    NSUnderlineStyleDouble = 9,
};

class NSParagraphStyle {
public:
    CGFloat lineSpacing = 0;         // extra space between lines
    CGFloat paragraphSpacing = 0;    // extra space after a paragraph's last line
    CGFloat firstLineHeadIndent = 0;
    CGFloat headIndent = 0;
    CGFloat minimumLineHeight = 0;
    CGFloat maximumLineHeight = 0;   // 0: no limit
    NSTextAlignment alignment = NSTextAlignmentNatural;
    NSLineBreakMode lineBreakMode = NSLineBreakByWordWrapping;

    static NSParagraphStyle defaultParagraphStyle() { return {}; }
    bool operator==(const NSParagraphStyle&) const = default;
};
using NSMutableParagraphStyle = NSParagraphStyle;

// A picture standing in the text for one U+FFFC character. `bounds` places it relative to the
// baseline (a negative y lowers it); a zero size means the image's own size.
class NSTextAttachment {
public:
    virtual ~NSTextAttachment() = default;
    std::shared_ptr<UIImage> image;
    CGRect bounds = CGRectZero;
    // The size the layout reserves.
    CGSize attachmentSize() const;
};

// The attachment character.
inline constexpr char16_t NSAttachmentCharacter = u'\uFFFC';

using NSAttributeValue = std::variant<long, double, std::string, UIFont, UIColor, NSParagraphStyle,
                                      std::shared_ptr<NSTextAttachment>, std::shared_ptr<void>>;
using NSAttributes = std::map<std::string, NSAttributeValue>;

inline const std::string NSFontAttributeName = "NSFont";
inline const std::string NSForegroundColorAttributeName = "NSColor";
inline const std::string NSBackgroundColorAttributeName = "NSBackgroundColor";
inline const std::string NSParagraphStyleAttributeName = "NSParagraphStyle";
inline const std::string NSStrikethroughStyleAttributeName = "NSStrikethrough";
inline const std::string NSStrikethroughColorAttributeName = "NSStrikethroughColor";
inline const std::string NSUnderlineStyleAttributeName = "NSUnderline";
inline const std::string NSUnderlineColorAttributeName = "NSUnderlineColor";
inline const std::string NSAttachmentAttributeName = "NSAttachment";
inline const std::string NSKernAttributeName = "NSKern";
inline const std::string NSBaselineOffsetAttributeName = "NSBaselineOffset";
// The Core Text spellings of the same keys.
inline const std::string kCTFontAttributeName = NSFontAttributeName;
inline const std::string kCTForegroundColorAttributeName = NSForegroundColorAttributeName;
inline const std::string kCTUnderlineStyleAttributeName = NSUnderlineStyleAttributeName;

class NSAttributedString {
public:
    NSAttributedString() = default;
    explicit NSAttributedString(const std::string& text, const NSAttributes& attributes = {});
    virtual ~NSAttributedString() = default;

    // One U+FFFC carrying the attachment.
    static NSAttributedString attributedStringWithAttachment(const std::shared_ptr<NSTextAttachment>& attachment);

    std::string string() const;
    const std::u16string& utf16() const { return text_; }
    std::size_t length() const { return text_.size(); }

    // The attributes at `index` and, when asked, the range over which they stay the same.
    NSAttributes attributesAtIndex(std::size_t index, NSRange* effectiveRange = nullptr) const;
    std::optional<NSAttributeValue> attribute(const std::string& name, std::size_t index,
                                              NSRange* effectiveRange = nullptr) const;
    NSAttributedString attributedSubstringFromRange(NSRange range) const;

    // Runs within `range`, in order; the block may set *stop to end early.
    void enumerateAttributesInRange(NSRange range,
                                    const std::function<void(const NSAttributes&, NSRange, bool* stop)>& block) const;
    // Runs of one attribute within `range`, in order (an absent value is reported as none).
    void enumerateAttribute(const std::string& name, NSRange range,
                            const std::function<void(const std::optional<NSAttributeValue>&, NSRange, bool* stop)>&
                                block) const;

    bool operator==(const NSAttributedString& other) const;

    // Typed reads used by the text engines: the value at `index`, or the fallback.
    UIFont fontAt(std::size_t index, const UIFont& fallback) const;

protected:
    friend class NSMutableAttributedString;
    struct Run {
        std::size_t length;
        NSAttributes attributes;
    };
    // Splits runs so that `index` starts one; returns the run's position.
    std::size_t splitAt(std::size_t index);
    void mergeRuns();
    NSRange clamp(NSRange range) const;

    std::u16string text_;
    std::vector<Run> runs_;  // lengths add up to the text's length; no run is empty
};

class NSMutableAttributedString : public NSAttributedString {
public:
    using NSAttributedString::NSAttributedString;
    NSMutableAttributedString(const NSAttributedString& other) : NSAttributedString(other) {}  // NOLINT

    void addAttribute(const std::string& name, const NSAttributeValue& value, NSRange range);
    void addAttributes(const NSAttributes& attributes, NSRange range);
    void setAttributes(const NSAttributes& attributes, NSRange range);
    void removeAttribute(const std::string& name, NSRange range);
    // The replacement takes the attributes of the first replaced unit (or of the unit before the
    // range when it is empty).
    void replaceCharactersInRange(NSRange range, const std::string& text);
    void replaceCharactersInRange(NSRange range, const NSAttributedString& text);
    void insertAttributedString(const NSAttributedString& text, std::size_t index);
    void appendAttributedString(const NSAttributedString& text);
    void deleteCharactersInRange(NSRange range);
    void setAttributedString(const NSAttributedString& text) { *static_cast<NSAttributedString*>(this) = text; }
};

namespace nw {
// `text` with `defaults` under its own attributes (where it sets none of its own).
NSAttributedString withDefaultAttributes(const NSAttributedString& text, const NSAttributes& defaults);
}  // namespace nw
