/*
 * Lays out rows and sections from cached geometry and keeps cells just for the rows on screen.
 * loadGeometry asks the data source and delegate for counts, titles and heights and turns them
 * into vertical positions; layoutCells compares these with the visible bounds, recycles cells that
 * left into pools by identifier, and asks for the missing ones. Queries load the geometry first if
 * it is stale. Row changes move the visible cells and the selection to their new index paths
 * before the geometry is read again. Each load raises a generation number, by which a running
 * layout pass notices that a callback reloaded the table.
 */
#include "platform/ui/table_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/visible_views.hpp"

void UITableView::initWithFrame(CGRect frame, UITableViewStyle style)
{
    UIScrollView::initWithFrame(frame);
    style_ = style;
    // Grouped tables get a default header and footer height of 18, which loadGeometry falls back
    // on for sections without a height of their own.
    if (style == UITableViewStyleGrouped) {
        sectionHeaderHeight = 18;
        sectionFooterHeight = 18;
        setBackgroundColor(UIColor::groupTableViewBackgroundColor());
    } else {
        setBackgroundColor(UIColor::whiteColor());
    }
    alwaysBounceVertical = true;
}

void UITableView::setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource)
{
    dataSource_ = dataSource;
    // Marks the geometry as stale without reading it; the next layout or query asks the new
    // source.
    loaded_ = false;
    setNeedsLayout();
}

void UITableView::setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate)
{
    UIScrollView::setDelegate(delegate);
    // A delegate that only implements the scroll view's interface makes this cast null. It still
    // receives scroll events, and the table then uses its own defaults. The geometry is stale
    // either way, because heights may come from the delegate.
    tableDelegate_ = std::dynamic_pointer_cast<UITableViewDelegate>(delegate);
    loaded_ = false;
    setNeedsLayout();
}

// ---- geometry

CGFloat UITableView::defaultHeaderHeight() const { return sectionHeaderHeight; }
CGFloat UITableView::defaultFooterHeight() const { return sectionFooterHeight; }

CGFloat UITableView::headerBottom() const { return tableHeaderHeight_; }

void UITableView::ensureLoaded()
{
    // The loading_ test stops recursion when the data source or delegate queries the table while
    // it is being asked for counts and heights. Such a query sees just the sections finished so
    // far.
    if (!loaded_ && !loading_) loadGeometry();
}

void UITableView::loadGeometry()
{
    loading_ = true;
    loaded_ = true;
    // A layoutCells pass that is running compares this number with the one it started from, and
    // stops when they differ.
    ++geometryGeneration_;
    sections_.clear();
    auto source = dataSource();
    auto d = tableDelegate();
    long count = source ? std::max(0L, source->numberOfSectionsInTableView(*this)) : 0;
    CGFloat y = headerBottom();
    // A height from the delegate wins and is cut off at zero, but a grouped table treats zero as
    // no answer and uses its default: an answer of 0 gives 18 there with the standard settings,
    // and 0 in a plain table. Without an answer, a plain section has a header or footer only if it
    // has a title.
    auto sectionHeight = [&](std::optional<CGFloat> answer, bool hasTitle, CGFloat def) {
        if (answer) {
            CGFloat h = std::max<CGFloat>(0, *answer);
            return (h == 0 && style_ == UITableViewStyleGrouped) ? def : h;
        }
        if (style_ == UITableViewStyleGrouped) return def;
        return hasTitle ? def : CGFloat(0);
    };
    for (long s = 0; s < count; ++s) {
        Section sec;
        sec.rows = std::max(0L, source->numberOfRowsInSection(*this, s));
        auto headerAnswer = d ? d->heightForHeaderInSection(*this, s) : std::nullopt;
        // The title is asked for only when the delegate gave no height, so a section with a
        // delegate height gets no automatic title view.
        if (!headerAnswer) sec.headerTitle = source->titleForHeaderInSection(*this, s);
        sec.headerHeight = sectionHeight(headerAnswer, sec.headerTitle.has_value(), defaultHeaderHeight());
        auto footerAnswer = d ? d->heightForFooterInSection(*this, s) : std::nullopt;
        if (!footerAnswer) sec.footerTitle = source->titleForFooterInSection(*this, s);
        sec.footerHeight = sectionHeight(footerAnswer, sec.footerTitle.has_value(), defaultFooterHeight());
        // Positions run down the content one after the other. With a section top of 100, a header
        // of 18 and two rows of 44, the rows start at 118 and 162 and the footer at 206.
        sec.top = y;
        y += sec.headerHeight;
        for (long r = 0; r < sec.rows; ++r) {
            auto answer = d ? d->heightForRowAtIndexPath(*this, {s, r}) : std::nullopt;
            CGFloat h = answer ? std::max<CGFloat>(0, *answer) : rowHeight;
            sec.rowTops.push_back(y);
            sec.rowHeights.push_back(h);
            y += h;
        }
        y += sec.footerHeight;
        sections_.push_back(std::move(sec));
    }
    // The footer is measured on each load, so a changed frame height is picked up by the next one.
    tableFooterHeight_ = tableFooterView_ ? tableFooterView_->frame().size.height : 0;
    y += tableFooterHeight_;
    // Cleared before the content size is set, because layoutCells does nothing while loading_ is
    // true and a change of size may lead to a scroll and a layout.
    loading_ = false;
    setContentSize({bounds().size.width, y});
}

