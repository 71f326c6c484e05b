#pragma once
// The older base screens: a fixed 64-point bar with a title, a back button and an optional
// right-hand button, and one life cycle for their subclasses: the bar is built first
// (loadCustomNav), then the page counters start at 1, then initViews, then initData.
// The three siblings differ only in the look of the bar (see Look).
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class UIImage;

namespace nw {

// The app's artwork by name (the bundle's pictures); none for an empty or unknown name.
std::shared_ptr<UIImage> namedImage(const std::string& name);

// The common body of the three siblings.
class FixedBarViewController : public UIViewController {
public:
    std::shared_ptr<UILabel> labelTitle;
    std::shared_ptr<UIButton> btnLeft;
    std::shared_ptr<UIButton> btnRight;
    std::shared_ptr<UIImageView> imgViewBg;  // the bar
    std::shared_ptr<UIImageView> imgLine;    // the 1-point line at the bar's bottom

    void viewDidLoad() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    // ---- hooks for subclasses
    virtual void initViews() {}
    virtual void initData() {}
    // Pops the navigation controller with animation.
    virtual void leftBarClicked();
    // Logs "点击右按钮"; subclasses that show the button override it.
    virtual void btnRightClicked();
    // Builds the bar; subclasses may build another.
    virtual void loadCustomNav();

protected:
    struct Look {
        std::string barImage;  // empty: a white bar
        std::string titleHex;  // empty: black
        CGFloat titleSize = 18;
        CGRect backFrame;      // x and size; the bar's width is added to the right button's x
        std::string backNormal, backHighlighted;  // highlighted also serves the selected state
        CGFloat rightInset = 44;                  // the right button's x is W - rightInset
        std::string rightNormal, rightHighlighted, rightSelected;
        bool rightHidden = true;
        std::string lineImage;  // empty: the line is "#e6e6e6"
        bool lineHidden = false;
    };
    virtual Look look() const = 0;
    // Step 4 of the life cycle: the page counters.
    virtual void startPageCounters() {}
};

}  // namespace nw

class BaseViewController : public nw::FixedBarViewController {
public:
    long pageIndex = 0;
    long pageIndex2 = 0;

protected:
    Look look() const override;
    void startPageCounters() override
    {
        pageIndex = 1;
        pageIndex2 = 1;
    }
};

class BaseNavViewController : public nw::FixedBarViewController {
public:
    long pageIndex = 0;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    Look look() const override;
    void startPageCounters() override { pageIndex = 1; }
};

class BaseMallViewController : public nw::FixedBarViewController {
protected:
    Look look() const override;
};

// A mall screen with a full-height plain table below the bar, one row per element of arrData. The
// base shows empty rows ("Cell"); subclasses give their own cells. A selected row is deselected at
// once.
class BaseTableViewController : public BaseMallViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
public:
    std::shared_ptr<UITableView> tableViewDefault;
    std::vector<std::any> arrData;

    void initViews() override;
    void initData() override;

    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Hooks for buttons inside cells; empty here.
    virtual void btnClicked(const std::shared_ptr<UIButton>& /*sender*/) {}
    virtual void btnClicked(const std::shared_ptr<UIButton>& /*sender*/, const std::shared_ptr<UITableViewCell>& /*cell*/) {}
};
