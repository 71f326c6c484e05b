/*
 * Shows the month's sign-in calendar under a pulsing round button, and records today's sign-in
 * when it is tapped. The view tree is built empty first; loadSignLog then fetches the month, and
 * showCalendar stores it in calendar_, which the grid's data source reads, and reveals the
 * content. A tap goes through signIn to signAnswered, which on success refreshes the gold alone,
 * stamps today's cell and shows the success card after a delay. Replies, button taps and the pulse
 * timer hold weak pointers, so they do nothing once the screen is gone.
 */
#include "gold/sign-in/rq_sign_in_view_controller.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/session/member_session.hpp"
#include "gold/mall/gold_balance.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/controls/button_utility.hpp"
#include "ui-kit/text/label_attributed.hpp"

namespace {

constexpr const char* kSignTitle = "签到";
constexpr const char* kSignNow = "点击签到";
constexpr const char* kSignedToday = "今日已签到";
// A plain prefix, not a format string: showGold appends the amount to it.
constexpr const char* kGoldFormat = "当前金币：";
constexpr const char* kSuccessDetail = "明天继续签到，金币天天领";
constexpr const char* kLoading = "加载中";
constexpr const char* kSignRed = "#ee0c00";
// Sunday comes first, to match firstDayOffset, where a dayweek of 0 or 7 lands in column 0.
constexpr const char* kWeekdays[7] = {"日", "一", "二", "三", "四", "五", "六"};
constexpr CGFloat kSignBar = 64, kHeadingHeight = 52;
constexpr double kRefusalSeconds = 1.0;

// Scale from a 320-point-wide layout: a screen of 375 by 667 gives about 1.17, so 270 * s is about
// 316. Screens of 480 points or less in height keep 1.
CGFloat designScale()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return screen.height > 480 ? screen.width / 320 : 1;
}

CGFloat smallOrLarge(CGFloat small, CGFloat large) { return nw::isLargePhoneScreen() ? large : small; }

UIColor rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

std::shared_ptr<UIView> disc(CGFloat side, CGPoint centre, const UIColor& colour)
{
    auto view = UIView::make<UIView>(CGRectMake(centre.x - side / 2, centre.y - side / 2, side, side));
    view->setBackgroundColor(colour);
    view->layer()->cornerRadius = side / 2;
    view->userInteractionEnabled = false;
    return view;
}

}  // namespace

// ---- RQSignCollectionCell

void RQSignCollectionCell::initWithFrame(CGRect frame)
{
    UICollectionViewCell::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    imgView = UIView::make<UIImageView>();
    imgView->contentMode = UIViewContentModeScaleAspectFit;
    // Added before the label, so the day's number is drawn on top of the stamp.
    contentView()->addSubview(imgView);
    labCal = UIView::make<UILabel>();
    labCal->textAlignment = NSTextAlignmentCenter;
    labCal->font = UIFont::systemFontOfSize(smallOrLarge(13, 15));
    labCal->textColor = UIColor::colorWithHexString("#333333");
    contentView()->addSubview(labCal);
}

void RQSignCollectionCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    labCal->setFrame(bounds);
    // The stamp is a square that leaves 2 points at each end of the shorter dimension: a 40 by 30
    // cell gives a side of 26 at (7, 2).
    const CGFloat side = std::min(bounds.size.width, bounds.size.height) - 4;
    imgView->setFrame(CGRectMake((bounds.size.width - side) / 2, (bounds.size.height - side) / 2, side, side));
}

void RQSignCollectionCell::setDay(const DaylistModel* day)
{
    // A reused cell may still hold the frames that stampToday gave it; without this clearing they
    // could play over another day.
    imgView->stopAnimating();
    imgView->animationImages.clear();
    // A null day is a blank cell, such as those before the first day: both views are hidden and
    // the background is white.
    labCal->setHidden(!day);
    imgView->setHidden(!day);
    imgView->setImage(day && day->issign == 1 ? UIImage::imageNamed("yiqiandao") : nullptr);
    if (day) labCal->setText(std::to_string(day->mouthday));
    setBackgroundColor(day && day->istaday == 1 ? rgb(255, 217, 223) : UIColor::whiteColor());
}

// ---- UIViewController

void RQSignInViewController::viewDidLoad()
{
    // The base call comes first: labelTitle and scrollView are used below, so they have to exist
    // by the time it returns.
    BaseMallViewController::viewDidLoad();
    labelTitle->setText(kSignTitle);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    loadingCover = UIView::make<UIView>(CGRectMake(0, kSignBar, screen.width, screen.height - kSignBar));
    loadingCover->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    view()->addSubview(loadingCover);
    TQTool::showHudView(loadingCover, kLoading, true);
    // Stays hidden until showCalendar has a month to draw; a failed load leaves it hidden.
    scrollView->setHidden(true);
}

