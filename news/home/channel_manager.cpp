/*
 * Runs the grid of channel tiles, the dashed outlines under them and the bar that switches
 * editing. A tile turns taps, long presses and pans into delegate calls; the grid answers by
 * changing topViews_ and bottomViews_, animating frames to match, saving the titles and then
 * telling its own delegate. Frames are computed from positions in those lists, so a list has to
 * change before the layout helpers run. The selected channel is kept in user defaults rather than
 * in the grid. The grid and the edit bar hold no reference to each other, so their delegates must
 * carry the edit state across.
 */
#include "news/home/channel_manager.hpp"

#include <algorithm>
#include <cmath>

#include "news/home/cells/row_look.hpp"
#include "news/home/list_rows.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/bezier_path.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"

namespace {

// channelTileSize repeats the margin and gap as 24 (two margins) and 45 (three gaps), and
// itemMoved as 27 (one of each). A change here has to be made there too.
constexpr CGFloat kSortMargin = 12;
constexpr CGFloat kSortGap = 15;
constexpr CGFloat kSortBarHeight = 30;
constexpr CGFloat kSortBadge = 14;
constexpr const char* kSortRed = "#ee0c00";
constexpr const char* kSortTitle = "#909090";
constexpr const char* kSortKeyGrey = "#c1c1c1";
constexpr const char* kSortTileBorder = "#cccccc";
constexpr const char* kSortBarColor = "#f4f4f4";
constexpr const char* kSortHintColor = "#b2b2b2";

CGFloat sortScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::string sortSelectedKey() { return NSUserDefaults::standardUserDefaults().stringForKey(nw::news::kChannelsColumnsSelectedKey); }

// The closed capsule in (0, 0, w, h) with corner radius r: up the left side, over the top, down the
// right side and back along the bottom.
CGPath sortCapsule(CGFloat w, CGFloat h, CGFloat r)
{
    // A quarter turn in radians. With y pointing down, growing angles run clockwise on screen, so
    // the top left corner goes from 2 to 3 quarters (left to top) and the other corners follow on
    // from it.
    constexpr double kQuarter = 1.5707963267948966;
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint(CGPointMake(0, h - r));
    path->addLineToPoint(CGPointMake(0, r));
    path->addArcWithCenter(CGPointMake(r, r), r, 2 * kQuarter, 3 * kQuarter, true);
    path->addLineToPoint(CGPointMake(w - r, 0));
    path->addArcWithCenter(CGPointMake(w - r, r), r, 3 * kQuarter, 4 * kQuarter, true);
    path->addLineToPoint(CGPointMake(w, h - r));
    path->addArcWithCenter(CGPointMake(w - r, h - r), r, 0, kQuarter, true);
    path->addLineToPoint(CGPointMake(r, h));
    path->addArcWithCenter(CGPointMake(r, h - r), r, kQuarter, 2 * kQuarter, true);
    path->closePath();
    return path->CGPath();
}

}  // namespace

namespace nw::news {

CGSize channelTileSize(CGFloat screenWidth)
{
    // Single precision, halves away from zero, as the grid always measured its tiles.
    const float width = std::round(static_cast<float>((screenWidth - 24 - 45) / 4));
    // The height comes from the rounded width, not the raw one: 63 × 0.43 = 27.09 gives 27.
    const float height = std::round(width * 0.43f);
    return CGSizeMake(width, height);
}

}  // namespace nw::news

// ---- QJNavSwipeSortItem

std::shared_ptr<QJNavSwipeSortItem> QJNavSwipeSortItem::make(CGRect frame, const std::string& title, long where)
{
    // UIView::make runs initWithFrame first, which creates btnItem; setTitle needs that button to
    // exist.
    auto item = UIView::make<QJNavSwipeSortItem>(frame);
    item->setTitle(title);
    item->location = where;
    return item;
}

