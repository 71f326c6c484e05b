/*
 * Runs two versions of the settings list, SettingViewController and RQSettingVC, and the font-size
 * list the first one opens. Both settings screens take their titles from one table and decide by
 * section and row what a row shows and does, so a change of order there has to be followed in
 * both. The switches and the font list write each choice to the stored settings at once, and the
 * cells read it back whenever a table reloads. The cache size is measured when a screen appears
 * and again after clearing, kept in sizeString, and shown by the cache row.
 */
#include "me/settings/older_settings.hpp"

#include "api/session/member_session.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/stores/cache_clearing.hpp"
#include "foundation/stores/kw_library_sqlite.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/settings/settings_choices.hpp"
#include "news/legacy/download/tq_download_view.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/controls/small_controls.hpp"

namespace {

constexpr const char* kOlderSetGap = "#F4F4F4";
constexpr const char* kOlderSetLine = "#EEEEEE";
constexpr CGFloat kOlderSetBar = 64;
constexpr const char* kClearingTitle = "清除中……";
constexpr const char* kClearTitle = "清除缓存";
constexpr const char* kClearedText = "清除缓存成功";
// Marks the line added to the "关于我们" row, so that a reused cell can be searched for it.
constexpr long kOlderAboutLineTag = 4401;

// Indexed as [section][row] by both settings screens. The row numbers tested in the cell and tap
// methods refer to this order: section 0 has the font at 0, push at 1, download at 2, pictures at
// 3 and the cache at 4.
const std::vector<std::vector<std::string>>& olderSetTitles()
{
    static const std::vector<std::vector<std::string>> titles{
        {"字号", "推送设置", "离线下载", "仅在WIFI条件下加载图片", kClearTitle}, {"意见反馈", "关于我们"}};
    return titles;
}

std::shared_ptr<UIView> olderSetLine(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kOlderSetLine));
    return line;
}

void showClearedAlert() { UIAlertView::make("", kClearedText, nullptr, "确定", {})->show(); }

}  // namespace

namespace nw::me {

// Until a size has been stored the mark reads "中", the same word TQSetFontViewController ticks in
// that case.
std::string olderFontMark() { return (olderFontStored() ? olderFontType() : std::string("中")) + "   "; }

}  // namespace nw::me

// ---- TQSettingCell

std::shared_ptr<TQSettingCell> TQSettingCell::cellWithTableView(UITableView& tableView)
{
    return nw::me::dequeueOrBuildCell<TQSettingCell>(tableView, kReuseIdentifier, &TQSettingCell::build);
}

// Makes the switch, the arrow and the mark for every cell, whatever its row; the row later only
// shows or hides them, so one reuse identifier serves the whole table.
void TQSettingCell::build()
{
    const CGFloat W = nw::screenWidth();
    selectionStyle = UITableViewCellSelectionStyleNone;
    titleLabel = UIView::make<UILabel>(CGRectMake(20, 14, 190, 18));
    titleLabel->font = UIFont::systemFontOfSize(17);
    titleLabel->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(titleLabel);
    switch_TQ = UIView::make<TQSwitch>(CGRectMake(W - 60, 11, 41, 21));
    contentView()->addSubview(switch_TQ);
    arrowView = UIView::make<UIImageView>(CGRectMake(W - 32, 17, 6, 10));
    arrowView->setImage(UIImage::imageNamed("arrow@2x.png"));
    contentView()->addSubview(arrowView);
    markLable = UIView::make<UILabel>(CGRectMake(W - 90, 12, 70, 20));
    markLable->textAlignment = NSTextAlignmentRight;
    markLable->font = UIFont::systemFontOfSize(14);
    markLable->setBackgroundColor(UIColor::clearColor());
    markLable->setHidden(true);
    contentView()->addSubview(markLable);
    // Has to come after the switch and the arrow are made, since it hides both.
    setCellType(0);
}

// Type 1 shows the switch, type 2 the arrow, and any other value neither. The mark is not touched
// here; the table's cell method shows or hides it.
void TQSettingCell::setCellType(long type)
{
    cellType = type;
    switch_TQ->setHidden(type != 1);
    arrowView->setHidden(type != 2);
}

// ---- SettingViewController

void SettingViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    view()->setBackgroundColor(UIColor::whiteColor());
    navBar = TQBarView::make(CGRectMake(0, 0, screen.width, kOlderSetBar), "设置");
    // The screen owns the bar and the bar owns this block, so a strong pointer would keep the
    // screen from being freed.
    std::weak_ptr<SettingViewController> weak = sharedAs<SettingViewController>();
    navBar->myblock = [weak](const std::shared_ptr<UIButton>&) {
        if (auto me = weak.lock(); me && me->navigationController())
            me->navigationController()->popViewControllerAnimated(true);
    };
    view()->addSubview(navBar);
    settingTableView = UITableView::withStyle(
        CGRectMake(0, kOlderSetBar, screen.width, screen.height - kOlderSetBar), UITableViewStylePlain);
    settingTableView->setBackgroundColor(UIColor::clearColor());
    settingTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    settingTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    settingTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    view()->addSubview(settingTableView);
}

void SettingViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // The screen draws its own bar, so the navigation bar is hidden on each appearance, also on
    // the way back from a pushed screen that may have shown it.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void SettingViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // The reload brings in a font size chosen on the pushed screen. The cache size is measured
    // after it, on the main thread, and then written straight into the label; sizeString keeps it
    // for cells made later.
    settingTableView->reloadData();
    sizeString = RQFileTool::fileSize();
    if (auto label = fileSizeLabel.lock()) label->setText(sizeString);
}

std::shared_ptr<UITableViewCell> SettingViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    auto cell = TQSettingCell::cellWithTableView(tableView);
    const long s = indexPath.section, r = indexPath.row;
    const bool cacheRow = s == 0 && r == 4;
    // The cache row's title comes from cacheTitle, because it changes while the cache is being
    // cleared.
    cell->titleLabel->setText(cacheRow ? cacheTitle : olderSetTitles()[s][r]);
    const bool pushRow = s == 0 && r == 1, pictureRow = s == 0 && r == 3;
    // In section 0 rows 1 and 3 get the switch and row 2 the arrow, as do both rows of section 1.
    // Rows 0 and 4 get neither and show the mark instead.
    cell->setCellType(pushRow || pictureRow ? 1 : (s == 1 || r == 2) ? 2 : 0);
    cell->markLable->setHidden(!(s == 0 && (r == 0 || r == 4)));
    if (s == 0 && r == 0) cell->markLable->setText(nw::me::olderFontMark());
    if (cacheRow) {
        cell->markLable->setText(sizeString);
        // Remembered so that viewDidAppear can write a new size without another reload.
        fileSizeLabel = cell->markLable;
    }
    if (pushRow || pictureRow) {
        // switchChange has only the control to go by, so the tag tells it which setting to store.
        cell->switch_TQ->tag = pushRow ? kPushSwitchTag : kPictureSwitchTag;
        cell->switch_TQ->setOn(pushRow ? nw::me::pushWanted() : nw::me::picturesOnWifiOnly());
        std::weak_ptr<SettingViewController> weak = sharedAs<SettingViewController>();
        // A reused cell may still carry the target of an earlier row; without the removal one flip
        // could call switchChange more than once.
        cell->switch_TQ->removeTarget(nullptr, "switchChange:", UIControlEventValueChanged);
        cell->switch_TQ->addTarget(
            nullptr, "switchChange:",
            [weak](const std::shared_ptr<UIControl>& sender) {
                if (auto me = weak.lock(); me && sender) me->switchChange(*sender);
            },
            UIControlEventValueChanged);
    }
    // The lookup by tag keeps a reused cell from getting a second line.
    if (s == 1 && r == 1 && !cell->contentView()->viewWithTag(kOlderAboutLineTag)) {
        auto line = olderSetLine(CGRectMake(0, 43, nw::screenWidth(), 1));
        line->tag = kOlderAboutLineTag;
        cell->contentView()->addSubview(line);
    }
    return cell;
}

// The first section gets practically no header. The second gets 10 points, the height of the gap
// that viewForHeaderInSection draws, so the two have to be changed together.
std::optional<CGFloat> SettingViewController::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? 0.0001 : 10;
}

std::shared_ptr<UIView> SettingViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == 0) return nullptr;
    const CGFloat W = nw::screenWidth();
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, W, 10));
    gap->setBackgroundColor(UIColor::colorWithHexString(kOlderSetGap));
    gap->addSubview(olderSetLine(CGRectMake(0, 0, W, 1)));
    // The gap is 10 high, so a 1-point line at 9 closes its lower edge.
    gap->addSubview(olderSetLine(CGRectMake(0, 9, W, 1)));
    return gap;
}

