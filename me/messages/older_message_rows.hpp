#pragma once
// The records, row layouts and cells of the older user centre's message lists: notifications
// (`RQMNNotifyModel`, `RQMyNewsNotifyCell`), likes (`MyNewsZanModel`, `MyNewsZanFrameModel`,
// `MyNewsZanCell`) and comments (`RQMNCommentModel`, `RQMNCommentFramModel`, `RQMyNewsCommentCell`
// for "我收到的", `RQSendCommentCell` for "我发出的", the tab bar `RQCommentToolBar`), the menu row
// `RQMessageCell` and the lists' shared empty-state row and "没有更多了~" footer.
//
// Every frame and the row height are worked out once, when a record is set on its layout model;
// the cells only apply them. An item whose "images" and "note" are both empty is gone: its box
// says so ("此条新闻已被删除" / "此条我秀已被删除") and the row takes no taps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/data/model.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

namespace nw::me {

// The text before the first blank ("2026-12-14 07:00:00" gives "2026-12-14"); the whole text
// without one.
std::string datePart(const std::string& time);

// The lists' last-page footer: W × 80, a line across its top and "没有更多了~".
std::shared_ptr<UIView> noMoreFooter();
// Whether a converted page leaves the footer on: a page of 9 records or fewer.
inline bool footerAfterPage(std::size_t records) { return records <= 9; }

// The empty-state row ("nullCell", 200 points): a picture and a text under it.
class MessageEmptyCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "nullCell";
    static constexpr double kHeight = 200;
    static std::shared_ptr<MessageEmptyCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // {"imageName", "desLabStr"}; nothing shows for an empty pair.
    void setPair(const Json& pair);
    std::shared_ptr<UIImageView> picture;
    std::shared_ptr<UILabel> text;
};

// The frames a like or comment row shows, relative to the row except `image` and `note` (the box).
struct ItemFrames {
    CGRect icon{}, author{}, kind{}, time{}, comment{}, other{}, grayBG{}, image{}, note{};
    double cellHeight = 0;
};

// A like or comment row: photo, name, kind, date, the comment lines and the item box.
class MessageItemCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    struct Look {
        ItemFrames frames;
        std::string portrait, name, kind, date, comment, other, image, note, goneText;
        bool showsAuthor = true;
        bool gone = false;
    };
    void apply(const Look& look);

    std::shared_ptr<UIImageView> iconView, photoView;
    std::shared_ptr<UILabel> authorLabel, kindLab, timeLabel, commentLab, otherLab, contentLab, deleteLab;
    std::shared_ptr<UIView> grayBG;
};

}  // namespace nw::me

// ---- notifications

class RQMNNotifyModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string addtime, title, message;
    std::int64_t mid = 0, fromid = 0;
    CGRect desLabF{}, timeLabF{};
    double cellHeight = 0;
    void caculateFrames();
};

class RQMyNewsNotifyCell : public UITableViewCell {
public:
    static std::shared_ptr<RQMyNewsNotifyCell> creatNotifyCellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setNotifyModel(const RQMNNotifyModel& model);
    std::shared_ptr<UILabel> desLab, timeLab;
};

// The menu row: "赞", "评论", "通知" with their icons, the "new" icon when something waits.
class RQMessageCell : public UITableViewCell {
public:
    static std::shared_ptr<RQMessageCell> creatCellWithTableView(UITableView& tableView);
    void displayCellIndexPath(const NSIndexPath& indexPath, bool isRed);
    std::shared_ptr<UIImageView> photoView;
    std::shared_ptr<UILabel> titleLab;
};

// ---- likes

class MyNewsZanModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string UserPortrait, UserNolvet, OtherContent, itemid, addtime, images, note;
    std::int64_t PraiseType = 0, IsNotified = 0;
    bool gone() const { return images.empty() && note.empty(); }
};

class MyNewsZanFrameModel {
public:
    void setMnZanModel(std::shared_ptr<MyNewsZanModel> model);
    std::shared_ptr<MyNewsZanModel> mnZanModel;
    nw::me::ItemFrames frames;
    double cellHeight = 0;
};

class MyNewsZanCell : public nw::me::MessageItemCell {
public:
    static std::shared_ptr<MyNewsZanCell> creatCellWithTableView(UITableView& tableView);
    void setMnZanFrameModel(const MyNewsZanFrameModel& frameModel);
};

// ---- comments

class RQMNCommentModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string UserPortrait, UserNolvet, CommentContent, OtherContent, itemid, datetime, addtime, images, note;
    std::int64_t CommentType = 0, IsNotified = 0;
    bool gone() const { return images.empty() && note.empty(); }
};

class RQMNCommentFramModel {
public:
    void setMnCommentModel(std::shared_ptr<RQMNCommentModel> model);
    std::shared_ptr<RQMNCommentModel> mnCommentModel;
    nw::me::ItemFrames frames;
    double cellHeight = 0;
};

namespace nw::me {
// The kind text of a comment in the received (tab 0) or sent (tab 1) list; "" outside 1 to 4.
std::string commentKindText(std::int64_t kind, long tab);
// Kinds 1 and 2 concern an article, any other a show post.
inline bool commentOnArticle(std::int64_t kind) { return kind == 1 || kind == 2; }
}  // namespace nw::me

class RQMyNewsCommentCell : public nw::me::MessageItemCell {
public:
    static std::shared_ptr<RQMyNewsCommentCell> creatCellWithTableView(UITableView& tableView);
    void setCommentFramModel(const RQMNCommentFramModel& frameModel);
};

class RQSendCommentCell : public nw::me::MessageItemCell {
public:
    static std::shared_ptr<RQSendCommentCell> creatCellWithTableView(UITableView& tableView);
    void setCommentFramModel(const RQMNCommentFramModel& frameModel);
};

class RQCommentToolBar;
class RQCommentToolBarDelegate {
public:
    virtual ~RQCommentToolBarDelegate() = default;
    virtual void RQCommentToolBar_andClickSubButton(RQCommentToolBar& bar, UIButton& button) = 0;
};

// "我收到的" (tag 0) and "我发出的" (tag 1); setting the delegate taps the left button.
class RQCommentToolBar : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void setDelegate(const std::shared_ptr<RQCommentToolBarDelegate>& delegate);
    void subButtonClick(const std::shared_ptr<UIButton>& button);

    std::shared_ptr<UIButton> sendBtn, receiveBtn, lastSelectedBtn;

private:
    std::shared_ptr<UIButton> creatButtonWithTitle(const std::string& title, long tag);
    std::weak_ptr<RQCommentToolBarDelegate> delegate_;
};
