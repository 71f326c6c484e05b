#pragma once
// The older news row: thumbnail on the left, a two-line title beside it, a shortened summary, the
// row's own article-type mark, the "M-d " date and the read count with its eye icon. The title size
// follows the member's "font_type"; no-picture mode leaves the thumbnail on "list_default". The
// older news home, its column lists and other subsystems' lists (special topics, interaction,
// search) use it. `TQADNewsCell` is the same row with the news-list ad carousel under it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class HBadView;

class TQNewsCell : public UITableViewCell {
public:
    static constexpr CGFloat kTitleCap = 48.5;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIImageView> imageView_TQ;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UILabel> contentLabel;
    std::shared_ptr<UIImageView> markImageView;
    std::shared_ptr<UILabel> timeLabe;
    std::shared_ptr<UIImageView> lineImageView;
    std::shared_ptr<UILabel> readNumLab();
    std::shared_ptr<UIImageView> readImg();

    std::int64_t markInteger() const { return markInteger_; }
    bool isReaded() const { return isReaded_; }

    // Fills title (at the member's size), count, summary, mark, time and thumbnail.
    void refersh(const Json& row);
    // Fills title, summary with "...", mark, thumbnail and read mark from rows[indexPath.row].
    void loadDataForUpdate(const Json& rows, const NSIndexPath& indexPath);
    void setMarkInteger(std::int64_t mark);
    void setIsReaded(bool readed);
    static std::string shortTime(const std::string& time);

    // The title size "font_type" gives on this screen.
    static CGFloat titleFontSize();
    // The summary's cut: S(28) rounded up.
    static std::size_t summaryLimit();
    // The mark image of a type ("" for none).
    static std::string markImageName(std::int64_t mark);

private:
    std::shared_ptr<UILabel> readNumLab_;
    std::shared_ptr<UIImageView> readImg_;
    std::int64_t markInteger_ = 0;
    bool isReaded_ = false;
};

class TQADNewsCell : public TQNewsCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // The dictionary may be missing: nothing changes then.
    void refershOptional(const Json* row)
    {
        if (row && row->is_object()) refersh(*row);
    }
    std::shared_ptr<HBadView> adVie();

private:
    std::shared_ptr<HBadView> adVie_;
};
