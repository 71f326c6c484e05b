#pragma once
// The news row of the channel lists (also used by related news, special topics and the search):
// one DOVuza in one of three layouts chosen by the item.
//
//   gallery      articletype 10: the title over two tiles (fewer than three pictures) or three
//   big picture  isbigimgmodal >= 1: the title over a full-width picture, mark, time and reads
//   thumbnail    otherwise: the picture at the left, title, mark, time and read count beside it
//
// Video items (articletype 9) show the play icon centred on their picture. `setModel` lays the row
// out at once, so `cellHeight` is valid right after it; `heightFor` gives the same height without a
// cell, for the lists' height callbacks. A title costs the lines the row gives it, whatever its
// length: two, or in the gallery (whose title label is as tall as its lines) at most ten.
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "news/home/news_records.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class DOVuzaCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "news_cell_identifier_qj";

    static std::shared_ptr<DOVuzaCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    void setModel(const std::shared_ptr<DOVuza>& model);
    const std::shared_ptr<DOVuza>& model() const { return model_; }
    CGFloat cellHeight() const { return cellHeight_; }
    // The height the row takes for `item` on this screen.
    static CGFloat heightFor(const DOVuza& item);

    std::shared_ptr<UIImageView> imgViewBreviary, imgViewBreviarySub1, imgViewBreviarySub2;
    std::shared_ptr<UILabel> lblTitle, lblMark, lblTime, lblLook;
    std::shared_ptr<UIImageView> imgViewLook, playView;
    std::shared_ptr<UIView> lineView;

private:
    void layoutThumbnail();
    void layoutBigPicture();
    void layoutGallery(std::size_t pictureCount);
    // Time and read count on the line at y, starting after the mark (or at x when it has none).
    void layoutTimeAndCount(CGFloat x, CGFloat y);

    std::shared_ptr<DOVuza> model_;
    CGFloat cellHeight_ = 0;
};
