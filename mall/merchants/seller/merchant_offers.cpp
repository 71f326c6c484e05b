/*
 * Lets a shop list, publish, change and delete its offers, and shows a single offer to members
 * too. The list opens the detail or an empty form, the detail opens the same form filled in, and
 * the form opens a chooser that hands back a category number. Changes travel back in two ways: a
 * new offer reaches the list through its delegate, while an edit posts a notification that list
 * and detail both answer by fetching again. Rows are not patched locally, so the screens show the
 * last good reply. On the merchant's side the first fetch is handed to withSeller.
 */
#include "mall/merchants/seller/merchant_offers.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/categories/image_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/base_screens.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

// The form posts this name and the list and detail screens listen for it, so all three have to use
// the same constant.
constexpr const char* kEditSuccess = "editSuccess";
constexpr CGFloat kOfferRow = 44;
constexpr CGFloat kChooserIcon = 60;
// Base for the chooser's button tags, which run from 1000 to 1007. Subtracting it gives back the
// category number.
constexpr long kCategoryTag = 1000;

CGFloat offerScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The owner has to implement both table protocols, since the casts give null for one it lacks. The
// table starts 64 points down, under the bar, and is shortened by the same 64 so that it ends at
// the screen's bottom edge.
std::shared_ptr<UITableView> offerTable(const std::shared_ptr<UIViewController>& owner)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto table = UITableView::withStyle(CGRectMake(0, 64, screen.width, screen.height - 64), UITableViewStylePlain);
    table->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(owner));
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(owner));
    return table;
}

// "温馨提示" with the message and one "确定".
void remind(const std::string& message) { UIAlertView::make("温馨提示", message, nullptr, "确定", {})->show(); }

}  // namespace

// ---- OVPreferentialCell

void OVPreferentialCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // The 30-point icon has 7 points above and below it in the 44-point row. On a screen 320 wide
    // the title is 254 wide and ends at 308, which leaves the same 12-point margin as on the left.
    headImageView = UIView::make<UIImageView>(CGRectMake(12, 7, 30, 30));
    contentView()->addSubview(headImageView);
    titleLabel = Unit::createLable(CGRectMake(54, 12, offerScreenWidth() - 66, 20), "", 15);
    titleLabel->textColor = UIColor::colorWithHexString("#333333");
    contentView()->addSubview(titleLabel);
}

// ---- OVPreferentialDetailCell

void OVPreferentialDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat width = offerScreenWidth() - 20;
    titleLabel = Unit::createLable(CGRectMake(10, 10, width, 20), "", 17);
    titleLabel->numberOfLines = 0;
    titleLabel->font = UIFont::boldSystemFontOfSize(17);
    contentView()->addSubview(titleLabel);
    // The y of 0 here and for the detail label is a placeholder. Both depend on the height of the
    // title, which cellFrame measures once the texts are known.
    timeLabel = Unit::createLable(CGRectMake(10, 0, width, 20), "", 12);
    timeLabel->textColor = UIColor::colorWithHexString("#999999");
    contentView()->addSubview(timeLabel);
    detailLabel = Unit::createLable(CGRectMake(10, 0, width, 20), "", 15);
    detailLabel->numberOfLines = 0;
    detailLabel->textColor = UIColor::colorWithHexString("#333333");
    contentView()->addSubview(detailLabel);
}

// Fills the labels and stacks them by measured height, so the texts have to be set before anything
// is measured. The 40 in the sum is four gaps of 10: above the title, between the labels, and
// below the detail. With a title 21 high and a detail 54 high, the title ends at 31, the time runs
// from 41 to 61, the detail from 71 to 125, and the cell is 135 high.
void OVPreferentialDetailCell::cellFrame(const Json& record)
{
    const CGFloat width = offerScreenWidth() - 20;
    titleLabel->setText(nw::seller::fieldText(record, "title"));
    timeLabel->setText("Tarnwick  " + nw::seller::fieldText(record, "createtime"));
    detailLabel->setText("    " + nw::seller::fieldText(record, "note"));
    const CGFloat titleHeight = Unit::heightWithString(titleLabel->text(), titleLabel->font, width);
    const CGFloat detailHeight = Unit::heightWithString(detailLabel->text(), detailLabel->font, width);
    titleLabel->setFrame(CGRectMake(10, 10, width, titleHeight));
    timeLabel->setFrame(CGRectMake(10, CGRectGetMaxY(titleLabel->frame()) + 10, width, 20));
    detailLabel->setFrame(CGRectMake(10, CGRectGetMaxY(timeLabel->frame()) + 10, width, detailHeight));
    cellHeight_ = titleHeight + detailHeight + timeLabel->frame().size.height + 40;
}

