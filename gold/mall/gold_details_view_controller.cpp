/*
 * Shows one gold-mall gift, lets the member exchange it for own or family gold, and shows the
 * result of an exchange. The detail page fetches the gift and fills a sectioned table from its
 * first record; a hidden web view measures the description and the table is then reloaded with
 * that height. A tap on the buy button passes the login and family checks, then either asks for
 * confirmation and sends the order from here, or opens the order page. The order call runs off the
 * main queue, and its reply is sorted into an outcome that ends in silence, an alert, a toast or
 * the result page. From there the member goes back to the mall or opens the same detail page for
 * the exchanged order.
 */
#include "gold/mall/gold_details_view_controller.hpp"

#include <optional>

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "gold/mall/gold_balance.hpp"
#include "gold/mall/gold_look.hpp"
#include "gold/mall/gold_mall_services.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

constexpr const char* kDetailLoading = "正在加载数据";
constexpr const char* kExchanging = "正在兑换...";
constexpr const char* kExchangeNow = "立即兑换";
constexpr const char* kSoldOut = "已抢光";
constexpr const char* kGoldShort = "金币不足";
constexpr const char* kFamilyOnly = "家庭账户专享";
constexpr const char* kExchanged = "已兑换";
constexpr const char* kNotLoggedIn = "您还未登陆，请先登录";
constexpr const char* kNotMaster = "您不是家庭账户主账号,不能兑换此商品";
constexpr const char* kFamilyWarning = "您即将使用家庭账户金币\n全体家庭成员账户家庭金币将同步被消耗";
constexpr const char* kConfirmOwn = "您将消耗个人金币兑换当前礼品，确认吗";
constexpr const char* kConfirmFamily = "您将消耗家庭金币兑换当前礼品，确认吗";
constexpr const char* kOrderFailed = "订单提交失败";
constexpr const char* kDetailRed = "#E60006";
constexpr const char* kDetailLine = "#EEEEEE";
// kDetailBar is the strip at the top that content below the bar leaves free; kDetailGap is the
// grey band above each section but the first.
constexpr CGFloat kDetailBar = 64, kDetailGap = 16;
constexpr double kRefusedSeconds = 0.6;
// The family confirmation's buttons, on that alert only.
constexpr const char* kFamilyConfirmTint = "#00A0E9";

CGFloat detailWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// Measures at the screen width less 40, the same width the intro label gets in its row; if one
// changes, the other must too or the text is cut. One line of about 17 points gives the minimum of
// 30, while a text of 34 gives 46.
CGFloat introHeight(const std::string& intro)
{
    const CGFloat height = nw::measureText(intro, UIFont::systemFontOfSize(14), detailWidth() - 40).height;
    return height < 20 ? 30 : height + 12;
}

// Keeps the picture at 320 to 150 on screens taller than 480: a width of 375 gives about 176.
// Shorter screens get the plain 150.
CGFloat pictureHeight()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return screen.height > 480 ? screen.width / 320 * 150 : 150;
}

std::shared_ptr<UIView> detailLine(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kDetailLine));
    return line;
}

// `buttons` must hold at least one title, since the first is taken with front() as the cancel
// button. The others follow it, so in {"取消", "确定"} the handler gets 1 for "确定".
void alertWith(const std::string& message, const std::vector<std::string>& buttons, std::function<void(long)> onButton,
               std::optional<UIColor> tint = std::nullopt)
{
    auto alert = UIAlertView::make("", message, nullptr, buttons.front(),
                                   std::vector<std::string>(buttons.begin() + 1, buttons.end()));
    if (tint) alert->setTintColor(tint);
    alert->onClick = [onButton = std::move(onButton)](UIAlertView&, long index) {
        // A null handler is allowed, for alerts that only inform.
        if (onButton) onButton(index);
    };
    alert->show();
}

}  // namespace

