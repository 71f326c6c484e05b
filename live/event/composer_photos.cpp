/*
 * Moves a picked photo into a composer's strip and does the bookkeeping around one upload run. The
 * delegate callbacks reach the screen through composerScreen() and composerStrip(), so this code
 * serves whichever class supplies those two. The photos stay in the strip, and composerJpegs()
 * reads them back from it at submit time. showUploading() and runEnded() form a pair on the same
 * view, so a run that starts the first has to finish with the second.
 */
#include "live/event/composer_photos.hpp"

#include "community/reports/compose/photo_source.hpp"
#include "community/reports/compose/report_news_baoliao_vc.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"

namespace nw::live {

void addComposerPhoto(ReportPhotosView& strip, const std::shared_ptr<UIImage>& picked)
{
    // A pick without an original image arrives here as null and leaves the strip as it was.
    if (!picked) return;
    strip.addImage(nw::reports::composerImage(picked));
    strip.layoutIfNeeded();
}

void takePickedPhoto(ReportPhotosView& strip, UIImagePickerController& picker, const nw::ImagePickerInfo& info)
{
    // The picker hands over a file, so the image is loaded here. A null result still lets the
    // picker be dismissed before addComposerPhoto() drops it.
    std::shared_ptr<UIImage> image =
        info.originalImage ? UIImage::imageWithContentsOfFile(info.originalImage->file.string()) : nullptr;
    picker.dismissViewControllerAnimated(true);
    addComposerPhoto(strip, image);
}

// ---- SpeakComposer

void SpeakComposer::addPickedImage(const std::shared_ptr<UIImage>& image) { addComposerPhoto(composerStrip(), image); }

void SpeakComposer::ReportPhotosView_andClickAddButton(ReportPhotosView&, const std::shared_ptr<UIButton>&)
{
    choosePic();
}

void SpeakComposer::showPhotoSource()
{
    auto& screen = composerScreen();
    nw::reports::showPhotoSourceSheet(screen, screen.sharedAs<UIActionSheetDelegate>());
}

void SpeakComposer::clickedButtonAtIndex(UIActionSheet& sheet, long index)
{
    auto& screen = composerScreen();
    nw::reports::presentPickerForChoice(screen, sheet.buttonTitleAtIndex(index),
                                        screen.sharedAs<UIImagePickerControllerDelegate>(), false);
}

void SpeakComposer::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const nw::ImagePickerInfo& info)
{
    takePickedPhoto(composerStrip(), picker, info);
}

void SpeakComposer::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

std::string SpeakComposer::composerMemberId()
{
    return nw::description(Json{{"userid", NSUserDefaults::standardUserDefaults().objectForKey("userid")}}["userid"]);
}

std::vector<std::string> SpeakComposer::composerJpegs()
{
    std::vector<std::string> photos;
    // Keeps the order of the strip's images. 0.6 is the compression quality on a scale from 0 to
    // 1.
    for (const auto& image : composerStrip().images()) photos.push_back(UIImageJPEGRepresentation(image, 0.6));
    return photos;
}

void SpeakComposer::showUploading() { TQTool::showHud(composerScreen().view(), "正在上传数据", true); }

void SpeakComposer::runEnded(const SpeakRunResult& result)
{
    TQTool::hideHud(composerScreen().view(), true);
    ++runsEnded;
    // Without a record object the values kept from an earlier run stay in place, though the run
    // has been counted.
    if (result.record.is_object()) {
        receiveDicCommentFinish = result.record;
        state = static_cast<long>(nw::integerValue(nw::objectForKey(result.record, "state")));
    }
}

}  // namespace nw::live
