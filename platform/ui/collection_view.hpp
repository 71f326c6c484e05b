/*
 * Declares the contracts between four parties: a layout that turns sections and items into
 * attribute records, a view that keeps the matching cells and supplementary views, a data source
 * that supplies content and a delegate that answers questions about it. The counts of the last
 * load are kept in the view, where the layout reads them back through its link to the view.
 * Factories and pools are keyed by kind and identifier, while views on screen are keyed by kind
 * and index path. The links to data source, delegate and owning view are weak, so something else
 * must keep those objects alive.
 */
#pragma once
// Collection views: items in sections placed by a layout, shown with cells and supplementary views
// (section headers and footers) that are registered by class and reused by identifier.
//
// The flow layout places each section's header, then its items in lines (rows when scrolling
// vertically, columns when scrolling horizontally) within the section inset, then its footer.
// Sizes, insets and spacings come from the delegate (UICollectionViewDelegateFlowLayout) where it
// answers, else from the layout's properties. A full line spreads its spare room evenly between
// its items; the last line of a section, and a line of one item, keep the minimum spacing from the
// start. Items are centred across the line.
//
// The view asks, on reloadData or the first layout: numberOfSectionsInCollectionView,
// numberOfItemsInSection, then (through the layout) the sizes; then, for what is on screen,
// viewForSupplementaryElementOfKind and cellForItemAtIndexPath + willDisplayCell in layout order.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/index_path.hpp"
#include "platform/ui/scroll_view.hpp"

// Declared ahead because cells and layouts hold weak pointers to it, and the data source and
// delegate take it by reference, before its full definition.
class UICollectionView;

// Inline gives these constants a single definition however many source files include the header.
inline const char* const UICollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const char* const UICollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

// Carries its own reuse identifier because pools are keyed by kind and identifier, whereas the key
// of a view on screen holds only its kind and index path.
class UICollectionReusableView : public UIView {
public:
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(const std::string& identifier) { reuseIdentifier_ = identifier; }
    // The base version resets nothing; a subclass clears here whatever it set for an earlier item.
    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
};

// One cell object can stand for different items over time, so the view keeps the selection by
// index path, apart from the flag held here.
class UICollectionViewCell : public UICollectionReusableView {
public:
    void initWithFrame(CGRect frame) override;
    std::shared_ptr<UIView> contentView() const { return contentView_; }
    bool selected() const { return selected_; }
    // The flag is private, so a subclass that overrides this to restyle itself has to call this
    // version for selected() to follow.
    virtual void setSelected(bool selected);
    bool highlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIView> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(const std::shared_ptr<UIView>& view);
    void layoutSubviews() override;

    // Null when the cell has no owner or the view is gone, so check the result before using it.
    std::shared_ptr<UICollectionView> collectionView() const { return owner_.lock(); }
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // Overridden to do nothing, so a moving finger neither changes the cell here nor reaches the
    // inherited handler.
    void touchesMoved(const UITouchSet&, const std::shared_ptr<UIEvent>&) override {}
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    // The view needs this to set owner_, which has no setter.
    friend class UICollectionView;
    void updateBackground();
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    // Weak because the view holds its cells strongly, in visible_ and the pools; a strong link
    // back would form a cycle and neither side would be freed.
    std::weak_ptr<UICollectionView> owner_;
    bool selected_ = false;
    bool highlighted_ = false;
};

// One element's placement, as handed from layout to view. Its kind and index path together form
// the key under which the view files the live object.
struct UICollectionViewLayoutAttributes {
    NSIndexPath indexPath;
    CGRect frame{};
    // Empty for a cell; the kind of a supplementary view.
    std::string representedElementKind;
    bool isCell() const { return representedElementKind.empty(); }
};

// The base computes nothing and reports a zero content size. A subclass fills the protected
// attributes_ and reaches the loaded counts and the delegate through collectionView().
class UICollectionViewLayout {
public:
    virtual ~UICollectionViewLayout() = default;
    virtual void prepareLayout() {}
    virtual CGSize collectionViewContentSize() const { return CGSizeZero; }
    // Both lookups are const, so the computing of frames belongs in prepareLayout and these work
    // from its results.
    virtual std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const;
    virtual std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& ip) const;
    // Only lowers a flag; nothing is recomputed or scheduled by this call. The flag is private to
    // this class and the view, so a subclass can't mark itself valid.
    void invalidateLayout() { valid_ = false; }
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }

protected:
    std::vector<UICollectionViewLayoutAttributes> attributes_;

private:
    friend class UICollectionView;
    // The view owns its layout through layout_, so the link back must be weak.
    std::weak_ptr<UICollectionView> collectionView_;
    // Starts false, so a new layout counts as stale until it has been prepared.
    bool valid_ = false;
};

