/*
 * Collects a score, a text and pictures for each goods of an order and sends them in two stages.
 * Star row, text view and photo strip report into `reviews`, and the table is filled from there,
 * so `reviews` and not the cells holds the form's state. On submit the pictures are uploaded on a
 * background queue, then sendReviews() posts the reviews from the main queue and counts the
 * replies. setModel() has to come before the table is first shown, because it sizes the list that
 * the sections are built from.
 */
#include "mall/catalogue/reviews/wm_discuss_view_controller.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "api/requests/w_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/reviews/picture_source.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::mall;

namespace {

// The tag carries the section: the text view of section 3 is 1003 and its star row 2003. The two
// ranges stay apart for orders of up to 1000 goods.
constexpr long kTextTagBase = 1000, kStarTagBase = 2000;
constexpr CGFloat kFooterHeight = 120;
constexpr double kJpegQuality = 0.6, kPopDelay = 1.0;
constexpr const char* kNeedText = "请输入评价内容";
constexpr const char* kUploading = "上传中";
constexpr const char* kUploadFailed = "上传图片失败";
constexpr const char* kReviewed = "评论成功";

// The strip of one goods: reports its add button and deletions with its section.
class ReviewPhotoDelegate : public HHPhotoDelegate {
public:
    // Held weakly because the form owns the table and its cells, and a cell owns this listener; a
    // strong pointer would keep the form alive for good.
    ReviewPhotoDelegate(std::weak_ptr<WMDiscussViewController> form, long section) : form_(form), section_(section) {}
    void photoAddImage() override
    {
        if (auto form = form_.lock()) form->photoAddImage(section_);
    }
    // `photos` is the list left after the deletion and replaces the stored one whole, so the index
    // of the deleted picture is not needed.
    void delateImages(const std::vector<std::shared_ptr<UIImage>>& photos, long) override
    {
        if (auto form = form_.lock()) form->delateImages(section_, photos);
    }

private:
    std::weak_ptr<WMDiscussViewController> form_;
    long section_;
};

// The review text of one goods: every change goes to the form at once, so the text outlives its
// row when the row scrolls away.
class ReviewTextDelegate : public UITextViewDelegate {
public:
    ReviewTextDelegate(std::weak_ptr<WMDiscussViewController> form, std::size_t section)
        : form_(form), section_(section)
    {}
    void textViewDidChange(UITextView& textView) override
    {
        auto form = form_.lock();
        // The bounds check matters because setModel() can replace `reviews` with a shorter list
        // while this listener still exists.
        if (form && section_ < form->reviews.size()) form->reviews[section_].text = textView.text();
    }

private:
    std::weak_ptr<WMDiscussViewController> form_;
    std::size_t section_;
};

// The cell holds the listener so that it lives as long as the strip that reports to it.
class ReviewPhotoCell : public UITableViewCell {
public:
    std::shared_ptr<HHPhotoView> photoView;
    std::shared_ptr<ReviewPhotoDelegate> listener;
};

// Upload and review replies both carry their result in the first element of "data". A missing,
// empty or non-array "data" gives a null Json, so front() is never called on an empty array.
Json firstRow(const Json& reply)
{
    const Json data = fieldOf(reply, "data");
    return data.is_array() && !data.empty() ? data.front() : Json();
}

}  // namespace

// Position i means the same goods in "ordergoods", `reviews` and `textListeners_`, so the three
// are reset together. Whatever was entered for an earlier order is dropped. The listeners start as
// null and are made when their row is first asked for.
void WMDiscussViewController::setModel(const Json& order)
{
    Model = order;
    reviews.assign(goods().size(), GoodsReview{});
    textListeners_.assign(reviews.size(), nullptr);
}

// Parsed afresh from Model on each call and returned as a copy, so callers that loop take it once.
// An order without a list of goods gives an empty vector, and the form then has no sections.
std::vector<Json> WMDiscussViewController::goods() const
{
    const Json list = fieldOf(Model, "ordergoods");
    return list.is_array() ? list.get<std::vector<Json>>() : std::vector<Json>{};
}

