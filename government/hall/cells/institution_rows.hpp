#pragma once
// The institution rows of the two-column directories: icon (a bordered button), "name", "订阅量：
// ordernum" and one button: "-退订" on grey when the member subscribes ("isorder" 1, as a number or
// a text), else "+订阅" on red; in ask mode always "提问" on red. The button reports to the
// delegate (isTake: it read exactly "-退订"), or, in ask mode, calls `block`; the row never changes
// its button by itself: its screen reloads the list.
//
// RightCell sits in the right three quarters of a split screen (its line 0.75 W wide); DingyueCell
// is the same row across the whole width on "#f4f4f4", without its line. The lists give both a
// fixed height (70, or height-scaled 42 + 28 above 480 points).
#include <functional>
#include <memory>
#include <string>

#include "government/hall/subscribe_table_view_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class RightCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "rightCell";
    static constexpr const char* kSubscribeTitle = "+订阅";
    static constexpr const char* kUnsubscribeTitle = "-退订";
    static constexpr const char* kAskTitle = "提问";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // `refershCell:iaAsk:`.
    void refershCell(const Json& record, bool iaAsk);
    // `dingyue:`, the button's action.
    void dingyue(const std::shared_ptr<UIControl>& sender);
    const Json& record() const { return record_; }
    // Makes the row its own listener that hands a tap to `action` as "unsubscribe" or "subscribe"
    // with the record (the registered row's way of reporting).
    void reportTo(std::function<void(const std::string& action, const Json& record)> action);

    std::shared_ptr<UIButton> imgBtn, buton;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> titleLab, addressLab;
    std::shared_ptr<UIView> lineView;
    double cellHeigh = 0;
    std::function<void(const std::shared_ptr<RightCell>& cell)> block;
    std::weak_ptr<TQSubscribeDelegate> delegate;

protected:
    struct Look {
        const char* background;
        const char* iconBorder;
        CGFloat countGap;
        // The button's right edge and the line's width, as parts of W.
        CGFloat rowWidthPart;
        bool showsLine;
    };
    virtual Look look() const;

private:
    Json record_ = Json::object();
    // The listener made by `reportTo`, kept as long as the row.
    std::shared_ptr<TQSubscribeDelegate> rowReporter_;
};

class DingyueCell : public RightCell {
public:
    static constexpr const char* kReuseIdentifier = "dingyueCell";

protected:
    Look look() const override;
};

namespace nw::government {
// The institution row's height in the directories.
CGFloat institutionRowHeight();
}  // namespace nw::government
