/*
 * Sends one licence photo for certification and shows how far it has got. A picked picture is
 * written to a file, and the send button then starts a chain in which each step needs the one
 * before: seller check, upload, filing of the uploaded path. While the screen lives, that chain
 * ends in finishSend, whether it worked or failed. beMerchantType holds the state between steps, 0
 * for a send under way or accepted and −1 for ready to send, and pathStr names the picture file,
 * which belongs to the screen. The labels exist only once initView has run.
 */
#include "mall/merchants/seller/certification.hpp"

#include <filesystem>

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/base_screens.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

constexpr CGFloat kLicenceButton = 180;
constexpr const char* kSendFailed = "上传商家认证图片失败";

// The server path of an accepted upload: "data" an array with a record, "verification" 1.
std::optional<std::string> uploadedPath(const Json& reply)
{
    // Both tests come before "data" is indexed, so a refused reply ends here and its array is not
    // touched.
    if (!TQTool::checkData(reply) || nw::integerValue(nw::objectForKey(reply, "verification")) != 1)
        return std::nullopt;
    const Json* first = nw::objectAtIndex(reply["data"], 0);
    if (!first || !first->is_object()) return std::nullopt;
    const Json* path = nw::objectForKey(*first, "spath");
    // An empty path counts as a failed upload, so the licence is not filed without a picture path.
    if (!path || !path->is_string() || path->get<std::string>().empty()) return std::nullopt;
    return path->get<std::string>();
}

}  // namespace

// A picture kept for another send goes with the screen.
BeMerchantViewController::~BeMerchantViewController()
{
    // The error_code form keeps remove from throwing, which in a destructor would end the program.
    // After an accepted send pathStr still names a file already deleted, and removing a missing
    // file merely returns false.
    std::error_code ignored;
    if (!pathStr.empty()) std::filesystem::remove(pathStr, ignored);
}

// The order matters: initView switches navBar->rightBtn, so the bar and its title come first, and
// checkMerchant writes into labels that initView makes.
void BeMerchantViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    makeBar("认证", "back_btn_black", "back_btn_black_h");
    std::weak_ptr<BeMerchantViewController> weak = self<BeMerchantViewController>();
    showRightTitle(isChecked ? "修改" : "发送", nw::weakCall(weak, &BeMerchantViewController::btn_sendClick));
    beMerchantType = -1;
    initView(-1);
    if (isChecked) checkMerchant();
}

// Builds both labels afresh, so text and colour set by checkMerchant vanish with the old ones. On
// a screen 320 wide the big label spans y 94 to 124, the small one starts at x 70 and ends at y
// 187, and the photo button sits 30 lower, at 217.
void BeMerchantViewController::initView(long state)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    if (lbl_bigMark) lbl_bigMark->removeFromSuperview();
    if (lbl_smallMark) lbl_smallMark->removeFromSuperview();
    lbl_bigMark = UIView::make<UILabel>(CGRectMake(0, 64 + 30, W, 30));
    lbl_bigMark->textAlignment = NSTextAlignmentCenter;
    lbl_bigMark->font = UIFont::boldSystemFontOfSize(20);
    lbl_bigMark->textColor = UIColor::blackColor();
    view()->addSubview(lbl_bigMark);
    lbl_smallMark = UIView::make<UILabel>(CGRectMake((W - 180) / 2, CGRectGetMaxY(lbl_bigMark->frame()), 180, 63));
    lbl_smallMark->textAlignment = NSTextAlignmentCenter;
    lbl_smallMark->font = UIFont::boldSystemFontOfSize(15);
    lbl_smallMark->textColor = UIColor::lightGrayColor();
    lbl_smallMark->numberOfLines = 0;
    view()->addSubview(lbl_smallMark);
    beMerchantType = state;
    if (state == 0) {
        lbl_bigMark->setText("认证中......");
        lbl_smallMark->setText("正在帮您认证，请耐心等待");
        navBar->rightBtn->setEnabled(false);
        return;
    }
    lbl_bigMark->setText("请上传营业执照");
    lbl_smallMark->setText("请上传您的营业执照等相关资质证明，上传资料仅用于认证，用户不可见");
    navBar->rightBtn->setEnabled(true);
    // The button is made once and then kept, because after a failed send it still carries the
    // picked picture as its background.
    if (btn_addImg) return;
    std::weak_ptr<BeMerchantViewController> weak = self<BeMerchantViewController>();
    btn_addImg = UIButton::buttonWithType(UIButtonTypeCustom);
    btn_addImg->setFrame(CGRectMake((W - kLicenceButton) / 2, CGRectGetMaxY(lbl_smallMark->frame()) + 30,
                                    kLicenceButton, kLicenceButton));
    btn_addImg->setImage(nw::namedImage("ident_btn"), UIControlStateNormal);
    btn_addImg->setImage(nw::namedImage("ident_btn_after"), UIControlStateHighlighted);
    btn_addImg->addTarget(nullptr, "btn_addImgClick:", nw::weakCall(weak, &BeMerchantViewController::btn_addImgClick),
                          UIControlEventTouchUpInside);
    view()->addSubview(btn_addImg);
}

