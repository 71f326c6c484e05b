#include "mall/merchants/seller/seller_cells.hpp"

#include "foundation/screens/base_screens.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kShopPhotoPlaceholder = "shangjia_photo@2x.png";

}  // namespace

void HeadCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    titleLab = Unit::createLable(CGRectMake(10, 12, 100, 20), "", 14);
    contentView()->addSubview(titleLab);
    textField = Unit::createTextField(CGRectMake(110, 12, 200, 20), "");
    contentView()->addSubview(textField);
    // Starts at the same point as the text field and is added after it, so it lies on top. A
    // screen that shows values hides the field.
    contentLab = Unit::createLable(CGRectMake(110, 12, 190, 20), "", 14);
    contentView()->addSubview(contentLab);
}

void HeadViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    titleLab = Unit::createLable(CGRectMake(10, 30, 80, 20), "", 14);
    contentView()->addSubview(titleLab);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // Ends 20 points from the right edge: on a 320-point screen it spans x 220 to 300. With 10
    // points above and below, the 60-point photo fills the 80-point row.
    headIMG = UIView::make<UIImageView>(CGRectMake(W - 100, 10, 80, 60));
    headIMG->setImage(nw::namedImage(kShopPhotoPlaceholder));
    contentView()->addSubview(headIMG);
}

void HeadViewCell::refershUI(const Json& record)
{
    const Json* address = nw::objectForKey(record, "headimg");
    // An address that is missing or not a string becomes an empty one, and the placeholder name is
    // passed along in either case.
    const std::string url =
        address && address->is_string()
            ? nw::stringByTrimmingCharactersInSet(address->get<std::string>(), nw::CharacterSet::whitespace)
            : "";
    nw::showWebPicture(headIMG, url, kShopPhotoPlaceholder);
}
