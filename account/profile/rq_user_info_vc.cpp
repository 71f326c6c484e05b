/*
 * Runs the member's profile editor and the nickname screen it opens. The editor first requests the
 * identity record and builds its table when an accepted reply arrives; row taps then push another
 * screen or open a sheet for the avatar or the sex. Each edit is posted to
 * "set.member.information", and only a reply with state "1" is merged into the stored member
 * record. The rows read the shared member when they are drawn, so a table reload follows a change
 * of sex and each return to the screen. Replies hold the screens weakly and do nothing to a screen
 * that has gone.
 */
#include "account/profile/rq_user_info_vc.hpp"

#include "account/login/account_support.hpp"
#include "account/profile/rq_authentication_view_controller.hpp"
#include "account/profile/rq_info_cell.hpp"
#include "account/security/alter_passwork_controller.hpp"
#include "account/security/safe_check_view_controllers.hpp"
#include "api/requests/w_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/rq_model.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/capture.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

const char* const kProfileBackground = "#F4F4F4";
const char* const kProfileRed = "#ee0c00";
constexpr double kProfileToastSeconds = 1.0;
const char* const kProfileCamera = "拍照";
const char* const kProfileAlbum = "从相册中选取";

// Screens at least 736 points high scale some heights by height / 667; lower ones use the plain
// numbers.
bool profileTall() { return UIScreen::mainScreen()->bounds().size.height >= 736; }

// A sheet of the screen: no title, "取消", the black item first in the list's order.
std::shared_ptr<QJActionSheet> profileSheet(const std::string& destructive, const std::string& other, long tag)
{
    // The handler of both sheets reads the first, black item as index 2 and the other as index 1.
    // Swapping the two arguments would swap what a choice does.
    auto sheet = QJActionSheet::make(std::nullopt, "取消", destructive, {other});
    sheet->destItemColor = UIColor::blackColor();
    sheet->itemHeight = 60;
    sheet->itemFont = UIFont::systemFontOfSize(18);
    sheet->separHieght = 10;
    // Both sheets report to the same delegate method, and the tag is how it tells them apart.
    sheet->tag = tag;
    return sheet;
}

void profileToastOnWindow(const std::string& text)
{
    // Shown on the window, not on a screen's view, so the message does not depend on which screen
    // is in front. Without a key window it is dropped.
    if (auto window = UIWindow::keyWindow())
        nw::makeToast(window, text, kProfileToastSeconds, nw::ToastPosition::center());
}

Json profileMemberRecord()
{
    // A missing record or one that is not an object becomes an empty object, so callers can set a
    // key by name. They change one key and save the whole record, which keeps the other fields.
    Json record = RQUser::userInfo().value_or(Json::object());
    return record.is_object() ? record : Json::object();
}

}  // namespace

// ---- UIViewController

void RQUserInfoVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(kProfileBackground));
    requestData();
}

void RQUserInfoVC::viewWillAppear(bool animated)
{
    RQBaseVC::viewWillAppear(animated);
    // The table does not exist until config has run, and the first appearance may come before the
    // reply. On later appearances the reload picks up edits made on pushed screens, such as a new
    // nickname.
    if (myTableView) myTableView->reloadData();
}

void RQUserInfoVC::requestData()
{
    // The request may outlast the screen; a weak pointer lets the screen go and turns a late reply
    // into a no-op.
    std::weak_ptr<RQUserInfoVC> weakSelf = UIViewController::self<RQUserInfoVC>();
    WHTTPRequest::postParameters({{"userid", RQUser::share()->userid}}, "get.onlineshop.myidcardcheck",
                                 [weakSelf](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto self = weakSelf.lock();
                                     if (!self || error || !TQTool::checkData(reply)) return;
                                     // The result is a pointer that is null when the reply holds
                                     // no record. The record is copied into the member because the
                                     // reply is only lent to this callback. An empty Json stands
                                     // for no record, which gives identity state 0 and no badge.
                                     const Json* record = nw::account::firstRecord(reply);
                                     self->identityInfo = record ? *record : Json();
                                     self->config();
                                 });
}

