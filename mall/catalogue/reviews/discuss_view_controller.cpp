/*
 * Builds the review form as a table of two sections and posts the result. Scores, text and
 * pictures live in the page's own fields and the cells are made from them, so that a reload keeps
 * what the member has entered. The stars report through selectIndex, while a tap on the add slot
 * leads through clicked, choosePicture and the picker to addPicture, which stores a file and
 * reloads the table. sentInfo reads the same fields and, on an accepted reply, calls back.
 */
#include "mall/catalogue/reviews/discuss_view_controller.hpp"

#include <cmath>
#include <fstream>
#include <system_error>

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/groupbuy/group_buy_bar.hpp"
#include "mall/catalogue/groupbuy/group_buy_record.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/bars.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/done_toolbar.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

using namespace nw::mall;

namespace {

// A slot of 52 sits 9 below the top of its line of 70, which leaves another 9 under it. The lines
// drawn at y 43 and 99 are the last point of a star row and of the text row, so they have to move
// when kStarRow or kTextRow changes.
constexpr CGFloat kStarRow = 44, kTextRow = 100, kSlot = 52, kSlotRow = 70, kReviewFooterHeight = 15;
constexpr long kSlotsPerRow = 5;
constexpr const char* kFormLine = "#EEEEEE";
constexpr const char* kPlaceholder = "写点什么给小伙伴分享吧!";
constexpr const char* kReviewNeedText = "说几句吧！";
constexpr const char* kTakePhoto = "拍照";
constexpr const char* kFromAlbum = "从手机相册选择";

std::shared_ptr<UIView> formLine(CGFloat y)
{
    auto line = UIView::make(CGRectMake(0, y, screenW(), 1));
    line->setBackgroundColor(hex(kFormLine));
    return line;
}

// Gives null when "OrderItem" is not an array or is empty; sentInfo takes that null as the sign
// not to send.
Json firstProduct(const Json& order)
{
    const Json items = fieldOf(order, "OrderItem");
    return items.is_array() && !items.empty() ? items.front() : Json();
}

// A name of its own in the folder: the time of the pick, then a number when that is taken.
std::filesystem::path freshPictureName(const std::filesystem::path& folder)
{
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd-HH-mm-ss";
    const std::string stem = formatter.stringFromDate(NSDate::date());
    std::error_code error;
    auto path = folder / (stem + ".png");
    // With an error code, exists gives false when the check itself fails, so the loop ends instead
    // of throwing. A second picture stored within the same second ends in "-2.png", a third in
    // "-3.png".
    for (int n = 2; std::filesystem::exists(path, error); ++n)
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace

DiscussViewController::~DiscussViewController()
{
    // The pictures were only kept for this review.
    std::error_code error;
    // The error code form keeps a failed removal from throwing out of the destructor, which would
    // end the program, and the loop goes on to the next picture.
    for (const auto& picture : pictures) std::filesystem::remove(recordText(picture, "fileName"), error);
}

std::filesystem::path DiscussViewController::pictureFolder() { return nw::AppHome::caches() / "DXCaches" / "image"; }

// ---- UIViewController

void DiscussViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat w = screenW();
    bar = makeGroupBuyBar(sharedAs<UIViewController>());
    bar->titleLable->textColor = hex("#000000");
    bar->titleLable->setText("评价");
    bar->rightBtn->setFrame(CGRectMake(w - 54, 20, 44, 44));
    bar->rightBtn->setTitle("发表", UIControlStateNormal);
    bar->rightBtn->titleLabel()->font = UIFont::systemFontOfSize(15);
    bar->rightBtn->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    onTouchUp(bar->rightBtn, sharedAs<DiscussViewController>(), "sentInfo",
              [](DiscussViewController& self, auto) { self.sentInfo(); });
    view()->addSubview(bar);

    std::weak_ptr<DiscussViewController> weak = sharedAs<DiscussViewController>();
    // The page owns this toolbar, so its action holds the page weakly. A strong hold would form a
    // cycle, and the destructor that deletes the pictures would not run.
    keyboardBar = nw::doneToolbar(CGRectMake(0, 0, 320, 30), UIBarButtonItemStylePlain,
                                  nw::weakCall(weak, &DiscussViewController::normlFrame));

    table = UITableView::withStyle(CGRectMake(0, kBar, w, screenH() - kBar), UITableViewStylePlain);
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setDelegate(sharedAs<UITableViewDelegate>());
    table->setDataSource(sharedAs<UITableViewDataSource>());
    // The header takes the product's name once, here, so dataDic has to be filled before the view
    // loads.
    table->setTableHeaderView(makeHeader());
    view()->addSubview(table);
}

std::shared_ptr<UIView> DiscussViewController::makeHeader()
{
    const CGFloat w = screenW();
    auto header = UIView::make(CGRectMake(0, 0, w, 40));
    auto name = Unit::createLable(CGRectMake(10, 10, w, 20), recordText(firstProduct(dataDic), "ProductName"), 16);
    header->addSubview(name);
    auto line = UIView::make(CGRectMake(0, 39, w, 1));
    line->setBackgroundColor(hex(kFormLine));
    header->addSubview(line);
    return header;
}

// ---- the table

long DiscussViewController::numberOfSectionsInTableView(UITableView&) { return 2; }

// Folded, section 0 holds the total score and the text; unfolded, it holds four scores and the
// text. This count, the text row's index in cellForRowAtIndexPath and the heights all follow
// `expanded` and must change together.
long DiscussViewController::numberOfRowsInSection(UITableView&, long section)
{
    if (section == 1) return 1;
    return expanded ? 5 : 2;
}

std::shared_ptr<UITableViewCell> DiscussViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    if (indexPath.section == 1) return pictureCell(tableView);
    const long textRow = expanded ? 4 : 1;
    return indexPath.row == textRow ? textCell(tableView) : starCell(tableView, indexPath.row);
}

