/*
 * Lays out service pictures four to a row, in two forms: a row with a title and a fixed set of
 * tiles, and a row whose tiles are rebuilt for whatever list it is given. Both make their tiles
 * through serviceTile, which ties a tile to its position, and both use that position as the index
 * into datas_ when a tap arrives. Tiles and records must therefore keep the same order. Tile size
 * follows the row's width, while the row heights follow the screen.
 */
#include "community/square/discover/cells/qj_dis_service_cell.hpp"

#include "community/posts/cells/show_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
constexpr const char* kServiceRule = "#F4F4F4";
constexpr const char* kServicePlaceholder = "list_default";
constexpr const char* kServiceMore = "more";
constexpr CGFloat kServiceHeader = 40, kServiceTileRow = 80;

std::shared_ptr<UIView> serviceRule()
{
    auto rule = UIView::make<UIView>();
    rule->setBackgroundColor(UIColor::colorWithHexString(kServiceRule));
    return rule;
}

// Makes a tile whose tap calls itemDidClick on the cell with the given tag. It works for any cell
// class that has such a method and sharedAs. The tag is fixed when the tile is made, so a tile
// must not be moved to another position later. The caller adds the tile to a view.
template <class Cell>
std::shared_ptr<UIImageView> serviceTile(Cell& cell, long tag)
{
    auto tile = UIView::make<UIImageView>();
    // UIKit image views ignore touches by default, so without this the recognizer would not fire.
    tile->userInteractionEnabled = true;
    tile->tag = tag;
    // The cell owns the tile, so the handler is given a weak pointer and does not keep the cell
    // alive.
    std::weak_ptr<Cell> weak = cell.template sharedAs<Cell>();
    tile->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        cell.shared_from_this(), "itemDidClick:", nw::weakCall(weak, &Cell::itemDidClick, tag)));
    return tile;
}
}  // namespace

// ---- QJDisServiceCell

std::shared_ptr<QJDisServiceCell> QJDisServiceCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJDisServiceCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

// The fixed 10 is the band at the bottom. A 568 point screen gives 200 + 10 = 210, and a 667 point
// one about 244.9.
CGFloat QJDisServiceCell::rowHeight()
{
    const CGFloat H = nw::posts::screenH();
    return H <= 480 ? 210 : 200 * H / 568 + 10;
}

void QJDisServiceCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    headerView = UIView::make<QJDisCellHeader>();
    headerView->setTitle(kTitle);
    addSubview(headerView);
    for (long tag = 0; tag < kTileCount; ++tag) {
        tiles.push_back(serviceTile(*this, tag));
        contentView()->addSubview(tiles.back());
    }
    for (int index = 0; index < 2; ++index) {
        line1.push_back(serviceRule());
        addSubview(line1.back());
    }
    for (int index = 0; index < 3; ++index) {
        line2.push_back(serviceRule());
        addSubview(line2.back());
    }
    sepView = serviceRule();
    addSubview(sepView);
}

void QJDisServiceCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    const CGFloat h = nw::posts::scaledH(kServiceHeader), c = W / 4;
    headerView->setFrame(CGRectMake(0, 0, W, h));
    contentView()->setBackgroundColor(UIColor::whiteColor());
    // The remainder picks the column and the quotient the row. With a 40 point header and 80 point
    // tiles, tile 5 lands at (80, 120).
    for (std::size_t index = 0; index < tiles.size(); ++index)
        tiles[index]->setFrame(CGRectMake((index % 4) * c, h + (index / 4) * c, c, c));
    // The first rule lies right under the header and the second between the two tile rows: 40 and
    // 120 with the sizes above.
    for (std::size_t k = 0; k < line1.size(); ++k) line1[k]->setFrame(CGRectMake(0, h + k * c, W, 1));
    for (std::size_t k = 0; k < line2.size(); ++k) line2[k]->setFrame(CGRectMake((k + 1) * c, h, 1, H - h));
    sepView->setFrame(CGRectMake(0, H - 10, W, 10));
}