void RQUserInfoVC::config()
{
    setTitleString("个人信息");
    // The positions here are a contract: refershCellAtIndex, the row heights and
    // didSelectRowAtIndexPath test the same section and row numbers, so a moved title must be
    // moved there as well. The last section's empty title only provides one row for the logout
    // button.
    infoArray = {{"头像", "用户名", "性别"}, {"身份认证", "我的等级"}, {"手机", "修改密码"}, {"推荐码"}, {""}};
    myTableView = nw::account::makeProfileTable(*this, UIColor::colorWithHexString(kProfileBackground));
    // The table's separators are off because each info cell draws its own bottom line.
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;

    std::weak_ptr<RQUserInfoVC> weakSelf = UIViewController::self<RQUserInfoVC>();
    // The picture view belongs to the screen, not to a cell, and is placed in the avatar row when
    // that row is drawn. Its tap handler holds the screen weakly, as the screen holds the view,
    // and reads the portrait at the time of the tap, so it opens the current one.
    photoView = nw::account::makeProfileAvatar([weakSelf] {
        if (auto page = weakSelf.lock()) RQTool::showImageView(page->photoView, RQUser::share()->portrait);
    });
    nw::showWebPicture(photoView, RQUser::share()->portrait, "user_touxiang");
    myTableView->reloadData();
}

// ---- UITableViewDataSource

long RQUserInfoVC::numberOfRowsInSection(UITableView&, long section)
{
    // A section past the end of the titles has no rows, so the lookup by section stays within the
    // array.
    return section < static_cast<long>(infoArray.size()) ? static_cast<long>(infoArray[section].size()) : 0;
}

std::shared_ptr<UITableViewCell> RQUserInfoVC::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 4) {
        // The logout cell is made anew and not dequeued, so the button and its handler are added
        // once to each cell and cannot pile up.
        auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "RQLogoutCell");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->setBackgroundColor(UIColor::colorWithHexString(kProfileBackground));
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{{10, 30}, {nw::screenWidth() - 20, 45}});
        button->setBackgroundColor(UIColor::colorWithHexString(kProfileRed));
        button->layer()->cornerRadius = 4;
        button->titleLabel()->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 19 : 17);
        button->setTitle("退出登录", UIControlStateNormal);
        std::weak_ptr<RQUserInfoVC> weakSelf = UIViewController::self<RQUserInfoVC>();
        nw::account::onTap(button, "btnClickedForLoginOut",
                           nw::weakCall(weakSelf, &RQUserInfoVC::btnClickedForLoginOut));
        cell->contentView()->addSubview(button);
        return cell;
    }
    auto cell = RQInfoCell::creatCellWithTableView(tableView);
    // Must come before the refresh below, which reads the record for the identity badge.
    cell->infoDic = identityInfo;
    cell->textLabel()->setText(infoArray[indexPath.section][indexPath.row]);
    cell->refershCellAtIndex(indexPath);
    const bool avatarRow = indexPath.section == 0 && indexPath.row == 0;
    if (avatarRow) {
        // The avatar row is 80 points high, so the arrow moves to 35 (35 + 10 / 2 = 40, the
        // middle) and the line to 79. The other branch has to undo this, because the refresh
        // leaves both frames alone and a reused cell may have been the avatar row.
        cell->markView->setFrame(CGRect{{nw::screenWidth() - 15, 35}, {6, 10}});
        cell->bottomLine->setFrame(CGRect{{0, 79}, {nw::screenWidth(), 1}});
        cell->contentView()->addSubview(photoView);
    } else {
        cell->markView->setFrame(CGRect{{nw::screenWidth() - 21, 22}, {6, 10}});
        cell->bottomLine->setFrame(CGRect{{0, 54}, {nw::screenWidth(), 1}});
        // A cell that once showed the avatar may return for another row with the picture still in
        // it. The superview test removes it only from this cell; without the test, drawing any
        // other row would take the picture out of the real avatar row.
        if (photoView && photoView->superview() == cell->contentView()) photoView->removeFromSuperview();
    }
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQUserInfoVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 0) return 80;
    // The logout row needs at least 75 points for the button (30 above, 45 high). A screen 736
    // points high gets 736 / 667 * 100, about 110.
    if (indexPath.section == 4) return profileTall() ? UIScreen::mainScreen()->bounds().size.height / 667 * 100 : 100;
    return 55;
}