// Checks against the sections as they stand and does not load them, so callers must make sure the
// geometry is loaded first.
bool UITableView::validIndexPath(const NSIndexPath& ip) const
{
    return ip.section >= 0 && ip.section < long(sections_.size()) && ip.row >= 0 && ip.row < sections_[ip.section].rows;
}

long UITableView::numberOfSections()
{
    ensureLoaded();
    return long(sections_.size());
}

long UITableView::numberOfRowsInSection(long section)
{
    ensureLoaded();
    return section >= 0 && section < long(sections_.size()) ? sections_[section].rows : 0;
}

// Gives the rectangle in content coordinates, which do not change with scrolling. An invalid path
// gives the zero rectangle, and dequeuing by index path relies on that to leave the cell's frame
// alone.
CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& ip)
{
    ensureLoaded();
    if (!validIndexPath(ip)) return CGRectZero;
    const auto& s = sections_[ip.section];
    return {0, s.rowTops[ip.row], bounds().size.width, s.rowHeights[ip.row]};
}

CGRect UITableView::rectForSection(long section)
{
    ensureLoaded();
    if (section < 0 || section >= long(sections_.size())) return CGRectZero;
    const auto& s = sections_[section];
    return {0, s.top, bounds().size.width, s.bottom() - s.top};
}

CGRect UITableView::rectForHeaderInSection(long section)
{
    ensureLoaded();
    if (section < 0 || section >= long(sections_.size())) return CGRectZero;
    return {0, sections_[section].top, bounds().size.width, sections_[section].headerHeight};
}

CGRect UITableView::rectForFooterInSection(long section)
{
    ensureLoaded();
    if (section < 0 || section >= long(sections_.size())) return CGRectZero;
    const auto& s = sections_[section];
    return {0, s.bottom() - s.footerHeight, bounds().size.width, s.footerHeight};
}

// ---- table header, footer and background

void UITableView::setTableHeaderView(const std::shared_ptr<UIView>& view)
{
    if (tableHeaderView_ && tableHeaderView_ != view) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = view;
    // The height comes from the view's own frame at this moment, and layoutCells puts it back on
    // the view in each pass. To change the header's height, change the view's frame and set the
    // view again.
    tableHeaderHeight_ = view ? view->frame().size.height : 0;
    if (view) {
        view->setFrame({0, 0, bounds().size.width, tableHeaderHeight_});
        addSubview(view);
    }
    // Rows start below the header, so all the positions move. Before the first load there is
    // nothing to correct, and ensureLoaded will take the new height into account.
    if (loaded_) loadGeometry();
    setNeedsLayout();
}

void UITableView::setTableFooterView(const std::shared_ptr<UIView>& view)
{
    if (tableFooterView_ && tableFooterView_ != view) tableFooterView_->removeFromSuperview();
    tableFooterView_ = view;
    if (view) addSubview(view);
    if (loaded_) loadGeometry();
    setNeedsLayout();
}

void UITableView::setBackgroundView(const std::shared_ptr<UIView>& view)
{
    replaceBackgroundView(backgroundView_, view);
}

// ---- reloading

void UITableView::recycle(const NSIndexPath& ip, const std::shared_ptr<UITableViewCell>& cell)
{
    cell->removeFromSuperview();
    cell->setHighlighted(false);
    if (auto d = tableDelegate()) d->didEndDisplayingCell(*this, cell, ip);
    // A cell without an identifier is not pooled, since no dequeue call could ask for it; the
    // table simply lets go of it.
    if (!cell->reuseIdentifier().empty()) pools_[cell->reuseIdentifier()].push_back(cell);
}

// Removes the header and footer views of one section, or of all sections when none is given.
// Erasing the map entry matters even where it holds null, because showSectionView asks the
// delegate again only for a section that has no entry.
void UITableView::dropSupplementaryViews(std::optional<long> section)
{
    auto drop = [&](std::map<long, std::shared_ptr<UIView>>& views) {
        for (auto it = views.begin(); it != views.end();) {
            if (section && it->first != *section) {
                ++it;
                continue;
            }
            if (it->second) {
                it->second->removeFromSuperview();
                // Headers and footers share one set of pools, so a view used as a footer can come
                // back as a header with the same identifier.
                if (auto hf = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(it->second);
                    hf && !hf->reuseIdentifier().empty())
                    headerPools_[hf->reuseIdentifier()].push_back(hf);
            }
            it = views.erase(it);
        }
    };
    drop(headers_);
    drop(footers_);
}

