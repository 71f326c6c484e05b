#pragma once
// The newer base screen: a white 64-point bar of its own made of parts created on first read (the
// bar, a centred title, a back button with a transparent second back button over it, a right
// button and a second right-hand button), text sizes by the phone's screen class, a back that pops
// or (for the first screen of its navigation controller) dismisses, the keyboard put away when the
// screen is about to show and when its background is touched, and edge-to-edge separators for the
// tables it is the delegate of.
#include <memory>
#include <string>

#include "foundation/screens/screen_class.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class RQBaseVC : public UIViewController, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // Zero layout margins and separator inset: separators from the left edge.
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;

    // ---- the bar's parts, made on first read and kept
    std::shared_ptr<UILabel> titleLable();
    std::shared_ptr<UIImageView> customBarView();
    std::shared_ptr<UIButton> leftBtn();
    std::shared_ptr<UIButton> rightBtn();
    std::shared_ptr<UIButton> otherBtn();
    // Untitled, over the back button; it takes the taps in that square.
    std::shared_ptr<UIButton> titleLeftButton();

    void setTitleString(const std::string& title);

    // Puts the keyboard away, then dismisses the navigation controller when this is its first
    // screen, else pops.
    virtual void back();
    // `back` on touch-up-inside of the back button and the button over it; removed again by
    // removeBackEventTouch (for subclasses with another back).
    void addBackEventTouch();
    void removeBackEventTouch();
    // Hides the bar.
    void hidden();
    // Light status bar, red bar, white title.
    void redTheme();
    // Shows the button with the first picture for the normal state and the second for the
    // highlighted and selected states.
    void rightBtnNormal(const std::string& normal, const std::string& highlight);
    void otherBtnNormal(const std::string& normal, const std::string& highlight);
    // The nearest of the view's parent, grandparent and great-grandparent that is a table view;
    // null when none is.
    std::shared_ptr<UITableView> tableView(const std::shared_ptr<UIView>& view) const;

    // Text sizes of the screen class: the title 20/21/22, button titles 15/16/17.
    static CGFloat titleFontSize();
    static CGFloat buttonFontSize();

private:
    std::shared_ptr<RQBaseVC> self() { return std::static_pointer_cast<RQBaseVC>(shared_from_this()); }

    std::shared_ptr<UILabel> titleLable_;
    std::shared_ptr<UIImageView> customBarView_;
    std::shared_ptr<UIButton> leftBtn_;
    std::shared_ptr<UIButton> rightBtn_;
    std::shared_ptr<UIButton> otherBtn_;
    std::shared_ptr<UIButton> titleLeftButton_;
};
