#include "community/reports/compose/report_news_baoliao_vc.hpp"

#include <cstdlib>

#include "api/requests/request_support.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "community/reports/compose/photo_source.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/regex.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

constexpr const char* kComposeAlertTitle = "温馨提示";
constexpr const char* kComposeAlertButton = "知道了";
constexpr const char* kComposeUploading = "正在上传数据";
constexpr const char* kComposeAccepted = "提交成功，请等待审核";
constexpr const char* kComposePictureFailed = "上传失败";
constexpr const char* kComposeRefused = "数据提交失败";
constexpr const char* kComposeTooMany = "最多可以选择九张图片";
constexpr const char* kComposeLogin = "此功能需要登录使用";
constexpr const char* kComposePhonePattern = "^((13[0-9])|(15[^4,\\D])|(18[0,0-9]))\\d{8}$";
constexpr const char* kComposeHotlineDefault = "0000-00000000";
constexpr std::size_t kComposeMaxLength = 2000;
constexpr CGFloat kComposeBar = 64, kComposeMaxWidth = 800, kComposeJpegQuality = 0.6;

UIColor composeHex(const char* hex) { return UIColor::colorWithHexString(hex); }

bool composeBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

namespace nw::reports {

bool validateMobile(const std::string& phone)
{
    static const auto pattern = NSRegularExpression::regularExpressionWithPattern(kComposePhonePattern);
    return pattern && pattern->numberOfMatchesInString(phone) == 1;
}

std::optional<std::string> checkReportForm(const ReportForm& form)
{
    if (!form.consent) return "您尚未同意报料协议";
    if (!validateMobile(form.phone)) return "请输入正确得手机号";
    if (form.name.empty()) return "请输入姓名";
    if (form.title.empty()) return "请输入标题";
    if (composeBlank(form.details)) return "请输入内容";
    if (nw::utf16(form.details).size() > kComposeMaxLength) return "您输入的内容长度超过2000";
    return std::nullopt;
}

CGSize composerSize(CGSize picked)
{
    if (picked.width <= kComposeMaxWidth) return picked;
    return CGSizeMake(kComposeMaxWidth, picked.height * kComposeMaxWidth / picked.width);
}

std::shared_ptr<UIImage> composerImage(const std::shared_ptr<UIImage>& picked)
{
    if (!picked) return nullptr;
    if (picked->size().width <= kComposeMaxWidth) return picked;
    return nw::imageScaledToSize(picked, composerSize(picked->size()), 1);
}

std::string reportHotline()
{
    const char* given = std::getenv("NEARWELL_REPORT_HOTLINE");
    return given && *given ? given : kComposeHotlineDefault;
}

std::shared_ptr<UITextField> makeComposerField(UIView& parent, CGFloat y, const std::string& boxImage,
                                               CGFloat fieldInset, const std::string& placeholder,
                                               const std::shared_ptr<UITextFieldDelegate>& delegate,
                                               std::shared_ptr<UIView> accessory)
{
    const CGFloat Ws = UIScreen::mainScreen()->bounds().size.width;
    auto box = UIView::make<UIImageView>(CGRectMake(10, y, Ws - 20, 45));
    box->setImage(UIImage::imageNamed(boxImage));
    box->userInteractionEnabled = true;
    auto field = UIView::make<UITextField>(CGRectMake(10, 0, Ws - fieldInset, 45));
    field->borderStyle = UITextBorderStyleNone;
    field->font = UIFont::systemFontOfSize(14);
    field->setPlaceholder(placeholder);
    field->setDelegate(delegate);
    if (accessory) field->inputAccessoryView = std::move(accessory);
    box->addSubview(field);
    parent.addSubview(box);
    return field;
}

std::shared_ptr<UIView> makeDoneAccessory(std::function<void()> done)
{
    auto bar = UIView::make<UIToolbar>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 30));
    auto item =
        UIBarButtonItem::withTitle("完成", UIBarButtonItemStylePlain,
                                   [done = std::move(done)](const std::shared_ptr<UIBarButtonItem>&) { done(); });
    bar->items = {UIBarButtonItem::withSystemItem(UIBarButtonSystemItemFlexibleSpace, nullptr), item};
    return bar;
}

