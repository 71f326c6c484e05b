/*
 * Shows a paged list of money records in rows laid out by hand. Set-up hides the table under a
 * loading cover, wires the two pull gestures and asks for page one. First load, pull-down and
 * pull-up all take a request from `pages` and hand it to `load`, which sends it and gives the
 * outcome back to `pages`. The table's data methods read their rows straight from `pages`, so a
 * change there has to be followed by a reload. Cells are reused, so filling one also places again
 * the parts whose width depends on the record.
 */
#include "mall/orders/wallet/rq_payment_details_vc.hpp"

#include "api/requests/h_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/text_bounds.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "mall/orders/wallet/wallet_look.hpp"
#include "platform/core/text.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"
#include "ui-kit/text/label_attributed.hpp"

using nw::mall::hex;
using nw::mall::plusFont;
using nw::mall::screenH;
using nw::mall::screenW;
using nw::wallet::kLargeFrom;
using nw::wallet::kRecordsTitle;

// clang-format off
const nw::ModelSchema& RQPaymentModel::modelSchema()
{
    // A function-local static: the schema is built on the first call and shared by later ones.
    static const nw::ModelSchema schema("RQPaymentModel", nullptr, {
        nw::property("reward", &RQPaymentModel::reward),
        nw::property("recordid", &RQPaymentModel::recordid),
        nw::property("pagetitle", &RQPaymentModel::pagetitle),
        nw::property("source", &RQPaymentModel::source),
        nw::property("portrait", &RQPaymentModel::portrait),
        nw::property("Nolvet", &RQPaymentModel::Nolvet),
        nw::property("dt", &RQPaymentModel::dt),
    });
    return schema;
}
// clang-format on

namespace {

constexpr const char* kRecordsCall = "get.member.tradrecords";
constexpr const char* kRecordsLoading = "加载中";
constexpr const char* kRecordRed = "#ee0c00";
constexpr const char* kRecordGrey = "#999999";
constexpr const char* kNameDark = "#333333";
constexpr const char* kRecordLine = "#f4f4f4";
constexpr CGFloat kSmallScreen = 480, kRow = 60;

// The limit itself counts as small, so a 480-point height takes the fixed sizes and 568 the scaled
// ones.
bool smallScreen() { return screenH() <= kSmallScreen; }
// The avatar's side.
CGFloat avatarSide() { return smallScreen() ? 30 : screenW() / 320 * 30; }
// Used both to draw the amount and to measure it; with two different fonts the measured width
// would not fit the text.
UIFont moneyFont() { return plusFont(18, 16); }

}  // namespace

// ---- RQPaymentDetailsCell

std::shared_ptr<RQPaymentDetailsCell> RQPaymentDetailsCell::cellWithTableView(UITableView& tableView)
{
    // Set-up belongs in this callback and not in the filling: `build` adds subviews, and running
    // it again on a reused cell would stack a second set over the first.
    return nw::orders::reusedCell<RQPaymentDetailsCell>(tableView, kReuseIdentifier,
                                                        [](const std::shared_ptr<RQPaymentDetailsCell>& cell) {
                                                            cell->selectionStyle = UITableViewCellSelectionStyleNone;
                                                            cell->build();
                                                        });
}

