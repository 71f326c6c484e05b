#pragma once
// "认证": the shop sends a photo of its business licence. Opened by the me centre's first merchant
// row for states other than −1, 0 and 1, and by "认证状态" of the seller information screen
// (`isChecked` for a certified shop: "认证已通过", and "修改" for a new licence).
//
// The licence button opens "选择图片" (拍照, 从相册中选取); the picked picture is shown and written as
// PNG to the caches. "发送" without a picture reminds "亲，请选择图片再发送😊". Sending shows
// "认证中......", uploads the picture ("set.picture.add") and files it with "set.shop.check" under
// the kept seller answer's "merchantid" (the seller check runs first; a guest gets the login
// screen). Success: "上传商家认证成功", the screen stays in review. A failed upload or filing shows
// "上传商家认证图片失败" (a refusal its "msg") and goes back to the request state with the picture
// kept and "发送" on, so the member can send again. The picture file is deleted after the send.
#include <memory>
#include <string>

#include "mall/merchants/seller/seller_screen.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"

class BeMerchantViewController : public nw::seller::SellerScreen, public UIImagePickerControllerDelegate {
public:
    ~BeMerchantViewController() override;
    void viewDidLoad() override;

    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    void initView(long state);
    void checkMerchant();
    void btn_addImgClick();
    void btn_sendClick();
    void identifyImg();

    bool isChecked = false;
    long beMerchantType = -1;
    std::shared_ptr<UILabel> lbl_bigMark, lbl_smallMark;
    std::shared_ptr<UIButton> btn_addImg;
    std::string pathStr;
    bool isSelectImage = true;

private:
    void finishSend(const std::string& failure);
};

namespace nw::seller {
void registerCertificationScreens();
}  // namespace nw::seller