void QJNavSwipeSortItem::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat h = frame.size.height;
    setBackgroundColor(UIColor::whiteColor());
    layer()->cornerRadius = h / 2;
    btnItem = UIButton::buttonWithType(UIButtonTypeCustom);
    btnItem->setFrame(bounds());
    btnItem->titleLabel()->font = nw::news::rowFont(17, 15);
    btnItem->layer()->cornerRadius = h / 2;
    btnItem->layer()->borderWidth = 0.5;
    btnItem->layer()->borderColor = UIColor::colorWithHexString(kSortTileBorder);
    setTitleColour(kSortTitle);
    addSubview(btnItem);
    imgDel = UIView::make<UIImageView>(CGRectMake(0, -3, kSortBadge, kSortBadge));
    imgDel->setImage(UIImage::imageNamed("kdelicon"));
    imgDel->setHidden(true);
    addSubview(imgDel);

    // The handlers hold the tile weakly. The tile owns its button and recognizers, so a strong
    // pointer in their callbacks would form a cycle and keep it alive for good.
    std::weak_ptr<QJNavSwipeSortItem> weak = sharedAs<QJNavSwipeSortItem>();
    btnItem->addTarget(shared_from_this(), "itemDidClick:", nw::weakCall(weak, &QJNavSwipeSortItem::itemDidClick),
                       UIControlEventTouchUpInside);
    auto press = UIGestureRecognizer::make<UILongPressGestureRecognizer>(
        shared_from_this(), "itemlongPress:", nw::weakForward(weak, &QJNavSwipeSortItem::itemlongPress));
    press->minimumPressDuration = kLongPress;
    press->allowableMovement = 10;
    addGestureRecognizer(press);
    addGestureRecognizer(UIGestureRecognizer::make<UIPanGestureRecognizer>(
        shared_from_this(), "itemPan:", nw::weakForward(weak, &QJNavSwipeSortItem::itemPan)));
}

void QJNavSwipeSortItem::setTitle(const std::string& title)
{
    title_ = title;
    btnItem->setTitle(title, UIControlStateNormal);
}

void QJNavSwipeSortItem::setTitleColour(const char* hex)
{
    btnItem->setTitleColor(UIColor::colorWithHexString(hex), UIControlStateNormal);
}

void QJNavSwipeSortItem::setSelected(bool selected)
{
    selected_ = selected;
    // Selection wins over the pinned state. An unselected pinned tile gets the light grey of edit
    // mode here, so callers that want the normal grey must call setKeyItemSwitchColor(false)
    // afterwards.
    setTitleColour(selected ? kSortRed : keyItem_ ? kSortKeyGrey : kSortTitle);
}

void QJNavSwipeSortItem::setKeyItem(bool keyItem)
{
    keyItem_ = keyItem;
    // The outline is hidden by painting it in the tile's own background colour, so the background
    // must be set before this call. Passing false does not bring the outline back.
    if (keyItem) btnItem->layer()->borderColor = backgroundColor();
}

void QJNavSwipeSortItem::setKeyItemSwitchColor(bool on)
{
    keyItemSwitchColor_ = on;
    // Overwrites the red of a selected tile as well; a caller that wants both has to call
    // setSelected last.
    setTitleColour(on ? kSortKeyGrey : kSortTitle);
}

void QJNavSwipeSortItem::setAllowDeleted(bool allow)
{
    // This flag does more than show the badge: it also lets the tile be dragged, and makes a tap
    // on an upper tile mean removal instead of selection.
    allowDeleted_ = allow;
    imgDel->setHidden(!allow);
}

void QJNavSwipeSortItem::itemDidClick()
{
    if (auto listener = delegate.lock()) listener->navSwipeSortItemDidClick(sharedAs<QJNavSwipeSortItem>());
}

void QJNavSwipeSortItem::itemlongPress(const std::shared_ptr<UIGestureRecognizer>& gesture)
{
    // Holds the tile for the whole handler, since the delegate calls below may rearrange the lists
    // that own it.
    auto keep = sharedAs<QJNavSwipeSortItem>();
    const CGPoint p = gesture->locationInView(keep);
    CGPoint c = center();
    const auto state = gesture->state();
    if (state == UIGestureRecognizerStateBegan) {
        // The delegate is told before allowDeleted_ is tested. The grid answers by starting edit
        // mode, which sets the flag on this tile, so the press that opens editing can go straight
        // on to lift and drag it.
        if (auto listener = delegate.lock()) listener->navSwipeSortItemlongPress(keep);
        if (allowDeleted_) {
            setTransform(CGAffineTransformMakeScale(kLiftScale, kLiftScale));
            startPoint = p;
        }
    } else if (state == UIGestureRecognizerStateChanged) {
        if (allowDeleted_) {
            // p is measured in the tile's own coordinates, which travel with it, so p minus
            // startPoint is just the distance the finger has run ahead. Grabbed at (20, 10) with
            // the finger now at (25, 10), the centre moves 5 points right; startPoint needs no
            // update.
            c = CGPointMake(c.x + p.x - startPoint.x, c.y + p.y - startPoint.y);
            setCenter(c);
        }
    } else if (state == UIGestureRecognizerStateEnded) {
        // The scale is undone before the end is reported, because the grid then animates the
        // tile's frame, and UIKit does not define frame under a transform other than identity.
        if (allowDeleted_) setTransform(CGAffineTransformIdentity);
    }
    if (allowDeleted_)
        if (auto listener = delegate.lock()) listener->navSwipeSortItemMove(keep, state, c);
}

