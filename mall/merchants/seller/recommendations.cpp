/*
 * Shows a shop's recommended pictures in a grid, lets the seller delete them or add new ones, and
 * separately prompts for a dish name. The grid and the upload screen draw their rows with the same
 * helpers but hold different data: server items in one, local entries in the other. An upload
 * screen gets each description from the title editor through a weak delegate, sends its entries in
 * the background and folds the outcomes back into its list. It then tells the grid, which fetches
 * its list again. Item ids and entry indexes travel in control tags, so an offset added while
 * filling a row must come off in the tap handler.
 */
#include "mall/merchants/seller/recommendations.hpp"

#include <filesystem>
#include <utility>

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
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

// Added to an item's id when its delete button is filled and subtracted in deleteRecommendAction;
// both places must use this same constant.
constexpr long kRecommendDeleteTag = 1000;
// Added to an entry's index when its title button is filled and subtracted in editDescribe, so
// index 2 travels as tag 102.
constexpr long kDescribeTag = 100;
constexpr const char* kListFailed = "获取列表失败";
constexpr const char* kDeleteFailed = "删除失败";

CGFloat gridWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The grid's table below the bar, answering to its screen and shown in the screen's view.
std::shared_ptr<UITableView> addGridTable(const std::shared_ptr<UIViewController>& owner)
{
    // The table starts 64 down and is 64 shorter than the screen, so its bottom edge meets the
    // screen's bottom.
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto table = UITableView::withStyle(CGRectMake(0, 64, screen.width, screen.height - 64), UITableViewStylePlain);
    table->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    // A plain UIViewController pointer has no static link to the table interfaces, so the casts
    // look them up at run time. An owner that lacks one would yield null here, leaving the table
    // without its rows or its heights.
    table->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(owner));
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(owner));
    owner->view()->addSubview(table);
    return table;
}

// Gives the control this action alone for a touch-up inside (a reused row keeps one action).
void retarget(UIControl& control, const char* selector, UIControl::Action action)
{
    // Removal comes first because actions would otherwise pile up: a row filled three times would
    // run its action three times for one tap. Removal goes by selector, so a control must be given
    // the same selector on each fill.
    control.removeTarget(nullptr, selector, UIControlEventTouchUpInside);
    control.addTarget(nullptr, selector, std::move(action), UIControlEventTouchUpInside);
}

// A grid row whose add button runs `add`.
std::shared_ptr<OVRecommendCell> gridCell(UITableView& tableView, const char* selector, UIControl::Action add)
{
    // The cell may come back from an earlier row with that row's pictures, tags and hidden flags,
    // so the caller has to set these again through layOutRow.
    auto cell = tableView.dequeueOrMakeCell<OVRecommendCell>("OVRecommendCell");
    retarget(*cell->addButton, selector, std::move(add));
    return cell;
}

// Lays out the slots of grid row `row` for `count` items: `fill` shows item k in slot s; the first
// free slot holds the add button when `withAdd`, and the later ones are hidden.
template <class Fill> void layOutRow(OVRecommendCell& cell, long row, std::size_t count, bool withAdd, Fill fill)
{
    // Hidden at the start so that a reused row which once held the add button doesn't keep showing
    // it; only the slot that matches below brings it back.
    cell.addButton->setHidden(true);
    for (long slot = 0; slot < 3; ++slot) {
        // Slots are numbered across the rows. With 4 items, row 1 covers k = 3, 4 and 5: slot 0
        // shows the last item, slot 1 has k == count and takes the add button, and slot 2 stays
        // blank.
        const std::size_t k = static_cast<std::size_t>(3 * row + slot);
        const bool item = k < count;
        cell.imageAt(slot)->setHidden(!item);
        cell.titleAt(slot)->setHidden(!item);
        // The delete button and the failure mark are reset before `fill` runs, so `fill` only has
        // to reveal what its item needs. Resetting them afterwards would undo its choice.
        cell.deleteAt(slot)->setHidden(true);
        cell.failedAt(slot)->setHidden(true);
        if (item) {
            fill(slot, k);
            continue;
        }
        if (k == count && withAdd) {
            const CGRect picture = cell.imageAt(slot)->frame();
            // The button covers both picture and title of the free slot: 64 plus 20 high with the
            // frames set in initWithStyle. Reading the slot's own frames keeps it aligned if that
            // layout changes.
            cell.addButton->setFrame(CGRectMake(picture.origin.x, picture.origin.y, picture.size.width,
                                                picture.size.height + cell.titleAt(slot)->frame().size.height));
            cell.addButton->setHidden(false);
        }
    }
}

