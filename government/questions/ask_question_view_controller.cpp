/*
 * Builds a question form as one table: pickers, title and text sit in the header, one row stands
 * for each attachment in `mediaArray`, and the name, phone, agreement and submit controls sit in
 * the footer. The pickers write ID1 to ID4 through their blocks, and fields() gathers these with
 * the typed texts. A send runs submit, an upload on a background queue, uploadEnded back on the
 * main queue, one request, then questionAnswered. `sending` is set for that whole path and blocks
 * a second send and the deletion of attachments. The controls are created in initViews, so methods
 * that touch them need it to have run.
 */
#include "government/questions/ask_question_view_controller.hpp"

#include <filesystem>
#include <span>

#include "api/requests/tq_http_request.hpp"
#include "community/reports/compose/photo_source.hpp"
#include "community/reports/compose/report_media_views.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/hall_look.hpp"
#include "government/questions/question_screens.hpp"
#include "government/questions/clsaa_view_controller.hpp"
#include "government/questions/rq_request_rule_vc.hpp"
#include "government/questions/select_field_view_controller.hpp"
#include "news/article/recorder/tq_audio_player_view_controller.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/controls/button_utility.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

namespace {

using namespace nw::government;

// The table starts below this height, and its own height is the screen's less the same amount.
constexpr CGFloat kFormBar = 64;
// The box drawn in a row is 30 high, so 40 leaves a gap of 10 between two attachments.
constexpr CGFloat kMediaRow = 40;
constexpr const char* kBox = "input_box_long";
constexpr const char* kTextColour = "#333333";
constexpr const char* kHintColour = "#cccccc";
constexpr const char* kFieldPrompt = "选择领域";
constexpr const char* kClassPrompt = "选择分类";
constexpr const char* kDepartmentPrompt = "选择部门";
constexpr const char* kFindTitle = "部门查询";
constexpr const char* kUploading = "正在上传数据";
constexpr const char* kQuestionRefused = "提问失败";
constexpr const char* kDone = "完成";
// viewForZoomingInScrollView knows the photo preview by kPreviewTag, so no other scroll view that
// reports to this screen may carry that tag.
constexpr long kPreviewTag = 100000, kPreviewImageTag = 70000;
// Seconds between hiding the photo preview and taking it out of the window.
constexpr double kPreviewRemoval = 1.0;

UIFont formFont() { return UIFont::systemFontOfSize(plusSize(16, 18)); }

std::shared_ptr<UIImageView> boxView(CGRect frame, const char* image)
{
    auto box = UIView::make<UIImageView>(frame);
    box->setImage(UIImage::imageNamed(image));
    // Image views ignore touches by default, and so would the text inputs and the photo button
    // placed inside this one.
    box->userInteractionEnabled = true;
    return box;
}

// Ties a button's tap to a method of the screen. The screen owns its buttons, so the handler holds
// it weakly: a strong pointer would form a cycle and the destructor would not run. Locking for the
// call keeps the screen alive until `action` returns.
template <class Self, class Action>
void onTap(const std::shared_ptr<UIButton>& button, const std::shared_ptr<Self>& self, const char* name, Action action)
{
    std::weak_ptr<Self> weak = self;
    button->addTarget(
        nullptr, name,
        [weak, action](const std::shared_ptr<UIControl>& sender) {
            if (auto strong = weak.lock()) action(*strong, sender);
        },
        UIControlEventTouchUpInside);
}

}  // namespace

// Deletes just the photos that have no server path yet; recordings and photos already uploaded
// stay on disk.
AskQuestionViewController::~AskQuestionViewController()
{
    // Photos of a form that goes away unsent are not needed any more.
    for (const auto& entry : mediaArray)
        if (entry.mediaType == nw::questions::kPhotoKind && !entry.serverPath)
            NSFileManager::defaultManager().removeItemAtPath(entry.fileName);
    // The preview is a subview of the window, not of this screen's view, so it would stay on top
    // after the screen has gone.
    if (previewView) previewView->removeFromSuperview();
}

// ---- the base life cycle