void QJNavSwipeSortItem::itemPan(const std::shared_ptr<UIGestureRecognizer>& gesture)
{
    // Outside edit mode a pan leaves the tile alone and reports nothing.
    if (!allowDeleted_) return;
    auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(gesture);
    if (!pan) return;
    auto keep = sharedAs<QJNavSwipeSortItem>();
    const auto state = pan->state();
    if (state == UIGestureRecognizerStateBegan) setTransform(CGAffineTransformMakeScale(kLiftScale, kLiftScale));
    else if (state == UIGestureRecognizerStateEnded) setTransform(CGAffineTransformIdentity);
    const CGPoint moved = pan->translationInView(keep);
    const CGPoint c = CGPointMake(center().x + moved.x, center().y + moved.y);
    setCenter(c);
    // Clearing the translation makes the next event carry only the movement since this one.
    // Without it the whole distance would be added again on every event and the tile would race
    // ahead of the finger.
    pan->setTranslation(CGPointZero, keep);
    if (auto listener = delegate.lock()) listener->navSwipeSortItemMove(keep, state, c);
}

// ---- QJNavSwipeSortItemBg

void QJNavSwipeSortItemBg::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    drawDashedBorder();
}

void QJNavSwipeSortItemBg::setFrame(CGRect frame)
{
    // The path depends on the size, so a new frame needs a new path; the base call comes first
    // because drawDashedBorder reads bounds().
    UIView::setFrame(frame);
    drawDashedBorder();
}

void QJNavSwipeSortItemBg::setBorderColor(const UIColor& colour)
{
    borderColor_ = colour;
    drawDashedBorder();
}

void QJNavSwipeSortItemBg::setBorderWidth(CGFloat width)
{
    borderWidth_ = width;
    drawDashedBorder();
}

void QJNavSwipeSortItemBg::setDashPattern(unsigned dash)
{
    dashPattern_ = dash;
    drawDashedBorder();
}

void QJNavSwipeSortItemBg::setSpacePattern(unsigned space)
{
    spacePattern_ = space;
    drawDashedBorder();
}

void QJNavSwipeSortItemBg::setBorderType(long type)
{
    borderType_ = type;
    drawDashedBorder();
}

void QJNavSwipeSortItemBg::drawDashedBorder()
{
    const CGFloat b = borderWidth_;
    // Clamped at 0 because the grid creates outlines with an empty frame and sizes them later: 0 −
    // 2 × 0.5 would otherwise give a capsule of negative width.
    const CGFloat w = std::max<CGFloat>(0, bounds().size.width - 2 * b);
    const CGFloat h = std::max<CGFloat>(0, bounds().size.height - 2 * b);
    cornerRadius_ = h / 2;
    // The shape layer is made once and reused, so the many redraws through the setters do not pile
    // up sublayers.
    if (!shapeLayer_) {
        shapeLayer_ = CAShapeLayer::layer();
        layer()->addSublayer(shapeLayer_);
    }
    shapeLayer_->path = sortCapsule(w, h, cornerRadius_);
    shapeLayer_->backgroundColor = UIColor::clearColor();
    shapeLayer_->fillColor = UIColor::clearColor();
    shapeLayer_->strokeColor = borderColor_;
    shapeLayer_->lineWidth = b;
    shapeLayer_->lineCap = "round";
    // Cleared each time because the layer is reused: a switch from dashed to solid would otherwise
    // keep the old pattern.
    shapeLayer_->lineDashPattern.clear();
    if (borderType_ == 0)
        shapeLayer_->lineDashPattern = {static_cast<CGFloat>(dashPattern_), static_cast<CGFloat>(spacePattern_)};
    // The layer's frame is smaller than the path it holds, so clipping would cut the right and
    // bottom edges. For a 63 × 27 tile the path is 62 × 26, placed at (0.5, 0.5), while the layer
    // measures only 61 × 25.
    shapeLayer_->masksToBounds = false;
    shapeLayer_->setFrame(CGRectMake(b, b, std::max<CGFloat>(0, w - 2 * b), std::max<CGFloat>(0, h - 2 * b)));
    layer()->cornerRadius = cornerRadius_;
}

// ---- QJNavSwipeSortItemBg2

std::shared_ptr<QJNavSwipeSortItemBg2> QJNavSwipeSortItemBg2::make(CGRect frame, const UIColor& borderColor)
{
    auto outline = UIView::make<QJNavSwipeSortItemBg2>(frame);
    outline->borderColor = borderColor;
    return outline;
}

