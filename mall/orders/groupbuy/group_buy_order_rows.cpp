/*
 * Fills three kinds of row from a goods record: the price with its buy button, the notes and the
 * HTML description. PriceCell sets the button in refershCell from the record's times, and later
 * the countdown's notification moves it on through change, without a new record. The other two
 * rows have heights known only after filling: TotalPriceCell measures its text in fill, while
 * OrderDetailCell asks the loaded page and then has the table reload. initWithStyle makes the
 * subviews, so it must run before any of the refersh calls.
 */
#include "mall/orders/groupbuy/group_buy_order_rows.hpp"

#include <cmath>
#include <cstdio>

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/groupbuy/group_buy_record.hpp"
#include "mall/catalogue/groupbuy/time_cell.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"

using namespace nw::mall;

namespace {

constexpr const char* kPriceRed = "#E60006";
constexpr const char* kMarketGrey = "#8C8C8C";
constexpr CGFloat kPriceFont = 20, kMarketFont = 15, kButtonWidth = 90;
constexpr CGFloat kNotesInset = 15, kNotesTop = 5, kNotesFont = 14;
// Ten characters of date, a space and eight of time: 10 + 1 + 8 = 19.
constexpr std::size_t kTimeLength = 19;

std::string yuan(const Json& value)
{
    // An amount of 12.5 reads "￥12.50"; snprintf cuts a text that would not fit instead of writing
    // past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "￥%0.2f", nw::doubleValue(value));
    return text;
}

// Seconds from `now` to the record's time under `key`; none when either is not a full time.
std::optional<double> secondsTo(PriceCell& cell, const Json& record, const char* key, std::optional<NSDate> now)
{
    // Reading through the cell also overwrites its `parts`, so after refershCell they hold
    // "endtime", or "statetime" if the end could not be read.
    const auto time = cell.getDateComponents(recordText(record, key));
    if (!time || !now) return std::nullopt;
    return time->timeIntervalSinceDate(*now);
}

}  // namespace

// ---- PriceCell

PriceCell::~PriceCell() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void PriceCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat w = screenW();
    PriceLabel = Unit::createLable(CGRectMake(15, 10, 70, 30), "￥88.00", kPriceFont);
    PriceLabel->font = UIFont::boldSystemFontOfSize(kPriceFont);
    PriceLabel->textColor = hex(kPriceRed);
    PriceLabel->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(PriceLabel);
    costPriceLabel = Unit::createLable(CGRectMake(90, 15, 60, 20), "", kMarketFont);
    costPriceLabel->setAttributedText(Unit::string("￥120.00"));
    costPriceLabel->textColor = hex(kMarketGrey);
    costPriceLabel->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(costPriceLabel);
    buyBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // On a screen 375 wide the button runs from 265 to 355.
    buyBtn->setFrame(CGRectMake(w - 110, 9, kButtonWidth, 32));
    buyBtn->titleLabel()->font = UIFont::systemFontOfSize(15);
    contentView()->addSubview(buyBtn);
    auto separator = UIView::make(CGRectMake(0, 49, w, 1));
    separator->setBackgroundColor(hex("#EEEEEE"));
    contentView()->addSubview(separator);

    // The notification centre keeps the block below, so it holds the cell weakly; the destructor
    // removes it by `this`.
    std::weak_ptr<PriceCell> weak = sharedAs<PriceCell>();
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [weak](const NSNotification& note) {
            if (auto self = weak.lock()) self->change(recordText(note.userInfo, "phase"));
        },
        TimeCell::kNotification);
}

std::optional<NSDate> PriceCell::getDateComponents(const std::string& text)
{
    // The length is tested first because substr throws when its start lies past the end of the
    // text.
    if (text.size() != kTimeLength) return std::nullopt;
    auto date = TimeCell::getDateComponents(text);
    if (!date) return std::nullopt;
    // The starts 5, 8, 11, 14 and 17 each step over one separator. The assignment waits for a
    // valid date, so the six parts belong to one time.
    parts = {text.substr(0, 4),  text.substr(5, 2),  text.substr(8, 2),
             text.substr(11, 2), text.substr(14, 2), text.substr(17, 2)};
    return date;
}

