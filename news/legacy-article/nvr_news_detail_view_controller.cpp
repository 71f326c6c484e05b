#include "news/legacy-article/nvr_news_detail_view_controller.hpp"

#include <random>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app/routing/dovuza_jump_manager.hpp"
#include "app/share/share_support.hpp"
#include "app/share/share_text.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "comments/views/tq_comment_cell.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/html_text.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy-article/cells/link_news_cell.hpp"
#include "news/legacy-article/legacy_article_rules.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace rules = nw::news::legacyarticle;

namespace {

constexpr CGFloat kDetailHeaderHeight = 80;
constexpr CGFloat kDetailStatusStrip = 20;
constexpr CGFloat kDetailVideoHeight = 200;
constexpr CGFloat kDetailVideoAllowance = 220;
constexpr CGFloat kDetailRuleAVideo = 200;
constexpr CGFloat kDetailPlaySide = 52;
constexpr CGSize kDetailLikeSize{95, 41};
constexpr CGFloat kDetailSectionHeader = 30;
constexpr CGFloat kDetailLinkRowHeight = 30;
constexpr double kDetailToastDuration = 0.6;
constexpr double kDetailGoldOnDetail = 0.5;
constexpr double kDetailGoldOnShare = 0.4;
constexpr const char* kDetailGrey = "#8C8C8C";
constexpr const char* kDetailRed = "#E60006";
constexpr const char* kDetailAdBlue = "#00a0e9";
constexpr const char* kDetailLineGrey = "#EEEEEE";
constexpr const char* kDetailLikeFailed = "数据请求失败";
constexpr const char* kDetailNoServer = "服务器无响应，请稍后重试";
constexpr const char* kDetailMore = "查看更多";
constexpr const char* kDetailAdTag = "推广";
constexpr const char* kDetailStripPlaceholder = "呜呜呜呜呜呜";
// The body's pictures take the room of a 16:9 news picture until their own size is known.
constexpr CGSize kDetailPictureSize{640, 360};

std::uint32_t detailRandom()
{
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}

bool detailIsPlusScreen()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    if (!mode) return false;
    const CGSize size = mode->size;
    return (size.width == 1125 && size.height == 2001) || (size.width == 1242 && size.height == 2208);
}

std::optional<CGSize> detailScreenPixels()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    if (!mode) return std::nullopt;
    return mode->size;
}

std::string detailMemberId() { return TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string(); }

std::string detailText(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    return value && !value->is_null() ? nw::description(value) : std::string();
}

bool detailHasText(const Json* value)
{
    return value && !value->is_null() && !nw::description(value).empty();
}

// The first record of a reply that passed its check with a non-empty "data" array; null otherwise.
const Json* detailFirstRecord(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    if (!data || !data->is_array() || data->empty()) return nullptr;
    return &(*data)[0];
}

bool detailStartsWithHttp(const std::string& address)
{
    return address.rfind("http", 0) == 0 || address.rfind("HTTP", 0) == 0;
}

std::shared_ptr<UIView> detailSectionHeader(const std::string& picture)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kDetailSectionHeader));
    header->setBackgroundColor(UIColor::whiteColor());
    auto image = UIView::make<UIImageView>(CGRectMake(0, 3.5, 77, 23));
    image->setImage(UIImage::imageNamed(picture));
    header->addSubview(image);
    return header;
}

}  // namespace

void NVRNewsDetailViewController::initWithNewsDictionary(const Json& dictionary)
{
    init();
    dataDictionary = rules::storedDictionary(dictionary);
}

void NVRNewsDetailViewController::setCallback(const std::string& name, std::function<void(const Json&)> callback)
{
    if (name != "backRefresh" || !callback) return;
    backRefresh = [callback = std::move(callback)] { callback(Json()); };
}

std::string NVRNewsDetailViewController::fetchNewsDetialId(const Json& dictionary)
{
    return rules::articleId(dictionary);
}

// ---- UIViewController

void NVRNewsDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    readFontType(false);
    lastOffset_ = 0;
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleDefault);
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // The scroll view starts under the white status strip, so the strip never covers the title.
    scrollView = UIView::make<UIScrollView>(
        CGRectMake(0, kDetailStatusStrip, screen.size.width, screen.size.height - kDetailStatusStrip));
    scrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(scrollView);
    relatedNews = Json::array();
    comments = Json::array();
    ads = Json::array();
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto self = weak.lock()) self->buildViews();
    });
    requestDetail();
    requestLists();
}

void NVRNewsDetailViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleDefault);
    if (replyView) replyView->setHidden(false);
    readFontType(true);
}

void NVRNewsDetailViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    if (!surveyWebView || surveyObserver_) return;
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    surveyObserver_ = surveyWebView->scrollView()->addObserverForKeyPath("contentSize", [weak](const auto&...) {
        auto self = weak.lock();
        if (!self || !self->surveyWebView || !self->newsWebView) return;
        const CGRect screen = UIScreen::mainScreen()->bounds();
        const CGFloat surveyHeight = self->surveyWebView->scrollView()->contentSize().height;
        CGRect frame = self->surveyWebView->frame();
        frame.origin.y = CGRectGetMaxY(self->newsWebView->frame());
        frame.size.height = surveyHeight;
        self->surveyWebView->setFrame(frame);
        const CGFloat sum = self->newsWebView->frame().size.height + surveyHeight +
                            self->headerView->frame().size.height + (self->haveVideo ? kDetailVideoAllowance : 0);
        self->scrollView->setContentSize(CGSizeMake(screen.size.width, sum < screen.size.height
                                                                           ? screen.size.height + 10
                                                                           : sum + kBarHeight));
    });
}

void NVRNewsDetailViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    if (surveyWebView && surveyObserver_) surveyWebView->scrollView()->removeObserver(surveyObserver_);
    surveyObserver_ = 0;
}

void NVRNewsDetailViewController::readFontType(bool appearing)
{
    const std::string fontType = NSUserDefaults::standardUserDefaults().stringForKey("font_type");
    const double size = appearing ? rules::fontSizeOnAppear(fontType, detailScreenPixels(), fontSize)
                                  : rules::fontSizeOnLoad(fontType, detailScreenPixels());
    const bool changed = size != fontSize;
    fontSize = size;
    if (appearing && changed && !newsDictionary.is_null()) setWebViewString();
}

// ---- requests

void NVRNewsDetailViewController::requestDetail()
{
    Json parameters{{"newsid", fetchNewsDetialId(dataDictionary)}};
    if (TQUser::isLogin()) parameters["userid"] = UserInfoToolHB::userLoginID();
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    TQHTTPRequest::post(parameters, "get.news.detial", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            const Json* record = error ? nullptr : detailFirstRecord(reply);
                            if (!record || !TQTool::checkData(reply)) {
                                self->showDetailReloader();
                                return;
                            }
                            self->detailArrived(*record);
                        });
}

void NVRNewsDetailViewController::requestLists()
{
    const std::string id = fetchNewsDetialId(dataDictionary);
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    auto later = [weak](std::function<void(NVRNewsDetailViewController&)> work) {
        dispatch_async(dispatch_get_main_queue(), [weak, work = std::move(work)] {
            if (auto self = weak.lock()) work(*self);
        });
    };
    TQHTTPRequest::post({{"newsid", id}}, "get.aboutnews.list", "Method",
                        [weak, later](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            const Json* data = nw::objectForKey(reply, "data");
                            if (!data || !data->is_array() || data->empty()) return;
                            self->relatedNews = *data;
                            later([](NVRNewsDetailViewController& page) { page.placeTableAfterReply(true); });
                        });
    TQHTTPRequest::post({{"newsid", id}, {"ishot", "1"}, {"pageIndex", "1"}}, "get.discuss.list", "Method",
                        [weak, later](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            const Json* data = nw::objectForKey(reply, "data");
                            if (!data || !data->is_array()) return;
                            self->comments = *data;
                            if (data->empty()) return;
                            later([](NVRNewsDetailViewController& page) { page.placeTableAfterReply(false); });
                        });
    TQHTTPRequest::post({{"adtype", "detailsleft"}}, "get.ad.list", "Method",
                        [weak, later](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (error) {
                                TQTool::showMessage(self->view());
                                return;
                            }
                            const Json* data = nw::objectForKey(reply, "data");
                            self->ads = data && data->is_array() ? *data : Json::array();
                            if (self->ads.empty()) return;
                            later([](NVRNewsDetailViewController& page) { page.placeTableAfterReply(false); });
                        });
}

void NVRNewsDetailViewController::showDetailReloader()
{
    if (reloader) return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    reloader = XTNetReloader::make(CGRectMake(0, 20, screen.size.width, screen.size.height - 20 - kBarHeight), [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->reloader) self->reloader->dismiss();
        self->reloader.reset();
        self->requestDetail();
    });
    reloader->showInView(view());
}

// ---- views

void NVRNewsDetailViewController::buildViews()
{
    makeBottomBar();
    makeHeader();
    makeWebViews();
    makeLikeButton();
    makeGestures();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto strip = UIView::make<UIView>(CGRectMake(0, 0, W, kDetailStatusStrip));
    strip->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(strip);
    if (replyView) view()->bringSubviewToFront(replyView);
    if (reloader) view()->bringSubviewToFront(reloader);
    if (!newsDictionary.is_null()) {
        fillHeader();
        setWebViewString();
    }
}

