/*
 * Runs a settings list and the choice page it opens, both as table screens that read stored values
 * when they fill their rows. The list finds its rows by section and row number, so the title
 * table, the cell setup and the tap handling must agree on the order. Its cache size goes through
 * sizeString, which is measured before the table is reloaded and again after a clearing. The
 * choice page serves two settings: setType, given before the page is pushed, decides which titles
 * it loads and which store a tap writes to.
 */
#include "me/settings/rq_set_view_controller.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "foundation/stores/cache_clearing.hpp"
#include "foundation/stores/kw_library_sqlite.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/settings/rq_wset_cell.hpp"
#include "me/settings/settings_choices.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr const char* kSetBackground = "#F4F4F4";
constexpr const char* kSetRed = "#ee0c00";
constexpr CGFloat kToastWidth = 200, kToastHeight = 140, kSetTop = 69;

// The position here is the row's identity: cellForRowAtIndexPath and didSelectRowAtIndexPath test
// the same section and row numbers, so moving a title means changing both. The section count, 3,
// is repeated in numberOfSectionsInTableView and numberOfRowsInSection.
const std::vector<std::vector<std::string>>& setTitles()
{
    static const std::vector<std::vector<std::string>> titles{
        {"正文字号", "推送设置", "语音播报"}, {"关于我们", "意见反馈"}, {"清理缓存"}};
    return titles;
}

}  // namespace

// ---- RQSetViewController

void RQSetViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    labelTitle->setText("设置");
}

void RQSetViewController::initViews()
{
    BaseTableViewController::initViews();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    tableViewDefault->setFrame(CGRectMake(0, kSetTop, screen.size.width, screen.size.height - kSetTop));
}

void RQSetViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Measured before the reload, because the cache row copies sizeString. The reload also picks
    // up a font word changed on the choice page.
    setfileSzie();
    tableViewDefault->reloadData();
}

long RQSetViewController::numberOfRowsInSection(UITableView&, long section)
{
    return section >= 0 && section < 3 ? static_cast<long>(setTitles()[section].size()) : 0;
}

std::shared_ptr<UITableViewCell> RQSetViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto cell = RQWSetCell::cellWithTableView(tableView);
    const long s = indexPath.section, r = indexPath.row;
    if (auto title = cell->labTitle.lock()) title->setText(setTitles()[s][r]);
    // Cells are reused, so each optional part is shown or hidden for every row; setting it only
    // where it is wanted would leave, say, the switch on a row that took over the push row's cell.
    const bool fontRow = s == 0 && r == 0, pushRow = s == 0 && r == 1, cacheRow = s == 2;
    if (auto font = cell->labFont.lock()) {
        font->setHidden(!fontRow);
        font->setText(fontRow ? nw::me::fontWord() : std::string());
    }
    cell->switch_TQ->setHidden(!pushRow);
    if (pushRow) cell->switch_TQ->setOn(nw::me::pushWanted());
    if (auto mark = cell->imgView.lock()) mark->setHidden(cacheRow || pushRow);
    if (auto cache = cell->labCache.lock()) {
        cache->setHidden(!cacheRow);
        cache->setText(cacheRow ? sizeString : std::string());
        // Kept so that clearFileCache can change the size in place without reloading the table.
        if (cacheRow) fileSizeLabel = cache;
    }
    return cell;
}

std::optional<CGFloat> RQSetViewController::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? 0 : 10;
}

std::shared_ptr<UIView> RQSetViewController::viewForHeaderInSection(UITableView&, long section)
{
    // The height repeats heightForHeaderInSection, so change the two together.
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, nw::screenWidth(), section == 0 ? 0 : 10));
    gap->setBackgroundColor(UIColor::colorWithHexString(kSetBackground));
    return gap;
}

void RQSetViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const long s = indexPath.section, r = indexPath.row;
    // Row 1 carries the switch, so a tap on the row itself only deselects it.
    if (s == 0 && (r == 0 || r == 2)) {
        auto choice = UIViewController::make<RQSetFontVC>();
        // Must be set before the push, since the page's viewDidLoad reads it. Any value but
        // kFontMode gives the voice page, so row 2 passes 2.
        choice->setType = r == 0 ? RQSetFontVC::kFontMode : 2;
        return push(choice);
    }
    if (s == 1) return push(nw::ScreenRegistry::make(r == 0 ? "RQAboutNewsVC" : "TQFeedBackViewController"));
    if (s == 2) clearFileCache();
}

void RQSetViewController::setfileSzie() { sizeString = RQFileTool::fileSize(); }

void RQSetViewController::clearFileCache()
{
    nw::clearCachesFolder();
    showClearedToast();
    // Measured after the clearing, so the row shows what is left. If the row's label is gone,
    // sizeString still holds the new size for the next time the cell is filled.
    setfileSzie();
    if (auto label = fileSizeLabel.lock()) label->setText(sizeString);
}

