/*
 * Shows one comment of a detail page and lets the reader report it. The frame model measures a
 * WXDeatilCommentModel and stores the frames and row height; the cell then copies texts and frames
 * to its views without measuring anything. A tap on the report button opens a sheet of reasons,
 * and the chosen one goes through sendReport to the server, whose answer is shown as an alert.
 * Measuring and display must use the same strings and fonts, so a change to one side has to be
 * made on the other.
 */
#include "comments/views/wx_detail_comment_cell.hpp"

#include <iterator>
#include <vector>

#include "api/news/dovuza_data.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/alert.hpp"

namespace {

constexpr const char* kCommentGuestName = "游客";
constexpr const char* kReportTitle = "选择举报理由";
constexpr const char* kReportThanks = "感谢您的举报";
constexpr const char* kReportFailed = "举报失败";
constexpr const char* kReasons[] = {"营销诈骗", "淫秽色情", "地域攻击", "其他理由"};
// The right offset is the button's width plus a 10-point margin: with W = 320 the button spans 266
// to 310.
constexpr CGFloat kReportRight = 54, kReportTop = 10, kReportWidth = 44, kReportHeight = 20;
constexpr std::int64_t kCommentReport = 2;

UIColor replyBlue() { return UIColor::colorWithRed(88 / 255.0, 161 / 255.0, 253 / 255.0, 1); }
UIColor lineColour() { return UIColor::colorWithRed(232 / 255.0, 233 / 255.0, 232 / 255.0, 1); }
// Used for both measuring and showing the name, so an empty name gets a label wide enough for the
// guest text.
std::string shownName(const std::string& name) { return name.empty() ? std::string(kCommentGuestName) : name; }

}  // namespace

const nw::ModelSchema& WXDeatilCommentModel::modelSchema()
{
    // Built on the first call and then reused; passing QJModel's schema makes this one extend it.
    static const nw::ModelSchema schema("WXDeatilCommentModel", &QJModel::modelSchema(), {
        nw::property("commentid", &WXDeatilCommentModel::commentid),
        nw::property("userid", &WXDeatilCommentModel::userid),
        nw::property("username", &WXDeatilCommentModel::username),
        nw::property("portrait", &WXDeatilCommentModel::portrait),
        nw::property("comment", &WXDeatilCommentModel::comment),
        nw::property("commenttime", &WXDeatilCommentModel::commenttime),
        nw::property("bereply", &WXDeatilCommentModel::bereply),
        nw::property("replyid", &WXDeatilCommentModel::replyid),
        nw::property("replycontent", &WXDeatilCommentModel::replycontent),
        nw::property("replyusername", &WXDeatilCommentModel::replyusername),
        nw::property("replytime", &WXDeatilCommentModel::replytime),
    });
    return schema;
}

// The frame model measures this same string and the cell displays it, so the reply prefix is
// already counted in the row height.
NSAttributedString WXDeatilCommentModel::commentAttributedText() const
{
    const UIFont font = UIFont::systemFontOfSize(16);
    if (bereply.empty()) return NSAttributedString(comment, {{NSFontAttributeName, font}});
    NSMutableAttributedString text("回复" + bereply + ":" + comment, {{NSFontAttributeName, font}});
    // The range counts characters, not UTF-8 bytes: the two-character prefix takes 6 bytes but has
    // length 2. With bereply "Tom" and comment "hi" the text is "回复Tom:hi" and the range {2, 3}
    // colours just the name.
    text.addAttribute(NSForegroundColorAttributeName, replyBlue(), NSRange{2, nw::length(bereply)});
    return text;
}

// Turns the record into the reply it carries by overwriting id, time, name and text, so later
// display and reports concern the reply. The replaced values are lost and passing false does not
// bring them back. Call it after the fields are filled and before the frame model measures the
// record. The portrait, userid and bereply stay as they were.
void WXDeatilCommentModel::setIsBaoLiao(bool value)
{
    if (!value) return;
    isBaoLiao = true;
    commentid = replyid;
    commenttime = replytime;
    username = replyusername;
    comment = replycontent;
}

// Computes all frames at once, from top to bottom, each depending on the one before. Later changes
// to the model are not noticed: set it again to measure anew. A null model still gives a valid
// layout, with the guest name and empty time and text.
void WXDeatilCommentFrameModel::setWxDeatilCommentDataModel(const std::shared_ptr<WXDeatilCommentModel>& model)
{
    model_ = model;
    const CGFloat W = nw::comments::mainWidth();
    iconViewF = CGRectMake(kMargin, kMargin, kIconSide, kIconSide);
    const std::string name = shownName(model ? model->username : std::string());
    // The sizes 14 and 12 here, and 16 in commentAttributedText, must match the label fonts set in
    // the cell's initWithStyle, or the text would be cut off or leave gaps.
    const CGSize nameSize = nw::sizeWithFont(name, UIFont::systemFontOfSize(14));
    authorLabelF = CGRectMake(CGRectGetMaxX(iconViewF) + kMargin, iconViewF.origin.y, nameSize.width, nameSize.height);
    const CGSize timeSize = nw::sizeWithFont(model ? model->commenttime : std::string(), UIFont::systemFontOfSize(12));
    timeLabelF = CGRectMake(authorLabelF.origin.x, CGRectGetMaxY(authorLabelF), timeSize.width, timeSize.height);
    // The width is limited to the screen less both margins, while the huge height lets the text
    // wrap to as many lines as it needs.
    const CGSize text = model
                            ? nw::boundingRectWithSize(model->commentAttributedText(), CGSizeMake(W - 2 * kMargin, 1e9),
                                                       NSStringDrawingUsesLineFragmentOrigin)
                                  .size
                            : CGSizeZero;
    contentLabelF = CGRectMake(kMargin, CGRectGetMaxY(iconViewF) + 5, text.width, text.height);
    bottomViewF = CGRectMake(kMargin, CGRectGetMaxY(contentLabelF) + kMargin, W - 2 * kMargin, 1);
    // The row ends at the lower edge of the separator, so nothing lies below the line.
    cellHeight = CGRectGetMaxY(bottomViewF);
}

