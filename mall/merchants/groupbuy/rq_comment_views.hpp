#pragma once
// The views the newer review screens share:
//
//   RQCommentCell    one review: avatar, the reviewer's name (or "匿名用户"), stars, time, text, the
//                    goods name and up to four square pictures; a picture opens the photo browser
//                    on all of the review's pictures. Its height follows what it shows.
//   RQGoodsHeadView  the grey score header: type 0 a title only ("2店通用"); other types "总评价： ",
//                    the stars and "4.5分"; `commnet` turns it into the rating input ("评分：").
//   RQLastView       the end-of-list footer "已经是最后一条" between two short lines.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mall/merchants/groupbuy/rq_comment_model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "ui-kit/controls/star_views.hpp"

class UITableView;

class RQGoodsHeadView : public UIView {
public:
    static std::shared_ptr<RQGoodsHeadView> make(CGRect frame, long type);

    std::shared_ptr<UILabel> titleLab, commentLab;
    std::shared_ptr<RQStarView> starView;
    double starNumber = 0;
    std::function<void(long)> blcok;

    // Lights the whole stars of the score and shows it as "%0.1f分".
    void setStarNumber(double score);
    void setAddressString(const std::string& text);
    // The rating-input look: "评分：", the stars, no score text.
    void commnet();

private:
    void build(long type);
    void placeStars();
    long type_ = 0;
};

class RQLastView : public UIView {
public:
    static constexpr const char* kText = "已经是最后一条";
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UIView> leftLine, rightLine;
};

class RQCommentCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQCommentCell";
    static constexpr std::size_t kPictureViews = 4;
    static std::shared_ptr<RQCommentCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCellWithData(const RQCommentModel& review);
    // The height of the row as filled, at the screen's width.
    CGFloat cellHeight();
    // Opens the photo browser on every picture of the review, at the index.
    void showImageView(long index);

    std::shared_ptr<UIImageView> headImgView;
    std::shared_ptr<UILabel> goodsNameLab, timeLab, titleLab, nameLab;
    std::shared_ptr<RQStarView> starView;
    std::vector<std::shared_ptr<UIImageView>> imgViews;
    std::vector<std::string> images;
    std::string goodsName;
    CGFloat topimgView = 2;

    void layoutSubviews() override;
};