void RQSetViewController::showClearedToast()
{
    auto window = UIWindow::keyWindow();
    std::shared_ptr<UIView> host = window ? std::static_pointer_cast<UIView>(window) : view();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Starts wholly below the screen: on one 667 points high its top is at 807, and the slide
    // brings its centre to 333.5.
    auto toast = UIView::make<UIView>(
        CGRectMake((screen.width - kToastWidth) / 2, screen.height + kToastHeight, kToastWidth, kToastHeight));
    toast->setBackgroundColor(UIColor::colorWithRed(0, 0, 0, 0.8));
    toast->layer()->cornerRadius = 4;
    auto picture = UIView::make<UIImageView>(CGRectMake(79, 25, 41, 41));
    picture->setImage(nw::namedImage("set_qingli_ok"));
    toast->addSubview(picture);
    auto text = UIView::make<UILabel>(CGRectMake(0, CGRectGetMaxY(picture->frame()) + 15, kToastWidth, 20));
    text->setText("清理完毕");
    text->textColor = UIColor::whiteColor();
    text->textAlignment = NSTextAlignmentCenter;
    text->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 18 : 16);
    toast->addSubview(text);
    host->addSubview(toast);
    clearedToast = toast;
    // The animation blocks hold the toast weakly; its parent view is what keeps it alive, so
    // taking it out at the end lets it go and clearedToast becomes empty.
    std::weak_ptr<UIView> weak = toast;
    UIView::animateWithDuration(
        kToastSlideSeconds,
        [weak, screen] {
            if (auto t = weak.lock()) t->setCenter(CGPointMake(screen.width / 2, screen.height / 2));
        },
        [weak](bool) {
            // Started from the slide's completion, so the fade waits until the toast has arrived;
            // the removal waits for the fade in the same way.
            UIView::animateWithDuration(
                kToastFadeSeconds,
                [weak] {
                    if (auto t = weak.lock()) t->setAlpha(0);
                },
                nw::weakCall(weak, &UIView::removeFromSuperview));
        });
}

void RQSetViewController::push(const std::shared_ptr<UIViewController>& screen)
{
    nw::me::pushHidingTabBar(*this, screen);
}

// ---- RQSetFontVC

void RQSetFontVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    tableView = UIView::make<UITableView>(CGRectMake(0, 64, screen.width, screen.height - 64));
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setTableFooterView(UIView::make<UIView>());
    // shared_from_this needs the page to be owned by a shared_ptr already, so this wiring cannot
    // move into a constructor. titles is still empty here and gives 0 rows until config or
    // videoConfig fills it and reloads.
    tableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    tableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    view()->addSubview(tableView);
    if (setType == kFontMode)
        config();
    else
        videoConfig();
}

void RQSetFontVC::config()
{
    setTitleString("正文字号");
    titles = nw::me::fontTitles();
    // Both the titles and the checked row must be in place before the reload, which reads them for
    // each cell.
    indexSelect = nw::me::fontCheckedRow();
    tableView->reloadData();
}

void RQSetFontVC::videoConfig()
{
    setTitleString("语音模式");
    titles = nw::me::voiceTitles();
    indexSelect = nw::me::voiceCheckedRow();
    tableView->reloadData();
}

std::shared_ptr<UITableViewCell> RQSetFontVC::cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    static constexpr const char* kChoiceRow = "RQSetChoiceRow";
    auto cell = table.dequeueReusableCellWithIdentifier(kChoiceRow);
    if (!cell) {
        cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, kChoiceRow);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        // Added only when a cell is created, so a reused cell does not collect a second line. It
        // stands in for the table's own separators, which are off, and sits at 53 to 54 in the
        // 55-point row.
        auto line = UIView::make<UIView>(CGRectMake(0, 53, nw::screenWidth(), 1));
        line->setBackgroundColor(UIColor::colorWithHexString(kSetBackground));
        cell->contentView()->addSubview(line);
        cell->setTintColor(UIColor::colorWithHexString(kSetRed));
    }
    cell->textLabel()->setText(titles[static_cast<std::size_t>(indexPath.row)]);
    // Set both ways, so a reused cell loses an old check mark.
    cell->accessoryType =
        indexPath.row == indexSelect ? UITableViewCellAccessoryCheckmark : UITableViewCellAccessoryNone;
    return cell;
}

void RQSetFontVC::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    // Changed before the reload, which draws the mark from it. Tapping row 2 on the font page
    // moves the mark to the third row, then stores the choice through chooseFont(2).
    indexSelect = indexPath.row;
    table.reloadData();
    if (setType == kFontMode)
        nw::me::chooseFont(indexPath.row);
    else
        nw::me::chooseVoice(indexPath.row);
}