void QJNavSwipeSortItemBg2::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::clearColor());
    cornerRadius = frame.size.height / 2;
}

void QJNavSwipeSortItemBg2::drawRect(CGRect rect)
{
    CGContextRef c = UIGraphicsGetCurrentContext();
    if (!c) return;
    // The radius was taken from the first frame; limiting it to half the shorter side keeps the
    // corner arcs from overlapping when a smaller rect is drawn.
    const CGFloat r = std::min(cornerRadius, std::min(rect.size.width, rect.size.height) / 2);
    CGPath path = sortCapsule(rect.size.width, rect.size.height, r);
    // sortCapsule starts at (0, 0), so the path is shifted to wherever the rect lies.
    path.transform(CGAffineTransformMakeTranslation(rect.origin.x, rect.origin.y));
    c->setStrokeColor(borderColor);
    c->setLineWidth(borderWidth);
    if (borderType == 0) c->setLineDash(0, {static_cast<CGFloat>(dashPattern), static_cast<CGFloat>(spacePattern)});
    c->beginPath();
    c->addPath(path);
    c->strokePath();
}

// ---- QJNavSwipeMoreBar

void QJNavSwipeMoreBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithHexString(kSortBarColor));
    lblTitle = UIView::make<UILabel>();
    lblTitle->setText(kTitle);
    lblTitle->font = UIFont::systemFontOfSize(15);
    lblTitle->textColor = UIColor::blackColor();
    lblTitle->textAlignment = NSTextAlignmentLeft;
    addSubview(lblTitle);
}

void QJNavSwipeMoreBar::layoutSubviews()
{
    UIView::layoutSubviews();
    // The label is created without a frame and gets it here, so it follows changes of the bar's
    // size.
    lblTitle->setFrame(CGRectMake(kSortMargin, 0, bounds().size.width - 2 * kSortMargin, bounds().size.height));
}

// ---- QJNavSwipeSortView

std::shared_ptr<QJNavSwipeSortView> QJNavSwipeSortView::make(CGRect frame, const std::vector<std::string>& titles,
                                                             bool style, const std::string& keyItem)
{
    auto grid = UIView::make<QJNavSwipeSortView>(frame);
    grid->build(titles, style, keyItem);
    return grid;
}

CGRect QJNavSwipeSortView::topSlot(std::size_t index) const
{
    const CGSize tile = nw::news::channelTileSize(sortScreenWidth());
    // Slots fill four to a row. On 320 points index 5 is column 1 of row 1: x = 12 + 78 = 90 and y
    // = 12 + 42 = 54. The lower group uses the same slots, shifted down by the bottom of the bar.
    const auto column = static_cast<CGFloat>(index % 4), row = static_cast<CGFloat>(index / 4);
    return CGRectMake(kSortMargin + column * (tile.width + kSortGap), kSortMargin + row * (tile.height + kSortGap),
                      tile.width, tile.height);
}

CGRect QJNavSwipeSortView::barFrame() const
{
    const CGSize tile = nw::news::channelTileSize(sortScreenWidth());
    const auto count = topViews_.size();
    // At least one row: the pinned channel always stays above the bar.
    const CGFloat rows = count == 0 ? 1 : static_cast<CGFloat>((count - 1) / 4 + 1);
    return CGRectMake(0, kSortMargin + rows * (tile.height + kSortGap), frame().size.width, kSortBarHeight);
}

std::shared_ptr<QJNavSwipeSortItem> QJNavSwipeSortView::makeItem(const std::string& title, long location, CGRect frame)
{
    auto item = QJNavSwipeSortItem::make(frame, title, location);
    // The delegate is a weak pointer, so a tile does not keep the grid that owns it alive.
    item->delegate = sharedAs<QJNavSwipeSortItemDelegate>();
    addSubview(item);
    return item;
}

std::shared_ptr<QJNavSwipeSortItemBg> QJNavSwipeSortView::makeOutline(std::size_t slot)
{
    auto outline = UIView::make<QJNavSwipeSortItemBg>(topSlot(slot));
    // Outlines always lie under the tiles: just below the marker.
    insertSubviewBelow(outline, topViewBgFlag_);
    return outline;
}