// ---- OVPreferentialViewController

void OVPreferentialViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<OVPreferentialViewController> weak = self<OVPreferentialViewController>();
    // Listening starts here and goes on while the detail and the form lie on top, so an edit made
    // there has refreshed the list by the time the member returns.
    reloadOn(kEditSuccess, nw::weakCall(weak, &OVPreferentialViewController::getPreferentialList));
    makeBar("优惠信息管理", "back_btn_white", "back_btn_white_h");
    // The back button goes through leave, which first takes the table out of editing.
    replaceBack(nw::weakCall(weak, &OVPreferentialViewController::leave));
    showRightTitle("发布", nw::weakCall(weak, &OVPreferentialViewController::createPreferentialAction));
    myTableView = offerTable(self<UIViewController>());
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, offerScreenWidth(), 1));
    footer->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerLine));
    myTableView->setTableFooterView(footer);
    view()->addSubview(myTableView);
    withSeller(nw::weakCall(weak, &OVPreferentialViewController::getPreferentialList));
}

long OVPreferentialViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(dataArray.size());
}

std::shared_ptr<UITableViewCell> OVPreferentialViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<OVPreferentialCell>("cellID");
    const Json& offer = dataArray.at(static_cast<std::size_t>(indexPath.row));
    cell->titleLabel->setText(nw::seller::fieldText(offer, "title"));
    const Json* type = nw::objectForKey(offer, "type");
    cell->headImageView->setImage(nw::namedImage(nw::seller::offerIconName(type ? *type : Json())));
    return cell;
}

void OVPreferentialViewController::commitEditingStyle(UITableView&, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& indexPath)
{
    // Other editing styles are ignored. The row stays in place after the tap, and it disappears
    // only when an accepted delete has led to a new list.
    if (style != UITableViewCellEditingStyleDelete) return;
    const Json& offer = dataArray.at(static_cast<std::size_t>(indexPath.row));
    const Json* id = nw::objectForKey(offer, "id");
    deletePreferentialByInfo(Json{{"id", id ? nw::description(id) : ""}});
}

std::optional<CGFloat> OVPreferentialViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return kOfferRow;
}

std::optional<std::string>
OVPreferentialViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return std::string("删除");
}

void OVPreferentialViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json& offer = dataArray.at(static_cast<std::size_t>(indexPath.row));
    auto detail = UIViewController::make<OVPreferentialDetailViewController>();
    // In merchant mode the detail screen takes only "id" from this to build its request. It also
    // passes the object on to the form, which needs the same id to save an edit.
    detail->dataDic = Json{{"merchantid", nw::seller::keptMerchantId()}, {"id", nw::seller::fieldText(offer, "id")}};
    detail->myType = 0;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

void OVPreferentialViewController::publishSuccess() { getPreferentialList(); }

// Asks for at most one page, pageSize offers, and replaces the whole array with the answer instead
// of appending. When the check fails, the old rows stay and only an alert appears. First load,
// edit, publish and delete all come through here.
void OVPreferentialViewController::getPreferentialList()
{
    std::weak_ptr<OVPreferentialViewController> weak = self<OVPreferentialViewController>();
    nw::seller::callBackOffice({{"topnum", std::to_string(pageSize)}}, TQHTTPRequset::getMerchantpreferentialList,
                               [weak](const Json& reply) {
                                   auto me = weak.lock();
                                   if (!me) return;
                                   if (!TQTool::checkData(reply)) {
                                       TQTool::showAlert("获取列表失败");
                                       return;
                                   }
                                   me->dataArray.assign(reply["data"].begin(), reply["data"].end());
                                   me->myTableView->reloadData();
                               });
}

