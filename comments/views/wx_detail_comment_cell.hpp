#pragma once
// One comment of a source item: the record (WXDeatilCommentModel), its row layout for the screen
// width (WXDeatilCommentFrameModel) and the row (WXDetailCommentCell): picture, name and time at
// the top, the text below from the left edge, "回复<name>:<text>" with the answered name in blue
// when the comment answers someone, a grey line under it, and "举报" at the top right, which
// offers the report sheet and sends the chosen reason as a comment report ("set.discussreport.add").
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/models/qj_model.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class WXDeatilCommentModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string commentid, userid, username, portrait, comment, commenttime, bereply, replyid, replycontent,
        replyusername, replytime;
    bool isBaoLiao = false;
    // "回复<bereply>:<comment>" with the name coloured, or the comment alone; system font 16.
    NSAttributedString commentAttributedText() const;
    // A citizen-report comment: with true, the reply fields become the comment's id, time, author
    // and text. Set after the record was filled.
    void setIsBaoLiao(bool value);
};

class WXDeatilCommentFrameModel {
public:
    static constexpr CGFloat kIconSide = 30, kMargin = 10;
    void setWxDeatilCommentDataModel(const std::shared_ptr<WXDeatilCommentModel>& model);
    const std::shared_ptr<WXDeatilCommentModel>& wxDeatilCommentDataModel() const { return model_; }
    CGRect iconViewF{}, authorLabelF{}, timeLabelF{}, contentLabelF{}, bottomViewF{};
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
    const std::shared_ptr<WXDeatilCommentFrameModel>& wxDeatilCommentFrameModel() const { return frameModel_; }
    void btnClickedForReport();

    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> authorLabel, timeLabel, contentLabel;
    std::shared_ptr<UIView> bottomView;
    std::shared_ptr<UIButton> reportButton;

private:
    std::shared_ptr<WXDeatilCommentFrameModel> frameModel_;
};

namespace nw::comments {
void registerSourceCommentRecords();
// Sends a report of a post (type 1) or a comment (type 2) with the reason, then tells the member
// "感谢您的举报" when the server took it, "举报失败" otherwise.
void sendReport(const std::string& targetId, std::int64_t reportType, const std::string& reason);
// The report sheet "选择举报理由" in the view; a reason sends the report.
void showReportSheet(const std::shared_ptr<UIView>& view, const std::string& targetId, std::int64_t reportType);
}  // namespace nw::comments