void AskQuestionViewController::initViews()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    view()->setBackgroundColor(UIColor::whiteColor());
    labelTitle->setText(kTitle);
    labelTitle->textColor = UIColor::colorWithRed(0.25, 0.25, 0.26, 1);
    // The images are cleared for each state so that the button shows its text alone.
    btnRight->setImage(nullptr, UIControlStateNormal);
    btnRight->setImage(nullptr, UIControlStateHighlighted);
    btnRight->setImage(nullptr, UIControlStateSelected);
    btnRight->setTitle(kFindTitle, UIControlStateNormal);
    btnRight->titleLabel()->font = UIFont::systemFontOfSize(14);
    btnRight->setTitleColor(UIColor::colorWithRed(0.78, 0.78, 0.79, 1), UIControlStateNormal);
    btnRight->setFrame(CGRect{width - 88, 20, 88, 44});
    onTap(btnRight, sharedAs<AskQuestionViewController>(), "find",
          [](AskQuestionViewController& self, const auto&) { self.find(); });
    btnRight->setHidden(true);

    // The toolbar must exist before makeHeader and makeFooter run, because both hand it to their
    // inputs as the accessory above the keyboard. The flexible space pushes the closing button to
    // the right end.
    auto bar = UIView::make<UIToolbar>(CGRect{0, 0, width, 30});
    std::weak_ptr<AskQuestionViewController> weak = sharedAs<AskQuestionViewController>();
    bar->items = {UIBarButtonItem::withSystemItem(UIBarButtonSystemItemFlexibleSpace, {}),
                  UIBarButtonItem::withTitle(kDone, UIBarButtonItemStylePlain,
                                             nw::weakCall(weak, &AskQuestionViewController::normlFrame))};
    toolbar = bar;

    myTableView = UITableView::withStyle(CGRect{0, kFormBar, width, height - kFormBar}, UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    myTableView->setTableHeaderView(makeHeader());
    myTableView->setTableFooterView(makeFooter());
    view()->addSubview(myTableView);
}

// Makes one of the three picker buttons. The tag decides what a tap opens: the department tag
// opens pickDepartment, the class tag pickField(1), the field tag pickField(0). setPickerTitle
// finds the button by the same tag, so the tag and the member that stores the button must agree.
std::shared_ptr<UIButton> AskQuestionViewController::makePickerButton(CGRect frame, const std::string& title, long tag)
{
    auto box = UIImage::imageNamed(kBox);
    auto button = Unit::creatButton(frame, title, box, box, box);
    button->tag = tag;
    button->setImage(UIImage::imageNamed("kw_arrow"), UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHexString(kTextColour), UIControlStateNormal);
    button->titleLabel()->font = formFont();
    onTap(button, sharedAs<AskQuestionViewController>(), "pick", [tag](AskQuestionViewController& self, const auto&) {
        if (tag == kDepartmentTag)
            self.pickDepartment();
        else
            self.pickField(tag == kClassTag ? 1 : 0);
    });
    return button;
}

// Changes a picker's text and lays it out again, since the gap between text and arrow depends on
// the text's width. For a button 300 wide, a margin of 15, a title of 70 and an arrow of 10 the
// gap is 300 - 10 - 70 - 30 = 190. A tag that is neither the field's nor the class's selects the
// department button.
void AskQuestionViewController::setPickerTitle(long tag, const std::string& title)
{
    auto button = tag == kFieldTag ? fieldButton : tag == kClassTag ? classButton : departmentButton;
    button->setTitle(title, UIControlStateNormal);
    // The title at the left and the arrow at the right, each 15 (h) from the edges.
    const CGFloat margin = scaledH(15);
    // A button without an image counts as an arrow of width 0.
    const CGFloat imageWidth = button->currentImage() ? button->currentImage()->size().width : 0;
    const CGFloat titleWidth = nw::sizeWithFont(title, button->titleLabel()->font).width;
    UIButton_Utility::setImagePosition(*button, UIButton_Utility::ImagePositionRight,
                                       button->frame().size.width - imageWidth - titleWidth - 2 * margin);
}

