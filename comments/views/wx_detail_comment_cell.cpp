#include "comments/views/wx_detail_comment_cell.hpp"

#include "comments/views/comment_look.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "platform/core/text.hpp"

namespace {

constexpr CGFloat kSourceRowPortrait = 35, kSourceRowLeft = 55;
constexpr const char* kSourceRowGrey = "#999999";
constexpr const char* kSourceRowName = "#333333";
constexpr const char* kSourceRowLine = "#EEEEEE";

UIColor sourceRowBlue() { return UIColor::colorWithRed(64 / 255.0, 135 / 255.0, 191 / 255.0, 1); }

}  // namespace

const nw::ModelSchema& WXDeatilCommentModel::modelSchema()
{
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

NSAttributedString WXDeatilCommentModel::commentAttributedText() const
{
    const UIFont font = UIFont::systemFontOfSize(16);
    if (bereply.empty()) return NSAttributedString(comment, {{NSFontAttributeName, font}});
    NSMutableAttributedString text("回复" + bereply + ":" + comment, {{NSFontAttributeName, font}});
    text.addAttribute(NSForegroundColorAttributeName, sourceRowBlue(), NSRange{2, nw::length(bereply)});
    return text;
}

void WXDeatilCommentFrameModel::setWxDeatilCommentDataModel(const std::shared_ptr<WXDeatilCommentModel>& model)
{
    model_ = model;
    const CGFloat W = nw::comments::mainWidth();
    portraitFrame = CGRectMake(10, 10, kSourceRowPortrait, kSourceRowPortrait);
    nameFrame = CGRectMake(kSourceRowLeft, 10, W - kSourceRowLeft - 10, 20);
    timeFrame = CGRectMake(kSourceRowLeft, 30, W - kSourceRowLeft - 10, 15);
    const std::string text = model ? model->commentAttributedText().string() : std::string();
    const CGFloat h = NSString_QJExt::sizeOfTextWithMaxSize(text, CGSizeMake(W - kSourceRowLeft - 10, 1e7),
                                                            UIFont::systemFontOfSize(16)).height;
    textFrame = CGRectMake(kSourceRowLeft, 50, W - kSourceRowLeft - 10, h);
    lineFrame = CGRectMake(0, CGRectGetMaxY(textFrame) + 10, W, 1);
    cellHeight = CGRectGetMaxY(lineFrame);
}

std::shared_ptr<WXDetailCommentCell> WXDetailCommentCell::cellWithTableView(UITableView& tableView)
{
    if (auto reused = std::dynamic_pointer_cast<WXDetailCommentCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return UITableViewCell::withStyle<WXDetailCommentCell>(UITableViewCellStyleDefault, kIdentifier);
}

void WXDetailCommentCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    portraitView = UIView::make<UIImageView>();
    portraitView->layer()->cornerRadius = kSourceRowPortrait / 2;
    portraitView->setClipsToBounds(true);
    nameLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(14), UIColor::colorWithHexString(kSourceRowName));
    timeLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(12), UIColor::colorWithHexString(kSourceRowGrey));
    textLabelView = nw::comments::commentLabel(UIFont::systemFontOfSize(16), UIColor::blackColor());
    textLabelView->numberOfLines = 0;
    lineView = UIView::make<UIView>();
    lineView->setBackgroundColor(UIColor::colorWithHexString(kSourceRowLine));
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{portraitView, nameLabel, timeLabel,
                                                                          textLabelView, lineView})
        contentView()->addSubview(view);
}

void WXDetailCommentCell::setWxDeatilCommentFrameModel(const std::shared_ptr<WXDeatilCommentFrameModel>& frameModel)
{
    if (!frameModel || !frameModel->wxDeatilCommentDataModel()) return;
    const auto& model = *frameModel->wxDeatilCommentDataModel();
    nw::comments::showPortrait(portraitView, model.portrait);
    nameLabel->setText(model.username.empty() ? std::string("游客") : model.username);
    timeLabel->setText(model.commenttime);
    textLabelView->setAttributedText(model.commentAttributedText());
    portraitView->setFrame(frameModel->portraitFrame);
    nameLabel->setFrame(frameModel->nameFrame);
    timeLabel->setFrame(frameModel->timeFrame);
    textLabelView->setFrame(frameModel->textFrame);
    lineView->setFrame(frameModel->lineFrame);
}

namespace nw::comments {
void registerSourceCommentRecords() { registerModelClass<WXDeatilCommentModel>(); }
}  // namespace nw::comments