void OVPreferentialViewController::createPreferentialAction()
{
    auto form = UIViewController::make<OVPublishViewController>();
    // The delegate is set only for a new offer. The edit form opened from the detail screen has
    // none and reports through the notification.
    form->delegate = std::dynamic_pointer_cast<OVPublishSuccessDelegate>(shared_from_this());
    if (auto navigation = navigationController()) navigation->pushViewController(form, true);
}

void OVPreferentialViewController::deletePreferentialByInfo(const Json& info)
{
    if (deleting) return;
    std::weak_ptr<OVPreferentialViewController> weak = self<OVPreferentialViewController>();
    // The flag takes the call's own result, so false leaves deletion open for another try. While
    // it is true, further deletes are dropped until checkReceiveData clears it.
    deleting = nw::seller::callBackOffice(info, TQHTTPRequset::updateMerchantpreferentialDetail,
                                          nw::weakForward(weak, &OVPreferentialViewController::checkReceiveData));
}

void OVPreferentialViewController::checkReceiveData(const Json& reply)
{
    // Cleared before the reply is judged, so a refused delete can be tried again at once.
    deleting = false;
    if (nw::seller::judgeAndTell(reply, "删除失败") == nw::seller::ReplyOutcome::done) getPreferentialList();
}

void OVPreferentialViewController::leave()
{
    myTableView->setEditing(false, true);
    back();
}

// ---- OVPreferentialDetailViewController

void OVPreferentialDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<OVPreferentialDetailViewController> weak = self<OVPreferentialDetailViewController>();
    // Registered for both modes. An edit saved in the form refreshes this screen by a new fetch,
    // because the form works on copies and does not write to this record.
    reloadOn(kEditSuccess, nw::weakCall(weak, &OVPreferentialDetailViewController::getPreferentialDetail));
    makeBar(myType == 1 ? "优惠信息" : "优惠信息管理", "back_btn_white", "back_btn_white_h");
    if (myType == 1) {
        navBar->rightBtn->setHidden(false);
    } else {
        showRightTitle("修改", nw::weakCall(weak, &OVPreferentialDetailViewController::editPreferentialAction));
    }
    myTableView = offerTable(self<UIViewController>());
    myTableView->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setTableFooterView(UIView::make<UIView>(CGRectZero));
    view()->addSubview(myTableView);
    // The member's view shows a published offer; the merchant's view is the back office.
    if (myType == 1)
        getPreferentialDetail();
    else
        withSeller(nw::weakCall(weak, &OVPreferentialDetailViewController::getPreferentialDetail));
}

long OVPreferentialDetailViewController::numberOfRowsInSection(UITableView&, long) { return 1; }

std::shared_ptr<UITableViewCell> OVPreferentialDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                           const NSIndexPath&)
{
    auto cell = tableView.dequeueOrMakeCell<OVPreferentialDetailCell>("cellID");
    cell->cellFrame(record);
    return cell;
}

// Lays out a throwaway cell with the same record and asks for its height. The arithmetic thus
// lives in cellFrame alone, and the row height cannot drift from what the visible cell shows.
std::optional<CGFloat> OVPreferentialDetailViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    auto cell = UITableViewCell::withStyle<OVPreferentialDetailCell>(UITableViewCellStyleDefault, "cellID");
    cell->cellFrame(record);
    return cell->cellHeight();
}

// A member's view (myType 1) sends dataDic as it was given. Otherwise only the id is taken from it
// and backOfficeParameters builds the rest; when that yields nothing, no request goes out and the
// present record stays.
void OVPreferentialDetailViewController::getPreferentialDetail()
{
    std::optional<Json> parameters = dataDic;
    if (myType != 1) parameters = nw::seller::backOfficeParameters({{"id", nw::seller::fieldText(dataDic, "id")}});
    if (!parameters) return;
    std::weak_ptr<OVPreferentialDetailViewController> weak = self<OVPreferentialDetailViewController>();
    nw::seller::callInBackground([parameters] { return TQHTTPRequset::getMerchantpreferentialDetail(*parameters); },
                                 nw::weakForward(weak, &OVPreferentialDetailViewController::checkReceiveData));
}

void OVPreferentialDetailViewController::checkReceiveData(const Json& reply)
{
    if (!TQTool::checkData(reply)) {
        TQTool::showAlert("获取失败");
        return;
    }
    // Emptiness is tested before the first element is read, as indexing an empty array is
    // undefined. A valid reply with no record leaves the screen unchanged and shows no alert.
    if (reply["data"].empty() || !reply["data"][0].is_object()) return;
    record = reply["data"][0];
    myTableView->reloadData();
}

