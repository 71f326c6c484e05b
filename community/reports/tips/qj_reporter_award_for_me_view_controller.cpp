/*
 * Shows the tips a member gave as a paged table with pull-down and pull-up loading. viewDidLoad
 * builds the table and starts the header's refresh, whose action is initData; the footer's action
 * is loadData. Both ask the same service for a page, and their replies change data and then reload
 * the table, which reads its rows back from data. pageIndex is shared by the two: initData sets it
 * to 1, loadData counts it up and takes the step back when nothing came. A row gets its texts in
 * setModel and its frames later in layoutSubviews.
 */
#include "community/reports/tips/qj_reporter_award_for_me_view_controller.hpp"

#include "api/news/dovuza_data.hpp"
#include "comments/views/comment_look.hpp"
#include "community/reports/tips/award_views.hpp"
#include "community/reports/tips/tip_payment.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using nw::reports::tipByHeight;

namespace {

constexpr const char* kTipsPortraitPlaceholder = "yao_morentouxiang";
constexpr const char* kTipsYou = "您赞赏了";
constexpr const char* kTipsMark = "新闻 · ";
constexpr const char* kTipsRed = "#ee0c00";
constexpr CGFloat kTipsBar = 64, kTipsRow = 60, kTipsPortrait = 35, kTipsSide = 10, kTipsPriceWidth = 80;

}  // namespace

// ---- the row

std::shared_ptr<QJReporterAwardForMeCell> QJReporterAwardForMeCell::cellWithTableView(UITableView& tableView)
{
    // The cast also guards the type: with no cell to reuse, or one of another class, it gives null
    // and a new cell is made under the same identifier.
    if (auto reused = std::dynamic_pointer_cast<QJReporterAwardForMeCell>(
            tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    auto cell = UITableViewCell::withStyle<QJReporterAwardForMeCell>(UITableViewCellStyleDefault, kIdentifier);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

// Builds the subviews once per cell. A reused cell keeps them, and setModel just replaces their
// contents.
void QJReporterAwardForMeCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    imgView = UIView::make<UIImageView>();
    imgView->setClipsToBounds(true);
    contentView()->addSubview(imgView);
    auto label = [this](CGFloat size, const char* colour) {
        auto made = UIView::make<UILabel>();
        made->font = UIFont::systemFontOfSize(size);
        made->textColor = UIColor::colorWithHexString(colour);
        contentView()->addSubview(made);
        return made;
    };
    lblTitle = label(15, "#333333");
    lblMark = label(12, "#909090");
    lblContent = label(12, "#909090");
    lblPrice = label(16, kTipsRed);
    lblPrice->textAlignment = NSTextAlignmentRight;
}

void QJReporterAwardForMeCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // The row height and the picture side both go through tipByHeight, so they keep their
    // proportion. At the 568-point design height a 60-point row holds a 35-point picture, 12.5
    // points from its top.
    const CGFloat W = bounds().size.width, H = bounds().size.height, side = tipByHeight(kTipsPortrait);
    imgView->setFrame(CGRectMake(kTipsSide, (H - side) / 2, side, side));
    // Half the picture's side; together with the clipping set in initWithStyle this turns the
    // square into a circle.
    imgView->layer()->cornerRadius = tipByHeight(kTipsPortrait / 2);
    // Room is what remains for the texts between picture and price. At a width of 320 with a
    // 35-point picture, x is 55 and room is 320 - 55 - 80 - 20 = 165, so the texts end at 220, 10
    // points before the price starts at 230.
    const CGFloat x = CGRectGetMaxX(imgView->frame()) + kTipsSide, room = W - x - kTipsPriceWidth - 2 * kTipsSide;
    lblTitle->setFrame(CGRectMake(x, H / 2 - 21, room, 20));
    // The mark is measured so that the article title can start right where it ends. Its text must
    // therefore be set before this layout runs.
    const CGFloat markWidth = Unit::widthWithString(lblMark->text(), lblMark->font);
    lblMark->setFrame(CGRectMake(x, H / 2 + 2, markWidth, 18));
    // The lower limit of 0 keeps the width from going negative when the mark is wider than the
    // room.
    lblContent->setFrame(
        CGRectMake(CGRectGetMaxX(lblMark->frame()), H / 2 + 2, std::max<CGFloat>(room - markWidth, 0), 18));
    lblPrice->setFrame(CGRectMake(W - kTipsPriceWidth - kTipsSide, 0, kTipsPriceWidth, H));
}

void QJReporterAwardForMeCell::setModel(const QJReporterAwardMe& record)
{
    nw::comments::showPortrait(imgView, record.reporterportrait, kTipsPortraitPlaceholder);
    lblTitle->setText(kTipsYou + record.reportername);
    lblMark->setText(kTipsMark);
    lblContent->setText("“" + record.newsname + "”");
    lblPrice->setText("-" + nw::reports::tipAmountText(record.rewardCents()));
    // The mark's width depends on its text, so the frames have to be worked out again after the
    // texts are set.
    setNeedsLayout();
}

// ---- the list

void QJReporterAwardForMeViewController::viewDidLoad()
{
    QJReporterAwardBackViewController::viewDidLoad();
    setCenterTitle(kTitle);
    initConfig();
}

void QJReporterAwardForMeViewController::viewWillAppear(bool animated)
{
    QJReporterAwardBackViewController::viewWillAppear(animated);
    // The tip screen that leads here switches the status bar to light content, so the default
    // style is put back on each appearance.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void QJReporterAwardForMeViewController::initConfig()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    tableView =
        UITableView::withStyle(CGRectMake(0, kTipsBar, screen.width, screen.height - kTipsBar), UITableViewStylePlain);
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableView);
    // The actions hold the controller weakly: it owns the table, and a strong pointer kept by the
    // table's header or footer would close an ownership cycle.
    std::weak_ptr<QJReporterAwardForMeViewController> weak = sharedAs<QJReporterAwardForMeViewController>();
    auto& provider = QJRefreshProvider::sharedInstance();
    tableView->setRefreshHeader(provider.headerGifWithTarget(
        shared_from_this(), "initData", nw::weakCall(weak, &QJReporterAwardForMeViewController::initData)));
    tableView->setRefreshFooter(provider.footerGifWithTarget(
        shared_from_this(), "loadData", nw::weakCall(weak, &QJReporterAwardForMeViewController::loadData)));
    if (auto header = tableView->refreshHeader()) header->beginRefreshing();
}

