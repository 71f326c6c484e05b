/*
 * Shows who won one draw, under a line naming the merchant that gave the prizes. The draw id is
 * stored before the view loads, since viewDidLoad builds the hidden views and ends in initData,
 * which requests the winners. A usable record goes through dataCallBack, which stores it, shows
 * the views and reloads the table; the row methods then read that stored record. Other outcomes
 * leave the views hidden behind a reload or empty view.
 */
#include "activities/draws/qj_prize_luckly_user_view_controller.hpp"

#include "activities/draws/cells/qj_prize_luckly_user_cell.hpp"
#include "activities/draws/draw_look.hpp"
#include "activities/draws/qj_shake_data.hpp"
#include "platform/core/text.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {
namespace qj_prize_luckly_user_view_controller_local {
constexpr CGFloat kWinnersTop = 64, kHead = 44;
constexpr const char* kSponsorRed = "#EE0C00";
}  // namespace qj_prize_luckly_user_view_controller_local
using namespace qj_prize_luckly_user_view_controller_local;
}  // namespace

std::shared_ptr<QJPrizeLucklyUserViewController> QJPrizeLucklyUserViewController::initWithId(std::int64_t drawId)
{
    auto screen = UIViewController::make<QJPrizeLucklyUserViewController>();
    screen->pId = drawId;
    return screen;
}

NSAttributedString QJPrizeLucklyUserViewController::sponsorText(const std::string& merchantName)
{
    NSMutableAttributedString text("该奖项由" + merchantName + "提供");
    // Attribute ranges count UTF-16 units, not the bytes of the std::string. The prefix "该奖项由"
    // takes 4 units, so a two-character name such as "小店" is coloured over units 4 and 5, and "提供"
    // keeps the default colour.
    const std::size_t length = nw::utf16(merchantName).size();
    text.addAttribute(NSForegroundColorAttributeName, nw::draws::hexColor(kSponsorRed), NSMakeRange(4, length));
    return text;
}

void QJPrizeLucklyUserViewController::viewDidLoad()
{
    QJShakeBackViewController::viewDidLoad();
    setGreyTitle("中奖名单");
    view()->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    headView = UIView::make<UIView>(CGRectMake(0, kWinnersTop, width, kHead));
    headView->setBackgroundColor(UIColor::whiteColor());
    headShop = nw::draws::addLabel(*headView, 15, "#333333", CGRectMake(15, 0, width - 30, kHead));
    view()->addSubview(headView);
    tableView = UITableView::withStyle(CGRectMake(0, kWinnersTop + kHead + 8, width, height - kWinnersTop - kHead - 8),
                                       UITableViewStylePlain);
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    // A table footer stops a plain table from drawing separator lines for empty rows below the
    // last winner.
    footerView = UIView::make<UIView>(CGRectMake(0, 0, width, 1));
    tableView->setTableFooterView(footerView);
    view()->addSubview(tableView);
    initData();
}

void QJPrizeLucklyUserViewController::initData()
{
    headView->setHidden(true);
    tableView->setHidden(true);
    loadState_.clear();
    if (pId <= 0) return;
    QJNetworkHUD::showHud();
    std::weak_ptr<QJPrizeLucklyUserViewController> weak = sharedAs<QJPrizeLucklyUserViewController>();
    QJShakeData::getPrizeLucklyUserWithId(pId, [weak](auto winners) {
        // The HUD is hidden before the check that the screen still exists; otherwise leaving
        // during the request would keep it up.
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        if (!self) return;
        const CGRect area =
            CGRectMake(0, kWinnersTop, nw::draws::screenWidth(), nw::draws::screenHeight() - kWinnersTop);
        if (!winners) {
            // A failed call; a reply without records counts as a draw without winners.
            self->loadState_.showReload(self->view(), area, [weak] {
                if (auto again = weak.lock()) again->initData();
            });
            return;
        }
        if (!winners->empty()) self->dataCallBack(winners->front());
        // Testing lucklyUser covers both an empty reply and a record with an empty awardlist,
        // because dataCallBack stores neither.
        if (!self->lucklyUser) self->loadState_.showEmpty(self->view(), area, "暂无中奖名单");
    });
}

void QJPrizeLucklyUserViewController::dataCallBack(const std::shared_ptr<QJPrizeLucklyUser>& winners)
{
    if (!winners || winners->awardlist.empty()) return;
    // Stored before reloadData, since the table's row count and cells are read from it.
    lucklyUser = winners;
    headView->setHidden(false);
    tableView->setHidden(false);
    headShop->setAttributedText(sponsorText(winners->MerchantName));
    tableView->reloadData();
}

long QJPrizeLucklyUserViewController::numberOfRowsInSection(UITableView&, long)
{
    return lucklyUser ? static_cast<long>(lucklyUser->awardlist.size()) : 0;
}

std::shared_ptr<UITableViewCell> QJPrizeLucklyUserViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                        const NSIndexPath& indexPath)
{
    auto cell = QJPrizeLucklyUserCell::cellWithTableView(table);
    // The record cannot be null here: without one the row count is 0 and no cell is asked for.
    cell->setModel(lucklyUser->awardlist.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}
