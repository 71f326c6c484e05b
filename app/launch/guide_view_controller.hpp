#pragma once
// The first-run guide: four screen-sized pictures side by side in a paging scroll view. A tap
// anywhere on the fourth page (with its "guide_btn" picture) ends the guide: "firstLaunch" is
// stored, the guide ripples for 0.7 s, and 1.0 s after the tap it slides off to the left over
// 0.7 s and leaves the window. The application delegate lays its view over the root tabs on the
// first run (phones only).
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"

class GuideViewController : public UIViewController, public UIScrollViewDelegate {
public:
    static constexpr int kPageCount = 4;
    static constexpr double kRippleDuration = 0.7;
    static constexpr double kSlideDelay = 1.0;
    static constexpr double kSlideDuration = 0.7;

    void viewDidLoad() override;

    // The tap on the last page.
    void loginAction();
    // Slides the guide away and removes it from the window.
    void moveToLeftSide();

    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIButton> endButton;

    // "guide.bundle/guide_NN@1136.png" on screens at least 568 points high, else without "@1136".
    static std::string pageImageName(int page);
};
