/*
 * Builds the page of one event live, loads its detail, and at the end registers the event live
 * screens by name. viewDidLoad creates the views in a fixed order, because the tab strip is placed
 * under the bar and the scroll view goes under the strip and below the reply view. Taps on the
 * tabs, the comment button and a finished swipe all end in showTab, which keeps the tab marks, the
 * scroll position and the reply bar in step. The detail reply is stored in zhiBoDetailDictionary,
 * from which the share link and, in id mode, the name and picture are read. Handlers that outlive
 * a call hold the page weakly.
 */
#include "live/event/zhi_bo_detail_vc.hpp"

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "app-kit/share/share_view.hpp"
#include "community/interaction/interaction_columns.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/login_push.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "live/event/live_master_speak_view_controller.hpp"
#include "live/event/living_view_controller.hpp"
#include "live/event/pop_target.hpp"
#include "live/event/rq_reply_view_controller.hpp"
#include "live/event/tq_interview_view_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/controls/write_button.hpp"

namespace {

constexpr const char* kDetailTitle = "详情";
constexpr const char* kDetailLiveTab = "实况直播";
constexpr const char* kDetailDiscussTab = "讨论空间";
constexpr const char* kDetailRed = "#E60006";
constexpr const char* kDetailCall = "get.live.detial";
constexpr const char* kDetailSpeakCall = "set.live.speak";
constexpr const char* kDetailPlaceholder = "请输入内容";
constexpr const char* kDetailInputPlaceholder = "畅言一下";
constexpr const char* kDetailLoginTitle = "提示";
constexpr const char* kDetailLoginMessage = "此功能需要登录";
constexpr CGFloat kDetailTabHeight = 40, kDetailBarHeight = 64, kDetailEditSide = 53;
constexpr double kDetailToastDuration = 1.0;

UIColor detailGray() { return UIColor::colorWithRed(234 / 255.0, 236 / 255.0, 234 / 255.0, 1); }

// Empty for a reader who is not signed in. The detail request and the share link turn that into
// "0", while the comment sheet sends it empty.
std::string detailMemberId() { return TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string(); }

// Returns the first element of the reply's "data", or null when "data" is missing, not an array,
// empty, or starts with something other than an object. The pointer points into the reply, so it
// must not be used after the reply is gone; the detail callback copies the record for that reason.
const Json* detailFirstRecord(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    return data && data->is_array() && !data->empty() && (*data)[0].is_object() ? &(*data)[0] : nullptr;
}

}  // namespace

// ---- UIViewController

void ZhiBoDetailVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(detailGray());
    // Set once here and later handed to the share panel. In id mode, or without a model, it is an
    // empty object and stays so even after the detail arrives.
    if (!inputs.idMode() && inputs.zhiBoModel)
        zhiBoModelDictionary = inputs.zhiBoModel->dictionary();
    else
        zhiBoModelDictionary = Json::object();
    makeBar();
    makeTabs();
    // Runs before the reply view and the scroll view exist, so showTab only marks the tab and
    // moves the red indicator here. makeReplyView sets the matching hidden states itself.
    selectLiveTab();
    makeReplyView();
    makePages();
    requestZhiBoDetailData();
    makeEditButton();
}

void ZhiBoDetailVC::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Signing in or out on another screen can change the answer while this page stays alive, so it
    // is asked again on each appearance.
    if (editButton) editButton->setHidden(!writeButtonShown());
}

void ZhiBoDetailVC::makeBar()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    navBar = UIView::make<KWWhiteNavigationBarChange>(CGRectMake(0, 0, W, kDetailBarHeight));
    navBar->navigationBarImageView->setImage(UIImage::imageNamed("top"));
    navBar->rightButton->setHidden(true);
    navBar->navTitle->setText(kDetailTitle);
    std::weak_ptr<ZhiBoDetailVC> weak = sharedAs<ZhiBoDetailVC>();
    navBar->backButton->addTarget(nullptr, "back", nw::live::popsScreen(weak), UIControlEventTouchUpInside);
    view()->addSubview(navBar);
}