namespace nw::gold {

// Decides title and state in two passes, the second overriding the first. A sold-out family good
// seen with role 0 therefore reads "家庭账户专享" and not "已抢光", and an exchange already made reads
// "已兑换" whatever the stock or balance.
ExchangeButtonState exchangeButtonState(const Json& goods, bool familyGood, bool exchangeDetail, long role,
                                        std::int64_t priceNum, std::int64_t homeGold)
{
    ExchangeButtonState state{kExchangeNow, true};
    const std::int64_t stock = integerValue(objectForKey(goods, "stock"));
    const std::int64_t price = integerValue(objectForKey(goods, "Integral"));
    // Stock goes before gold, so a sold-out good never reads "金币不足". Gold equal to the price is
    // enough: with a price of 100, a balance of 100 keeps the button enabled and 99 disables it.
    // Only the purse that would pay is compared.
    if (stock <= 0)
        state = {kSoldOut, false};
    else if ((familyGood ? homeGold : priceNum) < price)
        state = {kGoldShort, false};
    if (exchangeDetail)
        state = {kExchanged, false};
    else if (familyGood && role == 0)
        state = {kFamilyOnly, false};
    return state;
}

// Builds the one-item product list as text with single quotes, not as a Json value. Id 5 gives
// [{'productid':'5','skuid':'0','quetity':'1'}], always with a quantity of 1.
std::string exchangeProducts(const Json& goodsId)
{
    std::string id;
    for (char c : description(goodsId)) {
        // A quote or backslash in the id would end or bend the quoted text, so each gets a
        // backslash in front: a'b becomes a\'b.
        if (c == '\'' || c == '\\') id += '\\';
        id += c;
    }
    return "[{'productid':'" + id + "','skuid':'0','quetity':'1'}]";
}

// Sorts an order reply by its "data": missing or not an array is Failed, an empty array is
// Nothing, otherwise the first record's "state" decides. State 1 is Success, 0 is Refused, and
// another number such as 2 is Failed.
ExchangeOutcome exchangeOutcome(const Json& reply)
{
    const Json* data = objectForKey(reply, "data");
    if (!data || !data->is_array()) return ExchangeOutcome::Failed;
    if (data->empty()) return ExchangeOutcome::Nothing;
    const std::int64_t state = integerValue(objectForKey((*data)[0], "state"));
    if (state == 1) return ExchangeOutcome::Success;
    if (state == 0) return ExchangeOutcome::Refused;
    return ExchangeOutcome::Failed;
}

// Acts on the outcome of an order for `screen`. `goods` supplies the name and id for the result
// page, while the order record comes from the reply.
void showExchangeReply(UIViewController& screen, const Json& reply, const Json& goods, const Json& extra)
{
    switch (exchangeOutcome(reply)) {
    case ExchangeOutcome::Nothing: return;
    case ExchangeOutcome::Failed: TQTool::showAlert(kOrderFailed); return;
    case ExchangeOutcome::Refused:
        // Indexing "data" directly is allowed here and below, because Refused and Success are
        // returned only when the array has a first record.
        makeToast(screen.view(), recordText(reply["data"][0], "msg"), kRefusedSeconds, ToastPosition::center());
        return;
    case ExchangeOutcome::Success: break;
    }
    // The new balance is fetched on its own; the result page is pushed without waiting for it.
    reloadMemberGold(nullptr);
    Json arguments = {
        {"dataDic", reply["data"][0]}, {"name", recordText(goods, "name")}, {"strID", recordText(goods, "id")}};
    // Keys in `extra` replace those set above when both have them; an `extra` that is not an
    // object is ignored.
    if (extra.is_object()) arguments.update(extra);
    app::pushJumpScreen(screen.navigationController(), ScreenRegistry::make("ConvertViewController", arguments));
}

// Sends the order while a waiting sign covers `view`. The create call returns its reply directly,
// so it is run on a global queue to keep the screen responsive, and `done` is called back on the
// main queue.
void sendExchange(const Json& parameters, const std::shared_ptr<UIView>& view, std::function<void(const Json&)> done)
{
    TQTool::showHud(view, kExchanging, true);
    // Held weakly so that a slow order does not keep a closed page's view alive.
    std::weak_ptr<UIView> weakView = view;
    dispatch_async(dispatch_get_global_queue(0, 0), [parameters, weakView, done = std::move(done)] {
        Json reply = TQHTTPRequset::setOrderCreate(parameters);
        dispatch_async(dispatch_get_main_queue(), [weakView, done, reply = std::move(reply)] {
            if (auto shown = weakView.lock()) TQTool::hideHud(shown, true);
            // Called even when the view is gone, so `done` has to cope with a closed page itself;
            // the detail page does this by passing a weak call.
            done(reply);
        });
    });
}

// Goes back to the mall page already in the stack instead of pushing another. Returns false
// without moving when there is no navigation controller or no mall page below, so the caller can
// fall back to a plain step back.
bool popToGoldMall(const std::shared_ptr<UINavigationController>& navigation)
{
    if (!navigation) return false;
    auto home = ScreenRegistry::findInStack(navigation->viewControllers(), "GoldMallViewController");
    if (!home) return false;
    navigation->popToViewController(home, true);
    return true;
}

}  // namespace nw::gold

