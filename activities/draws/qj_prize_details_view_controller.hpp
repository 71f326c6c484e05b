#pragma once
// One prize of the member, and its QR page.
//
// QJPrizeDetailsViewController ("我的奖品"): the prize's name, pick-up address, consume code and
// last valid day, its description in a white box, and a QR area that opens the QR page. Opened
// from a row of "我的奖品" with the prize (no call), or by award id ("get.draw.awarddetail"
// {"awardid"}, the HUD while it loads; a failure keeps the page's empty texts).
//
// QJPrizeDetailsQrcodeViewController ("我的奖品"): the same texts over the prize's QR picture, which
// the server makes: "get.draw.awarddetail" {"awardid": the prize's winner record id} brings its
// "QRCodeUrl" (a failure or no record leaves the picture empty).
#include <cstdint>
#include <memory>

#include "activities/draws/draw_records.hpp"
#include "activities/draws/qj_shake_back_view_controller.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"

namespace nw::draws {
// The four texts both pages show, on labels and buttons used as labels.
struct PrizeCaptions {
    std::shared_ptr<UILabel> lblTitle;
    std::shared_ptr<UIButton> lblAddr, lblNum, lblTime;
    void build(const std::shared_ptr<UIView>& parent, CGFloat top);
    void fill(const QJPrize& prize);
};
}  // namespace nw::draws

class QJPrizeDetailsViewController : public QJShakeBackViewController {
public:
    static std::shared_ptr<QJPrizeDetailsViewController> initWithModel(const std::shared_ptr<QJPrize>& model);
    static std::shared_ptr<QJPrizeDetailsViewController> initWithId(std::int64_t awardId);

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void settingDataWithModel(const QJPrize& prize);
    void qrcodeTapped();
    // The description box's height for a text: the text's height at the screen width - 30 in the
    // 13-point font, plus 12.
    static CGFloat descriptionBoxHeight(const std::string& text);

    std::int64_t pId = 0;
    std::shared_ptr<QJPrize> model;
    nw::draws::PrizeCaptions captions;
    std::shared_ptr<UIView> qrcode;
    std::shared_ptr<UIView> detailFlag;
    std::shared_ptr<UIView> descriptionBox;
};

class QJPrizeDetailsQrcodeViewController : public QJShakeBackViewController {
public:
    static std::shared_ptr<QJPrizeDetailsQrcodeViewController> initWithModel(const std::shared_ptr<QJPrize>& model);

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void settingDataWithModel();

    std::shared_ptr<QJPrize> model;
    nw::draws::PrizeCaptions captions;
    std::shared_ptr<UIImageView> qrcode;
};
