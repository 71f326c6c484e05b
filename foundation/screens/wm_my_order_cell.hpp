#pragma once
// One goods entry of a mall order, 120 points high: picture, title, chosen options, "x2" and the
// price, and blocks each user switches on: a second price, a state mark, a refund mark, the buyer's message
// input ("给卖家留言:", with a "完成" bar), the message shown under the row ("留言：…", which sets
// `cellHeight`), the edit-mode delete button left of the content and the delete button at the top
// right (each tells the delegate's `btnClicked` which was tapped). Shared by the order
// confirmation, the order list and details, and the member's favourites; made from the layout
// resource "WMMyOrderCell" and reused under that name.
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_view.hpp"

class WMMyOrderCell : public BaseCell, public UITextViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "WMMyOrderCell";
    static constexpr CGFloat kHeight = 120;
    static constexpr const char* kPlaceholder = "给卖家留言:";

    // A queued cell of the table, or a new one from the layout resource.
    static std::shared_ptr<WMMyOrderCell> cellWithTableView(UITableView& tableView);

    // ---- the layout resource's views
    std::shared_ptr<UIImageView> imgView, imgLine;
    std::shared_ptr<UILabel> labTitle, labMark, labNum, labDiscout, labPrice, labState, labRefund;
    std::shared_ptr<UIView> priceView, StateView;
    std::shared_ptr<UIButton> btnDelete;

    // ---- built when loaded
    std::shared_ptr<UIButton> btnEdit;
    std::shared_ptr<UITextView> messageTextView;
    std::shared_ptr<UILabel> placeHolderLB;
    std::shared_ptr<UIView> msgView;
    std::shared_ptr<UILabel> labMsg;
    std::shared_ptr<UIImageView> imgMsg;
    double cellHeight = 0;

    void awakeFromNib() override;
    // Shows "留言：" and the text under the row and works out `cellHeight`; the caller shows msgView.
    void refershCellMsg(const std::string& text);
    void hideKeyboard();
    // A tap on the edit-mode button (`btnEdit`) or on the row's own delete button (`btnDelete`):
    // the delegate's `btnClicked` gets that button and the cell.
    void btnClickedForDeleteGoods();
    void btnClickedOnDelete();
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    // The title keeps clear of the second price while that shows (top right), and takes the row's
    // width when it does not.
    void layoutSubviews() override;

    // ---- UITextViewDelegate
    void textViewDidBeginEditing(UITextView& textView) override;

private:
    void tellDelegate(const std::shared_ptr<UIButton>& button);
};
