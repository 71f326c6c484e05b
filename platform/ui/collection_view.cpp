/*
 * Shows a scrolling set of cells and supplementary views, keeping live views just for the elements
 * that meet the visible bounds. load() reads the counts from the data source and has the layout
 * compute a frame for each element. layoutVisible() compares the elements in the bounds with
 * visible_, recycles the views that left and asks the data source for the missing ones, which it
 * can take from the pools through the dequeue methods. Scrolling, layout passes and reloads all
 * lead there. A touched cell reports to its collection view, which consults the delegate and
 * updates selected_.
 */
#include "platform/ui/collection_view.hpp"

#include <algorithm>

#include "platform/ui/nib.hpp"
#include "platform/ui/visible_views.hpp"

// ---- cells

void UICollectionViewCell::initWithFrame(CGRect frame)
{
    UICollectionReusableView::initWithFrame(frame);
    contentView_ = UIView::make(bounds());
    contentView_->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    addSubview(contentView_);
}

void UICollectionViewCell::setSelected(bool selected)
{
    selected_ = selected;
    updateBackground();
}

void UICollectionViewCell::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    updateBackground();
}

void UICollectionViewCell::setBackgroundView(const std::shared_ptr<UIView>& view)
{
    replaceBackgroundView(backgroundView_, view);
}

void UICollectionViewCell::setSelectedBackgroundView(const std::shared_ptr<UIView>& view)
{
    // The old view has to be detached here, because updateBackground() knows just the new one.
    // Passing null simply removes it.
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = view;
    updateBackground();
}

void UICollectionViewCell::updateBackground()
{
    if (!selectedBackgroundView_) return;
    bool on = selected_ || highlighted_;
    // Selected and highlighted share one view, so it may already be in place when the second flag
    // goes up; the superview test avoids inserting it twice.
    if (on && !selectedBackgroundView_->superview()) {
        selectedBackgroundView_->setFrame(bounds());
        // Index 1 puts it above the background view and below the content view; without a
        // background view, 0 does the same.
        insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    } else if (!on) {
        selectedBackgroundView_->removeFromSuperview();
    }
}

void UICollectionViewCell::layoutSubviews()
{
    UICollectionReusableView::layoutSubviews();
    contentView_->setFrame(bounds());
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
}

void UICollectionViewCell::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    // The collection view decides, since the answer depends on its settings and its delegate. A
    // cell without an owner does not highlight.
    if (auto owner = collectionView(); owner && owner->shouldHighlightByTouch(*this)) setHighlighted(true);
}

void UICollectionViewCell::touchesEnded(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    // The highlight goes first, so delegate methods called by the selection find the cell in its
    // settled state.
    setHighlighted(false);
    if (auto owner = collectionView()) owner->selectCellByTouch(*this);
}

void UICollectionViewCell::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&) { setHighlighted(false); }

// ---- layouts

std::vector<UICollectionViewLayoutAttributes> UICollectionViewLayout::layoutAttributesForElementsInRect(CGRect rect) const
{
    std::vector<UICollectionViewLayoutAttributes> out;
    for (const auto& a : attributes_) {
        CGRect f = a.frame;
        // The comparisons include the borders so that an element without size can match. The edge
        // test then drops sized ones that merely touch: for a rect from y 0 to 100, a cell from
        // 100 to 150 is left out.
        bool inside = f.origin.x <= CGRectGetMaxX(rect) && CGRectGetMaxX(f) >= rect.origin.x &&
                      f.origin.y <= CGRectGetMaxY(rect) && CGRectGetMaxY(f) >= rect.origin.y;
        // Touching an edge only does not count, unless the element has no size.
        bool edge = (f.size.width > 0 && (CGRectGetMaxX(f) == rect.origin.x || f.origin.x == CGRectGetMaxX(rect))) ||
                    (f.size.height > 0 && (CGRectGetMaxY(f) == rect.origin.y || f.origin.y == CGRectGetMaxY(rect)));
        if (inside && !edge) out.push_back(a);
    }
    return out;
}