void RQPaymentDetailsCell::build()
{
    // The height comes from the same function the table's delegate uses, so what is centred here
    // is centred in the real row. With a 60-point row and a 30-point avatar the picture starts at
    // y 15.
    const CGFloat W = screenW(), A = avatarSide(), rowH = RQPaymentDetailsVC::rowHeight(screenH());
    setFrame(CGRectMake(0, 0, W, rowH));
    auto content = contentView();
    imgView = UIView::make<UIImageView>(CGRectMake(10, (rowH - A) / 2, A, A));
    imgView->layer()->cornerRadius = A / 2;
    imgView->setClipsToBounds(true);
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    content->addSubview(imgView);
    const CGFloat textX = CGRectGetMaxX(imgView->frame()) + 10;
    labName = UIView::make<UILabel>(CGRectMake(textX, 10, W - CGRectGetMaxX(imgView->frame()) - 20, 20));
    labName->font = plusFont(16, 14);
    labName->textColor = hex(kRecordGrey);
    content->addSubview(labName);
    // The width of 200 is provisional, as is the amount's frame below; `setRecord` replaces both.
    labTitle = UIView::make<UILabel>(CGRectMake(textX, CGRectGetMaxY(labName->frame()) + 5, 200, 20));
    labTitle->font = plusFont(16, 14);
    labTitle->textColor = hex(kRecordGrey);
    content->addSubview(labTitle);
    labMoney = UIView::make<UILabel>(CGRectMake(W - 60, (rowH - 20) / 2, 50, 20));
    labMoney->font = moneyFont();
    labMoney->textColor = hex(kRecordRed);
    content->addSubview(labMoney);
    // Puts the line on the row's last point. This repeats the formula of `rowHeight` less 1, so
    // the two must change together: a 568-point screen gives 60 - 1 = 59.
    const CGFloat lineY = smallScreen() ? 59 : screenH() / 568 * kRow - 1;
    auto line = UIView::make<UIView>(CGRectMake(0, lineY, W, 1));
    line->setBackgroundColor(hex(kRecordLine));
    content->addSubview(line);
}

void RQPaymentDetailsCell::refershCell(const std::any& model)
{
    // When the value does not hold a Json object of the expected type, the cast gives null and the
    // record stays blank, so a reused row loses its old texts instead of showing another record's.
    RQPaymentModel record;
    if (const Json* dictionary = std::any_cast<Json>(&model)) record.initWithDictionary(*dictionary);
    setRecord(record);
}

void RQPaymentDetailsCell::setRecord(const RQPaymentModel& record)
{
    nw::showWebPicture(imgView, record.portrait, "");
    labName->setText(record.Nolvet + "  " + record.dt);
    // Colours from the start for the nickname's length only, which leaves the date in the label's
    // grey. The text has to be set first, since the range refers to it.
    UILabel_Attributed::setColor(*labName, hex(kNameDark), 0, static_cast<std::int64_t>(nw::length(record.Nolvet)));
    labTitle->setText(record.source + record.pagetitle);
    UILabel_Attributed::setColor(*labTitle, hex(kRecordRed), 0, static_cast<std::int64_t>(nw::length(record.source)));
    labMoney->setText(record.reward);
    // The amount takes at most half the row, and is measured no further.
    const CGFloat W = screenW(), moneyW = nw::widthWithinRoom(record.reward, moneyFont(), W / 2);
    // Keeps the amount 10 points from the right edge. On a 320-point width with a 40-point amount,
    // x is 320 - 40 - 10 = 270.
    CGRect money = labMoney->frame();
    money.size.width = moneyW;
    money.origin.x = W - moneyW - 10;
    labMoney->setFrame(money);
    // The title takes what the amount leaves, with a 10-point gap between them: starting at 50 in
    // the same example it is 320 - 50 - 20 - 40 = 210 wide and ends at 260.
    CGRect title = labTitle->frame();
    title.size.width = W - title.origin.x - 20 - moneyW;
    labTitle->setFrame(title);
}

// ---- RQPaymentDetailsVC

CGFloat RQPaymentDetailsVC::rowHeight(CGFloat screenHeight)
{
    // On the scaled branch a height of 568 gives 60 and 667 gives about 70.5.
    return screenHeight <= kSmallScreen ? kRow : screenHeight / 568 * kRow;
}

void RQPaymentDetailsVC::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    labelTitle->setText(kRecordsTitle);
}

void RQPaymentDetailsVC::initViews()
{
    BaseTableViewController::initViews();
    // The empty view and the table both start hidden, so neither shows through before the first
    // reply has decided between them.
    makeEmptyView();
    tableViewDefault->setHidden(true);
    TQTool::showHud(view(), kRecordsLoading, true);
    // The refreshers belong to a table this screen owns, so their callbacks hold the screen weakly
    // and do not keep it alive.
    std::weak_ptr<RQPaymentDetailsVC> weak = sharedAs<RQPaymentDetailsVC>();
    nw::addGifRefreshers(*tableViewDefault, shared_from_this(), "loadNewData",
                         nw::weakCall(weak, &RQPaymentDetailsVC::loadNewData), "loadMoreData",
                         nw::weakCall(weak, &RQPaymentDetailsVC::loadMoreData));
}