void ZhiBoDetailVC::makeTabs()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    showTool = UIView::make<UIView>(CGRectMake(0, CGRectGetMaxY(navBar->frame()), W, kDetailTabHeight));
    showTool->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<ZhiBoDetailVC> weak = sharedAs<ZhiBoDetailVC>();
    // Makes one half-width tab and adds it to the strip. The red title belongs to the selected
    // state, so showTab only has to switch the selection to recolour the titles.
    const auto tab = [&](const char* title, CGFloat x) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 0, W / 2, kDetailTabHeight));
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString(kDetailRed), UIControlStateSelected);
        showTool->addSubview(button);
        return button;
    };
    zhiBoButton = tab(kDetailLiveTab, 0);
    discussSpaceButton = tab(kDetailDiscussTab, W / 2);
    zhiBoButton->addTarget(nullptr, "zhiBoButtonClick:", nw::weakCall(weak, &ZhiBoDetailVC::selectLiveTab),
                           UIControlEventTouchUpInside);
    discussSpaceButton->addTarget(nullptr,
                                  "discussSpaceButtonClick:", nw::weakCall(weak, &ZhiBoDetailVC::selectDiscussionTab),
                                  UIControlEventTouchUpInside);
    // The gray line fills the bottom 2 points of the 40-point strip (38 to 40). The red indicator
    // has the same height and is added afterwards, so it covers the gray under the chosen tab.
    auto line = UIView::make<UIView>(CGRectMake(0, 38, W, 2));
    line->setBackgroundColor(detailGray());
    showTool->addSubview(line);
    redColorView = UIView::make<UIView>(CGRectMake(0, 38, W / 2, 2));
    redColorView->setBackgroundColor(UIColor::colorWithHexString(kDetailRed));
    showTool->addSubview(redColorView);
    view()->addSubview(showTool);
}

void ZhiBoDetailVC::makeReplyView()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width;
    replyView = TQReplyView::make(
        CGRectMake(0, view()->bounds().size.height - TQReplyView::kHeight, W, TQReplyView::kHeight), 0);
    std::weak_ptr<ZhiBoDetailVC> weak = sharedAs<ZhiBoDetailVC>();
    // On this page the comment button does not open the sheet; it switches to the discussion tab,
    // where the input box appears.
    replyView->commentButton->addTarget(nullptr, "comment", nw::weakCall(weak, &ZhiBoDetailVC::selectDiscussionTab),
                                        UIControlEventTouchUpInside);
    replyView->shareButton->addTarget(nullptr, "share", nw::weakCall(weak, &ZhiBoDetailVC::showShareView),
                                      UIControlEventTouchUpInside);
    replyView->markButton->addTarget(nullptr, "collect", nw::weakCall(weak, &ZhiBoDetailVC::toggleFavourite),
                                     UIControlEventTouchUpInside);
    // The reply view's face button serves as a second way back here, with the same action as the
    // bar's back button.
    replyView->faceButton->addTarget(nullptr, "back", nw::live::popsScreen(weak), UIControlEventTouchUpInside);
    // The input box of this page: "畅言一下" behind 35 blanks with its pencil, under a cover that
    // opens the sheet.
    const CGRect box = CGRectMake(W - 212, 10, 192, 29);
    replyView->replyTextFieldBackgroundImageView->setImage(UIImage::imageNamed("bm_input"));
    replyView->replyTextFieldBackgroundImageView->setFrame(box);
    replyView->replyTextField->setFrame(box);
    replyView->replyTextField->setPlaceholder(std::string(35, ' ') + kDetailInputPlaceholder);
    // The pencil becomes a child of the text field, so its frame counts from the field's corner.
    // With a field 29 high and an icon 16 high, a y of 6.5 centres it; the leading blanks of the
    // placeholder leave room for it.
    if (replyView->inputImg) {
        replyView->inputImg->setImage(UIImage::imageNamed("bm_input_icon"));
        replyView->inputImg->setFrame(CGRectMake(100, 6.5, 16, 16));
        replyView->replyTextField->addSubview(replyView->inputImg);
    }
    // The cover is added last and lies exactly over the text field, so it receives the tap and the
    // field itself does not start editing.
    coverReplyViewButton = UIButton::buttonWithType(UIButtonTypeCustom);
    coverReplyViewButton->setFrame(box);
    coverReplyViewButton->addTarget(nullptr, "openSheet", nw::weakCall(weak, &ZhiBoDetailVC::openCommentSheet),
                                    UIControlEventTouchUpInside);
    replyView->addSubview(coverReplyViewButton);
    // The page opens on the live tab, where the input box is not shown. showTab could not hide
    // these three earlier because replyView did not exist yet, so the starting state is set here
    // and must agree with its live branch.
    for (const auto& item : std::initializer_list<std::shared_ptr<UIView>>{
             replyView->replyTextFieldBackgroundImageView, replyView->replyTextField, coverReplyViewButton})
        item->setHidden(true);
    replyView->markLabel->setHidden(false);
    view()->addSubview(replyView);
}