std::optional<CGFloat> RQUserInfoVC::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? 0 : 10;
}

std::optional<CGFloat> RQUserInfoVC::heightForFooterInSection(UITableView&, long section)
{
    return section == 3 ? 40 : 0;
}

std::shared_ptr<UIView> RQUserInfoVC::viewForHeaderInSection(UITableView&, long)
{
    auto gap = UIView::make<UIView>(CGRect{{0, 0}, {nw::screenWidth(), 10}});
    gap->setBackgroundColor(UIColor::colorWithHexString(kProfileBackground));
    return gap;
}

std::shared_ptr<UIView> RQUserInfoVC::viewForFooterInSection(UITableView&, long section)
{
    // Only the referral section has a footer, the hint on rewards; its 40 points match
    // heightForFooterInSection.
    if (section != 3) return nullptr;
    auto footer = UIView::make<UIView>(CGRect{{0, 0}, {nw::screenWidth(), 40}});
    auto hint = UIView::make<UILabel>(CGRect{{10, 10}, {nw::screenWidth() - 20, 20}});
    hint->setText("（推荐给别人将获取积分哦！）");
    hint->font = UIFont::systemFontOfSize(13);
    hint->textColor = UIColor::colorWithHexString("#999999");
    footer->addSubview(hint);
    return footer;
}

void RQUserInfoVC::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    auto navigation = navigationController();
    // Stays null for rows that lead nowhere, the referral code and the logout row, and then
    // nothing is pushed. The avatar and sex rows return early because they open a sheet instead.
    std::shared_ptr<UIViewController> next;
    const long section = indexPath.section;
    const long row = indexPath.row;
    if (section == 0 && row == 0) return changeUserImage();
    if (section == 0 && row == 1) next = UIViewController::make<RQUpdateInfoVC>();
    if (section == 0 && row == 2) return changeSex();
    if (section == 1 && row == 0) {
        auto identity = UIViewController::make<RQAuthenticationViewController>();
        // Hands over the record already fetched, which is the identity screen's only source.
        identity->infoDic = identityInfo;
        next = identity;
    }
    // This screen is made by its registered name, so this code needs no header for it. The check
    // of `next` below also covers a null result.
    if (section == 1 && row == 1) next = nw::ScreenRegistry::make("MyLevelViewController");
    if (section == 2 && row == 0) {
        auto check = UIViewController::make<RQSafeCheckVC>();
        check->isChange = true;
        next = check;
    }
    if (section == 2 && row == 1) next = UIViewController::make<AlterPassworkController>();
    if (next && navigation) {
        // Has to be set before the push, since the navigation controller reads it while pushing.
        next->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(next, true);
    }
}

// ---- the avatar

void RQUserInfoVC::changeUserImage()
{
    auto sheet = profileSheet(kProfileCamera, kProfileAlbum, kAvatarSheetTag);
    sheet->delegate = std::dynamic_pointer_cast<QJActionSheetDelegate>(shared_from_this());
    sheet->show();
}

void RQUserInfoVC::changeSex()
{
    auto sheet = profileSheet("男", "女", kSexSheetTag);
    sheet->delegate = std::dynamic_pointer_cast<QJActionSheetDelegate>(shared_from_this());
    sheet->show();
}

