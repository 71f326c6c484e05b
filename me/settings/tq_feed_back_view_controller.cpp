/*
 * Runs the feedback form from layout to sending. viewDidLoad builds the views and wires the
 * buttons, and the delegate methods keep the placeholder and the chosen picture up to date.
 * sendFeedBackToSever checks the input, uploads a picture if one was chosen and leaves its path in
 * strSend; initDataForSend then posts the form and finishSend handles the reply. The progress HUD
 * goes up before the first request and comes down on a failed upload or in finishSend.
 */
#include "me/settings/tq_feed_back_view_controller.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/categories/base64_and_descriptions.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/base_screens.hpp"
#include "foundation/tools/unit.hpp"
#include "me/settings/feedback_form.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr const char* kFeedbackGrey = "#999999";
constexpr double kFeedbackToastSeconds = 1.0;
constexpr CGFloat kFeedbackPicture = 60, kFeedbackJpegQuality = 0.6;

// Scale for box heights and the picture button. Screens below 736 points keep 1, so a 667-point
// screen uses the plain sizes; at 736 it is 736 / 667, about 1.10, which turns a 200-point box
// into about 221.
CGFloat feedbackK()
{
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    return height < 736 ? 1 : height / 667;
}

CGFloat feedbackFont(CGFloat size) { return nw::isLargePhoneScreen() ? size + 2 : size; }

void feedbackBox(const std::shared_ptr<UIView>& view)
{
    view->setBackgroundColor(UIColor::whiteColor());
    view->layer()->borderWidth = 1;
    view->layer()->borderColor = UIColor::colorWithRed(0.8, 0.8, 0.8, 1);
    view->layer()->cornerRadius = 4;
}

}  // namespace

