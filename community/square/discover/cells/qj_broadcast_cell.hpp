#pragma once
// The discover page's bulletin row: the bulletin icon, a divider and a vertical carousel of
// two-line boxes (QJBroadcastBox), one page of up to two notices each, moving to the next page every
// 3 seconds while there is more than one page. A page is an array of notices or one notice on its
// own (shown on the upper line). A tap on a line reports its notice.
//
// The cycling starts again from the first page at the layout after new pages were set or the row
// was resized, and stops when the row is reused, leaves the window or is released.
#include <any>
#include <memory>
#include <vector>

#include "foundation/screens/base_cells.hpp"
#include "news/article/article_records.hpp"
#include "news/home/cells/broadcast_box.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/carousels/qj_circulate.hpp"

class QJBroadcastCellDelegate {
public:
    virtual ~QJBroadcastCellDelegate() = default;
    virtual void broadcastCellItemDidClick(const std::shared_ptr<DOVuzaPicture>& /*notice*/) {}
};

class QJBroadcastCell : public QJBaseCell, public QJCirculateViewDelegate, public QJBroadcastBoxDelegate {
public:
    static constexpr const char* kIdentifier = "broadcast_cell_identifier_qj";
    // One page: notices (a page of its own when it holds one record).
    using Page = std::any;

    static std::shared_ptr<QJBroadcastCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void prepareForReuse() override;

    const std::vector<Page>& datas() const { return datas_; }
    void setDatas(const std::vector<Page>& datas);

    std::weak_ptr<QJBroadcastCellDelegate> delegate;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UIView> lineView;
    std::shared_ptr<QJCirculateView> cirView;
    std::shared_ptr<UIView> sepView;

    // ---- QJCirculateViewDelegate
    void circulateViewWith(const std::shared_ptr<UIView>& view, const std::any& obj) override;
    // ---- QJBroadcastBoxDelegate
    void broadcastBoxItemDidClick(const std::shared_ptr<DOVuzaPicture>& notice) override;

private:
    std::vector<Page> datas_;
    bool restart_ = false;
    CGRect laidOut_{};
};
