#include "account/profile/personal_info_view_controller.hpp"

#include "account/login/account_support.hpp"
#include "account/login/bind_phone_view_controller.hpp"
#include "account/security/alter_passwork_controller.hpp"
#include "account/security/safe_check_view_controllers.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/controls/tq_level_view.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::account;

namespace {

const char* const kOlderProfileGrey = "#8C8C8C";
const char* const kOlderProfileRed = "#E60006";
const char* const kOlderProfileBand = "#F4F4F4";
const char* const kOlderProfileLine = "#EEEEEE";
constexpr CGFloat kOlderProfileBandHeight = 10;
constexpr long kOlderProfileBindAlertTag = 100;
const char* const kOlderProfilePortraitKey = "portrait";
const char* const kOlderProfileSheetTitle = "选择图片";
const char* const kOlderProfileCamera = "拍照";
const char* const kOlderProfileCancel = "取消";
const char* const kOlderProfileAlbum = "从相册中选取";
const char* const kOlderProfileNicknameHint = "请输入您想修改的昵称";

const std::vector<std::vector<std::string>>& olderProfileRows()
{
    static const std::vector<std::vector<std::string>> rows = {
        {"头像", "用户名", "性别"}, {"我的等级"}, {"手机", "修改密码"}, {"推荐码"}, {"退出登录"}};
    return rows;
}

std::string olderProfileText(const Json& record, const char* key)
{
    const Json* value = record.is_object() ? nw::objectForKey(record, key) : nullptr;
    return value && !value->is_null() ? nw::description(value) : std::string();
}

}  // namespace

namespace nw::account {

std::shared_ptr<UIImage> prepareAvatar(const std::shared_ptr<UIImage>& picture, CGFloat screenWidth)
{
    if (!picture) return nullptr;
    auto square = Unit::rotateImage(Unit::imageWithScale(1.0, Unit::rotateImage(picture)));
    if (!square) return nullptr;
    const CGFloat width = square->size().width;
    return Unit::scaleImage(square, static_cast<float>(width > screenWidth ? screenWidth / width : 1.0));
}

}  // namespace nw::account

// ---- UIViewController

void PersonalInfoViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    navBar = TQBarView::make(CGRect{{0, 0}, {screen.width, 64}}, "个人信息");
    std::weak_ptr<PersonalInfoViewController> weakSelf = self<PersonalInfoViewController>();
    navBar->myblock = nw::weakCall(weakSelf, &PersonalInfoViewController::back);
    view()->addSubview(navBar);
    tableView = nw::account::makeProfileTable(*this, UIColor::colorWithHexString("#F4F4F4"));
    headImageView =
        nw::account::makeProfileAvatar(nw::weakCall(weakSelf, &PersonalInfoViewController::changeUserImage));
}

void PersonalInfoViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    infoDic = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    nw::showWebPicture(headImageView, olderProfileText(infoDic, kOlderProfilePortraitKey), "user_photo_default");
    tableView->reloadData();
}

// ---- UITableViewDataSource

long PersonalInfoViewController::numberOfRowsInSection(UITableView&, long section)
{
    return static_cast<long>(olderProfileRows()[section].size());
}

