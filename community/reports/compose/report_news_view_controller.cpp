/*
 * Composes a report whose picture and voice attachments are files on disk, listed in mediaArray.
 * Picking, recording and deleting change that list and then call isHiddenTableView, which brings
 * the table and the page size back in line with it. A submit checks the form, copies form and
 * list, and uploads on a background queue; the result comes back to submissionEnded on the main
 * queue. Only an accepted report deletes its uploaded files and leaves the screen; otherwise the
 * form and the list stay for another try.
 */
#include "community/reports/compose/report_news_view_controller.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "api/requests/tq_http_requset.hpp"
#include "community/reports/compose/photo_source.hpp"
#include "community/reports/compose/report_news_baoliao_vc.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "news/article/recorder/tq_audio_player_view_controller.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/audio.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

constexpr const char* kMediaAlertTitle = "温馨提示";
constexpr const char* kMediaAlertButton = "知道了";
constexpr const char* kMediaUploading = "正在上传数据";
constexpr const char* kMediaPictureFailed = "上传图片失败";
constexpr const char* kMediaAudioFailed = "上传音频失败";
constexpr const char* kMediaReportFailed = "报料失败";
// These fixed names go with each upload in place of the local file names.
constexpr const char* kMediaPictureName = "123456.png";
constexpr const char* kMediaAudioName = "123456.wav";
constexpr const char* kMediaPictureFolder = "TQCaches/image";
constexpr CGFloat kMediaBar = 64, kMediaRow = 50, kMediaEmptyExtra = 40;
constexpr double kMediaPreviewRemoval = 1.0;

// Reads the whole file into memory. A file that can't be opened gives an empty string, not an
// error.
std::string mediaBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Puts the comma before each part but the first: "a" and "b" give "a,b", and an empty list gives
// "".
std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : ",") + part;
    return out;
}

}  // namespace

namespace nw::reports {

// Attachments are not part of the check, so a report with text alone passes.
std::optional<std::string> checkMediaForm(const MediaForm& form)
{
    if (!validateMobile(form.phone)) return "请输入正确得手机号";
    if (form.name.empty()) return "请输入报料人姓名";
    if (form.title.empty()) return "请输入标题";
    if (form.details.empty()) return "请输入爆料内容";
    return std::nullopt;
}

// Works through the uploads one after another and blocks until the report's reply is in, so it
// belongs off the main thread. Say a picture is accepted, a second one is answered with state 0
// and a voice file is accepted: refused is called once, images and audios hold one entry each,
// uploaded holds two files, and the report is still sent.
MediaSubmission runMediaSubmission(const std::vector<MediaRecord>& media, const MediaForm& form,
                                   const std::function<void(const std::string&)>& refused)
{
    MediaSubmission result;
    auto& images = result.images;
    auto& audios = result.audios;
    for (const auto& item : media) {
        // Type 0 is a picture; any other value is handled as a voice recording, which changes the
        // call, the name key and the reply key.
        const bool voice = item.mediaType != 0;
        const std::string bytes = mediaBytes(item.fileName);
        const Json upload = {{"img", Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))},
                             {voice ? "audioname" : "picturename", voice ? kMediaAudioName : kMediaPictureName}};
        const Json reply = voice ? TQHTTPRequset::setAudioAdd(upload) : TQHTTPRequset::setPictureAdd(upload);
        const Json* data = nw::objectForKey(reply, "data");
        // A reply without a "data" array ends the whole run: later attachments are not tried and
        // no report is sent. The entries gathered so far stay in the result.
        if (!data || !data->is_array()) {
            result.kind = voice ? MediaSubmission::Kind::AudioFailed : MediaSubmission::Kind::PictureFailed;
            return result;
        }
        // An array without a record skips this attachment without a message, and the run goes on.
        if (data->empty() || !(*data)[0].is_object()) continue;
        const Json& record = (*data)[0];
        if (nw::integerValue(nw::objectForKey(record, "state")) != 1) {
            // Runs on the thread of the upload, so the callback itself has to move to the main
            // queue before it touches the screen.
            if (refused) refused(nw::reports::recordText(record, "msg"));
            continue;
        }
        (voice ? audios : images).push_back(nw::reports::recordText(record, voice ? "url" : "path"));
        // Keeps the local path, not the server's, because submissionEnded deletes these files
        // after acceptance. Refused attachments are not in the list, so their files stay.
        result.uploaded.push_back(item.fileName);
    }
    // Both lists are sent even when empty, as "".
    const Json reply = TQHTTPRequset::setSourceAdd({{"username", form.name},
                                                    {"phone", form.phone},
                                                    {"provideway", "1"},
                                                    {"title", form.title},
                                                    {"details", form.details},
                                                    {"images", joined(images)},
                                                    {"audios", joined(audios)}});
    // Three outcomes: no "data" array is Failed, an array without a record is Silent, and a record
    // is Told. Told doesn't mean accepted; submissionEnded still has to look at the record's
    // state.
    const Json* data = nw::objectForKey(reply, "data");
    if (!data || !data->is_array()) {
        result.kind = MediaSubmission::Kind::Failed;
    } else if (data->empty() || !(*data)[0].is_object()) {
        result.kind = MediaSubmission::Kind::Silent;
    } else {
        result.kind = MediaSubmission::Kind::Told;
        result.record = (*data)[0];
    }
    return result;
}

}  // namespace nw::reports

