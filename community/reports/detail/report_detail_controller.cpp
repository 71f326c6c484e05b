/*
 * Runs an article screen of two pages in one sideways scroll view, the article at offset 0 and its
 * comments one screen width to the right. The opener's row fills title and time at once; a
 * background request then delivers the full record to setContentString() on the main thread. Two
 * bars share the bottom edge: one for sharing and marking, and a hidden one for typing that
 * follows the keyboard. Row and record stay separate: marking takes its ids from the row, while
 * the record holds text, media and comment count.
 */
#include "community/reports/detail/report_detail_controller.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_view.hpp"
#include "comments/models/record_text.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/home/cells/row_look.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

constexpr CGFloat kOlderBar = 64, kOlderPictureHeight = 150, kOlderVoiceSide = 25;
constexpr double kOlderKeyboardDuration = 0.2;
constexpr const char* kOlderBackground = "#F4F4F4";
constexpr const char* kOlderTimeColour = "#8C8C8C";
constexpr const char* kOlderGuest = "游客";
// Name of the notification posted when a mark is removed from a row that has no "newsid".
constexpr const char* kOlderShanchu = "shanchu";

// The first of the keys the row has (present and not null), as it stands.
Json olderFirst(const Json& row, std::initializer_list<const char*> keys)
{
    // Order matters, since the first usable key wins: for {"newsId": null, "newsid": 12} and the
    // keys "newsId", "newsid" the result is the number 12, not a string. With no match the result
    // is an empty string, so the request field is still present.
    for (const char* key : keys)
        if (const Json* found = nw::objectForKey(row, key); found && !found->is_null()) return *found;
    return "";
}

const Json* olderFirstRecord(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    // The first element must be an object, so callers can look up keys in it without further
    // tests.
    if (!data || !data->is_array() || data->empty() || !(*data)[0].is_object()) return nullptr;
    // Points into the reply, which must therefore outlive the result; callers hold it in a local
    // variable or parameter.
    return &(*data)[0];
}

// Read from the defaults on each call, so a login made while the page is open is picked up.
Json olderMember() { return NSUserDefaults::standardUserDefaults().objectForKey(nw::api::kMemberRecordKey); }

}  // namespace

std::shared_ptr<ReportDetailController> ReportDetailController::initWithNewsDictionary(const Json& row)
{
    auto screen = UIViewController::make<ReportDetailController>();
    // A row that is not an object becomes an empty one, so the later lookups have an object to
    // work on.
    screen->dataDictionary = row.is_object() ? row : Json::object();
    const Json* type = nw::objectForKey(screen->dataDictionary, "articletype");
    // -1 stands for a missing type. Types 1 and 2 are replaced by the string "0"; a 3, say, is
    // left as it came, and a missing key is not added.
    const std::int64_t value = type ? nw::integerValue(type) : -1;
    if (type && (value == 1 || value == 2)) screen->dataDictionary["articletype"] = "0";
    return screen;
}

// Covers a page destroyed without viewWillDisappear(): the centre was given a raw this, which must
// not stay registered past the object's life.
ReportDetailController::~ReportDetailController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// ---- UIViewController

