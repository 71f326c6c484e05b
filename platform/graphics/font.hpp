#pragma once
// Fonts as the views hold them (a name, a size, a weight) and the measurement of texts in them.
// Measurement is done by a TextMeasurer; by default (and after setTextMeasurer(nullptr)) it is the
// text engine of text_layout.hpp, real or fixed as that is switched.
#include <memory>
#include <string>

#include "platform/graphics/geometry.hpp"

class UIFont {
public:
    UIFont() = default;
    static UIFont systemFontOfSize(CGFloat size);
    static UIFont boldSystemFontOfSize(CGFloat size);
    static UIFont italicSystemFontOfSize(CGFloat size);
    static UIFont fontWithName(const std::string& name, CGFloat size);

    const std::string& fontName() const { return name_; }
    CGFloat pointSize() const { return size_; }
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    UIFont fontWithSize(CGFloat size) const;
    // Line height for this font as the measurer sees it.
    CGFloat lineHeight() const;

    bool operator==(const UIFont&) const = default;

private:
    std::string name_ = ".SystemFont";
    CGFloat size_ = 17;
    bool bold_ = false;
    bool italic_ = false;
};

enum NSLineBreakMode {
    NSLineBreakByWordWrapping,
    NSLineBreakByCharWrapping,
    NSLineBreakByClipping,
    NSLineBreakByTruncatingHead,
    NSLineBreakByTruncatingTail,
    NSLineBreakByTruncatingMiddle,
};

namespace nw {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The size of `text` laid out within `width` (wrapped when maxLines != 1; maxLines 0 = any).
    virtual CGSize measure(const std::string& text, const UIFont& font, CGFloat width, int maxLines,
                           NSLineBreakMode mode) const = 0;
    virtual CGFloat lineHeight(const UIFont& font) const = 0;
};

void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer);  // null restores the estimate
const TextMeasurer& textMeasurer();

// `sizeWithFont:` / `boundingRectWithSize:` shorthand.
CGSize measureText(const std::string& text, const UIFont& font, CGFloat width = 1e9, int maxLines = 0,
                   NSLineBreakMode mode = NSLineBreakByWordWrapping);

}  // namespace nw