// ---- UIViewController

void ReportNewsViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat Ws = screen.width;
    std::weak_ptr<ReportNewsViewController> weak = sharedAs<ReportNewsViewController>();

    // The page ends above the bottom view, so the last attachment rows can be scrolled clear of
    // it.
    scrollView = nw::reports::makeComposerPage(*root, kMediaBar, KWBottomView::kHeight);

    phoneFidld = makeField(10, " 请输入11位手机号", false);
    phoneFidld->keyboardType = UIKeyboardTypePhonePad;
    QQField = makeField(65, " 请输入报料人姓名", true);
    titleField = makeField(120, " 请输入标题", true);

    // Scales the 287 points of a 320-point page to the screen: 375 wide gives 287 * 375 / 320,
    // about 336. Screens up to 480 high keep 287.
    const CGFloat textWidth = screen.height > 480 ? 287 * Ws / 320 : 287;
    contentTextView = UIView::make<CustomTextView>(CGRectMake(7, 1, textWidth, 175));
    nw::reports::addComposerTextBox(*scrollView, 175, 177, contentTextView, false, makeAccessory(),
                                    sharedAs<UITextViewDelegate>());

    // Starts with no height and hidden; isHiddenTableView sizes and shows it once there is an
    // attachment.
    myTableView = UITableView::withStyle(CGRectMake(0, kListTop, Ws, 0), UITableViewStylePlain);
    // The table is made as high as its rows, and the surrounding page does the scrolling.
    myTableView->setScrollEnabled(false);
    myTableView->setBackgroundColor(UIColor::clearColor());
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    myTableView->setHidden(true);
    scrollView->addSubview(myTableView);
    scrollView->setContentSize(CGSizeMake(Ws, kListTop + kMediaEmptyExtra));

    // Added to the root, not the page, so the two buttons stay in place while the form scrolls.
    bottomView = UIView::make<KWBottomView>(CGRectMake(0, root->bounds().size.height - KWBottomView::kHeight, Ws, KWBottomView::kHeight));
    bottomView->imgBtn->addTarget(nullptr, "imageMedia", nw::weakCall(weak, &ReportNewsViewController::imageMedia),
                                  UIControlEventTouchUpInside);
    bottomView->audioBtn->addTarget(nullptr, "audioMedia", nw::weakCall(weak, &ReportNewsViewController::audioMedia),
                                    UIControlEventTouchUpInside);
    root->addSubview(bottomView);

    auto bar = UIView::make<KWWhiteNavigationBar>(CGRectMake(0, 0, Ws, kMediaBar));
    backButton = bar->backButton;
    backButton->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    backButton->setBackgroundImage(UIImage::imageNamed("back_btn_after"), UIControlStateHighlighted);
    nw::popOnTap(backButton, sharedAs<UIViewController>());
    sendButton = bar->rightButton;
    sendButton->setHidden(false);
    sendButton->setBackgroundImage(UIImage::imageNamed("confirm_btn_black"), UIControlStateNormal);
    sendButton->setBackgroundImage(UIImage::imageNamed("confirm_btn_after"), UIControlStateHighlighted);
    sendButton->addTarget(nullptr, "sentReport", nw::weakCall(weak, &ReportNewsViewController::sentReport),
                          UIControlEventTouchUpInside);
    // The bar goes in last and therefore lies above the page.
    root->addSubview(bar);
}