// The server path of a picture upload that went through.
std::optional<std::string> uploadedPicture(const Json& reply)
{
    // Each check rules out a reply that gives no usable path: an outcome other than done, a first
    // element that isn't an object, or an "spath" that is missing, not a string or empty. The
    // caller then leaves "spath" out of its outcome, and the entry is not submitted.
    if (nw::seller::judgeReply(reply) != nw::seller::ReplyOutcome::done) return std::nullopt;
    const Json& first = reply["data"][0];
    if (!first.is_object()) return std::nullopt;
    const Json* path = nw::objectForKey(first, "spath");
    if (!path || !path->is_string() || path->get<std::string>().empty()) return std::nullopt;
    return path->get<std::string>();
}

}  // namespace

// ---- OVRecommendCell

void OVRecommendCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The subviews are built once per cell, here; filling a row later only changes their content,
    // tags and visibility. The base initialiser runs first, before contentView() is used.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    const CGFloat slotWidth = gridWidth() / 3;
    auto makeSlot = [&](long slot, std::shared_ptr<UIImageView>& image, std::shared_ptr<UIButton>& title,
                        std::shared_ptr<UIButton>& remove, std::shared_ptr<UILabel>& failed) {
        // Each slot keeps a margin of 10 on both sides. On a screen 360 wide a slot is 120, so the
        // pictures are 100 wide and start at 10, 130 and 250.
        const CGFloat x = slot * slotWidth + 10, width = slotWidth - 20;
        image = UIView::make<UIImageView>(CGRectMake(x, 8, width, 64));
        image->contentMode = UIViewContentModeScaleAspectFit;
        image->setBackgroundColor(UIColor::whiteColor());
        contentView()->addSubview(image);
        title = UIButton::buttonWithType(UIButtonTypeCustom);
        title->setFrame(CGRectMake(x, 74, width, 20));
        title->titleLabel()->font = UIFont::systemFontOfSize(13);
        title->setTitleColor(UIColor::colorWithHexString("#333333"), UIControlStateNormal);
        contentView()->addSubview(title);
        // The mark spans 52 to 72, ending exactly at the picture's lower edge (8 + 64). It is
        // added after the picture so that it lies on top of it.
        failed = Unit::createLable(CGRectMake(x, 52, width, 20), OVUploadViewController::kUploadFailed, 12);
        failed->textAlignment = NSTextAlignmentCenter;
        failed->textColor = UIColor::whiteColor();
        failed->setBackgroundColor(UIColor::colorWithHexString("#E60006"));
        contentView()->addSubview(failed);
        remove = UIButton::buttonWithType(UIButtonTypeCustom);
        // The button hangs 4 beyond the picture's right edge and 4 above its top. Its corner
        // radius of 13 is half its side, which makes it a circle; change the two together.
        remove->setFrame(CGRectMake(x + width - 22, 4, 26, 26));
        remove->setBackgroundColor(UIColor::colorWithHexString("#E60006"));
        remove->setTitle("×", UIControlStateNormal);
        remove->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        remove->layer()->cornerRadius = 13;
        contentView()->addSubview(remove);
    };
    makeSlot(0, leftImageView, title_left, delete_left, failed_left);
    makeSlot(1, midImageView, title_mid, delete_mid, failed_mid);
    makeSlot(2, rightImageView, title_right, delete_right, failed_right);
    addButton = UIButton::buttonWithType(UIButtonTypeCustom);
    addButton->setBackgroundImage(nw::namedImage("ident_btn"), UIControlStateNormal);
    addButton->setHidden(true);
    contentView()->addSubview(addButton);
}

std::shared_ptr<UIImageView> OVRecommendCell::imageAt(long slot) const
{
    // A slot other than 0 or 1 falls through to the right-hand view, here and in the three
    // accessors below; layOutRow passes only 0 to 2.
    return slot == 0 ? leftImageView : slot == 1 ? midImageView : rightImageView;
}

