/*
 * Provides the table rows of the group-buy detail pages: picture carousel with title, section
 * labels, score, plain text, HTML description and shop contact lines. Each cell creates its
 * subviews in initWithStyle and gets its content later, from a refersh method or a label setter.
 * Rows with variable text have a height method that measures what was filled in, so it has to be
 * called after the fill. The HTML row instead grows its web view once the page has loaded. At the
 * end, descriptionHTML wraps a description in the styles such a web view needs.
 */
#include "mall/merchants/groupbuy/rq_detail_cells.hpp"

#include <cmath>

#include "foundation/tools/unit.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/page_dots.hpp"

using namespace nw::groupbuy;

namespace {

constexpr CGFloat kMarkInset = 15;
constexpr CGFloat kMarkHeight = 45;
// Height over width: a 320-wide screen gives a carousel 150 high.
constexpr CGFloat kCarouselRatio = 15.0 / 32.0;
constexpr double kCarouselInterval = 3.0;
constexpr CGFloat kTitleGap = 10;
// markType uses its argument as the index into this list, so the order matters.
constexpr const char* kMarks[] = {"套餐", "须知", "评价", "其他团购"};

// A label row's one label across the row, with the mark's left margin.
std::shared_ptr<UILabel> markRowLabel(UITableViewCell& cell, const UIFont& font, const char* colour, CGFloat height)
{
    // On a 320 screen the label runs from 15 to 305. A caller whose text sets the height passes 0
    // and sizes the label later.
    cell.selectionStyle = UITableViewCellSelectionStyleNone;
    auto label = makeLabel(font, colour);
    label->setFrame(CGRectMake(kMarkInset, 0, screenW() - 2 * kMarkInset, height));
    cell.contentView()->addSubview(label);
    return label;
}

// Continues the search behind the inserted text, so a replacement that contains the searched text
// is not replaced again. In "a<br />b" the match at 1 becomes two characters and the search goes
// on at 3. The searched text must not be empty, since an empty one matches at every position and
// the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// ---- RQTopImgCell

std::shared_ptr<RQTopImgCell> RQTopImgCell::cellWithTableView(UITableView& tableView)
{
    // This switches off the separators of the whole table, not just of this row.
    tableView.separatorStyle = UITableViewCellSeparatorStyleNone;
    return tableView.dequeueOrMakeCell<RQTopImgCell>(kIdentifier);
}

void RQTopImgCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat w = screenW();
    imgView = UIView::make<UIImageView>(CGRectMake(0, 0, w, w * kCarouselRatio));
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    imgView->setClipsToBounds(true);
    contentView()->addSubview(imgView);
    titleLab = makeLabel(font(20, 19, 18), kText);
    titleLab->numberOfLines = 0;
    contentView()->addSubview(titleLab);
}

// Creates the carousel on first use and centres its page dots across the screen, if it has any.
std::shared_ptr<HHCyclicImageView> RQTopImgCell::cyclicView()
{
    if (!cyclicView_) {
        const CGFloat w = screenW();
        cyclicView_ = UIView::make<HHCyclicImageView>(CGRectMake(0, 0, w, w * kCarouselRatio));
        cyclicView_->showView()->setBackgroundColor(UIColor::clearColor());
        if (auto dots = cyclicView_->pageControl()) {
            CGRect frame = dots->frame();
            frame.origin.x = (w - frame.size.width) / 2;
            dots->setFrame(frame);
        }
    }
    return cyclicView_;
}

void RQTopImgCell::refershCellWithData(const RQGoodsDetailModel& goods)
{
    auto carousel = cyclicView();
    // Taking the carousel out and adding it again makes it the topmost subview, above imgView,
    // which has the same frame.
    carousel->removeFromSuperview();
    contentView()->addSubview(carousel);
    titleLab->setText(goods.goodsname);
    std::vector<Json> pictures;
    // One indexpic string can hold several picture addresses; each becomes a page of the carousel.
    for (const auto& address : splitPictures(goods.indexpic)) pictures.push_back(address);
    carousel->setImageURLArray(std::move(pictures));
    carousel->setAutoSrollerTimerInterval(kCarouselInterval);
    carousel->setAutoSroller(true);
    setNeedsLayout();
}

// Sets the screen width and runs the layout directly, so the title's frame is current when it is
// read. On a 320 screen the title starts at 150 + 10 = 160; a title 24 high gives a row of 194, an
// empty one 170.
CGFloat RQTopImgCell::cellHeight()
{
    CGRect frame = this->frame();
    frame.size.width = screenW();
    setFrame(frame);
    layoutSubviews();
    return CGRectGetMaxY(titleLab->frame()) + kTitleGap;
}

void RQTopImgCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat width = screenW() - 2 * kTitleGap;
    const CGFloat top = screenW() * kCarouselRatio + kTitleGap;
    // Rounded up, so a fractional text height does not cut off the last line.
    const CGFloat height =
        titleLab->text().empty() ? 0 : std::ceil(Unit::heightWithString(titleLab->text(), titleLab->font, width));
    titleLab->setFrame(CGRectMake(kTitleGap, top, width, height));
}

// ---- RQMarkCell

std::shared_ptr<RQMarkCell> RQMarkCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQMarkCell>(kIdentifier);
}

void RQMarkCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    markLab = markRowLabel(*this, font(16, 15, 14), kGrey, kMarkHeight);
}

// A type outside 0 to 3 clears the label, so a reused cell does not keep its old text.
void RQMarkCell::markType(long type) { markLab->setText(type >= 0 && type < 4 ? kMarks[type] : ""); }

// ---- RQCMarkCell

std::shared_ptr<RQCMarkCell> RQCMarkCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQCMarkCell>(kIdentifier);
}

void RQCMarkCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    // The type must not be 0: refershCell uses starView directly, and a type 0 header has none.
    markView = RQGoodsHeadView::make(CGRectMake(0, 0, screenW(), 40), 1);
    markView->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(markView);
}

void RQCMarkCell::refershCell(double score)
{
    markView->setStarNumber(score);
    // The score is for reading only, so the stars take no input.
    markView->starView->setEnable(false);
}

// ---- RQIntroducCell

std::shared_ptr<RQIntroducCell> RQIntroducCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQIntroducCell>(kIdentifier);
}

void RQIntroducCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    contentLab = markRowLabel(*this, font(17, 16, 15), kText, 0);
    contentLab->numberOfLines = 0;
}

// Only the exact spelling "<br />" becomes a line break; other markup stays in the text as it is.
void RQIntroducCell::refershCell(const std::string& text) { contentLab->setText(replaceAll(text, "<br />", "\r\n")); }

// Not just a measurement: initWithStyle gives the label height 0, and this call sets its real
// frame. On a 320 screen the text wraps at 290; a text 40 high gives a row of 50, an empty one 10.
CGFloat RQIntroducCell::cellHeigh()
{
    const CGFloat width = screenW() - 2 * kMarkInset;
    const std::string& text = contentLab->text();
    const CGFloat height = text.empty() ? 0 : std::ceil(Unit::heightWithString(text, contentLab->font, width));
    contentLab->setFrame(CGRectMake(kMarkInset, 0, width, height));
    return CGRectGetMaxY(contentLab->frame()) + 10;
}

// ---- RQMoreCell

std::shared_ptr<RQMoreCell> RQMoreCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQMoreCell>(kIdentifier);
}

// Sets up the label without text, so whoever uses the row has to supply it.
void RQMoreCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    titleLab = markRowLabel(*this, font(16, 15, 14), kRed, kMarkHeight);
}

// ---- RQGoodsWebCell

std::shared_ptr<RQGoodsWebCell> RQGoodsWebCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQGoodsWebCell>(kIdentifier);
}

void RQGoodsWebCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    // Starts practically flat; webViewDidFinishLoad sets the real height.
    webView = UIView::make<UIWebView>(CGRectMake(0, 0, screenW(), 0.0001));
    // The merchant's HTML runs no script of its own and reaches no function of the app.
    webView->pageScriptsEnabled = false;
    // The web view is grown to its full content, so the scrolling is left to the table.
    webView->scrollView()->setScrollEnabled(false);
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    contentView()->addSubview(webView);
}

void RQGoodsWebCell::refershCellWithString(const std::string& html)
{
    // A table refresh fills the row again with the same text; skipping it avoids loading the page
    // anew. The text is remembered before loading starts, so a repeat during the load is skipped
    // too.
    if (html == loaded) return;
    loaded = html;
    webView->loadHTMLString(html, std::nullopt);
}

// Leaves the decision to the group-buy code's common rule for description web views.
bool RQGoodsWebCell::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType)
{
    return nw::groupbuy::allowsDescriptionLoad(webView);
}

void RQGoodsWebCell::webViewDidFinishLoad(UIWebView& shown)
{
    CGRect frame = shown.frame();
    // The content height is known only after loading. This changes the web view's frame, not the
    // height of the table row.
    frame.size.height = shown.scrollView()->contentSize().height;
    shown.setFrame(frame);
}