void RQUserInfoVC::didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>&)
{
    // The sex sheet is dealt with first and returns, so the camera check below concerns the avatar
    // sheet alone.
    if (sheet.tag == kSexSheetTag) {
        if (index < 0) return;
        // Index 2 is "男" and gives 1, index 1 is "女" and gives 0. This agrees with the sex row,
        // which shows "男" for any value but 0.
        const long sex = index - 1;
        std::weak_ptr<RQUserInfoVC> weakSelf = UIViewController::self<RQUserInfoVC>();
        RQModel::postParames<RQUpdateInfoModel>(
            {{"usersex", sex}, {"userid", RQUser::share()->userid}}, "set.member.information",
            [weakSelf, sex](std::vector<std::shared_ptr<RQUpdateInfoModel>> models, std::optional<nw::HttpError> error) {
                // The chosen value travels with the callback, because sexReplied stores what was
                // sent and not something read from the reply.
                if (auto self = weakSelf.lock()) self->sexReplied(sex, models, error);
            });
        return;
    }
    if (sheet.tag != kAvatarSheetTag) return;
    // Without camera access the member is told how to allow it, whatever was chosen.
    const auto status = AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo);
    // Any other status goes on, including one where the member has not been asked yet.
    if (status == AVAuthorizationStatus::Restricted || status == AVAuthorizationStatus::Denied) {
        UIAlertView::make("无法启动相机", "请为Tarnwick开放相机权限：手机设置->隐私->相机->Tarnwick（打开）", nullptr, "确定", {})
            ->show();
        return;
    }
    UIImagePickerControllerSourceType source;
    // With a camera, index 2 opens it and index 1 the album. On a device without one, both choices
    // open the album, so the sheet still leads somewhere. Other indexes end here without a picker.
    if (UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera)) {
        if (index == 2) source = UIImagePickerControllerSourceTypeCamera;
        else if (index == 1) source = UIImagePickerControllerSourceTypePhotoLibrary;
        else return;
    } else {
        if (index != 1 && index != 2) return;
        source = UIImagePickerControllerSourceTypePhotoLibrary;
    }
    auto picker = UIViewController::make<UIImagePickerController>();
    picker->sourceType = source;
    // Editing gives the member a crop step, whose result arrives as the edited image that is
    // preferred below.
    picker->allowsEditing = true;
    picker->pickerDelegate = std::dynamic_pointer_cast<UIImagePickerControllerDelegate>(shared_from_this());
    presentViewController(picker, true);
}

void RQUserInfoVC::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info)
{
    std::shared_ptr<UIImage> image;
    // The picker delivers files, so loading can fail. A missing or unreadable crop falls back to
    // the original picture.
    if (info.editedImage) image = UIImage::imageWithContentsOfFile(info.editedImage->file.string());
    if (!image && info.originalImage) {
        // No crop came back: the centred square of the picture.
        if (auto original = UIImage::imageWithContentsOfFile(info.originalImage->file.string()))
            image = Unit::imageWithScale(1.0, Unit::rotateImage(original));
    }
    // Closes the picker before the image is tested, so it also goes away when neither file could
    // be read.
    picker.dismissViewControllerAnimated(true);
    if (!image) return;
    image = Unit::rotateImage(image);
    const CGFloat width = image->size().width;
    const CGFloat screenWidth = nw::screenWidth();
    // Only ever shrinks: a picture 800 wide on a screen 400 wide is scaled by 0.5, one 300 wide
    // keeps factor 1. This limits the size of the upload.
    image = Unit::scaleImage(image, static_cast<float>(width > screenWidth ? screenWidth / width : 1.0));
    uploadPicture(image);
}

void RQUserInfoVC::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