std::shared_ptr<UITextField> ReportNewsViewController::makeField(CGFloat y, const std::string& placeholder, bool accessory)
{
    return nw::reports::makeComposerField(*scrollView, y, "input_box_long", 30, placeholder,
                                          sharedAs<UITextFieldDelegate>(), accessory ? makeAccessory() : nullptr);
}

std::shared_ptr<UIView> ReportNewsViewController::makeAccessory()
{
    // The field owns the accessory and the screen owns the field, so a strong pointer here would
    // keep the screen alive for good.
    std::weak_ptr<ReportNewsViewController> weak = sharedAs<ReportNewsViewController>();
    return nw::reports::makeDoneAccessory(nw::weakCall(weak, &ReportNewsViewController::normlFrame));
}

// ---- the attachment list

std::shared_ptr<UITableViewCell> ReportNewsViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<TQMediaCell>(tableView.dequeueReusableCellWithIdentifier(TQMediaCell::kIdentifier));
    if (!cell) {
        // The target is added only when a cell is made; a reused cell already has it, and adding
        // it again would delete more than one row per tap.
        cell = UITableViewCell::withStyle<TQMediaCell>(UITableViewCellStyleDefault, TQMediaCell::kIdentifier);
        std::weak_ptr<ReportNewsViewController> weak = sharedAs<ReportNewsViewController>();
        std::weak_ptr<TQMediaCell> row = cell;
        cell->deleteButton->addTarget(nullptr, "deleteOneMedia", [weak, row](const std::shared_ptr<UIControl>&) {
            auto self = weak.lock();
            auto tapped = row.lock();
            if (!self || !tapped) return;
            // Looks the row up at the time of the tap. An index captured earlier would go stale
            // when the cell is reused or a row above it is deleted.
            if (auto path = self->myTableView->indexPathForCell(tapped)) self->deleteOneMedia(static_cast<std::size_t>(path->row));
        }, UIControlEventTouchUpInside);
    }
    // at() throws on a row past the end, so the table has to be reloaded after each change of
    // mediaArray.
    const auto& record = mediaArray.at(static_cast<std::size_t>(indexPath.row));
    cell->setMediaType(record.mediaType);
    cell->nameLabel->setText(std::filesystem::path(record.fileName).filename().string());
    return cell;
}

// A recording opens in the pushed player; a picture opens in a black, zoomable view laid over the
// window, which a tap closes.
void ReportNewsViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= mediaArray.size()) return;
    const auto& record = mediaArray[row];
    if (record.mediaType != 0) {
        auto player = UIViewController::make<TQAudioPlayerViewController>();
        player->initWithFilePathString(record.fileName);
        if (auto navigation = navigationController()) navigation->pushViewController(player, true);
        return;
    }
    // The preview goes on the window rather than this screen's view, so it covers the bars too.
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    const CGRect bounds = window->bounds();
    previewView = UIView::make<UIScrollView>(bounds);
    previewView->setBackgroundColor(UIColor::blackColor());
    previewView->minimumZoomScale = 1;
    previewView->maximumZoomScale = 2;
    imageView = UIView::make<UIImageView>(bounds);
    imageView->contentMode = UIViewContentModeScaleAspectFit;
    auto picture = UIImage::imageWithContentsOfFile(record.fileName);
    imageView->setImage(picture);
    previewView->addSubview(imageView);
    if (picture) previewView->setContentSize(picture->size());
    std::weak_ptr<ReportNewsViewController> weak = sharedAs<ReportNewsViewController>();
    previewView->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &ReportNewsViewController::removeScrollView)));
    window->addSubview(previewView);
}

// Hides the preview at once and takes it off the window later. The timer holds the view it was
// started for, not the member, so a second preview opened in the meantime is not removed by the
// first one's timer.
void ReportNewsViewController::removeScrollView()
{
    if (!previewView) return;
    previewView->setHidden(true);
    std::weak_ptr<UIScrollView> shown = previewView;
    nw::RunLoop::main().schedule(kMediaPreviewRemoval, [shown] {
        if (auto view = shown.lock()) view->removeFromSuperview();
    });
}

