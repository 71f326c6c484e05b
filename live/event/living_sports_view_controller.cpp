/*
 * Runs a live page for a match between two sides: a header with logos, scores and support votes
 * above the speak lists of LiveSpeakPage. At load it builds the lists, then the header, then a
 * repeating timer whose ticks ask again for the detail and the timeline. A detail reply goes
 * through refreshTopUI into the header's labels, while a counted vote raises its label directly
 * until the next detail replaces the number. layoutHeader sets the frames of both the full and the
 * folded header, so the header's views must exist before it runs. Asynchronous blocks hold the
 * page weakly and do nothing once it is gone.
 */
#include "live/event/living_sports_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kSportsPraiseCall = "set.live.praise";
constexpr const char* kSportsPeople = "人参与";
constexpr const char* kSportsFailed = "数据请求失败";
constexpr const char* kSportsLogoPlaceholder = "default_icon";
// Folding the header wins 110 - 94 = 16 points. The lists start at 150, which leaves 40 points
// below the full header for the tab strip.
constexpr CGFloat kSportsHeader = 110, kSportsFolded = 94, kSportsTop = 150;
constexpr double kSportsFoldDuration = 0.8, kSportsBoxFade = 3.0;

UIColor sportsHex(const char* text) { return UIColor::colorWithHexString(text); }

}  // namespace

// With detailAfterTimeline off, the page asks for the detail itself, in initMainUI and on the
// timer's ticks.
LivingSportsViewController::LivingSportsViewController()
    : LiveSpeakPage({.timelineOrder = "1",
                     .timelinePictureSize = false,
                     .detailAfterTimeline = false,
                     .tableTag = 2000,
                     .tabTag = 1180,
                     .returnSends = false,
                     .refreshOnlyWhileLive = false,
                     .refreshAfterWriting = true})
{}

LivingSportsViewController::~LivingSportsViewController()
{
    // The run loop keeps a scheduled repeating timer alive, so dropping the pointer alone would
    // leave it ticking. The pointer is null here when viewWillDisappear has already stopped the
    // timer.
    if (refreshTimer) refreshTimer->invalidate();
}

// ---- UIViewController

void LivingSportsViewController::viewDidLoad()
{
    LiveSpeakPage::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    indexSelect = 0;
    commentNumberMutableString.clear();
    takeRecord();
    // The order matters: the header goes in after the lists, and the timer comes last because its
    // first tick runs inside startTimer.
    initMainUI();
    initTopUI();
    addEditButton();
    startTimer();
}

void LivingSportsViewController::viewWillDisappear(bool animated)
{
    LiveSpeakPage::viewWillDisappear(animated);
    // Once a screen has been pushed over the page it no longer refreshes by itself.
    if (refreshTimer) refreshTimer->invalidate();
    // Clearing the pointer marks the timer as stopped, so the destructor does not invalidate it a
    // second time.
    refreshTimer.reset();
}

void LivingSportsViewController::initMainUI()
{
    const CGRect bounds = view()->bounds();
    // The height is what remains below the start of the lists: on a view 568 points high they get
    // 568 - 150 = 418.
    buildLists(CGRectMake(0, kSportsTop, bounds.size.width, bounds.size.height - kSportsTop));
    myTableView1->separatorStyle = UITableViewCellSeparatorStyleSingleLine;
    addReplyView();
    // The reply ends in refreshTopUI, which writes straight to the header's labels, so it has to
    // come after initTopUI has made them.
    loadliveDetail();
    refersfData();
    yonghu();
}

void LivingSportsViewController::startTimer()
{
    // The page owns the timer and the timer owns this block; a strong pointer here would close the
    // circle and keep the page from being destroyed.
    std::weak_ptr<LivingSportsViewController> weak = sharedAs<LivingSportsViewController>();
    refreshTimer = NSTimer::scheduledTimerWithTimeInterval(
        kRefreshInterval, nullptr,
        [weak](NSTimer&) {
            auto self = weak.lock();
            if (!self) return;
            self->loadliveDetail();
            self->loadData();
        },
        nullptr, true);
    // Firing by hand gives the first refresh at once instead of after 60 seconds, and the regular
    // schedule goes on unchanged.
    refreshTimer->fire();
}