// ---- MyGoodsCell

void MyGoodsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The base set-up comes first; the subviews are then made once and kept for the cell's whole
    // life, and show() only changes what they display.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = detailWidth();
    coin = UIView::make<UIImageView>(CGRectMake(20, 15, 15, 17));
    contentView()->addSubview(coin);
    PriceLabel = UIView::make<UILabel>(CGRectMake(45, 10, 100, 30));
    PriceLabel->textColor = UIColor::colorWithHexString(kDetailRed);
    PriceLabel->font = UIFont::boldSystemFontOfSize(20);
    contentView()->addSubview(PriceLabel);
    buyBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    buyBtn->setFrame(CGRectMake(W - 110, 9, 90, 32));
    buyBtn->titleLabel()->font = UIFont::systemFontOfSize(15);
    contentView()->addSubview(buyBtn);
    // Drawn at 49 to close the 50-point height that the price row is given.
    contentView()->addSubview(detailLine(CGRectMake(0, 49, W, 1)));
}

// Cells are reused, so both branches set each picture, the font and the enabled state; nothing may
// be left over from the good shown before.
void MyGoodsCell::show(const Json& goods, bool family, const nw::gold::ExchangeButtonState& state)
{
    coin->setImage(UIImage::imageNamed(family ? "family_jinbi" : "money_red"));
    PriceLabel->setText(nw::gold::recordText(goods, "Integral"));
    buyBtn->setTitle(state.title, UIControlStateNormal);
    buyBtn->setBackgroundImage(UIImage::imageNamed(state.enabled ? "btn_short" : "jb_btn01"), UIControlStateNormal);
    // A disabled button gets the same picture for both states, so it does not change when touched.
    buyBtn->setBackgroundImage(UIImage::imageNamed(state.enabled ? "btn_short_after" : "jb_btn01"),
                               UIControlStateHighlighted);
    // "家庭账户专享" is the longest of the titles and gets a smaller font to fit the 90-point button.
    buyBtn->titleLabel()->font = UIFont::systemFontOfSize(state.title == kFamilyOnly ? 14 : 15);
    buyBtn->setEnabled(state.enabled);
}

// ---- GoldDetailsViewController: UIViewController

void GoldDetailsViewController::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    // An intShare of 1 takes away the button whose tap opens the share view.
    btnRight->setHidden(intShare == 1);
}

void GoldDetailsViewController::initViews()
{
    tableView = nw::gold::tableBelowBar(view(), UIColor::colorWithHexString("#F4F4F4"),
                                        sharedAs<UITableViewDataSource>(), sharedAs<UITableViewDelegate>());
}

void GoldDetailsViewController::initData() { load(); }

// Fetches the good and fills the table; it is also the action of the reload view, so it begins by
// removing that view.
void GoldDetailsViewController::load()
{
    if (reloader) reloader->removeFromSuperview();
    TQTool::showHud(view(), kDetailLoading, true);
    // For an exchange already made, `dataDic` is the order record, so the good's id comes from
    // `strID`; otherwise `dataDic` is the good and has it under "id". The picture size asked for,
    // 640 by 300, has the same proportions as the 320 by 150 picture row.
    const Json parameters = {
        {"goodid", exchangeDetail() ? Json(strID) : (nw::objectForKey(dataDic, "id") ? dataDic["id"] : Json(""))},
        {"userid", UserInfoToolHB::userLoginID()},
        {"picwidth", "640"},
        {"picheight", "300"}};
    // The request may outlast the page; with a weak pointer a late answer is dropped instead of
    // touching a closed screen.
    std::weak_ptr<GoldDetailsViewController> weak = sharedAs<GoldDetailsViewController>();
    TQHTTPRequest::post(parameters, "get.goods.detial", "Method",
                        [weak](const Json& answer, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            if (!me) return;
                            // Hidden before the result is looked at, so the waiting sign goes away
                            // on failure as well.
                            TQTool::hideHud(me->view(), true);
                            if (error || !TQTool::checkData(answer)) {
                                const CGSize screen = UIScreen::mainScreen()->bounds().size;
                                nw::showListReloader(
                                    me->reloader, me->view(),
                                    CGRectMake(0, kDetailBar, screen.width, screen.height - kDetailBar),
                                    nw::weakCall(weak, &GoldDetailsViewController::load));
                                return;
                            }
                            me->reply = answer;
                            const Json* data = nw::objectForKey(answer, "data");
                            // Without a "verification" of 1 and at least one record, `goods` is
                            // left as it was. On a first load that means empty, and the table then
                            // has no sections.
                            if (nw::integerValue(nw::objectForKey(answer, "verification")) == 1 && !data->empty()) {
                                me->goods = *data;
                                me->measureDescription();
                            }
                            me->tableView->reloadData();
                        });
}