// Creates the paged scroll view and both child lists. It needs showTool for the top edge and
// replyView already added to the view, as the scroll view is inserted below it.
void ZhiBoDetailVC::makePages()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat top = CGRectGetMaxY(showTool->frame());
    // The height is what remains between the tab strip and the reply view. The strip ends at 64 +
    // 40 = 104, so on a screen 667 high the pages get 563 less the reply view's height.
    myScrollView =
        UIView::make<UIScrollView>(CGRectMake(0, top, screen.width, screen.height - top - TQReplyView::kHeight));
    myScrollView->pagingEnabled = true;
    myScrollView->showsHorizontalScrollIndicator = false;
    // Two pages side by side and no taller than the frame, so this view scrolls sideways only and
    // the lists do their own vertical scrolling.
    myScrollView->setContentSize(CGSizeMake(2 * screen.width, myScrollView->frame().size.height));
    myScrollView->setBackgroundColor(UIColor::greenColor());
    myScrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->insertSubviewBelow(myScrollView, replyView);
    const CGSize page = myScrollView->frame().size;
    zhiBoTimeVC = UITableViewController::withStyle<ZhiBoTimeVC>(UITableViewStylePlain);
    // The inputs go in before the first view() call, because asking a view controller for its view
    // loads it and runs its viewDidLoad. The same order is kept for the discussion list below.
    zhiBoTimeVC->inputs = inputs;
    zhiBoTimeVC->view()->setFrame(CGRectMake(0, 0, page.width, page.height));
    myScrollView->addSubview(zhiBoTimeVC->view());
    discussSpaceVC = UITableViewController::withStyle<DiscussSpaceVC>(UITableViewStylePlain);
    discussSpaceVC->inputs = inputs;
    // Offset by exactly one page width. showTab scrolls to this x and scrollViewDidEndDecelerating
    // compares against it, so the three must stay equal.
    discussSpaceVC->view()->setFrame(CGRectMake(page.width, 0, page.width, page.height));
    myScrollView->addSubview(discussSpaceVC->view());
}

void ZhiBoDetailVC::makeEditButton()
{
    editButton = nw::makeWriteButton(kDetailEditSide, 115);
    editButton->setHidden(!writeButtonShown());
    std::weak_ptr<ZhiBoDetailVC> weak = sharedAs<ZhiBoDetailVC>();
    editButton->addTarget(nullptr, "editButtonClick", nw::weakCall(weak, &ZhiBoDetailVC::editButtonClick),
                          UIControlEventTouchUpInside);
    // Added after the scroll view and the reply view, so the button floats above the lists.
    view()->addSubview(editButton);
}

// ---- the detail