// Stacks the inputs from the top, each placed from the bottom edge of the one before, so a changed
// height moves all that follow. If scaling leaves the values as they are, the pickers start at 9,
// 59 and 109, the title box at 159, the text box at 213, and the header ends at 363.
std::shared_ptr<UIView> AskQuestionViewController::makeHeader()
{
    const CGFloat width = screenWidth();
    auto header = UIView::make<UIView>(CGRect{0, 0, width, 0});
    const CGFloat rowHeight = scaledV(40);
    fieldButton = makePickerButton(CGRect{10, 9, width - 20, rowHeight}, kFieldPrompt, kFieldTag);
    classButton = makePickerButton(CGRect{10, CGRectGetMaxY(fieldButton->frame()) + 10, width - 20, rowHeight},
                                   kClassPrompt, kClassTag);
    departmentButton = makePickerButton(CGRect{10, CGRectGetMaxY(classButton->frame()) + 10, width - 20, rowHeight},
                                        kDepartmentPrompt, kDepartmentTag);
    // All three members must be assigned before this loop, because setPickerTitle looks the button
    // up through them.
    for (const auto& button : {fieldButton, classButton, departmentButton}) {
        header->addSubview(button);
        setPickerTitle(button->tag, button->currentTitle());
    }

    auto titleBox = boxView(CGRect{10, CGRectGetMaxY(departmentButton->frame()) + 10, width - 20, rowHeight}, kBox);
    titleField = Unit::createTextField(CGRect{10, 0, width - 30, rowHeight}, "输入标题...");
    titleField->font = formFont();
    titleField->placeholderColor = UIColor::colorWithHexString(kHintColour);
    titleBox->addSubview(titleField);
    header->addSubview(titleBox);

    auto contentBox =
        boxView(CGRect{10, CGRectGetMaxY(titleBox->frame()) + 14, width - 20, scaledV(140)}, "feedback_box@3x");
    contentTextView = UIView::make<CustomTextView>(CGRect{5, 1, scaledH(287), scaledV(100)});
    contentTextView->setPlacehoder("输入内容...");
    contentTextView->setFont(formFont());
    contentBox->addSubview(contentTextView);
    photoButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // The frame is relative to the text box, which is 20 narrower than the screen, so the button's
    // right edge lies 8 inside the box. It sits 5 below the text view.
    photoButton->setFrame(CGRect{width - 60, CGRectGetMaxY(contentTextView->frame()) + 5, 32, 32});
    for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
        photoButton->setImage(UIImage::imageNamed("kw_photo"), state);
    onTap(photoButton, sharedAs<AskQuestionViewController>(), "imageMedia",
          [](AskQuestionViewController& self, const auto&) { self.imageMedia(); });
    contentBox->addSubview(photoButton);
    header->addSubview(contentBox);

    // The height is known only now. It has to be set before the view becomes the table's header,
    // as the table takes the header's height from its frame.
    header->setFrame(CGRect{0, 0, width, CGRectGetMaxY(contentBox->frame()) + 10});
    titleField->inputAccessoryView = toolbar;
    contentTextView->inputAccessoryView = toolbar;
    titleField->setDelegate(sharedAs<UITextFieldDelegate>());
    contentTextView->setDelegate(sharedAs<UITextViewDelegate>());
    return header;
}