std::optional<UICollectionViewLayoutAttributes> UICollectionViewLayout::layoutAttributesForItemAtIndexPath(
    const NSIndexPath& ip) const
{
    // The kind must be checked too, as a section's header and footer carry the same index path as
    // its first item.
    for (const auto& a : attributes_)
        if (a.isCell() && a.indexPath == ip) return a;
    return std::nullopt;
}

// Rebuilds the attributes from the top, section by section: header, leading inset, lines of items,
// trailing inset, footer. pos is the running position along the scrolling direction. The counts
// come from the view as load() left them, so they must be filled in before this runs.
void UICollectionViewFlowLayout::prepareLayout()
{
    attributes_.clear();
    contentSize_ = CGSizeZero;
    auto view = collectionView();
    if (!view) return;
    // Null when the delegate does not take part in flow layout. Each value below then comes from
    // the layout's own property, as it does when the delegate returns nothing.
    auto d = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(view->collectionDelegate());
    bool vertical = scrollDirection == UICollectionViewScrollDirectionVertical;
    CGSize bounds = view->bounds().size;
    UIEdgeInsets viewInset = view->contentInset();
    // Work in (along, across): along the scrolling, across the lines.
    CGFloat across = vertical ? bounds.width - viewInset.left - viewInset.right : bounds.height - viewInset.top - viewInset.bottom;
    auto make = [&](CGFloat a, CGFloat c, CGFloat alongLen, CGFloat acrossLen) {
        // Maps the two working axes to x and y. When scrolling vertically, make(10, 5, 40, 100) is
        // a rect at x 5, y 10, 100 wide and 40 high.
        return vertical ? CGRect{c, a, acrossLen, alongLen} : CGRect{a, c, alongLen, acrossLen};
    };
    CGFloat pos = 0;
    for (long s = 0; s < view->loadedSections(); ++s) {
        UIEdgeInsets in = (d ? d->insetForSectionAtIndex(*view, *this, s) : std::nullopt).value_or(sectionInset);
        CGFloat lineSpacing = (d ? d->minimumLineSpacingForSectionAtIndex(*view, *this, s) : std::nullopt).value_or(minimumLineSpacing);
        CGFloat itemSpacing =
            (d ? d->minimumInteritemSpacingForSectionAtIndex(*view, *this, s) : std::nullopt).value_or(minimumInteritemSpacing);
        CGSize header = (d ? d->referenceSizeForHeaderInSection(*view, *this, s) : std::nullopt).value_or(headerReferenceSize);
        CGSize footer = (d ? d->referenceSizeForFooterInSection(*view, *this, s) : std::nullopt).value_or(footerReferenceSize);
        CGFloat headerLen = vertical ? header.height : header.width;
        CGFloat footerLen = vertical ? footer.height : footer.width;
        // A length of zero yields no attributes, so the data source is not asked for a header. A
        // header spans the full width across, outside the section inset.
        if (headerLen > 0)
            attributes_.push_back({{s, 0}, make(pos, 0, headerLen, across), UICollectionElementKindSectionHeader});
        pos += headerLen;
        CGFloat startIn = vertical ? in.top : in.left, endIn = vertical ? in.bottom : in.right;
        CGFloat lineStart = vertical ? in.left : in.top, lineEnd = vertical ? in.right : in.bottom;
        CGFloat room = std::max<CGFloat>(0, across - lineStart - lineEnd);
        pos += startIn;

        long count = view->loadedItems(s);
        std::vector<CGSize> sizes;
        for (long i = 0; i < count; ++i)
            sizes.push_back((d ? d->sizeForItemAtIndexPath(*view, *this, {s, i}) : std::nullopt).value_or(itemSize));
        long i = 0;
        bool firstLine = true;
        while (i < count) {
            // Fill one line.
            long first = i;
            CGFloat used = 0;
            CGFloat thick = 0;
            while (i < count) {
                CGFloat len = vertical ? sizes[i].width : sizes[i].height;
                // Spacing counts before every item but the line's first.
                CGFloat need = (i == first ? 0 : itemSpacing) + len;
                // The first item is taken even if it is wider than the room, otherwise the loop
                // would never advance. With room 320, items of 100 and spacing 10, the used length
                // goes 100, 210, 320, so three fit; the small tolerance keeps rounding errors from
                // breaking such an exact fit.
                if (i > first && used + need > room + 1e-9) break;
                used += need;
                thick = std::max(thick, vertical ? sizes[i].height : sizes[i].width);
                ++i;
            }
            // Line spacing goes between lines, not before the first or after the last.
            if (!firstLine) pos += lineSpacing;
            firstLine = false;
            long n = i - first;
            bool last = i >= count;
            CGFloat gap = itemSpacing;
            // A full line is spread to both ends, while the section's last line keeps the plain
            // spacing. With room 300 and three items of 90 spaced by 10, 290 is used; the
            // remaining 10 is split over two gaps, making each 15. A lone item stays at the line's
            // start, and n > 1 also avoids dividing by zero.
            if (!last && n > 1) gap += (room - used) / CGFloat(n - 1);
            CGFloat c = lineStart;
            for (long k = first; k < i; ++k) {
                CGFloat len = vertical ? sizes[k].width : sizes[k].height;
                CGFloat t = vertical ? sizes[k].height : sizes[k].width;
                // An item thinner than its line is centred in it: a 40-point item in a 60-point
                // line moves in by 10.
                attributes_.push_back({{s, k}, make(pos + (thick - t) / 2, c, t, len), ""});
                c += len + gap;
            }
            pos += thick;
        }
        pos += endIn;
        if (footerLen > 0)
            attributes_.push_back({{s, 0}, make(pos, 0, footerLen, across), UICollectionElementKindSectionFooter});
        pos += footerLen;
    }
    contentSize_ = vertical ? CGSize{across, pos} : CGSize{pos, across};
}

