#pragma once
// Rows the order screens share; they hold no data of their own, their users fill the labels.
//
// - PayWayTableViewCell, made in code: a pay way's picture at the left, a select button at the
//   right and a "#EEEEEE" line at 43 points.
// - Rows from layout resources, each reused under its class name (`cellWithTableView` dequeues it
//   or loads the resource of that name and takes its last top-level object):
//   WMAdressCell      receiver, phone and address of the delivery, with the address pin, an
//                     arrow and the card's edge strip; `cellHeight` follows the address's lines.
//   WMNoDefaultCell   the hint to add an address (60 points), with an arrow.
//   freightCell       "运费" and the amount in `labFreght` (44 points).
//   RQSurePromptCell  the server's notice in `labPrompt`; `cellHeight` follows its lines.
//   WMSeNumCell       one line of an order's numbers and times in `labSeNum` (18 points).
// Fonts are larger on the large phones. The layout resources are registered on first use.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class PayWayTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kLineColour = "#EEEEEE";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIImageView> img_payWay;
    std::shared_ptr<UIButton> btn_select;
};

class WMAdressCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "WMAdressCell";
    static std::shared_ptr<WMAdressCell> cellWithTableView(UITableView& tableView,
                                                           const std::shared_ptr<void>& owner = nullptr);

    std::shared_ptr<UILabel> labName, labTel, labAdress;
    std::shared_ptr<UIImageView> imgPin, imgArrow, imgEdge;

    void awakeFromNib() override;
    void layoutSubviews() override;
    // At the screen's width: the bottom of the address + 10.
    CGFloat cellHeight();
};

class WMNoDefaultCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "WMNoDefaultCell";
    static constexpr const char* kHint = "您还没有收货地址，点击添加";
    static constexpr CGFloat kHeight = 60;
    static std::shared_ptr<WMNoDefaultCell> cellWithTableView(UITableView& tableView,
                                                              const std::shared_ptr<void>& owner = nullptr);
};

class freightCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "freightCell";
    static constexpr const char* kCaption = "运费";
    static constexpr CGFloat kHeight = 44;
    static std::shared_ptr<freightCell> cellWithTableView(UITableView& tableView,
                                                          const std::shared_ptr<void>& owner = nullptr);

    std::shared_ptr<UILabel> labFreght;
};

class RQSurePromptCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RQSurePromptCell";
    static std::shared_ptr<RQSurePromptCell> cellWithTableView(UITableView& tableView,
                                                               const std::shared_ptr<void>& owner = nullptr);

    std::shared_ptr<UILabel> labPrompt;

    void awakeFromNib() override;
    void layoutSubviews() override;
    // At the screen's width: the bottom of the notice + 10.
    CGFloat cellHeight();
};

class WMSeNumCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "WMSeNumCell";
    static constexpr CGFloat kHeight = 18;
    static std::shared_ptr<WMSeNumCell> cellWithTableView(UITableView& tableView,
                                                          const std::shared_ptr<void>& owner = nullptr);

    std::shared_ptr<UILabel> labSeNum;
};

namespace nw::orders {

// Registers the five rows' layout resources (once; later calls do nothing).
void registerOrderCells();

}  // namespace nw::orders