void UITableView::reloadData()
{
    // The delete button was placed for a certain row and carries that row's index path, which may
    // mean another row after the reload.
    hideDeleteConfirmation();
    // The map is emptied before any cell is recycled, because recycle calls the delegate, and a
    // lookup made from there should not find cells that are on their way out.
    auto cells = std::move(visible_);
    visible_.clear();
    // Last row first into the pool, so that rows asked for from the top get their own cells back.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) recycle(it->first, it->second);
    dropSupplementaryViews(std::nullopt);
    // The selection is dropped without telling the delegate. New cells come with the next layout
    // pass, not from this method.
    selected_.clear();
    loadGeometry();
    setNeedsLayout();
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation)
{
    lastRowAnimation = animation;
    ensureLoaded();
    for (const auto& ip : indexPaths) {
        auto it = visible_.find(ip);
        // A row that is off screen has no cell to replace; it will be read fresh when it scrolls
        // into view. Its height is still asked for again below.
        if (it == visible_.end()) continue;
        auto cell = it->second;
        visible_.erase(it);
        recycle(ip, cell);
    }
    loadGeometry();
    // Asks for the recycled rows at once. The selection was left alone, so a new cell for a
    // selected row is marked selected again.
    layoutCells();
}

void UITableView::reloadSections(const std::set<long>& sections, UITableViewRowAnimation animation)
{
    lastRowAnimation = animation;
    ensureLoaded();
    nw::recycleVisibleWhere(
        visible_, [&](const NSIndexPath& ip) { return sections.count(ip.section) > 0; },
        [this](const auto& key, const auto& view) { recycle(key, view); });
    // With the entries gone, the layout below asks for these sections' headers and footers again.
    for (long s : sections) dropSupplementaryViews(s);
    loadGeometry();
    layoutCells();
}

// Carries visible cells and the selection over to new index paths without asking the data source
// for them. A row mapped to nothing has its cell recycled and its selection dropped. The results
// go into fresh maps, so a row moving from 2 to 3 cannot overwrite the old row 3 before that one
// has moved too.
void UITableView::remapRows(const std::function<std::optional<NSIndexPath>(const NSIndexPath&)>& map)
{
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> moved;
    for (auto& [ip, cell] : visible_) {
        if (auto to = map(ip)) moved[*to] = cell;
        else recycle(ip, cell);
    }
    visible_ = std::move(moved);
    std::set<NSIndexPath> selected;
    for (const auto& ip : selected_)
        if (auto to = map(ip)) selected.insert(*to);
    selected_ = std::move(selected);
}

// Reads the data again after rows were inserted or deleted. When the data source's counts do not
// agree with the change, the table reloads everything instead of showing rows that are not there.
void UITableView::applyRowChange(const std::vector<long>& expected, bool sectionsChanged)
{
    loadGeometry();
    // The expected counts were taken from the old sections plus the change. If 5 rows get one
    // insertion but the source now reports 5, the check fails and everything is reloaded, which
    // also clears the selection.
    bool agrees = !sectionsChanged && expected.size() == sections_.size();
    for (std::size_t s = 0; agrees && s < expected.size(); ++s) agrees = expected[s] == sections_[s].rows;
    if (!agrees) {
        reloadData();
        return;
    }
    layoutCells();
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation)
{
    lastRowAnimation = animation;
    ensureLoaded();
    std::vector<long> expected;
    for (auto& s : sections_) expected.push_back(s.rows);
    std::map<long, std::vector<long>> added;
    for (const auto& ip : indexPaths) {
        // Nothing has been moved yet at this point, so an unknown section can still be handled by
        // a plain reload.
        if (ip.section < 0 || ip.section >= long(expected.size())) return reloadData();
        added[ip.section].push_back(ip.row);
        ++expected[ip.section];
    }
    // The loop below depends on ascending order, because each insertion shifts the row that the
    // next one is compared with.
    for (auto& [s, rows] : added) std::sort(rows.begin(), rows.end());
    remapRows([&](const NSIndexPath& ip) -> std::optional<NSIndexPath> {
        auto it = added.find(ip.section);
        if (it == added.end()) return ip;
        long row = ip.row;
        // Inserted rows are given by their final positions. With 1 and 3 inserted, old row 1
        // becomes 2 and stops there, while old row 2 becomes 3 and then 4.
        for (long inserted : it->second)
            if (inserted <= row) ++row;
        return NSIndexPath{ip.section, row};
    });
    applyRowChange(expected, false);
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation)
{
    lastRowAnimation = animation;
    ensureLoaded();
    std::vector<long> expected;
    for (auto& s : sections_) expected.push_back(s.rows);
    // The set removes duplicates, so a row listed twice lowers the expected count once.
    std::set<NSIndexPath> gone(indexPaths.begin(), indexPaths.end());
    for (const auto& ip : gone) {
        if (!validIndexPath(ip)) return reloadData();
        --expected[ip.section];
    }
    remapRows([&](const NSIndexPath& ip) -> std::optional<NSIndexPath> {
        if (gone.count(ip)) return std::nullopt;
        // Deleted rows are given by their old positions, so each row moves up by the number of
        // deleted rows above it in its section. With 1 and 3 deleted, old row 4 becomes row 2.
        long before = 0;
        for (const auto& g : gone)
            if (g.section == ip.section && g.row < ip.row) ++before;
        return NSIndexPath{ip.section, ip.row - before};
    });
    applyRowChange(expected, false);
}

// Reads the whole table again whichever sections are named, so the selection is lost, and the
// animation is just recorded. Deleting sections works the same way.
void UITableView::insertSections(const std::set<long>&, UITableViewRowAnimation animation)
{
    lastRowAnimation = animation;
    reloadData();
}