// Loads the styled description into a hidden web view one point high, only to learn how tall the
// page becomes. The row itself is drawn elsewhere, from the height kept in `descriptionHeight`.
// Without a styledDescription function nothing is measured.
void GoldDetailsViewController::measureDescription()
{
    const auto& rows = nw::gold::mallRows();
    if (!rows.styledDescription) return;
    measurer = UIView::make<UIWebView>(CGRectMake(0, 0, detailWidth() - 20, 1));
    // The description is HTML from the server, so its own scripts are kept from running; the
    // height is asked for from outside once the page has loaded.
    measurer->pageScriptsEnabled = false;
    measurer->setHidden(true);
    measurer->setDelegate(sharedAs<UIWebViewDelegate>());
    view()->addSubview(measurer);
    measurer->loadHTMLString(rows.styledDescription(nw::gold::recordText(record(), "description")), std::nullopt);
}

// Takes the page's body height plus 5 and reloads the table, since the description row was laid
// out before this was known. A body of 300 gives 305, and the row then becomes 325.
void GoldDetailsViewController::webViewDidFinishLoad(UIWebView& webView)
{
    descriptionHeight = static_cast<CGFloat>(nw::doubleValue(
                            webView.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;"))) +
                        5;
    tableView->reloadData();
}

void GoldDetailsViewController::leftBarClicked()
{
    // An exchange's page is reached through the result page, so going back skips that and returns
    // to the mall; when no mall is in the stack, the ordinary step back is taken.
    if (exchangeDetail() && nw::gold::popToGoldMall(navigationController())) return;
    BaseMallViewController::leftBarClicked();
}

void GoldDetailsViewController::btnRightClicked()
{
    // Before the good has loaded there is no name or intro to share.
    if (goods.empty()) return;
    auto share = ShareView::makeOverScreen();
    share->shareString = nw::gold::recordText(record(), "name") + " " + nw::gold::recordText(record(), "intro");
    // Added to the window rather than the page's view, so it can cover the bars too.
    if (auto window = view()->window()) window->addSubview(share);
    share->showHeadView();
}

// The good on show, or an empty object before it has loaded, so callers can read fields without
// checking first. The reference points into `goods` and must not be kept across a load, which
// replaces it.
const Json& GoldDetailsViewController::record() const
{
    static const Json none = Json::object();
    return goods.empty() ? none : goods[0];
}

// ---- UITableViewDataSource

long GoldDetailsViewController::numberOfSectionsInTableView(UITableView&)
{
    if (goods.empty()) return 0;
    // The additional section of an exchange holds its code and stands second, after the good
    // itself.
    return exchangeDetail() ? 4 : 3;
}

long GoldDetailsViewController::numberOfRowsInSection(UITableView&, long section)
{
    // Picture, price with button, name, intro and marks; the row numbers in the cell and height
    // methods must follow this order.
    if (section == 0) return 5;
    if (exchangeDetail() && section == 1) return 1;
    // Notes and description each have a title row and a content row.
    return 2;
}

// Serves the exchange code and both section titles from one kind of reusable cell. The labels are
// found again by tags 1 and 2, so those tags must stay the same where they are set and where they
// are read.
std::shared_ptr<UITableViewCell> GoldDetailsViewController::textRow(UITableView& table, const std::string& title,
                                                                    const std::string& mark)
{
    auto cell = table.dequeueReusableCellWithIdentifier("HHGoodsInfoCell");
    if (!cell) {
        cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "HHGoodsInfoCell");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        auto titleLabel = UIView::make<UILabel>(CGRectMake(15, 6, 80, 18));
        titleLabel->tag = 1;
        titleLabel->font = UIFont::systemFontOfSize(15);
        cell->contentView()->addSubview(titleLabel);
        auto markLabel = UIView::make<UILabel>(CGRectMake(detailWidth() - 215, 6, 200, 18));
        markLabel->tag = 2;
        markLabel->font = UIFont::systemFontOfSize(15);
        markLabel->textColor = UIColor::colorWithHexString(kDetailRed);
        markLabel->textAlignment = NSTextAlignmentRight;
        cell->contentView()->addSubview(markLabel);
        cell->contentView()->addSubview(detailLine(CGRectMake(0, 32, detailWidth(), 1)));
    }
    if (auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(1))) label->setText(title);
    if (auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(2))) {
        label->setText(mark);
        // A title row may reuse the cell that showed the exchange code, so the mark is hidden or
        // shown anew each time.
        label->setHidden(mark.empty());
    }
    return cell;
}