// ---- UIViewController

void WMDiscussViewController::initViews()
{
    BaseTableViewController::initViews();
    makeFooter();
    tableViewDefault->setTableFooterView(footView);
    CGRect frame = tableViewDefault->frame();
    frame.size.height = screenH() - kBar - 60;
    tableViewDefault->setFrame(frame);
    // Matches the anonymous button, which makeFooter() has just created unselected.
    anonymity = "0";
}

void WMDiscussViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    btnLeft->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    btnLeft->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    labelTitle->setText("评价");
    view()->setBackgroundColor(UIColor::whiteColor());
}

void WMDiscussViewController::makeFooter()
{
    // The footer as its interface file lays it out: the anonymous switch over the submit button.
    const CGFloat w = screenW();
    footView = UIView::make(CGRectMake(0, 0, w, kFooterHeight));
    btnAnonymous = UIButton::buttonWithType(UIButtonTypeCustom);
    btnAnonymous->setFrame(CGRectMake(15, 10, 120, 30));
    btnAnonymous->setImage(UIImage::imageNamed("change_no"), UIControlStateNormal);
    btnAnonymous->setImage(UIImage::imageNamed("change_yes"), UIControlStateSelected);
    btnAnonymous->setTitle(" 匿名评价", UIControlStateNormal);
    btnAnonymous->setTitleColor(hex(kBodyText), UIControlStateNormal);
    btnAnonymous->titleLabel()->font = plusFont(16, 14);
    onTouchUp(btnAnonymous, sharedAs<WMDiscussViewController>(), "btnClickedForAnonymous:",
              [](WMDiscussViewController& self, const auto&) { self.btnClickedForAnonymous(); });
    footView->addSubview(btnAnonymous);
    btnSure = UIButton::buttonWithType(UIButtonTypeCustom);
    btnSure->setFrame(CGRectMake(15, 55, w - 30, 44));
    btnSure->setBackgroundColor(hex(kMallRed));
    btnSure->setTitle("提交评价", UIControlStateNormal);
    btnSure->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnSure->layer()->cornerRadius = 4;
    onTouchUp(btnSure, sharedAs<WMDiscussViewController>(), "btnClickedForDisscuss:",
              [](WMDiscussViewController& self, const auto&) { self.btnClickedForDisscuss(); });
    footView->addSubview(btnSure);
}

// ---- the table

long WMDiscussViewController::numberOfSectionsInTableView(UITableView&) { return static_cast<long>(reviews.size()); }

// Row 0 is the goods row, row 1 its photo strip.
long WMDiscussViewController::numberOfRowsInSection(UITableView&, long) { return 2; }