void UITableView::deleteSections(const std::set<long>&, UITableViewRowAnimation animation)
{
    lastRowAnimation = animation;
    reloadData();
}

// Reads counts and heights again while keeping the visible cells, which makes it the way to apply
// changed row heights without new cells. Before the first load there is nothing to refresh.
void UITableView::endUpdates()
{
    if (!loaded_) return;
    loadGeometry();
    layoutCells();
}

// ---- reuse

void UITableView::registerCellFactory(const std::string& identifier, CellFactory factory)
{
    factories_[identifier] = std::move(factory);
}

void UITableView::registerNib(std::function<std::shared_ptr<UITableViewCell>()> loader, const std::string& identifier)
{
    registerCellFactory(identifier, [loader = std::move(loader)](const std::string& id) -> std::shared_ptr<UITableViewCell> {
        auto cell = loader ? loader() : nullptr;
        if (!cell) return nullptr;
        // The identifier is set before awakeFromNib so that the cell can already read it there.
        cell->setReuseIdentifier(id);
        cell->awakeFromNib();
        return cell;
    });
}

void UITableView::registerNibNamed(const std::string& nibName, const std::string& identifier)
{
    registerCellFactory(identifier, [nibName](const std::string& id) -> std::shared_ptr<UITableViewCell> {
        // Takes the first table view cell among the nib's views and ignores the rest; a nib
        // without one gives null.
        for (auto& view : nw::loadNibNamed(nibName, nullptr))
            if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view)) {
                cell->setReuseIdentifier(id);
                return cell;
            }
        return nullptr;
    });
}

// Tries the pool first, then the registered factory, and returns null when neither has a cell, so
// the data source must then create one itself.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto pool = pools_.find(identifier);
    if (pool != pools_.end() && !pool->second.empty()) {
        // The most recently recycled cell comes out first, which is what the reversed order in
        // reloadData counts on.
        auto cell = pool->second.back();
        pool->second.pop_back();
        // Clears the state of the old row before prepareForReuse, so the cell's own reset has the
        // last word. A cell fresh from a factory does not go through these steps.
        cell->setSelected(false);
        cell->setEditing(false);
        cell->prepareForReuse();
        return cell;
    }
    auto factory = factories_.find(identifier);
    if (factory == factories_.end()) return nullptr;
    auto cell = factory->second(identifier);
    // Without an identifier the cell would not be pooled when it leaves the screen, and the
    // factory would have to build one for each row again.
    if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
    return cell;
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                                const NSIndexPath& indexPath)
{
    auto cell = dequeueReusableCellWithIdentifier(identifier);
    if (cell) {
        // Gives the cell its row's size early, so that the data source can fill it at its final
        // width. Its position is set later by layoutCells.
        CGRect r = rectForRowAtIndexPath(indexPath);
        if (r.size.width > 0) cell->setFrame({0, 0, r.size.width, r.size.height});
    }
    return cell;
}

std::size_t UITableView::pooledCellCount(const std::string& identifier) const
{
    auto it = pools_.find(identifier);
    return it == pools_.end() ? 0 : it->second.size();
}

std::shared_ptr<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier)
{
    auto pool = headerPools_.find(identifier);
    if (pool != headerPools_.end() && !pool->second.empty()) {
        auto view = pool->second.back();
        pool->second.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = headerFactories_.find(identifier);
    // The factory has to set the identifier itself here; a view without one is not pooled when it
    // is dropped.
    return factory == headerFactories_.end() ? nullptr : factory->second(identifier);
}

// ---- layout

void UITableView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    ensureLoaded();
    layoutCells();
    // Comes after the cells because pinned headers are brought to the front, and the index strip
    // must end up above them.
    layoutSectionIndex();
}

// Brings the cells up to date before a lookup, so a query right after reloadData sees the new rows
// instead of an empty table.
void UITableView::layoutNowIfNeeded()
{
    ensureLoaded();
    if (needsLayout()) layoutIfNeeded();
}

void UITableView::didScroll()
{
    UIScrollView::didScroll();
    // Scrolling moves the origin of the bounds, so each step can bring rows in or out. Before the
    // first load this is left to the layout pass.
    if (loaded_) layoutCells();
    if (indexStrip_) layoutSectionIndex();
}

void UITableView::boundsSizeChanged(CGSize oldSize)
{
    UIScrollView::boundsSizeChanged(oldSize);
    // Row heights are not asked for again when the width changes; the content width follows, and
    // the next layout pass widens the cells.
    if (loaded_ && oldSize.width != bounds().size.width) setContentSize({bounds().size.width, contentSize().height});
}