std::shared_ptr<UIScrollView> makeComposerPage(UIView& root, CGFloat top, CGFloat bottom)
{
    auto page = UIView::make<UIScrollView>(
        CGRectMake(0, top, UIScreen::mainScreen()->bounds().size.width, root.bounds().size.height - top - bottom));
    page->setBackgroundColor(UIColor::clearColor());
    page->alwaysBounceVertical = true;
    page->showsVerticalScrollIndicator = false;
    root.addSubview(page);
    return page;
}

void addComposerTextBox(UIView& page, CGFloat y, CGFloat height, const std::shared_ptr<CustomTextView>& text,
                        bool clear, std::shared_ptr<UIView> accessory,
                        const std::shared_ptr<UITextViewDelegate>& delegate)
{
    const CGFloat Ws = UIScreen::mainScreen()->bounds().size.width;
    auto box = UIView::make<UIImageView>(CGRectMake(10, y, Ws - 20, height));
    box->setImage(UIImage::imageNamed("feedback_box"));
    box->userInteractionEnabled = true;
    text->setPlacehoder("请输入内容");
    text->setFont(UIFont::systemFontOfSize(14));
    if (clear) text->setBackgroundColor(UIColor::clearColor());
    text->inputAccessoryView = std::move(accessory);
    text->setDelegate(delegate);
    box->addSubview(text);
    page.addSubview(box);
}

SubmissionResult runReportSubmission(const std::vector<std::string>& photos, Json fields,
                                     const std::function<std::string()>& timestamp, bool interactionPost)
{
    std::string images;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        char position[24];
        std::snprintf(position, sizeof position, "%02zu", i);
        const Json reply = TQHTTPRequset::setPictureAdd(
            {{"img", Json::binary(std::vector<std::uint8_t>(photos[i].begin(), photos[i].end()))},
             {"picturename", timestamp() + ":" + position + ".png"}});
        const Json* data = nw::objectForKey(reply, "data");
        const Json* path = data && data->is_array() && !data->empty() && (*data)[0].is_object()
                               ? nw::objectForKey((*data)[0], "path")
                               : nullptr;
        if (!path || path->is_null()) {
            NSLog("report composer: photo %zu was not taken", i);
            return {SubmissionResult::Kind::PictureFailed, nullptr};
        }
        images += nw::reports::recordText((*data)[0], "path") + ",";
    }
    if (!images.empty()) fields["images"] = images.substr(0, images.size() - 1);
    const Json reply = interactionPost ? TQHTTPRequset::setInteractAdd(fields) : TQHTTPRequset::setSourceAdd(fields);
    const Json* data = nw::objectForKey(reply, "data");
    if (!data || !data->is_array() || data->empty() || !(*data)[0].is_object())
        return {SubmissionResult::Kind::Refused, nullptr};
    const Json record = (*data)[0];
    NSLog("report composer: %s", record.dump().c_str());
    const bool accepted = nw::integerValue(nw::objectForKey(record, "state")) == 1;
    return {accepted ? SubmissionResult::Kind::Accepted : SubmissionResult::Kind::Refused, record};
}

}  // namespace nw::reports

// ---- UIViewController

void ReportNewsBaoLiaoVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(composeHex("#F4F4F4"));
    const CGFloat Ws = UIScreen::mainScreen()->bounds().size.width;
    std::weak_ptr<ReportNewsBaoLiaoVC> weak = sharedAs<ReportNewsBaoLiaoVC>();

    scrollView = nw::reports::makeComposerPage(*root, kComposeBar, 0);

    phoneFidld = makeField(10, " 请输入手机号码", false);
    phoneFidld->keyboardType = UIKeyboardTypePhonePad;
    QQField = makeField(65, " 请输入报料人姓名", true);
    titleField = makeField(120, " 请输入标题", true);

    contentTextView = UIView::make<RichInputTextView>(CGRectMake(7, 1, Ws - 34, 175));
    nw::reports::addComposerTextBox(*scrollView, 175, 177, contentTextView, true, makeAccessory(),
                                    sharedAs<UITextViewDelegate>());

    auto tools = UIView::make<ReportNewsToolBar>(CGRectMake(Ws - 108, 303, 98, 49));
    tools->topicBtn->setHidden(true);
    tools->imgBtn->addTarget(nullptr, "choosePic", nw::weakCall(weak, &ReportNewsBaoLiaoVC::choosePic),
                             UIControlEventTouchUpInside);
    scrollView->addSubview(tools);

    agreeProtocolButton = UIButton::buttonWithType(UIButtonTypeCustom);
    agreeProtocolButton->setFrame(CGRectMake(10, 357, 100, 15));
    agreeProtocolButton->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    agreeProtocolButton->titleEdgeInsets = UIEdgeInsetsMake(0, 10, 0, 0);
    agreeProtocolButton->titleLabel()->font = UIFont::systemFontOfSize(15);
    agreeProtocolButton->setImage(UIImage::imageNamed("baoliao_protocol_button_normal"), UIControlStateNormal);
    agreeProtocolButton->setImage(UIImage::imageNamed("baoliao_protocol_button_selected"), UIControlStateSelected);
    agreeProtocolButton->setTitle("同意并阅读", UIControlStateNormal);
    agreeProtocolButton->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    agreeProtocolButton->addTarget(nullptr, "agree", [weak](const std::shared_ptr<UIControl>&) {
        if (auto self = weak.lock()) self->agreeProtocolButton->setSelected(!self->agreeProtocolButton->selected());
    }, UIControlEventTouchUpInside);
    scrollView->addSubview(agreeProtocolButton);
    protocolButton = UIButton::buttonWithType(UIButtonTypeCustom);
    protocolButton->setFrame(CGRectMake(115, 357, 100, 15));
    protocolButton->titleLabel()->font = UIFont::systemFontOfSize(15);
    protocolButton->setTitle("《报料协议》", UIControlStateNormal);
    protocolButton->setTitleColor(composeHex("#00A0E9"), UIControlStateNormal);
    protocolButton->addTarget(nullptr, "openProtocol", nw::weakCall(weak, &ReportNewsBaoLiaoVC::openProtocol),
                              UIControlEventTouchUpInside);
    scrollView->addSubview(protocolButton);

    auto rules = UIView::make<UILabel>(CGRectMake(10, 377, Ws - 20, 40));
    rules->font = UIFont::systemFontOfSize(14);
    rules->textColor = UIColor::grayColor();
    rules->numberOfLines = 0;
    rules->setText(nw::reports::kComposerRules);
    scrollView->addSubview(rules);

    hotlineButton = UIButton::buttonWithType(UIButtonTypeCustom);
    hotlineButton->setFrame(CGRectMake(10, 422, 150, 20));
    hotlineButton->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    hotlineButton->titleEdgeInsets = UIEdgeInsetsMake(0, 10, 0, 0);
    hotlineButton->titleLabel()->font = UIFont::systemFontOfSize(15);
    hotlineButton->setImage(UIImage::imageNamed("baoliao_callphone.gif"), UIControlStateNormal);
    hotlineButton->setTitle("拨打热线:" + nw::reports::reportHotline(), UIControlStateNormal);
    hotlineButton->setTitleColor(composeHex("#CC4A5A"), UIControlStateNormal);
    // Wide enough for the whole number: a longer hotline setting would otherwise be cut short.
    const CGFloat hotlineWidth = hotlineButton->sizeThatFits(CGSizeMake(Ws, 20)).width + 10;
    if (hotlineWidth > 150) hotlineButton->setFrame(CGRectMake(10, 422, std::min(hotlineWidth, Ws - 20), 20));
    hotlineButton->addTarget(nullptr, "callHotline", nw::weakCall(weak, &ReportNewsBaoLiaoVC::callHotline),
                             UIControlEventTouchUpInside);
    scrollView->addSubview(hotlineButton);

    photosView = UIView::make<ReportPhotosView>(
        CGRectMake(10, 452, Ws - 20, scrollView->frame().size.height - 452));
    photosView->delegate = sharedAs<ReportPhotosViewDelegate>();
    scrollView->addSubview(photosView);

    addBar();
}

void ReportNewsBaoLiaoVC::addBar()
{
    // The white bar last, over everything: back, the title and "提交".
    const CGFloat Ws = UIScreen::mainScreen()->bounds().size.width;
    std::weak_ptr<ReportNewsBaoLiaoVC> weak = sharedAs<ReportNewsBaoLiaoVC>();
    auto bar = nw::yellowBackBar(sharedAs<UIViewController>(), CGRectMake(0, 0, Ws, kComposeBar), titleString);
    backButton = bar->backButton;
    commitButton = bar->rightButton;
    commitButton->addTarget(nullptr, "commitInformation", nw::weakCall(weak, &ReportNewsBaoLiaoVC::commitInformation),
                            UIControlEventTouchUpInside);
    view()->addSubview(bar);
}

