#include "mall/merchants/groupbuy/groupbuy_look.hpp"

#include "foundation/tools/unit.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

namespace nw::groupbuy {

std::shared_ptr<UILabel> makeLabel(const UIFont& font, const char* colour)
{
    auto label = UIView::make<UILabel>();
    label->font = font;
    label->textColor = UIColor::colorWithHexString(colour);
    return label;
}

void showCutPicture(const std::shared_ptr<UIImageView>& view, const std::string& url, const char* placeholder,
                    double ratio)
{
    view->setImage(UIImage::imageNamed(placeholder));
    auto& loader = nw::WebImageManager::shared();
    const nw::WebImageOwner owner{view.get(), 0};
    if (url.empty()) {
        loader.cancelLoad(owner);
        return;
    }
    std::weak_ptr<UIImageView> weak = view;
    loader.loadImage(owner, url,
                     [weak, ratio](const nw::WebImageRef& image, const auto&, nw::ImageCacheType, const std::string&) {
                         auto shown = weak.lock();
                         if (!shown || !image) return;
                         auto picture = UIImage::imageWithData(image->data);
                         if (!picture) return;
                         if (ratio > 0)
                             if (auto cut = Unit::imageWithScale(ratio, picture)) picture = cut;
                         shown->setImage(picture);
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
    sheet->itemHeight = screenH() > 480 ? screenH() / 568 * kItem : kItem;
    sheet->itemFont = font(18, 17, 16);
    sheet->destItemColor = UIColor::colorWithHexString(kGrey);
    sheet->show();
}

}  // namespace nw::groupbuy