void RQPaymentDetailsVC::makeEmptyView()
{
    const CGFloat W = screenW(), H = screenH();
    const CGFloat imgW = smallScreen() ? 114 : W / 320 * 114;
    const CGFloat imgH = smallScreen() ? 105 : H / 568 * 105;
    // The offset has its own breakpoint and a 375-point base, unlike the picture's size: on the
    // scaled branch a width of 414 gives about 132.5.
    const CGFloat imgY = H < kLargeFrom ? 120 : W / 375 * 120;
    NoView = RQNoDataView::make(CGRectMake(0, nw::mall::kBar, W, H - nw::mall::kBar), imgW, imgH, imgY);
    NoView->imgView->setImage(UIImage::imageNamed("qianbao_shouzhi"));
    NoView->labTitle->setText(kEmptyText);
    NoView->setHidden(true);
    view()->addSubview(NoView);
}

void RQPaymentDetailsVC::initData()
{
    BaseTableViewController::initData();
    // `pages` handles tabs by index and this screen has just one, so 0 is passed throughout. No
    // request back means nothing is loaded.
    if (auto request = pages.show(0)) load(*request);
}

void RQPaymentDetailsVC::loadNewData()
{
    load(pages.refresh(0));
    // Redraws without waiting for the reply, so the table's row count agrees with what `pages`
    // holds after the refresh.
    tableViewDefault->reloadData();
}

void RQPaymentDetailsVC::loadMoreData() { load(pages.more(0)); }

void RQPaymentDetailsVC::load(const nw::orders::OrderTabPages::Request& request)
{
    const Json parameters = {{"userid", nw::wallet::memberId()}, {"pagesize", kPageSize}, {"pageindex", request.page}};
    std::weak_ptr<RQPaymentDetailsVC> weak = sharedAs<RQPaymentDetailsVC>();
    // The request is captured by value, so the reply is matched to the page it was asked for even
    // if another load has started since.
    HHTTPRequest::getParameters(parameters, kRecordsCall, [weak, request](const Json& reply, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!error && TQTool::checkData(reply)) {
            std::vector<Json> records;
            for (const auto& record : reply["data"])
                if (record.is_object()) records.push_back(record);
            // A reply that `pages` does not accept changes neither the rows nor the empty view.
            if (self->pages.accept(request, records)) {
                self->tableViewDefault->reloadData();
                self->NoView->setHidden(!self->pages.orders(0).empty());
            }
        } else {
            self->pages.failed(request);
        }
        // Reached after success, failure and a dropped reply alike; otherwise a failed first page
        // would leave the table hidden and the cover up.
        self->tableViewDefault->setHidden(false);
        nw::endRefreshers(*self->tableViewDefault);
        TQTool::hideHud(self->view(), true);
    });
}

// ---- UITableViewDataSource / UITableViewDelegate

long RQPaymentDetailsVC::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(pages.orders(0).size()); }

std::shared_ptr<UITableViewCell> RQPaymentDetailsVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath)
{
    auto cell = RQPaymentDetailsCell::cellWithTableView(tableView);
    const auto& records = pages.orders(0);
    // An index outside the current records returns the cell unfilled instead of reading past the
    // end of the list.
    if (indexPath.row >= 0 && indexPath.row < static_cast<long>(records.size()))
        cell->refershCell(std::any(records[static_cast<std::size_t>(indexPath.row)]));
    return cell;
}

std::optional<CGFloat> RQPaymentDetailsVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return rowHeight(screenH());
}

namespace nw::wallet {

void registerPaymentRecord() { nw::registerModelClass<RQPaymentModel>(); }

}  // namespace nw::wallet