void ZhiBoDetailVC::requestZhiBoDetailData()
{
    // An id passed by a push or jump wins over the model; with neither, "0" is sent.
    const std::string id = !inputs.pushLiveID.empty()
                               ? inputs.pushLiveID
                               : std::to_string(inputs.zhiBoModel ? inputs.zhiBoModel->LiveID : 0);
    const std::string member = detailMemberId();
    std::weak_ptr<ZhiBoDetailVC> weak = sharedAs<ZhiBoDetailVC>();
    TQHTTPRequest::post(
        {{"liveid", id}, {"userid", member.empty() ? "0" : member}}, kDetailCall, "Method",
        [weak](const Json& reply, const std::optional<nw::HttpError>&) {
            // The page may have been closed before the reply comes; then there is nothing left to
            // update.
            auto self = weak.lock();
            if (!self) return;
            // A reply that fails the check and one without a usable first record are treated
            // alike: a log line, and the page stays as it was.
            const Json* record = TQTool::checkData(reply) ? detailFirstRecord(reply) : nullptr;
            if (!record) {
                NSLog("live detail: the detail of live %s did not come", self->inputs.liveID().c_str());
                return;
            }
            self->zhiBoDetailDictionary = *record;
            // In id mode the page started without a row from a list, so the model is built from
            // the detail. Outside id mode the model given by the opener is kept.
            if (self->inputs.idMode()) self->inputs.zhiBoModel = ZhiBoModel::withDictionary(*record);
            self->replyView->markLabel->setText(nw::description(nw::objectForKey(*record, "commentcount")));
            self->replyView->markButton->setSelected(nw::integerValue(nw::objectForKey(*record, "iscollection")) == 1);
        });
}

// In id mode the name comes from the detail record, so it depends on the detail reply having
// arrived; otherwise the opener's model supplies it at once. livePicture follows the same rule.
std::string ZhiBoDetailVC::liveName() const
{
    if (inputs.idMode()) return nw::description(nw::objectForKey(zhiBoDetailDictionary, "livename"));
    return inputs.zhiBoModel ? inputs.zhiBoModel->LiveName : std::string();
}

std::string ZhiBoDetailVC::livePicture() const
{
    if (inputs.idMode()) return nw::description(nw::objectForKey(zhiBoDetailDictionary, "liveimgage"));
    return inputs.zhiBoModel ? inputs.zhiBoModel->liveimage : std::string();
}

// ---- tabs

void ZhiBoDetailVC::selectLiveTab() { showTab(false); }

void ZhiBoDetailVC::selectDiscussionTab() { showTab(true); }

// Puts the whole page into the state of one tab and may be called repeatedly with the same value.
// It sets both buttons each time instead of toggling, so a repeated call changes nothing.
void ZhiBoDetailVC::showTab(bool discussion)
{
    auto chosen = discussion ? discussSpaceButton : zhiBoButton;
    zhiBoButton->setSelected(!discussion);
    discussSpaceButton->setSelected(discussion);
    // Only x moves; width, height and y stay as makeTabs set them. On a screen 375 wide the
    // indicator jumps between 0 and 187.5.
    CGRect indicator = redColorView->frame();
    indicator.origin.x = chosen->frame().origin.x;
    redColorView->setFrame(indicator);
    // The scroll view is still null on the first call from viewDidLoad, and so is the reply view
    // checked below.
    if (myScrollView)
        myScrollView->setContentOffset(CGPointMake(discussion ? myScrollView->frame().size.width : 0, 0), true);
    if (!replyView) return;
    // The two groups take opposite values: the input box and its cover show on the discussion tab,
    // the count badge and the three buttons on the live tab. A control added to the bar for one
    // tab belongs in one of these lists.
    for (const auto& item : std::initializer_list<std::shared_ptr<UIView>>{
             replyView->replyTextFieldBackgroundImageView, replyView->replyTextField, coverReplyViewButton})
        item->setHidden(!discussion);
    for (const auto& item : std::initializer_list<std::shared_ptr<UIView>>{
             replyView->markLabel, replyView->commentButton, replyView->shareButton, replyView->markButton})
        item->setHidden(discussion);
}

void ZhiBoDetailVC::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // Brings the tabs and the reply bar in line after a swipe. The identity check ignores other
    // scroll views that might report to this delegate.
    if (&scrollView != myScrollView.get()) return;
    // Paging comes to rest on whole pages: with a width of 375 the offset is 375 for the
    // discussion and 0 for the live tab. showTab then sets the offset the view already has, so
    // nothing moves.
    showTab(scrollView.contentOffset().x == scrollView.frame().size.width);
}

