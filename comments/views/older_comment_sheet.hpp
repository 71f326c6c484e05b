#pragma once
// The older "写评论" sheet of a comment screen, in one piece: a dimmer (black at 20 %) over the
// whole main screen and a TQCommentView below its foot, both hidden and both on the key window;
// the sheet rides on the keyboard while it shows. A tap on the dimmer or "取消" lowers the sheet
// (0.4 s) and ends the typing; "发送" calls the owner's `send`.
//
// With a reply bar (`withReplyBar`): a TQReplyView of type 1 at the foot of the owner's root view,
// whose face button calls the owner's `back` and whose field, when tapped, pops the sheet.
//
// In the page (`inPage`): the same sheet at the foot of the main screen, but in the host view, with
// a TQReplyView of type 1 at the host's foot and a tap-catcher over the host's bounds; the owner
// makes itself the bar field's delegate, watches the keyboard and moves the sheet with `reveal`
// and `slide` (the older comment list, the event live pages).
//
// The owner keeps the piece for as long as its screen lives (its callbacks hold the owner weakly);
// when the piece goes, it takes the dimmer and the sheet off their view and stops observing the
// keyboard. Used by the source comments (CommentDetailVC) and the report comments
// (HHReportCommentDetail); a screen that builds the sheet only when asked (a toolbar, a live page)
// may `make` one at that moment and drop it once `takeBack` is over.
//
//     sheet_ = nw::comments::OlderCommentSheet::withReplyBar(view(), nw::weakCall(weak, &Screen::back),
//                                                           nw::weakCall(weak, &Screen::sendReply));
//     ...
//     void Screen::sendReply()
//     {
//         const std::string text = sheet_->typedText();
//         if (text.empty()) return sheet_->sayEmpty();
//         sheet_->post(&TQHTTPRequset::setInteractCommentAdd, clueid, text,
//                      nw::weakCall(weak, &Screen::loadPage, false));
//     }
#include <functional>
#include <memory>
#include <string>

#include "comments/views/tq_comment_view.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "platform/core/json.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/graphics/color.hpp"

namespace nw::comments {

class OlderCommentSheet : public std::enable_shared_from_this<OlderCommentSheet> {
public:
    static constexpr double kCloseDuration = 0.4;
    static constexpr CGFloat kBarHeight = 49;
    // A comment request of TQHTTPRequset ("set.interact.commentadd", "set.source.commentadd").
    using Request = Json (*)(const Json&);

    // The dimmer and the sheet on the key window (nothing is shown without one).
    static std::shared_ptr<OlderCommentSheet> make(std::function<void()> send);
    // The reply bar added to `root` first, then the dimmer and the sheet.
    static std::shared_ptr<OlderCommentSheet> withReplyBar(const std::shared_ptr<UIView>& root,
                                                           std::function<void()> back, std::function<void()> send);
    // What the in-page form takes from its owner: the catcher's colour (black at 20 % on the
    // comment list, clear on the live pages) and the view it goes under (the bar when null).
    struct InPage {
        UIColor catcherColour;
        std::shared_ptr<UIView> catcherBelow;
    };
    // The bar, then the sheet added to `host`, the catcher put under `look.catcherBelow`; all but the
    // bar hidden. The bar's face button calls `back`, a tap on the catcher or "取消" `endEdit`, and
    // "发送" `send`.
    static std::shared_ptr<OlderCommentSheet> inPage(const std::shared_ptr<UIView>& host, const InPage& look,
                                                     std::function<void()> back, std::function<void()> endEdit,
                                                     std::function<void()> send);
    ~OlderCommentSheet();
    OlderCommentSheet(const OlderCommentSheet&) = delete;
    OlderCommentSheet& operator=(const OlderCommentSheet&) = delete;

    const std::shared_ptr<TQCommentView>& sheet() const { return sheet_; }
    // The dimmer on the key window; in the page, the tap-catcher.
    const std::shared_ptr<UIView>& dimmer() const { return dimmer_; }
    // Null without a reply bar.
    const std::shared_ptr<TQReplyView>& replyBar() const { return bar_; }

    // Shows the dimmer and the sheet and starts the typing (the keyboard raises the sheet).
    void pop();
    // Lowers the sheet, ending the typing; then hides it and the dimmer.
    void takeBack();
    // Ends the typing (in the sheet and the bar's field) and hides the dimmer and the sheet at once.
    void closeAtOnce();

    // In the page: hides the catcher, ends the bar field's typing, hides the sheet and ends its typing.
    void endEditInPage();
    // In the page: shows the sheet and starts its typing.
    void reveal();
    // In the page: what to do once the sheet is back at the foot of the main screen.
    enum class AtFoot { stay, hide, hideAndEndTyping };
    // In the page: moves the sheet and the bar in `duration` seconds to stand `covered` points above
    // the host's foot; then, by `atFoot`, hides the sheet (and ends its typing) if it came to rest at
    // the foot of the main screen.
    void slide(CGFloat covered, double duration, AtFoot atFoot = AtFoot::stay);

    std::string typedText() const;
    // Toasts "请输入评论内容" on the key window.
    void sayEmpty() const;
    // Closes the sheet at once and sends `text` on `clueid` with `request` off the main thread, as
    // the signed-in member ("infoDic"'s "userid" and "userName") or as "游客" without a "userid".
    // Back on the main queue, while the piece lives: an accepted post ("verification" 1) toasts the
    // first "data" record's "msg" and calls `posted`; a refused one toasts "评论失败". The typed text
    // stays in the sheet either way.
    void post(Request request, const std::string& clueid, const std::string& text, std::function<void()> posted);

private:
    OlderCommentSheet() = default;
    void build(std::function<void()> send);
    void keyboardWillChange(const NSNotification& notification);
    void replied(const Json& reply, const std::function<void()>& then);

    std::weak_ptr<UIView> host_;
    std::shared_ptr<TQReplyView> bar_;
    std::shared_ptr<UIView> dimmer_;
    std::shared_ptr<TQCommentView> sheet_;
};

}  // namespace nw::comments