// Both kinds of row use an identifier that ends in the section number, such as "Photos2", so a
// reused cell comes back to the section it was made for. The photo cell depends on this: its
// listener gets the section once, at creation, and is not changed on reuse.
std::shared_ptr<UITableViewCell> WMDiscussViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                const NSIndexPath& indexPath)
{
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (indexPath.row == 0) {
        // Each goods keeps a row of its own, so its text survives scrolling.
        const std::string identifier = std::string(WMDiscussCell::kIdentifier) + std::to_string(section);
        auto cell = tableView.dequeueOrMakeCell<WMDiscussCell>(identifier);
        cell->starView->delegate = sharedAs<WMStarViewDelegate>();
        cell->starView->tag = kStarTagBase + indexPath.section;
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->textView->tag = kTextTagBase + indexPath.section;
        if (section < textListeners_.size()) {
            // The form keeps the listener, so a cell made anew for this section gets the same one
            // again.
            if (!textListeners_[section])
                textListeners_[section] =
                    std::make_shared<ReviewTextDelegate>(sharedAs<WMDiscussViewController>(), section);
            cell->textView->setDelegate(textListeners_[section]);
        }
        // A reused or new cell may show old or blank content, so text and stars are set from
        // `reviews` each time. stol() gets a number here: the score starts as "5" and
        // selectIndex() writes it with to_string().
        if (section < reviews.size()) {
            cell->textView->setText(reviews[section].text);
            cell->starView->setStar(std::stol(reviews[section].score));
        }
        const auto list = goods();
        // Without a usable "goodsimg" the address is empty, and the placeholder's name is passed
        // along in either case.
        const Json picture = section < list.size() ? fieldOf(list[section], "goodsimg") : Json();
        nw::showWebPicture(cell->imgView, picture.is_string() ? picture.get<std::string>() : "", "img_moren_wuliu");
        return cell;
    }
    const std::string identifier = "Photos" + std::to_string(section);
    auto cell = std::dynamic_pointer_cast<ReviewPhotoCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    // Null when no cell with this identifier is waiting for reuse. The strip and its listener are
    // then built once and stay with the cell.
    if (!cell) {
        cell = UITableViewCell::withStyle<ReviewPhotoCell>(UITableViewCellStyleDefault, identifier);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        const CGFloat w = screenW();
        cell->photoView = UIView::make<HHPhotoView>(CGRectMake(0, 10, w, (w - 15) / 4 + 10));
        cell->photoView->tag = 1;
        cell->listener = std::make_shared<ReviewPhotoDelegate>(sharedAs<WMDiscussViewController>(), indexPath.section);
        cell->photoView->delegate = cell->listener;
        cell->contentView()->addSubview(cell->photoView);
    }
    if (section < reviews.size()) cell->photoView->addImage(reviews[section].pictures);
    return cell;
}

std::optional<CGFloat> WMDiscussViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // On a screen 375 points wide a photo row is (375 - 15) / 4 + 10 = 100 points high. The
    // strip's own height in cellForRowAtIndexPath() uses the same formula, so change both
    // together.
    return indexPath.row == 0 ? WMDiscussCell::kRowHeight : (screenW() - 15) / 4 + 10;
}

// ---- scores and pictures

void WMDiscussViewController::selectIndex(WMStarView& starView, long score)
{
    // Tag 2003 gives section 3. A tag below the base turns into a huge unsigned number, which the
    // bounds check rejects.
    const auto section = static_cast<std::size_t>(starView.tag - kStarTagBase);
    if (section < reviews.size()) reviews[section].score = std::to_string(score);
}

void WMDiscussViewController::photoAddImage(long section)
{
    // The action sheet and the picker answer later and do not say which goods they were opened
    // for, so the section is remembered here until didFinishPickingMediaWithInfo() reads it.
    pickingSection_ = section;
    askPictureSource(*this);
}

void WMDiscussViewController::clickedButtonAtIndex(UIActionSheet& sheet, long index)
{
    // The choice is passed on by the button's title, not its index.
    presentPictureSource(*this, sheet.buttonTitleAtIndex(index));
}

void WMDiscussViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                            const nw::ImagePickerInfo& info)
{
    // The picker is dismissed whether or not an image could be loaded; without one nothing is
    // added.
    auto image = info.originalImage ? UIImage::imageWithContentsOfFile(info.originalImage->file.string()) : nullptr;
    picker.dismissViewControllerAnimated(true);
    if (image) addPicture(pickingSection_, Unit::rotateImage(image));
}

void WMDiscussViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

void WMDiscussViewController::addPicture(long section, const std::shared_ptr<UIImage>& picture)
{
    const auto at = static_cast<std::size_t>(section);
    // The initial pickingSection_ of -1 becomes the largest unsigned value and is turned away here
    // too. A fifth picture is dropped silently.
    if (at >= reviews.size() || !picture || reviews[at].pictures.size() >= kMaxPictures) return;
    reviews[at].pictures.push_back(picture);
    // The rows are filled again from what the member entered.
    collectTexts();
    tableViewDefault->reloadData();
}

