/*
 * Shows pages of notices in a carousel beside an icon and passes a tapped notice on to the row's
 * listener. setDatas hands the pages to the carousel and marks a restart, and layoutSubviews then
 * starts the scrolling once the carousel has its frame. The carousel has its views filled through
 * circulateViewWith, which also makes this cell the box's delegate, so a tap goes from the box
 * through broadcastBoxItemDidClick to the listener.
 */
#include "community/square/discover/cells/qj_broadcast_cell.hpp"

#include "platform/graphics/image.hpp"

namespace {
constexpr const char* kBulletinIcon = "gc_bobao_dis";
constexpr const char* kBulletinBand = "#F4F4F4";
constexpr CGFloat kBulletinIconSide = 49, kBulletinInset = 8, kBulletinGap = 10;
}  // namespace

std::shared_ptr<QJBroadcastCell> QJBroadcastCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJBroadcastCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

void QJBroadcastCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    imgView = UIView::make<UIImageView>();
    contentView()->addSubview(imgView);
    lineView = UIView::make<UIView>();
    contentView()->addSubview(lineView);
    cirView = QJCirculateView::initWithItemCalss(QJCirculateView::itemClassOf<QJBroadcastBox>(), 0);
    cirView->delegate = sharedAs<QJCirculateViewDelegate>();
    contentView()->addSubview(cirView);
    sepView = UIView::make<UIView>();
    sepView->setBackgroundColor(UIColor::colorWithHexString(kBulletinBand));
    contentView()->addSubview(sepView);
}

void QJBroadcastCell::setDatas(const std::vector<Page>& datas)
{
    datas_ = datas;
    setBackgroundColor(UIColor::whiteColor());
    lineView->setBackgroundColor(UIColor::colorWithHexString(kBulletinBand));
    imgView->setImage(UIImage::imageNamed(kBulletinIcon));
    cirView->setData(datas_);
    // Scrolling is left to layoutSubviews, where the carousel gets its frame; setNeedsLayout
    // brings that pass about even when the row keeps its size.
    restart_ = true;
    setNeedsLayout();
}

void QJBroadcastCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    imgView->setFrame(CGRectMake(kBulletinGap, kBulletinInset, kBulletinIconSide, kBulletinIconSide));
    lineView->setFrame(CGRectMake(CGRectGetMaxX(imgView->frame()) + kBulletinGap, kBulletinInset, 1, kBulletinIconSide));
    const CGFloat x = CGRectGetMaxX(lineView->frame()) + kBulletinGap;
    // x comes to 10 + 49 + 10 + 1 + 10 = 80, so the width is 230 at 320 wide. The height leaves 8
    // points above, 8 below and the 10 point band.
    cirView->setFrame(CGRectMake(x, kBulletinInset, W - 10 - x, H - 10 - 16));
    sepView->setFrame(CGRectMake(0, H - 10, W, 10));
    // laidOut_ starts as a zero rectangle, so the first real size counts as a change too. While
    // there are no pages restart_ stays set and waits for them.
    if (!CGRectEqualToRect(laidOut_, bounds())) restart_ = true;
    laidOut_ = bounds();
    if (restart_ && !datas_.empty()) {
        restart_ = false;
        cirView->setAutoSroll(true);
    }
}

void QJBroadcastCell::prepareForReuse()
{
    QJBaseCell::prepareForReuse();
    cirView->setAutoSroll(false);
}

void QJBroadcastCell::circulateViewWith(const std::shared_ptr<UIView>& view, const std::any& obj)
{
    auto box = std::dynamic_pointer_cast<QJBroadcastBox>(view);
    if (!box) return;
    box->delegate = sharedAs<QJBroadcastBoxDelegate>();
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the exact
    // held type picks the branch. Any other content, or an empty any, empties the box.
    if (const auto* page = std::any_cast<std::vector<std::shared_ptr<DOVuzaPicture>>>(&obj))
        box->setDatas(*page);
    else if (const auto* notice = std::any_cast<std::shared_ptr<DOVuzaPicture>>(&obj))
        box->setDatas({*notice});
    else
        box->setDatas({});
}

void QJBroadcastCell::broadcastBoxItemDidClick(const std::shared_ptr<DOVuzaPicture>& notice)
{
    if (auto listener = delegate.lock()) listener->broadcastCellItemDidClick(notice);
}