void QJNavSwipeSortView::build(const std::vector<std::string>& titles, bool style, const std::string& keyItem)
{
    style_ = style;
    setBackgroundColor(UIColor::whiteColor());
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    // The saved bar order wins over the order passed in; titles that are not in it go to the lower
    // group further down.
    topTitles_ = nw::news::savedNavTitles().value_or(titles);
    std::string selected = sortSelectedKey();
    moreBar_ = UIView::make<QJNavSwipeMoreBar>(CGRectZero);
    addSubview(moreBar_);
    // A one-point view without a colour that serves only as a mark in the stacking order: outlines
    // are inserted below it and tiles are added above it. It must exist before makeOutline is
    // called.
    topViewBgFlag_ = UIView::make<UIView>(CGRectMake(0, 0, frame().size.width, 1));
    addSubview(topViewBgFlag_);
    for (std::size_t i = 0; i < topTitles_.size(); ++i) topViewsBg_.push_back(makeOutline(i));
    for (std::size_t i = 0; i < topTitles_.size(); ++i) {
        const auto& title = topTitles_[i];
        auto item = makeItem(title, 0, topSlot(i));
        if (!keyItem.empty() && title == keyItem) {
            item->setKeyItem(true);
            keyItem_ = item;
            // With no stored selection the pinned channel is shown as selected. Only this local
            // copy changes; nothing is written to user defaults.
            if (selected.empty()) selected = title;
        }
        if (title == selected) item->setSelected(true);
        topViews_.push_back(item);
    }
    // Has to wait until topViews_ is filled, since barFrame counts its tiles; the lower slots
    // below then start from this frame.
    moreBar_->setFrame(barFrame());
    std::size_t lower = 0;
    for (const auto& title : titles)
        if (std::find(topTitles_.begin(), topTitles_.end(), title) == topTitles_.end()) {
            CGRect slot = topSlot(lower++);
            slot.origin.y += CGRectGetMaxY(moreBar_->frame());
            bottomViews_.push_back(makeItem(title, 1, slot));
        }
    // The pinned tile always leads.
    if (auto pinned = keyItem_.lock()) {
        topViews_.erase(std::remove(topViews_.begin(), topViews_.end(), pinned), topViews_.end());
        topViews_.insert(topViews_.begin(), pinned);
        // The duration 0 does not mean at once: moveTopViews replaces it with the default of 0.25
        // seconds.
        moveTopViews(nullptr, 0, 2);
    }
    updateContentSize();
}

void QJNavSwipeSortView::resetTopViewBg()
{
    // Outlines are interchangeable and take their place from their index alone, so a new one may
    // be added at either end of the list.
    for (std::size_t i = 0; i < topViewsBg_.size(); ++i) topViewsBg_[i]->setFrame(topSlot(i));
}

void QJNavSwipeSortView::moveTopViews(const std::shared_ptr<QJNavSwipeSortItem>& item, double duration, int moveStyle)
{
    // Targets are worked out before the animation starts and hold the tiles weakly, so the block
    // neither depends on later list changes nor prolongs a tile's life.
    std::vector<std::pair<std::weak_ptr<UIView>, CGRect>> targets;
    for (std::size_t i = 0; i < topViews_.size(); ++i) {
        const auto& tile = topViews_[i];
        // Style 0 leaves out the tile under the finger while its neighbours make way. After a
        // removal the item is no longer in topViews_, so the same style moves all that remain.
        const bool moves = moveStyle == 2 || (moveStyle == 0 && tile != item) || (moveStyle == 1 && tile == item);
        if (moves) targets.emplace_back(tile, topSlot(i));
    }
    UIView::animateWithDuration(duration > 0 ? duration : kDefaultMoveDuration, 0, UIViewAnimationOptionLayoutSubviews,
                                [targets] {
                                    for (const auto& [weak, target] : targets)
                                        if (auto view = weak.lock()) view->setFrame(target);
                                },
                                nullptr);
}

void QJNavSwipeSortView::moveGroups(double duration)
{
    // Call this after topViews_ and bottomViews_ have changed. The lower slots are based on this
    // computed frame and not on the bar's present one, which the animation is about to replace.
    const CGRect bar = barFrame();
    std::weak_ptr<UIView> weakBar = moreBar_;
    UIView::animateWithDuration(duration, [weakBar, bar] {
        if (auto view = weakBar.lock()) view->setFrame(bar);
    });
    std::vector<std::pair<std::weak_ptr<UIView>, CGRect>> targets;
    for (std::size_t j = 0; j < bottomViews_.size(); ++j) {
        CGRect slot = topSlot(j);
        slot.origin.y += CGRectGetMaxY(bar);
        targets.emplace_back(bottomViews_[j], slot);
    }
    UIView::animateWithDuration(duration > 0 ? duration : kDefaultMoveDuration, 0, UIViewAnimationOptionLayoutSubviews,
                                [targets] {
                                    for (const auto& [weak, target] : targets)
                                        if (auto view = weak.lock()) view->setFrame(target);
                                },
                                nullptr);
    updateContentSize();
}

