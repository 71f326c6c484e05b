#pragma once
// The oldest report form (ReportNewsViewController): phone, reporter name, title and text, and a
// list of attachments, each a picture (taken or picked, kept as a PNG file under the caches'
// "TQCaches/image") or a voice recording (the hold-to-record panel). No login, no member id, no
// length limit. "提交" checks the form in order, then one background run, under the progress view
// "正在上传数据" from its start to its end, uploads every attachment in list order
// ("set.picture.add" as "123456.png", "set.audio.add" as "123456.wav"; a reply without a "data"
// list stops the run with "上传图片失败" / "上传音频失败", a refused one tells its "msg" and the
// run goes on without it) and sends the report ("set.source.add", "images" and "audios" each
// joined by ","). An accepted report tells its "msg", deletes the uploaded files and pops the
// form; everything else keeps the form and its files for another try.
//
// A tapped row previews its picture over the window (a tap closes it) or plays its recording.
//
// Route: the interaction channel's older screen (registry "ReportNewsViewController").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "community/reports/compose/report_media_views.hpp"
#include "news/article/recorder/tq_recoder_view.hpp"
#include "platform/core/json.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

namespace nw::reports {

// One attachment: its local file and its kind (0 picture, 1 recording).
struct MediaRecord {
    std::string fileName;
    long mediaType = 0;
};

struct MediaForm {
    std::string phone, name, title, details;
};
std::optional<std::string> checkMediaForm(const MediaForm& form);

// One run off the main thread. `refused` hears each attachment the server turned down (its
// "msg"); the result says how the run ended.
struct MediaSubmission {
    enum class Kind { PictureFailed, AudioFailed, Told, Failed, Silent } kind = Kind::Failed;
    Json record;                         // the report reply's first record
    std::vector<std::string> uploaded;   // the files the server took
    std::vector<std::string> images, audios;  // their server paths and addresses
};
MediaSubmission runMediaSubmission(const std::vector<MediaRecord>& media, const MediaForm& form,
                                   const std::function<void(const std::string&)>& refused);

}  // namespace nw::reports

class ReportNewsViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public UITextFieldDelegate,
                                 public UIActionSheetDelegate,
                                 public UIImagePickerControllerDelegate,
                                 public TQRecoderViewDelegate,
                                 public UITextViewDelegate {
public:
    static constexpr const char* kClassName = "ReportNewsViewController";
    static constexpr CGFloat kListTop = 362;

    std::vector<nw::reports::MediaRecord> mediaArray;
    std::vector<std::string> imageArray, audioArray;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UITextField> phoneFidld, QQField, titleField;
    std::shared_ptr<CustomTextView> contentTextView;
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<KWBottomView> bottomView;
    std::shared_ptr<UIButton> sendButton, backButton;
    std::shared_ptr<UIScrollView> previewView;
    std::shared_ptr<UIImageView> imageView;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(mediaArray.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return TQMediaCell::kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITextFieldDelegate
    void textFieldDidBeginEditing(UITextField& textField) override;
    // The text box puts the content at 165 when it starts editing.
    void textViewDidBeginEditing(UITextView& textView) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    // ---- UIActionSheetDelegate
    void clickedButtonAtIndex(UIActionSheet& sheet, long index) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
    // ---- TQRecoderViewDelegate
    void finishedRecoderFilePath(const std::optional<std::string>& path, bool choosed) override;

    // ---- actions
    void sentReport();
    void imageMedia();
    void audioMedia();
    // Keeps a picked picture as a file of its own and lists it.
    void addPicture(const std::shared_ptr<UIImage>& image);
    void deleteOneMedia(std::size_t index);
    void isHiddenTableView();
    void normlFrame();
    void removeScrollView();
    void showAlert(const std::string& message);
    // The folder pictures are kept in.
    static std::string pictureFolder();

private:
    std::shared_ptr<UITextField> makeField(CGFloat y, const std::string& placeholder, bool accessory);
    std::shared_ptr<UIView> makeAccessory();
    void upLoadData();
    void submissionEnded(const nw::reports::MediaSubmission& result);
};

namespace nw::reports {
void registerMediaComposer();
}  // namespace nw::reports