void PriceCell::refershCell(const Json& record)
{
    const std::string price = yuan(fieldOf(record, "salePirce"));
    const std::string market = yuan(fieldOf(record, "marketPrice"));
    PriceLabel->setText(price);
    costPriceLabel->setAttributedText(Unit::string(market));
    // The market price moves with the width of the price: measured at 80, the price label is 82
    // wide and ends at 97, so the market price starts at 99.
    CGRect frame = PriceLabel->frame();
    frame.size.width = Unit::widthWithString(price, PriceLabel->font) + 2;
    PriceLabel->setFrame(frame);
    CGRect cost = costPriceLabel->frame();
    cost.origin.x = CGRectGetMaxX(frame) + 2;
    cost.size.width = Unit::widthWithString(market, costPriceLabel->font) + 2;
    costPriceLabel->setFrame(cost);

    // A time missing or not in the full layout counts as absent: no start has begun, no end has
    // not come; the server judges the order.
    const auto now = TimeCell::getDataForm(recordText(record, "nowtime"));
    const auto toStart = secondsTo(*this, record, "statetime", now);
    const auto toEnd = secondsTo(*this, record, "endtime", now);
    // Rounding down makes a wait of 0.4 s count as 0, so the sale has begun; 0.4 s before the end
    // it likewise counts as over. The start is tested first, so a sale still to come is never
    // shown as ended.
    if (toStart && std::floor(*toStart) > 0) {
        for (auto state : {UIControlStateNormal, UIControlStateSelected}) buyBtn->setTitle("即将开始", state);
        buyBtn->setTitleColor(hex(kPriceRed), UIControlStateNormal);
        buyBtn->setEnabled(false);
    } else if (!toEnd || std::floor(*toEnd) > 0) {
        openSale();
    } else {
        for (auto state : {UIControlStateNormal, UIControlStateSelected}) buyBtn->setTitle("已经结束", state);
        buyBtn->setTitleColor(UIColor::greenColor(), UIControlStateNormal);
        buyBtn->setEnabled(false);
    }
}

// Ends the waiting state, so it must enable the button again as well as dress it; refershCell and
// the countdown's phase "0" both come here.
void PriceCell::openSale()
{
    buyBtn->setEnabled(true);
    for (auto state : {UIControlStateNormal, UIControlStateSelected})
        buyBtn->setBackgroundImage(UIImage::imageNamed("btn_short"), state);
    buyBtn->setTitle("立即购买", UIControlStateNormal);
    buyBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
}

void PriceCell::change(const std::string& phase)
{
    if (phase == "0") {
        openSale();
    } else if (phase == "1") {
        // A new button takes over the old one's frame, which drops the sale's background image and
        // any action added to the old one. A pointer kept from before no longer names the button
        // on screen, so read buyBtn afresh.
        const CGRect frame = buyBtn->frame();
        buyBtn->removeFromSuperview();
        buyBtn = UIButton::buttonWithType(UIButtonTypeCustom);
        buyBtn->setFrame(frame);
        buyBtn->titleLabel()->font = UIFont::systemFontOfSize(15);
        buyBtn->setTitle("已经结束", UIControlStateNormal);
        buyBtn->setTitleColor(UIColor::greenColor(), UIControlStateNormal);
        buyBtn->setEnabled(false);
        contentView()->addSubview(buyBtn);
    }
}

// ---- TotalPriceCell

void TotalPriceCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat w = screenW();
    contentLab = Unit::createLable(CGRectMake(kNotesInset, kNotesTop, w - 2 * kNotesInset, 20), "", kNotesFont);
    contentLab->textColor = hex(kBodyText);
    contentLab->numberOfLines = 0;
    contentLab->setBackgroundColor(UIColor::clearColor());
    contentLab->setHidden(true);
    contentView()->addSubview(contentLab);
    lineView = UIView::make(CGRectMake(0, 0, w, 1));
    lineView->setHidden(true);
    contentView()->addSubview(lineView);
    totalLable = Unit::createLable(CGRectZero, "总价", 14);
    totalPrice = Unit::createLable(CGRectZero, "", 14);
    tuanLable = Unit::createLable(CGRectZero, "团购价", 14);
    tuanPrice = Unit::createLable(CGRectZero, "", 16);
    tuanPrice->font = UIFont::boldSystemFontOfSize(16);
    tuanPrice->textColor = hex(kPriceRed);
    for (const auto& label : {totalLable, totalPrice, tuanLable, tuanPrice})
        label->textAlignment = NSTextAlignmentRight;
}

void TotalPriceCell::refershContentUI(const Json& record) { fill(record, kNoNotes); }

void TotalPriceCell::refershOtherContentUI(const Json& record) { fill(record, kNoOffers); }

void TotalPriceCell::fill(const Json& record, const char* placeholder)
{
    std::string notes = recordText(record, "purchaseinfo");
    // Replaced before measuring, so a record without notes gets the height of the placeholder.
    if (notes.empty()) notes = placeholder;
    contentLab->setHidden(false);
    contentLab->setText(notes);
    // The text is measured at the width it is shown in. With a height of 40 the line lies at 5 +
    // 40 + 5 = 50, and its lower edge makes cellHiegh 51; before the first fill that value is 0.
    const CGFloat width = screenW() - 2 * kNotesInset;
    const CGFloat height = Unit::heightWithString(notes, contentLab->font, width);
    contentLab->setFrame(CGRectMake(kNotesInset, kNotesTop, width, height));
    lineView->setFrame(CGRectMake(0, kNotesTop + height + 5, screenW(), 1));
    cellHiegh_ = CGRectGetMaxY(lineView->frame());
}

// ---- OrderDetailCell

void OrderDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    webView = UIView::make<UIWebView>(CGRectMake(10, 5, screenW() - 20, 0));
    // The merchant's HTML runs none of its own scripts; the height query below is the cell's.
    webView->pageScriptsEnabled = false;
    // The web view is sized to its content, so the table does the scrolling.
    webView->scrollView()->setScrollEnabled(false);
    webView->setBackgroundColor(UIColor::clearColor());
    webView->opaque = false;
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    contentView()->addSubview(webView);
}

// Only the height varies; the place and width repeat those of initWithStyle, and the same value is
// kept in `heigh`.
void OrderDetailCell::setHeigh(CGFloat value)
{
    heigh = value;
    webView->setFrame(CGRectMake(10, 5, screenW() - 20, value));
}

std::string OrderDetailCell::styledDescription(const std::string& description)
{
    char fontStyle[96];
    // The number prints as 14.000000, and the whole rule takes 58 characters of the 96. The image
    // rule holds a bare percent sign, so it is joined on below instead of passing through the
    // format.
    std::snprintf(fontStyle, sizeof fontStyle, "<style type=\"text/css\">*{font-size:%fpx; } </style>", 14.0);
    return std::string("<style type=\"text/css\">img{max-width:100%;height:auto;} </style>") + fontStyle + description;
}

void OrderDetailCell::refershUI(const Json& record)
{
    // A reload of the table shows the same text again without loading it anew (the reload that
    // follows a load would otherwise load it once more).
    const std::string html = styledDescription(recordText(record, "description"));
    // Even an empty description yields the style rules, so the first call never equals the empty
    // `shown_` and does load.
    if (html == shown_) return;
    shown_ = html;
    webView->loadHTMLString(html, std::nullopt);
}

void OrderDetailCell::webViewDidFinishLoad(UIWebView& view)
{
    // The height comes back as text: "200" gives a frame 205 high. `heigh` is not updated here.
    const double content = nw::doubleValue(view.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;"));
    CGRect frame = view.frame();
    frame.size.height = static_cast<float>(content) + 5;
    view.setFrame(frame);
    // The reload makes the table ask for its row heights again; if the table is gone, only the web
    // view changes.
    if (auto table = tab.lock()) table->reloadData();
}
