#pragma once
// The rows of the gold mall home: the member row with the gold, the family gold and the sign-in
// button (`GoldMallCell`), the banner (`ScrollImageTableViewCell`), the column strip
// (`TitleColumnView`) and the goods row of two tiles (`HHCell` of two `HHCellView`s). They show
// what they are given and report taps upwards; the screen acts.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/session/member_session.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "ui-kit/carousels/picture_carousel.hpp"

// The member: avatar, nickname, gold, the family badge and gold (the screen shows and fills those),
// and the sign-in button, greyed and inert once "isSigned" is 1.
class GoldMallCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 80;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const TQUser& user);

    std::shared_ptr<UIImageView> photoImgView, money, mainImageView, mainMoneyImageView;
    std::shared_ptr<UILabel> nameLab, moneyLab, mainMoneyLabel;
    std::shared_ptr<UIButton> clickedBtn;
    std::function<void(const std::shared_ptr<UIButton>&)> myBlock;
};

// The banner row: given the whole "get.ad.list" reply; a reply without records is ignored. A tap
// posts "GoldMallScrollImageClick" with "clickLink" and "isshowhead" of the record.
class ScrollImageTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "ScrollImageTableViewCell";
    static constexpr const char* kClickNotification = "GoldMallScrollImageClick";
    static std::shared_ptr<ScrollImageTableViewCell> cellWithTableView(UITableView& tableView);
    // 160 points on screens up to 480 points high, else 160 × width / 320.
    static CGFloat rowHeight();
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setAdReceiveDic(const Json& reply);

    Json adReceiveDic = Json::object();
    std::shared_ptr<nw::PictureCarousel> carousel;
    std::shared_ptr<UILabel> titleLabel;

private:
    void showCaption(long index);
};

// The two columns "个人金币兑换" and "家庭金币兑换": the selected one red and underlined.
class TitleColumnView : public UIView {
public:
    static constexpr CGFloat kHeight = 45;
    void setColumnArray(const std::vector<std::string>& columns);
    // Marks a column without reporting it.
    void selectTitle(long index);
    long selected() const { return selected_; }
    std::function<void(long index)> TitleSelected;

private:
    void mark(long index);
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::shared_ptr<UIView>> lines_;
    long selected_ = 0;
};

// One tile: picture, name, gold icon (or the family-gold icon) and price.
class HHCellView : public UIControl {
public:
    void initWithFrame(CGRect frame) override;
    void model(const Json& record, bool family);
    // 73 + 3/4 × (width − 20).
    static CGFloat heightFor(CGFloat width);

    std::shared_ptr<UIImageView> photoView, money, mainView;
    std::shared_ptr<UILabel> titleLabel, moneyLab;
};

// A row of two goods: records 2r and 2r + 1 (the left alone at the end of an odd list).
class HHCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "HHCell";
    // The records of row `row` in a list of `count`: the index of the first and how many (0 to 2).
    static std::pair<std::size_t, std::size_t> rowRecords(std::size_t count, std::size_t row);
    // ceil(count / 2).
    static long rowCount(std::size_t count);
    static CGFloat cellHight();

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void dataArray(const Json& records, long row, bool family);

    std::shared_ptr<HHCellView> FirstView, SecondView;
    std::function<void(long tile)> block;
};