void OVPreferentialDetailViewController::editPreferentialAction()
{
    auto form = UIViewController::make<OVPublishViewController>();
    // Setting dataDic is what turns the form into an edit: it prefills the fields, selects the
    // saving call and decides how success is reported. The id comes separately from
    // detailDictionary.
    form->dataDic = record;
    form->detailDictionary = dataDic;
    if (auto navigation = navigationController()) navigation->pushViewController(form, true);
}

// ---- OVPublishViewController

void OVPublishViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    makeBar("发布信息", "back_btn_white", "back_btn_white_h");
    const CGFloat W = offerScreenWidth();
    std::weak_ptr<OVPublishViewController> weak = self<OVPublishViewController>();

    auto typeLabel = Unit::createLable(CGRectMake(15, 84, 80, 30), "优惠类别", 15);
    view()->addSubview(typeLabel);
    selectButton = UIButton::buttonWithType(UIButtonTypeCustom);
    selectButton->setFrame(CGRectMake(100, 79, 40, 40));
    // This icon is only a starting picture. It does not set category, so publishing without a
    // choice is still refused.
    selectButton->setImage(nw::namedImage("pic_01"), UIControlStateNormal);
    selectButton->addTarget(nullptr, "selectType:", nw::weakCall(weak, &OVPublishViewController::selectType),
                            UIControlEventTouchUpInside);
    view()->addSubview(selectButton);

    titleTextField = Unit::createTextField(CGRectMake(15, 134, W - 30, 36), "请输入优惠标题");
    titleTextField->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(titleTextField);
    contentTextView = UIView::make<UITextView>(CGRectMake(15, 185, W - 30, 150));
    contentTextView->setFont(UIFont::systemFontOfSize(15));
    contentTextView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(contentTextView);

    publishButton = UIButton::buttonWithType(UIButtonTypeCustom);
    publishButton->setFrame(CGRectMake(15, 355, W - 30, 40));
    publishButton->setBackgroundColor(UIColor::colorWithHexString("#E60006"));
    publishButton->setTitle("发布", UIControlStateNormal);
    publishButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    publishButton->addTarget(nullptr, "publishAction:", nw::weakCall(weak, &OVPublishViewController::publishAction),
                             UIControlEventTouchUpInside);
    view()->addSubview(publishButton);

    // Runs after the controls are built, because it writes into them. The icon and category both
    // come from "type", so an edit that leaves the category alone sends the old one back.
    if (dataDic) {
        titleTextField->setText(nw::seller::fieldText(*dataDic, "title"));
        contentTextView->setText(nw::seller::fieldText(*dataDic, "note"));
        const Json* type = nw::objectForKey(*dataDic, "type");
        selectButton->setImage(nw::namedImage(nw::seller::offerIconName(type ? *type : Json())), UIControlStateNormal);
        category = nw::seller::fieldText(*dataDic, "type");
    }
}

void OVPublishViewController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    view()->endEditing(true);
}

// Called by the chooser before it closes. The stored value and the icon change together, so the
// button shows what will be sent.
void OVPublishViewController::selectImageWithIdString(const std::string& chosen)
{
    category = chosen;
    selectButton->setImage(nw::namedImage(nw::seller::offerIconName(Json(chosen))), UIControlStateNormal);
}

void OVPublishViewController::selectType()
{
    auto chooser = UIViewController::make<OVSelectViewController>();
    chooser->delegate = std::dynamic_pointer_cast<OVSelectTypeDelegate>(shared_from_this());
    if (auto navigation = navigationController()) navigation->pushViewController(chooser, true);
}

