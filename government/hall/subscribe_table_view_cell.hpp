#pragma once
// The row of a media account or an institution: its picture ("icon", "default_icon" until it
// loads) at (10, 10, 60, 60), 80 square on the large phones; "name" beside it in up to two lines,
// as high as its text; "subtitle" under it at y 51 (71 on the large phones); and a 48 x 26 button
// 63 from the right edge, "退订" when the member follows it ("isorder" 1 as a number or a text), else
// "订阅"; in ask mode always "提问". A tap on the button tells the delegate which of the two it was,
// or, in ask mode, calls `block`. The row is the picture's bottom + 10 high (`cellHeigh`: 80, 100
// on the large phones); its owner gives it that height.
//
// The list row registered at launch as "DingyueCell" (`registerSubscribeRow`) is the institution
// row of the same name (cells/institution_rows.hpp: the "+订阅"/"-退订" pill over "订阅量： N"),
// whose button reports "unsubscribe" or "subscribe" with the row's record.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class SubscribeTableViewCell;

namespace nw::government {
// Registers DingyueCell with the row registry under "DingyueCell".
void registerSubscribeRow();
}  // namespace nw::government

class TQSubscribeDelegate {
public:
    virtual ~TQSubscribeDelegate() = default;
    // `subscribeCell:isTake:`: the row whose button was tapped; `isTake`: the button read the row's
    // unsubscribe title (the member asks to stop following).
    virtual void subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake) = 0;
};

class SubscribeTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kRowName = "DingyueCell";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // `refershCell:iaAsk:`; `iaAsk` shows the ask button whatever the record says.
    void refershCell(const Json& record, bool iaAsk);

    std::weak_ptr<TQSubscribeDelegate> delegate;
    // Called with the row on a tap of the ask button.
    std::function<void(const std::shared_ptr<SubscribeTableViewCell>& cell)> block;
    double cellHeigh = 0;
    // The record shown, as it came.
    const Json& record() const { return record_; }
    // Makes the row its own listener that hands a tap to `action` as "unsubscribe" or "subscribe"
    // with the record (the registered row's way of reporting).
    void reportTo(std::function<void(const std::string& action, const Json& record)> action);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> titleLab, organizationSubmitLab;
    std::shared_ptr<UIButton> buton;
    // `dingyue:`, the button's action.
    void dingyue(const std::shared_ptr<UIControl>& sender);

private:
    Json record_ = Json::object();
    // The listener made by `reportTo`, kept as long as the row.
    std::shared_ptr<TQSubscribeDelegate> rowReporter_;
};