// Stacks the footer like the header and sets its real height at the end; the 200 is only a start
// value. With unscaled values the name box starts at 10, the phone box at 60, the agreement line
// at 115 and the submit button at 166, and the footer is 246 high.
std::shared_ptr<UIView> AskQuestionViewController::makeFooter()
{
    const CGFloat width = screenWidth();
    auto footer = UIView::make<UIView>(CGRect{0, 0, width, 200});
    const CGFloat rowHeight = scaledV(40);
    // Builds one boxed input and returns both parts: the box gives the position of the next one,
    // and the input is kept in a member. The y value is relative to the footer.
    auto field = [&](CGFloat y, const char* placeholder) {
        auto box = boxView(CGRect{10, y, width - 20, rowHeight}, kBox);
        auto input = Unit::createTextField(CGRect{10, 5, width - 30, scaledV(30)}, placeholder);
        input->font = formFont();
        input->inputAccessoryView = toolbar;
        input->setDelegate(sharedAs<UITextFieldDelegate>());
        box->addSubview(input);
        footer->addSubview(box);
        return std::make_pair(box, input);
    };
    auto [nameBox, name] = field(10, "真实姓名(方便工作人员与您联系)");
    auto [phoneBox, phone] = field(CGRectGetMaxY(nameBox->frame()) + 10, "真实电话(方便工作人员与您联系)");
    nameField = name;
    phoneField = phone;
    // The number pad has no return key, so textFieldShouldReturn cannot close it; the toolbar's
    // button does.
    phoneField->keyboardType = UIKeyboardTypeNumberPad;

    const UIFont small = UIFont::systemFontOfSize(plusSize(12, 14));
    // The button's selected state is itself the record of the agreement: agreeBtnClick flips it
    // and fields() reads it. No separate flag has to be kept in step.
    agreeBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    agreeBtn->setFrame(CGRect{10, CGRectGetMaxY(phoneBox->frame()) + 15, scaledH(45), scaledV(16)});
    agreeBtn->setImage(UIImage::imageNamed("kw_agree01"), UIControlStateNormal);
    agreeBtn->setImage(UIImage::imageNamed("kw_agree02"), UIControlStateSelected);
    agreeBtn->setTitle(" 同意", UIControlStateNormal);
    agreeBtn->setTitleColor(UIColor::colorWithHexString(kTextColour), UIControlStateNormal);
    agreeBtn->titleLabel()->font = small;
    onTap(agreeBtn, sharedAs<AskQuestionViewController>(),
          "agreeBtnClick:", [](AskQuestionViewController& self, const auto&) { self.agreeBtnClick(); });
    footer->addSubview(agreeBtn);

    remindBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    remindBtn->setFrame(
        CGRect{CGRectGetMaxX(agreeBtn->frame()) + 5, agreeBtn->frame().origin.y, scaledH(80), scaledV(16)});
    remindBtn->setTitle("发布提问规定", UIControlStateNormal);
    remindBtn->setTitleColor(UIColor::colorWithRed(0.146, 0.74, 1.0, 1), UIControlStateNormal);
    remindBtn->titleLabel()->font = small;
    onTap(remindBtn, sharedAs<AskQuestionViewController>(),
          "remindBtnClick:", [](AskQuestionViewController& self, const auto&) { self.remindBtnClick(); });
    footer->addSubview(remindBtn);

    submitBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    submitBtn->setFrame(CGRect{10, CGRectGetMaxY(remindBtn->frame()) + 35, width - 20, 40});
    for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
        submitBtn->setBackgroundImage(UIImage::imageNamed("btn"), state);
    submitBtn->setTitle("提交", UIControlStateNormal);
    submitBtn->titleLabel()->font = UIFont::systemFontOfSize(plusSize(18, 20));
    onTap(submitBtn, sharedAs<AskQuestionViewController>(), "submit",
          [](AskQuestionViewController& self, const auto&) { self.submit(); });
    footer->addSubview(submitBtn);

    footer->setFrame(CGRect{0, 0, width, CGRectGetMaxY(submitBtn->frame()) + scaledV(40)});
    return footer;
}

