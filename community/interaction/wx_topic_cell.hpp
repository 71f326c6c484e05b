#pragma once
// The hot-topics strip of the interaction home's show column: one button per topic and a last one
// "热门话题", two to a 44-pt line; a tap reports the topic (none for "热门话题") to the delegate.
#include <memory>
#include <vector>

#include "community/interaction/hot_topic_list_vc.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class WXTopicCell;

namespace nw::interaction {
// A keyword or topic button of the two-column grids: black 13-pt title inset 10 from the left.
std::shared_ptr<UIButton> makeGridButton(const std::string& title);
}  // namespace nw::interaction

class WXTopicCellDelegate {
public:
    virtual ~WXTopicCellDelegate() = default;
    virtual void wxTopicCell(WXTopicCell& /*cell*/, const std::shared_ptr<UIButton>& /*button*/,
                             const std::shared_ptr<WXListTopicModel>& /*topic*/)
    {}
};

class WXTopicCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "WXTopicCellID";
    static constexpr const char* kMoreTitle = "热门话题";
    static constexpr CGFloat kLineHeight = 44;
    static std::shared_ptr<WXTopicCell> cellWithTableView(UITableView& tableView);
    // One line per two buttons, the topics and "热门话题".
    static CGFloat heightForCount(std::size_t topics) { return kLineHeight * ((topics + 2) / 2); }

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setWxListTopicArrayModel(const std::vector<std::shared_ptr<WXListTopicModel>>& topics);
    long columnID = 0;
    std::weak_ptr<WXTopicCellDelegate> delegate;
    std::vector<std::shared_ptr<UIButton>> btns;

private:
    std::vector<std::shared_ptr<WXListTopicModel>> topics_;
    std::weak_ptr<UIView> bgView_;
};