void QJNavSwipeSortView::updateContentSize()
{
    // Down to the lowest tile of the lower group (or the bar), with the outer margin below it.
    const CGSize tile = nw::news::channelTileSize(sortScreenWidth());
    const CGRect bar = barFrame();
    CGFloat bottom = CGRectGetMaxY(bar);
    if (!bottomViews_.empty()) {
        const auto rows = static_cast<CGFloat>((bottomViews_.size() - 1) / 4 + 1);
        // Each row brings its gap, so the last gap is taken off again. On 320 points with 4 upper
        // and 5 lower tiles: 84 + 12 + 2 × 42 − 15 = 165, and the outer margin makes the content
        // 177 high.
        bottom += kSortMargin + rows * (tile.height + kSortGap) - kSortGap;
    }
    // A content width of 0 leaves nothing to scroll sideways.
    setContentSize(CGSizeMake(0, bottom + kSortMargin));
}

void QJNavSwipeSortView::titleSave()
{
    // topTitles_ is rebuilt from the tiles so that the indexes itemClicked looks up in it match
    // the new order.
    topTitles_.clear();
    Json titles = Json::array();
    for (const auto& item : topViews_) {
        topTitles_.push_back(item->title());
        titles.push_back(item->title());
    }
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(titles, nw::news::kNavColumnsKey);
    defaults.synchronize();
}

void QJNavSwipeSortView::sortBtnDidClick(bool edit)
{
    const std::string selected = sortSelectedKey();
    for (const auto& item : topViews_) {
        if (item->keyItem()) item->setKeyItemSwitchColor(edit);
        else item->setAllowDeleted(edit);
        // Comes after the colour change of the pinned tile: on leaving edit mode a selected pinned
        // tile first turns grey and then red. On entering, the selected title loses its red until
        // editing ends.
        if (item->title() == selected) item->setSelected(!edit);
    }
    editStatus_ = edit;
    // With style_ set, the bar and lower group disappear while editing, so channels can then only
    // be removed or reordered. Their tiles keep their places and still count in the content
    // height.
    if (style_) {
        moreBar_->setHidden(edit);
        for (const auto& item : bottomViews_) item->setHidden(edit);
    }
}

void QJNavSwipeSortView::changeSelectedKey(const std::string& title)
{
    // Stores and shows the selection without a report to sortDelegate, unlike a tap on a tile.
    NSUserDefaults::standardUserDefaults().setObject(title, nw::news::kChannelsColumnsSelectedKey);
    for (const auto& item : topViews_) item->setSelected(item->title() == title);
    if (auto pinned = keyItem_.lock()) pinned->setKeyItemSwitchColor(true);
}