void LivingSportsViewController::initTopUI()
{
    const CGFloat W = view()->bounds().size.width;
    liveHeaderView = UIView::make<UIView>(CGRectMake(0, 0, W, kSportsHeader));
    liveHeaderView->setBackgroundColor(UIColor::clearColor());
    // Makes a label and adds it to the header without a frame; layoutHeader places it later. The
    // order of the calls is also the stacking order within the header.
    const auto label = [this](const std::string& text, CGFloat size, UIColor colour, NSTextAlignment alignment) {
        auto made = UIView::make<UILabel>();
        made->setText(text);
        made->font = UIFont::systemFontOfSize(size);
        made->textColor = colour;
        made->textAlignment = alignment;
        liveHeaderView->addSubview(made);
        return made;
    };
    separatorLabel = label(":", 20, UIColor::blackColor(), NSTextAlignmentCenter);
    leftScore = label("", 24, sportsHex("#000000"), NSTextAlignmentRight);
    rightScore = label("", 24, sportsHex("#000000"), NSTextAlignmentLeft);
    leftLogo = UIView::make<UIImageView>();
    rightLogo = UIView::make<UIImageView>();
    for (auto& logo : {leftLogo, rightLogo}) {
        logo->contentMode = UIViewContentModeScaleAspectFit;
        liveHeaderView->addSubview(logo);
    }
    leftName = label("凯尔特人", 14, sportsHex("#000000"), NSTextAlignmentCenter);
    rightName = label("步行者", 14, UIColor::blackColor(), NSTextAlignmentCenter);
    std::weak_ptr<LivingSportsViewController> weak = sharedAs<LivingSportsViewController>();
    // The tag is bound into the callback, so one zanClick serves both sides and learns from its
    // argument which one was tapped. Both button states get the same image, so selecting a button
    // would not change its look.
    const auto support = [&](long tag, const char* image) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->tag = tag;
        button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
        button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateSelected);
        button->addTarget(nullptr, "zanClick:", nw::weakCall(weak, &LivingSportsViewController::zanClick, tag),
                          UIControlEventTouchUpInside);
        liveHeaderView->addSubview(button);
        return button;
    };
    leftSupport = support(kRedTag, "zhibo_zan_red");
    rightSupport = support(kBlueTag, "zhibo_zan_green");
    leftCount = label("85", 12, sportsHex("#cc0033"), NSTextAlignmentRight);
    rightCount = label("85", 12, sportsHex("#339933"), NSTextAlignmentLeft);
    peopleLabel = label("255554人参与", 12, sportsHex("#cccccc"), NSTextAlignmentCenter);
    peopleLabel->numberOfLines = 2;
    timeLabel = label("直播中", 12, sportsHex("#cccccc"), NSTextAlignmentCenter);
    // The selected state of this button is the page's record of whether the header is folded. It
    // starts unselected, which matches the full layout below.
    arrowButton = UIButton::buttonWithType(UIButtonTypeCustom);
    arrowButton->setBackgroundImage(UIImage::imageNamed("arrow_up"), UIControlStateNormal);
    arrowButton->setBackgroundImage(UIImage::imageNamed("arrow_down"), UIControlStateSelected);
    arrowButton->addTarget(nullptr, "arrowBtnClick:", nw::weakCall(weak, &LivingSportsViewController::arrowBtnClick),
                           UIControlEventTouchUpInside);
    liveHeaderView->addSubview(arrowButton);
    // This has to follow the creation of the last header view, because layoutHeader uses the
    // labels, logos and buttons without checking them for null.
    layoutHeader(false);
    // At load the arrow sits 18 points above the header's bottom; once folded and back, 16.
    CGRect arrow = arrowButton->frame();
    arrow.origin.y = kSportsHeader - 18;
    arrowButton->setFrame(arrow);
    view()->addSubview(liveHeaderView);
    buildTabStrip(kSportsHeader);
    // The header was just added on top of the page, so the overlays are raised above it again.
    // They are raised in list order, which leaves commentView topmost.
    for (const auto& front :
         std::initializer_list<std::shared_ptr<UIView>>{clearColorView, replyView, trueReplyView, commentView})
        view()->bringSubviewToFront(front);
}