void AskQuestionViewController::viewWillAppear(bool animated)
{
    BaseNavViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void AskQuestionViewController::viewWillDisappear(bool animated)
{
    BaseNavViewController::viewWillDisappear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void AskQuestionViewController::touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    BaseNavViewController::touchesCancelled(touches, event);
    normlFrame();
}

// ---- UITableViewDataSource

long AskQuestionViewController::numberOfRowsInSection(UITableView&, long)
{
    // Rows match `mediaArray` index for index, so each change to the list must be followed by
    // reloadData before the table asks for cells again.
    return static_cast<long>(mediaArray.size());
}

std::shared_ptr<UITableViewCell> AskQuestionViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    auto cell =
        std::dynamic_pointer_cast<TQMediaCell>(tableView.dequeueReusableCellWithIdentifier(TQMediaCell::kIdentifier));
    // Frames and the delete handler are set once, when a cell is created. Doing it for reused
    // cells too would add another handler on each reuse, and one tap would then delete several
    // times.
    if (!cell) {
        cell = UITableViewCell::withStyle<TQMediaCell>(UITableViewCellStyleDefault, TQMediaCell::kIdentifier);
        const CGFloat width = screenWidth();
        cell->backgroundImageView->setImage(UIImage::imageNamed(kBox));
        cell->backgroundImageView->setFrame(CGRect{10, 0, width - 20, 30});
        cell->mediaTypeIconImageView->setFrame(CGRect{5, 2.5, 25, 25});
        cell->nameLabel->setFrame(CGRect{40, 5, scaledH(200), 20});
        cell->deleteButton->setFrame(CGRect{width - 50, 2.5, 25, 25});
        // The handler passes the button and not a row number, because a reused cell can show a
        // different row later; deleteOneMedia works out the row at the time of the tap.
        onTap(cell->deleteButton, sharedAs<AskQuestionViewController>(),
              "deleteOneMedia:", [](AskQuestionViewController& self, const std::shared_ptr<UIControl>& sender) {
                  self.deleteOneMedia(std::dynamic_pointer_cast<UIButton>(sender));
              });
    }
    const auto& entry = mediaArray.at(static_cast<std::size_t>(indexPath.row));
    cell->setMediaType(entry.mediaType);
    // Shows only the last part of the path: "/a/b/1.png" appears as "1.png".
    cell->nameLabel->setText(std::filesystem::path(entry.fileName).filename().string());
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> AskQuestionViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return kMediaRow;
}

// Opens an attachment by its kind: a recording gets the player screen, a photo a zoomable preview
// over the whole window, and another kind does nothing.
void AskQuestionViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= mediaArray.size()) return;
    const auto entry = mediaArray[row];
    if (entry.mediaType == nw::questions::kVoiceKind) {
        auto player = UIViewController::make<TQAudioPlayerViewController>();
        player->initWithFilePathString(entry.fileName);
        if (auto navigation = navigationController()) navigation->pushViewController(player, true);
        return;
    }
    if (entry.mediaType != nw::questions::kPhotoKind) return;
    auto window = UIWindow::keyWindow();
    if (!window) return;
    const CGRect bounds = window->bounds();
    // At most one preview is on the window: an earlier one is taken down before its pointer is
    // overwritten, or nothing here could remove it any more.
    if (previewView) previewView->removeFromSuperview();
    previewView = UIView::make<UIScrollView>(bounds);
    previewView->tag = kPreviewTag;
    previewView->setBackgroundColor(UIColor::blackColor());
    previewView->minimumZoomScale = 1.0;
    previewView->maximumZoomScale = 2.0;
    previewView->setDelegate(sharedAs<UIScrollViewDelegate>());
    previewImage_ = UIView::make<UIImageView>(CGRect{0, 0, screenWidth(), screenHeight()});
    previewImage_->tag = kPreviewImageTag;
    previewImage_->contentMode = UIViewContentModeScaleAspectFit;
    auto picture = UIImage::imageWithContentsOfFile(entry.fileName);
    previewImage_->setImage(picture);
    if (picture) previewView->setContentSize(picture->size());
    previewView->addSubview(previewImage_);
    // The screen owns the preview and the preview owns the recogniser, so a strong pointer to the
    // screen here would close a cycle.
    std::weak_ptr<AskQuestionViewController> weak = sharedAs<AskQuestionViewController>();
    previewView->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &AskQuestionViewController::removeScrollView)));
    window->addSubview(previewView);
}

std::shared_ptr<UIView> AskQuestionViewController::viewForZoomingInScrollView(UIScrollView& scrollView)
{
    // A null answer means that the scroll view does not zoom.
    return scrollView.tag == kPreviewTag ? previewImage_ : nullptr;
}

// Hides the preview at once and removes it from the window a second later. The member is cleared
// straight away, so a new preview can open meanwhile and a second call does nothing. The delayed
// call is bound to the view and not to the screen, so it still applies if the form closes within
// that second.
void AskQuestionViewController::removeScrollView()
{
    if (!previewView) return;
    previewView->setHidden(true);
    std::weak_ptr<UIScrollView> shown = previewView;
    nw::RunLoop::main().schedule(kPreviewRemoval, nw::weakCall(shown, &UIScrollView::removeFromSuperview));
    previewView.reset();
}

