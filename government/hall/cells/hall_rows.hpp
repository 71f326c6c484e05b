#pragma once
// The rows of the government hall (page 1 of the tab). Each is filled with `refershCell:` and then
// answers its height in `cellHeigh`, the bottom of its 1-point "#EEEEEE" separator; `heightFor`
// gives the same height from the record alone (no row filled, no picture asked for).
//
// AffairHallTopCell: a recommended institution news item: "title" (17/19 points), with a picture
// ("indeximg", width-scaled 80 x height-scaled 60 at W - 110) the title is cut to two lines at
// W - 130 and the institution line's mark sits on the picture's bottom; without one (an empty
// "indeximg") the title takes W - 20 and any number of lines, the institution line 8 under it.
//
// AffairHallMiddleCell: the strip "热门政务部门" (`topControl`, the owner's action) over a grid of
// the hot institutions, four a line: icon ("icon", ringed) and "name"; a tap on either calls
// `block` with the institution's index.
//
// AffairHallBottCell: an answered question: "title", then "filedname•classname    releasetime"
// (without the class and its dot when either name is empty) and the state tag "stateinfo"
// coloured by "state": 0 clear, 1 "009FE8", 2 "#ee0c00", 3 "8DC21F", any other white.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class AffairHallTopCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "affairHallTopCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& record);
    static CGFloat heightFor(const Json& record);

    std::shared_ptr<UILabel> titleLab, addressLab;
    std::shared_ptr<UIImageView> imgView, photoView;
    std::shared_ptr<UIView> lineView;
    double cellHeigh = 0;
};

class AffairHallMiddleCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "affairHallMiddleCell";
    static constexpr long kIconTagBase = 520, kNameTagBase = 1314;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // The whole list of hot institutions.
    void refershCell(const Json& records);
    static CGFloat heightFor(const Json& records);

    std::shared_ptr<UIControl> topControl;
    std::shared_ptr<UIView> bottomView, lineView;
    std::function<void(long index)> block;
    double cellHeigh = 0;

private:
    void itemTapped(long index);
};

class AffairHallBottCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "affairHallBottCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& record);
    static CGFloat heightFor(const Json& record);

    std::shared_ptr<UILabel> titleLab, addressLab, stateLab;
    std::shared_ptr<UIView> lineView;
    double cellHeigh = 0;
};