// ---- the view

void UICollectionView::initWithFrame(CGRect frame, const std::shared_ptr<UICollectionViewLayout>& layout)
{
    UIScrollView::initWithFrame(frame);
    setBackgroundColor(UIColor::blackColor());
    setCollectionViewLayout(layout ? layout : std::make_shared<UICollectionViewFlowLayout>());
}

void UICollectionView::setCollectionViewLayout(const std::shared_ptr<UICollectionViewLayout>& layout)
{
    // The layout must not be null, as it is used at once; initWithFrame() replaces a null one with
    // a flow layout before it gets here.
    layout_ = layout;
    layout_->collectionView_ = sharedAs<UICollectionView>();
    layout_->valid_ = false;
    // Before the first load there are no counts to lay out, so preparing is left to load().
    if (loaded_) {
        layout_->prepareLayout();
        layout_->valid_ = true;
        setContentSize(layout_->collectionViewContentSize());
    }
    setNeedsLayout();
}

void UICollectionView::setDataSource(const std::shared_ptr<UICollectionViewDataSource>& dataSource)
{
    dataSource_ = dataSource;
    // Only marks the counts as stale; the new source is first asked when something calls
    // ensureLoaded().
    loaded_ = false;
    setNeedsLayout();
}

void UICollectionView::setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate)
{
    UIScrollView::setDelegate(delegate);
    // The scroll delegate doubles as the collection delegate if it implements that interface;
    // otherwise this becomes null.
    collectionDelegate_ = std::dynamic_pointer_cast<UICollectionViewDelegate>(delegate);
    // The flow layout takes sizes and spacings from the delegate, so a new one calls for a fresh
    // layout as well.
    loaded_ = false;
    setNeedsLayout();
}