// Sets the frames, fonts and alignments of the header from the current view width W and the wanted
// form. Later frames are read from earlier ones, such as scores, then logos, then names, so the
// order of the steps must stay. It keeps no state and can be called again, inside an animation
// block too.
void LivingSportsViewController::layoutHeader(bool folded)
{
    const CGFloat W = view()->bounds().size.width;
    const CGFloat header = folded ? kSportsFolded : kSportsHeader;
    liveHeaderView->setFrame(CGRectMake(0, 0, W, header));
    separatorLabel->setFrame(CGRectMake(W / 2 - 2, 38, 4, 20));
    // The logos keep their width in both forms and lose only height when folded: at W = 320 they
    // are 40 wide and 40 or 32 high.
    const CGFloat side = 0.125 * W, logoHeight = folded ? 0.1 * W : side;
    // The factor 0.155 is a width of 0.125 plus a gap of 0.03. At W = 320 the left score starts at
    // 160 - 2 - 49.6 = 108.4 and the left logo at 58.8; the right logo ends at 261.2, the same
    // 58.8 from the right edge.
    leftScore->setFrame(CGRectMake(W / 2 - 2 - 0.155 * W, 38, side, 24));
    rightScore->setFrame(CGRectMake(W / 2 + 2 + 0.03 * W, 38, side, 24));
    for (auto& score : {leftScore, rightScore}) score->font = UIFont::systemFontOfSize(folded ? 18 : 24);
    leftLogo->setFrame(CGRectMake(leftScore->frame().origin.x - 0.155 * W, 30, side, logoHeight));
    rightLogo->setFrame(CGRectMake(CGRectGetMaxX(rightScore->frame()) + 0.03 * W, 30, side, logoHeight));
    const CGFloat alpha = folded ? 0 : 1;
    leftSupport->setFrame(CGRectMake(0.0625 * W, 36, 0.05 * W, 16));
    rightSupport->setFrame(CGRectMake(W - 16 - 0.0625 * W, 34, 16, 16));
    // The count is right-aligned in a box that ends 16 points past the button's left edge. At W =
    // 320 the button spans 20 to 36 and the count ends at 36 as well.
    leftCount->setFrame(CGRectMake(0, CGRectGetMaxY(leftSupport->frame()) + 5, 0.0625 * W + 16, 12));
    rightCount->setFrame(CGRectMake(W - 16 - 0.0625 * W, CGRectGetMaxY(rightSupport->frame()) + 5, 60, 12));
    // The votes are hidden through alpha rather than setHidden, so they fade when this runs inside
    // the fold animation. In UIKit a view with alpha 0 takes no touches either, so nobody can vote
    // while the header is folded.
    for (const auto& item :
         std::initializer_list<std::shared_ptr<UIView>>{leftSupport, rightSupport, leftCount, rightCount})
        item->setAlpha(alpha);
    if (folded) {
        // Folded, the names move out to the edges, into the room the faded votes leave, instead of
        // standing below the logos.
        leftName->setFrame(CGRectMake(0.035 * W, 44, 48, 12));
        rightName->setFrame(CGRectMake(W - 48 - 0.035 * W, 44, 48, 12));
        leftName->textAlignment = NSTextAlignmentLeft;
        rightName->textAlignment = NSTextAlignmentRight;
        const CGFloat logoX = leftLogo->frame().origin.x;
        // Time and participants share one row on either side of the centre. At W = 320 the time
        // runs from 58.8 to 154 and the participants start at 166, each 6 points from the middle.
        timeLabel->setFrame(CGRectMake(logoX, CGRectGetMaxY(leftLogo->frame()) + 10, W / 2 - logoX - 6, 12));
        timeLabel->textAlignment = NSTextAlignmentRight;
        peopleLabel->setFrame(
            CGRectMake(CGRectGetMaxX(timeLabel->frame()) + 12, CGRectGetMaxY(rightLogo->frame()) + 10, 102, 12));
        peopleLabel->textAlignment = NSTextAlignmentLeft;
    } else {
        const CGFloat nameY = CGRectGetMaxY(leftLogo->frame()) + 10;
        leftName->setFrame(CGRectMake(CGRectGetMidX(leftLogo->frame()) - 40, nameY, 80, 14));
        rightName->setFrame(CGRectMake(CGRectGetMidX(rightLogo->frame()) - 40, nameY, 80, 14));
        for (auto& name : {leftName, rightName}) name->textAlignment = NSTextAlignmentCenter;
        // The two centred lines are stacked upwards from the bottom of the names. At W = 320 the
        // names span 80 to 94, the participants 82 to 94 and the time 68 to 80.
        peopleLabel->setFrame(CGRectMake(W / 2 - 51, CGRectGetMaxY(leftName->frame()) - 12, 102, 12));
        peopleLabel->textAlignment = NSTextAlignmentCenter;
        timeLabel->setFrame(CGRectMake(W / 2 - 51, peopleLabel->frame().origin.y - 14, 102, 12));
        timeLabel->textAlignment = NSTextAlignmentCenter;
    }
    for (auto& name : {leftName, rightName}) name->font = UIFont::systemFontOfSize(folded ? 12 : 14);
    arrowButton->setFrame(CGRectMake(0.88 * W, header - 16, 14, 8));
}