void ReportDetailController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithHexString(kOlderBackground));
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat Hv = root->bounds().size.height;
    std::weak_ptr<ReportDetailController> weak = sharedAs<ReportDetailController>();
    // Turns a method of this page into a button callback. The weak pointer is locked at each
    // press, so the buttons, which the page owns, do not keep the page alive.
    auto on = [weak](void (ReportDetailController::*method)()) {
        return [weak, method](const std::shared_ptr<UIControl>&) {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };

    allViewScrollView = UIView::make<UIScrollView>(CGRectMake(0, kOlderBar, W, Hv - kOlderBar - 48));
    // Two screens wide and zero high: the outer view moves only sideways, and the inner
    // gambitScrollView takes the vertical scrolling of the article.
    allViewScrollView->setContentSize(CGSizeMake(2 * W, 0));
    allViewScrollView->pagingEnabled = true;
    allViewScrollView->showsHorizontalScrollIndicator = false;
    allViewScrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    root->addSubview(allViewScrollView);
    gambitScrollView = UIView::make<UIScrollView>(CGRectMake(0, 0, W, allViewScrollView->frame().size.height));
    allViewScrollView->addSubview(gambitScrollView);

    titleLab = UIView::make<UILabel>();
    titleLab->font = UIFont::boldSystemFontOfSize(15);
    titleLab->numberOfLines = 0;
    titleLab->setText(nw::comments::textOfValue(dataDictionary, "title"));
    titleLab->setFrame(CGRectMake(10, 10, W - 20, Unit::heightWithString(titleLab->text(), titleLab->font, W - 20)));
    gambitScrollView->addSubview(titleLab);
    timeLab = UIView::make<UILabel>(CGRectMake(10, CGRectGetMaxY(titleLab->frame()) + 5, W - 20, 14));
    timeLab->font = UIFont::systemFontOfSize(12);
    timeLab->textColor = UIColor::colorWithHexString(kOlderTimeColour);
    timeLab->setText(nw::comments::textOfValue(dataDictionary, "addtime"));
    gambitScrollView->addSubview(timeLab);
    // Lower edge of what page one holds so far; setContentString() moves it down as it adds text,
    // picture and voice button.
    pageOneBottom_ = CGRectGetMaxY(timeLab->frame());

    commentViewController = TQCommentViewController::initWithCommentDictionary(dataDictionary, false);
    // The controller's view is embedded here rather than pushed, so it is handed this page's
    // navigation controller explicitly.
    commentViewController->navigationController_TQ = navigationController();
    commentViewController->delegate = sharedAs<TQCommentViewControllerDelegate>();
    commentViewController->view()->setFrame(CGRectMake(W, 0, W, Hv - kOlderBar - 49));
    allViewScrollView->addSubview(commentViewController->view());
    // The list's pop-up answers on this page: reply through the page's send bar, like only closes.
    auto pop = commentViewController->commentPopView;
    pop->replayButton->removeTarget(nullptr, "", UIControlEventTouchUpInside);
    pop->replayButton->addTarget(nullptr, "replayComment", on(&ReportDetailController::replayComment), UIControlEventTouchUpInside);
    for (const auto& button : {pop->likeButton, pop->nastyButton}) {
        button->removeTarget(nullptr, "", UIControlEventTouchUpInside);
        button->addTarget(nullptr, "likePress", on(&ReportDetailController::likePress), UIControlEventTouchUpInside);
    }

    // A transparent layer over the whole page that catches taps outside the bars and ends the
    // typing. The bars are added after it and so lie above it; added last, it would take the
    // touches meant for the send button.
    clearColorView = UIView::make<UIView>(root->bounds());
    clearColorView->setBackgroundColor(UIColor::clearColor());
    clearColorView->setHidden(true);
    clearColorView->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &ReportDetailController::endEdit)));
    root->addSubview(clearColorView);

    replyView = TQReplyView::make(CGRectMake(0, Hv - 49, W, 49), 0);
    replyView->shareButton->addTarget(nullptr, "showShareView", on(&ReportDetailController::showShareView), UIControlEventTouchUpInside);
    replyView->markButton->addTarget(nullptr, "markThisGambit", on(&ReportDetailController::markThisGambit), UIControlEventTouchUpInside);
    root->addSubview(replyView);
    // Same frame as the bar before it, and added later so that it covers that bar once shown. It
    // stays hidden until replayComment() reveals it.
    trueReplyView = TQReplyView::make(CGRectMake(0, Hv - 49, W, 49), 2);
    trueReplyView->setHidden(true);
    trueReplyView->replyTextField->setDelegate(sharedAs<UITextFieldDelegate>());
    trueReplyView->sendButton->addTarget(nullptr, "sendReply", on(&ReportDetailController::sendReply), UIControlEventTouchUpInside);
    root->addSubview(trueReplyView);

    navBar = UIView::make<KWWhiteNavigationBar>(CGRectMake(0, 0, W, kOlderBar));
    navBar->backButton->addTarget(nullptr, "backLastViewController", on(&ReportDetailController::backLastViewController),
                                  UIControlEventTouchUpInside);
    navBar->commentButton->setHidden(false);
    navBar->commentButton->addTarget(nullptr, "showComment", on(&ReportDetailController::showComment), UIControlEventTouchUpInside);
    root->addSubview(navBar);

    // Built on the main thread and copied into the block, so the background work does not read the
    // page's data.
    const Json parameters = {{"sourceid", nw::comments::textOfValue(dataDictionary, "sourceid")}, {"userid", ""}};
    // The request returns its reply directly and so holds up its thread, which is why it runs on a
    // global queue. Views may be changed only on the main thread, so the reply is passed back
    // there, with just a weak hold on the page.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters] {
        Json reply = TQHTTPRequset::getSourceDetial(parameters);
        dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &ReportDetailController::setContentString, reply));
    });
}

