#pragma once
// The text-and-photo live page: the live's title, start time and participants over the tabs
// "实况直播" (the pinned speaks, then the hosts' timeline) and "讨论空间" (the audience), each a
// pull-to-refresh list of speaks whose pictures open the picture list and whose voice clips play
// in place; the bars below post a comment through the sheet, keep the live as a favourite and
// share it; hosts and guests get the write button ("主播发言").
//
// Route: registry "LivingViewController" with {"dataDic": the row} from the older news home's
// live channel (a row whose "LiveModel" is not "1"), its focus pictures of article type 5, and a
// favourite whose "othertype" is 3. The live's id is the row's "LiveID", else its "connectid".
// Calls: the lists of LiveSpeakPage (timeline "orderby" "0" with "picwidth" "235", "picheight"
// "0"); after each timeline reply the detail "get.live.detial" {"liveid", "userid" ("0" for a
// guest)}: "livename" ("暂无标题" without one), "livestarttime" (else "updatetime"),
// "onlinepeople", "iscollection", "url". A comment reloads the discussion only while the row's
// "LiveState" is 2. The page never refreshes by itself.
// Failures: a detail that does not come leaves the header as it was.
#include <memory>
#include <string>

#include "live/event/live_speak_page.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class LivingViewController : public nw::live::LiveSpeakPage {
public:
    static constexpr const char* kClassName = "LivingViewController";
    LivingViewController();

    Json liveDetailArray = Json::array();
    std::shared_ptr<UIView> liveHeaderView;
    std::shared_ptr<UILabel> titleLabel, timeLabel, peopleLabel;

    // ---- UIViewController
    void viewDidLoad() override;

    void loadliveDetail() override;

protected:
    std::string shareText() const override;

private:
    void initMainUi();
    void initTopUI();
    void showDetail(const Json& record);
};

namespace nw::live {
// The registry names of the match and text-and-photo live pages and the row's interface file.
void registerLivingScreens();
}  // namespace nw::live