std::shared_ptr<UITableViewCell> GoldDetailsViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                  const NSIndexPath& indexPath)
{
    const CGFloat W = detailWidth();
    const Json& goodsRecord = record();
    // Numbers the sections as if the code section were always there: 0 good, 1 code, 2 notes, 3
    // description. On a page without a code, table section 1 becomes 2 and 2 becomes 3.
    // heightForRowAtIndexPath uses the same mapping, and the two must agree.
    const long section = exchangeDetail() ? indexPath.section : (indexPath.section == 0 ? 0 : indexPath.section + 1);
    if (section == 0 && indexPath.row == 1) {
        auto cell = table.dequeueOrMakeCell<MyGoodsCell>("price");
        // Read each time the row is built, so a reload of the table uses the balances stored by
        // then.
        const auto stored = TQUser::sharedUser();
        cell->show(goodsRecord, ISFamilyDetail,
                   nw::gold::exchangeButtonState(goodsRecord, ISFamilyDetail, exchangeDetail(), isHomeAccountMaster,
                                                 nw::integerValue(stored->priceNum),
                                                 nw::integerValue(stored->HomeGold)));
        std::weak_ptr<GoldDetailsViewController> weak = sharedAs<GoldDetailsViewController>();
        // A reused cell still carries its earlier target; without removing it, one tap would run
        // buyClicked more than once.
        cell->buyBtn->removeTarget(nullptr, "", UIControlEventTouchUpInside);
        cell->buyBtn->addTarget(nullptr, "buyClicked", nw::weakCall(weak, &GoldDetailsViewController::buyClicked),
                                UIControlEventTouchUpInside);
        return cell;
    }
    if (section == 1) return textRow(table, "兑换码", nw::gold::recordText(dataDic, "orderid"));
    if (section >= 2 && indexPath.row == 0) return textRow(table, section == 2 ? "购买须知" : "商品详情", "");
    const auto& rows = nw::gold::mallRows();
    // A row supplied through setMallRows takes the place of the plain label below. The height it
    // reports is not needed here; heightForRowAtIndexPath asks for it separately.
    if (section == 2 && rows.notesRow) {
        CGFloat height = 0;
        return rows.notesRow(table, goodsRecord, height);
    }
    if (section == 3 && rows.descriptionRow) return rows.descriptionRow(table, goodsRecord, descriptionHeight);

    // The remaining rows get a fresh cell without a reuse name, since their subviews are added on
    // each call and would pile up in a reused one.
    auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    if (section == 0 && indexPath.row == 0) {
        auto picture = UIView::make<UIImageView>(CGRectMake(0, 0, W, pictureHeight()));
        picture->contentMode = UIViewContentModeScaleAspectFill;
        picture->setClipsToBounds(true);
        nw::showWebPicture(picture, nw::gold::recordText(goodsRecord, "indexpic"), "gallery_default");
        cell->contentView()->addSubview(picture);
    } else if (section == 0 && indexPath.row == 2) {
        auto name = UIView::make<UILabel>(CGRectMake(15, 5, W - 30, 20));
        name->font = UIFont::systemFontOfSize(16);
        name->setText(nw::gold::recordText(goodsRecord, "name"));
        cell->contentView()->addSubview(name);
    } else if (section == 0 && indexPath.row == 3) {
        const std::string intro = nw::gold::recordText(goodsRecord, "intro");
        // One point less than the row, which leaves room for the line at its foot.
        auto label = UIView::make<UILabel>(CGRectMake(15, 0, W - 40, introHeight(intro) - 1));
        label->font = UIFont::systemFontOfSize(14);
        label->textColor = UIColor::colorWithHexString("#8C8C8C");
        label->numberOfLines = 0;
        label->setText(intro);
        cell->contentView()->addSubview(label);
        cell->contentView()->addSubview(detailLine(CGRectMake(0, introHeight(intro) - 1, W, 1)));
    } else if (section == 0 && indexPath.row == 4) {
        // The marks every gold good carries.
        auto marks = UIView::make<UILabel>(CGRectMake(15, 0, W - 30, 30));
        marks->font = UIFont::systemFontOfSize(12);
        marks->textColor = UIColor::colorWithHexString("#8C8C8C");
        marks->setText("✓ 正品保障   ✓ 金币兑换   ✓ 兑换后不退换");
        cell->contentView()->addSubview(marks);
    } else if (section == 2) {
        auto notes = UIView::make<UILabel>(CGRectMake(15, 5, W - 30, 40));
        notes->numberOfLines = 0;
        // The plain form of the notes, which lies within the 50 points used when no notesRow is
        // set.
        notes->font = UIFont::systemFontOfSize(14);
        notes->setText(nw::gold::recordText(goodsRecord, "purchaseinfo"));
        cell->contentView()->addSubview(notes);
    }
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> GoldDetailsViewController::heightForRowAtIndexPath(UITableView& table,
                                                                          const NSIndexPath& indexPath)
{
    // The same numbering as in cellForRowAtIndexPath, so that heights and cells match.
    const long section = exchangeDetail() ? indexPath.section : (indexPath.section == 0 ? 0 : indexPath.section + 1);
    if (section == 0) {
        switch (indexPath.row) {
        case 0: return pictureHeight();
        case 1: return 50;
        case 2: return 30;
        // Depends on the intro's text, so the row grows with it; the cell computes the same value
        // for its label and line.
        case 3: return introHeight(nw::gold::recordText(record(), "intro"));
        default: return 30;
        }
    }
    if (section == 1) return 30;
    if (indexPath.row == 0) return 33;
    if (section == 2) {
        const auto& rows = nw::gold::mallRows();
        CGFloat height = 50;
        // Called only for the height it writes into `height`; the cell it returns is dropped. The
        // 50 stays if the function leaves it alone.
        if (rows.notesRow) rows.notesRow(table, record(), height);
        return height;
    }
    // The row has no height until the web view has reported one, so no blank space stands under
    // the title meanwhile.
    return descriptionHeight > 0 ? descriptionHeight + 20 : 0;
}

std::optional<CGFloat> GoldDetailsViewController::heightForHeaderInSection(UITableView&, long section)
{
    // The first section starts right at the top; viewForHeaderInSection returns no view for it to
    // match.
    return section == 0 ? 0 : kDetailGap;
}

std::shared_ptr<UIView> GoldDetailsViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == 0) return nullptr;
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, detailWidth(), kDetailGap));
    gap->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    gap->addSubview(detailLine(CGRectMake(0, kDetailGap - 1, detailWidth(), 1)));
    return gap;
}

