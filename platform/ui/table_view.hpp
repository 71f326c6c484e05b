#pragma once
// Table views: sections of rows with headers and footers, asked of a data source and a delegate,
// shown with cells that are reused by identifier.
//
// Asking, in this order: reloadData (and the first layout when nothing loaded yet) asks
// numberOfSectionsInTableView, then for each section numberOfRowsInSection, heightForHeaderInSection
// (the header title when that is not answered), heightForFooterInSection (likewise), and
// heightForRowAtIndexPath for each of its rows; the content size follows at once:
// table header height + the sum of every header, row and footer height + table footer height.
// Laying out (the next layout pass, or at once when visibleCells, cellForRowAtIndexPath and the
// like are asked) then goes top-down through what is on screen: viewForHeaderInSection (+
// willDisplayHeaderView), cellForRowAtIndexPath + willDisplayCell for each row,
// viewForFooterInSection. Rows scrolled away give their cells back to the pool of their
// identifier; dequeueReusableCellWithIdentifier hands them out again after prepareForReuse.
//
// Heights: a row without an answer gets rowHeight (44). A header or footer height the delegate
// answers is used as given, however small; a grouped table replaces an answer of exactly 0 by its
// default (sectionHeaderHeight / sectionFooterHeight, 18 in a grouped table). Without an answer a
// grouped table uses the default and a plain one the default only when the section has a title
// (22), else 0. In a plain table headers stay pinned to the top while their section scrolls by.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/index_path.hpp"
#include "platform/ui/scroll_view.hpp"

class UIButton;
#include "platform/ui/table_view_cell.hpp"

class UITableView;

enum UITableViewStyle { UITableViewStylePlain = 0, UITableViewStyleGrouped = 1 };
enum UITableViewScrollPosition {
    UITableViewScrollPositionNone = 0,
    UITableViewScrollPositionTop = 1,
    UITableViewScrollPositionMiddle = 2,
    UITableViewScrollPositionBottom = 3,
};
enum UITableViewRowAnimation {
    UITableViewRowAnimationFade = 0,
    UITableViewRowAnimationRight = 1,
    UITableViewRowAnimationLeft = 2,
    UITableViewRowAnimationTop = 3,
    UITableViewRowAnimationBottom = 4,
    UITableViewRowAnimationNone = 5,
    UITableViewRowAnimationMiddle = 6,
    UITableViewRowAnimationAutomatic = 100,
};
enum UITableViewCellSeparatorStyle {
    UITableViewCellSeparatorStyleNone = 0,
    UITableViewCellSeparatorStyleSingleLine = 1,
    UITableViewCellSeparatorStyleSingleLineEtched = 2,
};

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual long numberOfRowsInSection(UITableView& tableView, long section) = 0;
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) = 0;
    virtual long numberOfSectionsInTableView(UITableView&) { return 1; }
    virtual std::optional<std::string> titleForHeaderInSection(UITableView&, long) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(UITableView&, long) { return std::nullopt; }
    virtual bool canEditRowAtIndexPath(UITableView&, const NSIndexPath&) { return true; }
    virtual void commitEditingStyle(UITableView&, UITableViewCellEditingStyle, const NSIndexPath&) {}
    virtual std::vector<std::string> sectionIndexTitlesForTableView(UITableView&) { return {}; }
    virtual long sectionForSectionIndexTitle(UITableView&, const std::string& /*title*/, long index) { return index; }
};

// Optional methods: an empty optional or a null view means "not answered".
class UITableViewDelegate : public virtual UIScrollViewDelegate {
public:
    virtual std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) { return std::nullopt; }
    virtual std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) { return std::nullopt; }
    virtual std::optional<CGFloat> heightForFooterInSection(UITableView&, long) { return std::nullopt; }
    virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long) { return nullptr; }
    virtual std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long) { return nullptr; }
    virtual void willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>&, const NSIndexPath&) {}
    virtual void didEndDisplayingCell(UITableView&, const std::shared_ptr<UITableViewCell>&, const NSIndexPath&) {}
    virtual void willDisplayHeaderView(UITableView&, const std::shared_ptr<UIView>&, long) {}
    virtual void willDisplayFooterView(UITableView&, const std::shared_ptr<UIView>&, long) {}
    virtual bool shouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath&) { return true; }
    // Answers the row to select instead, or none to refuse.
    virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
    {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) {}
    virtual void didDeselectRowAtIndexPath(UITableView&, const NSIndexPath&) {}
    virtual std::optional<UITableViewCellEditingStyle> editingStyleForRowAtIndexPath(UITableView&, const NSIndexPath&)
    {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, const NSIndexPath&)
    {
        return std::nullopt;
    }
    virtual void accessoryButtonTappedForRowWithIndexPath(UITableView&, const NSIndexPath&) {}
};

class UITableView : public UIScrollView {
public:
    static constexpr CGFloat kDefaultRowHeight = 44;
    using CellFactory = std::function<std::shared_ptr<UITableViewCell>(const std::string& reuseIdentifier)>;