void NVRNewsDetailViewController::makeBottomBar()
{
    const CGRect bounds = view()->bounds();
    replyView = TQReplyView::make(CGRectMake(0, bounds.size.height - kBarHeight, bounds.size.width, kBarHeight), 0);
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    auto wire = [this, weak](const std::shared_ptr<UIButton>& button, const char* name,
                             void (NVRNewsDetailViewController::*action)()) {
        if (!button) return;
        button->addTarget(shared_from_this(), name, [weak, action](const auto&) {
            if (auto self = weak.lock()) ((*self).*action)();
        }, UIControlEventTouchUpInside);
    };
    wire(replyView->shareButton, "showShareView:", &NVRNewsDetailViewController::showShareView);
    wire(replyView->markButton, "markThisGambit:", &NVRNewsDetailViewController::markThisGambit);
    wire(replyView->commentButton, "showComment", &NVRNewsDetailViewController::showComment);
    wire(replyView->faceButton, "backLastViewController", &NVRNewsDetailViewController::backLastViewController);
    view()->addSubview(replyView);
}

void NVRNewsDetailViewController::makeHeader()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const bool plus = detailIsPlusScreen();
    headerView = UIView::make<UIView>(CGRectMake(0, 0, W, kDetailHeaderHeight));
    headerView->setBackgroundColor(UIColor::whiteColor());
    auto marker = UIView::make<UIImageView>(CGRectMake(0, 10, 6, 48));
    marker->setImage(UIImage::imageNamed("top_biaoqian"));
    headerView->addSubview(marker);
    titleLabel = UIView::make<UILabel>(CGRectMake(16, 10, W - 32, 48));
    titleLabel->numberOfLines = 2;
    titleLabel->font = UIFont::boldSystemFontOfSize(plus ? 21 : 20);
    headerView->addSubview(titleLabel);
    const UIFont small = UIFont::systemFontOfSize(plus ? 15 : 14);
    sourceLabel = UIView::make<UILabel>(CGRectMake(16, CGRectGetMaxY(titleLabel->frame()) + 3, 100, 15));
    timeLabel = UIView::make<UILabel>(CGRectMake(16, sourceLabel->frame().origin.y, 150, 15));
    for (const auto& label : {sourceLabel, timeLabel}) {
        label->font = small;
        label->textColor = UIColor::grayColor();
        headerView->addSubview(label);
    }
    scrollView->addSubview(headerView);
}

void NVRNewsDetailViewController::makeWebViews()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    newsWebView = UIView::make<UIWebView>(CGRectMake(0, 0, W, 0.00001));
    newsWebView->scrollView()->setScrollEnabled(false);
    newsWebView->setBackgroundColor(UIColor::clearColor());
    newsWebView->opaque = false;
    newsWebView->imageSizeProvider = [](const std::string&) { return std::optional<CGSize>(kDetailPictureSize); };
    newsWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    scrollView->addSubview(newsWebView);
    surveyWebView = UIView::make<UIWebView>(CGRectMake(0, 0, W, 0.0001));
    surveyWebView->scrollView()->setScrollEnabled(false);
    surveyWebView->tag = kSurveyTag;
    surveyWebView->setDelegate(sharedAs<UIWebViewDelegate>());
    scrollView->addSubview(surveyWebView);
}

void NVRNewsDetailViewController::makeLikeButton()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    likeButton = UIButton::buttonWithType(UIButtonTypeCustom);
    likeButton->setFrame(CGRectMake(W - 124, CGRectGetMaxY(newsWebView->frame()) + 5, kDetailLikeSize.width,
                                    kDetailLikeSize.height));
    likeButton->setImage(UIImage::imageNamed("dianzan01_btn"), UIControlStateNormal);
    likeButton->setImage(UIImage::imageNamed("dianzan01_btn_h"), UIControlStateSelected);
    likeLabel = UIView::make<UILabel>(CGRectMake(50, 10, 40, 20));
    likeLabel->font = UIFont::boldSystemFontOfSize(detailIsPlusScreen() ? 15 : 14);
    likeLabel->setText("赞");
    likeButton->addSubview(likeLabel);
    likeButton->setHidden(true);
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    likeButton->addTarget(shared_from_this(), "dianZan", [weak](const auto&) {
        if (auto self = weak.lock()) self->dianZan();
    }, UIControlEventTouchUpInside);
    scrollView->addSubview(likeButton);
    if (!newsDictionary.is_null()) showLikeState();
}

void NVRNewsDetailViewController::makeGestures()
{
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    for (const auto& recogniser : std::vector<std::shared_ptr<UIGestureRecognizer>>(view()->gestureRecognizers()))
        view()->removeGestureRecognizer(recogniser);
    auto swipe = UIGestureRecognizer::make<UISwipeGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        if (self && r->locationInView(self->view()).x < 10) self->backLastViewController();
    });
    view()->addGestureRecognizer(swipe);
    auto pinch = UIGestureRecognizer::make<UIPinchGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        auto self = weak.lock();
        auto pinching = std::dynamic_pointer_cast<UIPinchGestureRecognizer>(r);
        if (self && pinching) self->changeFontSize(r->state(), pinching->scale);
    });
    scrollView->addGestureRecognizer(pinch);
}

