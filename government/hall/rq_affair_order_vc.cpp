/*
 * Fetches the member's subscribed institutions and shows them as table sections, with the section
 * number serving as the index into `DingArray` throughout. `refreshData` sends the request, and a
 * good reply rebuilds `DingArray`, reloads the table and decides whether the empty view is shown.
 * The table then asks for rows, heights, headers and footers, which are worked out from
 * `DingArray` on the spot. Taps on rows and headers look their record up in the same array and
 * leave through `open`.
 */
#include "government/hall/rq_affair_order_vc.hpp"

#include <algorithm>

#include "api/requests/tq_http_request.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/cells/is_affair_cell.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {

using namespace nw::government;

constexpr const char* kOrderTitle = "已订政务";
constexpr const char* kOrderEmpty = "您还没有订阅任何机构~";
constexpr CGFloat kOrderBar = 64, kOrderHeader = 35, kOrderFooter = 5;
constexpr long kOrderRowsAtMost = 3;

// The result refers either into `institution` or to one shared empty array, so it may be used only
// while the record lives. The callers below consume it within the same expression. A missing or
// non-array "information" counts as no news.
const Json& newsOf(const Json& institution)
{
    static const Json none = Json::array();
    const Json* items = nw::objectForKey(institution, "information");
    return items && items->is_array() ? *items : none;
}

}  // namespace

void RQAffairOrderVC::initViews()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    if (btnRight) btnRight->setImage(nullptr, UIControlStateNormal);
    if (labelTitle) labelTitle->setText(kOrderTitle);
    myTableView = UITableView::withStyle(CGRect{0, kOrderBar, width, height - kOrderBar}, UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleSingleLine;
    // An empty footer view keeps a plain table from drawing separators for blank rows below the
    // last section.
    myTableView->setTableFooterView(UIView::make<UIView>(CGRect{}));
    myTableView->setDataSource(sharedAs<RQAffairOrderVC>());
    myTableView->setDelegate(sharedAs<RQAffairOrderVC>());
    // The refresh header belongs to the table, which this screen holds, so its action gets the
    // screen weakly to avoid a cycle.
    std::weak_ptr<RQAffairOrderVC> weak = sharedAs<RQAffairOrderVC>();
    myTableView->setRefreshHeader(nw::RefreshComponent::withRefreshingTarget<nw::RefreshStateHeader>(
        shared_from_this(), "refreshData", nw::weakCall(weak, &RQAffairOrderVC::refreshData)));
    view()->addSubview(myTableView);
    refreshData();
    // The frame starts at 0 rather than below the bar because `showNullView` puts this view inside
    // the table, whose own top is already at 64.
    nullView = RQAffairNullView::make(CGRect{0, 0, width, height - kOrderBar}, "kw_wudingyue", kOrderEmpty);
}

// ---- UITableViewDataSource

long RQAffairOrderVC::numberOfSectionsInTableView(UITableView&) { return static_cast<long>(DingArray.size()); }

long RQAffairOrderVC::numberOfRowsInSection(UITableView&, long section)
{
    // Five news items give 3 rows, two give 2, and none gives 0, which leaves the institution with
    // its header alone.
    return std::min(kOrderRowsAtMost, static_cast<long>(newsOf(recordAt(DingArray, section)).size()));
}

std::shared_ptr<UITableViewCell> RQAffairOrderVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    return affairRowCell(tableView, recordAt(newsOf(recordAt(DingArray, indexPath.section)), indexPath.row), true);
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQAffairOrderVC::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The height is read from a cell built for the purpose, so a change in how
    // `cellForRowAtIndexPath` fills a row changes its height too. When no height can be told the
    // row collapses to 0.
    return affairRowHeight(cellForRowAtIndexPath(tableView, indexPath)).value_or(0);
}

std::optional<CGFloat> RQAffairOrderVC::heightForHeaderInSection(UITableView&, long) { return kOrderHeader; }

std::optional<CGFloat> RQAffairOrderVC::heightForFooterInSection(UITableView&, long section)
{
    // The gap separates sections, so the last one has none: of three institutions, sections 0 and
    // 1 get 5 points and section 2 gets 0. `viewForFooterInSection` tests the same condition and
    // the two must stay in step.
    return section + 1 < static_cast<long>(DingArray.size()) ? kOrderFooter : 0;
}