    // `initWithFrame:style:` on a new table of class T.
    template <class T = UITableView>
    static std::shared_ptr<T> withStyle(CGRect frame, UITableViewStyle style)
    {
        auto table = std::make_shared<T>();
        table->initWithFrame(frame, style);
        return table;
    }
    void initWithFrame(CGRect frame) override { initWithFrame(frame, UITableViewStylePlain); }
    virtual void initWithFrame(CGRect frame, UITableViewStyle style);

    UITableViewStyle style() const { return style_; }
    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);
    // The delegate is also the scroll view's delegate; its table methods are used when it is a
    // UITableViewDelegate.
    void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) override;
    std::shared_ptr<UITableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

    // ---- sizes and look
    CGFloat rowHeight = kDefaultRowHeight;
    CGFloat sectionHeaderHeight = 22;
    CGFloat sectionFooterHeight = 22;
    CGFloat estimatedRowHeight = 0;
    CGFloat estimatedSectionHeaderHeight = 0;
    CGFloat estimatedSectionFooterHeight = 0;
    UITableViewCellSeparatorStyle separatorStyle = UITableViewCellSeparatorStyleSingleLine;
    std::optional<UIColor> separatorColor = UIColor::colorWithWhite(0.78, 1);
    UIEdgeInsets separatorInset{0, 15, 0, 0};
    UIEdgeInsets layoutMargins{8, 8, 8, 8};
    std::optional<UIColor> sectionIndexColor;
    std::optional<UIColor> sectionIndexBackgroundColor;
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    bool allowsSelectionDuringEditing = false;

    std::shared_ptr<UIView> tableHeaderView() const { return tableHeaderView_; }
    // Takes the view's height at the time it is set (set it again after changing the height).
    void setTableHeaderView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIView> tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<UIView>& view);

    // ---- data
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void reloadSections(const std::set<long>& sections, UITableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void insertSections(const std::set<long>& sections, UITableViewRowAnimation animation);
    void deleteSections(const std::set<long>& sections, UITableViewRowAnimation animation);
    // endUpdates asks the heights again (a row's new height shows without a reload).
    void beginUpdates() {}
    void endUpdates();
    // The animation of the last row or section update, for tests.
    std::optional<UITableViewRowAnimation> lastRowAnimation;

    long numberOfSections();
    long numberOfRowsInSection(long section);

    // ---- reuse
    template <class T>
    void registerClassForCellReuseIdentifier(const std::string& identifier)
    {
        registerCellFactory(identifier, [](const std::string& id) {
            return UITableViewCell::withStyle<T>(UITableViewCellStyleDefault, id);
        });
    }
    // `registerNib:forCellReuseIdentifier:`: the loader builds the cell as its nib would (the
    // table then calls awakeFromNib and gives it the identifier).
    void registerNib(std::function<std::shared_ptr<UITableViewCell>()> loader, const std::string& identifier);
    // `registerNib:[UINib nibWithNibName:...]`: the first cell of the named interface file.
    void registerNibNamed(const std::string& nibName, const std::string& identifier);
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    // A cell from the identifier's pool, else a new one of the registered class, else null.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The same, sized for the row; null only when nothing is pooled or registered.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                       const NSIndexPath& indexPath);
    // A cell of class `Cell` from the identifier's pool, else a new one in the given style.
    template <class Cell>
    std::shared_ptr<Cell> dequeueOrMakeCell(const std::string& identifier,
                                            UITableViewCellStyle style = UITableViewCellStyleDefault)
    {
        if (auto reused = std::dynamic_pointer_cast<Cell>(dequeueReusableCellWithIdentifier(identifier))) return reused;
        return UITableViewCell::withStyle<Cell>(style, identifier);
    }
    template <class T>
    void registerClassForHeaderFooterViewReuseIdentifier(const std::string& identifier)
    {
        headerFactories_[identifier] = [](const std::string& id) {
            return UITableViewHeaderFooterView::withReuseIdentifier<T>(id);
        };
    }
    std::shared_ptr<UITableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);
    // Cells waiting in the pool of an identifier.
    std::size_t pooledCellCount(const std::string& identifier) const;

    // ---- lookups
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell);
    std::optional<NSIndexPath> indexPathForCell(const std::shared_ptr<UITableViewCell>& cell)
    {
        return cell ? indexPathForCell(*cell) : std::nullopt;
    }
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
    std::vector<NSIndexPath> indexPathsForRowsInRect(CGRect rect);
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);
    CGRect rectForSection(long section);
    CGRect rectForHeaderInSection(long section);
    CGRect rectForFooterInSection(long section);
    std::shared_ptr<UIView> headerViewForSection(long section);
    std::shared_ptr<UIView> footerViewForSection(long section);

    // ---- selection and scrolling
    void selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                              UITableViewScrollPosition scrollPosition);
    void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);
    std::optional<NSIndexPath> indexPathForSelectedRow() const;
    std::vector<NSIndexPath> indexPathsForSelectedRows() const;
    void scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position, bool animated);
    void scrollToNearestSelectedRowAtScrollPosition(UITableViewScrollPosition position, bool animated);

    // ---- editing
    bool editing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);
    // The delegate's style, else delete.
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(const NSIndexPath& indexPath);
    // The delegate's title, else "删除".
    std::string deleteConfirmationTitleForRowAtIndexPath(const NSIndexPath& indexPath);
    // The member confirmed the row's editing action (the swiped delete button): commits the style
    // through the data source when the row can be edited; returns whether it did.
    bool commitEditingForRowAtIndexPath(const NSIndexPath& indexPath);
    // Swipe to delete, for a table whose data source commits deletions: a leftward swipe over a
    // row it lets edit shows the red delete confirmation button at the row's right end; a tap on
    // it commits the row's editing style (commitEditingForRowAtIndexPath), a reload or another
    // swipe takes it away.
    void enableSwipeToDelete();
    std::shared_ptr<UIButton> deleteConfirmationButton() const { return deleteButton_; }
    void hideDeleteConfirmation();

    // ---- the section index
    // While the data source gives index titles, a strip of them stands at the table's right edge
    // over the visible rows, one entry a title, centred; a tap on an entry touches it.
    std::vector<std::string> sectionIndexTitles();
    // A touch on the index entry: scrolls to the section the data source names for it.
    void touchSectionIndexAtIndex(long index);
    // The strip's entries (empty while there is no index).
    std::vector<std::shared_ptr<UIButton>> sectionIndexEntries() const { return indexEntries_; }

    void layoutSubviews() override;

    // The cell's touch front (used by UITableViewCell).
    bool shouldHighlightByTouch(const UITableViewCell& cell);
    void selectCellByTouch(const UITableViewCell& cell);