// Builds the page from top to bottom. Most frames are computed from the view placed before them,
// so the order of the blocks matters and a changed height moves all that follows.
void TQFeedBackViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width, k = feedbackK();
    // The handlers below are held by views this screen owns, so they capture it weakly; a strong
    // pointer would form a cycle and the screen would not be freed.
    std::weak_ptr<TQFeedBackViewController> weak = self<TQFeedBackViewController>();

    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, W, 64));
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setImage(nw::namedImage("fanhui_new"), UIControlStateNormal);
    navBar->leftBtn->addTarget(nullptr, "back", nw::weakCall(weak, &TQFeedBackViewController::back),
                               UIControlEventTouchUpInside);
    navBar->titleLable->setText("意见反馈");
    navBar->titleLable->textColor = UIColor::colorWithHexString(kFeedbackGrey);
    navBar->backgroudView->setImage(nw::namedImage("top_white_64"));
    navBar->rightBtn->setFrame(CGRectMake(W - 60, 26, 50, 32));
    navBar->rightBtn->setHidden(false);
    // The image is cleared so that the button shows its title alone.
    navBar->rightBtn->setImage(nullptr, UIControlStateNormal);
    navBar->rightBtn->setTitle("发送", UIControlStateNormal);
    navBar->rightBtn->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    navBar->rightBtn->addTarget(
        nullptr, "sendFeedBackToSever:", nw::weakCall(weak, &TQFeedBackViewController::sendFeedBackToSever),
        UIControlEventTouchUpInside);
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    view()->addSubview(navBar);

    feedBackScrollView = UIView::make<UIScrollView>(CGRectMake(0, 64, W, screen.height - 64));
    feedBackScrollView->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(feedBackScrollView);

    // Both versions are kept as members because the info line shows them and initDataForSend posts
    // them later.
    strDevive = UIDevice::currentDevice()->systemVersion();
    strClientVer = NSObject_EXT::ai_version();

    auto info = Unit::createLable(
        CGRectMake(0, 5, W, 20),
        nw::format("设备：iPhone 系统：%s 客户端版本:%s", strDevive.c_str(), strClientVer.c_str()), feedbackFont(12));
    info->textColor = UIColor::colorWithHexString(kFeedbackGrey);
    info->textAlignment = NSTextAlignmentCenter;
    feedBackScrollView->addSubview(info);

    auto textBox = UIView::make<UIView>(CGRectMake(12, CGRectGetMaxY(info->frame()) + 5, W - 24, 200 * k));
    feedbackBox(textBox);
    feedBackScrollView->addSubview(textBox);
    // Example for a 375-point screen with k = 1: the box is 351 wide, the text runs from 10 to 271
    // and the picture button from 281 to 341, which leaves gaps of 10.
    const CGFloat boxW = textBox->frame().size.width, picture = kFeedbackPicture * k;
    contentTextView = UIView::make<UITextView>(CGRectMake(10, 5, boxW - picture - 30, 190 * k));
    contentTextView->setFont(UIFont::systemFontOfSize(14));
    // As the delegate, the screen can refuse an edit before it happens and switch the placeholder
    // afterwards.
    contentTextView->setDelegate(std::dynamic_pointer_cast<UITextViewDelegate>(shared_from_this()));
    textBox->addSubview(contentTextView);
    // UITextView has no placeholder of its own, so this label lies over it and is shown or hidden
    // by hand.
    placeholderLabel = UIView::make<UILabel>(CGRectMake(15, 12, boxW - picture - 40, 40));
    placeholderLabel->numberOfLines = 2;
    placeholderLabel->setText("请输入您的建议，我们将不断改进");
    placeholderLabel->font = UIFont::systemFontOfSize(14);
    placeholderLabel->textColor = UIColor::colorWithHexString("#BBBBBB");
    // Taps pass through the label to the text view beneath, so touching the hint still starts
    // typing.
    placeholderLabel->userInteractionEnabled = false;
    textBox->addSubview(placeholderLabel);

    btnImg = UIButton::buttonWithType(UIButtonTypeCustom);
    btnImg->setFrame(CGRectMake(boxW - 10 - picture, 15, picture, picture));
    btnImg->setImage(nw::namedImage("yijianfankui_pic"), UIControlStateNormal);
    feedbackBox(btnImg);
    // Cuts a chosen picture to the rounded corners; a corner radius alone does not clip the
    // button's image views.
    btnImg->setClipsToBounds(true);
    btnImg->addTarget(nullptr, "btnClickedForImage", nw::weakCall(weak, &TQFeedBackViewController::btnClickedForImage),
                      UIControlEventTouchUpInside);
    textBox->addSubview(btnImg);
    auto pictureLabel =
        UIView::make<UILabel>(CGRectMake(btnImg->frame().origin.x, CGRectGetMaxY(btnImg->frame()) + 5, picture, 20));
    pictureLabel->setText("添加图片");
    pictureLabel->font = UIFont::systemFontOfSize(feedbackFont(12));
    pictureLabel->textAlignment = NSTextAlignmentCenter;
    textBox->addSubview(pictureLabel);

    auto mailBox = UIView::make<UIView>(CGRectMake(12, CGRectGetMaxY(textBox->frame()) + 15, W - 24, 45 * k));
    feedbackBox(mailBox);
    feedBackScrollView->addSubview(mailBox);
    // Centres the 20-point line in the mail box. With k = 1 the formula also gives (45 - 20) / 2 =
    // 12.5; on a 736-point screen it gives about 14.8.
    const CGFloat mailY = screen.height < 736 ? 12.5 : (45 * k - 20) / 2;
    auto mailLabel = UIView::make<UILabel>(CGRectMake(10, mailY, 75, 20));
    mailLabel->setText("您的邮箱：");
    mailLabel->font = UIFont::systemFontOfSize(feedbackFont(15));
    mailBox->addSubview(mailLabel);
    // On a 375-point screen the field starts at 90 and is 351 - 85 - 15 = 251 wide, ending at 341,
    // 10 points inside the box.
    filedView =
        UIView::make<UITextField>(CGRectMake(CGRectGetMaxX(mailLabel->frame()) + 5, mailY,
                                             mailBox->frame().size.width - CGRectGetMaxX(mailLabel->frame()) - 15, 20));
    filedView->setPlaceholder("选填，以便我们给您回复");
    filedView->font = UIFont::systemFontOfSize(feedbackFont(15));
    mailBox->addSubview(filedView);
    // With k = 1 the mail box ends at 290, so the content is 300 high, a 10-point margin included.
    feedBackScrollView->setContentSize(CGSizeMake(W, CGRectGetMaxY(mailBox->frame()) + 10));

    // A tap beside the inputs puts the keyboard away; a tap into one still focuses it.
    auto tap = UIGestureRecognizer::make<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& g) {
        auto me = weak.lock();
        if (!me) return;
        for (const std::shared_ptr<UIView>& input :
             {std::static_pointer_cast<UIView>(me->contentTextView), std::static_pointer_cast<UIView>(me->filedView)})
            if (CGRectContainsPoint(input->bounds(), g->locationInView(input))) return;
        me->endEdit();
    });
    // Without this the recognizer would cancel the touches of the views under it, and a tap on a
    // button could be lost.
    tap->cancelsTouchesInView = false;
    view()->addGestureRecognizer(tap);
}