std::shared_ptr<UITableViewCell> PersonalInfoViewController::cellForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const CGFloat width = nw::screenWidth();
    auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const long section = indexPath.section;
    const long row = indexPath.row;
    cell->textLabel()->setText(olderProfileRows()[section][row]);
    auto value = UIView::make<UILabel>(CGRect{{width - 230, 12}, {200, 20}});
    value->textColor = UIColor::colorWithHexString(kOlderProfileGrey);
    value->textAlignment = NSTextAlignmentRight;
    value->font = UIFont::systemFontOfSize(15);
    cell->contentView()->addSubview(value);
    if (section == 0 && row == 0) {
        cell->contentView()->addSubview(headImageView);
    } else if (section == 0 && row == 1) {
        cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        value->setText(olderProfileText(infoDic, "Nolvet"));
    } else if (section == 0 && row == 2) {
        value->setText(olderProfileText(infoDic, "usersex") == "1" ? "男" : "女");
    } else if (section == 1) {
        cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        auto user = TQUser::sharedUser();
        const std::string level = user ? user->userlevel : std::string();
        const long number = static_cast<long>(nw::integerValue(std::string_view(level)));
        const long k = number % 5 == 0 ? 5 : number % 5;
        CGFloat tagX = width - 77;
        if (number > 0) {
            const CGRect frame{{width - 22.0 * k - 40, 14}, {22.0 * k, 16}};
            auto badge = UIView::make<TQLevelView>(frame);
            badge->levelImage(level);
            badge->setFrame(frame);
            cell->contentView()->addSubview(badge);
            tagX = badge->frame().origin.x - 37;
        }
        auto tag = UIView::make<UIImageView>(CGRect{{tagX, 15}, {32, 14}});
        tag->setImage(UIImage::imageNamed("dengji_bg"));
        auto lv = UIView::make<UILabel>(CGRect{{0, 0}, {32, 14}});
        lv->setText("Lv" + (level.empty() ? std::string("0") : level));
        lv->textColor = UIColor::whiteColor();
        lv->font = UIFont::systemFontOfSize(14);
        lv->textAlignment = NSTextAlignmentCenter;
        tag->addSubview(lv);
        cell->contentView()->addSubview(tag);
    } else if (section == 2) {
        cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        if (row == 0) value->setText(Unit::encodeMobile(olderProfileText(infoDic, "usermobile")));
    } else if (section == 3) {
        value->setFrame(CGRect{{width - 270, 12}, {200, 20}});
        value->setText(olderProfileText(infoDic, "referralcode"));
        auto copy = UIButton::buttonWithType(UIButtonTypeSystem);
        copy->setFrame(CGRect{{width - 65, 2}, {60, 40}});
        copy->setTitle("复制", UIControlStateNormal);
        copy->setTitleColor(UIColor::colorWithHexString(kOlderProfileGrey), UIControlStateNormal);
        std::weak_ptr<PersonalInfoViewController> weakSelf = self<PersonalInfoViewController>();
        copy->addGestureRecognizer(UIGestureRecognizer::make<UILongPressGestureRecognizer>(
            [weakSelf](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
                auto press = std::static_pointer_cast<UILongPressGestureRecognizer>(recognizer);
                if (press->state() != UIGestureRecognizerStateBegan) return;
                press->minimumPressDuration = 1.0;
                if (auto self = weakSelf.lock()) self->longPressToCopy();
            }));
        cell->contentView()->addSubview(copy);
    } else if (section == 4) {
        cell->textLabel()->textAlignment = NSTextAlignmentCenter;
        cell->textLabel()->textColor = UIColor::colorWithHexString(kOlderProfileRed);
    }
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> PersonalInfoViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return indexPath.section == 0 && indexPath.row == 0 ? 80 : 44;
}

std::optional<CGFloat> PersonalInfoViewController::heightForHeaderInSection(UITableView&, long)
{
    return kOlderProfileBandHeight;
}

std::shared_ptr<UIView> PersonalInfoViewController::viewForHeaderInSection(UITableView&, long)
{
    // A grey band over each section with its 1-point line just above the rows.
    auto band = UIView::make<UIView>(CGRect{{0, 0}, {nw::screenWidth(), kOlderProfileBandHeight}});
    band->setBackgroundColor(UIColor::colorWithHexString(kOlderProfileBand));
    auto line = UIView::make<UIView>(CGRect{{0, kOlderProfileBandHeight - 1}, {nw::screenWidth(), 1}});
    line->setBackgroundColor(UIColor::colorWithHexString(kOlderProfileLine));
    band->addSubview(line);
    return band;
}

std::optional<CGFloat> PersonalInfoViewController::heightForFooterInSection(UITableView&, long section)
{
    if (section == 3) return 40;
    return section == 4 ? 0 : 10;
}

std::shared_ptr<UIView> PersonalInfoViewController::viewForFooterInSection(UITableView&, long section)
{
    if (section != 3) return nullptr;
    auto footer = UIView::make<UIView>(CGRect{{0, 0}, {nw::screenWidth(), 40}});
    auto hint = UIView::make<UILabel>(CGRect{{10, 10}, {nw::screenWidth() - 20, 20}});
    hint->setText("邀请好友使用推荐码注册客户端, 您将获取积分奖励");
    hint->font = UIFont::systemFontOfSize(13);
    hint->adjustsFontSizeToFitWidth = true;
    hint->minimumScaleFactor = 0.8;
    hint->textColor = UIColor::colorWithHexString(kOlderProfileGrey);
    footer->addSubview(hint);
    return footer;
}

void PersonalInfoViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    auto navigation = navigationController();
    if (!navigation) return;
    const long section = indexPath.section;
    const long row = indexPath.row;
    if (section == 0 && (row == 1 || row == 2)) {
        auto editor = UIViewController::make<ModifyInfoViewController>();
        editor->MyTypeList = row - 1;
        navigation->pushViewController(editor, true);
    } else if (section == 1) {
        if (auto level = nw::ScreenRegistry::make("MyLevelViewController")) {
            level->hidesBottomBarWhenPushed = true;
            navigation->pushViewController(level, true);
        }
    } else if (section == 2 && row == 0) {
        if (!olderProfileText(infoDic, "usermobile").empty()) {
            auto check = UIViewController::make<SafeCaptchaViewController>();
            check->isChange = true;
            navigation->pushViewController(check, true);
        } else {
            auto alert = UIAlertView::make(nw::account::kNoticeTitle, "你还未绑定手机,请先绑定手机号",
                                           std::dynamic_pointer_cast<UIAlertViewDelegate>(shared_from_this()), "取消",
                                           {"确定"});
            alert->tag = kOlderProfileBindAlertTag;
            alert->show();
        }
    } else if (section == 2 && row == 1) {
        navigation->pushViewController(UIViewController::make<AlterPassworkController>(), true);
    } else if (section == 4) {
        btn_exitClick();
    }
}