protected:
    void didScroll() override;
    void boundsSizeChanged(CGSize oldSize) override;

private:
    void layoutSectionIndex();

    std::shared_ptr<UIButton> deleteButton_;
    std::shared_ptr<UIView> indexStrip_;
    std::vector<std::shared_ptr<UIButton>> indexEntries_;
    struct Section {
        long rows = 0;
        CGFloat top = 0;  // y of the header
        CGFloat headerHeight = 0;
        CGFloat footerHeight = 0;
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
        std::vector<CGFloat> rowTops;
        std::vector<CGFloat> rowHeights;
        CGFloat bottom() const
        {
            CGFloat rowsEnd = rowTops.empty() ? top + headerHeight : rowTops.back() + rowHeights.back();
            return rowsEnd + footerHeight;
        }
    };

    void ensureLoaded();
    void loadGeometry();
    void layoutCells();
    // Adds section `section`'s header (or footer) view at `frame` the first time the section shows:
    // the delegate's view, else a plain one for the section's title. False when a call out to the
    // delegate reloaded the table, which ends the layout pass.
    bool showSectionView(bool header, long section, CGRect frame, const std::shared_ptr<UITableViewDelegate>& d,
                         const std::function<bool()>& reloaded);
    void layoutNowIfNeeded();
    void recycle(const NSIndexPath& indexPath, const std::shared_ptr<UITableViewCell>& cell);
    void dropSupplementaryViews(std::optional<long> section);
    bool validIndexPath(const NSIndexPath& indexPath) const;
    CGFloat headerBottom() const;
    void setCellSelected(const NSIndexPath& indexPath, bool selected, bool animated);
    void remapRows(const std::function<std::optional<NSIndexPath>(const NSIndexPath&)>& map);
    void applyRowChange(const std::vector<long>& expectedRowCounts, bool sectionsChanged);
    CGPoint offsetForRect(CGRect rect, UITableViewScrollPosition position) const;
    CGFloat defaultHeaderHeight() const;
    CGFloat defaultFooterHeight() const;

    UITableViewStyle style_ = UITableViewStylePlain;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
    bool loaded_ = false;
    bool loading_ = false;
    bool editing_ = false;
    // Counts the geometry's reloads: a data source or delegate may reload the table from a call
    // made while the cells are laid out, which ends that pass (see layoutCells).
    std::uint64_t geometryGeneration_ = 0;
    std::vector<Section> sections_;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible_;
    std::map<long, std::shared_ptr<UIView>> headers_;
    std::map<long, std::shared_ptr<UIView>> footers_;
    std::set<NSIndexPath> selected_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> pools_;
    std::map<std::string, CellFactory> factories_;
    std::map<std::string, std::function<std::shared_ptr<UITableViewHeaderFooterView>(const std::string&)>> headerFactories_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewHeaderFooterView>>> headerPools_;
    std::shared_ptr<UIView> tableHeaderView_;
    std::shared_ptr<UIView> tableFooterView_;
    std::shared_ptr<UIView> backgroundView_;
    CGFloat tableHeaderHeight_ = 0;
    CGFloat tableFooterHeight_ = 0;
};
