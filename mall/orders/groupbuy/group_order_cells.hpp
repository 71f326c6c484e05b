#pragma once
// The rows of the group-buy order pages, reused under their class names:
//   RQOrderCell, RQOrderCell1   a left and a right text (the order's number and state; the count
//                               and amount), 35 points
//   RQOrderCell3                the order's first line: picture, name, price, "x2", 90 points
//   RQOrderCell2                the order's buttons by state (orderButtons), 50 points; taps go to
//                               the delegate with the action of the state
//   RQGoodsInfoCell             the goods: picture, name, price and the market price struck
//                               through, and a mark for a refund in progress (`rightMark`)
//   RQOtherInfoCell             a caption and a value with an optional mark, or the quantity
//                               stepper of the order info (its limit is `maxNumber`)
// Fonts follow the screen class (large / medium / small).
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "mall/merchants/groupbuy/rq_buy_tool_view.hpp"
#include "mall/merchants/groupbuy/rq_goods_detail_model.hpp"
#include "mall/orders/groupbuy/group_order_records.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class RQOrderCell2;

class RQOrderCellDelegate {
public:
    virtual ~RQOrderCellDelegate() = default;
    virtual void orderCellClick(RQOrderCell2& cell, long orderType) = 0;
};

class RQOrderCell : public UITableViewCell {
public:
    static std::shared_ptr<RQOrderCell> cellWithTableView(UITableView& tableView);
    std::shared_ptr<UILabel> leftLab, rightLab;
};

class RQOrderCell1 : public UITableViewCell {
public:
    static std::shared_ptr<RQOrderCell1> cellWithTableView(UITableView& tableView);
    std::shared_ptr<UILabel> leftLab, rightLab;
};

class RQOrderCell3 : public UITableViewCell {
public:
    static std::shared_ptr<RQOrderCell3> cellWithTableView(UITableView& tableView);
    std::shared_ptr<UIImageView> photoView;
    std::shared_ptr<UILabel> titleLab, priceLab, countLab;
};

class RQOrderCell2 : public UITableViewCell {
public:
    static std::shared_ptr<RQOrderCell2> cellWithTableView(UITableView& tableView);
    std::shared_ptr<UIButton> button1, button2;
    std::weak_ptr<RQOrderCellDelegate> delegate;
    long state = 0;

    void refershCell(const RQOrderListModel& order);
    void Click1();
    void Click2();
};

class RQGoodsInfoCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 90;
    static std::shared_ptr<RQGoodsInfoCell> cellWithTableView(UITableView& tableView);
    std::shared_ptr<UIImageView> photoView;
    std::shared_ptr<UILabel> titleLab, sellLab, marketLab, rightMark;

    // The goods before ordering.
    void refershCellWithData(const RQGoodsDetailModel& goods);
    // The order under review: picture and name only.
    void refershCellWithCommetData(const RQOrderListModel& order);
    // The order on its state page.
    void refershCellWithCommetData1(const RQOrderListModel& order);

private:
    // The picture (`framed` on the state page), the name and, when given, the sale and the struck
    // market price; the refund mark hidden.
    void showLine(const std::string& picture, bool framed, const std::string& name,
                  const std::optional<std::pair<std::string, std::string>>& prices);
};

class RQOtherInfoCell;

class RQOtherInfoCellDelegate {
public:
    virtual ~RQOtherInfoCellDelegate() = default;
    virtual void addGoodsNumber(long /*number*/) {}
    virtual void cutGoodsNumber(long /*number*/) {}
};

class RQOtherInfoCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 44;
    static std::shared_ptr<RQOtherInfoCell> cellWithTableView(UITableView& tableView);
    std::shared_ptr<UILabel> letfLab, rightLab, markLab;
    std::weak_ptr<RQOtherInfoCellDelegate> delegate;
    long maxNumber = 0;

    std::shared_ptr<RQBuyToolView> buyToolView();
    // The order info: row 1 the stepper, others the bound phone.
    void refershCellWithData(const RQGoodsDetailModel& goods, long row);
    // The state page of an unpaid order, and of any other.
    void refershCellNoPayWithData(const RQOrderListModel& order, long row);
    void refershCellOtherWithData(const RQOrderListModel& order, long row);
    void addNumber();
    void cutNumber();
    long number() const;

private:
    void show(const std::string& caption, const std::string& value);
    std::shared_ptr<RQBuyToolView> buyToolView_;
};

namespace nw::groupbuy {
// An order row's goods picture, cut to its centred 10:7 band once loaded (the rows' picture views
// are 100 x 70). With `placeholder` "dingdan_moren" shows while it loads; a failed load shows it
// in any case.
void showGoodsPicture(const std::shared_ptr<UIImageView>& view, const std::string& url, bool placeholder);
}  // namespace nw::groupbuy
