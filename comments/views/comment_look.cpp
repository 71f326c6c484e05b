#include "comments/views/comment_look.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace nw::comments {

CGFloat mainWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat mainHeight() { return UIScreen::mainScreen()->bounds().size.height; }
CGFloat sizeByPhone(CGFloat large, CGFloat normal) { return isLargePhoneScreen() ? large : normal; }
UIFont fontByPhone(CGFloat large, CGFloat normal) { return UIFont::systemFontOfSize(sizeByPhone(large, normal)); }
CGFloat widthScaled(CGFloat value) { return mainHeight() > 480 ? mainWidth() / 320 * value : value; }

std::shared_ptr<UILabel> commentLabel(const UIFont& font, const UIColor& color)
{
    auto label = UIView::make<UILabel>();
    label->font = font;
    label->textColor = color;
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

void showPortrait(const std::shared_ptr<UIImageView>& imageView, const std::string& url, const std::string& placeholder)
{
    nw::showWebPicture(imageView, url, placeholder);
}

}  // namespace nw::comments