// The item is taken by value, because its entry is erased from one list before it is put into the
// other; a reference into that list would no longer name the same tile.
void QJNavSwipeSortView::itemClicked(std::shared_ptr<QJNavSwipeSortItem> item)
{
    const std::string selected = sortSelectedKey();
    auto listener = sortDelegate.lock();
    if (item->location == 1) {
        // One more upper tile needs one more outline. It starts empty, goes under the marker and
        // gets its frame from resetTopViewBg.
        auto outline = UIView::make<QJNavSwipeSortItemBg>(CGRectZero);
        insertSubviewBelow(outline, topViewBgFlag_);
        topViewsBg_.insert(topViewsBg_.begin(), outline);
        resetTopViewBg();
        bottomViews_.erase(std::remove(bottomViews_.begin(), bottomViews_.end(), item), bottomViews_.end());
        // If the lower group is visible during editing, an added tile can be removed or dragged
        // right away.
        item->setAllowDeleted(editStatus_);
        item->setSelected(false);
        item->location = 0;
        topViews_.push_back(item);
        // The tile is already last in topViews_, so the count is right for the bar as well; both
        // calls run for the same 0.3 seconds and the groups move together.
        moveTopViews(item, kMoveDuration, 2);
        moveGroups(kMoveDuration);
        titleSave();
        if (listener) listener->navSwipeSortViewDidSortIndex(0, static_cast<long>(topViews_.size()) - 1, 1);
        return;
    }
    const auto found = std::find(topTitles_.begin(), topTitles_.end(), item->title());
    // The position before the change, which the removal report needs; titleSave rewrites
    // topTitles_ further down, so it cannot be looked up later. A title that is not found gives
    // -1.
    const long index = found == topTitles_.end() ? -1 : static_cast<long>(found - topTitles_.begin());
    // sortBtnDidClick leaves this flag off for the pinned tile, so a tap on that one while editing
    // skips the removal and selects it.
    if (item->allowDeleted()) {
        // The bar keeps at least one channel (without a pinned tile the last one could go).
        if (topViews_.size() <= 1) {
            NSLog("Channel manager: the last channel of the bar stays");
            return;
        }
        // The last outline marks the slot that falls free; the others already lie where the
        // remaining tiles will move.
        if (!topViewsBg_.empty()) {
            topViewsBg_.back()->removeFromSuperview();
            topViewsBg_.pop_back();
        }
        topViews_.erase(std::remove(topViews_.begin(), topViews_.end(), item), topViews_.end());
        item->setAllowDeleted(false);
        item->location = 1;
        // The lower group is hidden while editing in this style, so a tile that joins it must be
        // hidden too; sortBtnDidClick(false) shows it again.
        if (style_) item->setHidden(true);
        if (item->title() == selected) {
            item->setSelected(false);
            if (auto pinned = keyItem_.lock()) {
                // The stored selection must not name a channel that has just left the bar, so it
                // passes to the pinned one, which stays light grey because editing goes on.
                NSUserDefaults::standardUserDefaults().setObject(pinned->title(), nw::news::kChannelsColumnsSelectedKey);
                pinned->setKeyItemSwitchColor(true);
            }
        }
        bottomViews_.insert(bottomViews_.begin(), item);
        moveTopViews(item, kMoveDuration, 0);
        moveGroups(kMoveDuration);
        titleSave();
        if (listener) listener->navSwipeSortViewDidSortIndex(index, 0, 0);
        return;
    }
    NSUserDefaults::standardUserDefaults().setObject(item->title(), nw::news::kChannelsColumnsSelectedKey);
    for (const auto& top : topViews_) {
        if (top->title() == item->title()) {
            top->setSelected(true);
        } else {
            top->setSelected(false);
            // setSelected(false) has just given the pinned tile its light edit grey; this puts
            // back the normal title colour, so the order of the two calls matters.
            if (top->keyItem()) top->setKeyItemSwitchColor(false);
        }
    }
    if (listener) listener->navSwipeSortViewDidItemDidClickJump(item->title(), index);
}

void QJNavSwipeSortView::itemLongPressed(const std::shared_ptr<QJNavSwipeSortItem>& item)
{
    if (item->location != 0) return;
    // Marks the pressed tile as removable before returning, which
    // QJNavSwipeSortItem::itemlongPress relies on to begin the drag in the same gesture.
    sortBtnDidClick(true);
    if (auto listener = sortDelegate.lock()) listener->navSwipeSortViewDidEventCallWithDeletebar(false);
}

void QJNavSwipeSortView::itemMoved(std::shared_ptr<QJNavSwipeSortItem> item, UIGestureRecognizerState state,
                                   CGPoint point)
{
    // Only an upper tile in edit mode drags; the pinned one never does.
    if (!item || item->location != 0 || !item->allowDeleted()) return;
    // Keeps the dragged tile above its neighbours as it passes over them.
    bringSubviewToFront(item);
    auto indexOf = [this](const std::shared_ptr<QJNavSwipeSortItem>& tile) {
        return static_cast<long>(std::find(topViews_.begin(), topViews_.end(), tile) - topViews_.begin());
    };
    switch (state) {
    // No slot equals -1, so the first change of a new drag is handled even in the slot where the
    // last drag stopped.
    case UIGestureRecognizerStateBegan: dragSlot_ = -1; break;
    case UIGestureRecognizerStateChanged: {
        const CGSize tile = nw::news::channelTileSize(sortScreenWidth());
        // The limit is where the second column starts; anything left of it, even off the edge,
        // counts as column 0. On 320 points a centre at (100, 60) gives column 88 / 78 = 1 and row
        // 48 / 42 = 1, so slot 5.
        const long column = point.x <= tile.width + 27 ? 0 : static_cast<long>((point.x - kSortMargin) / (tile.width + kSortGap));
        const long row = point.y <= tile.height + 27 ? 0 : static_cast<long>((point.y - kSortMargin) / (tile.height + kSortGap));
        const long slot = 4 * row + column;
        // Change events arrive many times within one slot; only the first may reorder, save and
        // report.
        if (slot == dragSlot_) return;
        dragSlot_ = slot;
        // Empty places after the last tile and the pinned tile's slot take no drop. dragSlot_ is
        // already set, so hovering there is not examined again.
        if (slot < 0 || slot >= static_cast<long>(topViews_.size()) || topViews_[static_cast<std::size_t>(slot)]->keyItem())
            return;
        const long from = indexOf(item);
        if (from == slot) return;
        // Location 0 means the tile is in topViews_, so from is a valid index. The slot is the
        // index after the move: dragging B in A B C D to slot 3 leaves A C D, then A C D B.
        topViews_.erase(topViews_.begin() + from);
        topViews_.insert(topViews_.begin() + slot, item);
        titleSave();
        // The tile itself stays under the finger; style 1 brings it into its slot when the drag
        // ends.
        moveTopViews(item, kMoveDuration, 0);
        if (auto listener = sortDelegate.lock()) listener->navSwipeSortViewDidSortIndex(from, slot, 2);
        break;
    }
    case UIGestureRecognizerStateEnded:
    case UIGestureRecognizerStateCancelled:
        // A cancelled drag ends like a finished one: the tile settles into its slot.
        moveTopViews(item, kMoveDuration, 1);
        break;
    default: break;
    }
}