void UITableView::layoutCells()
{
    if (loading_) return;
    CGRect b = bounds();
    CGFloat width = b.size.width;
    CGFloat top = b.origin.y, bottom = b.origin.y + b.size.height;
    auto d = tableDelegate();
    auto source = dataSource();
    // A call out to the data source or the delegate may reload the table: the sections, rows and
    // views this pass walks are then gone, and the pass ends; the reload asked for another.
    const std::uint64_t generation = geometryGeneration_;
    auto reloaded = [&] {
        if (generation == geometryGeneration_) return false;
        setNeedsLayout();
        return true;
    };

    if (backgroundView_) backgroundView_->setFrame(b);
    if (tableHeaderView_) tableHeaderView_->setFrame({0, 0, width, tableHeaderHeight_});

    // Which rows are on screen (a zero-height row at the edge counts).
    std::set<NSIndexPath> wanted;
    for (long s = 0; s < long(sections_.size()); ++s) {
        const auto& sec = sections_[s];
        if (sec.bottom() < top || sec.top > bottom) continue;
        for (long r = 0; r < sec.rows; ++r) {
            CGFloat y = sec.rowTops[r], h = sec.rowHeights[r];
            // Rows that merely touch an edge are left out, except when they have no height. With
            // bounds from 0 to 100, a row from 100 to 144 is skipped, while a row of height 0 at
            // 100 counts.
            if (y + h >= top && y <= bottom && !(h > 0 && (y + h == top || y == bottom))) wanted.insert({s, r});
        }
    }
    // Rows that left the screen are recycled before new ones are asked for, so their cells can be
    // reused within the same pass.
    if (!nw::recycleVisibleWhere(
            visible_, [&](const NSIndexPath& ip) { return wanted.count(ip) == 0; },
            [this](const auto& key, const auto& view) { recycle(key, view); }, reloaded))
        return;

    // Cells go in near the bottom of the view order, just above the background view if there is
    // one, so headers and the other subviews stay on top of them.
    std::size_t cellIndex = backgroundView_ ? 1 : 0;
    for (long s = 0; s < long(sections_.size()); ++s) {
        const auto& sec = sections_[s];
        bool sectionOnScreen = !(sec.bottom() < top || sec.top > bottom);
        // Header (pinned to the top in a plain table while its section is on screen).
        if (sec.headerHeight > 0 && sectionOnScreen) {
            if (!showSectionView(true, s, {0, sec.top, width, sec.headerHeight}, d, reloaded)) return;
            if (auto& hv = headers_[s]) {
                CGFloat y = sec.top;
                if (style_ == UITableViewStylePlain) {
                    CGFloat pinned = b.origin.y + contentInset().top;
                    // The header sticks to the top inset until the end of its section pushes it
                    // away. For a section from 100 to 500 with a 30 point header, no footer and no
                    // inset, an offset of 300 puts it at 300, and an offset of 490 puts it at 470.
                    y = std::max(sec.top, std::min(pinned, sec.bottom() - sec.footerHeight - sec.headerHeight));
                }
                hv->setFrame({0, y, width, sec.headerHeight});
                bringSubviewToFront(hv);
            }
        }
        for (long r = 0; r < sec.rows; ++r) {
            NSIndexPath ip{s, r};
            if (!wanted.count(ip)) continue;
            CGRect frame{0, sec.rowTops[r], width, sec.rowHeights[r]};
            auto it = visible_.find(ip);
            // A row that already has a cell just gets its frame again; the data source is not
            // asked.
            if (it != visible_.end()) {
                it->second->setFrame(frame);
                continue;
            }
            auto cell = source ? source->cellForRowAtIndexPath(*this, ip) : nullptr;
            // A reload has replaced sections_, so sec no longer refers to anything valid and the
            // pass must end before touching it. The same goes for the check after willDisplayCell.
            if (reloaded()) return;
            // A row without a cell stays empty and is not recorded, so the next pass asks for it
            // again.
            if (!cell) continue;
            cell->table_ = sharedAs<UITableView>();
            cell->setFrame(frame);
            // Editing mode and selection belong to the table, not the cell, and are applied here
            // because a row may have been off screen when they changed.
            cell->setEditing(editing_);
            cell->setSelected(selected_.count(ip) > 0);
            // Recorded before the delegate is told, so that a lookup made from willDisplayCell
            // finds the cell and a reload made from there recycles it.
            visible_[ip] = cell;
            insertSubview(cell, cellIndex);
            if (d) d->willDisplayCell(*this, cell, ip);
            if (reloaded()) return;
        }
        if (sec.footerHeight > 0 && sectionOnScreen) {
            const CGRect frame{0, sec.bottom() - sec.footerHeight, width, sec.footerHeight};
            if (!showSectionView(false, s, frame, d, reloaded)) return;
            if (auto& fv = footers_[s]) fv->setFrame(frame);
        }
    }
    if (tableFooterView_) {
        // Without sections the footer follows the table header directly.
        CGFloat y = sections_.empty() ? headerBottom() : sections_.back().bottom();
        tableFooterView_->setFrame({0, y, width, tableFooterHeight_});
    }
}