void UICollectionView::setBackgroundView(const std::shared_ptr<UIView>& view)
{
    replaceBackgroundView(backgroundView_, view);
}

long UICollectionView::loadedItems(long section) const
{
    // An unknown section counts as empty instead of failing.
    return section >= 0 && section < long(counts_.size()) ? counts_[section] : 0;
}

void UICollectionView::ensureLoaded()
{
    if (!loaded_ && !loading_) load();
}

void UICollectionView::load()
{
    // Both flags go up before the data source is asked, so if it calls back into
    // numberOfSections() or numberOfItemsInSection(), it gets the counts gathered so far and no
    // second load starts. loading_ also turns layoutVisible() away while the counts are half
    // filled.
    loading_ = true;
    loaded_ = true;
    counts_.clear();
    if (auto source = dataSource()) {
        // Negative counts are taken as zero, here and for the items.
        long sections = std::max(0L, source->numberOfSectionsInCollectionView(*this));
        for (long s = 0; s < sections; ++s) counts_.push_back(std::max(0L, source->numberOfItemsInSection(*this, s)));
    }
    // The layout reads counts_, so it can be prepared only after the loop has filled them.
    layout_->prepareLayout();
    layout_->valid_ = true;
    loading_ = false;
    setContentSize(layout_->collectionViewContentSize());
}

long UICollectionView::numberOfSections()
{
    ensureLoaded();
    return long(counts_.size());
}

long UICollectionView::numberOfItemsInSection(long section)
{
    ensureLoaded();
    return loadedItems(section);
}

// ---- reuse

void UICollectionView::registerFactory(const std::string& kind, const std::string& identifier, CellFactory factory)
{
    // Registering the same kind and identifier again replaces the earlier factory.
    factories_[{kind, identifier}] = std::move(factory);
}

void UICollectionView::registerNib(std::function<std::shared_ptr<UICollectionReusableView>()> loader,
                                   const std::string& kind, const std::string& identifier)
{
    // The loader moves into the factory and runs once for each view that the pool cannot supply.
    registerFactory(kind, identifier, [loader = std::move(loader)]() -> std::shared_ptr<UICollectionReusableView> {
        auto view = loader ? loader() : nullptr;
        if (view) view->awakeFromNib();
        return view;
    });
}

void UICollectionView::registerNibNamed(const std::string& nibName, const std::string& kind, const std::string& identifier)
{
    registerFactory(kind, identifier, [nibName]() -> std::shared_ptr<UICollectionReusableView> {
        // The first reusable view among the nib's objects is used and the rest are dropped.
        for (auto& view : nw::loadNibNamed(nibName, nullptr))
            if (auto reusable = std::dynamic_pointer_cast<UICollectionReusableView>(view)) return reusable;
        return nullptr;
    });
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeue(const std::string& kind, const std::string& identifier)
{
    auto pool = pools_.find({kind, identifier});
    if (pool != pools_.end() && !pool->second.empty()) {
        // The most recently recycled view is handed out first.
        auto view = pool->second.back();
        pool->second.pop_back();
        if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view)) {
            // Cleared before prepareForReuse(), so a subclass's override starts from a plain cell.
            // layoutVisible() sets the selected state again for the cell's new index path.
            cell->setSelected(false);
            cell->setHighlighted(false);
        }
        view->prepareForReuse();
        return view;
    }
    auto factory = factories_.find({kind, identifier});
    // An identifier that was never registered gives null, and the caller has to cope with it.
    if (factory == factories_.end()) return nullptr;
    auto view = factory->second();
    // recycle() files the view under this identifier, so it returns to the pool it is later looked
    // up in.
    if (view) view->setReuseIdentifier(identifier);
    return view;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                              const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(dequeue("", identifier));
    // The cell gets its final frame before the data source fills it in, so contents that depend on
    // its size come out right.
    if (cell)
        if (auto a = layoutAttributesForItemAtIndexPath(indexPath)) cell->setFrame(a->frame);
    return cell;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, const NSIndexPath&)
{
    return dequeue(kind, identifier);
}