std::shared_ptr<UIButton> OVRecommendCell::titleAt(long slot) const
{
    return slot == 0 ? title_left : slot == 1 ? title_mid : title_right;
}

std::shared_ptr<UIButton> OVRecommendCell::deleteAt(long slot) const
{
    return slot == 0 ? delete_left : slot == 1 ? delete_mid : delete_right;
}

std::shared_ptr<UILabel> OVRecommendCell::failedAt(long slot) const
{
    return slot == 0 ? failed_left : slot == 1 ? failed_mid : failed_right;
}

namespace nw::seller {

// The extra row guarantees a free slot for the add button. 0 or 2 items give 1 row, while 3 items
// fill row 0 and give 2, with the button first in row 1. A full last row therefore leaves a blank
// row when the add button is not shown.
long recommendRows(std::size_t count) { return static_cast<long>(count / 3 + 1); }

}  // namespace nw::seller

// ---- OVRecommendViewController

void OVRecommendViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    makeBar("商家推荐", "back_btn", "back_btn_black_after");
    std::weak_ptr<OVRecommendViewController> weak = self<OVRecommendViewController>();
    showRightTitle("编辑", nw::weakCall(weak, &OVRecommendViewController::editRecommendAction));
    // The table must exist before the seller check is started, because the list's reply reloads it
    // without testing for null.
    myTableView = addGridTable(self<UIViewController>());
    withSeller(nw::weakCall(weak, &OVRecommendViewController::getRecommentList));
}

long OVRecommendViewController::numberOfRowsInSection(UITableView&, long)
{
    return nw::seller::recommendRows(dataArray.size());
}

std::shared_ptr<UITableViewCell> OVRecommendViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    std::weak_ptr<OVRecommendViewController> weak = self<OVRecommendViewController>();
    auto cell =
        gridCell(tableView, "addRecommendAction:", nw::weakCall(weak, &OVRecommendViewController::addRecommendAction));
    // While editing, the free slot gets no add button, so adding and deleting are not offered at
    // the same time.
    layOutRow(*cell, indexPath.row, dataArray.size(), !isEditing, [&](long slot, std::size_t k) {
        const Json& item = dataArray[k];
        nw::showWebPicture(cell->imageAt(slot), nw::seller::fieldText(item, "img"), "list_default");
        cell->titleAt(slot)->setTitle(nw::seller::fieldText(item, "title"), UIControlStateNormal);
        auto remove = cell->deleteAt(slot);
        remove->setHidden(!isEditing);
        // The action receives only the tapped control, so the item's id rides in the tag: id 57
        // becomes 1057.
        remove->tag = nw::integerValue(nw::objectForKey(item, "id")) + kRecommendDeleteTag;
        // The screen owns the table, which holds the cells and their actions; a strong capture
        // here could close that circle and keep the screen alive. If the screen has gone, the tap
        // does nothing.
        retarget(*remove, "deleteRecommendAction:", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto me = weak.lock(); me && sender) me->deleteRecommendAction(sender->tag);
        });
    });
    return cell;
}

std::optional<CGFloat> OVRecommendViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return OVRecommendCell::kHeight;
}

// The delegate call carries no data about the new items, so the list is fetched again in full.
void OVRecommendViewController::uploadRecommendSuccess() { getRecommentList(); }

// Replaces the whole list with the reply's "data". A failed or refused call returns before
// touching dataArray, so the items already shown stay on screen.
void OVRecommendViewController::getRecommentList()
{
    std::weak_ptr<OVRecommendViewController> weak = self<OVRecommendViewController>();
    nw::seller::callBackOffice(
        {{"topnum", std::to_string(topnum)}}, TQHTTPRequset::getMerchantCommendList, [weak](const Json& reply) {
            auto me = weak.lock();
            if (!me) return;
            const auto outcome = nw::seller::judgeAndTell(reply, kListFailed);
            if (outcome == nw::seller::ReplyOutcome::failed || outcome == nw::seller::ReplyOutcome::refused) return;
            me->dataArray.assign(reply["data"].begin(), reply["data"].end());
            me->myTableView->reloadData();
        });
}

