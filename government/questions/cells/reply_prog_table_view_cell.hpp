#pragma once
// A row of "回复进度": the question's title (as many lines as it takes), "field•class    time"
// and the four steps "已提交", "审核", "待处理", "已解决", lit up to the question's "state" (0 to 3;
// another value leaves the icons as they were), over a grey band. Filling the row sets its height.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class ReplyProgTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Replycell";
    static constexpr long kStepTag = 100;
    static constexpr const char* kLit = "kw_hfjd01";
    static constexpr const char* kUnlit = "kw_hfjd02";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // `refershCell:`.
    void refershCell(const Json& record);
    // Whether step 0 to 3 shows the lit icon.
    bool isStepLit(long step) const;
    // `timewithString:`: "yyyy-MM-dd HH:mm:ss" as "M-d H:m"; "" for another text.
    static std::string timewithString(const std::string& text);

    double cellHeigh = 0;
    std::shared_ptr<UILabel> titleLab, addressLab;
    std::shared_ptr<UIView> midView, lineView;

private:
    void addPicture();
};