// Has to run after each change of mediaArray. With three attachments the table becomes 3 * 50 =
// 150 high and the page ends right below it; with none the table is hidden and 40 spare points
// remain under the list's top.
void ReportNewsViewController::isHiddenTableView()
{
    const CGFloat Ws = UIScreen::mainScreen()->bounds().size.width;
    const auto n = static_cast<CGFloat>(mediaArray.size());
    if (mediaArray.empty()) {
        myTableView->setHidden(true);
        scrollView->setContentSize(CGSizeMake(Ws, kListTop + kMediaEmptyExtra));
    } else {
        myTableView->setHidden(false);
        myTableView->setFrame(CGRectMake(0, kListTop, Ws, kMediaRow * n));
        scrollView->setContentSize(CGSizeMake(Ws, kListTop + kMediaRow * n));
    }
    // Scrolls down by one row height per attachment, so that a new row comes into view, but only
    // when the content is higher than the page. With an empty list the offset is 0.
    if (scrollView->contentSize().height > scrollView->frame().size.height)
        scrollView->setContentOffset(CGPointMake(0, kMediaRow * n), false);
    myTableView->reloadData();
}

void ReportNewsViewController::deleteOneMedia(std::size_t index)
{
    if (index >= mediaArray.size()) return;
    // The file goes first, since its path is read from the record that the next line erases.
    NSFileManager::defaultManager().removeItemAtPath(mediaArray[index].fileName);
    mediaArray.erase(mediaArray.begin() + static_cast<long>(index));
    isHiddenTableView();
}

// ---- adding attachments

std::string ReportNewsViewController::pictureFolder()
{
    return NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).at(0) + "/" + kMediaPictureFolder;
}

void ReportNewsViewController::imageMedia() { nw::reports::showPhotoSourceSheet(*this, sharedAs<UIActionSheetDelegate>()); }

void ReportNewsViewController::clickedButtonAtIndex(UIActionSheet& sheet, long index)
{
    // Hands on the title of the tapped button, not its index, so the order of the sheet's buttons
    // doesn't matter here.
    nw::reports::presentPickerForChoice(*this, sheet.buttonTitleAtIndex(index), sharedAs<UIImagePickerControllerDelegate>(),
                                        true);
}

void ReportNewsViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info)
{
    // Without an original image this is null, which addPicture ignores.
    auto image = info.originalImage ? UIImage::imageWithContentsOfFile(info.originalImage->file.string()) : nullptr;
    picker.dismissViewControllerAnimated(true);
    addPicture(image);
}

void ReportNewsViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

// Saves the picture as a PNG in the cache folder and lists it as type 0. The list holds paths
// rather than images, so the upload reads the bytes back from disk.
void ReportNewsViewController::addPicture(const std::shared_ptr<UIImage>& image)
{
    if (!image) return;
    auto& files = NSFileManager::defaultManager();
    const std::string folder = pictureFolder();
    if (!files.fileExistsAtPath(folder)) files.createDirectoryAtPath(folder, true);
    // Two pictures within the same second get names of their own rather than overwriting.
    const std::string stamp = TQRecoderView::creatTimeData();
    std::string path = folder + "/" + stamp + ".png";
    // The first free name wins: stamp.png, then stamp-2.png, then stamp-3.png.
    for (int n = 2; files.fileExistsAtPath(path); ++n) path = folder + "/" + stamp + "-" + std::to_string(n) + ".png";
    // The stream is a temporary and closes at the end of this statement, so the file is written
    // out before its record joins the list.
    std::ofstream(path, std::ios::binary) << UIImagePNGRepresentation(image);
    mediaArray.push_back({path, 0});
    isHiddenTableView();
}

void ReportNewsViewController::audioMedia()
{
    // The system asks for the microphone once, as a phone does on the first recording; the panel
    // opens either way (without the microphone it closes as a cancel).
    std::weak_ptr<ReportNewsViewController> weak = sharedAs<ReportNewsViewController>();
    // The answer may come after the screen is gone, so both the screen and the window are looked
    // up again inside the callback. A finished recording arrives in finishedRecoderFilePath.
    AVAudioSession::sharedInstance().requestRecordPermission([weak](bool) {
        auto self = weak.lock();
        auto window = UIApplication::sharedApplication()->keyWindow();
        if (!self || !window) return;
        auto recorder = UIView::make<TQRecoderView>(window->bounds());
        recorder->delegate = self->sharedAs<TQRecoderViewDelegate>();
        window->addSubview(recorder);
    });
}

void ReportNewsViewController::finishedRecoderFilePath(const std::optional<std::string>& path, bool choosed)
{
    // A cancelled recording, or one without a file, leaves the list as it was.
    if (!choosed || !path) return;
    mediaArray.push_back({*path, 1});
    isHiddenTableView();
}