// ---- posting into the discussion

void ZhiBoDetailVC::openCommentSheet()
{
    // The sheet is created once and reused. Its call name, text field name and delegate never
    // change, so they are set only here.
    if (!commentViewHB) {
        commentViewHB = UIView::make<CommentViewHB>();
        commentViewHB->sendNetWorkInterface = kDetailSpeakCall;
        commentViewHB->inputTextSendFiled = "content";
        commentViewHB->delegate = sharedAs<CommentViewHBDelegate>();
    }
    // Refreshed on every opening, since the reader may have signed in after the sheet was first
    // made; otherwise the post would carry the earlier member id.
    commentViewHB->sendDic = {{"liveid", inputs.liveID()}, {"userid", detailMemberId()}, {"headid", ""}};
    commentViewHB->placeholderComment = kDetailPlaceholder;
    commentViewHB->popCommentView();
}

// Reloads the discussion so that the comment just posted can appear in the list.
void ZhiBoDetailVC::commentViewHBDidCommentFinishSuccess(CommentViewHB&)
{
    if (discussSpaceVC) discussSpaceVC->againRequestData();
}

// ---- the write button

bool ZhiBoDetailVC::writeButtonShown() { return !TQUser::isLogin() || UserInfoToolHB::userIsMastersGuest(); }

void ZhiBoDetailVC::editButtonClick()
{
    auto navigation = navigationController();
    if (!navigation) return;
    // The button is visible to signed-in hosts and guests and to readers not signed in, so being
    // signed in is enough to choose between the speak screen and the prompt.
    if (TQUser::isLogin()) {
        // The screen is made by name through the registry, which works only after
        // registerEventLiveScreens has run; an unregistered name gives no screen and the tap does
        // nothing.
        auto speak = nw::ScreenRegistry::make("LiveMasterSpeakViewController", {{"liveId", inputs.liveID()}});
        if (!speak) return;
        speak->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(speak, true);
        return;
    }
    loginAlert = UIAlertView::make(kDetailLoginTitle, kDetailLoginMessage, nullptr, "取消", {"去登录"});
    std::weak_ptr<ZhiBoDetailVC> weak = sharedAs<ZhiBoDetailVC>();
    // The alert is held by this page and holds this closure, so a strong pointer here would make a
    // cycle. Index 0 is the cancel button and index 1 the login button, the only one that leads
    // on.
    loginAlert->onClick = [weak](UIAlertView&, long index) {
        auto self = weak.lock();
        if (!self || index != 1) return;
        nw::pushLoginScreen(*self);
    };
    loginAlert->show();
}

// ---- the favourite

void ZhiBoDetailVC::toggleFavourite()
{
    if (!TQUser::isLogin()) {
        nw::pushLoginScreen(*this);
        return;
    }
    // Read before the request, because it decides both which call is sent and what the star
    // becomes. An unselected star gives true: the live is added, and on success the star is
    // selected.
    const bool adding = !replyView->markButton->selected();
    const std::string member = UserInfoToolHB::userLoginID();
    const Json reply = adding ? TQHTTPRequset::setMemberCollection({{"userid", member},
                                                                    {"type", 2},
                                                                    {"connecttype", 1},
                                                                    {"othertype", 2},
                                                                    {"connectid", inputs.liveID()},
                                                                    {"connectname", liveName()},
                                                                    {"breviaryimges", livePicture()},
                                                                    {"otherinfotype", "0"}})
                              : TQHTTPRequset::updateMemberCollection(
                                    {{"userid", member}, {"connectid", inputs.liveID()}, {"connecttype", "1"}});
    // Two checks follow each other: "verification" must be 1 for the record to be used at all, and
    // the record's own "state" must be 1 for the star to change. With "verification" 1 and another
    // "state", the star stays and only the message is shown.
    const Json* record =
        nw::integerValue(nw::objectForKey(reply, "verification")) == 1 ? detailFirstRecord(reply) : nullptr;
    if (!record) return;
    if (nw::integerValue(nw::objectForKey(*record, "state")) == 1) replyView->markButton->setSelected(adding);
    auto window = UIApplication::sharedApplication()->keyWindow();
    // The toast goes on the key window when there is one, otherwise on this page's view.
    nw::makeToast(window ? std::static_pointer_cast<UIView>(window) : view(),
                  nw::description(nw::objectForKey(*record, "msg")), kDetailToastDuration, nw::ToastPosition::center());
}