// ---- the detail

void NVRNewsDetailViewController::detailArrived(const Json& record)
{
    newsDictionary = record;
    if (likeButton) showLikeState();
    haveVideo = nw::integerValue(nw::objectForKey(record, "articletype")) == 9;
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    if (haveVideo) {
        TQHTTPRequest::post({{"videoid", detailText(record, "connectid")}}, "get.video.detial", "Method",
                            [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                auto self = weak.lock();
                                if (!self || error || !TQTool::checkData(reply)) return;
                                const Json* video = detailFirstRecord(reply);
                                if (!video) return;
                                Json copy = *video;
                                dispatch_async(dispatch_get_main_queue(), [weak, copy] {
                                    if (auto page = weak.lock()) page->showVideo(copy);
                                });
                            });
    }
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (!self || !self->headerView) return;
        self->fillHeader();
        self->setWebViewString();
        const std::string survey = detailText(self->newsDictionary, "applyorsurvey");
        if (nw::length(survey) <= 3) return;
        dispatch_async(dispatch_get_main_queue(), [weak, survey] {
            auto page = weak.lock();
            if (!page || !page->surveyWebView) return;
            const std::string address = rules::surveyAddress(survey, TQUser::isLogin() ? UserInfoToolHB::userLoginID() : "0");
            if (auto request = NSURLRequest::requestWithString(address)) page->surveyWebView->loadRequest(*request);
        });
    });
    if (headShareView) shareData();
    const Json* gift = nw::objectForKey(record, "gift");
    if (detailHasText(gift))
        GoldViewAlert::showInfo(nw::description(gift), UIColor::blackColor(), view(), kDetailGoldOnDetail);
}

void NVRNewsDetailViewController::fillHeader()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const std::string title = detailText(newsDictionary, "cellphonetlilte");
    titleLabel->setText(title);
    CGRect titleFrame = titleLabel->frame();
    titleFrame.size.height = std::clamp(Unit::heightWithString(title, titleLabel->font, titleFrame.size.width),
                                        CGFloat(48), CGFloat(52));
    titleLabel->setFrame(titleFrame);
    const CGFloat below = CGRectGetMaxY(titleFrame) + 3;
    const std::string source = detailText(newsDictionary, "newsorigin");
    sourceLabel->setFrame(CGRectMake(16, below, W - 170, 15));
    sourceLabel->textAlignment = NSTextAlignmentLeft;
    sourceLabel->setText("来源：" + source);
    sourceLabel->setHidden(source.empty());
    timeLabel->setFrame(CGRectMake(W - 160, below, 150, 15));
    timeLabel->textAlignment = NSTextAlignmentRight;
    timeLabel->setText(rules::headerTime(detailText(newsDictionary, "updatetime")));
    CGRect header = headerView->frame();
    header.size.height = CGRectGetMaxY(timeLabel->frame()) + 20;
    headerView->setFrame(header);
    if (replyView) {
        const std::string badge = rules::badgeText(nw::integerValue(nw::objectForKey(newsDictionary, "plnum")));
        replyView->markLabel->setText(badge);
        replyView->markLabel->setHidden(false);
        const CGFloat width = Unit::widthWithString(badge, replyView->markLabel->font) + 8;
        CGRect frame = replyView->markLabel->frame();
        frame.size.width = width > 16 ? width : 16;
        replyView->markLabel->setFrame(frame);
        replyView->markButton->setSelected(nw::boolValue(nw::objectForKey(newsDictionary, "iscollection")));
    }
}

void NVRNewsDetailViewController::setWebViewString()
{
    if (newsDictionary.is_null() || !newsWebView) return;
    const TQHTML html(detailText(newsDictionary, "bodys"));
    imgArr = html.imageURLs();
    newsWebView->dataDetectorTypes = UIDataDetectorTypeNone;
    // No base address: the body has no host, so nothing of the app is reachable from it.
    newsWebView->loadHTMLString(rules::bodyDocument(html.htmlString(), fontSize), std::nullopt);
}

void NVRNewsDetailViewController::showLikeState()
{
    likeLabel->textColor = UIColor::colorWithHexString(kDetailGrey);
    const auto count = nw::integerValue(nw::objectForKey(newsDictionary, "supportnum"));
    const bool liked = nw::integerValue(nw::objectForKey(newsDictionary, "issupport")) != 0;
    likeLabel->setText(liked && count == 0 ? "1" : std::to_string(count));
}

