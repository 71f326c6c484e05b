#pragma once
// The report composer "报料": phone, name, title, a text of at most 2,000 characters (UTF-16
// units), up to nine photos, and consent to "《报料协议》". "提交" checks the form in order (the
// first failure is told in an alert), asks a guest to log in first, then covers the whole screen
// with the progress view "正在上传数据" (bar included: no edit, no back, no second submit) while
// one background run uploads the photos one at a time ("set.picture.add") and sends the report
// ("set.source.add"). "提交成功，请等待审核" pops the composer; "上传失败" and "数据提交失败"
// keep everything typed and picked. The progress view is hidden exactly once per run.
//
// Route: the write button of the report list (registry "ReportNewsBaoLiaoVC", {"sourceType",
// "titleString", "baoLiaoPublicModel": the notice record}). "《报料协议》" opens BaoLiaoProtocolVC.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community/reports/compose/report_photos_view.hpp"
#include "community/reports/models/report_records.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/text/emoji.hpp"

namespace nw::reports {

// What the form holds when "提交" is tapped.
struct ReportForm {
    bool consent = false;
    std::string phone, name, title, details;
};
// The first check the form fails, as its alert text; none when it passes.
std::optional<std::string> checkReportForm(const ReportForm& form);
bool validateMobile(const std::string& phone);
// The size a picked picture is drawn at: wider than 800 points, 800 wide with its aspect kept.
CGSize composerSize(CGSize picked);
// A picked picture as it goes into the strip, drawn at composerSize at scale 1 (the bitmap takes
// whole pixels, so 533.33 points become 534 rows).
std::shared_ptr<UIImage> composerImage(const std::shared_ptr<UIImage>& picked);
// The hotline of the paper's report desk (NEARWELL_REPORT_HOTLINE overrides the placeholder).
std::string reportHotline();

// A one-line field of the composers, added to parent: a 45-point box picture across the page at y
// (10 points from either side) holding the field, which starts 10 points in and is the page's
// width less fieldInset wide.
std::shared_ptr<UITextField> makeComposerField(UIView& parent, CGFloat y, const std::string& boxImage,
                                               CGFloat fieldInset, const std::string& placeholder,
                                               const std::shared_ptr<UITextFieldDelegate>& delegate,
                                               std::shared_ptr<UIView> accessory);
// The keyboard's bar over the composers' fields: "完成" at its right end runs done.
std::shared_ptr<UIView> makeDoneAccessory(std::function<void()> done);
// The composers' scrolling page, added to root: from `top` (under the bar) down to `bottom` points
// above the root's foot, clear, always bouncing, without a scroll bar.
std::shared_ptr<UIScrollView> makeComposerPage(UIView& root, CGFloat top, CGFloat bottom);
// The composers' text box, added to page: a "feedback_box" picture across the page at y (10 points
// from either side), `height` high, holding `text` (made by the owner with its frame) with the
// placeholder "请输入内容" at 14 points, clear when asked, the accessory and the delegate.
void addComposerTextBox(UIView& page, CGFloat y, CGFloat height, const std::shared_ptr<CustomTextView>& text,
                        bool clear, std::shared_ptr<UIView> accessory,
                        const std::shared_ptr<UITextViewDelegate>& delegate);
// The text under the composers' rules.
inline constexpr const char* kComposerRules = "∆请自觉遵守互联网相关的政策法规，严禁发布色情、暴力、反动的言论与照片。";

// One submission, run off the main thread: every photo (JPEG bytes) through "set.picture.add",
// stopping at the first that fails, then "set.source.add" (an interaction post:
// "set.interact.add") with the fields and "images" (the paths joined by ","; no key without
// photos).
struct SubmissionResult {
    enum class Kind { PictureFailed, Accepted, Refused } kind = Kind::Refused;
    Json record;  // the first record of the report's reply, when there is one
};
SubmissionResult runReportSubmission(const std::vector<std::string>& photos, Json fields,
                                     const std::function<std::string()>& timestamp, bool interactionPost = false);

}  // namespace nw::reports

class ReportNewsBaoLiaoVC : public UIViewController,
                            public ReportPhotosViewDelegate,
                            public UIActionSheetDelegate,
                            public UIImagePickerControllerDelegate,
                            public UITextFieldDelegate,
                            public UITextViewDelegate {
public:
    static constexpr const char* kClassName = "ReportNewsBaoLiaoVC";
    static constexpr std::size_t kMaxPhotos = 9;

    std::string sourceType, titleString;
    std::shared_ptr<BaoLiaoPublicModel> baoLiaoPublicModel;

    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UITextField> phoneFidld, QQField, titleField;
    std::shared_ptr<RichInputTextView> contentTextView;
    std::shared_ptr<ReportPhotosView> photosView;
    std::shared_ptr<UIButton> agreeProtocolButton, protocolButton, hotlineButton, commitButton, backButton;
    std::shared_ptr<UIAlertView> alertCommitFinish, alertToLogin;
    long state = 0;
    Json receiveDicCommentFinish;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- ReportPhotosViewDelegate
    void ReportPhotosView_andClickAddButton(ReportPhotosView&, const std::shared_ptr<UIButton>&) override;
    void ReportPhotosView_andDidFinishLayoutFrame(ReportPhotosView&, CGRect frame) override;
    // ---- UIActionSheetDelegate
    void clickedButtonAtIndex(UIActionSheet& sheet, long index) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
    // ---- UITextFieldDelegate
    void textFieldDidBeginEditing(UITextField& textField) override;
    // ---- UITextViewDelegate: the content box scrolls up to 165 when it starts editing.
    void textViewDidBeginEditing(UITextView& textView) override;

    // ---- actions
    void commitInformation();
    void choosePic();
    // Adds a picked picture, or refuses a tenth.
    void addPickedImage(const std::shared_ptr<UIImage>& image);
    void showAlert(const std::string& message);
    void openProtocol();
    void callHotline();
    void endAllEditing();

protected:
    std::shared_ptr<UITextField> makeField(CGFloat y, const std::string& placeholder, bool accessory);
    std::shared_ptr<UIView> makeAccessory();
    // The white bar over everything: back, the title and "提交".
    void addBar();
    // The form's checks in order: the first failure's alert text; none when it passes.
    virtual std::optional<std::string> checkForm();
    // Starts the background run for the member (the progress view is up).
    virtual void upLoadData(const std::string& memberId);
    // Runs the submission off the main thread and hands its end to the main queue.
    void startSubmission(Json fields, bool interactionPost);
    void submissionEnded(const nw::reports::SubmissionResult& result);
};

// The agreement page "报料协议": the notice's "contract" under the white bar.
class BaoLiaoProtocolVC : public UIViewController {
public:
    static constexpr const char* kClassName = "BaoLiaoProtocolVC";
    std::shared_ptr<BaoLiaoPublicModel> baoLiaoPublicModel;
    std::shared_ptr<UITextView> myTextView;
    std::shared_ptr<UIButton> backButton;
    void viewDidLoad() override;
};
