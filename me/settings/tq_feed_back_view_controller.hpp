#pragma once
// "意见反馈", opened by the settings' row for members and guests alike: a text of up to 200
// characters, an optional e-mail and an optional picture from the photo library. "发送" checks the
// form ("请先输入反馈意见再提交", "请输入正确邮箱"), shows "上传中", uploads the picture first
// ("set.picture.add" on a background queue; "上传图片失败" stops the send) and then posts
// "set.mnew.feedback" with the member's stored name and phone and the system and app versions.
// The server's "msg" is toasted; only "state" 1 empties the form. A failed call only takes the HUD
// away: the form stays and can be sent again. The screen stays open after sending.
#include <memory>
#include <optional>
#include <string>

#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class UIImage;

class TQFeedBackViewController : public UIViewController,
                                 public UITextViewDelegate,
                                 public UIImagePickerControllerDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- UITextViewDelegate
    bool shouldChangeTextInRange(UITextView& textView, NSRange range, const std::string& text) override;
    void textViewDidChange(UITextView& textView) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    // ---- the screen's own actions
    void back();
    void sendFeedBackToSever();
    void btnClickedForImage();
    void endEdit();
    void initDataForSend();

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UIScrollView> feedBackScrollView;
    std::shared_ptr<UITextView> contentTextView;
    std::shared_ptr<UILabel> placeholderLabel;
    std::shared_ptr<UIButton> btnImg;
    std::shared_ptr<UITextField> filedView;
    std::shared_ptr<UIImage> imgSelect;
    std::optional<std::string> strSend;
    std::string strDevive;
    std::string strClientVer;

private:
    void toast(const std::string& text);
    void finishSend(const Json& reply, bool failed);
};