// ---- UITextFieldDelegate

void ReportNewsViewController::textViewDidBeginEditing(UITextView&) { scrollView->setContentOffset(CGPointMake(0, 165), false); }

void ReportNewsViewController::textFieldDidBeginEditing(UITextField& textField)
{
    // The title box starts at 120, so an offset of 110 leaves it 10 points below the page's top;
    // the phone and name boxes above it are edited at offset 0.
    scrollView->setContentOffset(CGPointMake(0, &textField == titleField.get() ? 110 : 0), false);
}

// Closes the keyboard but leaves the scroll position, unlike normlFrame.
bool ReportNewsViewController::textFieldShouldReturn(UITextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

// ---- submit

void ReportNewsViewController::normlFrame()
{
    scrollView->setContentOffset(CGPointMake(0, 0), true);
    for (const auto& field : {phoneFidld, QQField, titleField}) field->resignFirstResponder();
    contentTextView->resignFirstResponder();
}

void ReportNewsViewController::showAlert(const std::string& message)
{
    UIAlertView::make(kMediaAlertTitle, message, nullptr, kMediaAlertButton, {})->show();
}

// The progress view goes up only after the checks have passed, because submissionEnded is what
// takes it down and a refused form never gets there. A second try starts again from the first
// attachment, as no paths from an earlier run are reused.
void ReportNewsViewController::sentReport()
{
    scrollView->setContentOffset(CGPointMake(0, 0), false);
    for (const auto& field : {phoneFidld, QQField, titleField}) field->resignFirstResponder();
    contentTextView->resignFirstResponder();
    if (auto failure = nw::reports::checkMediaForm({phoneFidld->text(), QQField->text(), titleField->text(), contentTextView->text()})) {
        showAlert(*failure);
        return;
    }
    imageArray.clear();
    audioArray.clear();
    TQTool::showHud(view(), kMediaUploading, true);
    upLoadData();
}

void ReportNewsViewController::upLoadData()
{
    // The list and the texts are copied on the main thread, so the background run neither touches
    // a view nor sees later edits.
    const auto media = mediaArray;
    const nw::reports::MediaForm form{phoneFidld->text(), QQField->text(), titleField->text(), contentTextView->text()};
    std::weak_ptr<ReportNewsViewController> weak = sharedAs<ReportNewsViewController>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, media, form] {
        auto refused = [weak](const std::string& message) {
            // The main queue runs blocks in order, so the alerts for refused attachments come
            // before the end of the run, while the progress view is still up.
            dispatch_async(dispatch_get_main_queue(),
                           nw::weakCall(weak, &ReportNewsViewController::showAlert, message));
        };
        const auto result = nw::reports::runMediaSubmission(media, form, refused);
        dispatch_async(dispatch_get_main_queue(),
                       nw::weakCall(weak, &ReportNewsViewController::submissionEnded, result));
    });
}

void ReportNewsViewController::submissionEnded(const nw::reports::MediaSubmission& result)
{
    // Comes before the switch, since several of its branches return.
    TQTool::hideHud(view(), true);
    imageArray = result.images;
    audioArray = result.audios;
    using Kind = nw::reports::MediaSubmission::Kind;
    switch (result.kind) {
    case Kind::PictureFailed: showAlert(kMediaPictureFailed); return;
    case Kind::AudioFailed: showAlert(kMediaAudioFailed); return;
    case Kind::Failed: showAlert(kMediaReportFailed); return;
    // The reply held no record and so no message to show; the form just becomes usable again.
    case Kind::Silent: return;
    case Kind::Told: break;
    }
    showAlert(nw::reports::recordText(result.record, "msg"));
    // The server's message is shown whether the report was accepted or not; only state 1 goes on
    // to delete the files and pop the screen.
    if (nw::integerValue(nw::objectForKey(result.record, "state")) != 1) return;
    // Accepted: the uploaded files are no longer needed.
    for (const auto& file : result.uploaded) NSFileManager::defaultManager().removeItemAtPath(file);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

namespace nw::reports {

void registerMediaComposer()
{
    // Registered without a set-up callback: this screen takes nothing from its opener's arguments
    // here.
    registerPushedScreen<ReportNewsViewController>(ReportNewsViewController::kClassName);
}

}  // namespace nw::reports