std::shared_ptr<UITextField> ReportNewsBaoLiaoVC::makeField(CGFloat y, const std::string& placeholder, bool accessory)
{
    return nw::reports::makeComposerField(*scrollView, y, "shuru_box", 40, placeholder, sharedAs<UITextFieldDelegate>(),
                                          accessory ? makeAccessory() : nullptr);
}

std::shared_ptr<UIView> ReportNewsBaoLiaoVC::makeAccessory()
{
    std::weak_ptr<ReportNewsBaoLiaoVC> weak = sharedAs<ReportNewsBaoLiaoVC>();
    return nw::reports::makeDoneAccessory([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->scrollView->setContentOffset(CGPointMake(0, 0), true);
        self->endAllEditing();
    });
}

// ---- ReportPhotosViewDelegate

void ReportNewsBaoLiaoVC::ReportPhotosView_andClickAddButton(ReportPhotosView&, const std::shared_ptr<UIButton>&)
{
    choosePic();
}

void ReportNewsBaoLiaoVC::ReportPhotosView_andDidFinishLayoutFrame(ReportPhotosView&, CGRect frame)
{
    CGRect strip = photosView->frame();
    strip.size.height = frame.size.height;
    photosView->setFrame(strip);
    scrollView->setContentSize(CGSizeMake(UIScreen::mainScreen()->bounds().size.width,
                                          frame.origin.y + frame.size.height + 10));
}

// ---- adding photos

void ReportNewsBaoLiaoVC::choosePic() { nw::reports::showPhotoSourceSheet(*this, sharedAs<UIActionSheetDelegate>()); }

void ReportNewsBaoLiaoVC::clickedButtonAtIndex(UIActionSheet& sheet, long index)
{
    nw::reports::presentPickerForChoice(*this, sheet.buttonTitleAtIndex(index), sharedAs<UIImagePickerControllerDelegate>(),
                                        false);
}

void ReportNewsBaoLiaoVC::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info)
{
    std::shared_ptr<UIImage> image =
        info.originalImage ? UIImage::imageWithContentsOfFile(info.originalImage->file.string()) : nullptr;
    picker.dismissViewControllerAnimated(true);
    addPickedImage(image);
}

void ReportNewsBaoLiaoVC::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

void ReportNewsBaoLiaoVC::addPickedImage(const std::shared_ptr<UIImage>& image)
{
    if (!image) return;
    if (photosView->subviews().size() >= kMaxPhotos + 1) {
        showAlert(kComposeTooMany);
        return;
    }
    photosView->addImage(nw::reports::composerImage(image));
    photosView->layoutIfNeeded();
}

// ---- UITextFieldDelegate

void ReportNewsBaoLiaoVC::textViewDidBeginEditing(UITextView&) { scrollView->setContentOffset(CGPointMake(0, 165), true); }

void ReportNewsBaoLiaoVC::textFieldDidBeginEditing(UITextField& textField)
{
    scrollView->setContentOffset(CGPointMake(0, &textField == titleField.get() ? 110 : 0), true);
}

// ---- actions

void ReportNewsBaoLiaoVC::endAllEditing()
{
    for (const auto& field : {phoneFidld, QQField, titleField}) field->resignFirstResponder();
    contentTextView->resignFirstResponder();
}

void ReportNewsBaoLiaoVC::showAlert(const std::string& message)
{
    auto alert = UIAlertView::make(kComposeAlertTitle, message, nullptr, kComposeAlertButton, {});
    alert->show();
}

void ReportNewsBaoLiaoVC::openProtocol()
{
    Json arguments = Json::object();
    if (baoLiaoPublicModel) {
        arguments["baoLiaoPublicModel"] = baoLiaoPublicModel->dictionary();
        arguments["baoLiaoPublicModel"]["note"] = baoLiaoPublicModel->note();
    }
    auto page = nw::ScreenRegistry::make(BaoLiaoProtocolVC::kClassName, arguments);
    if (auto navigation = navigationController(); page && navigation) {
        page->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(page, true);
    }
}

void ReportNewsBaoLiaoVC::callHotline()
{
    UIApplication::sharedApplication()->openURL("telprompt://" + nw::reports::reportHotline());
}