void LivingSportsViewController::arrowBtnClick()
{
    // The state is flipped first and read afterwards, so the first tap after loading folds the
    // header.
    arrowButton->setSelected(!arrowButton->selected());
    const bool folded = arrowButton->selected();
    std::weak_ptr<LivingSportsViewController> weak = sharedAs<LivingSportsViewController>();
    UIView::animateWithDuration(kSportsFoldDuration, [weak, folded] {
        auto self = weak.lock();
        if (!self) return;
        // The new frames are set inside the block, so the change is animated. The strip is then
        // hung on the header's new bottom edge and the paging view on the strip's; both keep their
        // size and just move.
        self->layoutHeader(folded);
        CGRect strip = self->btnView->frame();
        strip.origin.y = CGRectGetMaxY(self->liveHeaderView->frame());
        self->btnView->setFrame(strip);
        CGRect paging = self->bgScrollerView->frame();
        paging.origin.y = CGRectGetMaxY(strip);
        self->bgScrollerView->setFrame(paging);
    });
}

// ---- the detail

void LivingSportsViewController::loadliveDetail()
{
    std::weak_ptr<LivingSportsViewController> weak = sharedAs<LivingSportsViewController>();
    requestDetail([weak](const Json& data) {
        auto self = weak.lock();
        if (!self) return;
        // The block takes the first record without a check, so it relies on requestDetail handing
        // over a list that is not empty.
        self->liveDetailDic = data[0];
        self->refreshTopUI(data[0]);
    });
}

void LivingSportsViewController::refreshTopUI(const Json& record)
{
    using nw::live::liveText;
    nw::showWebPicture(leftLogo, liveText(record, "RedImage"), kSportsLogoPlaceholder);
    nw::showWebPicture(rightLogo, liveText(record, "BlueImage"), kSportsLogoPlaceholder);
    leftName->setText(liveText(record, "RedName"));
    rightName->setText(liveText(record, "BlueName"));
    leftScore->setText(liveText(record, "RedFen"));
    rightScore->setText(liveText(record, "BlueFen"));
    // The server's counts replace what zanClick may have added to these labels in the meantime.
    leftCount->setText(liveText(record, "RedPraiseCount"));
    rightCount->setText(liveText(record, "BluePraiseCount"));
    peopleLabel->setText(liveText(record, "onlinepeople") + kSportsPeople);
    // The time comes from dataDic and not from the fresh record. A missing or null "LiveTime"
    // falls back to "updatetime"; an empty text does not.
    const Json* time = nw::objectForKey(dataDic, "LiveTime");
    timeLabel->setText(liveText(dataDic, time && !time->is_null() ? "LiveTime" : "updatetime"));
}