void NVRNewsDetailViewController::showVideo(const Json& video)
{
    if (!scrollView || !headerView) return;
    playUrlString = detailText(video, "videourl");
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    videoImageView = UIView::make<UIImageView>(
        CGRectMake(10, CGRectGetMaxY(headerView->frame()) + 10, W - 20, kDetailVideoHeight));
    nw::showWebPicture(videoImageView, detailText(video, "thumbnail"), "gallery_default");
    videoImageView->userInteractionEnabled = true;
    scrollView->addSubview(videoImageView);
    playButton = UIButton::buttonWithType(UIButtonTypeCustom);
    playButton->setFrame(CGRectMake((W - 20 - kDetailPlaySide) / 2, (kDetailVideoHeight - kDetailPlaySide) / 2,
                                    kDetailPlaySide, kDetailPlaySide));
    playButton->setImage(UIImage::imageNamed("play_btn"), UIControlStateNormal);
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    playButton->addTarget(shared_from_this(), "playVideo", [weak](const auto&) {
        if (auto self = weak.lock()) self->playVideo();
    }, UIControlEventTouchUpInside);
    videoImageView->addSubview(playButton);
}

void NVRNewsDetailViewController::playVideo()
{
    if (playUrlString.empty()) return;
    moviePlayer = MPMoviePlayerController::initWithContentURL(playUrlString);
    moviePlayer->play();
}

// ---- layout

CGFloat NVRNewsDetailViewController::bodyTop() const
{
    return haveVideo ? headerView->frame().size.height + kDetailVideoAllowance : CGRectGetMaxY(headerView->frame());
}

void NVRNewsDetailViewController::placeTable()
{
    if (!table) return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    table->reloadData();
    CGRect frame = table->frame();
    frame.origin.y = CGRectGetMaxY(surveyWebView->frame());
    frame.size.height = table->contentSize().height;
    table->setFrame(frame);
    const CGFloat bottom = CGRectGetMaxY(frame);
    scrollView->setContentSize(
        CGSizeMake(screen.size.width, bottom < screen.size.height ? screen.size.height + 10 : bottom + kBarHeight));
}

void NVRNewsDetailViewController::placeTableAfterReply(bool related)
{
    if (!table) return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    table->reloadData();
    CGRect frame = table->frame();
    frame.origin.y = newsWebView->frame().size.height + surveyWebView->frame().size.height +
                     headerView->frame().size.height + (haveVideo ? kDetailRuleAVideo : 0) - 20;
    // The table sits under the survey page at the latest (the like button and the survey page
    // come before it).
    frame.origin.y = std::max(frame.origin.y, CGRectGetMaxY(surveyWebView->frame()));
    frame.size.height = table->contentSize().height;
    table->setFrame(frame);
    const CGFloat bottom = CGRectGetMaxY(frame) + (related ? 100 : 0);
    scrollView->setContentSize(
        CGSizeMake(screen.size.width, bottom < screen.size.height ? screen.size.height + 10 : bottom + kBarHeight));
}

void NVRNewsDetailViewController::makeTable()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    table = UITableView::withStyle<UITableView>(CGRectMake(0, 0, W, 0), UITableViewStylePlain);
    table->tag = kTableTag;
    table->setScrollEnabled(false);
    table->separatorInset = UIEdgeInsetsZero;
    headShareView = TQHeadShareView::make(CGRectMake(0, 0, W, TQHeadShareView::kHeight), kDetailStripPlaceholder);
    headShareView->delegate = sharedAs<TQHeadShareDelegate>();
    table->setTableHeaderView(headShareView);
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    table->registerClassForCellReuseIdentifier<LinkNewsCell>("news");
    scrollView->addSubview(table);
}

// ---- UIWebViewDelegate

bool NVRNewsDetailViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                             UIWebViewNavigationType navigationType)
{
    if (webView.tag == kSurveyTag || navigationType != UIWebViewNavigationTypeLinkClicked) return true;
    const std::string address = request.URL().absoluteString();
    std::optional<std::size_t> picture;
    for (std::size_t i = 0; i < imgArr.size(); ++i)
        if (imgArr[i] == address) picture = i;
    auto navigation = navigationController();
    if (picture) {
        std::vector<nw::PhotoBrowserPhoto> photos;
        for (const auto& url : imgArr) photos.push_back(nw::PhotoBrowserPhoto::photoWithURL(url));
        auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
        browser->displayActionButton = false;
        browser->setCurrentPhotoIndex(*picture);
        if (navigation) navigation->pushViewController(browser, true);
        return false;
    }
    if (detailStartsWithHttp(address)) {
        if (auto page = nw::ScreenRegistry::make("KWAdViewController", {{"URL", address}}))
            if (navigation) navigation->pushViewController(page, true);
        return false;
    }
    // Anything else in a body (another scheme, a relative address) would replace the article with
    // what the server's HTML names: refused.
    NSLog("older article: link not followed: %s", request.URL().scheme().c_str());
    return false;
}

