/*
 * Booking rows and their screen, built on a shared paged list that holds the records and the page
 * number. The screen builds its bar and table first, then runs the seller check and hands it the
 * list's refresh as the continuation. The list asks the screen for the page parameters and the
 * call to make with them. For each record, one cell routine fills the labels and works out the
 * height, so the drawn row and the measured row agree.
 */
#include "mall/merchants/seller/reservations.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/date.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/screen.hpp"

namespace {

// Sent as "pageSize" with each page request.
constexpr long kReservationPage = 20;
constexpr CGFloat kNoteFont = 14;

}  // namespace

namespace nw::seller {

std::string formOfAddress(const Json& usersex) { return nw::integerValue(usersex) == 1 ? "男士" : "女士"; }

void registerReservationScreens() { registerPlainScreen<OVReservationsViewController>("OVReservationsViewController"); }

}  // namespace nw::seller

// ---- OVReservationCell

void OVReservationCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    nameLabel = Unit::createLable(CGRectMake(10, 8, W - 20, 20), "", 15);
    contentView()->addSubview(nameLabel);
    cellPhoneLabel = Unit::createLable(CGRectMake(10, 30, W - 20, 18), "", 13);
    cellPhoneLabel->textColor = UIColor::colorWithHexString("#666666");
    contentView()->addSubview(cellPhoneLabel);
    timeLabel = Unit::createLable(CGRectMake(10, 50, W - 20, 18), "", 13);
    timeLabel->textColor = UIColor::colorWithHexString("#E60006");
    contentView()->addSubview(timeLabel);
    // The height of 20 is only a start, since cellFrame resizes this label to its text. Zero lines
    // lets the note wrap freely.
    detailLabel = Unit::createLable(CGRectMake(10, 72, W - 20, 20), "", kNoteFont);
    detailLabel->numberOfLines = 0;
    detailLabel->textColor = UIColor::colorWithHexString("#999999");
    contentView()->addSubview(detailLabel);
}

// Fills the labels from one booking and then measures the row. cellHeight() stays 0 until this has
// run, so it must be called before the height is read.
void OVReservationCell::cellFrame(const Json& record)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // A record without "usersex" passes a null value on, which gives the form of address used for
    // anything other than 1.
    const Json* sex = nw::objectForKey(record, "usersex");
    nameLabel->setText(nw::seller::fieldText(record, "appellation") + "     " +
                       nw::seller::formOfAddress(sex ? *sex : Json()));
    cellPhoneLabel->setText(nw::seller::fieldText(record, "contact"));
    timeLabel->setText(nw::seller::fieldText(record, "bseattime") + "     " +
                       nw::seller::fieldText(record, "population") + "人");
    detailLabel->setText(nw::seller::fieldText(record, "noto"));
    // Measured from the label's own text and font, so the text must be set first. The width must
    // match the label's, or the wrapping would differ from the measurement.
    const CGFloat noteHeight = Unit::heightWithString(detailLabel->text(), detailLabel->font, W - 20);
    detailLabel->setFrame(CGRectMake(10, 72, W - 20, noteHeight));
    // The 80 is the note's top at 72 plus 8 points below it. A note 34 high ends at 106 and gives
    // a row of 114.
    cellHeight_ = noteHeight + 80;
}

// ---- OVReservationsViewController

void OVReservationsViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    makeBar("订座管理", "back_btn", "back_btn_black_after");
    // The table has to exist before the check can lead to a refresh that fills it.
    mainView();
    // The continuation holds the screen weakly, so a check still running does not keep a closed
    // screen alive.
    std::weak_ptr<OVReservationsViewController> weak = self<OVReservationsViewController>();
    withSeller(nw::weakCall(weak, &OVReservationsViewController::refershData));
}

void OVReservationsViewController::mainView()
{
    makeTable(64);
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 1));
    footer->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerLine));
    myTableView->setTableFooterView(footer);
}

std::shared_ptr<UITableViewCell> OVReservationsViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<OVReservationCell>("cellID");
    // at() throws when the row is past the end, so the row count the table works with must match
    // dataArray.
    cell->cellFrame(dataArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

// Heights depend on the note's length, so a separate cell is filled just to be measured. It is
// made directly and not taken from the table's reuse queue, which leaves the visible rows
// untouched.
std::optional<CGFloat> OVReservationsViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    auto cell = UITableViewCell::withStyle<OVReservationCell>(UITableViewCellStyleDefault, "cellID");
    cell->cellFrame(dataArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell->cellHeight();
}

// Built anew at each call, so it carries the value pageIndex has at that moment.
Json OVReservationsViewController::pageParameters() const
{
    return {{"pageSize", kReservationPage}, {"pageIndex", pageIndex}};
}

std::function<Json(const Json& parameters)> OVReservationsViewController::pageCall() const
{
    // Captures nothing from the screen, so the returned function stays valid whatever happens to
    // the screen.
    return [](const Json& parameters) { return TQHTTPRequset::getReservationList(parameters); };
}