std::shared_ptr<WXDetailCommentCell> WXDetailCommentCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<WXDetailCommentCell>(kIdentifier);
}

void WXDetailCommentCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    iconView = UIView::make<UIImageView>();
    authorLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(14), UIColor::grayColor());
    timeLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(12), UIColor::grayColor());
    contentLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(16), UIColor::blackColor());
    // Zero removes the line limit; the label would otherwise show one line of a text measured for
    // several.
    contentLabel->numberOfLines = 0;
    bottomView = UIView::make<UIView>();
    bottomView->setBackgroundColor(lineColour());
    for (const auto& view :
         std::initializer_list<std::shared_ptr<UIView>>{iconView, authorLabel, timeLabel, contentLabel, bottomView})
        contentView()->addSubview(view);

    const CGFloat W = nw::comments::mainWidth();
    reportButton = UIButton::buttonWithType(UIButtonTypeCustom);
    reportButton->setFrame(CGRectMake(W - kReportRight, kReportTop, kReportWidth, kReportHeight));
    reportButton->setTitle("举报", UIControlStateNormal);
    reportButton->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    reportButton->titleLabel()->font = nw::comments::fontByPhone(14, 12);
    // The button is owned by the cell, so its handler holds the cell weakly to avoid a cycle.
    std::weak_ptr<WXDetailCommentCell> weak = sharedAs<WXDetailCommentCell>();
    reportButton->addTarget(nullptr, "btnClickedForReport",
                            nw::weakCall(weak, &WXDetailCommentCell::btnClickedForReport), UIControlEventTouchUpInside);
    // Added to the cell itself after the content view, so the button lies above the content and
    // takes the touch where they overlap.
    addSubview(reportButton);
}

// Called again whenever the cell is reused, so every view that depends on the comment is set here.
// With a null frame model or comment the views keep their earlier contents, but the report button
// then does nothing.
void WXDetailCommentCell::setWxDeatilCommentFrameModel(const std::shared_ptr<WXDeatilCommentFrameModel>& frameModel)
{
    frameModel_ = frameModel;
    if (!frameModel || !frameModel->wxDeatilCommentDataModel()) return;
    const auto& model = *frameModel->wxDeatilCommentDataModel();
    iconView->setFrame(frameModel->iconViewF);
    nw::comments::showPortrait(iconView, model.portrait, "circle");
    // The portrait frame is square, so half its width makes the clipped picture a circle.
    iconView->layer()->cornerRadius = frameModel->iconViewF.size.width / 2;
    iconView->setClipsToBounds(true);
    authorLabel->setText(shownName(model.username));
    authorLabel->setFrame(frameModel->authorLabelF);
    timeLabel->setText(model.commenttime);
    timeLabel->setFrame(frameModel->timeLabelF);
    contentLabel->setAttributedText(model.commentAttributedText());
    contentLabel->setFrame(frameModel->contentLabelF);
    bottomView->setFrame(frameModel->bottomViewF);
}

void WXDetailCommentCell::btnClickedForReport()
{
    if (!frameModel_ || !frameModel_->wxDeatilCommentDataModel()) return;
    // The id is read at the moment of the tap, so a reused cell reports the comment it holds now.
    // After setIsBaoLiao(true) that is the reply's id.
    nw::comments::showReportSheet(sharedView(), frameModel_->wxDeatilCommentDataModel()->commentid, kCommentReport);
}

namespace nw::comments {

void registerSourceCommentRecords() { registerModelClass<WXDeatilCommentModel>(); }

void sendReport(const std::string& targetId, std::int64_t reportType, const std::string& reason)
{
    // The callback captures nothing, so it does not matter whether the cell or the sheet still
    // exists when the answer arrives.
    DOVuzaData::commentReportUserWithCommentId(nw::integerValue(targetId), reportType, reason, [](auto records) {
        // Success has to be proved: a null or empty list, a null first record or a state other
        // than 1 all end in the failure message.
        bool taken = false;
        if (records && !records->empty() && records->front())
            taken = nw::integerValue(records->front()->valueForKey("state")) == 1;
        TQTool::showAlert(taken ? kReportThanks : kReportFailed);
    });
}

// Without a view to appear in, no sheet is made and nothing is sent.
void showReportSheet(const std::shared_ptr<UIView>& view, const std::string& targetId, std::int64_t reportType)
{
    if (!view) return;
    auto sheet = UIActionSheet::make(kReportTitle, nullptr, "取消", "",
                                     std::vector<std::string>(std::begin(kReasons), std::end(kReasons)));
    // The id and type are copied into the handler because it runs after this function has
    // returned.
    sheet->onClick = [targetId, reportType](UIActionSheet& actionSheet, long index) {
        // Cancelling, or closing the sheet without a choice (a negative index), sends no report.
        if (index == actionSheet.cancelButtonIndex || index < 0) return;
        // The button's title itself is sent as the reason, so rewording an entry of kReasons also
        // changes what the server receives.
        sendReport(targetId, reportType, actionSheet.buttonTitleAtIndex(index));
    };
    sheet->showInView(view);
}

}  // namespace nw::comments
