#pragma once
// "发布": a member allowed to speak in the live room writes a text with emoji and attaches either
// photos or one short video recorded on the spot (the two exclude each other:
// "视频和图片只能选择一个哦～", a second video "只能拍摄一个视频哦～"). "发送" checks that something is
// there ("请输入内容"), then covers the whole screen with "正在上传数据" while the photos go up one
// by one, or the video's still and then the video, and the speak is sent (speak_uploads.hpp).
// Accepted: "publishSucess" is posted, "上传成功" is shown and the screen pops. A failed upload or
// speak shows "上传失败", a refused speak the server's "msg"; everything typed, picked and
// recorded stays. The back button posts "replyBack" and discards. The progress view is hidden
// exactly once per run; a step for a screen that is gone does nothing.
//
// Route: the live room's edit button (registry "RQReplyViewController", {"liveId"}).
#include <memory>
#include <string>

#include "community/reports/compose/report_photos_view.hpp"
#include "live/event/composer_photos.hpp"
#include "live/event/speak_uploads.hpp"
#include "live/views/rq_bottom_view.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/text/emoji.hpp"

class RQReplyViewController : public UIViewController, public nw::live::SpeakComposer {
public:
    static constexpr const char* kClassName = "RQReplyViewController";
    static constexpr const char* kTitle = "发布";
    static constexpr const char* kPublished = "publishSucess";
    static constexpr const char* kLeft = "replyBack";

    std::string liveId;
    std::string vedioStr, imageStr;
    std::string uploadImageStr, uploadVedioStr;
    bool biaoQing = false;

    std::shared_ptr<RichInputTextView> contentVIew;
    std::shared_ptr<ReportPhotosView> photoView;
    std::shared_ptr<UIView> videoView;
    std::shared_ptr<UIView> videoStrip;
    std::shared_ptr<RQBottomView> bottomView;
    std::shared_ptr<UIView> separator;
    std::shared_ptr<FaceKeyboardView> faceKeyboard;
    std::shared_ptr<UIButton> backButton, sendButton;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- ReportPhotosViewDelegate
    void ReportPhotosView_andDidFinishLayoutFrame(ReportPhotosView&, CGRect frame) override;

    // ---- actions
    void back();
    void choosePic() override;
    void chooseVideo();
    void toggleFace();
    void send();
    void videoRecorded(const std::string& video, const std::string& thumbnail);
    void deleteVideo();
    void submissionEnded(const nw::live::SpeakRunResult& result);

    bool holdsVideo() const { return !vedioStr.empty(); }
    bool holdsPhotos() { return !photoView->subviews().empty(); }

protected:
    // ---- SpeakComposer
    UIViewController& composerScreen() override { return *this; }
    ReportPhotosView& composerStrip() override { return *photoView; }

private:
    void showAlert(const std::string& message);
    void sendVideo(const std::string& memberId);
    void sendInBackground(Json fields, std::vector<std::string> photos);
};
