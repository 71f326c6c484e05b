#pragma once
// The other rows of the older lists: the headline row with its type tag (TQSortCell), the album
// card (TQAtlasCell), the title over three thumbnails (TQAtlasForThreePictureCell), the live row
// (LiveCell), the self-measuring text row (NOPictureCell) and the album-channel card
// (NewsPhotosCell). Each takes a plain reply dictionary; the list owner picks the row and height.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class TQSortCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UIImageView> lineImageView;
    std::int64_t markInteger() const { return markInteger_; }
    void setMarkInteger(std::int64_t mark);
    std::string sortText() const;
    // The tag of a type: "普通" for any type without one of its own.
    static std::string tagOf(std::int64_t mark);

private:
    std::shared_ptr<UIImageView> sortBackgroundImageView_;
    std::shared_ptr<UILabel> sortLabel_;
    std::int64_t markInteger_ = 0;
};

class TQAtlasCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& album);
    void setIsReaded(bool readed);
    bool isReaded() const { return isReaded_; }
    std::shared_ptr<UIScrollView> imageViewScrollView;
    std::shared_ptr<UIImageView> newsImageView;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UIImageView> iconImageView;
    std::shared_ptr<UILabel> numberLabel;
    Json imageURLarray = Json::array();

private:
    bool isReaded_ = false;
};

class TQAtlasForThreePictureCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void loadDataForUpdate(const Json& rows, const NSIndexPath& indexPath);
    // Thumbnail k (0-based) from part k of "breviaryimges", placeholder in no-picture mode.
    void fillPictures(const std::string& breviaryimges, const std::string& placeholder);
    void setIsReaded(bool readed);
    bool isReaded() const { return isReaded_; }
    std::int64_t markInteger() const { return 10; }
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UIScrollView> pictureScrollView;
    std::shared_ptr<UIImageView> firstPictureImageView, secondPictureImageView, thirdPictureImageView;
    std::shared_ptr<UIImageView> lineImageView;

private:
    bool isReaded_ = false;
};

class LiveCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // 0 "begin", 2 "on-live", any other "over" (clock hidden).
    void setMarkImg(long code);
    void setCellUI(const Json& live);
    std::shared_ptr<UILabel> titleLab, contentLab, timeLabel, dayLabel;
    std::shared_ptr<UIImageView> markTextImg, markTimeImg;
    // "9:05" and "3/05" of a "yyyy-MM-dd HH:mm:ss" time; empty texts when unreadable.
    static std::pair<std::string, std::string> startTexts(const std::string& time);
};

class NOPictureCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& record);
    void refershCell1(const Json& record);
    std::shared_ptr<UILabel> titleLab();
    std::shared_ptr<UIImageView> imgView();
    std::shared_ptr<UILabel> addressLab();
    std::shared_ptr<UIView> lineView();
    double cellHeigh() const { return cellHeigh_; }

private:
    void placeLine(CGFloat y);
    std::shared_ptr<UILabel> titleLab_, addressLab_;
    std::shared_ptr<UIImageView> imgView_;
    std::shared_ptr<UIView> lineView_;
    double cellHeigh_ = 0;
};

class NewsPhotosCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "NewsPhotosCellID";
    static std::shared_ptr<NewsPhotosCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setImagesArrayUrl(const std::vector<std::string>& urls);
    void setTitleLabelString(const std::string& title);
    std::shared_ptr<UIImageView> photosImageView;
    std::shared_ptr<UILabel> titleLabel, tujiLabel;
    std::shared_ptr<UIView> whiteView;
    std::vector<std::string> imagesArrayUrl;
    std::string titleLabelString;
};

namespace nw::news::legacy {
// Offers TQNewsCell ("fill" "refersh" or "loadDataForUpdate"), NOPictureCell ("refershCell" or
// "refershCell1"), LiveCell and TQAtlasForThreePictureCell to other libraries' lists by class name.
void registerLegacyRows();
}  // namespace nw::news::legacy
