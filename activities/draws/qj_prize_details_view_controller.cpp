/*
 * Shows one prize on two pages that share the PrizeCaptions block: a detail page with the
 * description, and a page with the QR picture. The detail page starts either from a prize or from
 * an award id, and whichever it is must be set before viewDidLoad reads it. With an id it first
 * fetches the record, then fills itself through settingDataWithModel, and a tap on its QR area
 * hands the current model to the second page. That page shows the texts at once and fetches the
 * record again for its picture address.
 */
#include "activities/draws/qj_prize_details_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "activities/draws/qj_shake_data.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {
namespace qj_prize_details_view_controller_local {
constexpr CGFloat kDetailTop = 64;
constexpr CGFloat kSide = 15;
constexpr CGFloat kDescriptionFont = 13;
// Added to the box below the text. descriptionBoxHeight puts it in, and settingDataWithModel takes
// it off again for the label.
constexpr CGFloat kDescriptionExtra = 12;
constexpr CGFloat kQrSide = 200;
constexpr const char* kCaptionGrey = "#717171";

// Makes a left-aligned button that serves as a label. Interaction is off, so it takes no touches.
std::shared_ptr<UIButton> captionButton(CGRect frame)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    button->setTitleColor(nw::draws::hexColor(kCaptionGrey), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(14);
    button->userInteractionEnabled = false;
    return button;
}
}  // namespace qj_prize_details_view_controller_local
using namespace qj_prize_details_view_controller_local;
}  // namespace

namespace nw::draws {

// Must run before fill, which writes to the views made here. With top 10 the title starts at 10
// and the captions at 44, 68 and 92. The last one ends at 114, which leaves 10 points in the
// 124-point head of the detail page.
void PrizeCaptions::build(const std::shared_ptr<UIView>& parent, CGFloat top)
{
    const CGFloat width = screenWidth() - 2 * kSide;
    lblTitle = UIView::make<UILabel>(CGRectMake(kSide, top, width, 26));
    lblTitle->font = UIFont::boldSystemFontOfSize(18);
    lblTitle->textColor = hexColor("#333333");
    parent->addSubview(lblTitle);
    lblAddr = captionButton(CGRectMake(kSide, top + 34, width, 22));
    lblNum = captionButton(CGRectMake(kSide, top + 58, width, 22));
    lblTime = captionButton(CGRectMake(kSide, top + 82, width, 22));
    for (const auto& button : {lblAddr, lblNum, lblTime}) parent->addSubview(button);
}

// Only sets texts on the existing views, so it can be called again for a newer record.
void PrizeCaptions::fill(const QJPrize& prize)
{
    lblTitle->setText(prize.goodsname);
    lblAddr->setTitle("领取地址：" + prize.getaddress, UIControlStateNormal);
    lblNum->setTitle("消费码：" + prize.winnernumber, UIControlStateNormal);
    lblTime->setTitle("有效期到：" + prize.validperiod, UIControlStateNormal);
}

}  // namespace nw::draws

// ---- QJPrizeDetailsViewController

std::shared_ptr<QJPrizeDetailsViewController>
QJPrizeDetailsViewController::initWithModel(const std::shared_ptr<QJPrize>& prize)
{
    auto screen = UIViewController::make<QJPrizeDetailsViewController>();
    screen->model = prize;
    return screen;
}

std::shared_ptr<QJPrizeDetailsViewController> QJPrizeDetailsViewController::initWithId(std::int64_t awardId)
{
    auto screen = UIViewController::make<QJPrizeDetailsViewController>();
    // An id of 0 counts as no id in viewDidLoad, which then looks for a model.
    screen->pId = awardId;
    return screen;
}

void QJPrizeDetailsViewController::viewDidLoad()
{
    QJShakeBackViewController::viewDidLoad();
    view()->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    const CGFloat width = nw::draws::screenWidth();
    auto head = UIView::make<UIView>(CGRectMake(0, kDetailTop + 10, width, 124));
    head->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(head);
    captions.build(head, 10);

    // The areas follow each other with gaps of 10: the head covers 74 to 198, this one 208 to 252,
    // and the description starts at 262.
    qrcode = UIView::make<UIView>(CGRectMake(0, kDetailTop + 144, width, 44));
    qrcode->setBackgroundColor(UIColor::whiteColor());
    auto icon = UIView::make<UIImageView>(CGRectMake(kSide, 7, 30, 30));
    icon->setImage(UIImage::imageNamed("btn_saoyisao"));
    qrcode->addSubview(icon);
    // Starts 10 points after the icon, which ends at 45, and stops 15 before the right edge.
    auto hint = UIView::make<UILabel>(CGRectMake(kSide + 40, 0, width - 2 * kSide - 40, 44));
    hint->setText("出示二维码领取奖品");
    hint->font = UIFont::systemFontOfSize(15);
    hint->textColor = nw::draws::hexColor("#333333");
    qrcode->addSubview(hint);
    std::weak_ptr<QJPrizeDetailsViewController> weak = sharedAs<QJPrizeDetailsViewController>();
    qrcode->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &QJPrizeDetailsViewController::qrcodeTapped)));
    view()->addSubview(qrcode);
    // Has no height and shows nothing. Its y position tells settingDataWithModel where the
    // description box goes, so it must exist before that call.
    detailFlag = UIView::make<UIView>(CGRectMake(0, kDetailTop + 198, width, 0));
    view()->addSubview(detailFlag);

    // The id goes first: when both are set, the model is replaced by the fetched record.
    if (pId != 0) {
        QJNetworkHUD::showHud();
        QJShakeData::getPrizeDetailWithId(pId, [weak](auto prizes) {
            // Hidden before the checks below, so the HUD goes away even if the screen has closed
            // or no record came.
            QJNetworkHUD::hideHud();
            auto self = weak.lock();
            if (!self || !prizes || prizes->empty()) return;
            // Stored as well as shown, because qrcodeTapped passes this model on.
            self->model = prizes->front();
            self->settingDataWithModel(*self->model);
        });
    } else if (model) {
        settingDataWithModel(*model);
    }
}

