#pragma once
// One comment of a source item: the record (WXDeatilCommentModel), its row layout for the screen
// width (WXDeatilCommentFrameModel) and the row (WXDetailCommentCell): portrait, author, time and
// the text, "回复<name>:<text>" with the answered name in blue when the comment answers someone.
#include <memory>
#include <string>

#include "foundation/models/qj_model.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class WXDeatilCommentModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string commentid, userid, username, portrait, comment, commenttime, bereply, replyid, replycontent,
        replyusername, replytime;
    // "回复<bereply>:<comment>" with the name coloured, or the comment alone; system font 16.
    NSAttributedString commentAttributedText() const;
};

class WXDeatilCommentFrameModel {
public:
    void setWxDeatilCommentDataModel(const std::shared_ptr<WXDeatilCommentModel>& model);
    const std::shared_ptr<WXDeatilCommentModel>& wxDeatilCommentDataModel() const { return model_; }
    CGRect portraitFrame{}, nameFrame{}, timeFrame{}, textFrame{}, lineFrame{};
    double cellHeight = 0;

private:
    std::shared_ptr<WXDeatilCommentModel> model_;
};

class WXDetailCommentCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "WXDetailCommentCell";
    static std::shared_ptr<WXDetailCommentCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setWxDeatilCommentFrameModel(const std::shared_ptr<WXDeatilCommentFrameModel>& frameModel);

    std::shared_ptr<UIImageView> portraitView;
    std::shared_ptr<UILabel> nameLabel, timeLabel, textLabelView;
    std::shared_ptr<UIView> lineView;
};

namespace nw::comments {
void registerSourceCommentRecords();
}  // namespace nw::comments