void OVRecommendViewController::editRecommendAction()
{
    isEditing = !isEditing;
    navBar->rightBtn->setTitle(isEditing ? "完成" : "编辑", UIControlStateNormal);
    // The flag is read only while rows are filled, so the visible rows must be filled again to
    // show or hide the delete buttons and the add button.
    myTableView->reloadData();
}

void OVRecommendViewController::deleteRecommendAction(long tag)
{
    if (deleting) return;
    std::weak_ptr<OVRecommendViewController> weak = self<OVRecommendViewController>();
    // The flag takes the call's own result, so a false one leaves the next delete open. Tag 1057
    // is sent as commendid "57".
    deleting = nw::seller::callBackOffice({{"commendid", nw::format("%ld", tag - kRecommendDeleteTag)}},
                                          TQHTTPRequset::setMerchantCommendDel, [weak](const Json& reply) {
                                              auto me = weak.lock();
                                              if (!me) return;
                                              // Cleared before the reply is judged, so a failed
                                              // delete can be tried again. The item itself goes
                                              // only when the list is fetched anew after a done
                                              // outcome.
                                              me->deleting = false;
                                              if (nw::seller::judgeAndTell(reply, kDeleteFailed) ==
                                                  nw::seller::ReplyOutcome::done)
                                                  me->getRecommentList();
                                          });
}

void OVRecommendViewController::addRecommendAction()
{
    auto upload = UIViewController::make<OVUploadViewController>();
    // The upload screen holds its delegate weakly, so it doesn't keep the grid alive.
    upload->delegate = std::dynamic_pointer_cast<OVUploadSuccessDelegate>(shared_from_this());
    if (auto navigation = navigationController()) navigation->pushViewController(upload, true);
}

// ---- OVUploadViewController

void OVUploadViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    makeBar("商家推荐", "back_btn", "back_btn_black_after");
    std::weak_ptr<OVUploadViewController> weak = self<OVUploadViewController>();
    // Going back must pass through leave, which deletes the picture files of the entries still
    // waiting.
    replaceBack(nw::weakCall(weak, &OVUploadViewController::leave));
    showRightTitle("上传", nw::weakCall(weak, &OVUploadViewController::uploadRecommendAction));
    myTableView = addGridTable(self<UIViewController>());
    // With chooseSource as the step handed to the seller check, the user is offered a picture
    // source without first tapping the add button.
    withSeller(nw::weakCall(weak, &OVUploadViewController::chooseSource));
}

long OVUploadViewController::numberOfRowsInSection(UITableView&, long)
{
    return nw::seller::recommendRows(dataArray.size());
}

std::shared_ptr<UITableViewCell> OVUploadViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath)
{
    std::weak_ptr<OVUploadViewController> weak = self<OVUploadViewController>();
    auto cell = gridCell(tableView, "chooseSource", nw::weakCall(weak, &OVUploadViewController::chooseSource));
    layOutRow(*cell, indexPath.row, dataArray.size(), true, [&](long slot, std::size_t k) {
        const Entry& entry = dataArray[k];
        // The picture is drawn from the phone's file even after it has reached the server, so that
        // file has to stay until the entry is submitted.
        cell->imageAt(slot)->setImage(UIImage::imageWithContentsOfFile(entry.file));
        auto title = cell->titleAt(slot);
        title->setTitle(nw::seller::fieldText(entry.fields, "title"), UIControlStateNormal);
        // The tag holds a position in dataArray, not a lasting id, so the rows must be filled
        // again whenever entries move.
        title->tag = static_cast<long>(k) + kDescribeTag;
        retarget(*title, "editDescribe", [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto me = weak.lock(); me && sender) me->editDescribe(sender->tag);
        });
        cell->failedAt(slot)->setHidden(!entry.failed);
    });
    return cell;
}

std::optional<CGFloat> OVUploadViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return OVRecommendCell::kHeight;
}

void OVUploadViewController::chooseSource()
{
    // finishUpload rebuilds the list from the outcomes of the running jobs alone, so an entry
    // added meanwhile would have no outcome and be dropped.
    if (uploading) return;
    nw::seller::showPictureSourceSheet(self<UIViewController>(), "", {"相机", "从相册选取"},
                                       UIImagePickerControllerSourceTypeSavedPhotosAlbum);
}

