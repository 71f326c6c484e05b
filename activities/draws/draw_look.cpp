/*
 * Gives the draw screens their shared steps: scaling, the choice of the next screen, count
 * arithmetic, sharing, sound and paging. The target functions only decide: they return a
 * DrawTarget with a class name and arguments, and open() then builds and pushes that screen.
 * Targets for the shake screens pass memberGate first, so a guest or a member without a phone is
 * led elsewhere. Callbacks that may run later hold their screen weakly and do nothing once it is
 * gone.
 */
#include "activities/draws/draw_look.hpp"

#include <algorithm>
#include <limits>

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/counts.hpp"
#include "platform/graphics/image.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/device/audio.hpp"
#include "platform/ui/label.hpp"
#include "platform/graphics/resources.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "platform/ui/screen.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace nw::draws {

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat screenHeight() { return UIScreen::mainScreen()->bounds().size.height; }

// On a screen 667 high, 100 becomes about 117.4. At 480 the value stays 100 and is not shrunk to
// 84.5.
CGFloat scaledHeight(CGFloat value)
{
    const CGFloat height = screenHeight();
    return height > 480 ? value * height / 568 : value;
}

UIColor hexColor(const char* hex) { return QJTool::colorWithHex(hex); }

std::shared_ptr<UILabel> addLabel(UIView& parent, CGFloat size, const char* hex, CGRect frame)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = hexColor(hex);
    parent.addSubview(label);
    return label;
}

// Login is tested before the stored record is read. A member without a stored record gets an empty
// object, has no "usermobile" in it, and so goes to the phone binding like one whose phone is null
// or empty.
std::optional<DrawTarget> memberGate()
{
    if (!TQUser::isLogin()) return DrawTarget{"LoginViewController"};
    Json record = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    const Json* mobile = objectForKey(record, "usermobile");
    if (!mobile || mobile->is_null() || description(mobile).empty())
        return DrawTarget{"BindPhoneViewController", {{"dicBind", record}}};
    return std::nullopt;
}

DrawTarget shakeTarget(std::int64_t drawId, bool over)
{
    if (auto gate = memberGate()) return *gate;
    return {"QJShakeViewController", {{"id", drawId}, {"over", over}}};
}

DrawTarget olderShakeTarget(double drawId, std::int64_t prizeGone)
{
    if (auto gate = memberGate()) return *gate;
    return {"ShakeViewController", {{"prizeID", drawId}, {"prizeGone", prizeGone}}};
}

// States 0 and 2 return before the gate, so a guest can open the prize overview without logging
// in.
DrawTarget drawTarget(const Json& record)
{
    const std::int64_t state = integerValue(objectForKey(record, "state"));
    const std::int64_t drawId = integerValue(objectForKey(record, "drawid"));
    if (state == 2 || state == 0) return {"QJPrizeShowViewController", {{"id", drawId}}};
    const auto total = static_cast<std::int32_t>(integerValue(objectForKey(record, "totalCount")));
    const auto used = static_cast<std::int32_t>(integerValue(objectForKey(record, "useCount")));
    // The subtraction runs in 64 bits, where two 32-bit counts cannot overflow. With 10 prizes, 9
    // used leaves 1 and the draw is open; 10 used leaves 0 and it is over.
    return shakeTarget(drawId, static_cast<std::int64_t>(total) - used < 1);
}

// Subtracts by adding the negative, so 5 less 8 gives -3, and saturatingAdd holds the result at
// the ends.
std::int64_t countDifference(std::int64_t count, std::int64_t less)
{
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    // The least value has no negative: take it away as the most and one more.
    if (less == std::numeric_limits<std::int64_t>::min())
        return saturatingAdd(saturatingAdd(count, most), std::int64_t{1});
    return saturatingAdd(count, -less);
}