void QJReporterAwardForMeViewController::initData()
{
    pageIndex = 1;
    std::weak_ptr<QJReporterAwardForMeViewController> weak = sharedAs<QJReporterAwardForMeViewController>();
    DOVuzaData::reporterAwardListWithPageIndex(1, [weak](std::optional<DOVuzaData::Records> records) {
        // The reply may come after the screen is gone; then there is nothing left to update.
        auto self = weak.lock();
        if (!self) return;
        // Entries that are null or of another type are skipped, so the rows hold no null pointers.
        std::vector<std::shared_ptr<QJReporterAwardMe>> rows;
        if (records)
            for (const auto& record : *records)
                if (auto tip = std::dynamic_pointer_cast<QJReporterAwardMe>(record)) rows.push_back(tip);
        // The old rows are replaced only when at least one tip came, so a failed or empty refresh
        // keeps the list on screen. The empty view then depends on the rows held, not on this
        // reply.
        if (!rows.empty()) {
            self->data = std::move(rows);
            self->tableView->reloadData();
        }
        self->showEmpty(self->data.empty());
        // Reached for good, empty and failed replies alike; otherwise the header would go on
        // spinning.
        if (auto header = self->tableView->refreshHeader()) header->endRefreshing();
    });
}

void QJReporterAwardForMeViewController::loadData()
{
    // The page number is raised before the request and kept in a local, so the request is not
    // affected by later changes to pageIndex.
    const long page = ++pageIndex;
    std::weak_ptr<QJReporterAwardForMeViewController> weak = sharedAs<QJReporterAwardForMeViewController>();
    DOVuzaData::reporterAwardListWithPageIndex(page, [weak](std::optional<DOVuzaData::Records> records) {
        auto self = weak.lock();
        if (!self) return;
        bool added = false;
        if (records)
            for (const auto& record : *records)
                if (auto tip = std::dynamic_pointer_cast<QJReporterAwardMe>(record)) {
                    self->data.push_back(tip);
                    added = true;
                }
        // Without a new row the step is undone: from page 1 a pull asks for page 2, a failure sets
        // pageIndex back to 1, and the next pull asks for 2 again. The floor of 1 matters when a
        // refresh has reset pageIndex meanwhile, as 1 - 1 would give 0.
        if (added)
            self->tableView->reloadData();
        else
            self->pageIndex = std::max<long>(self->pageIndex - 1, 1);
        if (auto footer = self->tableView->refreshFooter()) footer->endRefreshing();
    });
}

// The pointer is dropped along with the view, so a later empty list can build a new one. While one
// is held, a further call adds nothing.
void QJReporterAwardForMeViewController::showEmpty(bool empty)
{
    if (!empty) {
        if (emptyView) emptyView->removeFromSuperview();
        emptyView.reset();
        return;
    }
    // Under the finger the list still takes the pull that fills it (the empty view takes no touch).
    if (!emptyView) nw::showListEmptyView(emptyView, tableView, tableView->bounds(), {60, kNoTips, nullptr});
}

// ---- UITableViewDataSource

long QJReporterAwardForMeViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(data.size());
}

std::shared_ptr<UITableViewCell> QJReporterAwardForMeViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                           const NSIndexPath& indexPath)
{
    auto cell = QJReporterAwardForMeCell::cellWithTableView(table);
    // at() throws for a row outside data, so a change to data has to be followed by reloadData
    // before the table asks for rows again.
    cell->setModel(*data.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> QJReporterAwardForMeViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return tipByHeight(kTipsRow);
}

void QJReporterAwardForMeViewController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell,
                                                         const NSIndexPath&)
{
    // Both are set to zero so that the separator runs the full width; the layout margins can
    // otherwise still indent it.
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
}