// ---- UITextViewDelegate

bool TQFeedBackViewController::shouldChangeTextInRange(UITextView& textView, NSRange, const std::string& text)
{
    // Asked before the edit is applied, so textView.text() is still the old text; returning false
    // drops the change.
    return nw::me::feedbackTakesChange(textView.text(), text);
}

void TQFeedBackViewController::textViewDidChange(UITextView& textView)
{
    // Deleting the last character brings the hint back.
    placeholderLabel->setHidden(!textView.text().empty());
}

// ---- UIImagePickerControllerDelegate

void TQFeedBackViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                             const nw::ImagePickerInfo& info)
{
    // The picked picture is loaded from its file. If there is none or it cannot be read, the
    // earlier choice stays, and the picker closes either way.
    if (info.originalImage)
        if (auto original = UIImage::imageWithContentsOfFile(info.originalImage->file.string())) {
            imgSelect = Unit::rotateImage(original);
            // A button draws its image above its background image, so the icon has to go or it
            // would cover the picture.
            btnImg->setImage(nullptr, UIControlStateNormal);
            btnImg->setBackgroundImage(imgSelect, UIControlStateNormal);
        }
    picker.dismissViewControllerAnimated(true);
}

void TQFeedBackViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

// ---- the screen's own actions

void TQFeedBackViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TQFeedBackViewController::btnClickedForImage()
{
    auto picker = UIViewController::make<UIImagePickerController>();
    picker->sourceType = UIImagePickerControllerSourceTypePhotoLibrary;
    picker->pickerDelegate = std::dynamic_pointer_cast<UIImagePickerControllerDelegate>(shared_from_this());
    presentViewController(picker, true);
}

// Closes the keyboard for whichever input has it and scrolls the form back to the top; both a tap
// beside the inputs and a send come through here.
void TQFeedBackViewController::endEdit()
{
    view()->endEditing(true);
    feedBackScrollView->setContentOffset(CGPointMake(0, 0), true);
}

