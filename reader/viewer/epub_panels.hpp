#pragma once
// The reader's small panels and screens: the progress panel over the foot bar (a slider over the
// pages of the current chapter with its percentage), the option panel (brightness, A- / size / A+,
// the font list, the three themes, more settings), the font list and the more-settings screen with
// the page-turn style. Each only changes the reader's settings in memory and asks it to apply them.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class EPUBReadMainViewController;

class EPUBPageProgressView : public UIView {
public:
    std::weak_ptr<EPUBReadMainViewController> epubVC;
    std::shared_ptr<UISlider> pageSlider;
    std::shared_ptr<UILabel> pageLabel;

    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void refresh();
    void slidingStarted();
    void slidingEnded();
};

class EPUBPageOptionView : public UIView {
public:
    enum Tag : long { kSmaller = 200, kBigger = 201, kFont = 202, kDay = 203, kNight = 204, kEyes = 205, kMore = 206 };
    static constexpr CGFloat kHeight = 240;

    std::weak_ptr<EPUBReadMainViewController> epubVC;
    std::shared_ptr<UIView> lineView1, lineView2, lineView3, lineView4;
    std::shared_ptr<UIImageView> imgViewMoon, imgViewSun;
    std::shared_ptr<UISlider> lightSlider;
    std::shared_ptr<UIButton> btnTextSize1, btnTextSize2, btnFont, btnTheme1, btnTheme2, btnTheme3, btnOptionMore;
    std::shared_ptr<UILabel> lbTextSize;

    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void initAfter();
    void refresh();
    void slidingStarted();
    void btnClick(long tag);
};

// A list screen with a black head bar ("返回" and a title) over a grouped table of one section.
class EPUBListScreen : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::weak_ptr<EPUBReadMainViewController> epubVC;
    std::function<void(const Json&)> backBlock;
    std::shared_ptr<UIView> headView, contentView;
    std::shared_ptr<UILabel> lbTitle;
    std::shared_ptr<UIButton> btnBack;
    std::shared_ptr<UITableView> tableView;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    virtual void refresh() { tableView->reloadData(); }

protected:
    virtual std::string screenTitle() const = 0;
    virtual Json answer() const = 0;
    // A cell of the list's one style: bold 14 text, no selection highlight.
    std::shared_ptr<UITableViewCell> listCell(UITableView& table);
};

class EPUBFontViewController : public EPUBListScreen {
public:
    std::int64_t fontIndex = 0;
    void refresh() override;
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override;

protected:
    std::string screenTitle() const override { return "字体选择"; }
    Json answer() const override { return {{"fontIndex", std::to_string(fontIndex)}}; }
};

class EPUBPageOptionMoreViewController : public EPUBListScreen {
public:
    std::int64_t changed = 0;
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void chooseStyle(std::int64_t style);

protected:
    std::string screenTitle() const override { return "更多设置"; }
    Json answer() const override { return {{"changed", std::to_string(changed)}}; }
};