// Lets the section gap scroll away with the rows, where a plain table would hold it at the top.
// The top inset follows the offset up to the gap's 10 points: at 4 it is -4, and from 10 on it
// stays at -10.
void SettingViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (&scrollView != settingTableView.get()) return;
    const CGFloat y = scrollView.contentOffset().y;
    // A pull past the top is left to the table's own bounce.
    if (y < 0) return;
    UIEdgeInsets inset = scrollView.contentInset();
    inset.top = y < 10 ? -y : -10;
    scrollView.setContentInset(inset);
}

// Rows 1 and 3 of section 0 are worked by their switches, so a tap on them does nothing more than
// deselect.
void SettingViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const long s = indexPath.section, r = indexPath.row;
    if (s == 0 && r == 0) return nw::me::pushHidingTabBar(*this, UIViewController::make<TQSetFontViewController>());
    if (s == 0 && r == 2) return openOfflineDownload();
    if (s == 0 && r == 4) return clearFileCache();
    if (s == 1 && r == 0) {
        // Feedback opens only while the stored "isLogin" flag is set; otherwise the login screen
        // is pushed in its place.
        const bool member = NSUserDefaults::standardUserDefaults().boolForKey("isLogin");
        return nw::me::pushHidingTabBar(*this, member ? nw::ScreenRegistry::make("TQFeedBackViewController")
                                                      : nw::LoginScreen::make());
    }
    if (s == 1 && r == 1) nw::me::pushHidingTabBar(*this, nw::ScreenRegistry::make("TQAboutMeViewController"));
}

void SettingViewController::switchChange(UIControl& sender)
{
    // Only a TQSwitch has the state read below; any other control is ignored.
    auto toggle = dynamic_cast<TQSwitch*>(&sender);
    if (!toggle) return;
    if (sender.tag == kPushSwitchTag) nw::me::setPushWanted(toggle->on());
    if (sender.tag == kPictureSwitchTag) nw::me::setPicturesOnWifiOnly(toggle->on());
}

// Clears in two steps. The title changes to "清除中……" first, and the clearing is queued on the main
// queue, so the table can draw the new title before the work holds up the main thread.
void SettingViewController::clearFileCache()
{
    cacheTitle = kClearingTitle;
    settingTableView->reloadData();
    std::weak_ptr<SettingViewController> weak = sharedAs<SettingViewController>();
    dispatch_after(0, dispatch_get_main_queue(), nw::weakCall(weak, &SettingViewController::tureClearFileCache));
}

// The second step of clearFileCache. The title is put back and the size measured after the folder
// is emptied, so the one reload at the end shows both.
void SettingViewController::tureClearFileCache()
{
    cacheTitle = kClearTitle;
    nw::clearCachesFolder();
    showClearedAlert();
    sizeString = RQFileTool::fileSize();
    settingTableView->reloadData();
}

void SettingViewController::openOfflineDownload()
{
    auto overlay = nw::news::legacy::showOfflineDownload(*this);
    // Without an overlay there is nothing to keep or to clean up.
    if (!overlay) return;
    clearView = overlay->superview();
    std::weak_ptr<SettingViewController> weak = sharedAs<SettingViewController>();
    // The overlay's own block is kept and run first; replacing it outright would lose what it does
    // on dismissal. After it the screen lets go of clearView, provided the screen still exists.
    auto dismiss = overlay->dismissBlock;
    overlay->dismissBlock = [weak, dismiss] {
        if (dismiss) dismiss();
        if (auto me = weak.lock()) me->clearView.reset();
    };
}

// ---- TQSetFontViewController

void TQSetFontViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    view()->setBackgroundColor(UIColor::colorWithHexString(kOlderSetGap));
    navBar = TQBarView::make(CGRectMake(0, 0, screen.width, kOlderSetBar), "字体设置");
    // Weak for the same reason as in SettingViewController: the bar belongs to the screen that the
    // block would otherwise hold.
    std::weak_ptr<TQSetFontViewController> weak = sharedAs<TQSetFontViewController>();
    navBar->myblock = [weak](const std::shared_ptr<UIButton>&) {
        if (auto me = weak.lock(); me && me->navigationController())
            me->navigationController()->popViewControllerAnimated(true);
    };
    view()->addSubview(navBar);
    // Just tall enough for the four rows on every screen.
    fontTypeTableView = UITableView::withStyle(CGRectMake(0, kOlderSetBar, screen.width, 4 * 44),
                                                  UITableViewStylePlain);
    fontTypeTableView->setBackgroundColor(UIColor::clearColor());
    fontTypeTableView->setScrollEnabled(false);
    fontTypeTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    fontTypeTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    view()->addSubview(fontTypeTableView);
}

std::shared_ptr<UITableViewCell> TQSetFontViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                const NSIndexPath& indexPath)
{
    static constexpr const char* kFontRow = "setFontCell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(kFontRow);
    // Only what is alike for all rows is set on a new cell; the word and the tick are set each
    // time below, since a reused cell holds another row's.
    if (!cell) {
        cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, kFontRow);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->textLabel()->font = UIFont::systemFontOfSize(16);
    }
    const std::string& word = nw::me::olderFontWords()[static_cast<std::size_t>(indexPath.row)];
    cell->textLabel()->setText("    " + word);
    // With nothing stored "中" is ticked. The tick is found by comparing words, so the stored text
    // must be exactly one of olderFontWords.
    const std::string stored = nw::me::olderFontStored() ? nw::me::olderFontType() : std::string("中");
    cell->accessoryType = word == stored ? UITableViewCellAccessoryCheckmark : UITableViewCellAccessoryNone;
    return cell;
}

void TQSetFontViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The row indexes olderFontWords directly, so anything outside 0 to 3 is turned away first.
    if (indexPath.row < 0 || indexPath.row >= 4) return;
    nw::me::chooseOlderFont(nw::me::olderFontWords()[static_cast<std::size_t>(indexPath.row)]);
    // The choice is stored before the reload, which moves the tick by reading it back.
    tableView.reloadData();
}

// ---- RQSetCell

std::shared_ptr<RQSetCell> RQSetCell::creatCellWithTableView(UITableView& tableView)
{
    static constexpr const char* kRQSetCell = "RQSetCell";
    return nw::me::dequeueOrBuildCell<RQSetCell>(tableView, kRQSetCell, &RQSetCell::build);
}

// Like TQSettingCell, each cell gets both the mark and the switch, and markIndexPath picks what
// its row shows. They share the right edge, so a row can show only one of them.
void RQSetCell::build()
{
    const CGFloat W = nw::screenWidth();
    const UIFont font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 16 : 15);
    selectionStyle = UITableViewCellSelectionStyleNone;
    titleLab = UIView::make<UILabel>(CGRectMake(15, 13, W - 150, 18));
    titleLab->font = font;
    contentView()->addSubview(titleLab);
    markLab = UIView::make<UILabel>(CGRectMake(W - 120, 10, 105, 20));
    markLab->font = font;
    markLab->textAlignment = NSTextAlignmentRight;
    contentView()->addSubview(markLab);
    switch_TQ = UIView::make<UISwitch>(CGRectMake(W - 60, 10, 45, 24));
    CGRect frame = switch_TQ->frame();
    // The size is set again because a UISwitch does not take its size from the frame it is made
    // with.
    frame.size = CGSizeMake(45, 24);
    switch_TQ->setFrame(frame);
    // The older screen's colours: red while off, grey while on.
    switch_TQ->onTintColor = UIColor::colorWithHexString("#898989");
    switch_TQ->setBackgroundColor(UIColor::colorWithHexString("#D21114"));
    // Half of the 24-point height, which gives the red background the round ends of the switch.
    switch_TQ->layer()->cornerRadius = 12;
    contentView()->addSubview(switch_TQ);
}