// Prefers the edited picture to the original and encodes it again as PNG into a file for the
// entry. The picker is dismissed first, so it closes even when there is no picture to use. An
// entry is added only after its file was written; a failed write shows an alert instead.
void OVUploadViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                           const nw::ImagePickerInfo& info)
{
    picker.dismissViewControllerAnimated(true);
    const auto& chosen = info.editedImage ? info.editedImage : info.originalImage;
    if (!chosen) return;
    auto picture = UIImage::imageWithContentsOfFile(chosen->file.string());
    if (!picture) return;
    auto path = nw::seller::writeSellerPicture(UIImagePNGRepresentation(picture));
    if (!path) return TQTool::showAlert(kUploadFailed), void();
    addEntry(*path);
}

void OVUploadViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

void OVUploadViewController::addEntry(const std::string& file)
{
    Entry entry;
    entry.file = file;
    // "imgurl" begins as the phone's path and is replaced by the server's path once the picture is
    // up. "title" begins as the placeholder, which uploadRecommendAction takes to mean that no
    // description was given.
    entry.fields = {{"imgurl", file}, {"merchantid", nw::seller::keptMerchantId()}, {"title", kNoDescription}};
    dataArray.push_back(std::move(entry));
    myTableView->reloadData();
}

void OVUploadViewController::editDescribe(long tag)
{
    if (uploading) return;
    // Remembered here because the title editor hands back only text; getDescribeString uses it to
    // find the entry.
    selectID = tag - kDescribeTag;
    auto describe = UIViewController::make<OVEditTitleViewController>();
    describe->delegate = std::dynamic_pointer_cast<OVDescribeDelegate>(shared_from_this());
    if (auto navigation = navigationController()) navigation->pushViewController(describe, true);
}

void OVUploadViewController::getDescribeString(const std::string& text)
{
    // The index was stored when the editor opened, so it is checked against the list as it is now;
    // text for an entry that no longer exists is dropped.
    if (selectID < 0 || static_cast<std::size_t>(selectID) >= dataArray.size()) return;
    dataArray[static_cast<std::size_t>(selectID)].fields["title"] = text;
    // Only the grid row that holds the entry is filled again: entry 4 sits in row 4 / 3 = 1.
    myTableView->reloadRowsAtIndexPaths({NSIndexPath{0, selectID / 3}}, UITableViewRowAnimationNone);
}