std::shared_ptr<UIView> RQAffairOrderVC::viewForHeaderInSection(UITableView&, long section)
{
    const CGFloat width = screenWidth();
    auto header = UIView::make<UIView>(CGRect{0, 0, width, kOrderHeader});
    header->setBackgroundColor(UIColor::whiteColor());
    header->tag = kHeaderTagBase + section;
    std::weak_ptr<RQAffairOrderVC> weak = sharedAs<RQAffairOrderVC>();
    // The tap carries the tag by value and `dingyueDetail` turns it back into a section: section 2
    // travels as 668. The number is a position in `DingArray`, not an institution's id, so it fits
    // only the list the header was built from.
    const long tag = header->tag;
    header->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &RQAffairOrderVC::dingyueDetail, tag)));
    auto marker = UIView::make<UIImageView>(CGRect{10, 5, scaledH(5), scaledV(14)});
    marker->setImage(UIImage::imageNamed("top_biaoqian"));
    // Only the vertical centre is replaced; the marker's height is scaled, so its fixed top of 5
    // would not centre it on every screen.
    marker->setCenter(CGPoint{marker->center().x, kOrderHeader / 2});
    header->addSubview(marker);
    auto name = UIView::make<UILabel>(CGRect{CGRectGetMaxX(marker->frame()) + 10, 7.5, width - 40, 20});
    // A height of 20 in the 35-point header leaves 7.5 above and below.
    name->setText(textOf(recordAt(DingArray, section), "name"));
    name->font = UIFont::systemFontOfSize(plusSize(14, 16));
    name->textColor = UIColor::colorWithHexString("#999999");
    header->addSubview(name);
    auto arrow = UIView::make<UIImageView>(CGRect{width - 26, 12, 6, 10});
    arrow->setImage(UIImage::imageNamed("arrow"));
    header->addSubview(arrow);
    auto line = UIView::make<UIView>(CGRect{0, kOrderHeader - 1, width, 1});
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    header->addSubview(line);
    return header;
}

std::shared_ptr<UIView> RQAffairOrderVC::viewForFooterInSection(UITableView&, long section)
{
    if (section + 1 >= static_cast<long>(DingArray.size())) return nullptr;
    auto footer = UIView::make<UIView>(CGRect{0, 0, screenWidth(), kOrderFooter});
    footer->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    return footer;
}

void RQAffairOrderVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Copied, so the record handed to the detail page does not depend on `DingArray` staying
    // unchanged.
    const Json item = recordAt(newsOf(recordAt(DingArray, indexPath.section)), indexPath.row);
    open(nw::ScreenRegistry::make("TopDetailTabViewController", {{"dataDic", item}}));
}

// ---- loading

void RQAffairOrderVC::refreshData()
{
    pageIndex = 1;
    getInstitutionsSubscibeIsLoad(false);
}

void RQAffairOrderVC::loadMoreData()
{
    ++pageIndex;
    getInstitutionsSubscibeIsLoad(true);
}

// With `isLoad` false a good reply replaces the list, and with true its records are appended.
void RQAffairOrderVC::getInstitutionsSubscibeIsLoad(bool isLoad)
{
    QJNetworkHUD::showHud();
    std::weak_ptr<RQAffairOrderVC> weak = sharedAs<RQAffairOrderVC>();
    TQHTTPRequest::post({{"picheight", "160"}, {"picwidth", "200"}, {"userid", memberIdOrEmpty()}},
                        "get.institutions.subscribe", "Method",
                        [weak, isLoad](const Json& reply, const std::optional<nw::HttpError>& error) {
                            // Done before the check for a live screen, so the progress display
                            // goes away even when the screen was closed during the request.
                            QJNetworkHUD::hideHud();
                            auto self = weak.lock();
                            if (!self) return;
                            // Stopped before the reply is judged, or a failed refresh would leave
                            // the header spinning.
                            if (auto header = self->myTableView->refreshHeader()) header->endRefreshing();
                            if (!isGoodList(reply, error)) return failedToast(self->view());
                            // The old list is dropped only once a good reply is in hand; that is
                            // what keeps the rows on failure.
                            if (!isLoad) self->DingArray = Json::array();
                            for (const auto& record : reply["data"]) self->DingArray.push_back(record);
                            self->myTableView->reloadData();
                            self->showNullView(reply["data"].empty());
                        });
}

void RQAffairOrderVC::showNullView(bool shown)
{
    if (!nullView) return;
    // The hidden flag and the place in the table change together. While the view is out of the
    // table, the table no longer holds it, but `nullView` does, so it can be added again later.
    nullView->setHidden(!shown);
    if (shown)
        myTableView->addSubview(nullView);
    else
        nullView->removeFromSuperview();
}

// ---- navigation

void RQAffairOrderVC::dingyueDetail(long tag)
{
    const Json institution = recordAt(DingArray, tag - kHeaderTagBase);
    // The detail page gets a record of its own shape: "subcount" becomes "ordernum", and "isorder"
    // is fixed at "1" because the institutions listed here are the subscribed ones.
    const Json record = {{"isorder", "1"},
                         {"icon", textOf(institution, "icon")},
                         {"name", textOf(institution, "name")},
                         {"ordernum", textOf(institution, "subcount")},
                         {"id", textOf(institution, "id")}};
    // No callback is passed, unlike in `institutionPage`, so a subscription changed on that page
    // does not reload this list through a block.
    nw::ScreenBlocks::Blocks none;
    open(nw::ScreenBlocks::make("DetailChannelViewController", {{"dataDic", record}}, none));
}

void RQAffairOrderVC::open(const std::shared_ptr<UIViewController>& screen)
{
    nw::government::pushHidingTabBar(*this, screen);
}

namespace nw::government {

void registerAffairOrderPage() { registerPushedScreen<RQAffairOrderVC>(RQAffairOrderVC::kClassName); }

}  // namespace nw::government