// ---- photos and recordings

void AskQuestionViewController::imageMedia()
{
    normlFrame();
    nw::reports::showPhotoSourceSheet(*this, sharedAs<UIActionSheetDelegate>());
}

// The choice is passed on by the button's title and not by its index, so it does not depend on the
// order of the sheet's buttons.
void AskQuestionViewController::clickedButtonAtIndex(UIActionSheet& sheet, long index)
{
    nw::reports::presentPickerForChoice(*this, sheet.buttonTitleAtIndex(index),
                                        sharedAs<UIImagePickerControllerDelegate>(), true);
}

void AskQuestionViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                              const nw::ImagePickerInfo& info)
{
    // The picture as edited in the picker wins over the unedited one. With neither, `image` is
    // null, the picker still closes and addPicture ignores the call.
    const auto& chosen = info.editedImage ? info.editedImage : info.originalImage;
    auto image = chosen ? UIImage::imageWithContentsOfFile(chosen->file.string()) : nullptr;
    picker.dismissViewControllerAnimated(true);
    addPicture(image);
}

void AskQuestionViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

// Stores the picture as a PNG of its own in the picture folder and lists it only once the file is
// written. If encoding or writing fails, the list stays as it was and no message appears.
void AskQuestionViewController::addPicture(const std::shared_ptr<UIImage>& image)
{
    if (!image) return;
    const std::string path = nw::questions::freePhotoPath(nw::questions::pictureFolder(), nw::questions::photoStamp());
    const std::string png = UIImagePNGRepresentation(image);
    // The span only points into `png`, which must therefore live until the write has ended.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    if (png.empty() || !nw::writeFileAtomically(path, bytes)) return;
    mediaArray.push_back({path, nw::questions::kPhotoKind, std::nullopt});
    myTableView->reloadData();
}

// Lays the recorder over the whole window after closing the keyboard; the result comes back
// through finishedRecoderFilePath.
void AskQuestionViewController::audioMedia()
{
    normlFrame();
    auto window = UIWindow::keyWindow();
    if (!window) return;
    auto recorder = UIView::make<TQRecoderView>(window->bounds());
    recorder->delegate = sharedAs<TQRecoderViewDelegate>();
    window->addSubview(recorder);
}

// Lists the recording under the path it was given, without copying the file, so deleting the row
// later deletes the recorder's file itself. A recording that was not chosen, or that has no path,
// changes nothing.
void AskQuestionViewController::finishedRecoderFilePath(const std::optional<std::string>& path, bool choosed)
{
    if (!choosed || !path) return;
    mediaArray.push_back({*path, nw::questions::kVoiceKind, std::nullopt});
    remindBtn->setHidden(true);
    myTableView->reloadData();
}

void AskQuestionViewController::deleteOneMedia(const std::shared_ptr<UIButton>& button)
{
    // During a send the upload works from a copy of the list that names these files, so none may
    // be removed under it.
    if (sending || !button) return;
    // Climbs from the button to the cell around it, however many views lie between. If there is no
    // cell, or the table no longer shows it, `found` is empty and nothing is deleted.
    std::shared_ptr<UIView> view = button;
    while (view && !std::dynamic_pointer_cast<UITableViewCell>(view)) view = view->superview();
    auto found = view ? myTableView->indexPathForCell(std::static_pointer_cast<UITableViewCell>(view)) : std::nullopt;
    if (!found || found->row < 0 || static_cast<std::size_t>(found->row) >= mediaArray.size()) return;
    const auto at = mediaArray.begin() + found->row;
    // The file goes first because `at` is no longer valid after the erase.
    NSFileManager::defaultManager().removeItemAtPath(at->fileName);
    mediaArray.erase(at);
    myTableView->reloadData();
}

// ---- keyboard

