/*
 * Rows of the shipment trace and the screen around them. initViews builds the header with fixed
 * texts, then the single reply reaches apply, which overwrites the header labels it has values
 * for, stores the trace and reloads the table. The table reads its row count, heights and rows
 * from that stored trace, so it has to be in place before the reload. Heights and visible rows
 * both come out of WMCLCell::refresh, which keeps the reported height equal to what is drawn.
 */
#include "mall/orders/mall/check_logistics_view_controller.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/image_views.hpp"

using nw::mall::hex;
using nw::mall::screenW;

namespace {

// The picture ends at 15 + 80 = 95 and the grey band takes the last 10 points of the 130, from 120
// on.
constexpr CGFloat kTraceHeadHeight = 130, kPicture = 80;
constexpr const char* kLogisticsTitle = "查看物流";
constexpr const char* kLogisticsCall = "get.onlineshop.orderlogistics";
constexpr const char* kSampleStation = "感谢您的使用";
constexpr const char* kSampleTime = "2016-01-05 12:30:47";

UIColor latestBlue() { return UIColor::colorWithRed(0, 160 / 255.0, 233 / 255.0, 1); }
UIColor olderGrey() { return UIColor::colorWithRed(153 / 255.0, 153 / 255.0, 153 / 255.0, 1); }
// Shared by the labels and by the measuring in refresh; if the two sizes differed, long texts
// would be cut or leave gaps.
CGFloat traceTextSize() { return nw::mall::plusSize(14, 12); }

std::shared_ptr<UILabel> headLabel(CGRect frame, const char* text, const UIColor& colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = nw::mall::plusFont(15, 13);
    label->textColor = colour;
    label->setText(text);
    return label;
}

}  // namespace

// ---- WMCLCell