// ---- the page's own actions

void GoldDetailsViewController::buyClicked()
{
    // Ignores taps while an order is waiting for its answer, which would otherwise send a second
    // one.
    if (exchanging_ || goods.empty()) return;
    std::weak_ptr<GoldDetailsViewController> weak = sharedAs<GoldDetailsViewController>();
    if (!TQUser::isLogin()) {
        alertWith(kNotLoggedIn, {"取消", "确定"}, [weak](long index) {
            auto me = weak.lock();
            // Index 1 is "确定"; "取消" and a page closed in the meantime do nothing.
            if (!me || index != 1) return;
            auto login = nw::LoginScreen::make();
            if (login && me->navigationController()) me->navigationController()->pushViewController(login, true);
        });
        return;
    }
    if (ISFamilyDetail) {
        // Family gold may be spent only by the family's main account; other members are told so
        // and the exchange ends here.
        if (!ISFamilyMainAcc) return alertWith(kNotMaster, {"确定"}, nullptr);
        // The only button leads on to confirmExchange, so a family exchange without delivery is
        // confirmed twice: first the warning, then the question whether to spend.
        return alertWith(kFamilyWarning, {"确定"}, nw::weakCall(weak, &GoldDetailsViewController::confirmExchange));
    }
    confirmExchange();
}

