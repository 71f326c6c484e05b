/*
 * Lays out a prize's code page from the record in dicContent, with centred text lines above and
 * below the QR picture. The texts are read once, while initViews runs, so dicContent must be set
 * before the view is built; a later change does not reach the labels.
 */
#include "activities/draws/my_prize_code_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "platform/core/values.hpp"
#include "ui-kit/lists/image_views.hpp"

void MyPrizeCodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("二维码");
}

void MyPrizeCodeViewController::initViews()
{
    const CGFloat width = nw::draws::screenWidth();
    view()->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    auto text = [this](const char* key) { return nw::description(nw::objectForKey(dicContent, key)); };
    auto line = [&](CGFloat y, CGFloat size, const char* colour, const std::string& value) {
        auto label = UIView::make<UILabel>(CGRectMake(10, y, width - 20, size + 8));
        label->font = UIFont::systemFontOfSize(size);
        label->textColor = nw::draws::hexColor(colour);
        label->textAlignment = NSTextAlignmentCenter;
        label->setText(value);
        view()->addSubview(label);
        return label;
    };
    labTitle = line(80, 15, "#909090", text("merchantName"));
    labDetails = line(106, 18, "#333333", text("goodsname"));
    imgCoding = UIView::make<UIImageView>(CGRectMake((width - 200) / 2, 140, 200, 200));
    imgCoding->setBackgroundColor(UIColor::whiteColor());
    nw::showWebPicture(imgCoding, text("QRCodeUrl"), "bg_shop icon");
    view()->addSubview(imgCoding);
    labTime = line(352, 13, "#666666", "有效期到：" + text("validperiod"));
    labCoding = line(376, 20, "#EE0C00", text("winnernumber"));
}
