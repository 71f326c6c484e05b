/*
 * Gives the home rows their shared measures, fonts, labels and picture loading, and turns loosely
 * typed server values into plain text and numbers.
 */
#include "news/home/cells/row_look.hpp"

#include "ui-kit/lists/image_views.hpp"

#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace nw::news {

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat screenHeight() { return UIScreen::mainScreen()->bounds().size.height; }
bool isTallScreen() { return screenHeight() > 480; }
// On a screen 375 points wide, 32 becomes 32 × 375 / 320 = 37.5; a screen of 480 points or less
// returns it unchanged.
CGFloat scaledX(CGFloat x) { return isTallScreen() ? x * screenWidth() / 320 : x; }
CGFloat scaledY(CGFloat y) { return isTallScreen() ? y * screenHeight() / 568 : y; }

UIFont rowFont(CGFloat large, CGFloat normal)
{
    return UIFont::systemFontOfSize(isLargePhoneScreen() ? large : normal);
}

void showPicture(const std::shared_ptr<UIImageView>& imageView, const std::string& url, const std::string& placeholder)
{
    nw::showWebPicture(imageView, url, placeholder);
}

std::string recordText(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    // The pointer test comes first, since a missing key gives no value to ask is_null() of.
    return value && !value->is_null() ? nw::description(value) : std::string();
}

std::int64_t intOfText(const std::string& text)
{
    // std::stoll throws on text without a leading number and on values out of range; both end as
    // 0. "7abc" still gives 7, because parsing stops at the first non-digit.
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (...) {
        return 0;
    }
}

std::shared_ptr<UILabel> rowLabel(const UIFont& font, const UIColor& color)
{
    auto label = UIView::make<UILabel>();
    label->font = font;
    label->textColor = color;
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace nw::news
