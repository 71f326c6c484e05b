#pragma once
// Where every part of one post row stands and how tall the row is, computed once when the post is
// set (lists read cellHeight without measuring again). Set limitHeight first: above 0 the text is
// cut to that many lines (the feed takes 6), 0 shows it whole up to kWholeTextLines lines (the
// detail page: as far as anyone reads, while a text of any length costs no more than that).
#include <cstddef>
#include <memory>

#include "community/posts/models/show_records.hpp"
#include "platform/graphics/geometry.hpp"

class QJShmFrameModel {
public:
    static constexpr int kWholeTextLines = 1000;

    std::shared_ptr<QJShmShowme> model() const { return model_; }
    // Stores the post and computes every frame for the screen's width.
    void setModel(const std::shared_ptr<QJShmShowme>& model);
    // The same for a given width (tests and lists narrower than the screen).
    void setModel(const std::shared_ptr<QJShmShowme>& model, CGFloat width);

    double cellHeight = 0, cellWidth = 0, limitHeight = 0;
    // How much of the post's text (UTF-16 units) its cut lines hold, one line past those shown: the
    // row needs no more of it. The largest value when the text is shown whole.
    std::size_t contentUnits = static_cast<std::size_t>(-1);
    CGRect iconFrame{}, nameFrame{}, menuFrame{}, topFrame{}, contentFrame{}, picFrame{}, timeFrame{}, supportFrame{},
        commentFrame{};

private:
    std::shared_ptr<QJShmShowme> model_;
};
