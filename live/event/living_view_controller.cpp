#include "live/event/living_view_controller.hpp"

#include "live/event/live_view_controller.hpp"
#include "live/event/living_sports_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"

namespace {

constexpr const char* kLivingDetailCall = "get.live.detial";
constexpr const char* kLivingNoTitle = "暂无标题";
constexpr const char* kLivingPeople = "人参与";
constexpr const char* kLivingTag = "top_biaoqian";
constexpr CGFloat kLivingHeader = 83, kLivingInfoFont = 14, kLivingInfoY = 58, kLivingBars = 169;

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

void LivingViewController::viewDidAppear(bool animated)
{
    LiveSpeakPage::viewDidAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void LivingViewController::viewWillDisappear(bool animated)
{
    LiveSpeakPage::viewWillDisappear(animated);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void LivingViewController::initMainUi()
{
    const CGRect bounds = view()->bounds();
    auto band = UIView::make<UIView>(CGRectMake(0, 0, bounds.size.width, 20));
    band->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(band);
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
    titleLabel->numberOfLines = 0;
    liveHeaderView->addSubview(titleLabel);
    const auto info = [this](CGRect frame) {
        auto label = UIView::make<UILabel>(frame);
        label->font = UIFont::systemFontOfSize(kLivingInfoFont);
        label->textColor = UIColor::colorWithWhite(0.525, 1);
        liveHeaderView->addSubview(label);
        return label;
    };
    timeLabel = info(CGRectMake(15, kLivingInfoY, 0, 20));
    peopleLabel = info(CGRectMake(CGRectGetMaxX(timeLabel->frame()) + 10, kLivingInfoY, infoWidth(kLivingPeople), 20));
    view()->addSubview(liveHeaderView);
    buildTabStrip(kLivingHeader);
    view()->bringSubviewToFront(clearColorView);
    view()->bringSubviewToFront(replyView);
    view()->bringSubviewToFront(trueReplyView);
    view()->bringSubviewToFront(commentView);
}

// ---- the detail

void LivingViewController::loadliveDetail()
{
    const std::string member = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string();
    std::weak_ptr<LivingViewController> weak = sharedAs<LivingViewController>();
    TQHTTPRequest::post({{"liveid", liveId}, {"userid", member.empty() ? "0" : member}}, kLivingDetailCall, "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            const Json* data = nw::objectForKey(reply, "data");
                            if (error || !TQTool::checkData(reply) || data->empty() || !(*data)[0].is_object()) {
                                NSLog("live page: the detail of live %s did not come", self->liveId.c_str());
                                return;
                            }
                            self->liveDetailArray = *data;
                            self->showDetail((*data)[0]);
                        });
}

void LivingViewController::showDetail(const Json& record)
{
    takeDetail(record);
    std::string title = nw::live::liveText(record, "livename");
    if (title.empty()) title = kLivingNoTitle;
    titleLabel->setText(title);
    CGRect frame = titleLabel->frame();
    frame.size.height = 41;
    titleLabel->setFrame(frame);
    const Json* start = nw::objectForKey(record, "livestarttime");
    const std::string time = nw::live::liveText(record, start && !start->is_null() ? "livestarttime" : "updatetime");
    const std::string online = nw::live::liveText(record, "onlinepeople");
    const std::string people = online + kLivingPeople;
    const CGFloat y = kLivingHeader - 20;
    timeLabel->setText(time);
    timeLabel->setFrame(CGRectMake(15, y, infoWidth(time), 20));
    peopleLabel->setText(people);
    peopleLabel->setFrame(CGRectMake(CGRectGetMaxX(timeLabel->frame()) + 10, y, infoWidth(people), 20));
}

std::string LivingViewController::shareText() const
{
    return nw::live::liveText(liveDetail, "livename") + nw::share::siteSuffix();
}

namespace nw::live {

void registerLivingScreens()
{
    TestLiveCell::registerNib();
    ScreenRegistry::registerScreen(LivingViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<LivingViewController>();
        if (const Json* row = objectForKey(arguments, "dataDic"); row && row->is_object()) screen->dataDic = *row;
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(LiveViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<LiveViewController>();
        if (const Json* row = objectForKey(arguments, "dataDic"); row && row->is_object()) screen->dataDic = *row;
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(LivingSportsViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<LivingSportsViewController>();
        if (const Json* row = objectForKey(arguments, "dataDic"); row && row->is_object()) screen->dataDic = *row;
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::live