// ---- share

std::string ZhiBoDetailVC::shareLink() const
{
    const std::string url = nw::description(nw::objectForKey(zhiBoDetailDictionary, "url"));
    // Without this check, a missing address would produce a link made of the query alone.
    if (url.empty()) return "";
    const std::string member = detailMemberId();
    return url + "?userid=" + TQ3DESEncrypt::encrypt(member.empty() ? "0" : member, nw::api::requestKey());
}

void ZhiBoDetailVC::showShareView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    shareView =
        ShareView::make(CGRectMake(0, 0, screen.size.width, screen.size.height), liveName() + nw::share::siteSuffix());
    shareView->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    // This is the opener's row and not the detail, so for a live opened by id the panel gets an
    // empty object.
    shareView->dicShareGold = zhiBoModelDictionary;
    shareView->URL = shareLink();
    const std::string picture = livePicture();
    if (!picture.empty()) {
        // The picture arrives later, possibly after the panel is gone. The weak pointer lets the
        // panel go in the meantime, and a late image is then dropped.
        std::weak_ptr<ShareView> sheet = shareView;
        nw::share::downloadSharePicture(picture, [sheet](std::shared_ptr<UIImage> image) {
            if (auto shown = sheet.lock()) shown->image = std::move(image);
        });
    }
    // Placed on the navigation controller's view when there is one, so that the dimmed panel
    // covers everything inside it and not just this page.
    auto navigation = navigationController();
    (navigation ? navigation->view() : view())->addSubview(shareView);
    shareView->showHeadView();
}

// ---- registration

namespace nw::live {

void registerEventLiveScreens()
{
    registerLivingScreens();
    // The live column of the interaction home draws its rows with the event live row.
    nw::interaction::setLiveRowKit({[](UITableView& tableView, const Json& record) -> std::shared_ptr<UITableViewCell> {
                                        auto cell = ZhiBoCell::cellWithTableView(tableView);
                                        auto frame = std::make_shared<ZhiBoFrameModel>();
                                        frame->setZhiBoModel(ZhiBoModel::withDictionary(record));
                                        cell->setZhiBoFrameModel(frame);
                                        return cell;
                                    },
                                    [](const Json& record) -> CGFloat {
                                        ZhiBoFrameModel frame;
                                        frame.setZhiBoModel(ZhiBoModel::withDictionary(record));
                                        return frame.cellHeight;
                                    }});
    ScreenRegistry::registerScreen(ZhiBoDetailVC::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<ZhiBoDetailVC>();
        // The three arguments are independent and optional. A missing or null value, or a model
        // that is not an object, leaves the screen's default in place, and description turns an id
        // sent as a number into text.
        if (const Json* row = objectForKey(arguments, "zhiBoModel"); row && row->is_object())
            screen->inputs.zhiBoModel = ZhiBoModel::withDictionary(*row);
        if (const Json* id = objectForKey(arguments, "pushLiveID"); id && !id->is_null())
            screen->inputs.pushLiveID = description(id);
        if (const Json* square = objectForKey(arguments, "isSquare"); square && !square->is_null())
            screen->inputs.isSquare = description(square);
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(LiveMasterSpeakViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<LiveMasterSpeakViewController>();
        screen->liveId = description(objectForKey(arguments, "liveId"));
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(RQReplyViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<RQReplyViewController>();
        screen->liveId = description(objectForKey(arguments, "liveId"));
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(TQInterviewViewController::kClassName, [](const Json& arguments) {
        const Json* given = objectForKey(arguments, "stuioDictionary");
        // Without the argument the screen gets an empty object instead of a null pointer being
        // dereferenced.
        auto screen = TQInterviewViewController::initWithStuioDictionary(given ? *given : Json::object());
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::live