// Creates the header or footer view of a section the first time it is needed and returns false if
// a callback reloaded the table, in which case the caller must stop.
bool UITableView::showSectionView(bool header, long section, CGRect frame,
                                  const std::shared_ptr<UITableViewDelegate>& d, const std::function<bool()>& reloaded)
{
    // The entry is made before the delegate is asked and stays even if the answer is null, so a
    // section without a view is not asked about on each scroll step.
    auto [it, fresh] = (header ? headers_ : footers_).try_emplace(section, nullptr);
    if (!fresh) return true;
    auto view = !d       ? nullptr
                : header ? d->viewForHeaderInSection(*this, section)
                         : d->viewForFooterInSection(*this, section);
    // Must come before the iterator is used: a reload erases the entries in these maps and
    // rebuilds the sections.
    if (reloaded()) return false;
    it->second = std::move(view);
    const auto& sec = sections_[section];
    // A title from the data source is the fallback when the delegate has no view. The empty
    // identifier keeps these plain views out of the pools.
    if (const auto& title = header ? sec.headerTitle : sec.footerTitle; !it->second && title) {
        auto plain = UITableViewHeaderFooterView::withReuseIdentifier("");
        plain->textLabel()->setText(*title);
        it->second = plain;
    }
    if (!it->second) return true;
    auto shown = it->second;
    addSubview(shown);
    shown->setFrame(frame);
    if (d) {
        if (header)
            d->willDisplayHeaderView(*this, shown, section);
        else
            d->willDisplayFooterView(*this, shown, section);
    }
    return !reloaded();
}