// The clamp must come before the cast: 3000000000 left becomes 2147483647, where a bare cast would
// not keep the value.
std::int32_t prizesLeft(const Json& detail)
{
    const std::int64_t total = integerValue(objectForKey(detail, "totalCount"));
    const std::int64_t left = countDifference(total, integerValue(objectForKey(detail, "useCount")));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The login screen comes from its own factory, and the target's arguments are not passed to it. A
// null screen or a missing navigation controller ends the call without a push.
void open(const UIViewController& from, const DrawTarget& target)
{
    if (target.className.empty()) return;
    auto screen = target.className == LoginScreen::kClassName
                      ? LoginScreen::make()
                      : ScreenRegistry::make(target.className, target.arguments);
    auto navigation = from.navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}

// Does nothing outside a navigation controller, since the panel takes its size from that
// controller's view and is added there. The texts and picture are set before showHeadView is
// called.
void sharePrize(const UIViewController& from, const std::string& prizeName)
{
    auto navigation = from.navigationController();
    if (!navigation) return;
    auto panel = ShareView::make(navigation->view()->bounds(), "我在TarnwickApp中了" + prizeName + "，大家快来参加吧");
    panel->shakeWin = std::string("1");  // (assigning the literal trips GCC 12's -Wrestrict at -O2)
    panel->URL = nw::share::downloadPage();
    panel->image = UIImage::imageNamed("icon_114");
    panel->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    navigation->view()->addSubview(panel);
    panel->showHeadView();
}

std::shared_ptr<KWNavigationBar> makeOldestBar(const UIViewController& screen, const std::string& title, CGFloat width,
                                               const char* back, const char* backPressed)
{
    auto bar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, width, 64));
    bar->leftBtn->setHidden(false);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed(back), UIControlStateNormal);
    bar->leftBtn->setBackgroundImage(UIImage::imageNamed(backPressed), UIControlStateHighlighted);
    bar->rightBtn->setHidden(true);
    bar->titleLable->setText(title);
    // The screen must already be owned by a shared pointer here. The button's action keeps only a
    // weak one, as a strong one would keep the screen alive for as long as the button holds the
    // action.
    std::weak_ptr<const UIViewController> weak = std::dynamic_pointer_cast<const UIViewController>(screen.shared_from_this());
    bar->leftBtn->addTarget(
        nullptr, "backLastViewController:",
        [weak](const auto&) {
            // The navigation controller is looked up at the tap, not when the bar is made, so the
            // bar may be built before the screen is pushed.
            auto self = weak.lock();
            if (auto navigation = self ? self->navigationController() : nullptr)
                navigation->popViewControllerAnimated(true);
        },
        UIControlEventTouchUpInside);
    return bar;
}

// A missing resource and a player that could not be made end in the same null result. No reference
// is kept here, so the caller has to hold the returned player while the sound runs.
std::shared_ptr<AVAudioPlayer> playDrawSound(const std::string& name)
{
    const auto path = nw::Resources::shared().pathForResource(name, "mp3");
    auto player = path ? AVAudioPlayer::initWithContentsOfURL(path->string()) : nullptr;
    if (!player) {
        NSLog("draws: no sound %s", name.c_str());
        return nullptr;
    }
    player->volume = 1.0f;
    // Zero loops means no repeats: the sound plays once.
    player->numberOfLoops = 0;
    player->prepareToPlay();
    player->play();
    return player;
}

// Either indicator may be absent, so each is tested on its own.
void endPaging(UITableView& table)
{
    if (auto header = table.refreshHeader()) header->endRefreshing();
    if (auto footer = table.refreshFooter()) footer->endRefreshing();
}

// If page 3 fails while the counter is 3, it goes back to 2. If a reload has set it to 1
// meanwhile, it stays. A failed page 1 changes nothing, so the counter does not drop to 0.
void keepFailedPage(long& pageIndex, long failed)
{
    if (failed > 1 && pageIndex == failed) pageIndex = failed - 1;
}

// Compares addresses over the whole stack, so a screen merely covered by another one has not left.
bool hasLeftStack(const UIViewController& screen)
{
    auto navigation = screen.navigationController();
    if (!navigation) return true;
    for (const auto& held : navigation->viewControllers())
        if (held.get() == &screen) return false;
    return true;
}

void showNetworkFailed(UIViewController& screen) { TQTool::showMessage(screen.view(), "网络不给力呀"); }

// The HUD goes up before the request and comes down before the reply is judged, so failures clear
// it too. `shown` is not called on a failure.
void askFirstRecord(UIViewController& screen, const Json& parameters, const char* call,
                    std::function<void(const Json* first)> shown)
{
    TQTool::showHud(screen.view(), "正在加载数据", true);
    std::weak_ptr<UIViewController> weak = screen.sharedAs<UIViewController>();
    TQHTTPRequest::post(parameters, call, "Method",
                        [weak, shown = std::move(shown)](const Json& reply, const std::optional<HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            TQTool::hideHud(self->view(), true);
                            // This test must come before "data" is read below, because the reply
                            // may lack the list.
                            if (error || !TQTool::checkData(reply)) return showNetworkFailed(*self);
                            const Json& records = reply["data"];
                            // The pointer leads into the reply, so `shown` must copy whatever it
                            // needs beyond the call. Null tells it that the request worked but
                            // gave no usable record.
                            shown(!records.empty() && records[0].is_object() ? &records[0] : nullptr);
                        });
}

}  // namespace nw::draws