enum UICollectionViewScrollDirection { UICollectionViewScrollDirectionVertical, UICollectionViewScrollDirectionHorizontal };

class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
    // These settings are plain fields, and writing one leaves the valid flag alone. After changing
    // a layout that was already prepared, call invalidateLayout.
    CGSize itemSize{50, 50};
    CGFloat minimumLineSpacing = 10;
    // A minimum, so the real gap can be wider. At the defaults five items need 5 * 50 + 4 * 10 =
    // 290 points and six need 350, so a line of 320 points has room for five.
    CGFloat minimumInteritemSpacing = 10;
    UIEdgeInsets sectionInset;
    CGSize headerReferenceSize;
    CGSize footerReferenceSize;
    UICollectionViewScrollDirection scrollDirection = UICollectionViewScrollDirectionVertical;

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override { return contentSize_; }

private:
    // Kept from prepareLayout because the const getter can't compute it; zero until then.
    CGSize contentSize_{};
};

// Only the item count and the cell must be supplied. A source that overrides nothing else has one
// section and gives null for any supplementary view.
class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual long numberOfItemsInSection(UICollectionView&, long section) = 0;
    virtual std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) = 0;
    virtual long numberOfSectionsInCollectionView(UICollectionView&) { return 1; }
    virtual std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView&,
                                                                                       const std::string& /*kind*/,
                                                                                       const NSIndexPath&)
    {
        return nullptr;
    }
};

// Virtual inheritance lets one object implement several delegate interfaces that share
// UIScrollViewDelegate and still hold a single such base, so converting to it stays unambiguous.
// Going back from that base needs dynamic_cast, as static_cast can't leave a virtual base.
class UICollectionViewDelegate : public virtual UIScrollViewDelegate {
public:
    // The defaults permit: without an override, items may be highlighted and selected.
    virtual bool shouldHighlightItemAtIndexPath(UICollectionView&, const NSIndexPath&) { return true; }
    virtual bool shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) { return true; }
    virtual void didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) {}
    virtual void didDeselectItemAtIndexPath(UICollectionView&, const NSIndexPath&) {}
    virtual void willDisplayCell(UICollectionView&, const std::shared_ptr<UICollectionViewCell>&, const NSIndexPath&) {}
    virtual void didEndDisplayingCell(UICollectionView&, const std::shared_ptr<UICollectionViewCell>&, const NSIndexPath&) {}
};

// Optional: an empty answer means the layout's own value.
class UICollectionViewDelegateFlowLayout : public virtual UICollectionViewDelegate {
public:
    // Nullopt and zero differ: a zero size is an answer and replaces the layout's itemSize.
    virtual std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, const NSIndexPath&)
    {
        return std::nullopt;
    }
    virtual std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long)
    {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long)
    {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long)
    {
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&, long)
    {
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView&, UICollectionViewLayout&, long)
    {
        return std::nullopt;
    }
};

// Separate bits, so that a vertical and a horizontal choice can be combined: Top | Left is 1 | 8 =
// 9. The methods take unsigned because or-ing two enumerators gives an integer, which C++ won't
// convert back to the enum by itself.
enum UICollectionViewScrollPosition : unsigned {
    UICollectionViewScrollPositionNone = 0,
    UICollectionViewScrollPositionTop = 1 << 0,
    UICollectionViewScrollPositionCenteredVertically = 1 << 1,
    UICollectionViewScrollPositionBottom = 1 << 2,
    UICollectionViewScrollPositionLeft = 1 << 3,
    UICollectionViewScrollPositionCenteredHorizontally = 1 << 4,
    UICollectionViewScrollPositionRight = 1 << 5,
};