// Works in stages: check the descriptions, build every submission, copy the work into jobs, then
// run these in the background and give the outcomes to finishUpload. The early returns come before
// `uploading` is set, so a stopped attempt leaves the screen usable. An empty description differs
// from the placeholder and passes the check.
void OVUploadViewController::uploadRecommendAction()
{
    if (uploading) return;
    for (const Entry& entry : dataArray)
        if (nw::seller::fieldText(entry.fields, "title") == kNoDescription)
            return TQTool::showAlert("请添加商品描述"), void();
    // Each entry goes up with the kept answer's shop and the member; without an answer nothing goes.
    std::vector<Json> submissions;
    for (const Entry& entry : dataArray) {
        auto parameters = nw::seller::backOfficeParameters(entry.fields);
        if (!parameters) return TQTool::showAlert(nw::seller::kSellerCheckFailed), void();
        submissions.push_back(*parameters);
    }
    // Holds copies of what the background work needs, so that work never reads dataArray. The
    // index leads each outcome back to its entry.
    struct Job {
        std::size_t index;
        std::string pictureBytes;  // empty when the picture went up before
        Json parameters;
    };
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < dataArray.size(); ++i)
        jobs.push_back(
            {i, dataArray[i].pictureSent ? "" : nw::seller::readSellerPicture(dataArray[i].file), submissions[i]});
    // Set only when the work is about to start, and cleared in finishUpload. Until then it blocks
    // adding a picture, editing a description and a second upload.
    uploading = true;
    TQTool::showHud(view(), "正在上传图片", true);
    std::weak_ptr<OVUploadViewController> weak = self<OVUploadViewController>();
    nw::seller::callInBackground(
        [jobs]() -> Json {
            // All pictures first, one call at a time; then the entries whose picture is on the
            // server. An entry whose picture did not go up is not submitted: its path is the phone's.
            Json outcomes = Json::array();
            for (const Job& job : jobs) {
                Json outcome{{"index", job.index}};
                if (job.pictureBytes.empty()) {
                    outcome["spath"] = job.parameters["imgurl"];
                } else {
                    const Json reply = TQHTTPRequset::setPictureAdd(
                        {{"picturename", "123456.png"},
                         {"img",
                          Json::binary(std::vector<std::uint8_t>(job.pictureBytes.begin(), job.pictureBytes.end()))}});
                    if (auto path = uploadedPicture(reply)) outcome["spath"] = *path;
                }
                outcomes.push_back(outcome);
            }
            // The first loop added exactly one outcome per job, in order, so outcomes[i] belongs
            // to jobs[i].
            for (std::size_t i = 0; i < jobs.size(); ++i) {
                Json& outcome = outcomes[i];
                if (!outcome.contains("spath")) continue;
                Json parameters = jobs[i].parameters;
                // Overwrites the path copied from the entry, so the submission names the path
                // recorded in this job's outcome.
                parameters["imgurl"] = outcome["spath"];
                outcome["submission"] = TQHTTPRequset::setMerchantCommendList(parameters);
            }
            return outcomes;
        },
        [weak](const Json& replies) {
            auto me = weak.lock();
            if (!me) return;
            // A missing key becomes an empty optional, which lets finishUpload tell a picture that
            // never went up from one that went up but whose entry was not accepted.
            std::vector<Outcome> outcomes;
            for (const Json& reply : replies) {
                Outcome outcome{static_cast<std::size_t>(nw::integerValue(reply["index"])), std::nullopt, std::nullopt};
                if (reply.contains("spath")) outcome.serverPath = reply["spath"].get<std::string>();
                if (reply.contains("submission")) outcome.submission = reply["submission"];
                outcomes.push_back(outcome);
            }
            me->finishUpload(outcomes);
        });
}

// Removes the submitted entries and keeps the others for another try. If entries 0 and 2 of three
// are accepted, their files are deleted and entry 1 stays, marked as failed and now at index 0.
// The grid is told, but this screen stays open with an alert.
void OVUploadViewController::finishUpload(const std::vector<Outcome>& outcomes)
{
    uploading = false;
    TQTool::hideHud(view(), true);
    // Keeps the first refusal's message only; if no entry was refused, the alert falls back to the
    // plain upload failure text.
    std::string failure;
    std::vector<Entry> left;
    bool anySubmitted = false;
    for (const Outcome& outcome : outcomes) {
        // leave may have emptied the list while the upload was running, so an outcome can point
        // past its end.
        if (outcome.index >= dataArray.size()) continue;
        Entry entry = dataArray[outcome.index];
        if (outcome.serverPath) {
            // Recorded even if the submission fails, so the next attempt reuses the server's path
            // and submits the entry without sending its picture again.
            entry.pictureSent = true;
            entry.fields["imgurl"] = *outcome.serverPath;
        }
        // An entry that was never submitted has no reply to judge and counts as failed.
        const auto judged =
            outcome.submission ? nw::seller::judgeReply(*outcome.submission) : nw::seller::ReplyOutcome::failed;
        // An empty outcome counts as accepted here too, unlike in deleteRecommendAction, which
        // acts only on done.
        if (judged == nw::seller::ReplyOutcome::done || judged == nw::seller::ReplyOutcome::empty) {
            // Submitted: the picture's file on the phone is not needed any more.
            std::error_code ignored;
            // The error_code overload reports through its argument instead of throwing, so a file
            // that is already gone doesn't interrupt the loop.
            std::filesystem::remove(entry.file, ignored);
            anySubmitted = true;
            continue;
        }
        // A refusal's own words tell more than the plain failure.
        if (judged == nw::seller::ReplyOutcome::refused && failure.empty())
            failure = nw::seller::refusalMessage(*outcome.submission, kUploadFailed);
        entry.failed = true;
        left.push_back(std::move(entry));
    }
    dataArray = std::move(left);
    auto listener = delegate.lock();
    // Told after a partial success as well, so the grid picks up what was accepted while the rest
    // waits here. This comes before back(), which ends the method when nothing is left.
    if (listener && (anySubmitted || dataArray.empty())) listener->uploadRecommendSuccess();
    if (dataArray.empty()) return back();
    // Kept entries may have moved to lower indexes, so the rows need new tags as well as their
    // failure marks.
    myTableView->reloadData();
    TQTool::showAlert(failure.empty() ? kUploadFailed : failure);
}