void RQUserInfoVC::uploadPicture(const std::shared_ptr<UIImage>& image)
{
    // The avatar takes two requests: the picture is uploaded first, then its returned path is set
    // on the member. The progress view stays up across both, so each way out with a living screen
    // has to hide it.
    TQTool::showHud(view(), "", true);
    nw::RequestLayer::Picture picture;
    // The encoders capture the image by shared pointer, which keeps it alive for as long as the
    // request may call them.
    picture.PNGRepresentation = [image] { return UIImagePNGRepresentation(image); };
    picture.JPEGRepresentation = [image](double quality) { return UIImageJPEGRepresentation(image, quality); };
    std::weak_ptr<RQUserInfoVC> weakSelf = UIViewController::self<RQUserInfoVC>();
    RQModel::postPicture(picture, 2, [weakSelf](std::vector<std::shared_ptr<RQPictureModel>> pictures, std::optional<nw::HttpError>) {
        auto self = weakSelf.lock();
        if (!self) return;
        // An error is not looked at separately: without a first model in state "1" there is no
        // path to go on with, and the sequence ends without a message.
        if (pictures.empty() || pictures.front()->state != "1") return TQTool::hideHud(self->view(), true);
        // Two different values: `path` is what the member update sends, `spath` what is stored as
        // the portrait and displayed. They are copied because the second request runs after this
        // callback has returned.
        const std::string path = pictures.front()->path;
        const std::string spath = pictures.front()->spath;
        // The second request is started from the main queue. The block captures the weak pointer
        // and not `self`, so waiting in the queue does not prolong the screen's life.
        dispatch_async(dispatch_get_main_queue(), [weakSelf, path, spath] {
            RQModel::postParames<RQPictureModel>(
                {{"headimage", path}, {"userid", RQUser::share()->userid}}, "set.member.information",
                [weakSelf, spath](std::vector<std::shared_ptr<RQPictureModel>> models, std::optional<nw::HttpError> error) {
                    auto self = weakSelf.lock();
                    if (!self) return;
                    // Hidden before the outcome is examined, so success, refusal and a failed
                    // request all clear it.
                    TQTool::hideHud(self->view(), true);
                    if (error) return;
                    if (models.empty() || models.front()->state != "1") {
                        // The server's own message is preferred; the fixed text covers an empty
                        // reply or an empty message.
                        self->toast(models.empty() || models.front()->msg.empty() ? "修改头像失败" : models.front()->msg);
                        return;
                    }
                    // Stored only after the server accepted the change, so the local record does
                    // not run ahead of it. The picture view is then updated directly and needs no
                    // table reload.
                    Json record = profileMemberRecord();
                    record["portrait"] = spath;
                    RQUser::saveUserInfo(record);
                    nw::showWebPicture(self->photoView, spath, "user_photo");
                });
        });
    });
}

void RQUserInfoVC::sexReplied(long sex, const std::vector<std::shared_ptr<RQUpdateInfoModel>>& models,
                              const std::optional<nw::HttpError>& error)
{
    // A failed request ends quietly and the row keeps its old value; only a refusal by the server
    // brings a message.
    if (error) return;
    if (models.empty() || models.front()->state != "1") {
        toast(models.empty() || models.front()->msg.empty() ? "修改信息失败" : models.front()->msg);
        return;
    }
    Json record = profileMemberRecord();
    record["usersex"] = sex;
    RQUser::saveUserInfo(record);
    // Draws the sex row again from the shared member, after the record has been saved.
    if (myTableView) myTableView->reloadData();
}

void RQUserInfoVC::toast(const std::string& text) { profileToastOnWindow(text); }

// ---- logout

void RQUserInfoVC::btnClickedForLoginOut()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // On a screen 736 points high the card is 736 / 667 * 175, about 193 points; below that height
    // it is 175.
    const CGFloat height = profileTall() ? screen.height / 667 * 175 : 175;
    // Kept as a member so that btnClickedLogin can take the card down after the confirmation.
    logoutCard = BaseAlertView::initWithFrame(CGRect{{0, 0}, screen}, UIColor::colorWithWhite(0, 0.8), height, 1);
    auto card = logoutCard->bgView();
    auto question = UIView::make<UILabel>(CGRect{{0, 45}, {card->bounds().size.width, 22}});
    question->setText("确定要退出手机登陆账号吗？");
    question->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 18 : 16);
    question->textAlignment = NSTextAlignmentCenter;
    card->addSubview(question);
    // Weak because the screen holds the card, the card its button and the button this handler.
    std::weak_ptr<RQUserInfoVC> weakSelf = UIViewController::self<RQUserInfoVC>();
    nw::account::onTap(logoutCard->btnSure(), "btnClickedLogin",
                       nw::weakCall(weakSelf, &RQUserInfoVC::btnClickedLogin));
    view()->addSubview(logoutCard);
    logoutCard->showBaseAlertView();
}