void RQSignInViewController::viewWillDisappear(bool animated)
{
    BaseMallViewController::viewWillDisappear(animated);
    // The timer repeats, so it would go on animating the halo while the screen is out of sight.
    stopPulse();
}

// ---- BaseMallViewController

void RQSignInViewController::initViews()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    scrollView = UIView::make<UIScrollView>(CGRectMake(0, kSignBar, screen.width, screen.height - kSignBar));
    scrollView->setBackgroundColor(UIColor::whiteColor());
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->showsHorizontalScrollIndicator = false;
    view()->addSubview(scrollView);
    const CGFloat s = designScale();
    makeHeader(s);
    makeCalendar(s);
    makeSuccessView();
}

void RQSignInViewController::initData() { loadSignLog(false); }

void RQSignInViewController::leftBarClicked()
{
    // The opener is told before the screen leaves, whether or not the member signed in.
    if (block) block();
    BaseMallViewController::leftBarClicked();
}

void RQSignInViewController::makeHeader(CGFloat s)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto background = UIView::make<UIImageView>(CGRectMake(0, 0, W, 270 * s));
    background->setImage(UIImage::imageNamed("qiandao_bg"));
    scrollView->addSubview(background);

    // The halo's radius is 65 * s, so its top edge stays 40 points below the header's top at any
    // scale.
    const CGPoint centre = CGPointMake(W / 2, 40 + 65 * s);
    halo = disc(130 * s, centre, UIColor::colorWithWhite(1, 0.2));
    ring = disc(100 * s, centre, UIColor::colorWithWhite(1, 0.5));
    scrollView->addSubview(halo);
    scrollView->addSubview(ring);

    const CGFloat side = 90 * s;
    signButton = UIButton::buttonWithType(UIButtonTypeCustom);
    signButton->setFrame(CGRectMake(centre.x - side / 2, centre.y - side / 2, side, side));
    signButton->setBackgroundColor(UIColor::whiteColor());
    signButton->layer()->cornerRadius = side / 2;
    std::weak_ptr<RQSignInViewController> weak = self<RQSignInViewController>();
    signButton->addTarget(nullptr, "signIn", nw::weakCall(weak, &RQSignInViewController::signIn),
                          UIControlEventTouchUpInside);
    scrollView->addSubview(signButton);

    // Lies over the button but takes no touches, so a tap on the text reaches signButton. The
    // shift of 15 leaves room above for the picture.
    buttonLabel = UIView::make<UILabel>(CGRectOffset(signButton->frame(), 0, 15));
    buttonLabel->textAlignment = NSTextAlignmentCenter;
    buttonLabel->textColor = UIColor::colorWithHexString(kSignRed);
    buttonLabel->font = UIFont::systemFontOfSize(smallOrLarge(14, 16));
    buttonLabel->userInteractionEnabled = false;
    scrollView->addSubview(buttonLabel);

    const CGFloat stripW = 170 * s, stripH = 58 * s;
    auto strip = UIView::make<UIView>(CGRectMake((W - stripW) / 2, 270 * s - stripH, stripW, stripH));
    // Grows with the screen's height, not with s: 30 at 568 points, about 35 at 667. goldLabel is
    // centred on this plate, so at 30 its top is 25 + 5 = 30.
    auto plateH = 30 * UIScreen::mainScreen()->bounds().size.height / 568;
    auto plate = UIView::make<UIView>(CGRectMake(10, 25, stripW - 10, plateH));
    plate->setBackgroundColor(rgb(218, 12, 0));
    plate->layer()->cornerRadius = plateH / 2;
    strip->addSubview(plate);
    auto coin = UIView::make<UIImageView>(CGRectMake(0, 0, stripH, stripH));
    coin->setImage(UIImage::imageNamed("qiandao_jinbi"));
    strip->addSubview(coin);
    goldLabel = UIView::make<UILabel>(CGRectMake(stripH, 25 + (plateH - 20) / 2, stripW - stripH - 5, 20));
    goldLabel->textAlignment = NSTextAlignmentCenter;
    goldLabel->textColor = UIColor::whiteColor();
    goldLabel->font = UIFont::systemFontOfSize(smallOrLarge(14, 16));
    strip->addSubview(goldLabel);
    scrollView->addSubview(strip);
}