void OVPublishViewController::publishAction()
{
    if (publishing) return;
    // Empty means not chosen. The first category arrives as the text "0", which is not empty and
    // passes.
    if (category.empty()) return remind("请选择优惠类别");
    const std::string title = titleTextField->text(), note = contentTextView->text();
    if (title.empty() || note.empty()) return remind("请将信息填写完整");
    Json fields{{"type", category}, {"title", title}, {"note", note}, {"discount", title}};
    if (dataDic) fields["id"] = nw::seller::fieldText(detailDictionary, "id");
    auto parameters = nw::seller::backOfficeParameters(fields);
    // This return comes before publishing is set, so a missing seller record does not lock the
    // button. showAlert returns a value, and the trailing void() lets the expression be returned
    // from a void method.
    if (!parameters) return TQTool::showAlert(nw::seller::kSellerCheckFailed), void();
    publishing = true;
    // Mode and parameters are copied into the background call, so it does not read the form while
    // the member may still be typing.
    const bool edit = dataDic.has_value();
    std::weak_ptr<OVPublishViewController> weak = self<OVPublishViewController>();
    nw::seller::callInBackground(
        [parameters, edit] {
            return edit ? TQHTTPRequset::setMerchantpreferentialDetail(*parameters)
                        : TQHTTPRequset::setMerchantPreferentialList(*parameters);
        },
        nw::weakForward(weak, &OVPublishViewController::checkReceiveData));
}

// Unlocks the button first, whatever the answer. Unless the reply counts as done, the method ends
// there and the form keeps what was typed. On success, the other screens are told and the form
// closes only when the alert is tapped.
void OVPublishViewController::checkReceiveData(const Json& reply)
{
    publishing = false;
    if (nw::seller::judgeAndTell(reply, "提交失败") != nw::seller::ReplyOutcome::done) return;
    auto alert = TQTool::showAlert(nw::seller::refusalMessage(reply, ""));
    std::weak_ptr<OVPublishViewController> weak = self<OVPublishViewController>();
    alert->onClick = [weak](UIAlertView&, long) {
        auto me = weak.lock();
        if (!me) return;
        // An edit is announced to all listeners, as both list and detail show the offer. A new
        // offer concerns only the list, which is held weakly and skipped if it has gone.
        if (me->dataDic)
            NSNotificationCenter::defaultCenter().postNotificationName(kEditSuccess);
        else if (auto listener = me->delegate.lock())
            listener->publishSuccess();
        me->back();
    };
}

// ---- OVSelectViewController

void OVSelectViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    makeBar("发布信息", "back_btn", "back_btn_black_after");
    // Four icons of 60 share the width with five equal gaps. At 320 wide the gap is (320 − 240) /
    // 5 = 16. Icon 5 falls in column 1 and row 1, so its x is 60 + 2 × 16 = 92 and its y is 92
    // below the bar.
    const CGFloat W = offerScreenWidth(), gap = (W - 4 * kChooserIcon) / 5, top = CGRectGetMaxY(navBar->frame());
    std::weak_ptr<OVSelectViewController> weak = self<OVSelectViewController>();
    for (long i = 0; i < 8; ++i) {
        const long c = i % 4, r = i / 4;
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(c * kChooserIcon + (c + 1) * gap, top + r * kChooserIcon + (r + 1) * gap,
                                    kChooserIcon, kChooserIcon));
        button->setBackgroundImage(nw::namedImage(nw::seller::offerIconName(Json(i))), UIControlStateNormal);
        button->tag = kCategoryTag + i;
        button->addTarget(
            nullptr, "chosen",
            [weak](const std::shared_ptr<UIControl>& sender) {
                auto me = weak.lock();
                if (!me || !sender) return;
                if (auto listener = me->delegate.lock())
                    listener->selectImageWithIdString(std::to_string(sender->tag - kCategoryTag));
                me->back();
            },
            UIControlEventTouchUpInside);
        view()->addSubview(button);
    }
}

namespace nw::seller {

// The list needs no arguments and uses the plain maker. The detail has its own maker, because
// dataDic and myType must be in place before viewDidLoad chooses between the member's and the
// merchant's view. A dataDic that is not an object is ignored.
void registerOfferScreens()
{
    registerPlainScreen<OVPreferentialViewController>("OVPreferentialViewController");
    ScreenRegistry::registerScreen(
        "OVPreferentialDetailViewController", [](const Json& arguments) -> std::shared_ptr<UIViewController> {
            auto detail = UIViewController::make<OVPreferentialDetailViewController>();
            if (const Json* dic = nw::objectForKey(arguments, "dataDic"); dic && dic->is_object())
                detail->dataDic = *dic;
            detail->myType = nw::integerValue(nw::objectForKey(arguments, "myType"));
            return detail;
        });
}

}  // namespace nw::seller