void OVUploadViewController::leave()
{
    // The entries go with the screen, and so do the pictures they wrote.
    std::error_code ignored;
    for (const Entry& entry : dataArray) std::filesystem::remove(entry.file, ignored);
    dataArray.clear();
    back();
}

// ---- OVEditTitleViewController

void OVEditTitleViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    makeBar("添加描述", "back_btn_white_h", "back_btn_white_h");
    navBar->rightBtn->setHidden(false);
    navBar->rightBtn->setImage(nw::namedImage("confirm_btn@2x"), UIControlStateNormal);
    navBar->rightBtn->setImage(nw::namedImage("confirm_btn_after@2x"), UIControlStateHighlighted);
    std::weak_ptr<OVEditTitleViewController> weak = self<OVEditTitleViewController>();
    navBar->rightBtn->addTarget(
        nullptr, "submitDetailAction:", nw::weakCall(weak, &OVEditTitleViewController::submitDetailAction),
        UIControlEventTouchUpInside);
    describeTextField = Unit::createTextField(CGRectMake(15, 84, gridWidth() - 30, 36), "");
    describeTextField->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(describeTextField);
    // Opens the keyboard at once; the field must already be in the view to become first responder.
    describeTextField->becomeFirstResponder();
}

void OVEditTitleViewController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    // A touch on the screen's background closes the keyboard without submitting the text.
    view()->endEditing(true);
}

void OVEditTitleViewController::submitDetailAction()
{
    // The text is handed over before the screen closes. If the listener has gone, the text is
    // dropped and the screen still goes back.
    if (auto listener = delegate.lock()) listener->getDescribeString(describeTextField->text());
    back();
}

// ---- RecommendViewController

void RecommendViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    makeBar("选择菜名", "back_btn", "back_btn_black_after");
    navBar->rightBtn->setHidden(false);
    navBar->rightBtn->setImage(nw::namedImage("confirm_btn"), UIControlStateNormal);
    navBar->rightBtn->setImage(nw::namedImage("confirm_btn_black"), UIControlStateHighlighted);
    alert = UIAlertView::make("推荐菜", "推荐您喜欢的菜", nullptr, "取消", {"确定"});
    alert->alertViewStyle = UIAlertViewStylePlainTextInput;
    auto dish = alert->textFieldAtIndex(0);
    dish->keyboardType = UIKeyboardTypeASCIICapable;
    dish->setPlaceholder("请输入您推荐的菜名");
    dish->clearButtonMode = UITextFieldViewModeWhileEditing;
    std::weak_ptr<RecommendViewController> weak = self<RecommendViewController>();
    // The screen owns the alert and the alert owns this closure, so a strong capture would keep
    // both alive for good.
    alert->onClick = [weak](UIAlertView& shown, long index) {
        auto me = weak.lock();
        // Only the confirm button goes further; cancelling posts nothing and leaves this screen
        // open.
        if (!me || index != shown.firstOtherButtonIndex()) return;
        // The text is posted as typed, even when empty, so an observer has to handle an empty dish
        // name.
        NSNotificationCenter::defaultCenter().postNotificationName(kDishNotification, nullptr,
                                                                   Json(shown.textFieldAtIndex(0)->text()));
        me->back();
    };
    alert->show();
}

namespace nw::seller {

void registerRecommendScreens()
{
    // The names are plain strings independent of the types, so renaming a class doesn't change the
    // name its screen is registered under.
    registerPlainScreen<OVRecommendViewController>("OVRecommendViewController");
    registerPlainScreen<OVUploadViewController>("OVUploadViewController");
    registerPlainScreen<OVEditTitleViewController>("OVEditTitleViewController");
    registerPlainScreen<RecommendViewController>("RecommendViewController");
}

}  // namespace nw::seller