void WMDiscussViewController::delateImages(long section, const std::vector<std::shared_ptr<UIImage>>& photos)
{
    const auto at = static_cast<std::size_t>(section);
    // No reload here: the list comes from the strip itself, and only the stored copy has to
    // follow.
    if (at < reviews.size()) reviews[at].pictures = photos;
}

// ---- submitting

void WMDiscussViewController::btnClickedForAnonymous()
{
    btnAnonymous->setSelected(!btnAnonymous->selected());
    anonymity = btnAnonymous->selected() ? "1" : "0";
}

// Rows that are not in the view tree are not found by their tag and keep the text their listener
// stored. The cast skips any other kind of view that happens to carry the same tag.
void WMDiscussViewController::collectTexts()
{
    for (std::size_t i = 0; i < reviews.size(); ++i)
        if (auto text = std::dynamic_pointer_cast<CustomTextView>(view()->viewWithTag(kTextTagBase + long(i))))
            reviews[i].text = text->text();
}

void WMDiscussViewController::btnClickedForDisscuss()
{
    // Besides having nothing to send, an empty form must stop here because reviews[0] is read
    // below.
    if (reviews.empty()) return;
    collectTexts();
    // Only the first goods needs a text; the others are sent even when theirs is empty. On a retry
    // the check is skipped once the first review has been accepted.
    if (reviews[0].text.empty() && !reviews[0].accepted) {
        TQTool::showAlert(kNeedText);
        return;
    }
    TQTool::showHud(view(), kUploading, true);
    // The pictures go up one after another off the main thread; each goods gets its own paths. A
    // review the server already accepted is not sent again.
    std::vector<std::vector<std::string>> batches;
    // Accepted reviews still add an empty entry, so that batches[i] belongs to reviews[i]. With
    // three goods and the second one accepted, the result is {pictures, empty, pictures}.
    for (const auto& review : reviews) {
        std::vector<std::string> jpegs;
        if (!review.accepted)
            for (const auto& picture : review.pictures)
                jpegs.push_back(UIImageJPEGRepresentation(picture, kJpegQuality));
        batches.push_back(std::move(jpegs));
    }
    const std::string stamp = RQTool::creatTimeData();
    // The worker gets copies of the JPEG data and the stamp, and only a weak pointer to the form.
    // It neither reads `reviews` while the member edits it nor keeps a closed form alive.
    std::weak_ptr<WMDiscussViewController> weak = sharedAs<WMDiscussViewController>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, batches, stamp] {
        std::vector<std::string> paths;
        long failures = 0;
        for (const auto& jpegs : batches) {
            std::string joined;
            for (std::size_t i = 0; i < jpegs.size(); ++i) {
                char name[16];
                std::snprintf(name, sizeof name, ":%02d.png", static_cast<int>(i));
                const Json reply = TQHTTPRequset::setMallPictureAdd(
                    {{"picturename", stamp + name},
                     {"img", Json::binary(std::vector<std::uint8_t>(jpegs[i].begin(), jpegs[i].end()))}});
                const Json row = firstRow(reply);
                const Json path = fieldOf(row, "path");
                // A refused picture is counted and the loop goes on. Each accepted path is
                // followed by a comma, so "a" and "b" become "a,b,", and goods without pictures
                // get an empty string.
                if (integerOf(fieldOf(row, "state")) == 1 && path.is_string())
                    joined += path.get<std::string>() + ",";
                else
                    ++failures;
            }
            paths.push_back(std::move(joined));
        }
        // Views and form state are touched on the main queue only. If the form is gone by now, no
        // review is sent; if some pictures failed, the reviews still go out with the paths that
        // succeeded.
        dispatch_async(dispatch_get_main_queue(), [weak, paths, failures] {
            auto self = weak.lock();
            if (!self) return;
            if (failures > 0) nw::makeToast(self->view(), kUploadFailed, kToastSeconds, nw::ToastPosition::center());
            self->sendReviews(paths);
        });
    });
}

