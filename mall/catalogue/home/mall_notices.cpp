/*
 * Builds a notice from a ready-made no-data view by restyling its picture and title, hanging a
 * hint label under the title and returning it hidden.
 */
#include "mall/catalogue/home/mall_notices.hpp"

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/label.hpp"

namespace nw::mall {

std::shared_ptr<RQNoDataView> emptyNotice(CGRect frame, const char* picture, const char* title, const char* hint,
                                          CGFloat gap)
{
    auto notice = RQNoDataView::make(frame, W(110), W(110), H(80));
    notice->imgView->setImage(UIImage::imageNamed(picture));
    notice->labTitle->setText(title);
    notice->labTitle->font = plusFont(16, 14);
    notice->labTitle->textColor = hex(kBodyText);
    const CGRect titleFrame = notice->labTitle->frame();
    // The hint is placed from the title's own frame, so it follows the title: one ending at 200
    // with a gap of 10 puts the hint at 210.
    auto label =
        Unit::createLable(CGRectMake(0, titleFrame.origin.y + titleFrame.size.height + gap, frame.size.width, 20), hint,
                          plusSize(14, 12));
    label->textAlignment = NSTextAlignmentCenter;
    label->textColor = hex(kGreyText);
    notice->addSubview(label);
    notice->setHidden(true);
    return notice;
}

}  // namespace nw::mall