std::shared_ptr<UITableViewCell> DiscussViewController::starCell(UITableView& tableView, long row)
{
    // Each score row has an identifier of its own, so a reused cell already carries the right
    // title, tag and stars and goes back untouched. A shared identifier could bring the "口味" stars
    // back in the "服务" row.
    const std::string identifier = "cellID" + std::to_string(row);
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (cell) return cell;
    cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, identifier);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const char* titles[] = {"总评", "口味", "服务", "环境"};
    auto stars = StarView::make(CGRectMake(0, 2, screenW(), 40), row == 0);
    stars->setBackgroundColor(UIColor::whiteColor());
    stars->setTitle(titles[row]);
    // selectIndex turns the tag back into the row: 102 less 100 is 2, "服务".
    stars->tag = kTotalTag + row;
    stars->delegate = sharedAs<StarDelegate>();
    // The scores chosen so far stay lit when the rows are made anew.
    const std::string* scores[] = {&totalScore, &tasteScore, &serviceScore, &environmentScore};
    // The scores must stay strings of digits, because std::stol throws on text without a number. A
    // score of "3" lights the stars at 0, 1 and 2.
    const long lit = std::stol(*scores[row]);
    for (long i = 0; i < static_cast<long>(stars->arrays.size()); ++i) stars->arrays[i]->setSelected(i < lit);
    cell->contentView()->addSubview(stars);
    auto line = formLine(43);
    // Only the total and the last detail score have a line below them, so the unfolded details
    // read as one group.
    line->setHidden(!(row == 0 || row == 3));
    cell->contentView()->addSubview(line);
    return cell;
}

std::shared_ptr<UITableViewCell> DiscussViewController::textCell(UITableView&)
{
    // A new text view with each text row, holding what was typed before.
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "cellID");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // The typed text must be read before the next line replaces the view that holds it. This also
    // covers a row made again by scrolling, where no caller has filled savedText.
    if (textView) savedText = textView->text();
    textView = UIView::make<CustomTextView>(CGRectMake(5, 0, screenW() - 10, 99));
    textView->setFont(UIFont::systemFontOfSize(15));
    textView->setPlacehoder(kPlaceholder);
    textView->setText(savedText);
    textView->inputAccessoryView = keyboardBar;
    cell->contentView()->addSubview(textView);
    if (expanded) cell->contentView()->addSubview(formLine(99));
    return cell;
}

