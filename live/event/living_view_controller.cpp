/*
 * Runs the text-and-photo live page and registers the routes of the live pages by class name.
 * viewDidLoad builds the lists and then the header, whose labels stay without real content until a
 * detail arrives. This class never asks for the detail itself; it supplies loadliveDetail and sets
 * detailAfterTimeline, leaving the call to LiveSpeakPage. showDetail then fills the header and
 * measures the time and participants so that they follow each other on one row.
 */
#include "live/event/living_view_controller.hpp"

#include "live/event/live_view_controller.hpp"
#include "live/event/living_sports_view_controller.hpp"

#include "app-kit/share/share_text.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"

namespace {

constexpr const char* kLivingNoTitle = "暂无标题";
constexpr const char* kLivingPeople = "人参与";
constexpr const char* kLivingTag = "top_biaoqian";
constexpr CGFloat kLivingHeader = 83, kLivingInfoFont = 14, kLivingInfoY = 58, kLivingBars = 169;

// Measures with the same size the info labels are drawn in. Both take it from kLivingInfoFont; if
// they differed, the labels would be cut off or spaced wrongly.
CGFloat infoWidth(const std::string& text)
{
    return Unit::widthWithString(text, UIFont::systemFontOfSize(kLivingInfoFont));
}

}  // namespace

LivingViewController::LivingViewController()
    : LiveSpeakPage({.timelineOrder = "0",
                     .timelinePictureSize = true,
                     .detailAfterTimeline = true,
                     .tableTag = 1000,
                     .tabTag = 980,
                     .returnSends = true,
                     .refreshOnlyWhileLive = true,
                     .refreshAfterWriting = false})
{}

// ---- UIViewController

void LivingViewController::viewDidLoad()
{
    LiveSpeakPage::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    indexSelect = 0;
    takeRecord();
    initMainUi();
    initTopUI();
    addEditButton();
}

void LivingViewController::initMainUi()
{
    const CGRect bounds = view()->bounds();
    auto band = UIView::make<UIView>(CGRectMake(0, 0, bounds.size.width, 20));
    band->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(band);
    // The lists get the view's height less 169: 399 points on a view 568 high.
    buildLists(CGRectMake(0, 0, bounds.size.width, bounds.size.height - kLivingBars));
    addReplyView();
    refersfData();
    yonghu();
}

void LivingViewController::initTopUI()
{
    const CGFloat W = view()->bounds().size.width;
    liveHeaderView = UIView::make<UIView>(CGRectMake(0, 0, W, kLivingHeader));
    liveHeaderView->setBackgroundColor(UIColor::clearColor());
    auto tag = UIView::make<UIImageView>(CGRectMake(0, 30, 6, 48));
    tag->setImage(UIImage::imageNamed(kLivingTag));
    liveHeaderView->addSubview(tag);
    titleLabel = UIView::make<UILabel>(CGRectMake(15, 25, W - 30, 30));
    // Zero lifts the limit on lines, so a long title wraps within the label's height.
    titleLabel->numberOfLines = 0;
    liveHeaderView->addSubview(titleLabel);
    const auto info = [this](CGRect frame) {
        auto label = UIView::make<UILabel>(frame);
        label->font = UIFont::systemFontOfSize(kLivingInfoFont);
        label->textColor = UIColor::colorWithWhite(0.525, 1);
        liveHeaderView->addSubview(label);
        return label;
    };
    // The time starts with width 0, so the participants label first stands at 15 + 0 + 10 = 25;
    // showDetail moves it once the time's width is known.
    timeLabel = info(CGRectMake(15, kLivingInfoY, 0, 20));
    peopleLabel = info(CGRectMake(CGRectGetMaxX(timeLabel->frame()) + 10, kLivingInfoY, infoWidth(kLivingPeople), 20));
    view()->addSubview(liveHeaderView);
    buildTabStrip(kLivingHeader);
    // The header was added last and would cover these overlays where they meet. The last one
    // raised, commentView, ends on top.
    view()->bringSubviewToFront(clearColorView);
    view()->bringSubviewToFront(replyView);
    view()->bringSubviewToFront(trueReplyView);
    view()->bringSubviewToFront(commentView);
}

// ---- the detail

void LivingViewController::loadliveDetail()
{
    std::weak_ptr<LivingViewController> weak = sharedAs<LivingViewController>();
    requestDetail([weak](const Json& data) {
        auto self = weak.lock();
        if (!self) return;
        // The whole list is kept, but only its first record is shown; the list must hold at least
        // one.
        self->liveDetailArray = data;
        self->showDetail(data[0]);
    });
}

void LivingViewController::showDetail(const Json& record)
{
    std::string title = nw::live::liveText(record, "livename");
    // Tested on the finished text, so a title that is present but empty gets the substitute too.
    if (title.empty()) title = kLivingNoTitle;
    titleLabel->setText(title);
    CGRect frame = titleLabel->frame();
    frame.size.height = 41;
    titleLabel->setFrame(frame);
    // Only a missing or null start time falls back to "updatetime"; an empty text is kept and
    // gives an empty label.
    const Json* start = nw::objectForKey(record, "livestarttime");
    const std::string time = nw::live::liveText(record, start && !start->is_null() ? "livestarttime" : "updatetime");
    const std::string online = nw::live::liveText(record, "onlinepeople");
    const std::string people = online + kLivingPeople;
    // The row moves from 58 to 83 - 20 = 63, so its 20 points end exactly at the header's bottom
    // edge.
    const CGFloat y = kLivingHeader - 20;
    timeLabel->setText(time);
    timeLabel->setFrame(CGRectMake(15, y, infoWidth(time), 20));
    peopleLabel->setText(people);
    // Placed from the time's new frame, so the time must be set first. With a time 120 points wide
    // the participants start at 15 + 120 + 10 = 145.
    peopleLabel->setFrame(CGRectMake(CGRectGetMaxX(timeLabel->frame()) + 10, y, infoWidth(people), 20));
}

std::string LivingViewController::shareText() const
{
    // Reads the inherited liveDetail, not the liveDetailArray this class fills.
    return nw::live::liveText(liveDetail, "livename") + nw::share::siteSuffix();
}

namespace nw::live {

namespace {

// A page opened with the row it shows as "dataDic".
template <class Page> void registerRecordPage()
{
    // Page must offer kClassName, which becomes the route's key, and a dataDic member. The block
    // runs at each opening and makes a new screen.
    ScreenRegistry::registerScreen(Page::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<Page>();
        // The row has to be in place before the view loads, since viewDidLoad works from it.
        // Arguments without an object under "dataDic" leave the page's default row.
        if (const Json* row = objectForKey(arguments, "dataDic"); row && row->is_object()) screen->dataDic = *row;
        // UIKit reads this flag when the screen is pushed, so it is set before the screen is
        // handed back.
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace

// Has to run before one of these pages is opened by its registered name.
void registerLivingScreens()
{
    TestLiveCell::registerNib();
    registerRecordPage<LivingViewController>();
    registerRecordPage<LivingSportsViewController>();
    registerRecordPage<LiveViewController>();
}

}  // namespace nw::live