void RQSignInViewController::makeCalendar(CGFloat s)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width;
    // The reference height is 568 points: 568 gives 210, 667 gives about 247, and screens up to
    // 480 keep 210.
    const CGFloat height = screen.height <= 480 ? 210 : 210 * screen.height / 568;
    calendarBlock = UIView::make<UIView>(CGRectMake(15, 270 * s + 7, W - 30, height));
    calendarBlock->setBackgroundColor(rgb(255, 92, 100));
    scrollView->addSubview(calendarBlock);

    auto icon = UIView::make<UIImageView>(CGRectMake(5, 5, 22 * s, 22 * s));
    icon->setImage(UIImage::imageNamed("rili_icon"));
    calendarBlock->addSubview(icon);
    captionLabel = UIView::make<UILabel>(CGRectMake(5 + 22 * s + 10, 5, 150, 22 * s));
    captionLabel->textColor = UIColor::whiteColor();
    captionLabel->font = UIFont::systemFontOfSize(smallOrLarge(14, 16));
    calendarBlock->addSubview(captionLabel);

    const CGFloat areaW = calendarBlock->frame().size.width - 10, areaTop = 30 * s;
    auto area = UIView::make<UIView>(CGRectMake(5, areaTop, areaW, height - areaTop - 5));
    area->setBackgroundColor(rgb(255, 217, 233));
    calendarBlock->addSubview(area);
    const CGFloat column = areaW / 7;
    for (int day = 0; day < 7; ++day) {
        auto heading = UIView::make<UILabel>(CGRectMake(column * day, 0, column, kHeadingHeight));
        heading->setText(kWeekdays[day]);
        heading->textAlignment = NSTextAlignmentCenter;
        heading->textColor = rgb(238, 12, 0);
        heading->font = UIFont::systemFontOfSize(smallOrLarge(14, 16));
        area->addSubview(heading);
    }
    const CGFloat gridH = area->frame().size.height - kHeadingHeight;
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    // Five rows fill the grid exactly. A month of 31 days starting on Saturday needs 6 + 31 = 37
    // cells, hence a sixth row, which is reached by scrolling the grid.
    layout->itemSize = CGSizeMake(column, gridH / 5);
    layout->minimumLineSpacing = 0;
    // Seven cells take up the whole width, so any spacing here would push the seventh onto the
    // next row and break the match with the headings.
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = UIEdgeInsetsZero;
    grid = UICollectionView::withLayout(CGRectMake(0, kHeadingHeight, areaW, gridH), layout);
    grid->setBackgroundColor(UIColor::whiteColor());
    grid->setDataSource(sharedAs<UICollectionViewDataSource>());
    grid->setDelegate(sharedAs<UICollectionViewDelegate>());
    grid->registerClassForCellWithReuseIdentifier<RQSignCollectionCell>(RQSignCollectionCell::kIdentifier);
    area->addSubview(grid);
    scrollView->setContentSize(CGSizeMake(W, CGRectGetMaxY(calendarBlock->frame()) + 10));
}

// Builds the dimming cover and its card but does not add them; showSuccess puts them on screen and
// ControlClickedForDismiss takes them off, so one instance serves throughout.
void RQSignInViewController::makeSuccessView()
{
    successView = UIView::make<UIControl>(scrollView->bounds());
    successView->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    std::weak_ptr<RQSignInViewController> weak = self<RQSignInViewController>();
    successView->addTarget(nullptr, "ControlClickedForDismiss",
                           nw::weakCall(weak, &RQSignInViewController::ControlClickedForDismiss),
                           UIControlEventTouchUpInside);
    const CGFloat W = successView->bounds().size.width;
    auto card = UIView::make<UIView>(CGRectMake((W - 240) / 2, 120, 240, 130));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->cornerRadius = 10;
    // Taps on the card fall through to the cover, so a tap anywhere on it dismisses it.
    card->userInteractionEnabled = false;
    successView->addSubview(card);
    labMoney = UIView::make<UILabel>(CGRectMake(0, 30, 240, 30));
    labMoney->textAlignment = NSTextAlignmentCenter;
    labMoney->font = UIFont::systemFontOfSize(smallOrLarge(18, 20));
    labMoney->textColor = UIColor::colorWithHexString("#333333");
    card->addSubview(labMoney);
    labDetail = UIView::make<UILabel>(CGRectMake(0, 75, 240, 24));
    labDetail->textAlignment = NSTextAlignmentCenter;
    labDetail->font = UIFont::systemFontOfSize(smallOrLarge(14, 16));
    labDetail->textColor = UIColor::colorWithHexString("#8C8C8C");
    labDetail->setText(kSuccessDetail);
    card->addSubview(labDetail);
}