// ---- lookups

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath)
{
    layoutNowIfNeeded();
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell)
{
    layoutNowIfNeeded();
    for (auto& [ip, c] : visible_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

// Takes a point in content coordinates. The lower edge belongs to the next row: with two rows of
// 44 from the top, y 44 is row 1. Headers, footers and gaps give nothing, and a row without height
// cannot be hit.
std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint p)
{
    ensureLoaded();
    if (p.x < 0 || p.x >= bounds().size.width) return std::nullopt;
    for (long s = 0; s < long(sections_.size()); ++s) {
        const auto& sec = sections_[s];
        for (long r = 0; r < sec.rows; ++r)
            if (p.y >= sec.rowTops[r] && p.y < sec.rowTops[r] + sec.rowHeights[r]) return NSIndexPath{s, r};
    }
    return std::nullopt;
}

std::vector<NSIndexPath> UITableView::indexPathsForRowsInRect(CGRect rect)
{
    ensureLoaded();
    std::vector<NSIndexPath> out;
    for (long s = 0; s < long(sections_.size()); ++s)
        for (long r = 0; r < sections_[s].rows; ++r)
            if (CGRectIntersectsRect(rect, rectForRowAtIndexPath({s, r}))) out.push_back({s, r});
    return out;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells()
{
    layoutNowIfNeeded();
    std::vector<std::shared_ptr<UITableViewCell>> out;
    for (auto& [ip, cell] : visible_) out.push_back(cell);
    return out;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows()
{
    layoutNowIfNeeded();
    std::vector<NSIndexPath> out;
    for (auto& [ip, cell] : visible_) out.push_back(ip);
    return out;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(long section)
{
    layoutNowIfNeeded();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(long section)
{
    layoutNowIfNeeded();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

// ---- selection

void UITableView::setCellSelected(const NSIndexPath& ip, bool selected, bool animated)
{
    if (selected) selected_.insert(ip);
    else selected_.erase(ip);
    auto it = visible_.find(ip);
    if (it != visible_.end()) it->second->setSelected(selected, animated);
}

// Selects from code, so the delegate's selection methods are not called. A missing index path
// clears the whole selection, even when multiple selection is allowed.
void UITableView::selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                       UITableViewScrollPosition scrollPosition)
{
    ensureLoaded();
    if (!allowsMultipleSelection || !indexPath) {
        // Walks over a copy, because setCellSelected erases from the set itself.
        for (auto ip : std::set<NSIndexPath>(selected_))
            if (!indexPath || ip != *indexPath) setCellSelected(ip, false, animated);
    }
    if (!indexPath || !validIndexPath(*indexPath)) return;
    setCellSelected(*indexPath, true, animated);
    if (scrollPosition != UITableViewScrollPositionNone) scrollToRowAtIndexPath(*indexPath, scrollPosition, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated)
{
    setCellSelected(indexPath, false, animated);
}

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const
{
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const
{
    return {selected_.begin(), selected_.end()};
}

bool UITableView::shouldHighlightByTouch(const UITableViewCell& cell)
{
    if (!allowsSelection || (editing_ && !allowsSelectionDuringEditing)) return false;
    if (cell.selectionStyle == UITableViewCellSelectionStyleNone) {
        // Still selectable, but without a highlight.
        return false;
    }
    auto ip = indexPathForCell(cell);
    auto d = tableDelegate();
    return ip && (!d || d->shouldHighlightRowAtIndexPath(*this, *ip));
}

void UITableView::selectCellByTouch(const UITableViewCell& cell)
{
    if (!allowsSelection || (editing_ && !allowsSelectionDuringEditing)) return;
    auto ip = indexPathForCell(cell);
    if (!ip) return;
    auto d = tableDelegate();
    // With multiple selection, a tap on a selected row turns it off and ends there, without asking
    // willSelectRowAtIndexPath.
    if (allowsMultipleSelection && selected_.count(*ip)) {
        setCellSelected(*ip, false, false);
        if (d) d->didDeselectRowAtIndexPath(*this, *ip);
        return;
    }
    // The delegate may refuse by returning nothing, or send the selection to another row, so the
    // answer is checked before use.
    auto target = d ? d->willSelectRowAtIndexPath(*this, *ip) : ip;
    if (!target || !validIndexPath(*target)) return;
    if (!allowsMultipleSelection) {
        for (auto old : std::set<NSIndexPath>(selected_)) {
            // The target keeps its state, so tapping the selected row again sends no deselection
            // but does report the selection once more. Other rows are deselected and reported
            // before the new one.
            if (old == *target) continue;
            setCellSelected(old, false, false);
            if (d) d->didDeselectRowAtIndexPath(*this, old);
        }
    }
    setCellSelected(*target, true, false);
    if (d) d->didSelectRowAtIndexPath(*this, *target);
}

// ---- scrolling to rows

CGPoint UITableView::offsetForRect(CGRect r, UITableViewScrollPosition position) const
{
    CGRect b = bounds();
    UIEdgeInsets in = contentInset();
    CGFloat y = b.origin.y;
    switch (position) {
    case UITableViewScrollPositionTop:
        y = r.origin.y - in.top;
        break;
    case UITableViewScrollPositionMiddle:
        // Centres within the free area. For a row from 440 to 484 in a view 400 high with a top
        // inset of 64, this gives 462 - 168 - 64 = 230, and the free area from 294 to 630 has its
        // middle at 462.
        y = CGRectGetMidY(r) - (b.size.height - in.top - in.bottom) / 2 - in.top;
        break;
    case UITableViewScrollPositionBottom:
        y = CGRectGetMaxY(r) - b.size.height + in.bottom;
        break;
    case UITableViewScrollPositionNone:
        // Moves as little as possible: a row above the free area goes to its top, one below it to
        // its bottom, and one fully inside leaves the offset unchanged.
        if (r.origin.y < b.origin.y + in.top) y = r.origin.y - in.top;
        else if (CGRectGetMaxY(r) > b.origin.y + b.size.height - in.bottom) y = CGRectGetMaxY(r) - b.size.height + in.bottom;
        break;
    }
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    // Rows near either end cannot reach the wanted place, so the offset stops at the scroll
    // limits. std::clamp needs the lower limit to be no greater than the upper one.
    return {b.origin.x, std::clamp(y, lo.y, hi.y)};
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position, bool animated)
{
    ensureLoaded();
    if (!validIndexPath(indexPath)) return;
    setContentOffset(offsetForRect(rectForRowAtIndexPath(indexPath), position), animated);
}

void UITableView::scrollToNearestSelectedRowAtScrollPosition(UITableViewScrollPosition position, bool animated)
{
    if (auto ip = indexPathForSelectedRow()) scrollToRowAtIndexPath(*ip, position, animated);
}

// ---- editing

void UITableView::setEditing(bool editing, bool animated)
{
    editing_ = editing;
    // Cells created later take the mode from editing_ in layoutCells.
    for (auto& [ip, cell] : visible_) cell->setEditing(editing, animated);
}

UITableViewCellEditingStyle UITableView::editingStyleForRowAtIndexPath(const NSIndexPath& indexPath)
{
    auto d = tableDelegate();
    auto answer = d ? d->editingStyleForRowAtIndexPath(*this, indexPath) : std::nullopt;
    // Rows count as deletable when the delegate is absent or gives no answer.
    return answer.value_or(UITableViewCellEditingStyleDelete);
}

std::string UITableView::deleteConfirmationTitleForRowAtIndexPath(const NSIndexPath& indexPath)
{
    auto d = tableDelegate();
    auto answer = d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath) : std::nullopt;
    return answer.value_or("删除");
}

// Passes an edit to the data source and returns true once that call was made. The table removes no
// row itself; the data source changes its data and then has to tell the table.
bool UITableView::commitEditingForRowAtIndexPath(const NSIndexPath& indexPath)
{
    ensureLoaded();
    auto source = dataSource();
    if (!source || !validIndexPath(indexPath) || !source->canEditRowAtIndexPath(*this, indexPath)) return false;
    auto style = editingStyleForRowAtIndexPath(indexPath);
    if (style == UITableViewCellEditingStyleNone) return false;
    source->commitEditingStyle(*this, style, indexPath);
    return true;
}

namespace {

// Lets the row swipe and the table's own scrolling pan follow one touch together.
struct SwipeBesideScrolling : UIGestureRecognizerDelegate {
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) override
    {
        return true;
    }
};

}  // namespace

void UITableView::enableSwipeToDelete()
{
    // The table owns the recogniser and the recogniser owns this action, so a strong reference to
    // the table would keep all of them alive.
    std::weak_ptr<UITableView> weak = sharedAs<UITableView>();
    // The recogniser's action keeps its delegate alive.
    auto beside = std::make_shared<SwipeBesideScrolling>();
    auto swipe = UIGestureRecognizer::make<UISwipeGestureRecognizer>(
        [weak, beside](const std::shared_ptr<UIGestureRecognizer>& r) {
            auto self = weak.lock();
            if (!self) return;
            // Removes an earlier button first, so one row at a time offers deletion, and a swipe
            // on a row that cannot be edited just closes it.
            self->hideDeleteConfirmation();
            const auto indexPath = self->indexPathForRowAtPoint(r->locationInView(self));
            auto source = self->dataSource();
            if (!indexPath || !source || !source->canEditRowAtIndexPath(*self, *indexPath)) return;
            if (self->editingStyleForRowAtIndexPath(*indexPath) != UITableViewCellEditingStyleDelete) return;
            const CGRect row = self->rectForRowAtIndexPath(*indexPath);
            constexpr CGFloat kButtonWidth = 74;
            auto button = UIButton::buttonWithType(UIButtonTypeCustom);
            // The frame is in content coordinates, so the button scrolls along with its row. In a
            // row 320 wide it starts at 246.
            button->setFrame(CGRectMake(row.size.width - kButtonWidth, row.origin.y, kButtonWidth, row.size.height));
            button->setBackgroundColor(UIColor::redColor());
            button->setTitle(self->deleteConfirmationTitleForRowAtIndexPath(*indexPath), UIControlStateNormal);
            button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
            const NSIndexPath row_ = *indexPath;
            button->addTarget(
                nullptr, "commitDelete",
                [weak, row_](const std::shared_ptr<UIControl>&) {
                    auto table = weak.lock();
                    if (!table) return;
                    table->hideDeleteConfirmation();
                    table->commitEditingForRowAtIndexPath(row_);
                },
                UIControlEventTouchUpInside);
            self->addSubview(button);
            self->deleteButton_ = button;
        });
    swipe->direction = UISwipeGestureRecognizerDirectionLeft;
    swipe->delegate = beside;
    addGestureRecognizer(swipe);
}

void UITableView::hideDeleteConfirmation()
{
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    deleteButton_ = nullptr;
}

// ---- section index

std::vector<std::string> UITableView::sectionIndexTitles()
{
    auto source = dataSource();
    return source ? source->sectionIndexTitlesForTableView(*this) : std::vector<std::string>{};
}

// Keeps the strip of index titles at the right edge of the visible area. It runs on each scroll
// step, so the buttons are rebuilt only when the titles have changed, and otherwise just the
// frames are set.
void UITableView::layoutSectionIndex()
{
    constexpr CGFloat kIndexWidth = 16, kIndexEntryHeight = 15;
    auto titles = sectionIndexTitles();
    if (titles.empty()) {
        if (indexStrip_) indexStrip_->removeFromSuperview();
        indexStrip_ = nullptr;
        indexEntries_.clear();
        return;
    }
    if (!indexStrip_) {
        indexStrip_ = UIView::make<UIView>(CGRectZero);
        indexStrip_->setBackgroundColor(UIColor::clearColor());
        addSubview(indexStrip_);
    }
    bool same = titles.size() == indexEntries_.size();
    for (std::size_t i = 0; same && i < titles.size(); ++i)
        same = indexEntries_[i]->titleForState(UIControlStateNormal) == titles[i];
    if (!same) {
        for (auto& entry : indexEntries_) entry->removeFromSuperview();
        indexEntries_.clear();
        std::weak_ptr<UITableView> weak = sharedAs<UITableView>();
        for (std::size_t i = 0; i < titles.size(); ++i) {
            auto entry = UIButton::buttonWithType(UIButtonTypeCustom);
            entry->setTitle(titles[i], UIControlStateNormal);
            entry->setTitleColor(UIColor::colorWithRed(0, 0.478, 1, 1), UIControlStateNormal);
            entry->titleLabel()->font = UIFont::boldSystemFontOfSize(11);
            entry->addTarget(
                nullptr, "touchSectionIndex",
                [weak, i](const std::shared_ptr<UIControl>&) {
                    if (auto table = weak.lock()) table->touchSectionIndexAtIndex(static_cast<long>(i));
                },
                UIControlEventTouchUpInside);
            indexStrip_->addSubview(entry);
            indexEntries_.push_back(entry);
        }
    }
    const CGRect b = bounds();
    // Entries are 15 high and centred, and shrink when they do not fit. Ten titles in a height of
    // 400 start at 125; forty titles get 10 each and start at 0. The early return above keeps the
    // title count from being zero.
    const CGFloat height = std::min(kIndexEntryHeight, b.size.height / static_cast<CGFloat>(titles.size()));
    const CGFloat top = (b.size.height - height * static_cast<CGFloat>(titles.size())) / 2;
    // Starts from the origin of the bounds, which moves with the scroll offset; that keeps the
    // strip in place on screen.
    indexStrip_->setFrame(CGRectMake(b.origin.x + b.size.width - kIndexWidth, b.origin.y, kIndexWidth, b.size.height));
    for (std::size_t i = 0; i < indexEntries_.size(); ++i)
        indexEntries_[i]->setFrame(CGRectMake(0, top + height * static_cast<CGFloat>(i), kIndexWidth, height));
    bringSubviewToFront(indexStrip_);
}

void UITableView::touchSectionIndexAtIndex(long index)
{
    auto titles = sectionIndexTitles();
    auto source = dataSource();
    if (!source || index < 0 || index >= long(titles.size())) return;
    // Titles and sections need not match one to one, so the data source translates, and its answer
    // is checked against the loaded sections.
    long section = source->sectionForSectionIndexTitle(*this, titles[index], index);
    if (section < 0 || section >= numberOfSections()) return;
    // The last sections may stop short of the top, because offsetForRect keeps the offset within
    // the scroll limits.
    setContentOffset(offsetForRect(rectForSection(section), UITableViewScrollPositionTop));
}