// Only the labels change. beMerchantType stays −1 and the right button stays on, so a certified
// shop can still send a new licence.
void BeMerchantViewController::checkMerchant()
{
    lbl_bigMark->setText("认证已通过");
    lbl_bigMark->textColor = UIColor::grayColor();
    lbl_smallMark->setText("恭喜您\n已通过商家认证");
}

void BeMerchantViewController::btn_addImgClick()
{
    nw::seller::showPictureSourceSheet(self<UIViewController>(), "选择图片", {"拍照", "从相册中选取"},
                                       UIImagePickerControllerSourceTypePhotoLibrary);
}

void BeMerchantViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                             const nw::ImagePickerInfo& info)
{
    picker.dismissViewControllerAnimated(true);
    if (!info.originalImage) return;
    auto picture = UIImage::imageWithContentsOfFile(info.originalImage->file.string());
    if (!picture) return;
    // The file is written before the button changes, so a failed write leaves the button and
    // pathStr as they were and the member can pick again.
    auto path = nw::seller::writeSellerPicture(UIImagePNGRepresentation(picture));
    if (!path) return;
    btn_addImg->setImage(nullptr, UIControlStateNormal);
    btn_addImg->setImage(nullptr, UIControlStateHighlighted);
    btn_addImg->setBackgroundImage(picture, UIControlStateNormal);
    // Nothing here turns taps on again, so a screen takes one picture and pathStr is not
    // overwritten while its file still exists.
    btn_addImg->userInteractionEnabled = false;
    pathStr = *path;
    // The flag reads the other way round from its name: true means that no picture has been picked
    // yet.
    isSelectImage = false;
}

void BeMerchantViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

void BeMerchantViewController::btn_sendClick()
{
    if (beMerchantType == 0) return;
    if (!NSUserDefaults::standardUserDefaults().boolForKey(nw::api::kIsLoginKey)) {
        if (auto login = nw::ScreenRegistry::make("LoginViewController"))
            if (auto navigation = navigationController()) navigation->pushViewController(login, true);
        return;
    }
    if (isSelectImage) {
        UIAlertView::make("提示", "亲，请选择图片再发送😊", nullptr, "确定", {})->show();
        return;
    }
    // State 0 is set before the seller check starts, so a second tap during the calls stops at the
    // first line of this method.
    initView(0);
    TQTool::showHud(view(), "正在上传图片", true);
    std::weak_ptr<BeMerchantViewController> weak = self<BeMerchantViewController>();
    nw::seller::checkSeller(nullptr, [weak](std::optional<Json> record) {
        auto me = weak.lock();
        if (!me) return;
        if (!record) return me->finishSend(nw::seller::kSellerCheckFailed);
        me->identifyImg();
    });
}

void BeMerchantViewController::identifyImg()
{
    // The bytes and the filing parameters are gathered before the background work, which therefore
    // uses no member of the screen. If the screen closes meanwhile and deletes its file, the
    // upload still has its data.
    const std::string bytes = nw::seller::readSellerPicture(pathStr);
    auto filing = nw::seller::backOfficeParameters();
    if (!filing) return finishSend(nw::seller::kSellerCheckFailed);
    std::weak_ptr<BeMerchantViewController> weak = self<BeMerchantViewController>();
    nw::seller::callInBackground(
        [bytes, filing]() -> Json {
            const Json upload = TQHTTPRequset::setPictureAdd(
                {{"picturename", "123.png"},
                 {"img", Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))}});
            auto path = uploadedPath(upload);
            // The "failed" key is a local marker that tells the reply handler the filing call was
            // not made.
            if (!path) return Json{{"failed", kSendFailed}};
            Json parameters = *filing;
            parameters["checkimages"] = *path;
            return TQHTTPRequset::setShopCheck(parameters);
        },
        [weak](const Json& reply) {
            auto me = weak.lock();
            if (!me) return;
            if (reply.contains("failed")) return me->finishSend(kSendFailed);
            switch (nw::seller::judgeReply(reply)) {
            case nw::seller::ReplyOutcome::done: return me->finishSend("");
            case nw::seller::ReplyOutcome::refused:
                return me->finishSend(nw::seller::refusalMessage(reply, kSendFailed));
            default: return me->finishSend(kSendFailed);
            }
        });
}

// An empty failure means success. That branch leaves beMerchantType at 0, so this screen cannot
// send again. The other branch returns to −1 and, for a certified shop, puts the certified wording
// back over the labels initView has just rebuilt.
void BeMerchantViewController::finishSend(const std::string& failure)
{
    TQTool::hideHud(view(), true);
    if (failure.empty()) {
        std::error_code ignored;
        std::filesystem::remove(pathStr, ignored);
        TQTool::showAlert("上传商家认证成功");
        return;
    }
    // The picture stays for another send.
    TQTool::showAlert(failure);
    isSelectImage = false;
    initView(-1);
    if (isChecked) checkMerchant();
}

namespace nw::seller {

void registerCertificationScreens()
{
    ScreenRegistry::registerScreen("BeMerchantViewController",
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       auto screen = UIViewController::make<BeMerchantViewController>();
                                       // Set before the screen is handed out, because viewDidLoad
                                       // picks the button title and the labels from it.
                                       screen->isChecked = nw::boolValue(nw::objectForKey(arguments, "isChecked"));
                                       return screen;
                                   });
}

}  // namespace nw::seller