void NVRNewsDetailViewController::webViewDidFinishLoad(UIWebView& webView)
{
    if (!newsWebView || !surveyWebView) return;
    likeButton->setHidden(false);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    CGRect body = newsWebView->frame();
    body.origin.y = bodyTop();
    if (&webView == newsWebView.get()) body.size.height = newsWebView->sizeThatFits(CGSizeMake(0, 0)).height;
    newsWebView->setFrame(body);
    CGRect survey = surveyWebView->frame();
    if (&webView == surveyWebView.get())
        survey.size.height = nw::doubleValue(surveyWebView->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;"));
    CGRect like = likeButton->frame();
    like.origin.y = CGRectGetMaxY(body) + 10;
    likeButton->setFrame(like);
    survey.origin.y = CGRectGetMaxY(like) + 20;
    survey.size.width = W;
    surveyWebView->setFrame(survey);
    if (!tableMade_) {
        tableMade_ = true;
        makeTable();
    }
    if (headShareView) shareData();
    placeTable();
}

// ---- UIScrollViewDelegate

void NVRNewsDetailViewController::scrollViewDidScroll(UIScrollView& scrolled)
{
    if (&scrolled != scrollView.get() || !replyView) return;
    const double y = scrolled.contentOffset().y, h = scrolled.contentSize().height, p = lastOffset_;
    if (y < 64) replyView->setHidden(false);
    else if (p <= y) replyView->setHidden(true);
    else replyView->setHidden(y > h - 10 || static_cast<long>(std::fabs(p - h)) <= 48);
    lastOffset_ = y;
}

// ---- the pinch

void NVRNewsDetailViewController::changeFontSize(UIGestureRecognizerState state, CGFloat scale)
{
    if (state == UIGestureRecognizerStateBegan) pinchStart_ = fontSize;
    if (state != UIGestureRecognizerStateBegan && state != UIGestureRecognizerStateChanged) return;
    const double size = rules::pinchedFontSize(pinchStart_, scale);
    if (size == fontSize) return;
    fontSize = size;
    NSUserDefaults::standardUserDefaults().setObject(rules::fontWordFor(size), "font_type");
    setWebViewString();
    if (!newsWebView) return;
    CGRect body = newsWebView->frame();
    body.size.height = 20;
    newsWebView->setFrame(body);
    placeTable();
}

// ---- UITableViewDataSource

long NVRNewsDetailViewController::numberOfRowsInSection(UITableView&, long section)
{
    if (section == 0) return rules::relatedRows(relatedNews.size());
    if (section == 1) return rules::commentRows(comments.size());
    return ads.empty() ? 0 : 1;
}

std::shared_ptr<UITableViewCell> NVRNewsDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<LinkNewsCell>(tableView.dequeueReusableCellWithIdentifier("news"));
        if (!cell) cell = UITableViewCell::withStyle<LinkNewsCell>(UITableViewCellStyleDefault, "news");
        cell->refershCell(relatedNews.at(row));
        return cell;
    }
    if (indexPath.section == 1 && row == 2) {
        auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "more");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->textLabel()->setText(kDetailMore);
        cell->textLabel()->textAlignment = NSTextAlignmentCenter;
        cell->textLabel()->textColor = UIColor::colorWithHexString(kDetailRed);
        return cell;
    }
    if (indexPath.section == 1) {
        auto cell = std::dynamic_pointer_cast<TQCommentCell>(tableView.dequeueReusableCellWithIdentifier("comment"));
        if (!cell) cell = UITableViewCell::withStyle<TQCommentCell>(UITableViewCellStyleDefault, "comment");
        cell->hideSeparator();
        cell->cellFrame(comments.at(row));
        return cell;
    }
    return adCell(tableView);
}