// Chooses between ordering at once and the order page, by the good's "IsDelivery".
void GoldDetailsViewController::confirmExchange()
{
    const Json& goodsRecord = record();
    const Json* delivery = nw::objectForKey(goodsRecord, "IsDelivery");
    std::weak_ptr<GoldDetailsViewController> weak = sharedAs<GoldDetailsViewController>();
    // Only a number equal to 0 orders from here. A value of 1, a missing key or the text "0" all
    // lead to the order page.
    if (delivery && delivery->is_number() && nw::integerValue(delivery) == 0) {
        alertWith(ISFamilyDetail ? kConfirmFamily : kConfirmOwn, {"取消", "确定"}, [weak](long index) {
            auto me = weak.lock();
            // `exchanging_` is checked again because the alert may be answered after another order
            // has started.
            if (!me || index != 1 || me->exchanging_) return;
            // Set before sending and cleared in exchangeAnswered, so the button stays without
            // effect for the whole call.
            me->exchanging_ = true;
            const Json parameters = {
                {"userid", UserInfoToolHB::userLoginID()},
                {"products",
                 nw::gold::exchangeProducts(nw::objectForKey(me->dataDic, "id") ? me->dataDic["id"] : Json(""))},
                {"deliverycode", "0"}};
            // Passed on weakly: if the page has been closed by the time the reply comes, nothing
            // is shown.
            nw::gold::sendExchange(parameters, me->view(),
                                   nw::weakForward(weak, &GoldDetailsViewController::exchangeAnswered));
        }, ISFamilyDetail ? std::optional<UIColor>(UIColor::colorWithHexString(kFamilyConfirmTint)) : std::nullopt);
        return;
    }
    nw::app::pushJumpScreen(navigationController(),
                            nw::ScreenRegistry::make("NewGoldMallOrderViewController",
                                                     {{"dataDic", goodsRecord}, {"ISFamilyDetail", ISFamilyDetail}}));
}

void GoldDetailsViewController::exchangeAnswered(const Json& orderReply)
{
    // Cleared whatever the outcome, so that a refused or failed exchange can be tried again.
    exchanging_ = false;
    nw::gold::showExchangeReply(*this, orderReply, dataDic);
}

// ---- ConvertViewController

void ConvertViewController::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    labelTitle->setText("兑换结果");
}

// Lays out the result from `name` and `dataDic`, which must be set before the views are made; the
// registered maker fills them before it returns the page.
void ConvertViewController::initViews()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width;
    auto content = UIView::make<UIView>(CGRectMake(0, kDetailBar, W, screen.height - kDetailBar));
    content->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    view()->addSubview(content);
    auto icon = UIView::make<UIImageView>(CGRectMake(60, 20, 30, 30));
    icon->setImage(UIImage::imageNamed("succeed"));
    content->addSubview(icon);
    auto hail = UIView::make<UILabel>(CGRectMake(100, 0, W - 110, 70));
    hail->font = UIFont::boldSystemFontOfSize(15);
    hail->textColor = UIColor::grayColor();
    hail->setText("恭喜您，参与活动成功！");
    content->addSubview(hail);
    auto box = UIView::make<UIView>(CGRectMake(0, 70, W, 80));
    box->setBackgroundColor(UIColor::whiteColor());
    content->addSubview(box);
    content->addSubview(detailLine(CGRectMake(0, 70, W, 1)));
    content->addSubview(detailLine(CGRectMake(0, 150, W, 1)));
    // Scales with the width on taller screens, 300 of 320: a width of 375 gives about 352.
    box->addSubview(detailLine(CGRectMake(10, 40, screen.height > 480 ? W / 320 * 300 : 300, 1)));
    // Adds one title and value pair to the box. Each is 40 high, so y of 0 and 40 fill the box's
    // 80, with the line between them.
    const auto row = [&](const std::string& title, const std::string& value, CGFloat y) {
        auto label = UIView::make<UILabel>(CGRectMake(20, y, 60, 40));
        label->font = UIFont::systemFontOfSize(14);
        label->textColor = UIColor::colorWithHexString("#8C8C8C");
        label->setText(title);
        box->addSubview(label);
        auto shown = UIView::make<UILabel>(CGRectMake(80, y, W - 100, 40));
        shown->font = UIFont::systemFontOfSize(14);
        shown->textColor = UIColor::colorWithHexString("#8C8C8C");
        shown->textAlignment = NSTextAlignmentRight;
        shown->setText(value);
        box->addSubview(shown);
    };
    row("商品:", name, 0);
    row("验证码:", nw::gold::recordText(dataDic, "orderid"), 40);
    std::weak_ptr<ConvertViewController> weak = sharedAs<ConvertViewController>();
    // Makes one of the two buttons and returns it so that the caller can set the title colour, the
    // only thing that differs besides the arguments.
    const auto button = [&](const char* title, const char* picture, CGFloat x,
                            void (ConvertViewController::*action)()) {
        auto made = UIButton::buttonWithType(UIButtonTypeCustom);
        made->setFrame(CGRectMake(x, 170, 137, 44));
        made->setTitle(title, UIControlStateNormal);
        made->titleLabel()->font = UIFont::systemFontOfSize(17);
        made->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
        made->addTarget(
            nullptr, title,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (auto me = weak.lock()) (me.get()->*action)();
            },
            UIControlEventTouchUpInside);
        content->addSubview(made);
        return made;
    };
    // Centres each 137-wide button in its half of the screen: at a width of 375 they start at
    // 25.25 and 212.75.
    button("查看订单", "testcode_btn01", (W * 0.5 - 137) / 2, &ConvertViewController::showOrder)
        ->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button("继续兑换", "testcode_btn02", (W * 1.5 - 137) / 2, &ConvertViewController::continueExchange)
        ->setTitleColor(UIColor::colorWithHexString(kDetailRed), UIControlStateNormal);
}

