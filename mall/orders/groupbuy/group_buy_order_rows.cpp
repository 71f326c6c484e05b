#include "mall/orders/groupbuy/group_buy_order_rows.hpp"

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/groupbuy/group_buy_record.hpp"
#include "mall/catalogue/home/mall_look.hpp"

using namespace nw::mall;

namespace {

constexpr CGFloat kNotesInset = 15, kNotesTop = 8, kNotesFont = 14;

}  // namespace

// ---- TotalPriceCell

void TotalPriceCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    contentLab = Unit::createLable(CGRectMake(kNotesInset, kNotesTop, screenW() - 2 * kNotesInset, 20), "", kNotesFont);
    contentLab->textColor = hex(kBodyText);
    contentLab->numberOfLines = 0;
    contentView()->addSubview(contentLab);
}

void TotalPriceCell::refershContentUI(const Json& record)
{
    std::string notes = recordText(record, "purchaseinfo");
    if (notes.empty()) notes = kNoNotes;
    contentLab->setText(notes);
    const CGFloat width = screenW() - 2 * kNotesInset;
    const CGFloat height = Unit::heightWithString(notes, contentLab->font, width);
    CGRect frame = contentLab->frame();
    frame.size.height = height;
    contentLab->setFrame(frame);
    cellHiegh_ = height + 2 * kNotesTop;
}

// ---- OrderDetailCell

void OrderDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    webView = UIView::make<UIWebView>(CGRectMake(10, 5, screenW() - 20, 0));
    webView->pageScriptsEnabled = false;
    webView->scrollView()->setScrollEnabled(false);
    contentView()->addSubview(webView);
}

void OrderDetailCell::setHeigh(CGFloat heigh)
{
    CGRect frame = webView->frame();
    frame.size.height = heigh;
    webView->setFrame(frame);
}

std::string OrderDetailCell::styledDescription(const std::string& description)
{
    return "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>"
           "<style type=\"text/css\">*{font-size:14px; } </style>" +
           description;
}

void OrderDetailCell::refershUI(const Json& record)
{
    // A reload of the table shows the same text again without loading it anew.
    const std::string html = styledDescription(recordText(record, "description"));
    if (html == shown_) return;
    shown_ = html;
    webView->loadHTMLString(html, std::nullopt);
}
