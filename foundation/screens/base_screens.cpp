/*
 * Builds the screens that draw their own 64-point bar instead of the system's. viewDidLoad runs
 * fixed steps: the bar, the page counters, initViews, then initData. Each kind of screen describes
 * its bar in look(), and loadCustomNav turns that description into views. BaseTableViewController
 * adds a table below the bar whose row count follows arrData.
 */
#include "foundation/screens/base_screens.hpp"

#include "foundation/screens/screen_class.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

namespace nw {

// An empty name means "no picture", so names left unset in a Look can be passed straight through.
std::shared_ptr<UIImage> namedImage(const std::string& name) { return name.empty() ? nullptr : UIImage::imageNamed(name); }

void FixedBarViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // The bar comes before initViews, so that a subclass can set the title or show the right
    // button there; initData comes last and finds all views in place.
    loadCustomNav();
    // The screens place their content below the bar themselves; an automatic inset would push a
    // scroll view's content down a second time.
    automaticallyAdjustsScrollViewInsets = false;
    startPageCounters();
    initViews();
    initData();
}

void FixedBarViewController::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIViewController::touchesBegan(touches, event);
    // True forces the field to give up the keyboard even if it would refuse.
    view()->endEditing(true);
}

void FixedBarViewController::leftBarClicked()
{
    // A screen outside a navigation controller does nothing here and needs its own way to close.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void FixedBarViewController::btnRightClicked()
{
    NSLog("点击右按钮");
}

void FixedBarViewController::loadCustomNav()
{
    // The look is read once; later changes have to be made on the views themselves.
    const Look l = look();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    view()->setBackgroundColor(QJTool::colorWithHex("#F4F4F4"));

    imgViewBg = UIView::make<UIImageView>(CGRect{{0, 0}, {W, 64}});
    if (l.barImage.empty()) imgViewBg->setBackgroundColor(UIColor::whiteColor());
    else imgViewBg->setImage(namedImage(l.barImage));
    // Image views ignore touches by default, and the buttons inside this one would then get no
    // taps.
    imgViewBg->userInteractionEnabled = true;
    view()->addSubview(imgViewBg);

    labelTitle = UIView::make<UILabel>(CGRect{{60, 6}, {130, 28}});
    labelTitle->setBackgroundColor(UIColor::clearColor());
    labelTitle->textAlignment = NSTextAlignmentCenter;
    labelTitle->textColor = l.titleHex.empty() ? UIColor::blackColor() : QJTool::colorWithHex(l.titleHex);
    labelTitle->font = UIFont::systemFontOfSize(l.titleSize);
    // Moves the label from its first position: at W 320 its frame becomes (95, 28, 130, 28). 42 is
    // the middle of the buttons, which span 20 to 64.
    labelTitle->setCenter(CGPoint{W / 2, 42});
    imgViewBg->addSubview(labelTitle);

    // The screen owns the buttons, so an action holding the screen strongly would keep both alive
    // for good. shared_from_this also requires that a shared_ptr already owns the screen when its
    // view loads.
    std::weak_ptr<FixedBarViewController> weak =
        std::static_pointer_cast<FixedBarViewController>(shared_from_this());
    btnLeft = UIButton::buttonWithType(UIButtonTypeCustom);
    btnLeft->setFrame(l.backFrame);
    btnLeft->setImage(namedImage(l.backNormal), UIControlStateNormal);
    // Without a highlighted picture the state is left unset, and the button falls back to its
    // normal one.
    if (!l.backHighlighted.empty()) {
        btnLeft->setImage(namedImage(l.backHighlighted), UIControlStateHighlighted);
        btnLeft->setImage(namedImage(l.backHighlighted), UIControlStateSelected);
    }
    btnLeft->addTarget(nullptr, "leftBarClicked", nw::weakCall(weak, &FixedBarViewController::leftBarClicked),
                       UIControlEventTouchUpInside);
    imgViewBg->addSubview(btnLeft);

    btnRight = UIButton::buttonWithType(UIButtonTypeCustom);
    // The inset counts from the screen's right edge to the button's left edge: at W 320, 44 gives
    // x 276 and touches the edge, 49 leaves 5 points free and 54 leaves 10.
    btnRight->setFrame(CGRect{{W - l.rightInset, 20}, {44, 44}});
    btnRight->setImage(namedImage(l.rightNormal), UIControlStateNormal);
    if (!l.rightHighlighted.empty()) btnRight->setImage(namedImage(l.rightHighlighted), UIControlStateHighlighted);
    if (!l.rightSelected.empty()) btnRight->setImage(namedImage(l.rightSelected), UIControlStateSelected);
    btnRight->addTarget(nullptr, "btnRightClicked", nw::weakCall(weak, &FixedBarViewController::btnRightClicked),
                        UIControlEventTouchUpInside);
    imgViewBg->addSubview(btnRight);

    // The line takes the last point inside the bar, 63 to 64, so content starting at 64 does not
    // cover it.
    imgLine = UIView::make<UIImageView>(CGRect{{0, 63}, {W, 1}});
    if (l.lineImage.empty()) imgLine->setBackgroundColor(QJTool::colorWithHex("#e6e6e6"));
    else imgLine->setImage(namedImage(l.lineImage));
    imgViewBg->addSubview(imgLine);

    // Hidden views are still built and added, so a subclass can show them later without creating
    // them.
    btnRight->setHidden(l.rightHidden);
    imgLine->setHidden(l.lineHidden);
}

}  // namespace nw