void ReportNewsBaoLiaoVC::commitInformation()
{
    scrollView->setContentOffset(CGPointMake(0, 0), true);
    endAllEditing();
    if (auto failure = checkForm()) {
        showAlert(*failure);
        return;
    }
    const std::string memberId = nw::reports::recordText(
        Json{{"userid", NSUserDefaults::standardUserDefaults().objectForKey("userid")}}, "userid");
    if (!TQUser::isLogin()) {
        alertToLogin = UIAlertView::make(kComposeAlertTitle, kComposeLogin, nullptr, "取消", {"去登录"});
        std::weak_ptr<ReportNewsBaoLiaoVC> weak = sharedAs<ReportNewsBaoLiaoVC>();
        alertToLogin->onClick = [weak](UIAlertView&, long index) {
            auto self = weak.lock();
            if (!self || index != 1) return;
            auto login = nw::LoginScreen::make();
            if (auto navigation = self->navigationController(); login && navigation) {
                login->hidesBottomBarWhenPushed = true;
                navigation->pushViewController(login, true);
            }
        };
        alertToLogin->show();
        return;
    }
    TQTool::showHud(view(), kComposeUploading, true);
    upLoadData(memberId);
}

std::optional<std::string> ReportNewsBaoLiaoVC::checkForm()
{
    return nw::reports::checkReportForm({agreeProtocolButton->selected(), phoneFidld->text(), QQField->text(),
                                         titleField->text(), contentTextView->realText()});
}

void ReportNewsBaoLiaoVC::upLoadData(const std::string& memberId)
{
    startSubmission({{"userid", memberId},
                     {"sourceway", "1"},
                     {"username", QQField->text()},
                     {"title", titleField->text()},
                     {"details", contentTextView->realText()},
                     {"phone", phoneFidld->text()},
                     {"sourcetype", sourceType},
                     {"provideway", "1"}},
                    false);
}

void ReportNewsBaoLiaoVC::startSubmission(Json fields, bool interactionPost)
{
    std::vector<std::string> photos;
    for (const auto& image : photosView->images()) photos.push_back(UIImageJPEGRepresentation(image, kComposeJpegQuality));
    std::weak_ptr<ReportNewsBaoLiaoVC> weak = sharedAs<ReportNewsBaoLiaoVC>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, photos, fields, interactionPost] {
        const auto result = nw::reports::runReportSubmission(photos, fields, [] { return nw::api::uploadTimestamp(); },
                                                             interactionPost);
        dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &ReportNewsBaoLiaoVC::submissionEnded, result));
    });
}

void ReportNewsBaoLiaoVC::submissionEnded(const nw::reports::SubmissionResult& result)
{
    TQTool::hideHud(view(), true);
    using Kind = nw::reports::SubmissionResult::Kind;
    if (result.record.is_object()) {
        receiveDicCommentFinish = result.record;
        state = static_cast<long>(nw::integerValue(nw::objectForKey(result.record, "state")));
    }
    if (result.kind == Kind::PictureFailed) {
        showAlert(kComposePictureFailed);
        return;
    }
    if (result.kind == Kind::Refused) {
        showAlert(kComposeRefused);
        return;
    }
    alertCommitFinish = UIAlertView::make(kComposeAlertTitle, kComposeAccepted, nullptr, kComposeAlertButton, {});
    std::weak_ptr<ReportNewsBaoLiaoVC> weak = sharedAs<ReportNewsBaoLiaoVC>();
    alertCommitFinish->onClick = [weak](UIAlertView&, long) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    };
    alertCommitFinish->show();
}

// ---- BaoLiaoProtocolVC

void BaoLiaoProtocolVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat Ws = UIScreen::mainScreen()->bounds().size.width;
    myTextView = UIView::make<UITextView>(CGRectMake(0, kComposeBar, Ws, root->bounds().size.height - kComposeBar));
    myTextView->editable = false;
    myTextView->setFont(UIFont::systemFontOfSize(17));
    myTextView->setText(baoLiaoPublicModel ? baoLiaoPublicModel->contract : std::string());
    root->addSubview(myTextView);
    auto bar = nw::yellowBackBar(sharedAs<UIViewController>(), CGRectMake(0, 0, Ws, kComposeBar), "报料协议");
    bar->rightButton->setHidden(true);
    backButton = bar->backButton;
    root->addSubview(bar);
}
