/*
 * Lays out and fills two kinds of table row. CommandCell joins the titles into one label, measures
 * the wrapped text and moves its line to fit, so its height is meaningful after refershUI has run
 * and not before. RecommendGoodsCell makes its three RecommendView tiles once and afterwards fills
 * or hides them. A tap on a tile travels through the cell to its delegate, together with the
 * tile's position.
 */
#include "mall/merchants/legacy/cells/merchant_page_cells.hpp"

#include "foundation/tools/unit.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::merchants;
using nw::description;
using nw::doubleValue;
using nw::integerValue;

namespace {


}  // namespace

// ---- CommandCell

void CommandCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    titleLab = UIView::make<UILabel>(CGRectMake(10, 5, merchantScreenWidth() - 20, 20));
    titleLab->font = UIFont::systemFontOfSize(14);
    titleLab->numberOfLines = 0;
    contentView()->addSubview(titleLab);
    lineView = UIView::make(CGRectMake(0, 43, 320, 1));
    lineView->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    contentView()->addSubview(lineView);
}

void CommandCell::refershUI(const std::vector<Json>& records)
{
    std::string text;
    for (const auto& record : records) text += "   " + textOf(record, "title");
    titleLab->setText(text);
    // The text is measured 10 points narrower than the label is drawn, so the drawn text needs no
    // more lines than the height allows.
    const CGFloat height = Unit::heightWithString(text, titleLab->font, merchantScreenWidth() - 20);
    titleLab->setFrame(CGRectMake(10, 5, merchantScreenWidth() - 10, height));
    // The line takes the last point of the row: a text 34 points high puts it at y 43 in a row of
    // 44.
    lineView->setFrame(CGRectMake(0, 5 + height + 4, merchantScreenWidth(), 1));
    cellHiegh_ = 5 + height + 5;
}

// ---- RecommendView

void RecommendView::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    photoView = UIView::make<UIImageView>(CGRectMake(4, 10, 96, 60));
    photoView->setBackgroundColor(UIColor::clearColor());
    photoView->contentMode = UIViewContentModeScaleAspectFill;
    photoView->setClipsToBounds(true);
    addSubview(photoView);
    titleLabel = UIView::make<UILabel>(CGRectMake(4, 80, 96, 15));
    titleLabel->font = UIFont::systemFontOfSize(14);
    titleLabel->setBackgroundColor(UIColor::clearColor());
    // Stands in until setDataDictionary writes the record's title.
    titleLabel->setText("酸菜鱼");
    addSubview(titleLabel);
}

void RecommendView::setDataDictionary(const Json& record)
{
    nw::showWebPicture(photoView, textOf(record, "img"), "gallery_list_default");
    titleLabel->setText(textOf(record, "title"));
}

// ---- RecommendGoodsCell

void RecommendGoodsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(UIColor::whiteColor());
    // Tiles 100 points wide start at these positions, which leaves 2 points between neighbours: 6
    // to 106, 108 to 208, 210 to 310.
    const CGFloat xs[] = {6, 108, 210};
    std::shared_ptr<RecommendView>* tiles[] = {&firstView, &secondView, &thirdView};
    for (long i = 0; i < 3; ++i) {
        auto tile = UIView::make<RecommendView>(CGRectMake(xs[i], 0, 100, 102));
        // The cell owns the tile and the tile holds this handler, so strong captures would form a
        // cycle that keeps both alive. A tap after either has gone, or without a delegate, does
        // nothing.
        std::weak_ptr<RecommendGoodsCell> weak = sharedAs<RecommendGoodsCell>();
        std::weak_ptr<RecommendView> weakTile = tile;
        tile->addTarget(
            nullptr, "tileTapped",
            [weak, weakTile, i](const std::shared_ptr<UIControl>&) {
                auto self = weak.lock();
                auto shown = weakTile.lock();
                if (!self || !shown) return;
                if (auto listener = self->delegate.lock()) listener->detaliPhoto(*self, i, *shown);
            },
            UIControlEventTouchUpInside);
        contentView()->addSubview(tile);
        *tiles[i] = tile;
    }
}

void RecommendGoodsCell::refershCellUI(const std::vector<Json>& records)
{
    if (records.empty() || records.size() > 3) return;
    const std::shared_ptr<RecommendView> tiles[] = {firstView, secondView, thirdView};
    for (std::size_t i = 0; i < 3; ++i) {
        // Visibility is set both ways because the row may be reused: two records hide the third
        // tile, and a later fill with three shows it again.
        tiles[i]->setHidden(i >= records.size());
        if (i < records.size()) tiles[i]->setDataDictionary(records[i]);
    }
}