// Takes a view off screen and pools it for dequeue(). It does not touch visible_, so callers drop
// the entry themselves. Only cells are reported to the delegate.
void UICollectionView::recycle(const Key& key, const std::shared_ptr<UICollectionReusableView>& view)
{
    view->removeFromSuperview();
    if (key.first.empty())
        if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view); cell)
            if (auto d = collectionDelegate()) d->didEndDisplayingCell(*this, cell, key.second);
    // A view without a reuse identifier could not be found again, so it is not pooled.
    if (!view->reuseIdentifier().empty()) pools_[{key.first, view->reuseIdentifier()}].push_back(view);
}

// ---- data

void UICollectionView::reloadData()
{
    // The map is moved out first, because recycle() calls the delegate, which may look cells up in
    // visible_ while this loop is running.
    auto old = std::move(visible_);
    visible_.clear();
    for (auto& [key, view] : old) recycle(key, view);
    // A full reload forgets the selection; reloading sections or items keeps it by index path.
    selected_.clear();
    load();
    setNeedsLayout();
}

void UICollectionView::reloadSections(const std::set<long>& sections)
{
    ensureLoaded();
    // Matching on the section alone takes its header and footer along with its cells.
    nw::recycleVisibleWhere(
        visible_, [&](const Key& key) { return sections.count(key.second.section) > 0; },
        [this](const auto& key, const auto& view) { recycle(key, view); });
    // The counts of all sections are read again, since positions further down depend on the
    // reloaded ones.
    load();
    layoutVisible();
}

void UICollectionView::reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths)
{
    ensureLoaded();
    for (const auto& ip : indexPaths) {
        auto it = visible_.find({"", ip});
        // An item off screen has no view to replace; it gets a fresh one when it scrolls in.
        if (it == visible_.end()) continue;
        // Key and view are copied because erasing the entry ends the iterator, and recycle() needs
        // both afterwards.
        auto key = it->first;
        auto view = it->second;
        visible_.erase(it);
        recycle(key, view);
    }
    load();
    layoutVisible();
}

// ---- layout

void UICollectionView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    ensureLoaded();
    layoutVisible();
}

// The lookups call this first, so that after a reload they answer from current views and not from
// those of the last layout pass.
void UICollectionView::layoutNowIfNeeded()
{
    ensureLoaded();
    if (needsLayout()) layoutIfNeeded();
}

void UICollectionView::didScroll()
{
    UIScrollView::didScroll();
    // Scrolling before the first load has nothing to show yet, and the first layout pass will
    // load.
    if (loaded_) layoutVisible();
}

void UICollectionView::boundsSizeChanged(CGSize oldSize)
{
    UIScrollView::boundsSizeChanged(oldSize);
    if (loaded_) {
        // Line breaks depend on the size of the view, so the frames are computed again; the item
        // counts stay as they are.
        layout_->prepareLayout();
        setContentSize(layout_->collectionViewContentSize());
        setNeedsLayout();
    }
}

