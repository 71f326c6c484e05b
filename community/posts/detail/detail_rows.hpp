#pragma once
// The rows of the post detail under the post: the likers row (the first six likers' pictures on
// a grey box between a like icon and an arrow to the full likers page) and the row a post without
// comments shows.
#include <memory>
#include <vector>

#include "community/posts/models/show_records.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJShmDetailSupportListDelegate {
public:
    virtual ~QJShmDetailSupportListDelegate() = default;
    virtual void showmeDetailSupportListItemDidClick(const std::shared_ptr<QJShmSupportItem>& /*liker*/) {}
    virtual void showmeDetailSupportListMoreDidClick() {}
};

class QJShmDetailSupportList : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "showme_detail_support_list_identifier_qj";
    static constexpr std::size_t kShown = 6;
    static std::shared_ptr<QJShmDetailSupportList> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    // 65 × H / 568 on screens taller than 480 points, else 65.
    static CGFloat rowHeight();

    void setDatas(const std::vector<std::shared_ptr<QJShmSupportItem>>& datas);
    std::weak_ptr<QJShmDetailSupportListDelegate> delegate;
    std::vector<std::shared_ptr<UIImageView>> pictures;
    std::shared_ptr<UIButton> btnMore;

private:
    void moreClick();
    std::vector<std::shared_ptr<QJShmSupportItem>> datas_;
    std::shared_ptr<UIView> box_;
    std::shared_ptr<UIImageView> likeIcon_;
};

class QJShmNoCommentCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "showme_no_comment_identifier_qj";
    static constexpr const char* kText = "还没有评论，快来抢沙发吧";
    static std::shared_ptr<QJShmNoCommentCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    std::shared_ptr<UIImageView> picture;
    std::shared_ptr<UILabel> label;
};