void RQUserInfoVC::btnClickedLogin()
{
    // Reached from the card's confirm button, so this is where the logout really happens;
    // btnClickedForLoginOut only asks. The logout itself does not depend on a navigation
    // controller, only the return to the root screen does.
    if (logoutCard) logoutCard->removeFromSuperview();
    logoutCard.reset();
    RQUser::logout();
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

// ---- RQUpdateInfoVC

void RQUpdateInfoVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(kProfileBackground));
    config();
}

void RQUpdateInfoVC::config()
{
    setTitleString("用户名");
    const CGFloat width = nw::screenWidth();
    auto strip = UIView::make<UIView>(CGRect{{0, 64}, {width, 45}});
    strip->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(strip);
    // The field ends at 10 + width - 55 = width - 45, one point before the clear button, so the
    // two do not overlap.
    textField = UIView::make<UITextField>(CGRect{{10, 0}, {width - 55, 45}});
    textField->setText(RQUser::share()->Nolvet);
    strip->addSubview(textField);
    auto clear = UIButton::buttonWithType(UIButtonTypeCustom);
    clear->setFrame(CGRect{{width - 44, 0}, {44, 45}});
    clear->setImage(UIImage::imageNamed("yonghuming_delete"), UIControlStateNormal);
    std::weak_ptr<RQUpdateInfoVC> weakSelf = UIViewController::self<RQUpdateInfoVC>();
    nw::account::onTap(clear, "btnCliciedForDeleteUserName",
                       nw::weakCall(weakSelf, &RQUpdateInfoVC::btnCliciedForDeleteUserName));
    strip->addSubview(clear);
    // Sits at 109, the strip's top of 64 plus its height of 45; change them together.
    auto line = UIView::make<UIView>(CGRect{{0, 109}, {width, 0.5}});
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    view()->addSubview(line);
    rightBtn()->setTitle("确定", UIControlStateNormal);
    rightBtn()->setTitleColor(UIColor::colorWithHexString("#999999"), UIControlStateNormal);
    rightBtn()->titleLabel()->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 18 : 16);
    nw::account::onTap(rightBtn(), "submit", nw::weakCall(weakSelf, &RQUpdateInfoVC::submit));
}

// Empties the field only; the stored name stays until submit succeeds.
void RQUpdateInfoVC::btnCliciedForDeleteUserName() { textField->setText(""); }

void RQUpdateInfoVC::submit()
{
    const std::string name = textField->text();
    // Captures `this` directly, which holds only because it is called before submit returns. The
    // reply below uses the weak pointer instead.
    auto toastHere = [this](const std::string& text) {
        nw::makeToast(view(), text, kProfileToastSeconds, nw::ToastPosition::center());
    };
    if (name.empty()) return toastHere("请输入昵称");
    // Catches names made of spaces alone. Nothing is trimmed, so " a " passes and is sent as
    // typed.
    if (name.find_first_not_of(' ') == std::string::npos) return toastHere("请输入正确昵称");
    std::weak_ptr<RQUpdateInfoVC> weakSelf = UIViewController::self<RQUpdateInfoVC>();
    // The name is copied into the callback, so the record gets the text that was sent even if the
    // field is edited before the reply.
    RQModel::postParames<RQUpdateInfoModel>(
        {{"nickname", name}, {"userid", RQUser::share()->userid}}, "set.member.information",
        [weakSelf, name](std::vector<std::shared_ptr<RQUpdateInfoModel>> models, std::optional<nw::HttpError> error) {
            auto self = weakSelf.lock();
            // A failed request leaves the screen open with the typed text, ready for another try.
            if (!self || error) return;
            if (models.empty() || models.front()->state != "1") {
                profileToastOnWindow(models.empty() || models.front()->msg.empty() ? "修改信息失败" : models.front()->msg);
                return;
            }
            Json record = profileMemberRecord();
            // The request calls this value "nickname" but the stored record keeps it under
            // "Nolvet", so the two keys must not be unified on one side only.
            record["Nolvet"] = name;
            RQUser::saveUserInfo(record);
            // Saved first, then popped: going back makes the profile editor reload its table,
            // which should find the new name in place.
            if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
        });
}