// ---- RQAddressCell

std::shared_ptr<RQAddressCell> RQAddressCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQAddressCell>(kIdentifier);
}

void RQAddressCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    accessoryType = UITableViewCellAccessoryDisclosureIndicator;
    photoView = UIView::make<UIImageView>(CGRectMake(S(10), S(10), S(40), S(40)));
    // Half of the S(40) side, which makes the photo a circle.
    photoView->layer()->cornerRadius = S(20);
    photoView->setClipsToBounds(true);
    contentView()->addSubview(photoView);
    iconView = UIView::make<UIImageView>(CGRectMake(S(10), S(10), S(25), S(25)));
    contentView()->addSubview(iconView);
    titleLab = UIView::make<UILabel>();
    contentView()->addSubview(titleLab);
    priceLab = makeLabel(font(16, 15, 14), kGrey);
    contentView()->addSubview(priceLab);
    line = UIView::make(CGRectZero);
    line->setBackgroundColor(UIColor::colorWithHexString(kLineColour));
    line->setFrame(CGRectMake(0, 0, screenW(), 1));
    contentView()->addSubview(line);
}

// The two-line shop row, used by both fills. With S leaving sizes unscaled, the photo is centred
// at 30, the name covers 7.5 to 27.5, the price 32.5 to 52.5, and the line lies at 59, the bottom
// of a 60-high row.
void RQAddressCell::showShop(const std::string& name, const std::string& renjun)
{
    iconView->setHidden(true);
    photoView->setHidden(false);
    priceLab->setHidden(false);
    const CGFloat x = CGRectGetMaxX(photoView->frame()) + S(10);
    const CGFloat centre = CGRectGetMidY(photoView->frame());
    titleLab->setFrame(CGRectMake(x, centre - 12.5 - 10, screenW() - 70, 20));
    priceLab->setFrame(CGRectMake(x, centre + 12.5 - 10, screenW() - 70, 20));
    titleLab->setText(name);
    priceLab->setText("人均￥" + renjun);
    line->setFrame(CGRectMake(0, S(60) - 1, screenW(), 1));
}

// Index 0 is the shop, 1 the phone number, and any other index the address. Both branches set
// every hidden flag, because a reused cell may have shown the other kind before.
void RQAddressCell::refershCellWithData(const RQGoodsDetailModel& goods, long index)
{
    if (index == 0) {
        showShop(goods.sname, goods.renjun);
        showCroppedPicture(photoView, goods.simg, "pingjia_moren", 1.0);
        return;
    }
    photoView->setHidden(true);
    priceLab->setHidden(true);
    iconView->setHidden(false);
    iconView->setImage(UIImage::imageNamed(index == 1 ? "icon_phone" : "icon_address"));
    const CGFloat x = CGRectGetMaxX(iconView->frame()) + 10;
    // Centres the 20-high text in a row of S(45): unscaled, it runs from 12.5 to 32.5.
    titleLab->setFrame(CGRectMake(x, S(45) / 2 - 10, screenW() - 70, 20));
    titleLab->setText(index == 1 ? goods.tel : goods.address);
    line->setFrame(CGRectMake(0, S(45) - 1, screenW(), 1));
}

// The shop page's version of the shop row, with the values looked up by key; phone and address
// rows are not filled here.
void RQAddressCell::refershCellWithData(const RQShopDetailModel& shop)
{
    showShop(shop.shop("name"), shop.shop("renjun"));
    showCroppedPicture(photoView, shop.shop("pics"), "pingjia_moren", 0);
}

namespace nw::groupbuy {

std::string descriptionHTML(const std::string& description, bool shopVariant)
{
    // Limits pictures to the screen width less 20, so 300px on a 320 screen, and the automatic
    // height keeps their proportions. The 20 matches the two 10px body margins. An HTML parser
    // adds the attributes of a late body tag to the body it has already opened, so the tag takes
    // effect even behind the description. The description is appended outside nw::format, so
    // percent signs in it are not read as format codes.
    return nw::format("<style type=\"text/css\">img{max-width:%0.0fpx;height:auto;} </style>", screenW() - 20) +
           nw::format(shopVariant ? "<style type=\"text/css\">*{font-size:%0.0fpx; font color= %s} </style>"
                                  : "<style type=\"text/css\">*{font-size:%0.0fpx;font color= %s} </style>",
                      16.0, kText) +
           description + "<body style=\"background-color: white;margin-right:10px;margin-left:10px;word-spacing:5px\">";
}

}  // namespace nw::groupbuy