// ---- support votes

void LivingSportsViewController::zanClick(long tag)
{
    if (!TQUser::isLogin()) {
        std::weak_ptr<LivingSportsViewController> weak = sharedAs<LivingSportsViewController>();
        nw::LoginContinuation continuation;
        // What is handed to the login screen is a reload of the lists, not the vote, so the guest
        // has to tap the button again afterwards.
        continuation.block = nw::weakCall(weak, &LivingSportsViewController::refersfData);
        auto login = nw::LoginScreen::make(std::move(continuation));
        if (auto navigation = navigationController(); login && navigation) navigation->pushViewController(login, true);
        return;
    }
    std::weak_ptr<LivingSportsViewController> weak = sharedAs<LivingSportsViewController>();
    // The red tag votes "1" and any other tag "2". The count is raised only in the reply, so a
    // failed vote leaves the label alone.
    TQHTTPRequest::post(
        {{"liveid", liveId}, {"userid", UserInfoToolHB::userLoginID()}, {"praisetype", tag == kRedTag ? "1" : "2"}},
        kSportsPraiseCall, "Method", [weak, tag](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            const Json* data = nw::objectForKey(reply, "data");
            if (error || !data || !data->is_array()) {
                self->showToast(kSportsFailed);
                return;
            }
            // An empty list gives an empty state: the box then appears without picture or text and
            // the count stays.
            const Json* first = nw::objectAtIndex(*data, 0);
            const std::string state = first ? nw::live::liveText(*first, "state") : std::string();
            self->showAlreadySupportView(state);
            if (state != "1") return;
            auto count = tag == kRedTag ? self->leftCount : self->rightCount;
            // The label itself holds the running number: "85" is read back, raised and written as
            // "86".
            count->setText(std::to_string(nw::integerValue(count->text()) + 1));
        });
}

void LivingSportsViewController::showAlreadySupportView(const std::string& state)
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // A box still fading from an earlier vote is taken away first, so two never lie on top of each
    // other. If it has already been removed, this has no effect.
    if (backZanView) backZanView->removeFromSuperview();
    backZanView = UIView::make<UIView>(CGRectMake(screen.size.width / 2 - 120, screen.size.height / 2 - 50, 240, 100));
    backZanView->setBackgroundColor(UIColor::whiteColor());
    auto image = UIView::make<UIImageView>(CGRectMake(40, 35, 30, 30));
    auto text = UIView::make<UILabel>(CGRectMake(80, 42, 140, 16));
    text->font = UIFont::systemFontOfSize(15);
    if (state == "1") {
        image->setImage(UIImage::imageNamed("zhibo_support"));
        text->setText("支持成功！");
    } else if (state == "0") {
        image->setImage(UIImage::imageNamed("zhibo_laba"));
        text->setText("您已经支持过了！");
    }
    backZanView->addSubview(image);
    backZanView->addSubview(text);
    view()->addSubview(backZanView);
    // The blocks refer to the box of this call, not to backZanView, which may point to a newer box
    // when an older animation ends. Without that, the old completion would remove the new box.
    std::weak_ptr<UIView> box = backZanView;
    UIView::animateWithDuration(
        kSportsBoxFade,
        [box] {
            if (auto shown = box.lock()) shown->setAlpha(0);
        },
        [box](bool) {
            if (auto shown = box.lock()) shown->removeFromSuperview();
        });
}

std::string LivingSportsViewController::shareText() const
{
    // The text is built from dataDic alone, so it does not depend on a detail reply. The parts are
    // joined without a separator.
    return nw::live::liveText(dataDic, "LiveClassname") + nw::live::liveText(dataDic, "LiveName") +
           nw::share::siteSuffix();
}