std::shared_ptr<UITableViewCell> NVRNewsDetailViewController::adCell(UITableView&)
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width;
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "ads");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const Json& ad = ads.at(static_cast<std::size_t>(detailRandom() % ads.size()));
    auto picture = UIView::make<UIImageView>(CGRectMake(11, 0, W - 22, rules::adPictureHeight(screen.size.height)));
    nw::showWebPicture(picture, detailText(ad, "imgurl"), "gallery_default");
    cell->contentView()->addSubview(picture);
    auto tag = UIView::make<UILabel>(CGRectMake(11, CGRectGetMaxY(picture->frame()) + 10, 36, 18));
    const UIColor blue = UIColor::colorWithHexString(kDetailAdBlue);
    tag->layer()->borderColor = blue;
    tag->layer()->borderWidth = 1.5;
    tag->layer()->cornerRadius = 3;
    tag->setBackgroundColor(UIColor::clearColor());
    tag->textColor = blue;
    tag->textAlignment = NSTextAlignmentCenter;
    tag->font = UIFont::systemFontOfSize(14);
    tag->setText(kDetailAdTag);
    cell->contentView()->addSubview(tag);
    auto name = UIView::make<UILabel>(CGRectMake(CGRectGetMaxX(tag->frame()) + 10, tag->frame().origin.y, W - 95, 18));
    name->font = UIFont::systemFontOfSize(16);
    name->setBackgroundColor(UIColor::clearColor());
    name->setText(detailText(ad, "pname"));
    cell->contentView()->addSubview(name);
    auto arrow = UIView::make<UIImageView>(CGRectMake(W - 26, name->frame().origin.y + 5, 6, 10));
    arrow->setImage(UIImage::imageNamed("arrow@2x.png"));
    cell->contentView()->addSubview(arrow);
    auto line = UIView::make<UIView>(CGRectMake(0, 140, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kDetailLineGrey));
    cell->contentView()->addSubview(line);
    adUrl = detailText(ad, "url");
    adShowHead = nw::integerValue(nw::objectForKey(ad, "isshowhead"));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> NVRNewsDetailViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return LinkNewsCell::kHeight;
    if (indexPath.section == 1) {
        if (indexPath.row == 2) return kDetailLinkRowHeight;
        return TQCommentCell::commentCellHeightAtIndexPath(comments.at(static_cast<std::size_t>(indexPath.row))) +
               TQCommentCell::kRowExtra;
    }
    return rules::adRowHeight(UIScreen::mainScreen()->bounds().size.height);
}

std::optional<CGFloat> NVRNewsDetailViewController::heightForHeaderInSection(UITableView&, long section)
{
    if (section == 0) return relatedNews.empty() ? 0 : kDetailSectionHeader;
    if (section == 1) return comments.empty() ? 0 : kDetailSectionHeader;
    return 0;
}

std::shared_ptr<UIView> NVRNewsDetailViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == 0 && !relatedNews.empty()) return detailSectionHeader("xiangguanxinwen");
    if (section == 1 && !comments.empty()) return detailSectionHeader("hot-comment");
    return nullptr;
}

void NVRNewsDetailViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    if (indexPath.section == 0) {
        auto page = UIViewController::make<NVRNewsDetailViewController>();
        page->initWithNewsDictionary(relatedNews.at(static_cast<std::size_t>(indexPath.row)));
        if (navigation) navigation->pushViewController(page, true);
        return;
    }
    if (indexPath.section == 1) {
        if (indexPath.row == 2) showComment();
        return;
    }
    if (adUrl.empty()) return;
    if (!detailStartsWithHttp(adUrl)) {
        pushTyep(adUrl);
        return;
    }
    std::shared_ptr<UIViewController> page =
        adShowHead == 1 ? nw::ScreenRegistry::make("RQWebView", {{"type", true}, {"OutUrl", adUrl}})
                        : nw::ScreenRegistry::make("KWAdViewController", {{"URL", adUrl}});
    if (!page || !navigation) return;
    page->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(page, true);
}

// ---- the page's actions

void NVRNewsDetailViewController::pushTyep(const std::string& jumpText)
{
    auto jump = rules::pageJump(jumpText);
    auto navigation = navigationController();
    if (!jump || !navigation) return;
    std::shared_ptr<UIViewController> screen;
    if (jump->className == "NVRNewsDetailViewController") {
        auto page = UIViewController::make<NVRNewsDetailViewController>();
        page->init();
        page->dataDictionary = jump->arguments["dataDictionary"];
        screen = page;
    } else {
        screen = nw::ScreenRegistry::make(jump->className, jump->arguments);
    }
    if (!screen) return;
    if (jump->hidesBottomBar) screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

void NVRNewsDetailViewController::dianZan()
{
    if (!likeButton || likeButton->selected()) return;
    likeButton->setSelected(true);
    const Json parameters{{"newsid", fetchNewsDetialId(dataDictionary)},
                          {"userid", TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string("0")}};
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    TQHTTPRequest::post(parameters, "set.news.support", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            const Json* record = error || !TQTool::checkData(reply) ? nullptr : detailFirstRecord(reply);
                            if (!record) {
                                nw::makeToast(self->view(), kDetailLikeFailed, kDetailToastDuration,
                                              nw::ToastPosition::center());
                                return;
                            }
                            if (nw::integerValue(nw::objectForKey(*record, "state")) == 1) {
                                self->likeLabel->textColor = UIColor::colorWithHexString(kDetailRed);
                                self->likeLabel->setText(std::to_string(nw::intValue(self->likeLabel->text()) + 1));
                            }
                            nw::makeToast(self->view(), detailText(*record, "msg"), kDetailToastDuration,
                                          nw::ToastPosition::center());
                        });
}