// Posts one request for each review not yet accepted. The requests run independently, and
// whichever reply arrives last finishes the round.
void WMDiscussViewController::sendReviews(const std::vector<std::string>& picturePaths)
{
    const auto list = goods();
    const auto user = TQUser::sharedUser();
    waiting_ = 0;
    // The full count is taken before the first request goes out. Counting inside the sending loop
    // could let an early reply reach zero and end the round while others are still unsent. With
    // three goods, one of them accepted, it starts at 2.
    for (const auto& review : reviews)
        if (!review.accepted) ++waiting_;
    // Covers this round only: it starts true, and one failure makes it false until the next
    // submit.
    allAccepted_ = true;
    std::weak_ptr<WMDiscussViewController> weak = sharedAs<WMDiscussViewController>();
    for (std::size_t i = 0; i < reviews.size(); ++i) {
        if (reviews[i].accepted) continue;
        const Json parameters = {{"userid", storedUserId()},
                                 {"ordersid", fieldOf(Model, "ordersid")},
                                 {"siteid", kSiteId},
                                 {"fen", reviews[i].score},
                                 {"content", reviews[i].text},
                                 {"images", i < picturePaths.size() ? picturePaths[i] : ""},
                                 {"gid", integerOf(fieldOf(i < list.size() ? list[i] : Json(), "goodsid"))},
                                 {"ishowname", anonymity},
                                 {"realname", user ? user->Nolvet : ""}};
        WHTTPRequest::postParameters(
            parameters, "set.onlineshop.mycomment", [weak, i](const Json& reply, const auto& error) {
                auto self = weak.lock();
                if (!self) return;
                // The counter is unsigned, so the guard keeps it from wrapping round to a huge
                // value.
                if (self->waiting_ > 0) --self->waiting_;
                const Json row = firstRow(reply);
                // A review counts as accepted only when the request had no error, the reply passed
                // checkData() and its first row has state 1.
                const bool accepted = !error && TQTool::checkData(reply) && integerOf(fieldOf(row, "state")) == 1;
                if (accepted && i < self->reviews.size()) self->reviews[i].accepted = true;
                if (!accepted) self->allAccepted_ = false;
                // Reached when the reply itself was sound but its state was not 1. After a request
                // error this block shows nothing, though the review still counts as not accepted.
                if (!error && TQTool::checkData(reply) && !accepted) {
                    const Json message = fieldOf(row, "msg");
                    nw::makeToast(self->view(), message.is_string() ? message.get<std::string>() : "", kToastSeconds,
                                  nw::ToastPosition::center());
                }
                // Earlier replies stop here. The "上传中" notice therefore stays up until the last
                // answer, whatever order they come in.
                if (self->waiting_ > 0) return;
                TQTool::hideHud(self->view(), true);
                // The form stays open for another try, with the accepted flags already set.
                if (!self->allAccepted_) return;
                nw::makeToast(self->view(), kReviewed, kToastSeconds, nw::ToastPosition::center());
                // The member may leave the form during the delay. The weak pointer lets it be
                // released, and the timer then does nothing.
                std::weak_ptr<WMDiscussViewController> later = self;
                nw::RunLoop::main().schedule(kPopDelay, [later] {
                    if (auto form = later.lock()) form->successAfterPop();
                });
            });
    }
}

// Looks through the navigation stack from the bottom for the order list and drops everything above
// it, so the page that opened the form goes too. If the order list is not on the stack, the form
// stays where it is.
void WMDiscussViewController::successAfterPop()
{
    auto navigation = navigationController();
    if (!navigation) return;
    for (const auto& screen : navigation->viewControllers())
        if (nw::ScreenRegistry::classNameOf(screen) == "WMMyOrderViewController") {
            navigation->popToViewController(screen, true);
            return;
        }
}