void UICollectionView::layoutVisible()
{
    if (loading_) return;
    // A layout marked invalid is prepared here, before its attributes are read, and its new
    // content size goes to the scroll view.
    if (!layout_->valid_) {
        layout_->prepareLayout();
        layout_->valid_ = true;
        setContentSize(layout_->collectionViewContentSize());
    }
    // The bounds' origin is the scroll offset, so this is the visible window in content
    // coordinates. Giving the background view the same frame keeps it in place while the content
    // moves.
    CGRect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    auto wanted = layout_->layoutAttributesForElementsInRect(b);
    std::set<Key> keys;
    for (auto& a : wanted) keys.insert({a.representedElementKind, a.indexPath});
    // Leaving views are recycled before new ones are requested, so a cell that scrolls out can
    // serve one that scrolls in during the same pass.
    nw::recycleVisibleWhere(
        visible_, [&](const Key& key) { return keys.count(key) == 0; },
        [this](const auto& key, const auto& view) { recycle(key, view); });
    auto source = dataSource();
    auto d = collectionDelegate();
    for (auto& a : wanted) {
        Key key{a.representedElementKind, a.indexPath};
        auto it = visible_.find(key);
        if (it != visible_.end()) {
            // A view that is still wanted just gets its frame updated; the data source is not
            // asked about it again.
            it->second->setFrame(a.frame);
            continue;
        }
        if (!source) continue;
        if (a.isCell()) {
            auto cell = source->cellForItemAtIndexPath(*this, a.indexPath);
            if (!cell) continue;
            // The cell finds its collection view through this when it is touched.
            cell->owner_ = sharedAs<UICollectionView>();
            cell->setFrame(a.frame);
            // selected_ is the record, and the cell merely mirrors it: a selected item that
            // scrolled away shows as selected again when it returns.
            cell->setSelected(selected_.count(a.indexPath) > 0);
            // Recorded before the delegate is told, so that looking this cell up from there finds
            // it.
            visible_[key] = cell;
            // Cells go in at the back, just above the background view, while supplementary views
            // are added at the end and so lie over them.
            insertSubview(cell, backgroundView_ ? 1 : 0);
            if (d) d->willDisplayCell(*this, cell, a.indexPath);
        } else {
            auto view = source->viewForSupplementaryElementOfKind(*this, a.representedElementKind, a.indexPath);
            if (!view) continue;
            view->setFrame(a.frame);
            visible_[key] = view;
            addSubview(view);
        }
    }
}

// ---- lookups

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(const NSIndexPath& indexPath)
{
    layoutNowIfNeeded();
    auto it = visible_.find({"", indexPath});
    return it == visible_.end() ? nullptr : std::dynamic_pointer_cast<UICollectionViewCell>(it->second);
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryViewForElementKind(const std::string& kind,
                                                                                           const NSIndexPath& indexPath)
{
    layoutNowIfNeeded();
    auto it = visible_.find({kind, indexPath});
    return it == visible_.end() ? nullptr : it->second;
}

// Compares addresses over the visible views, so a cell that has been recycled has no index path.
std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell)
{
    layoutNowIfNeeded();
    for (auto& [key, view] : visible_)
        if (view.get() == &cell) return key.second;
    return std::nullopt;
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point)
{
    ensureLoaded();
    // An empty rect at the point narrows the elements down, and the containment test then confirms
    // the cell.
    for (auto& a : layout_->layoutAttributesForElementsInRect({point.x, point.y, 0, 0}))
        if (a.isCell() && CGRectContainsPoint(a.frame, point)) return a.indexPath;
    return std::nullopt;
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells()
{
    layoutNowIfNeeded();
    std::vector<std::shared_ptr<UICollectionViewCell>> out;
    for (auto& [key, view] : visible_)
        if (key.first.empty())
            if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view)) out.push_back(cell);
    return out;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems()
{
    layoutNowIfNeeded();
    std::vector<NSIndexPath> out;
    for (auto& [key, view] : visible_)
        if (key.first.empty()) out.push_back(key.second);
    return out;
}

std::optional<UICollectionViewLayoutAttributes> UICollectionView::layoutAttributesForItemAtIndexPath(const NSIndexPath& ip)
{
    ensureLoaded();
    return layout_->layoutAttributesForItemAtIndexPath(ip);
}

// ---- selection and scrolling

void UICollectionView::setItemSelected(const NSIndexPath& ip, bool selected)
{
    // Updates the record even if the item is off screen, and the cell only if it is visible. The
    // delegate is not told here; the touch path does that itself.
    if (selected) selected_.insert(ip);
    else selected_.erase(ip);
    auto it = visible_.find({"", ip});
    if (it != visible_.end())
        if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(it->second)) cell->setSelected(selected);
}

