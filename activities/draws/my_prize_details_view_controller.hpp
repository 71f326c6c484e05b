#pragma once
// "我的奖品", one prize of the member in the older pages: its name, validity, consume code,
// pick-up address and description, a share button in the bar, and "查看二维码" to the code page.
// Opened by the older shake screen after a win and by the older prize list, with the winner
// record's id (`awardID`).
//
// Calls: "get.draw.awarddetail" {"awardid"} with the HUD "正在加载数据"; a failure or a bad reply
// shows "网络不给力呀" and leaves the page empty.
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"

class MyPrizeDetailsViewController : public BaseViewController {
public:
    static constexpr CGFloat kDescriptionTop = 179;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;
    void btnRightClicked() override;

    // Fills the page from the first record of the reply (none: nothing changes); the description
    // box grows with its text.
    void initViewsForData(const Json* first);
    void btnClickedOnMyPrizeDetails();

    std::int32_t awardID = 0;
    std::optional<Json> dicContent;
    std::shared_ptr<UILabel> labTitle, labTime, labCoding, labAddress, labDescription;
    std::shared_ptr<UIView> DesView, codingView;
};