std::shared_ptr<UITableViewCell> DiscussViewController::pictureCell(UITableView&)
{
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "cell");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // Five slots leave six gaps, four between them and one at each side. On a width of 320, (320 -
    // 260) / 6 is 10, so the columns start at 10, 72, 134, 196 and 258.
    const CGFloat gap = (screenW() - kSlotsPerRow * kSlot) / 6;
    std::weak_ptr<DiscussViewController> weak = sharedAs<DiscussViewController>();
    for (std::size_t i = 0; i <= pictures.size(); ++i) {
        const long column = static_cast<long>(i) % kSlotsPerRow, line = static_cast<long>(i) / kSlotsPerRow;
        auto slot = UIView::make<UIImageView>(
            CGRectMake(gap + (kSlot + gap) * CGFloat(column), kSlotRow * CGFloat(line) + 9, kSlot, kSlot));
        slot->contentMode = UIViewContentModeScaleAspectFill;
        slot->setClipsToBounds(true);
        slot->setImage(i < pictures.size() ? UIImage::imageWithContentsOfFile(recordText(pictures[i], "fileName"))
                                           : UIImage::imageNamed("paizhao_btn"));
        const long tag = kSlotTagBase + static_cast<long>(i);
        slot->tag = tag;
        slot->userInteractionEnabled = true;
        // The tag is bound when the slot is made. As the add slot's tag moves with the number of
        // pictures, the row has to be made again after each added picture, which addPicture does
        // by reloading.
        slot->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            shared_from_this(), "clicked:", nw::weakCall(weak, &DiscussViewController::clicked, tag)));
        cell->contentView()->addSubview(slot);
    }
    return cell;
}

std::optional<CGFloat> DiscussViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // The add slot counts too: 4 pictures make 5 slots and a height of 70, 5 pictures make 6 slots
    // and 140. Without the cast to double, whole-number division would drop the started line
    // before ceil sees it.
    if (indexPath.section == 1) return std::ceil(static_cast<double>(pictures.size() + 1) / kSlotsPerRow) * kSlotRow;
    return indexPath.row == (expanded ? 4 : 1) ? kTextRow : kStarRow;
}

std::optional<CGFloat> DiscussViewController::heightForFooterInSection(UITableView&, long) { return kReviewFooterHeight; }

std::shared_ptr<UIView> DiscussViewController::viewForFooterInSection(UITableView&, long)
{
    auto footer = UIView::make(CGRectMake(0, 0, screenW(), kReviewFooterHeight));
    footer->setBackgroundColor(hex(kPageGrey));
    footer->addSubview(formLine(0));
    footer->addSubview(formLine(kReviewFooterHeight - 1));
    return footer;
}

void DiscussViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // A tap on a row ends editing even when it changes nothing else.
    view()->endEditing(true);
    if (indexPath.section != 0 || indexPath.row != 0 || expanded) return;
    // This has to be set before reloadData, because the row count, the cells and the heights read
    // it.
    expanded = true;
    savedText = currentText();
    tableView.reloadData();
}

// ---- scores and pictures

void DiscussViewController::selectIndex(StarView& stars, long count)
{
    // The order must match the arrays in starCell, since the tag less 100 picks the field. Tag 103
    // writes environmentScore, and a tag outside 100 to 103 is ignored.
    std::string* scores[] = {&totalScore, &tasteScore, &serviceScore, &environmentScore};
    const long index = stars.tag - kTotalTag;
    if (index >= 0 && index < 4) *scores[index] = std::to_string(count);
}

void DiscussViewController::clicked(long tag)
{
    // With 3 pictures only tag 1317 is the add slot; taps on 1314 to 1316 end here.
    if (tag != kSlotTagBase + static_cast<long>(pictures.size())) return;
    auto sheet = UIActionSheet::make("", nullptr, "取消", "", {kTakePhoto, kFromAlbum});
    std::weak_ptr<DiscussViewController> weak = sharedAs<DiscussViewController>();
    // The button's title is passed on instead of its index, so choosePicture does not depend on
    // the order of the buttons, and "取消" matches neither choice.
    sheet->onClick = [weak](UIActionSheet& shown, long index) {
        if (auto self = weak.lock()) self->choosePicture(shown.buttonTitleAtIndex(index));
    };
    sheet->showInView(view());
}

void DiscussViewController::choosePicture(const std::string& choice)
{
    const bool camera = UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera);
    auto picker = UIViewController::make<UIImagePickerController>();
    // "拍照" on a device without a camera reaches the last branch, and no picker is presented.
    if (camera && choice == kTakePhoto) {
        picker->sourceType = UIImagePickerControllerSourceTypeCamera;
    } else if (choice == kFromAlbum) {
        picker->sourceType = UIImagePickerControllerSourceTypeSavedPhotosAlbum;
        if (camera) picker->mediaTypes = {kUTTypeMovie, kUTTypeImage};
    } else {
        return;
    }
    picker->allowsEditing = true;
    picker->pickerDelegate = sharedAs<UIImagePickerControllerDelegate>();
    presentViewController(picker, true);
}

void DiscussViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const nw::ImagePickerInfo& info)
{
    // A pick without an original image, or with a file that gives no image, only closes the picker
    // and leaves the grid as it is.
    auto image = info.originalImage ? UIImage::imageWithContentsOfFile(info.originalImage->file.string()) : nullptr;
    picker.dismissViewControllerAnimated(true);
    if (image) addPicture(image);
}

void DiscussViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

void DiscussViewController::addPicture(const std::shared_ptr<UIImage>& picture)
{
    if (!picture) return;
    auto image = picture;
    const CGFloat width = screenW();
    // Only wider pictures are shrunk, to the width of the screen: 1280 on a screen of 320 gives a
    // factor of 0.25. Narrower ones keep their size.
    if (image->size().width > width) image = Unit::scaleImage(image, static_cast<float>(width / image->size().width));
    image = Unit::rotateImage(image);
    std::error_code error;
    // A failure is not checked here. Without the folder the stream below cannot open, and the
    // method returns at the check after the write.
    std::filesystem::create_directories(pictureFolder(), error);
    const auto path = freshPictureName(pictureFolder());
    const std::string bytes = UIImagePNGRepresentation(image);
    // The bytes go to a ".part" file first, so the final name does not appear while the picture is
    // still being written. The inner block closes the stream before the rename.
    const auto partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return;
    }
    std::filesystem::rename(partial, path, error);
    if (error) return;
    // The record comes last, so a failed rename leaves the grid unchanged. pictureCell and the
    // destructor both find the file by this path.
    pictures.push_back({{"fileName", path.string()}, {"mediaType", 0}});
    // The reload puts the add slot one place further on and makes a new text view, which starts
    // from the text saved here.
    savedText = currentText();
    table->reloadData();
}

// ---- the page's actions

std::string DiscussViewController::currentText() const { return textView ? textView->text() : savedText; }

void DiscussViewController::normlFrame() { view()->endEditing(true); }

void DiscussViewController::back()
{
    // Outside a navigation controller this does nothing.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DiscussViewController::sentInfo()
{
    // While no text row has been made yet, currentText falls back to savedText.
    const std::string text = currentText();
    if (text.empty()) {
        Unit::showAlert(kReviewNeedText);
        return;
    }
    const Json product = firstProduct(dataDic);
    // A review needs the product it is about.
    if (product.is_null()) return;
    // The order's number comes from the order record itself, the product's number and name from
    // its first item.
    const Json parameters = {{"subjectid", recordText(product, "ProductID")},
                             {"orderid", recordText(dataDic, "orderid")},
                             {"uid", storedUserId()},
                             {"title", recordText(product, "ProductName")},
                             {"content", text},
                             {"fen", totalScore}};
    // The reply may come after the page is gone. The weak pointer then ends the callback, and a
    // running request does not keep the page and its picture files alive.
    std::weak_ptr<DiscussViewController> weak = sharedAs<DiscussViewController>();
    TQHTTPRequest::post(parameters, "set.goodscomment.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            // The error and the form of the reply are checked before "data" is
                            // read.
                            if (!self || error || !TQTool::checkData(reply)) return;
                            const Json first = reply["data"].empty() ? Json() : reply["data"].front();
                            TQTool::showAlert(recordText(first, "msg"));
                            // The alert is asked for first, whatever the state. With a state other
                            // than 1 the page stays open with its text, so the member can send
                            // again.
                            if (integerOf(fieldOf(first, "state")) == 1) self->back();
                        });
}

namespace nw::mall {

void registerGroupBuyReviewScreen()
{
    ScreenRegistry::registerScreen(DiscussViewController::kClassName,
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       auto page = UIViewController::make<DiscussViewController>();
                                       page->hidesBottomBarWhenPushed = true;
                                       // value() works only on an object, so other arguments give
                                       // a page with its default fields.
                                       if (!arguments.is_object()) return page;
                                       const Json order = arguments.value("dataDic", Json());
                                       // A "dataDic" of another type leaves the empty object in
                                       // place; sentInfo then finds no product and sends nothing.
                                       if (order.is_object()) page->dataDic = order;
                                       page->discussState = integerOf(arguments.value("discussState", Json()));
                                       return page;
                                   });
}

}  // namespace nw::mall