void ReportDetailController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    auto& center = NSNotificationCenter::defaultCenter();
    // Earlier registrations are cleared first, so a page that appears again does not handle each
    // keyboard event twice.
    center.removeObserver(this);
    std::weak_ptr<ReportDetailController> weak = sharedAs<ReportDetailController>();
    // Serves both the showing and the resizing of the keyboard. It takes the height from the end
    // frame, so the bar heads straight for its final place.
    auto moved = [weak](const NSNotification& note) {
        auto self = weak.lock();
        if (!self) return;
        self->keyboardMoved(nw::keyboardRectFromUserInfo(note.userInfo, UIKeyboardFrameEndUserInfoKey).size.height, false);
    };
    center.addObserver(this, moved, UIKeyboardWillShowNotification);
    center.addObserver(this, moved, UIKeyboardWillChangeFrameNotification);
    // Hiding passes height 0, which brings the bar back to the bottom edge.
    center.addObserver(this, nw::weakCall(weak, &ReportDetailController::keyboardMoved, 0, true),
                       UIKeyboardWillHideNotification);
}

void ReportDetailController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    // A keyboard opened on another screen must not move this page's bar, so listening ends when
    // the page leaves the front.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// ---- UIScrollViewDelegate

void ReportDetailController::scrollViewDidEndDragging(UIScrollView& scrollView, bool)
{
    if (&scrollView != allViewScrollView.get()) return;
    // Pulling page one to the right closes the screen: at a width of 375 the release must lie
    // beyond -62.5. The offset is negative then, so backLastViewController() pops instead of
    // paging.
    if (scrollView.contentOffset().x < -(scrollView.frame().size.width / 6)) backLastViewController();
}

void ReportDetailController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // Truncation gives the page index: 375 / 375 is 1 and hides the button, 200 / 375 becomes 0
    // and shows it. This runs after swipes; an animated setContentOffset() does not end in
    // deceleration, so showComment() and backLastViewController() set the button themselves.
    navBar->commentButton->setHidden(static_cast<long>(scrollView.contentOffset().x / W) == 1);
}

// ---- UITextFieldDelegate

bool ReportDetailController::shouldChangeCharactersInRange(UITextField& textField, NSRange, const std::string& string)
{
    // Deleting arrives as an empty string and is allowed at any length, so a full field can still
    // be shortened. Length counts UTF-16 units, so most emoji take two or more.
    return string.empty() || nw::utf16(textField.text()).size() <= kMaxReplyLength;
}

// ---- filling

void ReportDetailController::setContentString(const Json& reply)
{
    const Json* record = olderFirstRecord(reply);
    // A reply without a usable record leaves an empty object here, so the lookups below and the
    // count written by sendReply() still have an object to work on.
    contentMutableDictionary = record ? *record : Json::object();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    navBar->commentButton->setTitle(std::to_string(nw::integerValue(nw::objectForKey(contentMutableDictionary, "plnum"))),
                                    UIControlStateNormal);
    navBar->commentButton->setTitleColor(UIColor::blackColor(), UIControlStateNormal);

    // The views are made once and reused, so filling the page again does not stack a second label
    // on the first.
    if (!contentLab) {
        contentLab = UIView::make<UILabel>();
        contentLab->font = UIFont::systemFontOfSize(14);
        contentLab->numberOfLines = 0;
        gambitScrollView->addSubview(contentLab);
    }
    contentLab->setText(nw::comments::textOfValue(contentMutableDictionary, "details"));
    // Measured from the time label rather than from pageOneBottom_, so a second fill starts at the
    // same place.
    const CGFloat textTop = CGRectGetMaxY(timeLab->frame()) + 10;
    contentLab->setFrame(CGRectMake(10, textTop, W - 20, Unit::heightWithString(contentLab->text(), contentLab->font, W - 20)));
    pageOneBottom_ = CGRectGetMaxY(contentLab->frame());

    const std::string picture = nw::comments::textOfValue(contentMutableDictionary, "image");
    if (!picture.empty()) {
        if (!imgview) {
            imgview = UIView::make<UIImageView>();
            gambitScrollView->addSubview(imgview);
        }
        // Each part starts 10 below the last. With the text ending at 200 the picture spans 210 to
        // 360, the voice button 370 to 395, and the content height is 405; without a picture the
        // button moves up to 210.
        imgview->setFrame(CGRectMake(10, pageOneBottom_ + 10, W - 20, kOlderPictureHeight));
        nw::news::showPicture(imgview, picture, "gallery_default");
        pageOneBottom_ = CGRectGetMaxY(imgview->frame());
    }
    if (!nw::comments::textOfValue(contentMutableDictionary, "audio").empty()) {
        if (!videoBtn) {
            videoBtn = UIButton::buttonWithType(UIButtonTypeCustom);
            videoBtn->setImage(UIImage::imageNamed("voice_pic"), UIControlStateNormal);
            gambitScrollView->addSubview(videoBtn);
        }
        // Below the picture, else below the text (not over the title).
        videoBtn->setFrame(CGRectMake(10, pageOneBottom_ + 10, kOlderVoiceSide, kOlderVoiceSide));
        pageOneBottom_ = CGRectGetMaxY(videoBtn->frame());
    }
    gambitScrollView->setContentSize(CGSizeMake(W, pageOneBottom_ + 10));
    // markThisGambit() later reads this selected state to choose between adding and removing.
    replyView->markButton->setSelected(nw::integerValue(nw::objectForKey(contentMutableDictionary, "iscollection")) == 1);
}

