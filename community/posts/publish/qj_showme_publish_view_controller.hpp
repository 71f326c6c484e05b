#pragma once
// "我秀" with "发表": a new show post. A text with topic chips (the topic button opens the topic
// list in picker mode; a topic page hands its own topic, whose chip starts the text), up to nine
// pictures ("拍照" or "从相册选择", pictures wider than 800 points scaled to 800), and the bar's
// "发表".
//
// Opened by the show router (kind 5, "QJShowmePublishViewController" {"model": the topic or
// none}). Publishing: "内容不能为空" for an empty, blank (spaces and tabs) or chips-only text; then
// the HUD "加载中" covers the window through every upload (QJShmData::uploadImage, in picture
// order) and "set.interact.add". Only a first record with "state" 1 closes the page and posts
// "kShowmeAddNotification"; another state shows its "msg", a failed upload or call "发布出错啦",
// and the draft (text, chips, pictures) stays. Guests publish as "-1" / "游客".
#include <memory>
#include <string>
#include <vector>

#include "community/posts/feed/qj_showme_base_view_controller.hpp"
#include "community/posts/models/show_records.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "ui-kit/controls/picture_pickers.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"
#include "ui-kit/text/qj_text_view.hpp"

class QJShowmePublishViewController : public QJShowmeBaseViewController,
                                      public QJPictureSelectDelegate,
                                      public QJActionSheetDelegate,
                                      public UIImagePickerControllerDelegate {
public:
    static constexpr const char* kClassName = "QJShowmePublishViewController";
    static constexpr const char* kTopicPickedNotification = "kShowmeHottopicDidSeledtedNotification";
    static constexpr CGFloat kWidestPicture = 800;

    static std::shared_ptr<QJShowmePublishViewController> initWithModel(const std::shared_ptr<QJShmHottopic>& model);
    ~QJShowmePublishViewController() override;

    std::shared_ptr<QJShmHottopic> model;
    std::shared_ptr<QJTextView> textView() const { return textView_.lock(); }
    std::shared_ptr<QJPictureSelect> picBox() const { return picBox_.lock(); }

    // The text would be published: neither empty, nor only spaces and tabs, nor only its chips.
    static bool acceptsContent(const std::string& text, const std::string& chipTexts);
    // A picture wider than 800 points scaled to 800 wide; others as they are.
    static std::shared_ptr<UIImage> fitted(const std::shared_ptr<UIImage>& image);

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- QJViewControllerPlus
    bool navgationBarPlusDidClicked(long side, long index) override;
    // ---- QJPictureSelectDelegate
    void pictureSelectAddItemDidClick() override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;
    // ---- UIImagePickerControllerDelegate
    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    // ---- the screen's own actions
    void setTopicWithModel(const std::shared_ptr<QJShmHottopic>& topic);
    void btnTopicSelect();
    void openCameraOrPhotoLibrary(UIImagePickerControllerSourceType type);
    void publish();

private:
    void send(const std::string& topicIds, const std::string& images);

    std::weak_ptr<QJTextView> textView_;
    std::weak_ptr<QJPictureSelect> picBox_;
    std::weak_ptr<UIView> picContainer_;
};

namespace nw::posts {
void registerPublishScreen();
}  // namespace nw::posts
