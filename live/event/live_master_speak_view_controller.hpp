#pragma once
// "主播发言": a host or guest of a live writes a speak with a text, any number of photos and at
// most one voice recording (voice strip: name, delete, a tap plays it). "提交" checks that
// something is there ("请输入内容"), then covers the whole screen with "正在上传数据" (no edit, no
// back, no second submit) while one background run sends the photos, the recording and the speak
// (speak_uploads.hpp). Accepted: the screen pops. "上传失败", "上传音频失败", the server's "msg"
// of a refused recording or speak: everything typed, picked and recorded stays. The progress view
// is hidden exactly once per run; a step for a screen that is gone does nothing.
//
// Route: the write button of the live detail page (registry "LiveMasterSpeakViewController",
// {"liveId"}), for a signed-in member; this screen checks no rights itself.
#include <memory>
#include <string>
#include <vector>

#include "community/reports/compose/report_media_views.hpp"
#include "community/reports/compose/report_photos_view.hpp"
#include "live/event/composer_photos.hpp"
#include "live/event/speak_uploads.hpp"
#include "news/article/recorder/tq_recoder_view.hpp"
#include "platform/device/image_picker_controller.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

class LiveMasterSpeakViewController : public UIViewController,
                                      public nw::live::SpeakComposer,
                                      public TQRecoderViewDelegate {
public:
    static constexpr const char* kClassName = "LiveMasterSpeakViewController";
    static constexpr const char* kTitle = "主播发言";

    std::string liveId;
    std::vector<Json> mediaArray;  // {"fileName": path}, at most one

    std::shared_ptr<KWWhiteNavigationBarChange> navBar;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<CustomTextView> contentTextView;
    std::shared_ptr<KWBottomView> bottomView;
    std::shared_ptr<ReportPhotosView> photosView;
    std::shared_ptr<UIView> voiceStrip;
    std::shared_ptr<UILabel> voiceNameLabel;
    std::shared_ptr<UIButton> voiceDeleteButton;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- ReportPhotosViewDelegate
    void ReportPhotosView_andDidFinishLayoutFrame(ReportPhotosView&, CGRect frame) override;
    // ---- TQRecoderViewDelegate
    void finishedRecoderFilePath(const std::optional<std::string>& path, bool choosed) override;

    // ---- actions
    void choosePic() override;
    void chooseAudio();
    void deleteOneMedia();
    void audioDetail();
    void commitInformation();
    void submissionEnded(const nw::live::SpeakRunResult& result);

protected:
    // ---- SpeakComposer
    UIViewController& composerScreen() override { return *this; }
    ReportPhotosView& composerStrip() override { return *photosView; }

private:
    std::shared_ptr<UIView> makeAccessory();
    void makeVoiceStrip();
    void showAlert(const std::string& message);
};
