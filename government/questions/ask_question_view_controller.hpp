#pragma once
// "发起提问": the question form. Opened by the government tab's ask button (block "block" reloads
// the tab), the institution page and "回复进度" (screen registry "AskQuestionViewController", no
// arguments). Pickers for the field and the class ("选择领域", "选择分类", ClsaaViewController)
// and the department ("选择部门", SelectFieldViewController), title and text, photos from the
// camera or the album (a row each: a tap previews, the cross removes it and its file), name, phone,
// the consent (not selected = agreed) and the rules page ("发布提问规定", RQRequestRuleVC).
//
// "提交" checks the fields in order (question_form.hpp) and alerts the first failure; without a
// signed-in member it opens the login screen and keeps everything. Then, under the HUD "正在上传
// 数据", a worker uploads the attachments one by one and "set.institutions.questionadd" goes with
// eleven parameters. A reply with "state" 1 toasts its "msg" on the window, pops the form and runs
// `block`; a refusal toasts "提问失败", a failed call "数据请求失败", a failed upload alerts "上传图片失败"
// (the question is not sent); the form keeps what was typed and chosen. Photo files live in
// "TQCaches/image" until uploaded or removed; those of a form left unsent go with the form.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "government/questions/question_form.hpp"
#include "news/article/recorder/tq_recoder_view.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"

class CustomTextView;
class UIScrollView;
class UIToolbar;

class AskQuestionViewController : public BaseNavViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public UIActionSheetDelegate,
                                  public UIImagePickerControllerDelegate,
                                  public TQRecoderViewDelegate,
                                  public UITextFieldDelegate,
                                  public UITextViewDelegate {
public:
    static constexpr const char* kClassName = "AskQuestionViewController";
    static constexpr const char* kTitle = "发起提问";
    static constexpr long kFieldTag = 1314, kClassTag = 1315, kDepartmentTag = 1316;

    ~AskQuestionViewController() override;

    std::function<void()> block;

    // Chosen ids: field, question class, institution, department class.
    std::string ID1, ID2, ID3, ID4;
    std::vector<nw::questions::QuestionMedia> mediaArray;
    std::vector<std::string> imageArray, audioArray;
    bool sending = false;

    // ---- the base life cycle
    void initViews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;
    // ---- UIActionSheetDelegate
    void clickedButtonAtIndex(UIActionSheet& sheet, long index) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
    // ---- TQRecoderViewDelegate
    void finishedRecoderFilePath(const std::optional<std::string>& path, bool choosed) override;
    // ---- UITextFieldDelegate
    void textFieldDidBeginEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    // ---- UITextViewDelegate
    void textViewDidBeginEditing(UITextView& textView) override;

    // ---- the form's own
    void pickField(long type);
    void pickDepartment();
    void find();
    void imageMedia();
    void audioMedia();
    void addPicture(const std::shared_ptr<UIImage>& image);
    void agreeBtnClick();
    void remindBtnClick();
    void deleteOneMedia(const std::shared_ptr<UIButton>& button);
    void removeScrollView();
    void normlFrame();
    void submit();
    // What the member typed and chose, as the checks and the question read it.
    nw::questions::QuestionFields fields() const;
    // Sets a picker button's title and places its arrow again.
    void setPickerTitle(long tag, const std::string& title);

    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<UIButton> fieldButton, classButton, departmentButton, photoButton;
    std::shared_ptr<UITextField> titleField, nameField, phoneField;
    std::shared_ptr<CustomTextView> contentTextView;
    std::shared_ptr<UIButton> agreeBtn, remindBtn, submitBtn;
    std::shared_ptr<UIToolbar> toolbar;
    std::shared_ptr<UIScrollView> previewView;

private:
    std::shared_ptr<UIButton> makePickerButton(CGRect frame, const std::string& title, long tag);
    std::shared_ptr<UIView> makeHeader();
    std::shared_ptr<UIView> makeFooter();
    void uploadEnded(const nw::questions::UploadResult& result, const nw::questions::QuestionFields& sent);
    void questionAnswered(const Json& reply, bool failed);
    std::shared_ptr<UIImageView> previewImage_;
};