// Order matters: the input is checked before the HUD appears, so a refused form shows just the
// toast and has no HUD to take away. Without a picture the upload is skipped and the form is
// posted directly.
void TQFeedBackViewController::sendFeedBackToSever()
{
    endEdit();
    if (auto refusal = nw::me::feedbackRefusal(contentTextView->text(), filedView->text())) return toast(*refusal);
    TQTool::showHud(view(), "上传中", true);
    if (!imgSelect) return initDataForSend();
    std::weak_ptr<TQFeedBackViewController> weak = self<TQFeedBackViewController>();
    // Encoded before the dispatch and captured by value, so the background block works on its own
    // bytes and does not touch imgSelect, which the user may replace meanwhile.
    const std::string jpeg = UIImageJPEGRepresentation(imgSelect, kFeedbackJpegQuality);
    // The name says PNG though the bytes are JPEG: the server files pictures by this name.
    const std::string name = RQTool::creatTimeData() + ".png";
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, jpeg, name] {
        const Json reply = TQHTTPRequset::setPictureAdd(
            {{"img", Json::binary(std::vector<std::uint8_t>(jpeg.begin(), jpeg.end()))}, {"picturename", name}});
        // Stays empty unless the first record has state 1 and a text path, so one test on the main
        // queue covers each way the upload can fail.
        std::optional<std::string> path;
        const Json* data = nw::objectForKey(reply, "data");
        // The checks run left to right and each one makes the next safe to evaluate: an array, not
        // empty, with an object first.
        if (data && data->is_array() && !data->empty() && (*data)[0].is_object() &&
            nw::integerValue(nw::objectForKey((*data)[0], "state")) == 1)
            if (const Json* stored = nw::objectForKey((*data)[0], "path"); stored && stored->is_string())
                path = stored->get<std::string>();
        dispatch_async(dispatch_get_main_queue(), [weak, path] {
            auto me = weak.lock();
            // If the screen was closed during the upload, the feedback itself is not posted.
            if (!me) return;
            if (!path) {
                me->toast("上传图片失败");
                // finishSend is not reached on this path, so the HUD has to be removed here.
                TQTool::hideHud(me->view(), true);
                return;
            }
            // Must be set before initDataForSend, which reads it. finishSend clears it together
            // with imgSelect, so a form without a picture carries no path from an earlier send.
            me->strSend = path;
            me->initDataForSend();
        });
    });
}

// Second half of a send, reached directly or after the upload. It reads the stored member record
// and both inputs at this moment, and strSend is empty when no picture was chosen.
void TQFeedBackViewController::initDataForSend()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey(nw::api::kMemberRecordKey);
    const Json parameters = nw::me::feedbackParameters(stored, filedView->text(), contentTextView->text(), strSend,
                                                       strDevive, strClientVer);
    std::weak_ptr<TQFeedBackViewController> weak = self<TQFeedBackViewController>();
    HHTTPRequest::postParameters(parameters, "set.mnew.feedback",
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     // A reply that arrives after the screen is gone is dropped.
                                     if (auto me = weak.lock()) me->finishSend(reply, error.has_value());
                                 });
}

void TQFeedBackViewController::finishSend(const Json& reply, bool failed)
{
    // The tests are ordered: a failed call is not looked into, and "data" is indexed only after
    // checkData has accepted the reply and the list is known to hold something.
    if (!failed && TQTool::checkData(reply) && !reply["data"].empty() && reply["data"][0].is_object()) {
        const Json& record = reply["data"][0];
        if (nw::integerValue(nw::objectForKey(record, "state")) == 1) {
            contentTextView->setText("");
            // Setting the text from code does not trigger textViewDidChange, so the hint has to be
            // shown again by hand.
            placeholderLabel->setHidden(false);
            filedView->setText("");
            // Undoes what picking a picture did: the background goes and the icon returns. Both
            // imgSelect and strSend are then dropped, so the next send starts without a picture.
            btnImg->setBackgroundImage(nullptr, UIControlStateNormal);
            btnImg->setImage(nw::namedImage("yijianfankui_pic"), UIControlStateNormal);
            imgSelect = nullptr;
            strSend.reset();
        }
        // Outside the state test, so the server's message also appears when it turned the feedback
        // down and the form was kept.
        if (const Json* message = nw::objectForKey(record, "msg"); message && message->is_string())
            toast(message->get<std::string>());
    }
    // Outside all the conditions, so the HUD goes away on success, refusal and failure alike.
    TQTool::hideHud(view(), true);
}

void TQFeedBackViewController::toast(const std::string& text)
{
    auto window = UIWindow::keyWindow();
    // A toast on the window is not tied to this screen's view and stays visible if the user goes
    // back at once; the view serves when there is no key window.
    std::shared_ptr<UIView> host = window ? std::static_pointer_cast<UIView>(window) : view();
    nw::makeToast(host, text, kFeedbackToastSeconds, nw::ToastPosition::center());
}