CGFloat QJPrizeDetailsViewController::descriptionBoxHeight(const std::string& text)
{
    const CGFloat width = nw::draws::screenWidth() - 2 * kSide;
    // The height limit of 1e7 is far more than a text needs, so only the width restricts it. On a
    // screen 375 wide the text wraps at 345.
    const CGSize size = QJTool::sizeWithText(text, CGSizeMake(width, 1e7), UIFont::systemFontOfSize(kDescriptionFont));
    return size.height + kDescriptionExtra;
}

void QJPrizeDetailsViewController::settingDataWithModel(const QJPrize& prize)
{
    captions.fill(prize);
    // The box is built anew for each record, so the previous one has to go first.
    if (descriptionBox) descriptionBox->removeFromSuperview();
    const CGFloat width = nw::draws::screenWidth();
    const CGFloat height = descriptionBoxHeight(prize.goodsdesc);
    descriptionBox = UIView::make<UIView>(CGRectMake(0, detailFlag->frame().origin.y, width, height));
    descriptionBox->setBackgroundColor(UIColor::whiteColor());
    // Exactly as high as the measured text: a text 40 high gives a box of 52 and a label of 40.
    // Width and font must match those in descriptionBoxHeight, or the text would wrap differently
    // from its measurement.
    auto label = UIView::make<UILabel>(CGRectMake(kSide, 0, width - 2 * kSide, height - kDescriptionExtra));
    // Zero lifts the line limit, so the text can wrap freely.
    label->numberOfLines = 0;
    label->font = UIFont::systemFontOfSize(kDescriptionFont);
    label->textColor = nw::draws::hexColor(kCaptionGrey);
    label->setText(prize.goodsdesc);
    descriptionBox->addSubview(label);
    view()->addSubview(descriptionBox);
}

void QJPrizeDetailsViewController::qrcodeTapped()
{
    // When the page was opened by id, model is still null until the reply arrives. The QR page
    // accepts that and leaves its texts empty.
    if (auto navigation = navigationController())
        navigation->pushViewController(QJPrizeDetailsQrcodeViewController::initWithModel(model), true);
}

// ---- QJPrizeDetailsQrcodeViewController

std::shared_ptr<QJPrizeDetailsQrcodeViewController>
QJPrizeDetailsQrcodeViewController::initWithModel(const std::shared_ptr<QJPrize>& prize)
{
    auto screen = UIViewController::make<QJPrizeDetailsQrcodeViewController>();
    screen->model = prize;
    return screen;
}

void QJPrizeDetailsQrcodeViewController::viewDidLoad()
{
    QJShakeBackViewController::viewDidLoad();
    view()->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    const CGFloat width = nw::draws::screenWidth();
    // The height is 124 for the texts, 200 for the QR picture and 30 left free below it.
    auto card = UIView::make<UIView>(CGRectMake(10, kDetailTop + 10, width - 20, 124 + kQrSide + 30));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->cornerRadius = 6;
    view()->addSubview(card);
    captions.build(card, 10);
    // Centred in the card: on a screen 375 wide the card is 355, so the picture starts at 77.5.
    qrcode = UIView::make<UIImageView>(CGRectMake((card->bounds().size.width - kQrSide) / 2, 124, kQrSide, kQrSide));
    card->addSubview(qrcode);
    // Comes last because it needs both the captions and the picture view.
    settingDataWithModel();
}

void QJPrizeDetailsQrcodeViewController::settingDataWithModel()
{
    // Without a prize there is no winner id to ask with, so no request is made.
    if (!model) return;
    captions.fill(*model);
    QJNetworkHUD::showHud();
    std::weak_ptr<QJPrizeDetailsQrcodeViewController> weak = sharedAs<QJPrizeDetailsQrcodeViewController>();
    // Asks by the prize's winnerid, while the texts filled above are already on screen.
    QJShakeData::getPrizeDetailWithId(model->winnerid, [weak](auto prizes) {
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        if (!self || !prizes || prizes->empty()) return;
        self->model = prizes->front();
        // Only the picture is updated from the new record. The captions keep the texts they were
        // given before the call.
        nw::showWebPicture(self->qrcode, self->model->QRCodeUrl, "");
    });
}