void QJDisServiceCell::setDatas(const std::vector<std::shared_ptr<QJDisPlugin>>& datas)
{
    datas_ = datas;
    // The slot at kMoreTile shows the app's own picture, so a record at that index is kept in
    // datas_ but not displayed. The picture is set only when the list reaches that far.
    for (std::size_t index = 0; index < datas_.size() && index < tiles.size(); ++index) {
        if (static_cast<long>(index) == kMoreTile)
            tiles[index]->setImage(UIImage::imageNamed(kServiceMore));
        else
            nw::showWebPicture(tiles[index], datas_[index]->icon, kServicePlaceholder);
    }
}

// Null tells the listener that the kMoreTile slot was tapped, so listeners must be ready for it.
// That case comes before the range check and thus works with a short or empty list, while a tap on
// another tile without a record is dropped.
void QJDisServiceCell::itemDidClick(long tag)
{
    auto listener = delegate.lock();
    if (!listener) return;
    if (tag == kMoreTile) return listener->disServiceCellItemDidClick(nullptr);
    if (tag < 0 || tag >= static_cast<long>(datas_.size())) return;
    listener->disServiceCellItemDidClick(datas_[static_cast<std::size_t>(tag)]);
}

// ---- QJDisServiceFullCell

std::shared_ptr<QJDisServiceFullCell> QJDisServiceFullCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJDisServiceFullCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

// Adding 3 before the division rounds up to whole rows: 0 services give 0 rows, 8 give 2 and 9
// give 3, or 240 points with 80 point rows.
CGFloat QJDisServiceFullCell::rowHeight(std::size_t count)
{
    return static_cast<CGFloat>((count + 3) / 4) * nw::posts::scaledH(kServiceTileRow);
}

// Tiles and rules are not made here because their number depends on the list; setDatas makes them.
void QJDisServiceFullCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
}

void QJDisServiceFullCell::setDatas(const std::vector<std::shared_ptr<QJDisPlugin>>& datas)
{
    // The old views must leave their superviews before the vectors are cleared. Clearing alone
    // would drop only this cell's references and leave the old tiles on screen under the new ones.
    for (const auto& view : tiles) view->removeFromSuperview();
    for (const auto& view : line1) view->removeFromSuperview();
    for (const auto& view : line2) view->removeFromSuperview();
    tiles.clear();
    line1.clear();
    line2.clear();
    datas_ = datas;
    const std::size_t n = datas_.size();
    for (std::size_t index = 0; index < n; ++index) {
        tiles.push_back(serviceTile(*this, static_cast<long>(index)));
        nw::showWebPicture(tiles.back(), datas_[index]->icon, kServicePlaceholder);
        contentView()->addSubview(tiles.back());
    }
    // One rule goes below each full row of four, so 9 services get two, and an unfinished last row
    // gets none.
    for (std::size_t k = 0; k < n / 4; ++k) {
        line1.push_back(serviceRule());
        addSubview(line1.back());
    }
    if (n >= 1)
        for (int k = 0; k < 3; ++k) {
            line2.push_back(serviceRule());
            addSubview(line2.back());
        }
    // The new views have no frames yet, and a row that keeps its size would not be laid out again
    // without this request.
    setNeedsLayout();
}

void QJDisServiceFullCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height, c = W / 4;
    contentView()->setBackgroundColor(UIColor::whiteColor());
    for (std::size_t index = 0; index < tiles.size(); ++index)
        tiles[index]->setFrame(CGRectMake((index % 4) * c, (index / 4) * c, c, c));
    for (std::size_t k = 0; k < line1.size(); ++k) line1[k]->setFrame(CGRectMake(0, (k + 1) * c, W, 1));
    // The vertical rules run the full height, so they also divide the empty places of an
    // unfinished last row.
    for (std::size_t k = 0; k < line2.size(); ++k) line2[k]->setFrame(CGRectMake((k + 1) * c, 0, 1, H));
}

// Unlike QJDisServiceCell, this row has no special slot: a tag within the list reports its record,
// and anything else is ignored.
void QJDisServiceFullCell::itemDidClick(long tag)
{
    auto listener = delegate.lock();
    if (!listener || tag < 0 || tag >= static_cast<long>(datas_.size())) return;
    listener->disServiceFullCellItemDidClick(datas_[static_cast<std::size_t>(tag)]);
}
