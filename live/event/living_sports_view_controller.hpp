#pragma once
// The match live page: the red side on the left and the blue side on the right, each with its
// logo, name, score and a support button with its count, the participants and the time; the
// header folds to a slimmer form under its arrow. Below, the tabs "实况直播" and "讨论空间" and the
// bars of LiveSpeakPage. While the page is in front, and until a screen is pushed over it, the
// header and the timeline refresh every 60 seconds (at once, then each minute).
//
// Route: registry "LivingSportsViewController" with {"dataDic": the row} from the older news
// home: a live channel row whose "LiveModel" is "1", a top-news row whose "livemodel" is 1.
// Calls: the lists of LiveSpeakPage (timeline "orderby" "1"); "get.live.detial" {"liveid",
// "userid" ("0" for a guest)}: "RedName", "BlueName", "RedImage", "BlueImage", "RedFen",
// "BlueFen", "RedPraiseCount", "BluePraiseCount" (numbers or texts), "onlinepeople",
// "iscollection", "url"; a support vote "set.live.praise" {"liveid", "userid", "praisetype" "1"
// red / "2" blue}: state "1" "支持成功！" and the side's count one more, "0" "您已经支持过了！",
// another state an empty box; the box fades over 3 s.
// Failures: a detail that does not come changes nothing (the sample texts stay until the first);
// a vote that fails shows "数据请求失败"; a guest's vote opens the login screen and sends nothing.
#include <memory>
#include <string>

#include "live/event/live_speak_page.hpp"
#include "platform/core/timer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class LivingSportsViewController : public nw::live::LiveSpeakPage {
public:
    static constexpr const char* kClassName = "LivingSportsViewController";
    static constexpr double kRefreshInterval = 60;
    static constexpr long kRedTag = 1090, kBlueTag = 1091;
    LivingSportsViewController();
    ~LivingSportsViewController() override;

    Json liveDetailDic = Json::object();
    std::shared_ptr<NSTimer> refreshTimer;
    std::shared_ptr<UIView> liveHeaderView, backZanView;
    std::shared_ptr<UILabel> separatorLabel, leftScore, rightScore, leftName, rightName, leftCount, rightCount,
        peopleLabel, timeLabel;
    std::shared_ptr<UIImageView> leftLogo, rightLogo;
    std::shared_ptr<UIButton> leftSupport, rightSupport, arrowButton;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void loadliveDetail() override;
    void refreshTopUI(const Json& record);
    void zanClick(long tag);
    void showAlreadySupportView(const std::string& state);
    void arrowBtnClick();

protected:
    std::string shareText() const override;

private:
    void initMainUI();
    void initTopUI();
    void startTimer();
    // The header's frames: folded or as at load.
    void layoutHeader(bool folded);
};
