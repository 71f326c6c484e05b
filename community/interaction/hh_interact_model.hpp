#pragma once
// The columns of the interaction channel ("get.interact.columnlist": HHInteractModel) and the
// bar of their titles (HHColumnView): a horizontally scrolling strip with a red mark under the
// current title. Titles are as wide as their text at 17 pt plus 30 (80 for a text wider than
// 120), 10 apart from x 10; a short list sits at the left, a long one scrolls so that a chosen
// title's centre comes to the middle, clamped to the content's ends.
//
// Fetching shows "正在请求数据" on the view; a failed call or a reply without a "data" array gives
// the block nothing and the toast "数据请求失败" (0.6 s) in the middle of the view.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"

class HHInteractModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string isreporter, issmallreporter, outlink, isoutlink, ismerchant, columnname, columntemplate, columnid,
        notsmallreportertip;

    using Columns = std::vector<std::shared_ptr<HHInteractModel>>;
    static void getInteractClumnListonView(const std::shared_ptr<UIView>& view,
                                           std::function<void(std::optional<Columns>)> block);
    // One column per dictionary of the array, in order.
    static Columns columnsOfArray(const Json& array);
};

class HHColumnDelegate {
public:
    virtual ~HHColumnDelegate() = default;
    virtual void HHColumnSelectIndex(long /*index*/) {}
};

class HHColumnView : public UIView {
public:
    static constexpr const char* kMarkRed = "#E60006";
    static constexpr CGFloat kTitleFont = 17;

    void initWithFrame(CGRect frame) override;
    std::shared_ptr<UIScrollView> bgSrollView();
    const std::vector<std::string>& columnArray() const { return columns_; }
    void setColumnArray(const std::vector<std::string>& titles);
    // Marks title n without telling the delegate.
    void selectColumn(long index);
    void clicked(const std::shared_ptr<UIButton>& button);
    std::weak_ptr<HHColumnDelegate> delegate;

    std::shared_ptr<UIButton> buttonAt(long index) const;
    std::shared_ptr<UIView> markAt(long index) const;
    // The width a title's button gets.
    static CGFloat buttonWidthFor(const std::string& title);

private:
    void moveMark(const std::shared_ptr<UIButton>& button);
    std::vector<std::string> columns_;
    std::shared_ptr<UIScrollView> scroll_;
    std::weak_ptr<UIButton> current_;
    std::weak_ptr<UIView> currentMark_;
};

namespace nw::interaction {
void registerColumnRecords();
}  // namespace nw::interaction