class UICollectionView : public UIScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<UICollectionReusableView>()>;

    // `initWithFrame:collectionViewLayout:` on a new view of class T.
    template <class T = UICollectionView>
    static std::shared_ptr<T> withLayout(CGRect frame, const std::shared_ptr<UICollectionViewLayout>& layout)
    {
        // The object belongs to a shared_ptr before initWithFrame runs. In a constructor
        // shared_from_this wouldn't work yet, and virtual calls wouldn't reach the overrides of T.
        auto view = std::make_shared<T>();
        view->initWithFrame(frame, layout);
        return view;
    }
    // Makes a fresh flow layout for each view, since a layout links back to a single view.
    void initWithFrame(CGRect frame) override { initWithFrame(frame, std::make_shared<UICollectionViewFlowLayout>()); }
    virtual void initWithFrame(CGRect frame, const std::shared_ptr<UICollectionViewLayout>& layout);

    std::shared_ptr<UICollectionViewLayout> collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(const std::shared_ptr<UICollectionViewLayout>& layout);
    std::shared_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<UICollectionViewDataSource>& dataSource);
    // Overrides the scroll view's setter and so takes its wider type. The collection delegate is
    // held apart as its own weak pointer, because a plain scroll delegate need not be one.
    void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) override;
    std::shared_ptr<UICollectionViewDelegate> collectionDelegate() const { return collectionDelegate_.lock(); }
    std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<UIView>& view);
    // Plain fields: clearing one of them doesn't deselect what selected_ already holds.
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;

    // ---- registration and reuse
    template <class T>
    void registerClassForCellWithReuseIdentifier(const std::string& identifier)
    {
        // T must derive from UICollectionReusableView, or the lambda's result won't convert to the
        // factory's return type and the call won't compile.
        registerFactory("", identifier, [] { return UIView::make<T>(); });
    }
    template <class T>
    void registerClassForSupplementaryViewOfKind(const std::string& kind, const std::string& identifier)
    {
        registerFactory(kind, identifier, [] { return UIView::make<T>(); });
    }
    // `registerNib:`: the loader builds the view as its nib would (then awakeFromNib runs). A cell
    // kind of "" registers a cell.
    void registerNib(std::function<std::shared_ptr<UICollectionReusableView>()> loader, const std::string& kind,
                     const std::string& identifier);
    // The first view of the named interface file (a cell for kind "").
    void registerNibNamed(const std::string& nibName, const std::string& kind, const std::string& identifier);
    // The templated registrations end here. Since kind is part of the key, a cell and a header can
    // use the same identifier without a clash.
    void registerFactory(const std::string& kind, const std::string& identifier, CellFactory factory);
    // A pooled or new cell sized for the item; null when the identifier is not registered.
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                const NSIndexPath& indexPath);
    std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                    const std::string& identifier,
                                                                                    const NSIndexPath& indexPath);

    // ---- data
    void reloadData();
    // A set, so a section named twice counts once.
    void reloadSections(const std::set<long>& sections);
    void reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    // These two are not const, which leaves them free to load first. The layout has loadedSections
    // and loadedItems instead, which are const and only read counts_.
    long numberOfSections();
    long numberOfItemsInSection(long section);

    // ---- lookups
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath);
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell& cell);
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleItems();
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath);
    std::shared_ptr<UICollectionReusableView> supplementaryViewForElementKind(const std::string& kind,
                                                                             const NSIndexPath& indexPath);

    // ---- selection and scrolling
    void selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated, unsigned scrollPosition);
    void deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated);
    // Returns a copy in index path order, not in the order of selection, so a caller can deselect
    // items while looping over it.
    std::vector<NSIndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    void scrollToItemAtIndexPath(const NSIndexPath& indexPath, unsigned scrollPosition, bool animated);

    void layoutSubviews() override;
    // The cell's touch front.
    void selectCellByTouch(const UICollectionViewCell& cell);
    bool shouldHighlightByTouch(const UICollectionViewCell& cell);

    // Counts read at the last load; for the layout.
    long loadedSections() const { return long(counts_.size()); }
    long loadedItems(long section) const;

protected:
    void didScroll() override;
    void boundsSizeChanged(CGSize oldSize) override;

private:
    using Key = std::pair<std::string, NSIndexPath>;  // kind ("" for cells) and index path
    void ensureLoaded();
    void load();
    void layoutVisible();
    void layoutNowIfNeeded();
    void recycle(const Key& key, const std::shared_ptr<UICollectionReusableView>& view);
    std::shared_ptr<UICollectionReusableView> dequeue(const std::string& kind, const std::string& identifier);
    void setItemSelected(const NSIndexPath& indexPath, bool selected);

    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDataSource> dataSource_;
    std::weak_ptr<UICollectionViewDelegate> collectionDelegate_;
    std::shared_ptr<UIView> backgroundView_;
    // One entry for each section, so its size is also the section count.
    std::vector<long> counts_;
    bool loaded_ = false;
    // Loading calls out to the data source, which can call back into the view; this tells a load
    // under way from a finished one.
    bool loading_ = false;
    // Holds the shown views strongly; the map's order keeps each kind together, with index paths
    // ascending inside it.
    std::map<Key, std::shared_ptr<UICollectionReusableView>> visible_;
    std::map<std::pair<std::string, std::string>, CellFactory> factories_;
    // Keyed by kind and identifier, with a vector for each pair because several views can wait at
    // once.
    std::map<std::pair<std::string, std::string>, std::vector<std::shared_ptr<UICollectionReusableView>>> pools_;
    // Held apart from the cells, so an item can stay selected while no cell shows it.
    std::set<NSIndexPath> selected_;
};
