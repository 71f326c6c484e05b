#include "platform/graphics/attributed_string.hpp"

namespace {

std::size_t utf16Length(const std::string& s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

template <class T>
void overlay(std::optional<T>& into, const std::optional<T>& from)
{
    if (from) into = from;
}

}  // namespace

NSAttributedString::NSAttributedString(std::string text, NSTextAttributes attributes) : text_(std::move(text))
{
    runs_.push_back({{0, length()}, std::move(attributes)});
}

std::size_t NSAttributedString::length() const { return utf16Length(text_); }

void NSAttributedString::addAttributes(const NSTextAttributes& attributes, NSRange range)
{
    std::size_t len = length();
    if (range.location >= len) return;
    range.length = std::min(range.length, len - range.location);
    runs_.push_back({range, attributes});
}

void NSAttributedString::append(const NSAttributedString& other)
{
    std::size_t offset = length();
    text_ += other.text_;
    for (auto run : other.runs_) {
        run.range.location += offset;
        runs_.push_back(run);
    }
}

NSTextAttributes NSAttributedString::attributesAtIndex(std::size_t index) const
{
    NSTextAttributes out;
    for (const auto& run : runs_) {
        if (index < run.range.location || index >= run.range.location + run.range.length) continue;
        const auto& a = run.attributes;
        overlay(out.font, a.font);
        overlay(out.foregroundColor, a.foregroundColor);
        overlay(out.backgroundColor, a.backgroundColor);
        overlay(out.underlineStyle, a.underlineStyle);
        overlay(out.strikethroughStyle, a.strikethroughStyle);
        overlay(out.kern, a.kern);
        overlay(out.lineSpacing, a.lineSpacing);
        if (!a.link.empty()) out.link = a.link;
        if (!a.attachmentImageName.empty()) out.attachmentImageName = a.attachmentImageName;
    }
    return out;
}