void UICollectionView::selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                             unsigned scrollPosition)
{
    ensureLoaded();
    // No index path clears the whole selection, even when several items may be selected. The loop
    // runs over a copy because setItemSelected() erases from selected_.
    if (!allowsMultipleSelection || !indexPath)
        for (auto ip : std::set<NSIndexPath>(selected_))
            if (!indexPath || ip != *indexPath) setItemSelected(ip, false);
    // An index path outside the layout selects nothing, though in single selection the previous
    // items have been deselected by now.
    if (!indexPath || !layout_->layoutAttributesForItemAtIndexPath(*indexPath)) return;
    setItemSelected(*indexPath, true);
    if (scrollPosition != UICollectionViewScrollPositionNone) scrollToItemAtIndexPath(*indexPath, scrollPosition, animated);
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& indexPath, bool) { setItemSelected(indexPath, false); }

bool UICollectionView::shouldHighlightByTouch(const UICollectionViewCell& cell)
{
    auto ip = indexPathForCell(cell);
    auto d = collectionDelegate();
    // The delegate is asked last, only for a cell on screen and while selection is allowed.
    // Without a delegate the answer is yes.
    return allowsSelection && ip && (!d || d->shouldHighlightItemAtIndexPath(*this, *ip));
}

void UICollectionView::selectCellByTouch(const UICollectionViewCell& cell)
{
    if (!allowsSelection) return;
    auto ip = indexPathForCell(cell);
    if (!ip) return;
    auto d = collectionDelegate();
    // With multiple selection a tap on a selected item turns it off, and the delegate hears of it
    // afterwards.
    if (allowsMultipleSelection && selected_.count(*ip)) {
        setItemSelected(*ip, false);
        if (d) d->didDeselectItemAtIndexPath(*this, *ip);
        return;
    }
    // Asked before anything changes, so a refusal leaves the present selection untouched.
    if (d && !d->shouldSelectItemAtIndexPath(*this, *ip)) return;
    if (!allowsMultipleSelection) {
        for (auto old : std::set<NSIndexPath>(selected_)) {
            // The tapped item itself is left alone, so tapping it again keeps it selected and
            // still reports didSelect.
            if (old == *ip) continue;
            setItemSelected(old, false);
            if (d) d->didDeselectItemAtIndexPath(*this, old);
        }
    }
    setItemSelected(*ip, true);
    if (d) d->didSelectItemAtIndexPath(*this, *ip);
}

void UICollectionView::scrollToItemAtIndexPath(const NSIndexPath& indexPath, unsigned position, bool animated)
{
    auto a = layoutAttributesForItemAtIndexPath(indexPath);
    if (!a) return;
    CGRect f = a->frame;
    CGRect b = bounds();
    // Starts from the current offset, so an axis without a position flag does not move.
    CGPoint p = b.origin;
    // For a cell from y 500 to 600 in a view 400 high, top gives 500, centred 350 and bottom 200.
    // If several flags for one axis are set, the last one tested wins.
    if (position & UICollectionViewScrollPositionTop) p.y = f.origin.y;
    if (position & UICollectionViewScrollPositionCenteredVertically) p.y = CGRectGetMidY(f) - b.size.height / 2;
    if (position & UICollectionViewScrollPositionBottom) p.y = CGRectGetMaxY(f) - b.size.height;
    if (position & UICollectionViewScrollPositionLeft) p.x = f.origin.x;
    if (position & UICollectionViewScrollPositionCenteredHorizontally) p.x = CGRectGetMidX(f) - b.size.width / 2;
    if (position & UICollectionViewScrollPositionRight) p.x = CGRectGetMaxX(f) - b.size.width;
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    // Items near the ends cannot reach the asked position, so the offset is held within the
    // scrollable range. std::clamp needs the minimum to be no greater than the maximum on each
    // axis.
    p = {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
    setContentOffset(p, animated);
}
