/*
 * Draws advertisements in the news list, either as one row with a small picture or as a row of
 * full-width pages that advance by themselves. Each model setter also computes frames and a
 * height, and the heightFor functions give the same heights without a cell, so the two must stay
 * in step. In the paged cell, setData builds one view per advertisement and layout starts the
 * advance when there are at least two. Dragging, reuse and leaving the window stop it. Taps on a
 * page pass through the cell to its delegate.
 */
#include "news/home/cells/dovuza_adv_cell.hpp"

#include <algorithm>

#include "news/home/cells/row_look.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {

constexpr CGFloat kAdvCellMargin = 10;
constexpr CGFloat kAdvCellMaxTitle = 44;
constexpr CGFloat kAdvCellMarkWidth = 35;
constexpr CGFloat kAdvCellMarkHeight = 20;
constexpr const char* kAdvCellMarkText = "广告";
constexpr const char* kAdvCellMarkColor = "#00a0e9";
constexpr const char* kAdvCellLineColor = "#f4f4f4";
constexpr CGFloat kAdvViewPictureTop = 35;
constexpr CGFloat kAdvViewPicture = 97;

std::shared_ptr<UILabel> advMarkLabel()
{
    auto mark = nw::news::rowLabel(nw::news::rowFont(14, 12), UIColor::colorWithHexString(kAdvCellMarkColor));
    mark->textAlignment = NSTextAlignmentCenter;
    mark->layer()->borderColor = UIColor::colorWithHexString(kAdvCellMarkColor);
    mark->layer()->borderWidth = 1;
    mark->layer()->cornerRadius = 3;
    mark->setText(kAdvCellMarkText);
    return mark;
}

std::shared_ptr<UIView> advLine()
{
    auto line = UIView::make<UIView>();
    line->setBackgroundColor(UIColor::colorWithHexString(kAdvCellLineColor));
    return line;
}

}  // namespace

// ---- DOVuzaAdvCell

std::shared_ptr<DOVuzaAdvCell> DOVuzaAdvCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<DOVuzaAdvCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

void DOVuzaAdvCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    imgViewBreviary = UIView::make<UIImageView>();
    lblTitle = nw::news::rowLabel(nw::news::rowFont(19, 17), UIColor::blackColor());
    lblMark = advMarkLabel();
    lineView = advLine();
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{imgViewBreviary, lblTitle, lblMark, lineView})
        contentView()->addSubview(view);
}

// Frames are set here rather than in a layout pass, so they are recomputed for every model,
// including a reused cell's. A null model is treated like one with an empty name and picture.
void DOVuzaAdvCell::setModel(const std::shared_ptr<DOVuzaAdv>& model)
{
    model_ = model;
    const std::string name = model_ ? model_->pname : std::string();
    lblTitle->numberOfLines = 2;
    lblTitle->setText(name);
    nw::news::showPicture(imgViewBreviary, model_ ? model_->imgurl : std::string());

    const CGFloat W = nw::news::screenWidth();
    const CGFloat PW = nw::news::scaledX(100), PH = nw::news::scaledY(70);
    imgViewBreviary->setFrame(CGRectMake(kAdvCellMargin, kAdvCellMargin, PW, PH));
    const CGFloat x = kAdvCellMargin + PW + kAdvCellMargin;
    const CGFloat width = W - x - kAdvCellMargin;
    // The height is that of the measured text, at most two lines and 44 points, so a short title
    // stays at the top of its space.
    lblTitle->setFrame(CGRectMake(x, kAdvCellMargin, width,
                                  std::min(nw::measureText(name, lblTitle->font, width, 2).height, kAdvCellMaxTitle)));
    // Lines the mark's bottom up with the picture's: with a picture 70 high it runs from 60 to 80.
    lblMark->setFrame(CGRectMake(x, kAdvCellMargin + PH - kAdvCellMarkHeight, kAdvCellMarkWidth, kAdvCellMarkHeight));
    lineView->setFrame(CGRectMake(0, kAdvCellMargin + PH + kAdvCellMargin - 1, W, 1));
    cellHeight_ = heightFor(model_.get());
    // The subviews keep their full frames even at height 0, so the content is hidden to keep it
    // from drawing outside an empty row.
    contentView()->setHidden(cellHeight_ == 0);
}

CGFloat DOVuzaAdvCell::heightFor(const DOVuzaAdv* ad)
{
    // The list's placeholder slot: an empty row that keeps its place in the table.
    if (!ad || ad->pname.empty()) return 0;
    // Top margin, picture and bottom margin, the same sum setModel uses to place the line on the
    // row's last point. With a scaled picture height of 70 the row is 90 high and the line sits at
    // 89.
    return kAdvCellMargin + nw::news::scaledY(70) + kAdvCellMargin;
}

// ---- DOVuzaAdvView

void DOVuzaAdvView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    imgView = UIView::make<UIImageView>();
    imgView->contentMode = UIViewContentModeScaleAspectFit;
    lblMark = advMarkLabel();
    lblTitle = nw::news::rowLabel(nw::news::rowFont(19, 17), UIColor::blackColor());
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{imgView, lblMark, lblTitle}) addSubview(view);
    std::weak_ptr<DOVuzaAdvView> weak = sharedAs<DOVuzaAdvView>();
    // The view owns the recognizer, so the block holds the view weakly. It reads model_ at the
    // moment of the tap and so reports the current advertisement, not the one set when the view
    // was made.
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(shared_from_this(), "tap", [weak](const auto&) {
        auto view = weak.lock();
        if (!view) return;
        if (auto listener = view->delegate.lock()) listener->newsAdvViewDidClick(view->model_);
    }));
}

