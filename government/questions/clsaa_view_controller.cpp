/*
 * Shows one of two lists fetched from the server and hands the tapped record back to the opener.
 * The value of type picks both the title and the call, so it has to be set before initViews and
 * initData run. The reply's records land in rows, which the table methods read by index. A tap
 * passes the record to block and then pops the screen.
 */
#include "government/questions/clsaa_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kPickerBar = 64;
constexpr CGFloat kPickerRow = 50;
constexpr const char* kPickerBackground = "#f4f4f4";
constexpr const char* kPickerText = "#333333";
constexpr const char* kFieldTitle = "选择领域";
constexpr const char* kClassTitle = "选择分类";
constexpr const char* kPickerCell = "cell";

}  // namespace

std::string ClsaaViewController::title() const { return type == 1 ? kClassTitle : kFieldTitle; }

// Tests type the same way as title(), so the heading and the fetched list agree; a new type has to
// be added in both.
std::string ClsaaViewController::callName() const
{
    return type == 1 ? "get.institutions.questionclass" : "get.institutions.fieldlist";
}

// ---- the base life cycle

void ClsaaViewController::initViews()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    // The controller owns the bar and the bar owns this closure, so a strong reference would keep
    // both alive after the pop.
    std::weak_ptr<ClsaaViewController> weak = sharedAs<ClsaaViewController>();
    barView = TQBarView::make(CGRect{0, 0, width, kPickerBar}, title());
    barView->myblock = [weak](const std::shared_ptr<UIButton>&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    };
    view()->addSubview(barView);

    // Takes the height the bar really has rather than the constant, so the table starts exactly
    // where the bar ends.
    const CGFloat barHeight = barView->frame().size.height;
    tableView = UITableView::withStyle(CGRect{0, barHeight, width, height - barHeight}, UITableViewStylePlain);
    tableView->setBackgroundColor(UIColor::colorWithHexString(kPickerBackground));
    // In a plain table an empty footer stops UIKit from drawing separators for the blank rows
    // below the last record.
    tableView->setTableFooterView(UIView::make<UIView>(CGRectZero));
    tableView->separatorInset = UIEdgeInsetsZero;
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableView);
}

void ClsaaViewController::initData()
{
    // The user may go back before the reply comes; the weak reference then fails to lock and the
    // reply is dropped.
    std::weak_ptr<ClsaaViewController> weak = sharedAs<ClsaaViewController>();
    TQHTTPRequest::post(Json::object(), callName(), "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The check comes before "data" is read. On failure rows keeps its
                            // initial empty array, so the table goes on showing nothing.
                            if (!isGoodList(reply, error)) return failedToast(self->view());
                            // rows must be replaced before the reload, because the row count and
                            // the cells are read from it.
                            self->rows = reply["data"];
                            self->tableView->reloadData();
                        });
}

// ---- UITableViewDataSource

long ClsaaViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(rows.size()); }

std::shared_ptr<UITableViewCell> ClsaaViewController::cellForRowAtIndexPath(UITableView& table,
                                                                            const NSIndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kPickerCell);
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, kPickerCell);
        cell->separatorInset = UIEdgeInsetsZero;
    }
    // The text and its look are set on reused cells too; the separator inset is needed just once,
    // at creation.
    auto label = cell->textLabel();
    label->setText(textOf(recordAt(rows, indexPath.row), "classname"));
    label->textAlignment = NSTextAlignmentCenter;
    label->textColor = UIColor::colorWithHexString(kPickerText);
    label->font = UIFont::systemFontOfSize(plusSize(18, 20));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> ClsaaViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return scaledV(kPickerRow);
}

void ClsaaViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    // The opener gets the record while this screen is still on the stack; the pop follows whether
    // or not a block was set.
    if (block) block(recordAt(rows, indexPath.row));
    table.deselectRowAtIndexPath(indexPath, true);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