// ---- UICollectionViewDataSource

long RQSignInViewController::numberOfItemsInSection(UICollectionView&, long)
{
    return calendar_ ? calendar_->cellCount() : 0;
}

std::shared_ptr<UICollectionViewCell> RQSignInViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                     const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RQSignCollectionCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(RQSignCollectionCell::kIdentifier, indexPath));
    if (cell) cell->setDay(calendar_ ? calendar_->dayAtCell(indexPath.item()) : nullptr);
    return cell;
}

// ---- the screen's own actions

void RQSignInViewController::loadSignLog(bool goldOnly)
{
    // With goldOnly set, only the gold text is refreshed; the stored month, the grid and the
    // button stay as they are, and a failure changes nothing.
    std::weak_ptr<RQSignInViewController> weak = self<RQSignInViewController>();
    const Json parameters = {{"userid", TQUser::sharedUser()->userid}};
    HHTTPRequest::getParameters(parameters, "get.member.signlog",
                                [weak, goldOnly](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    auto me = weak.lock();
                                    if (!me) return;
                                    std::optional<RQCalendarModel> model;
                                    if (!error && TQTool::checkData(reply)) model = RQCalendarModel::fromReply(reply);
                                    if (goldOnly) {
                                        if (model) me->showGold(*model);
                                        return;
                                    }
                                    // Comes before the model is tested, so the loading sign ends
                                    // after a failure too.
                                    TQTool::hideHudView(me->loadingCover, true);
                                    if (model) me->showCalendar(*model);
                                });
}

void RQSignInViewController::showCalendar(const RQCalendarModel& model)
{
    // Stored before reloadData, since the data source methods read calendar_ and not the argument.
    calendar_ = model;
    if (model.todaysigned == 1)
        showSigned();
    else
        showUnsigned();
    showGold(model);
    captionLabel->setText(model.dayandyear);
    grid->reloadData();
    scrollView->setHidden(false);
}

void RQSignInViewController::showGold(const RQCalendarModel& model)
{
    const bool family = nw::integerValue(RQUser::share()->isMemberOfHomeAccount) == 1;
    goldLabel->setText(kGoldFormat + (family ? model.homescore : model.userscore));
}

void RQSignInViewController::showSigned()
{
    signButton->setImage(nullptr, UIControlStateNormal);
    // The picture is gone, so the label moves from its lowered place to the middle of the button.
    buttonLabel->setFrame(signButton->frame());
    buttonLabel->setText(kSignedToday);
    stopPulse();
}

void RQSignInViewController::showUnsigned()
{
    signButton->setImage(UIImage::imageNamed("qiandao_icon"), UIControlStateNormal);
    signButton->setTitle("", UIControlStateNormal);
    // Has to precede the assignment below, so that those insets are the ones that stand.
    UIButton_Utility::setImagePosition(*signButton, 2, 5);
    // The picture rises above the button's centre; the label sits below it.
    signButton->imageEdgeInsets = UIEdgeInsetsMake(-20, 0, 20, 0);
    buttonLabel->setFrame(CGRectOffset(signButton->frame(), 0, 15));
    buttonLabel->setText(kSignNow);
    startPulse();
}

void RQSignInViewController::signIn()
{
    // A pending request stops a second one through signing_; signedNow_ is set only after a
    // success on this screen, so a day already signed in the loaded log does not block the tap.
    if (signing_ || signedNow_) return;
    signing_ = true;
    std::weak_ptr<RQSignInViewController> weak = self<RQSignInViewController>();
    const Json parameters = {{"UserID", RQUser::share()->userid}};
    HHTTPRequest::getParameters(parameters, "set.member.signrecord",
                                [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    if (auto me = weak.lock()) me->signAnswered(reply, error.has_value());
                                });
}

