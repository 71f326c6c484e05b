/*
 * Fills a table with the reader's catalogue entries and answers a choice through backBlock. The
 * rows are not copied here: the count, the cell texts and the chosen entry are read from the
 * reader's epubCatalogs when needed, through a weak pointer that is locked anew in each method, so
 * a reader that is gone gives an empty list. viewDidLoad builds the views without frames,
 * viewWillLayoutSubviews places them, and a delayed refreshSelectRow then marks the current
 * chapter. Both ways out, a chosen row and the back button, go through backBlock, and what it does
 * with the screen is its owner's business.
 */
#include "reader/viewer/epub_page_catalog_view_controller.hpp"

#include <algorithm>

#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "reader/viewer/epub_screen_parts.hpp"

namespace {

constexpr CGFloat kCatalogFootHeight = 44;
constexpr CGFloat kCatalogTitleInset = 60;
constexpr CGFloat kCatalogBackWidth = 60;
constexpr CGFloat kCatalogBackHeight = 40;
constexpr CGFloat kCatalogBackTop = 2;
// The selected entry's background, behind its white text.
const UIColor kCatalogSelected = UIColor::colorWithRGB(0x2f7fd8);

}  // namespace

// ---- UIViewController

void EPUBPageCatalogViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    headView = nw::reader::blackBar();
    lbTitle = nw::reader::headTitle("");
    headView->addSubview(lbTitle);
    contentView = UIView::make<UIView>();
    tableView = UITableView::withStyle<UITableView>(CGRectZero, UITableViewStylePlain);
    tableView->setDataSource(self<EPUBPageCatalogViewController>());
    tableView->setDelegate(self<EPUBPageCatalogViewController>());
    contentView->addSubview(tableView);
    footView = nw::reader::blackBar();
    btnBack = nw::reader::barButton(nw::reader::kChildBackTitle, nw::reader::kChildBackTag, 14);
    // The button's action and the delayed call below get a weak pointer, so neither becomes an
    // owner that keeps the screen alive after it has closed.
    std::weak_ptr<EPUBPageCatalogViewController> weak = self<EPUBPageCatalogViewController>();
    btnBack->addTarget(shared_from_this(), "btnClick:",
                       nw::weakCall(weak, &EPUBPageCatalogViewController::btnClick, nw::reader::kChildBackTag),
                       UIControlEventTouchUpInside);
    footView->addSubview(btnBack);
    view()->addSubview(headView);
    view()->addSubview(contentView);
    view()->addSubview(footView);
    auto reader = epubVC.lock();
    if (reader && reader->epubInfo.is_object()) {
        const Json title = reader->epubInfo.value("dc:title", Json());
        if (title.is_string()) lbTitle->setText(title.get<std::string>());
    }
    // The table was made with an empty frame and gets its size in viewWillLayoutSubviews.
    // Scrolling a row to the middle needs that size, so the selection waits instead of running
    // here.
    dispatch_after(kSelectAfter, dispatch_get_main_queue(),
                   nw::weakCall(weak, &EPUBPageCatalogViewController::refreshSelectRow));
}

void EPUBPageCatalogViewController::viewWillLayoutSubviews()
{
    const CGSize size = view()->bounds().size;
    // headView stands for all the views: it is null until viewDidLoad has run, and a layout pass
    // before that has nothing to place.
    if (size.width < 1 || size.height < 1 || !headView) return;
    const CGFloat w = size.width;
    const CGFloat head = nw::reader::kChildHeadHeight;
    headView->setFrame(CGRectMake(0, 0, w, head));
    lbTitle->setFrame(CGRectMake(kCatalogTitleInset, 20, w - 2 * kCatalogTitleInset, head - 20));
    footView->setFrame(CGRectMake(0, size.height - kCatalogFootHeight, w, kCatalogFootHeight));
    // The button is centred: in a width of 320 it starts at (320 - 60) / 2 = 130. The content
    // above takes what the two bars leave, never less than zero.
    btnBack->setFrame(CGRectMake((w - kCatalogBackWidth) / 2, kCatalogBackTop, kCatalogBackWidth, kCatalogBackHeight));
    contentView->setFrame(CGRectMake(0, head, w, std::max<CGFloat>(0, size.height - head - kCatalogFootHeight)));
    tableView->setFrame(contentView->bounds());
}

// ---- UITableViewDataSource, UITableViewDelegate

long EPUBPageCatalogViewController::numberOfRowsInSection(UITableView&, long)
{
    auto reader = epubVC.lock();
    return reader && reader->epubCatalogs.is_array() ? static_cast<long>(reader->epubCatalogs.size()) : 0;
}

std::shared_ptr<UITableViewCell> EPUBPageCatalogViewController::cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleValue1, "Cell");
        // The selected background is made once per new cell and stays with it on reuse, while the
        // font and the text are set again for the row on every call.
        auto selected = UIView::make<UIView>();
        selected->setBackgroundColor(kCatalogSelected);
        cell->setSelectedBackgroundView(selected);
    }
    cell->textLabel()->font = UIFont::boldSystemFontOfSize(14);
    auto reader = epubVC.lock();
    if (reader && path.row >= 0 && static_cast<std::size_t>(path.row) < reader->epubCatalogs.size())
        cell->textLabel()->setText(reader->epubCatalogs[static_cast<std::size_t>(path.row)].value("text", ""));
    return cell;
}

void EPUBPageCatalogViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    auto reader = epubVC.lock();
    if (!reader || path.row < 0 || static_cast<std::size_t>(path.row) >= reader->epubCatalogs.size()) return;
    const auto chapter = reader->pageRefIndexWithCatalogItem(reader->epubCatalogs[static_cast<std::size_t>(path.row)]);
    // The chapter number travels as a decimal string, so chapter 3 is answered as {"pageRefIndex":
    // "3"}.
    if (backBlock) backBlock({{"pageRefIndex", std::to_string(chapter)}});
}

// ---- the catalogue's own

void EPUBPageCatalogViewController::refreshSelectRow()
{
    auto reader = epubVC.lock();
    if (!reader) return;
    auto item = reader->catalogWithPageRef(reader->currentPageRefIndex);
    if (!item) return;
    // The reader returns the entry itself and not its row, so the row is found by comparing whole
    // entries. Of two equal entries the first is selected.
    for (std::size_t row = 0; row < reader->epubCatalogs.size(); ++row) {
        if (reader->epubCatalogs[row] != *item) continue;
        tableView->selectRowAtIndexPath(NSIndexPath::indexPathForRow(static_cast<long>(row), 0), true,
                                        UITableViewScrollPositionMiddle);
        return;
    }
}

void EPUBPageCatalogViewController::btnClick(long tag)
{
    // A null answer tells the owner that nothing was chosen.
    if (tag == nw::reader::kChildBackTag && backBlock) backBlock(Json());
}
