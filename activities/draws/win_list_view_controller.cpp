/*
 * Lays out the sponsor strip, the winners table and the empty area once, then lets a single reply
 * decide which of them is visible. initData asks for the draw's record and hands it to
 * showWinners, which refills arrTable, rewrites the sponsor line and switches the views according
 * to whether rows exist. PrizeID must be set before initData runs, as it is the only thing that
 * selects the draw.
 */
#include "activities/draws/win_list_view_controller.hpp"

#include "activities/draws/cells/win_list_cell.hpp"
#include "activities/draws/draw_look.hpp"
#include "foundation/screens/record_cell.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"

namespace {
namespace win_list_view_controller_local {
// The top is the 64-point bar plus a 90-point sponsor strip. The table height in initViews
// subtracts the same 154 as 64 + 80 + 10, so a change here has to be made there too.
constexpr CGFloat kWlTableTop = 154, kWlRow = 60;
constexpr CGFloat kWlLineFontSize = 15;
}  // namespace win_list_view_controller_local
using namespace win_list_view_controller_local;
}  // namespace

NSAttributedString WinListViewController::merchantLine(const std::string& name)
{
    NSMutableAttributedString text("该奖项由" + name + "提供");
    // Ranges of attributed text count UTF-16 units, not bytes, hence the conversion. The four
    // characters before the name take one unit each, so the name "ABC" is coloured over {4, 3} and
    // the words after it keep the default colour.
    text.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithRed(1, 0.565, 0, 1),
                      NSMakeRange(4, nw::utf16(name).size()));
    return text;
}

void WinListViewController::viewDidLoad()
{
    // The base class goes first because labelTitle isn't created in this class and must exist
    // before its text is set.
    BaseViewController::viewDidLoad();
    labelTitle->setText("中奖名单");
}

void WinListViewController::initViews()
{
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    const UIColor ground = UIColor::colorWithRed(0.906, 0.902, 0.906, 1);
    view()->setBackgroundColor(ground);
    winView = UIView::make<UIView>(CGRectMake(0, 64, width, kWlTableTop - 64));
    winView->setBackgroundColor(UIColor::whiteColor());
    auto medal = UIView::make<UIImageView>(CGRectMake((width - 40) / 2, 8, 40, 40));
    medal->setImage(UIImage::imageNamed("gift"));
    winView->addSubview(medal);
    view()->addSubview(winView);
    NoWinView = UIView::make<UIView>(CGRectMake(0, 64, width, height - 64));
    NoWinView->setBackgroundColor(ground);
    auto none = UIView::make<UILabel>(CGRectMake(0, 120, width, 30));
    none->setText("暂无中奖名单");
    none->textAlignment = NSTextAlignmentCenter;
    none->textColor = nw::draws::hexColor("#909090");
    NoWinView->addSubview(none);
    // Hidden until showWinners has run, so the screen doesn't claim there are no winners while the
    // call is still out.
    NoWinView->setHidden(true);
    view()->addSubview(NoWinView);

    myTableView = UITableView::withStyle(CGRectMake(0, kWlTableTop, width, height - 64 - 80 - 10), UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setBackgroundColor(ground);
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    footerView = UIView::make<UIView>(CGRectMake(0, 0, width, 40));
    // The two rules meet the caption's edges with no gap. At a width of 320 the left one runs from
    // 15 to 90, the caption from 90 to 230 and the right one from 230 to 305. The cast on 15 gives
    // both list elements one type, which the braced loop needs.
    for (CGFloat x : {CGFloat(15), width / 2 + 70}) {
        auto line = UIView::make<UIImageView>(CGRectMake(x, 20, width / 2 - 85, 1));
        line->setImage(UIImage::imageNamed("tg_line_long"));
        footerView->addSubview(line);
    }
    auto end = UIView::make<UILabel>(CGRectMake(width / 2 - 70, 10, 140, 20));
    end->setText("以上为全部中奖名单");
    end->font = UIFont::systemFontOfSize(12);
    end->textColor = nw::draws::hexColor("#909090");
    end->textAlignment = NSTextAlignmentCenter;
    footerView->addSubview(end);
    myTableView->setTableFooterView(footerView);
    view()->addSubview(myTableView);
}

void WinListViewController::initData()
{
    std::weak_ptr<WinListViewController> weak = sharedAs<WinListViewController>();
    // PrizeID is held as a double; the cast sends it as a whole number. The callback goes through
    // a weak pointer, so a reply that arrives after the screen has gone is dropped.
    nw::draws::askFirstRecord(*this, {{"DrawId", static_cast<std::int64_t>(PrizeID)}}, "get.draw.winner",
                              nw::weakForward(weak, &WinListViewController::showWinners));
}

// Clearing the rows first means that a null record, a missing "awardlist" and one that isn't an
// array all end the same way, with no rows and the empty area showing. With a null record strName
// and the sponsor line keep their old content, but the strip holding them is hidden.
void WinListViewController::showWinners(const Json* record)
{
    arrTable.clear();
    if (record) {
        strName = nw::description(nw::objectForKey(*record, "MerchantName"));
        if (const Json* winners = nw::objectForKey(*record, "awardlist"); winners && winners->is_array())
            arrTable.assign(winners->begin(), winners->end());
        const CGFloat width = nw::draws::screenWidth();
        // The label is made on the first record and reused afterwards, so a repeated call doesn't
        // stack a second line over the first.
        if (!label) {
            label = UIView::make<UILabel>();
            label->font = UIFont::systemFontOfSize(kWlLineFontSize);
            winView->addSubview(label);
        }
        label->setAttributedText(merchantLine(strName));
        // Measures the same words and font size that the label shows. If the wording in
        // merchantLine changes, this copy must follow or the line will be cut off or sit off its
        // place.
        const CGFloat w = Unit::widthWithString("该奖项由" + strName + "提供", UIFont::systemFontOfSize(kWlLineFontSize));
        label->setFrame(CGRectMake((width - w) / 2, 51, w, 21));
        // The frame supplies the size and the vertical place; its horizontal place is then
        // replaced so that the line is centred 10 points left of the middle. With a width of 320
        // and a text of 200 the left edge ends at 50 instead of 60.
        CGPoint centre = label->center();
        centre.x = width / 2 - 10;
        label->setCenter(centre);
    }
    const bool none = arrTable.empty();
    NoWinView->setHidden(!none);
    myTableView->setHidden(none);
    winView->setHidden(none);
    myTableView->reloadData();
}

long WinListViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(arrTable.size()); }

std::shared_ptr<UITableViewCell> WinListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    return nw::recordCell<WinListCell>(tableView, arrTable, indexPath);
}

std::optional<CGFloat> WinListViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return nw::draws::scaledHeight(kWlRow);
}