// Opens the detail page for the order just made. The good's id is taken from the order record's
// "goodsid", because the page loads by `strID` in this mode, while `dataDic` goes along to supply
// the exchange code.
void ConvertViewController::showOrder()
{
    strID = nw::gold::recordText(dataDic, "goodsid");
    nw::app::pushJumpScreen(navigationController(), nw::ScreenRegistry::make("GoldDetailsViewController",
                                                                             {{"strType", "1"},
                                                                              {"dataDic", dataDic},
                                                                              {"strID", strID},
                                                                              {"ISFamilyMainAcc", ISFamilyMainAcc},
                                                                              {"ISFamilyDetail", ISFamilyDetail}}));
}

// The result is ignored: with no mall page in the stack, the tap leaves this page where it is.
void ConvertViewController::continueExchange() { nw::gold::popToGoldMall(navigationController()); }

namespace nw::gold {

namespace {

// A gift's detail or its exchange, with what both are handed: the goods record, its id and whose
// gold pays (the family's, and whether the member is its main account).
template <class Page> std::shared_ptr<Page> exchangePage(const Json& arguments)
{
    auto page = UIViewController::make<Page>();
    // A missing or non-object "dataDic" leaves the page's own default in place, so later lookups
    // still work on an object the page chose.
    if (const Json* record = objectForKey(arguments, "dataDic"); record && record->is_object()) page->dataDic = *record;
    page->strID = description(objectForKey(arguments, "strID"));
    page->ISFamilyDetail = boolValue(objectForKey(arguments, "ISFamilyDetail"));
    page->ISFamilyMainAcc = boolValue(objectForKey(arguments, "ISFamilyMainAcc"));
    page->hidesBottomBarWhenPushed = true;
    return page;
}

}  // namespace

// Makes both pages available under their class names, which is how the code above opens them. It
// has to run before the first jump to either.
void registerGoldDetailScreens()
{
    ScreenRegistry::registerScreen(GoldDetailsViewController::kClassName, [](const Json& arguments) {
        auto page = exchangePage<GoldDetailsViewController>(arguments);
        page->strType = description(objectForKey(arguments, "strType"));
        // The role decides only whether a family good's button reads "家庭账户专享"; the main-account
        // check on a tap uses `ISFamilyMainAcc` instead.
        page->isHomeAccountMaster = static_cast<long>(integerValue(objectForKey(arguments, "isHomeAccountMaster")));
        page->intShare = static_cast<long>(integerValue(objectForKey(arguments, "intShare")));
        return std::static_pointer_cast<UIViewController>(page);
    });
    ScreenRegistry::registerScreen(ConvertViewController::kClassName, [](const Json& arguments) {
        auto page = exchangePage<ConvertViewController>(arguments);
        page->name = description(objectForKey(arguments, "name"));
        return std::static_pointer_cast<UIViewController>(page);
    });
}

MallRows& storedMallRows()
{
    // Created at the first call, so the rows can be set from other start-up code without depending
    // on the order in which files are initialised.
    static MallRows rows;
    return rows;
}

// Replaces the whole set at once; a function left empty in the new set brings back the plain form
// of that row. References from mallRows() see the change, since they point at the same object.
void setMallRows(MallRows rows) { storedMallRows() = std::move(rows); }
const MallRows& mallRows() { return storedMallRows(); }

}  // namespace nw::gold
