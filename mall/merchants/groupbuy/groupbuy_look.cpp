/*
 * Makes the small pieces that group-buy pages share: coloured labels, pictures cut to a ratio, and
 * the dialling text and sheet. The functions keep no state; the sheet's delegate comes from the
 * caller.
 */
#include "mall/merchants/groupbuy/groupbuy_look.hpp"

#include "foundation/tools/unit.hpp"
#include "platform/graphics/image.hpp"
#include "mall/catalogue/web/rq_new_goods_list_vc.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

namespace nw::groupbuy {

std::shared_ptr<UILabel> makeLabel(const UIFont& font, const char* colour)
{
    auto label = UIView::make<UILabel>();
    label->font = font;
    label->textColor = UIColor::colorWithHexString(colour);
    return label;
}

void showCroppedPicture(const std::shared_ptr<UIImageView>& view, const std::string& url, const char* placeholder,
                        double ratio)
{
    // The ratio is captured by value, since the cut runs when the picture arrives, possibly after
    // this call has returned.
    nw::mall::showPictureCut(view, url, placeholder, [ratio](const std::shared_ptr<UIImage>& picture) {
        return ratio > 0 ? Unit::imageWithScale(ratio, picture) : picture;
    });
}

std::string dialNumber(const std::string& number)
{
    std::string dialled;
    for (char c : number)
        if (c != ' ') dialled += c;
    return dialled;
}

void showDialSheet(const std::string& number, const std::shared_ptr<QJActionSheetDelegate>& delegate)
{
    constexpr CGFloat kItem = 44;
    auto sheet = QJActionSheet::make(std::nullopt, "取消", "拨打电话" + number, {});
    sheet->delegate = delegate;
    // Taller screens scale the 44-point item: 568 gives 44, 1136 gives 88; at 480 or less it stays
    // 44.
    sheet->itemHeight = screenH() > 480 ? screenH() / 568 * kItem : kItem;
    sheet->itemFont = font(18, 17, 16);
    sheet->destItemColor = UIColor::colorWithHexString(kGrey);
    sheet->show();
}

}  // namespace nw::groupbuy
