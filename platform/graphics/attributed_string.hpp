#pragma once
// A text with attributes over ranges (in UTF-16 units, as the phone counts), as labels, buttons
// and alerts hold it. Only stored: the drawing side renders it.
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"

struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const NSRange&) const = default;
};

struct NSTextAttributes {
    std::optional<UIFont> font;
    std::optional<UIColor> foregroundColor;
    std::optional<UIColor> backgroundColor;
    std::optional<int> underlineStyle;
    std::optional<int> strikethroughStyle;
    std::optional<CGFloat> kern;
    std::optional<CGFloat> lineSpacing;
    std::string link;
    // An inline image by name (text attachments).
    std::string attachmentImageName;
};

class NSAttributedString {
public:
    NSAttributedString() = default;
    explicit NSAttributedString(std::string text, NSTextAttributes attributes = {});

    const std::string& string() const { return text_; }
    // UTF-16 length.
    std::size_t length() const;
    void addAttributes(const NSTextAttributes& attributes, NSRange range);
    void append(const NSAttributedString& other);

    struct Run {
        NSRange range;
        NSTextAttributes attributes;
    };
    const std::vector<Run>& runs() const { return runs_; }
    // The attributes in force at a UTF-16 index (later runs override earlier ones).
    NSTextAttributes attributesAtIndex(std::size_t index) const;

private:
    std::string text_;
    std::vector<Run> runs_;
};