void RQSignInViewController::signAnswered(const Json& reply, bool failed)
{
    // Cleared before the checks, so after a failure or refusal the member can tap again.
    signing_ = false;
    if (failed || !TQTool::checkData(reply)) return;
    const Json* record = nw::gold::firstDataRecord(reply);
    if (!record) return;
    // Any state but 1 is a refusal: its msg is shown and neither the calendar nor the button
    // changes.
    if (nw::integerValue(nw::objectForKey(*record, "state")) != 1) {
        nw::makeToast(view(), nw::description(nw::objectForKey(*record, "msg")), kRefusalSeconds,
                      nw::ToastPosition::center());
        return;
    }
    signedNow_ = true;
    const std::string score = nw::description(nw::objectForKey(*record, "SignInScore"));
    // Only the gold is reloaded: a full reload would redraw the grid, and setDay would stop the
    // stamp that starts next.
    loadSignLog(true);
    stampToday();
    std::weak_ptr<RQSignInViewController> weak = self<RQSignInViewController>();
    dispatch_after(kSuccessDelay, dispatch_get_main_queue(),
                   nw::weakCall(weak, &RQSignInViewController::showSuccess, score));
}

void RQSignInViewController::stampToday()
{
    const auto today = calendar_ ? calendar_->todayCell() : std::nullopt;
    if (!today) return;
    auto cell = std::dynamic_pointer_cast<RQSignCollectionCell>(
        grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(*today, 0)));
    // The grid hands out only cells that are on view, so a scrolled-away day gets no animation.
    if (!cell) return;
    std::vector<std::shared_ptr<UIImage>> frames;
    for (int frame = 1; frame <= kStampFrames; ++frame)
        frames.push_back(UIImage::imageNamed("qiandao" + std::to_string(frame)));
    // The still picture is set beneath the animation and is what remains when its single run ends.
    cell->imgView->setImage(UIImage::imageNamed("yiqiandao"));
    cell->imgView->animationImages = std::move(frames);
    cell->imgView->animationDuration = kStampDuration;
    cell->imgView->animationRepeatCount = 1;
    cell->imgView->startAnimating();
}

void RQSignInViewController::showSuccess(const std::string& score)
{
    successView->setFrame(CGRectMake(0, 0, scrollView->bounds().size.width, scrollView->bounds().size.height));
    // The cover lies in the scrolled content, so it is moved down by the offset to fill the
    // visible part: scrolled by 40, it starts at y 40.
    successView->setFrame(CGRectOffset(successView->frame(), 0, scrollView->contentOffset().y));
    scrollView->addSubview(successView);
    labMoney->setText("获得" + score + "金币");
    // Colours the amount alone: 2 skips 获得, and the length is counted in UTF-16 units. For 15 the
    // text is 获得15金币 and the range covers positions 2 and 3.
    UILabel_Attributed::setColor(*labMoney, rgb(238, 12, 0), 2, static_cast<std::int64_t>(nw::utf16(score).size()));
    showSigned();
}

void RQSignInViewController::ControlClickedForDismiss() { successView->removeFromSuperview(); }

void RQSignInViewController::startPulse()
{
    // One timer at a time, as a second would overlap the pulses and the first could no longer be
    // stopped.
    if (pulseTimer) return;
    std::weak_ptr<UIView> weakHalo = halo;
    pulseTimer = NSTimer::scheduledTimerWithTimeInterval(
        kPulseInterval, nullptr,
        [weakHalo](NSTimer&) {
            auto target = weakHalo.lock();
            if (!target) return;
            UIView::animateWithDuration(
                kPulseStep, 0, UIViewAnimationOptionCurveEaseOut,
                [target] { target->setTransform(CGAffineTransformMakeScale(1.2, 1.2)); },
                [weakHalo](bool) {
                    if (auto back = weakHalo.lock())
                        UIView::animateWithDuration(kPulseStep,
                                                    [back] { back->setTransform(CGAffineTransformIdentity); });
                });
        },
        Json(), true);
    // Fires at once, so the first pulse does not wait for kPulseInterval.
    pulseTimer->fire();
}

void RQSignInViewController::stopPulse()
{
    // Invalidating is what stops a scheduled repeating timer, as the run loop holds it too; the
    // reset then lets startPulse make a new one. Without a timer nothing happens.
    if (pulseTimer) pulseTimer->invalidate();
    pulseTimer.reset();
}

namespace nw::gold {

void registerSignInScreens()
{
    ScreenBlocks::registerScreen(RQSignInViewController::kClassName,
                                 [](const Json&, const ScreenBlocks::Blocks& blocks) {
                                     auto screen = UIViewController::make<RQSignInViewController>();
                                     // Optional, as leftBarClicked tests for it. The caller's
                                     // block is given an empty Json, as there is no value to
                                     // report.
                                     if (auto found = blocks.find("block"); found != blocks.end())
                                         screen->block = [answer = found->second] { answer(Json()); };
                                     screen->hidesBottomBarWhenPushed = true;
                                     return std::static_pointer_cast<UIViewController>(screen);
                                 });
}

}  // namespace nw::gold