void AskQuestionViewController::textFieldDidBeginEditing(UITextField& textField)
{
    // The name and phone inputs sit low in the form and are scrolled up, clear of the keyboard;
    // the title stays where it is. With unscaled values and no attachments the name box lies at
    // 363 + 10 = 373, so an offset of 300 shows it 73 below the table's top.
    if (&textField == nameField.get())
        myTableView->setContentOffset(CGPoint{0, 300}, true);
    else if (&textField == phoneField.get())
        myTableView->setContentOffset(CGPoint{0, 340}, true);
}

bool AskQuestionViewController::textFieldShouldReturn(UITextField&)
{
    normlFrame();
    return true;
}

void AskQuestionViewController::textViewDidBeginEditing(UITextView&)
{
    // With unscaled values the text box starts at 213, so this offset also brings it to 73 below
    // the table's top.
    myTableView->setContentOffset(CGPoint{0, 140}, true);
}

// Ends editing whichever input has the keyboard, as resigning does nothing for the others, and
// scrolls the form back to its top. The pointers are not checked, so all inputs must have been
// created.
void AskQuestionViewController::normlFrame()
{
    for (const auto& field : {titleField, nameField, phoneField}) field->resignFirstResponder();
    contentTextView->resignFirstResponder();
    myTableView->setContentOffset(CGPoint{0, 0}, true);
}

// ---- pickers and links

void AskQuestionViewController::pickField(long type)
{
    auto picker = UIViewController::make<ClsaaViewController>();
    picker->type = type;
    std::weak_ptr<AskQuestionViewController> weak = sharedAs<AskQuestionViewController>();
    // The picker keeps this block, so it holds the form weakly and does nothing if the form has
    // gone.
    picker->block = [weak, type](const Json& record) {
        auto self = weak.lock();
        if (!self) return;
        if (type == 1)
            self->ID2 = textOf(record, "cid");
        else
            self->ID1 = textOf(record, "fieldid");
        self->setPickerTitle(type == 1 ? kClassTag : kFieldTag, textOf(record, "classname"));
    };
    nw::questions::pushScreen(*this, picker);
}

// One pick fills two ids: ID3 the institution and ID4 the class it was found under. The button
// then shows both names joined by "•", and that text is also the picker's title the next time it
// opens.
void AskQuestionViewController::pickDepartment()
{
    auto picker = UIViewController::make<SelectFieldViewController>();
    picker->strNavTitle = departmentButton->currentTitle();
    std::weak_ptr<AskQuestionViewController> weak = sharedAs<AskQuestionViewController>();
    picker->block = [weak](const Json& institution, const Json& classRecord) {
        auto self = weak.lock();
        if (!self) return;
        self->ID3 = textOf(institution, "id");
        self->ID4 = textOf(classRecord, "cid");
        self->setPickerTitle(kDepartmentTag, textOf(classRecord, "classname") + "•" + textOf(institution, "name"));
    };
    nw::questions::pushScreen(*this, picker);
}

// Uses the same picker as pickDepartment but takes only the institution: ID3 and the button's text
// change, while ID4 stays as it is.
void AskQuestionViewController::find()
{
    auto picker = UIViewController::make<SelectFieldViewController>();
    picker->strNavTitle = kFindTitle;
    std::weak_ptr<AskQuestionViewController> weak = sharedAs<AskQuestionViewController>();
    picker->block = [weak](const Json& institution, const Json&) {
        auto self = weak.lock();
        if (!self) return;
        self->ID3 = textOf(institution, "id");
        self->setPickerTitle(kDepartmentTag, textOf(institution, "name"));
    };
    nw::questions::pushScreen(*this, picker);
}

void AskQuestionViewController::agreeBtnClick() { agreeBtn->setSelected(!agreeBtn->selected()); }

void AskQuestionViewController::remindBtnClick()
{
    nw::questions::pushScreen(*this, UIViewController::make<RQRequestRuleVC>());
}

// ---- sending

nw::questions::QuestionFields AskQuestionViewController::fields() const
{
    // The values are matched to QuestionFields by position, and they start with the phone, not in
    // the order of the form. Keep both orders in step, since two swapped texts would still
    // compile.
    return {phoneField->text(),  nameField->text(), titleField->text(), contentTextView->text(), ID1, ID2, ID3, ID4,
            agreeBtn->selected()};
}

