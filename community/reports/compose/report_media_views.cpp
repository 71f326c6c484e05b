#include "community/reports/compose/report_media_views.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace {

std::shared_ptr<UIButton> mediaButton(CGRect frame, const char* normal, const char* highlighted)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle("", UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(normal), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(highlighted), UIControlStateHighlighted);
    return button;
}

}  // namespace

void KWBottomView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    imgView = UIView::make<UIImageView>(CGRectMake(0, 0, screen.width, kHeight));
    imgView->setImage(UIImage::imageNamed("home_nav_bg"));
    addSubview(imgView);
    imgBtn = mediaButton(CGRectMake(screen.width - 100, 7, 35, 35), "tip-off_pic_btn", "tip-off_pic_btn_after");
    addSubview(imgBtn);
    audioBtn = mediaButton(CGRectMake(screen.width - 50, 7, 35, 35), "tip-off_voice_btn", "tip-off_voice_btn_after");
    addSubview(audioBtn);
}

void TQMediaCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    backgroundImageView = UIView::make<UIImageView>(CGRectMake(10, 10, screen.width - 20, 40));
    backgroundImageView->setImage(UIImage::imageNamed("input_box_long"));
    backgroundImageView->userInteractionEnabled = true;
    contentView()->addSubview(backgroundImageView);
    mediaTypeIconImageView = UIView::make<UIImageView>(CGRectMake(7.5, 8, 25, 25));
    backgroundImageView->addSubview(mediaTypeIconImageView);
    const CGFloat labelWidth = screen.height > 480 ? 200 * screen.width / 320 : 200;
    nameLabel = UIView::make<UILabel>(CGRectMake(60, 10, labelWidth, 20));
    nameLabel->font = UIFont::systemFontOfSize(13);
    nameLabel->textColor = UIColor::grayColor();
    nameLabel->setBackgroundColor(UIColor::clearColor());
    backgroundImageView->addSubview(nameLabel);
    deleteButton = mediaButton(CGRectMake(screen.width - 60, 5, 30, 30), "del_btn", "del_btn_after");
    backgroundImageView->addSubview(deleteButton);
}

void TQMediaCell::setMediaType(long type)
{
    mediaType_ = type;
    if (type == 0) mediaTypeIconImageView->setImage(UIImage::imageNamed("pic_pic"));
    else if (type == 1 || type == 2) mediaTypeIconImageView->setImage(UIImage::imageNamed("voice_pic"));
    else mediaTypeIconImageView->setImage(nullptr);
}