void DOVuzaAdvView::setModel(const std::shared_ptr<DOVuzaAdv>& model)
{
    model_ = model;
    nw::news::showPicture(imgView, model_ ? model_->imgurl : std::string());
    lblTitle->setText(model_ ? model_->pname : std::string());
    const CGFloat W = nw::news::screenWidth();
    lblMark->setFrame(CGRectMake(W - 45, kAdvCellMargin, kAdvCellMarkWidth, kAdvCellMarkHeight));
    // Ends exactly where the mark begins, W - 45: at a width of 320 the title covers 10 to 275 and
    // the mark 275 to 310.
    lblTitle->setFrame(CGRectMake(kAdvCellMargin, kAdvCellMargin, W - 55, kAdvCellMarkHeight));
    const CGFloat PH = nw::news::scaledY(kAdvViewPicture);
    imgView->setFrame(CGRectMake(kAdvCellMargin, kAdvViewPictureTop, W - 2 * kAdvCellMargin, PH));
    viewHeight_ = heightFor();
}

// Doesn't depend on the model, so all pages of a paged cell are equally high and the height is
// known before any view exists. With a scaled picture height of 97 it is 35 + 97 + 10 = 142.
CGFloat DOVuzaAdvView::heightFor() { return kAdvViewPictureTop + nw::news::scaledY(kAdvViewPicture) + kAdvCellMargin; }

// ---- DOVuzaAdvCellB

std::shared_ptr<DOVuzaAdvCellB> DOVuzaAdvCellB::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<DOVuzaAdvCellB>(kIdentifier, UITableViewCellStyleSubtitle);
}

DOVuzaAdvCellB::~DOVuzaAdvCellB()
{
    // The pointer is empty if the cell goes away before initWithStyle has run.
    if (scrollView) scrollView->stop();
}

void DOVuzaAdvCellB::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    scrollView = UIView::make<QJCirculateScrollView>();
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->bounces = false;
    scrollView->pagingEnabled = true;
    // Lets the cell hear when a drag begins and when the scrolling settles, which stop and restart
    // the advance.
    scrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    lineView = advLine();
    contentView()->addSubview(scrollView);
    contentView()->addSubview(lineView);
}

// Replaces all pages. The old ones go first, since a reused cell still holds those of its previous
// row, and the height returns to 0 so that an empty list leaves a row of no height.
void DOVuzaAdvCellB::setData(const std::vector<std::shared_ptr<DOVuzaAdv>>& data)
{
    data_ = data;
    currentIndex = 0;
    const auto pages = scrollView->subviews();
    for (const auto& page : pages)
        if (page) page->removeFromSuperview();
    scrollView->stopZero();
    cellHeight_ = 0;
    if (data_.empty()) {
        scrollView->setFrame(CGRectZero);
        return;
    }
    const CGFloat W = nw::news::screenWidth();
    for (std::size_t i = 0; i < data_.size(); ++i) {
        auto page = UIView::make<DOVuzaAdvView>();
        page->delegate = sharedAs<DOVuzaAdvViewDelegate>();
        page->setModel(data_[i]);
        // Pages stand side by side, each one screen wide to match the paging step: at a width of
        // 320 the third starts at 640.
        page->setFrame(CGRectMake(static_cast<CGFloat>(i) * W, 0, W, page->viewHeight()));
        scrollView->addSubview(page);
        // The first page's height serves for the whole cell, as every page has the same one.
        if (i == 0) cellHeight_ = page->viewHeight();
    }
    scrollView->setFrame(CGRectMake(0, 0, W, cellHeight_));
    // The advance is not started here; the layout this asks for does it, once the cell is in a
    // window.
    setNeedsLayout();
}

// Must agree with the cellHeight_ that setData arrives at, so that a row measured ahead fits its
// cell.
CGFloat DOVuzaAdvCellB::heightFor(const std::vector<std::shared_ptr<DOVuzaAdv>>& data)
{
    return data.empty() ? 0 : DOVuzaAdvView::heightFor();
}

void DOVuzaAdvCellB::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    lineView->setFrame(CGRectMake(0, cellHeight_ - 1, nw::news::screenWidth(), 1));
    // A single page has nothing to advance to, and a cell outside a window would be moving pages
    // nobody sees.
    if (data_.size() >= 2 && window()) scrollView->startWithInterval(kAdvanceInterval);
}

void DOVuzaAdvCellB::prepareForReuse()
{
    QJBaseCell::prepareForReuse();
    // A cell waiting for reuse must not go on turning the pages of its old row; the next layout
    // with two or more pages starts it again.
    scrollView->stop();
}

void DOVuzaAdvCellB::didMoveToWindow()
{
    QJBaseCell::didMoveToWindow();
    if (!window()) scrollView->stop();
}

void DOVuzaAdvCellB::scrollViewWillBeginDragging(UIScrollView&)
{
    // Keeps the automatic advance from moving the page while the user's finger is on it.
    scrollView->stop();
}

void DOVuzaAdvCellB::scrollViewDidEndDecelerating(UIScrollView&)
{
    // The wait begins anew once the page has settled, so the page the user chose stays for a full
    // interval.
    if (data_.size() >= 2) scrollView->startWithInterval(kAdvanceInterval);
}

void DOVuzaAdvCellB::newsAdvViewDidClick(const std::shared_ptr<DOVuzaAdv>& adv)
{
    if (auto listener = delegate_.lock()) listener->newsAdvViewDidClick(adv);
}