std::shared_ptr<WMCLCell> WMCLCell::cellWithTableView(UITableView& tableView)
{
    // The cast gives null for an empty queue as well as for a row of another type, and both cases
    // fall through to a new row. A reused row still has its former texts, colours and frames,
    // which refresh overwrites.
    if (auto queued =
            std::dynamic_pointer_cast<WMCLCell>(tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return queued;
    return make();
}

// heightForRowAtIndexPath also uses this for a row that is measured and dropped, so the table's
// reuse queue is left alone.
std::shared_ptr<WMCLCell> WMCLCell::make()
{
    auto cell = UITableViewCell::withStyle<WMCLCell>(UITableViewCellStyleDefault, kReuseIdentifier);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->build();
    return cell;
}

void WMCLCell::build()
{
    const CGFloat W = screenW();
    setFrame(CGRectMake(0, 0, W, 60));
    auto content = contentView();
    imgCar = UIView::make<UIImageView>(CGRectMake(15, 15, 22, 15));
    imgCar->setImage(UIImage::imageNamed("icon_kuaidi"));
    // The truck spans 15 to 37, so the centre is 26: the line starts at 25.5 with width 1 and the
    // dot at 22.5 with width 7, putting all three on one vertical axis.
    const CGFloat centreX = CGRectGetMidX(imgCar->frame());
    imgLine = UIView::make<UIImageView>(CGRectMake(centreX - 0.5, 25, 1, 33));
    imgLine->setImage(UIImage::imageNamed("tg_line_long"));
    imgLine->setBackgroundColor(hex(nw::mall::kLine));
    imgPoint = UIView::make<UIImageView>(CGRectMake(centreX - 3.5, 0, 7, 16));
    imgPoint->setImage(UIImage::imageNamed("wuliu_dian"));
    // Text starts at 37 + 10 = 47 and is W - 57 wide, so it ends 10 points before the right edge.
    const CGFloat textX = CGRectGetMaxX(imgCar->frame()) + 10;
    labAdress = UIView::make<UILabel>(CGRectMake(textX, 13, W - 20 - CGRectGetMaxX(imgCar->frame()), 18));
    labAdress->numberOfLines = 0;
    labAdress->setBackgroundColor(UIColor::clearColor());
    // Sample texts, shown until refresh writes the entry's own.
    labAdress->setText(kSampleStation);
    labAdress->font = UIFont::systemFontOfSize(traceTextSize());
    labAdress->textColor = latestBlue();
    labTime = UIView::make<UILabel>(CGRectMake(textX, CGRectGetMaxY(labAdress->frame()) + 10, 150, 18));
    labTime->setText(kSampleTime);
    labTime->font = UIFont::systemFontOfSize(traceTextSize());
    labTime->textColor = latestBlue();
    // The line first, so that the truck and the dot sit over it.
    content->addSubview(imgLine);
    content->addSubview(imgCar);
    content->addSubview(imgPoint);
    content->addSubview(labAdress);
    content->addSubview(labTime);
}

// Works from top to bottom, because each position needs the one above: station text, time, row
// height, then the line. With both labels 18 high, the latest row has the station at 13 to 31, the
// time at 41 to 59 and cellHeight 69; an older row has 8 to 26, 36 to 54 and 64.
void WMCLCell::refresh(const WuliumsgModel& entry, long index)
{
    labAdress->setText(entry.AcceptStation);
    labTime->setText(entry.AcceptTime);
    CGRect station = labAdress->frame();
    // The width set in build stays fixed and the height follows the wrapped text. Since that width
    // comes from the screen, a measuring row and a visible row wrap alike.
    station.size.height =
        Unit::heightWithString(entry.AcceptStation, UIFont::systemFontOfSize(traceTextSize()), station.size.width);
    // Index 0 is the newest entry because apply stores the trace latest first.
    const bool latest = index == 0;
    imgCar->setHidden(!latest);
    imgPoint->setHidden(latest);
    const UIColor colour = latest ? latestBlue() : olderGrey();
    labAdress->textColor = colour;
    labTime->textColor = colour;
    station.origin.y = latest ? 13 : 8;
    labAdress->setFrame(station);
    CGRect time = labTime->frame();
    time.origin.y = CGRectGetMaxY(station) + 10;
    labTime->setFrame(time);
    cellHeight = CGRectGetMaxY(time) + 10;
    CGRect line = imgLine->frame();
    line.origin.y = latest ? 26 : 16;
    // In an older row the line runs from 16, just under the dot, to the row's end (16 + 64 - 16 =
    // 64). In the latest row it starts at 26, behind the truck, and reaches one point past the end
    // (26 + 69 - 25 = 70).
    line.size.height = cellHeight - (latest ? 25 : 16);
    imgLine->setFrame(line);
}

// ---- CheckLogisticsViewController

std::optional<std::string> CheckLogisticsViewController::stateText(long sendstate)
{
    switch (sendstate) {
    case 2: return "已签收";
    case 1: return "已发货";
    case 0: return "客官莫急，货物准备中~";
    // No value, rather than an empty text, lets apply leave the label as it is.
    default: return std::nullopt;
    }
}

nw::FixedBarViewController::Look CheckLogisticsViewController::look() const
{
    // Starts from the base class's look, so everything but the back picture stays as there.
    Look l = BaseTableViewController::look();
    l.backNormal = "fanhui_new";
    return l;
}

void CheckLogisticsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    labelTitle->setText(kLogisticsTitle);
}

// orderID, goodsImg and goodsNum must be set before the view loads: the picture and the count are
// read here once and not refreshed later.
void CheckLogisticsViewController::initViews()
{
    BaseTableViewController::initViews();
    const CGFloat W = screenW();
    view()->setBackgroundColor(UIColor::whiteColor());
    headview = UIView::make<UIView>(CGRectMake(0, 0, W, kTraceHeadHeight));
    headview->setBackgroundColor(UIColor::whiteColor());
    imgView = UIView::make<UIImageView>(CGRectMake(15, 15, kPicture, kPicture));
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill draws past the frame when the picture isn't square; clipping holds it to the 80
    // by 80 box.
    imgView->setClipsToBounds(true);
    nw::showWebPicture(imgView, goodsImg, "img_moren_wuliu");
    headview->addSubview(imgView);
    // Covers the picture's bottom 20 points (75 to 95), and is added after the picture so that it
    // lies on top.
    labGoodsNum = UIView::make<UILabel>(CGRectMake(15, 15 + kPicture - 20, kPicture, 20));
    labGoodsNum->font = nw::mall::plusFont(13, 11);
    labGoodsNum->textAlignment = NSTextAlignmentCenter;
    labGoodsNum->textColor = UIColor::whiteColor();
    labGoodsNum->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    labGoodsNum->setText("共" + goodsNum + "件商品");
    headview->addSubview(labGoodsNum);
    // 15 + 80 + 12 = 107, with 10 points left free at the right; on a 320-point screen the labels
    // are 203 wide.
    const CGFloat textX = 15 + kPicture + 12, textW = W - textX - 10;
    labState = headLabel(CGRectMake(textX, 18, textW, 20), "物流状态", hex(nw::mall::kTabRed));
    headview->addSubview(labState);
    labCompany = headLabel(CGRectMake(textX, 46, textW, 20), "快递公司：", hex(nw::mall::kBodyText));
    headview->addSubview(labCompany);
    labNumber = headLabel(CGRectMake(textX, 74, textW, 20), "运单编号：", hex(nw::mall::kBodyText));
    headview->addSubview(labNumber);
    auto band = UIView::make<UIView>(CGRectMake(0, kTraceHeadHeight - 10, W, 10));
    band->setBackgroundColor(hex(nw::mall::kPageGrey));
    headview->addSubview(band);
    tableViewDefault->setTableHeaderView(headview);
}

void CheckLogisticsViewController::initData()
{
    BaseTableViewController::initData();
    // The callback holds the screen weakly, so a reply that arrives after the screen is gone finds
    // nothing to lock and is dropped.
    std::weak_ptr<CheckLogisticsViewController> weak = sharedAs<CheckLogisticsViewController>();
    WHTTPRequest::getParameters({{"ordersid", orderID}, {"siteid", nw::mall::kSiteId}}, kLogisticsCall,
                                [weak](const Json& reply, const auto& error) {
                                    auto self = weak.lock();
                                    // The order matters: the data is looked at after the error and
                                    // the reply check have passed, and the emptiness test protects
                                    // the [0] below.
                                    if (!self || error || !TQTool::checkData(reply) || reply["data"].empty()) return;
                                    self->apply(reply["data"][0]);
                                });
}

void CheckLogisticsViewController::apply(const Json& record)
{
    RQOrderLogisticsModel logistics;
    logistics.initWithDictionary(record);
    if (auto text = stateText(static_cast<long>(logistics.sendstate))) labState->setText(*text);
    if (logistics.logisticscompany) labCompany->setText("快递公司：" + *logistics.logisticscompany);
    if (logistics.cardnumber) labNumber->setText("运单编号：" + *logistics.cardnumber);
    // Must come before the move in the next line, which leaves logistics without dependable
    // contents.
    trace = logistics.latestFirst();
    Model = std::move(logistics);
    // Last, because the reload makes the table ask again for counts, heights and rows, which come
    // from trace.
    tableViewDefault->reloadData();
}

std::shared_ptr<UITableViewCell> CheckLogisticsViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath)
{
    auto cell = WMCLCell::cellWithTableView(tableView);
    // Compared as signed numbers, so that a negative row isn't turned into a huge index. A row
    // outside the trace still returns a cell, just not a refreshed one.
    if (indexPath.row >= 0 && indexPath.row < static_cast<long>(trace.size()))
        cell->refresh(trace[static_cast<std::size_t>(indexPath.row)], indexPath.row);
    return cell;
}

std::optional<CGFloat> CheckLogisticsViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(trace.size())) return 0;
    // Fills a complete row to learn its height, since the text's wrapping decides it. This builds
    // one row per height query, so keep build and refresh light.
    auto cell = WMCLCell::make();
    cell->refresh(trace[static_cast<std::size_t>(indexPath.row)], indexPath.row);
    return cell->cellHeight;
}