void PersonalInfoViewController::clickedButtonAtIndex(UIAlertView& alert, long index)
{
    if (alert.tag != kOlderProfileBindAlertTag || index == alert.cancelButtonIndex) return;
    if (auto navigation = navigationController())
        navigation->pushViewController(UIViewController::make<BindPhoneViewController>(), true);
}

// ---- actions

void PersonalInfoViewController::longPressToCopy()
{
    auto board = UIPasteboard::generalPasteboard();
    board->setString(olderProfileText(infoDic, "referralcode"));
    Unit::showAlert("验证码" + board->string().value_or("") + ",复制成功");
}

void PersonalInfoViewController::btn_exitClick()
{
    auto keep = self<PersonalInfoViewController>();
    nw::api::signOut();
    back();
}

void PersonalInfoViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- the avatar

void PersonalInfoViewController::changeUserImage()
{
    auto sheet = UIActionSheet::make(kOlderProfileSheetTitle, std::dynamic_pointer_cast<UIActionSheetDelegate>(shared_from_this()),
                                     kOlderProfileCancel, "", {kOlderProfileCamera, kOlderProfileAlbum});
    sheet->showInView(view());
}

void PersonalInfoViewController::clickedButtonAtIndex(UIActionSheet& sheet, long index)
{
    const std::string choice = sheet.buttonTitleAtIndex(index);
    UIImagePickerControllerSourceType source;
    if (choice == kOlderProfileCamera) {
        if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera)) return;
        source = UIImagePickerControllerSourceTypeCamera;
    } else if (choice == kOlderProfileAlbum) {
        source = UIImagePickerControllerSourceTypePhotoLibrary;
    } else {
        return;
    }
    auto picker = UIViewController::make<UIImagePickerController>();
    picker->sourceType = source;
    picker->allowsEditing = true;
    picker->pickerDelegate = std::dynamic_pointer_cast<UIImagePickerControllerDelegate>(shared_from_this());
    presentViewController(picker, true);
}

void PersonalInfoViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info)
{
    const auto& picked = info.editedImage ? info.editedImage : info.originalImage;
    std::shared_ptr<UIImage> image = picked ? UIImage::imageWithContentsOfFile(picked->file.string()) : nullptr;
    picker.dismissViewControllerAnimated(true);
    headImg = prepareAvatar(image, nw::screenWidth());
    if (!headImg) return;
    const std::string png = UIImagePNGRepresentation(headImg);
    TQTool::showHud(view(), "正在上传图片", true);
    const Json memberId = olderProfileText(infoDic, "userid");
    std::weak_ptr<PersonalInfoViewController> weakSelf = self<PersonalInfoViewController>();
    callOffMain(
        [png, memberId] {
            Json upload = TQHTTPRequset::setPictureAdd(
                {{"picturename", "123456.png"}, {"img", Json::binary(std::vector<std::uint8_t>(png.begin(), png.end()))}});
            Json profile;
            const Json* record = firstRecord(upload);
            if (nw::integerValue(nw::objectForKey(upload, "verification")) == 1 && record && record->is_object())
                profile = TQHTTPRequset::updateMemberInformation(
                    {{"headimage", nw::description(nw::objectForKey(*record, "spath"))}, {"userid", memberId}});
            return Json{{"upload", upload}, {"profile", profile}};
        },
        [weakSelf](const Json& replies) {
            if (auto self = weakSelf.lock()) self->uploaded(replies["upload"], replies["profile"]);
        });
}

void PersonalInfoViewController::uploaded(const Json& reply, const Json& profileReply)
{
    TQTool::hideHud(view(), true);
    if (nw::integerValue(nw::objectForKey(reply, "verification")) != 1) return (void)TQTool::showAlert("修改头像失败");
    const Json* record = firstRecord(reply);
    if (!record) return;
    if (!record->is_object()) return (void)TQTool::showAlert("上传图片失败");
    if (!acceptedRecord(profileReply)) return (void)TQTool::showAlert(refusalText(profileReply, "修改头像失败"));
    headImageView->setImage(headImg);
    infoDic = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    infoDic[kOlderProfilePortraitKey] = nw::description(nw::objectForKey(*record, "spath"));
    TQTool::showAlert("上传成功");
    nw::api::storeMemberRecord(infoDic);
    NSUserDefaults::standardUserDefaults().synchronize();
    NSNotificationCenter::defaultCenter().postNotificationName(nw::api::kLoginNotification);
}

void PersonalInfoViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

// ---- ModifyInfoViewController

void ModifyInfoViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const bool nickname = MyTypeList == 0;
    UPKey = nickname ? "nickname" : "usersex";
    std::weak_ptr<ModifyInfoViewController> weakSelf = self<ModifyInfoViewController>();
    navBar = makeAccountBar(nw::screenWidth(), nickname ? "用户名" : "性别",
                            nw::weakCall(weakSelf, &ModifyInfoViewController::back));
    navBar->rightBtn->setImage(UIImage::imageNamed("confirm_btn_black"), UIControlStateNormal);
    navBar->rightBtn->setImage(UIImage::imageNamed("confirm_btn_after"), UIControlStateHighlighted);
    onTap(navBar->rightBtn, "btn_modifyClick:", nw::weakCall(weakSelf, &ModifyInfoViewController::btn_modifyClick));
    view()->addSubview(navBar);

    const CGFloat width = nw::screenWidth();
    auto strip = UIView::make<UIView>(CGRect{{0, 74}, {width, 45}});
    view()->addSubview(strip);
    lbl_name = UIView::make<UILabel>(CGRect{{0, 12}, {60, 21}});
    lbl_name->setText(nickname ? "昵称：" : "性别：");
    lbl_name->font = UIFont::systemFontOfSize(15);
    lbl_name->textAlignment = NSTextAlignmentCenter;
    strip->addSubview(lbl_name);
    tf_name = UIView::make<UITextField>(CGRect{{60, 0}, {width - 60, 45}});
    tf_name->setPlaceholder(kOlderProfileNicknameHint);
    tf_name->clearButtonMode = UITextFieldViewModeWhileEditing;
    tf_name->setHidden(!nickname);
    strip->addSubview(tf_name);
    auto line = UIView::make<UIView>(CGRect{{0, 124}, {width, 1}});
    line->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    view()->addSubview(line);
    if (nickname) return;

    const bool male = olderProfileText(UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object()), "usersex") == "1";
    key = male ? "1" : "0";
    CGFloat x = 80;
    for (long tag : {1000L, 1001L}) {
        auto choice = UIButton::buttonWithType(UIButtonTypeCustom);
        choice->setFrame(CGRect{{x, 10}, {26, 26}});
        choice->setImage(UIImage::imageNamed("choose_btn_03"), UIControlStateNormal);
        choice->setImage(UIImage::imageNamed("choose_btn_01_after"), UIControlStateSelected);
        choice->tag = tag;
        choice->setSelected((tag == 1001) == male);
        onTap(choice, "btn_chooseClick:", [weakSelf, tag] {
            if (auto self = weakSelf.lock()) self->btn_chooseClick(tag);
        });
        strip->addSubview(choice);
        choices.push_back(choice);
        auto label = UIView::make<UILabel>(CGRect{{x + 31, 12}, {30, 21}});
        label->setText(tag == 1000 ? "女士" : "先生");
        label->font = UIFont::boldSystemFontOfSize(15);
        label->textColor = UIColor::colorWithHexString(kOlderProfileRed);
        strip->addSubview(label);
        x += 26 + 5 + 30 + 20;
    }
}

void ModifyInfoViewController::btn_chooseClick(long tag)
{
    for (const auto& choice : choices) choice->setSelected(choice->tag == tag);
    key = tag == 1000 ? "0" : "1";
}

void ModifyInfoViewController::btn_modifyClick()
{
    if (MyTypeList == 0) key = tf_name->text();
    TQTool::showHud(view(), "正在修改资料", true);
    Json parameters = {{UPKey, key}, {"userid", NSUserDefaults::standardUserDefaults().objectForKey(nw::api::kMemberIdKey)}};
    const std::string recordKey = MyTypeList == 0 ? "Nolvet" : "usersex";
    const std::string value = key;
    std::weak_ptr<ModifyInfoViewController> weakSelf = self<ModifyInfoViewController>();
    callOffMain([parameters] { return TQHTTPRequset::updateMemberInformation(parameters); },
                [weakSelf, recordKey, value](const Json& reply) {
                    auto self = weakSelf.lock();
                    if (!self) return;
                    TQTool::hideHud(self->view(), true);
                    if (!acceptedRecord(reply)) return (void)TQTool::showAlert(refusalText(reply, "修改信息失败"));
                    Json record = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
                    if (!record.is_object()) record = Json::object();
                    record[recordKey] = value;
                    nw::api::storeMemberRecord(record);
                    NSUserDefaults::standardUserDefaults().synchronize();
                    NSNotificationCenter::defaultCenter().postNotificationName(nw::api::kLoginNotification);
                    self->back();
                });
}

void ModifyInfoViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