nw::FixedBarViewController::Look BaseViewController::look() const
{
    // Fields not set in a look() keep the defaults of Look.
    Look l;
    l.barImage = "top";
    l.titleHex = "#333333";
    l.backFrame = CGRect{{5, 20}, {44, 44}};
    l.backNormal = "back_btn_black";
    l.backHighlighted = "back_btn_black_h";
    l.rightInset = 44;
    l.rightNormal = "share_btn_white";
    l.rightHighlighted = l.rightSelected = "share_btn_white_h";
    l.rightHidden = true;
    l.lineHidden = true;
    return l;
}

nw::FixedBarViewController::Look BaseNavViewController::look() const
{
    Look l;
    l.titleHex = "#333333";
    l.backFrame = CGRect{{5, 20}, {44, 44}};
    l.backNormal = "fanhui_new";
    l.rightInset = 49;
    l.rightNormal = l.rightHighlighted = l.rightSelected = "fenxiang_new";
    l.rightHidden = false;
    l.lineImage = "tg_line_long";
    return l;
}

void BaseNavViewController::viewWillAppear(bool animated)
{
    FixedBarViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void BaseNavViewController::viewWillDisappear(bool animated)
{
    FixedBarViewController::viewWillDisappear(animated);
    // Set again on leaving, so that a style changed while the screen was up does not carry over to
    // the next one.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

nw::FixedBarViewController::Look BaseMallViewController::look() const
{
    Look l;
    // Only the title's size depends on the screen class; the bar's measures stay the same.
    l.titleSize = nw::screenClass() == nw::ScreenClass::large ? 20 : 18;
    l.backFrame = CGRect{{0, 20}, {44, 44}};
    l.backNormal = "btn_back";
    l.rightInset = 54;
    l.rightNormal = "btn_fenxiang";
    l.rightHidden = true;
    return l;
}

void BaseTableViewController::initViews()
{
    BaseMallViewController::initViews();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // The table fills what the bar leaves: a screen height of 568 gives 504.
    tableViewDefault = UITableView::withStyle(CGRect{{0, 64}, {screen.size.width, screen.size.height - 64}},
                                              UITableViewStylePlain);
    tableViewDefault->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableViewDefault->showsVerticalScrollIndicator = false;
    // Has no visible effect while the separator style is none; it counts once a subclass turns
    // separators on.
    tableViewDefault->separatorColor = UIColor::whiteColor();
    tableViewDefault->setBackgroundColor(UIColor::clearColor());
    // With no background view and a clear colour, the screen's own grey shows through.
    tableViewDefault->setBackgroundView(nullptr);
    auto self = std::static_pointer_cast<BaseTableViewController>(shared_from_this());
    tableViewDefault->setDataSource(self);
    tableViewDefault->setDelegate(self);
    view()->addSubview(tableViewDefault);
    // Rows put into arrData before this point are lost, so fill it in initData or later.
    arrData.clear();
}

void BaseTableViewController::initData() { BaseMallViewController::initData(); }

// The section is ignored: a subclass with several sections must override this, or each would
// report the full count.
long BaseTableViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(arrData.size()); }

std::shared_ptr<UITableViewCell> BaseTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath&)
{
    // All rows share one identifier, and the cell is returned unfilled; a reused one still carries
    // its former content, so an override has to set everything it shows.
    static const std::string identifier = "Cell";
    if (auto cell = tableView.dequeueReusableCellWithIdentifier(identifier)) return cell;
    return UITableViewCell::withStyle(UITableViewCellStyleDefault, identifier);
}

void BaseTableViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Clears the highlight at once. An override that does not call this leaves the tapped row
    // selected.
    tableView.deselectRowAtIndexPath(indexPath, false);
}