// Sets a new or reused cell up for its row. The text of the cache row's mark is left to
// RQSettingVC, which holds the measured size.
void RQSetCell::markIndexPath(const NSIndexPath& indexPath)
{
    const long s = indexPath.section, r = indexPath.row;
    titleLab->setText(olderSetTitles()[s][r]);
    // Leaves the mark visible only in rows 0 and 4 of section 0, the font size and the cache.
    markLab->setHidden(s == 1 || r == 1 || r == 2 || r == 3);
    if (s == 0 && r == 0) markLab->setText(nw::me::olderFontStored() ? nw::me::olderFontType() : "特大");
    const bool toggle = s == 0 && (r == 1 || r == 3);
    switch_TQ->setHidden(!toggle);
    // Done before the return below, so a cell reused for a row without a switch loses its old
    // target too, and a switch row never has two.
    switch_TQ->removeTarget(nullptr, "switch", UIControlEventValueChanged);
    if (!toggle) return;
    switch_TQ->setOn(r == 1 ? nw::me::pushWanted() : nw::me::picturesOnWifiOnly());
    // The cell owns the switch and the switch owns the callback, so a strong pointer would keep
    // the cell alive.
    std::weak_ptr<RQSetCell> weak = std::static_pointer_cast<RQSetCell>(shared_from_this());
    // Fixed when the row is set up, so the callback needs no index path or tag to know its
    // setting.
    const bool push = r == 1;
    switch_TQ->addTarget(
        nullptr, "switch",
        [weak, push](const std::shared_ptr<UIControl>& sender) {
            auto cell = weak.lock();
            auto toggle = std::dynamic_pointer_cast<UISwitch>(sender);
            if (!cell || !toggle) return;
            if (push)
                cell->setPushMessage(*toggle);
            else
                cell->showPicture(*toggle);
        },
        UIControlEventValueChanged);
}

void RQSetCell::setPushMessage(UISwitch& sender) { nw::me::setPushWanted(sender.on()); }
void RQSetCell::showPicture(UISwitch& sender) { nw::me::setPicturesOnWifiOnly(sender.on()); }

// ---- RQSettingVC

void RQSettingVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("设置");
    const CGSize screen = view()->bounds().size;
    myTableView = UITableView::withStyle(CGRectMake(0, 64, screen.width, screen.height - 64), UITableViewStylePlain);
    // An empty footer keeps a plain table from drawing separator lines for empty rows below the
    // last one.
    myTableView->setTableFooterView(UIView::make<UIView>());
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    view()->addSubview(myTableView);
}

void RQSettingVC::viewWillAppear(bool animated)
{
    RQBaseVC::viewWillAppear(animated);
    std::weak_ptr<RQSettingVC> weak = sharedAs<RQSettingVC>();
    // Measuring the cache may take a while, so it runs on a background queue and the result goes
    // back to the main queue, where views may be touched. The weak pointer is locked only there;
    // if the screen has gone by then, the size is dropped.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak] {
        const std::string size = RQFileTool::fileSize();
        dispatch_async(dispatch_get_main_queue(), [weak, size] {
            auto me = weak.lock();
            if (!me) return;
            me->sizeString = size;
            me->myTableView->reloadData();
        });
    });
}

std::shared_ptr<UITableViewCell> RQSettingVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath)
{
    auto cell = RQSetCell::creatCellWithTableView(tableView);
    cell->markIndexPath(indexPath);
    // Has to follow markIndexPath, which shows the mark in this row but does not set its text.
    // Until the first measurement arrives the row shows whatever sizeString holds.
    if (indexPath.section == 0 && indexPath.row == 4) {
        cell->markLab->setText(sizeString);
        fileSizeLabel = cell->markLab;
    }
    return cell;
}

// The two switch rows, 1 and 3 of section 0, match no case here and are only deselected.
void RQSettingVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const long s = indexPath.section, r = indexPath.row;
    if (s == 0 && r == 0)
        return nw::me::pushHidingTabBar(*this, nw::ScreenRegistry::make("RQSetFontVC", {{"setType", 1}}));
    if (s == 0 && r == 2) {
        auto overlay = nw::news::legacy::showOfflineDownload(*this);
        if (overlay) clearView = overlay->superview();
        return;
    }
    if (s == 0 && r == 4) return clearFileCache();
    if (s == 1)
        nw::me::pushHidingTabBar(*this,
                                 nw::ScreenRegistry::make(r == 0 ? "TQFeedBackViewController" : "RQAboutNewsVC"));
}

// Clears at once, without the interim title SettingViewController shows. The size is measured
// after the clearing and written straight into the label, if its cell still exists; sizeString
// keeps it for the next time the row is built.
void RQSettingVC::clearFileCache()
{
    nw::clearCachesFolder();
    showClearedAlert();
    sizeString = RQFileTool::fileSize();
    if (auto label = fileSizeLabel.lock()) label->setText(sizeString);
}