// Checks first and locks afterwards: `sending` is set only when the form is complete and a member
// is signed in, so the early returns leave the button usable.
void AskQuestionViewController::submit()
{
    if (sending) return;
    normlFrame();
    // The texts are read once, and this copy is checked and later sent, so typing during the
    // upload does not change the question.
    const auto typed = fields();
    if (auto failure = nw::questions::firstFailure(typed)) {
        TQTool::showAlert(*failure);
        return;
    }
    // The question carries the member's id: a guest signs in first and sends again.
    if (memberIdOrEmpty().empty()) {
        nw::questions::pushScreen(*this, nw::LoginScreen::make());
        return;
    }
    sending = true;
    imageArray.clear();
    audioArray.clear();
    TQTool::showHud(view(), kUploading, true);
    std::weak_ptr<AskQuestionViewController> weak = sharedAs<AskQuestionViewController>();
    // The upload runs off the main queue so the interface keeps responding. It gets a copy of the
    // list and only a weak pointer, so it neither shares `mediaArray` across threads nor keeps the
    // form alive.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, media = mediaArray, typed] {
        // Reports a message from the upload's thread, so it must change to the main queue before
        // touching the interface. It leaves `sending` set; uploadEnded and questionAnswered clear
        // it.
        auto refused = [weak](const std::string& message) {
            dispatch_async(dispatch_get_main_queue(), [weak, message] {
                auto self = weak.lock();
                if (!self) return;
                TQTool::hideHud(self->view(), true);
                TQTool::showAlert(message);
            });
        };
        auto result = nw::questions::uploadAttachments(media, refused);
        dispatch_async(dispatch_get_main_queue(),
                       nw::weakCall(weak, &AskQuestionViewController::uploadEnded, result, typed));
    });
}

// Matches results to entries by file name and not by index, because photos can still be added
// while the upload runs: if the list grew from [a] to [a, b], only a receives a path. Paths are
// stored before the failure check, so files that did get through keep theirs when another one
// fails.
void AskQuestionViewController::uploadEnded(const nw::questions::UploadResult& result,
                                            const nw::questions::QuestionFields& sent)
{
    // Entries keep the server paths they got, so a later send does not upload them again.
    for (auto& entry : mediaArray)
        for (const auto& done : result.media)
            if (done.fileName == entry.fileName && done.serverPath) entry.serverPath = done.serverPath;
    imageArray = result.images;
    audioArray = result.audios;
    if (!result.failure.empty()) {
        // Releases the lock so the member can submit again; texts, picks and attachments are all
        // still in place.
        sending = false;
        TQTool::hideHud(view(), true);
        TQTool::showAlert(result.failure);
        return;
    }
    std::weak_ptr<AskQuestionViewController> weak = sharedAs<AskQuestionViewController>();
    // The texts are those taken by submit, while the member's id is read again now. `sending`
    // stays set until the reply arrives.
    TQHTTPRequest::post(nw::questions::questionParameters(sent, memberIdOrEmpty(), result),
                        "set.institutions.questionadd", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (auto self = weak.lock()) self->questionAnswered(reply, error.has_value());
                        });
}

// Ends the send in one of three ways: an error or a reply that checkData rejects gives the failure
// toast, a "state" other than 1 the refusal text, and 1 closes the form. In the first two the form
// stays filled in, and since `sending` is cleared first it can be sent again.
void AskQuestionViewController::questionAnswered(const Json& reply, bool failed)
{
    sending = false;
    TQTool::hideHud(view(), true);
    if (failed || !TQTool::checkData(reply)) return failedToast(view());
    const Json first = recordAt(reply["data"], 0);
    if (nw::integerValue(nw::objectForKey(first, "state")) != 1) return toast(view(), kQuestionRefused);
    // Shown on the window because the form's own view is about to leave the screen.
    toast(UIWindow::keyWindow(), textOf(first, "msg"));
    // The pop lets the form go; it stays alive until its block has run.
    const auto keep = sharedAs<AskQuestionViewController>();
    // The block runs after the pop has started, and also when there is no navigation controller to
    // pop from.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    if (block) block();
}