// ---- QJNavSwipeDeleteBar

void QJNavSwipeDeleteBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    titleLabel = UIView::make<UILabel>();
    titleLabel->font = UIFont::systemFontOfSize(15);
    titleLabel->textColor = UIColor::blackColor();
    titleLabel->setText(kTitle);
    hintLabel = UIView::make<UILabel>();
    hintLabel->font = UIFont::systemFontOfSize(11);
    hintLabel->textColor = UIColor::colorWithHexString(kSortHintColor);
    hintLabel->setText(kHint);
    hintLabel->setHidden(true);
    button = UIView::make<UIButton>();
    button->setTitle(kDelNormalTitle, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHexString(kSortRed), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(12);
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = UIColor::colorWithHexString(kSortRed);
    // Half of the 23 point height given in layoutSubviews, which makes the ends round; the two
    // have to change together.
    button->layer()->cornerRadius = 11.5;
    button->setClipsToBounds(true);
    std::weak_ptr<QJNavSwipeDeleteBar> weak = sharedAs<QJNavSwipeDeleteBar>();
    button->addTarget(shared_from_this(),
                      "btnDelAndSortDidClick:", nw::weakCall(weak, &QJNavSwipeDeleteBar::buttonClicked),
                      UIControlEventTouchUpInside);
    addSubview(titleLabel);
    addSubview(hintLabel);
    addSubview(button);
}

void QJNavSwipeDeleteBar::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    // The title may take at most half the bar; the hint starts 6 points after it.
    const CGFloat textWidth = std::min(nw::measureText(titleLabel->text(), titleLabel->font).width, W / 2);
    titleLabel->setFrame(CGRectMake(12, 0, textWidth, H));
    hintLabel->setFrame(CGRectMake(CGRectGetMaxX(titleLabel->frame()) + 6, 0,
                                   nw::measureText(hintLabel->text(), hintLabel->font).width, H));
    // The right edge keeps 24 points from the bar's edge, and the height is centred: in a bar 40
    // high the button starts at 8.5.
    button->setFrame(CGRectMake(W - 65 - 24, (H - 23) / 2, 65, 23));
}

void QJNavSwipeDeleteBar::setEditLook(bool editing)
{
    button->setTitle(editing ? kDelSelectedTitle : kDelNormalTitle, UIControlStateNormal);
    // The button's selected state is the bar's only record of whether editing is on; the methods
    // below read it back.
    button->setSelected(editing);
    if (hintForTitle) {
        titleLabel->setText(editing ? kHint : kTitle);
        // The title's width is measured from its text in layoutSubviews, so a new text needs a new
        // layout.
        setNeedsLayout();
    } else {
        hintLabel->setHidden(!editing);
    }
}

void QJNavSwipeDeleteBar::buttonClicked()
{
    // Switches first, so the report carries the new state and not the one before the tap.
    switchDeleteItem(true);
    if (auto listener = delegate.lock()) listener->navSwipeDeleteBarSortBtnDidClick(button->selected());
}

void QJNavSwipeDeleteBar::switchDeleteItem(bool toggle)
{
    // With toggle false the result is always editing, however often it is called. With true, a
    // selected button ends editing and an unselected one starts it.
    setEditLook(!(toggle && button->selected()));
}

void QJNavSwipeDeleteBar::resetDeleteItem(bool report)
{
    // When editing is already off, nothing changes and nothing is reported, even if a report was
    // asked for.
    if (!button->selected()) return;
    setEditLook(false);
    if (report)
        if (auto listener = delegate.lock()) listener->navSwipeDeleteBarSortBtnDidClick(false);
}