void NVRNewsDetailViewController::markThisGambit()
{
    auto navigation = navigationController();
    if (!TQUser::isLogin()) {
        if (auto login = nw::LoginScreen::make())
            if (navigation) navigation->pushViewController(login, true);
        return;
    }
    if (!replyView) return;
    const bool removing = replyView->markButton->selected();
    const std::string member = UserInfoToolHB::userLoginID();
    const Json parameters = removing ? rules::favouriteRemoveParameters(dataDictionary, member)
                                     : rules::favouriteAddParameters(dataDictionary, member);
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    // The synchronous request runs on a background queue; the interface never waits for it.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, removing, parameters] {
        Json reply = removing ? TQHTTPRequset::updateMemberCollection(parameters)
                              : TQHTTPRequset::setMemberCollection(parameters);
        dispatch_async(dispatch_get_main_queue(), [weak, removing, reply] {
            if (auto self = weak.lock()) self->favouriteDone(removing, reply);
        });
    });
}

void NVRNewsDetailViewController::favouriteDone(bool removing, const Json& reply)
{
    const Json* record = detailFirstRecord(reply);
    const std::string message = record && detailHasText(nw::objectForKey(*record, "msg")) ? detailText(*record, "msg")
                                                                                           : kDetailNoServer;
    if (removing) {
        if (record && nw::integerValue(nw::objectForKey(*record, "state")) == 1) {
            replyView->markButton->setSelected(false);
            NSNotificationCenter::defaultCenter().postNotificationName("shanchu");
            if (auto navigation = navigationController())
                if (auto list = nw::ScreenRegistry::findInStack(navigation->viewControllers(), "CollectionViewController"))
                    navigation->popToViewController(list, true);
        }
        UIAlertView::make("", message, nullptr, "确定", {})->show();
        return;
    }
    // Only an accepted add ("state" 1) marks the button.
    if (record && nw::integerValue(nw::objectForKey(*record, "state")) == 1) replyView->markButton->setSelected(true);
    TQTool::showAlert(message);
}

void NVRNewsDetailViewController::shareData()
{
    if (!headShareView) return;
    const std::string title = detailText(newsDictionary, "cellphonetlilte");
    headShareView->shareString = rules::shareText(title);
    headShareView->URL = detailText(newsDictionary, "url");
    headShareView->dicShareGold = rules::shareRecord(dataDictionary, detailMemberId());
    if (imgArr.empty()) return;
    std::weak_ptr<TQHeadShareView> strip = headShareView;
    nw::share::downloadSharePicture(detailText(dataDictionary, "breviaryimges"), [strip](std::shared_ptr<UIImage> image) {
        if (auto shown = strip.lock()) shown->image = std::move(image);
    });
}

void NVRNewsDetailViewController::showShareView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    shareView = ShareView::make(CGRectMake(0, 0, screen.size.width, screen.size.height), "");
    shareView->delegate = sharedAs<TQShareDelegate>();
    shareView->dicShareGold = newsDictionary.is_null() ? Json::object() : rules::shareRecord(dataDictionary, detailMemberId());
    const std::string title = detailText(newsDictionary, "cellphonetlilte");
    shareView->shareString = rules::shareText(title);
    shareView->title = title.empty() ? nw::share::kShareTitle : title;
    const std::string member = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string("0");
    shareView->URL = detailText(newsDictionary, "url") + "?userid=" + TQ3DESEncrypt::encrypt(member, nw::api::requestKey());
    if (!imgArr.empty()) {
        std::weak_ptr<ShareView> sheet = shareView;
        nw::share::downloadSharePicture(detailText(dataDictionary, "breviaryimges"), [sheet](std::shared_ptr<UIImage> image) {
            if (auto shown = sheet.lock()) shown->image = std::move(image);
        });
    }
    shareView->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    auto navigation = navigationController();
    (navigation ? navigation->view() : view())->addSubview(shareView);
    shareView->showHeadView();
}

void NVRNewsDetailViewController::ShowGoldAlertViewHeadShareView()
{
    if (headShareView)
        nw::share::showShareGold(headShareView->strGoldShare, view(), kDetailGoldOnShare);
}

void NVRNewsDetailViewController::ShowGoldAlertViewShareView()
{
    if (shareView) nw::share::showShareGold(shareView->strGoldShare, view(), kDetailGoldOnShare);
}

void NVRNewsDetailViewController::showComment()
{
    auto list = TQCommentViewController::initWithCommentDictionary(dataDictionary, true);
    list->newsDictionary = newsDictionary;
    list->setTitle(detailText(newsDictionary, "newsorigin"));
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    list->block = [weak](long posted) {
        auto self = weak.lock();
        if (!self || !self->replyView) return;
        self->replyView->markLabel->setText(std::to_string(posted + nw::integerValue(self->replyView->markLabel->text())));
    };
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

void NVRNewsDetailViewController::backLastViewController()
{
    if (backRefresh) backRefresh();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