// ---- paging

void ReportDetailController::showComment()
{
    allViewScrollView->setContentOffset(CGPointMake(UIScreen::mainScreen()->bounds().size.width, 0), true);
    navBar->commentButton->setHidden(true);
}

void ReportDetailController::backLastViewController()
{
    // Back has two stages: from the comments it returns to the article, and only from there does
    // it leave the screen.
    if (allViewScrollView->contentOffset().x > 0) {
        allViewScrollView->setContentOffset(CGPointMake(0, 0), true);
        navBar->commentButton->setHidden(false);
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- favourite

void ReportDetailController::showMessage(const Json& reply)
{
    const Json* record = olderFirstRecord(reply);
    std::string message = record ? nw::comments::textOfValue(*record, "msg") : "";
    // One fallback serves both a reply without a record and a record with an empty "msg".
    if (message.empty()) message = kNoAnswer;
    UIAlertView::make("", message, nullptr, "确定", {})->show();
}

void ReportDetailController::markThisGambit()
{
    // Without a login the press only opens the login screen; marking then takes another press.
    if (!TQUser::isLogin()) {
        auto login = nw::LoginScreen::make();
        if (auto navigation = navigationController(); login && navigation) navigation->pushViewController(login, true);
        return;
    }
    const Json member = olderMember();
    if (replyView->markButton->selected()) {
        // The row may carry the id under one of three names, and the first one present is used.
        const Json reply = TQHTTPRequset::updateMemberCollection(
            {{"userid", olderFirst(member, {"userid"})}, {"collectionid", olderFirst(dataDictionary, {"newsId", "newsid", "connectid"})}});
        const Json* record = olderFirstRecord(reply);
        // The button changes only on "state" 1, so after a refusal or a failed request it still
        // shows the former state.
        if (record && nw::integerValue(nw::objectForKey(*record, "state")) == 1) {
            replyView->markButton->setSelected(false);
            // For a row without "newsid" a successful removal also closes the page. The
            // notification goes out before the pop, and the alert below is still shown.
            if (!nw::objectForKey(dataDictionary, "newsid")) {
                NSNotificationCenter::defaultCenter().postNotificationName(kOlderShanchu);
                if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
            }
        }
        showMessage(reply);
        return;
    }
    // Where several keys are listed, they are alternative names tried in order, "tlilte" included.
    // They are matched literally, so changing one would miss the rows that use it.
    const Json reply = TQHTTPRequset::setMemberCollection(
        {{"userid", olderFirst(member, {"userid"})},
         {"type", 2},
         {"connecttype", isHUODONG ? 5 : 0},
         {"connectid", olderFirst(dataDictionary, {"id", "newsId", "newsid"})},
         {"connectname", olderFirst(dataDictionary, {"title", "tlilte"})},
         {"breviaryimges", olderFirst(dataDictionary, {"thumbnail", "breviaryimges"})}});
    const Json* record = olderFirstRecord(reply);
    if (record && nw::integerValue(nw::objectForKey(*record, "state")) == 1) replyView->markButton->setSelected(true);
    showMessage(reply);
}

// ---- comments

void ReportDetailController::replayComment()
{
    // Marks the next send as an answer to the chosen comment rather than to the article; sending
    // or hiding the keyboard clears it.
    isPress = true;
    clearColorView->setHidden(false);
    trueReplyView->setHidden(false);
    // Brings up the keyboard, whose notification makes keyboardMoved() lift the bar just revealed.
    trueReplyView->replyTextField->becomeFirstResponder();
    commentViewController->commentPopView->setHidden(true);
}

void ReportDetailController::likePress() { commentViewController->commentPopView->setHidden(true); }

void ReportDetailController::endEdit()
{
    clearColorView->setHidden(true);
    // Giving up focus hides the keyboard, and that notification leads to keyboardMoved(0, true),
    // which lowers and hides the bar and clears isPress. Only the tap layer has to be hidden
    // directly.
    trueReplyView->replyTextField->resignFirstResponder();
}

void ReportDetailController::keyboardMoved(CGFloat keyboardHeight, bool hiding)
{
    const CGFloat Hv = view()->bounds().size.height;
    std::weak_ptr<TQReplyView> bar = trueReplyView;
    UIView::animateWithDuration(kOlderKeyboardDuration, [bar, Hv, keyboardHeight] {
        if (auto shown = bar.lock()) {
            CGRect frame = shown->frame();
            // For a view height of 667, a keyboard of 258 and a bar of 49 the top is 667 - 258 -
            // 49 = 360; with keyboard height 0 it is 618.
            frame.origin.y = Hv - keyboardHeight - frame.size.height;
            shown->setFrame(frame);
        }
    }, [bar, hiding](bool) {
        // Hidden only once the slide has finished, so the bar is seen moving down instead of
        // vanishing.
        if (auto shown = bar.lock(); shown && hiding) shown->setHidden(true);
    });
    if (hiding) isPress = false;
}

void ReportDetailController::sendReply()
{
    const std::string text = trueReplyView->replyTextField->text();
    // With no text no request is made, and the button only closes the keyboard.
    if (text.empty()) {
        trueReplyView->replyTextField->resignFirstResponder();
        return;
    }
    const bool member = TQUser::isLogin();
    const Json record = olderMember();
    // Guests can comment too: they get a fixed name and, further down, no "userid" field at all
    // rather than an empty one.
    const std::string name = member ? nw::comments::textOfValue(record, "Nolvet") : kOlderGuest;
    const std::string memberId = member ? nw::comments::textOfValue(record, "userid") : "";
    Json parameters = {{"username", name}, {"comment", text}};
    // "headid" tells what is being answered: a reply to the comment with "commentid" 57 sends 57,
    // a comment on the article itself sends "0".
    if (isPress) {
        parameters["newsid"] = olderFirst(currentDictionary, {"newsid"});
        parameters["headid"] = olderFirst(currentDictionary, {"commentid"});
        isPress = false;
    } else {
        parameters["newsid"] = olderFirst(dataDictionary, {"newsid"});
        parameters["headid"] = "0";
    }
    if (member) parameters["userid"] = memberId;
    const Json reply = TQHTTPRequset::setDiscussList(parameters);
    const Json* answer = olderFirstRecord(reply);
    // Only a confirmed send empties the field, so after a failure the text is still there to send
    // again.
    if (answer && nw::integerValue(nw::objectForKey(*answer, "state")) == 1) {
        endEdit();
        trueReplyView->replyTextField->setText("");
        // The count is raised locally instead of fetching the record again: 12 becomes 13 in both
        // record and title, and a further send continues from 13.
        const std::int64_t count = nw::integerValue(nw::objectForKey(contentMutableDictionary, "plnum")) + 1;
        contentMutableDictionary["plnum"] = count;
        navBar->commentButton->setTitle(std::to_string(count), UIControlStateNormal);
        commentViewController->mustReLaodData(commentViewController->tableViewRefresh);
    }
    showMessage(reply);
}

// ---- share

void ReportDetailController::showShareView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto sheet = ShareView::make(CGRectMake(0, 0, screen.size.width, screen.size.height),
                                 nw::comments::textOfValue(dataDictionary, "title"));
    sheet->title = nw::comments::textOfValue(dataDictionary, "title");
    sheet->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    // The sheet goes on the navigation controller's view so that it lies over more than this page;
    // without one it uses the page's own view.
    auto navigation = navigationController();
    (navigation ? navigation->view() : view())->addSubview(sheet);
    sheet->showHeadView();
}

namespace nw::reports {

// Must run before the screen is asked for by its class name, since the registry learns here how to
// make it.
void registerOlderReportDetail()
{
    ScreenRegistry::registerScreen(ReportDetailController::kClassName, [](const Json& arguments) {
        const Json* row = nw::objectForKey(arguments, "newsDictionary");
        // Arguments without "newsDictionary" still give a page, built from an empty row.
        auto screen = ReportDetailController::initWithNewsDictionary(row ? *row : Json::object());
        // Set before the page is handed out, because the navigation controller looks at it during
        // the push.
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::reports
