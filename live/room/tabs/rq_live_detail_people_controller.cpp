/*
 * Pages a live's guests into a table and draws each as an optional picture over wrapped text. Both
 * refresh controls lead to one request method, whose accepted reply replaces or extends
 * modelsArray, moves offset, empties the height cache and reloads the table. The table then asks
 * for heights and cells by row index into modelsArray. Row height and cell layout are computed
 * separately, so both must go on using the same screen width, margins, font and picture test.
 */
#include "live/room/tabs/rq_live_detail_people_controller.hpp"

#include <cmath>

#include "api/requests/h_http_request.hpp"
#include "live/room/live_replies.hpp"
#include "live/views/speak_look.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kPeopleMargin = 10;
constexpr CGFloat kPeopleSide = 15;
constexpr const char* kPeoplePlaceholder = "banner_default";
constexpr const char* kPeopleBackground = "#f4f4f4";

UIColor peopleGrey(int level) { return UIColor::colorWithRed(level / 255.0, level / 255.0, level / 255.0, 1); }

// Used both for the cell's label and for measuring; a different font in either place would cut the
// text or leave a gap.
UIFont peopleFont() { return nw::live::fontByPhone(18, 16); }

// Measures with a throwaway label set up like the cell's own, wrapping without a line limit.
// Rounding up keeps the last line whole: 38.2 becomes 39. Empty text takes no height at all.
CGFloat textHeight(const std::string& text, CGFloat width)
{
    if (text.empty()) return 0;
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, width, 0));
    label->numberOfLines = 0;
    label->font = peopleFont();
    label->setText(text);
    return std::ceil(label->sizeThatFits(CGSizeMake(width, 100000)).height);
}

}  // namespace

// ---- the row

std::shared_ptr<RQLivePeopleDetailCell> RQLivePeopleDetailCell::cellWithTableView(UITableView& tableView)
{
    // The cast gives null both when no cell is waiting for reuse and when the waiting one is of
    // another type; either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<RQLivePeopleDetailCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) {
        cell = UITableViewCell::withStyle<RQLivePeopleDetailCell>(UITableViewCellStyleDefault, kIdentifier);
        cell->setBackgroundColor(peopleGrey(241));
    }
    return cell;
}

void RQLivePeopleDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setup();
}

void RQLivePeopleDetailCell::setup()
{
    topDetailView = nw::live::makePictureView();
    lineView = UIView::make<UIView>();
    lineView->setBackgroundColor(peopleGrey(215));
    detailLabel = UIView::make<UILabel>();
    detailLabel->numberOfLines = 0;
    detailLabel->textColor = UIColor::blackColor();
    detailLabel->font = peopleFont();
    contentView()->addSubview(topDetailView);
    contentView()->addSubview(detailLabel);
    // Added after the picture, so the line is drawn over the picture's lower edge.
    contentView()->addSubview(lineView);
    selectionStyle = UITableViewCellSelectionStyleNone;
}

CGFloat RQLivePeopleDetailCell::heightFor(const RQLivePeopleDetailModel& model, CGFloat width)
{
    // The text wraps between the side margins: on a 320 point screen it gets 290. A text 40 points
    // high makes a row of 240 with a picture and 60 without.
    const CGFloat text = textHeight(model.introduce, width - 2 * kPeopleSide);
    return (model.introimg.empty() ? 0 : kPictureHeight) + kPeopleMargin + text + kPeopleMargin;
}

void RQLivePeopleDetailCell::setModel(const std::shared_ptr<RQLivePeopleDetailModel>& model)
{
    model_ = model;
    const bool picture = model && !model->introimg.empty();
    // Set on every call because cells are reused: a guest without a picture must not show the
    // previous guest's.
    topDetailView->setHidden(!picture);
    detailLabel->setText(model ? model->introduce : "");
    if (picture) nw::showWebPicture(topDetailView, model->introimg, kPeoplePlaceholder);
    // The frames depend on the model, so a reused cell has to be laid out again.
    setNeedsLayout();
}

void RQLivePeopleDetailCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const bool picture = model_ && !model_->introimg.empty();
    const CGFloat pictureHeight = picture ? kPictureHeight : 0;
    topDetailView->setFrame(CGRectMake(0, 0, W, pictureHeight));
    const CGFloat top = pictureHeight + kPeopleMargin;
    const CGFloat width = W - 2 * kPeopleSide;
    detailLabel->setFrame(CGRectMake(kPeopleSide, top, width, textHeight(detailLabel->text(), width)));
    // With a picture, top is 190 and the line starts at 179.5, covering the picture's last half
    // point.
    lineView->setFrame(CGRectMake(0, top - kPeopleMargin - 0.5, W, 0.5));
}

// ---- the tab

void RQLiveDetailPeopleController::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(kPeopleBackground));
    modelsArray.clear();
    offset = 1;
    Numtable = 10;
    auto table = tableView();
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    // The controls belong to the table, which the controller holds; a strong reference in their
    // blocks would keep the controller alive in a cycle.
    std::weak_ptr<RQLiveDetailPeopleController> weak = sharedAs<RQLiveDetailPeopleController>();
    table->setRefreshFooter(nw::RefreshComponent::withRefreshingBlock<nw::RefreshBackStateFooter>(
        nw::weakCall(weak, &RQLiveDetailPeopleController::loadMoreData)));
    auto header = nw::RefreshComponent::withRefreshingBlock<nw::RefreshStateHeader>(
        nw::weakCall(weak, &RQLiveDetailPeopleController::loadNewData));
    table->setRefreshHeader(header);
    // Starts the first load, so liveID has to be set before the view loads, and the paging fields
    // above are reset first.
    header->beginRefreshing();
}

void RQLiveDetailPeopleController::loadNewData() { getLiveSpeakerIsAddData(false); }

void RQLiveDetailPeopleController::loadMoreData() { getLiveSpeakerIsAddData(true); }

void RQLiveDetailPeopleController::getLiveSpeakerIsAddData(bool more)
{
    // The page is worked out here but stored in offset only when accepted. From offset 1 a pull up
    // asks for page 2; if that fails, offset stays 1 and the next pull up asks for 2 again. An
    // accepted fresh load sets it back to 1.
    const std::int64_t page = more ? offset + 1 : 1;
    const Json parameters = {{"liveid", liveID}, {"mgrole", 2}, {"pageindex", page}, {"pagesize", Numtable}};
    std::weak_ptr<RQLiveDetailPeopleController> weak = sharedAs<RQLiveDetailPeopleController>();
    HHTTPRequest::postParameters(parameters, kCall, [weak, more, page](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (nw::live::accepted(reply, error)) {
            std::vector<std::shared_ptr<RQLivePeopleDetailModel>> records;
            for (const auto& record : reply["data"]) records.push_back(RQLivePeopleDetailModel::modelObjectWithDictionary(record));
            if (more) self->modelsArray.insert(self->modelsArray.end(), records.begin(), records.end());
            else self->modelsArray = std::move(records);
            self->offset = page;
            // Heights are kept by row number, not by guest, so they must go before the reload asks
            // for them; otherwise new guests would get the old rows' heights.
            self->heights_.clear();
            self->tableView()->reloadData();
        } else {
            NSLog("Guests: a page of live %s did not come", self->liveID.c_str());
        }
        // Runs after success and failure alike, or a control would go on spinning.
        auto table = self->tableView();
        for (const auto& control : {table->refreshHeader(), table->refreshFooter()})
            if (control && control->isRefreshing()) control->endRefreshing();
    });
}

long RQLiveDetailPeopleController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(modelsArray.size()); }

std::shared_ptr<UITableViewCell> RQLiveDetailPeopleController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath)
{
    auto cell = RQLivePeopleDetailCell::cellWithTableView(tableView);
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < modelsArray.size())
        cell->setModel(modelsArray[static_cast<std::size_t>(indexPath.row)]);
    cell->setBackgroundColor(peopleGrey(241));
    return cell;
}

std::optional<CGFloat> RQLiveDetailPeopleController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // A negative row counts as row 0, and a row past the end gets height 0 instead of reading
    // outside modelsArray.
    const auto row = static_cast<std::size_t>(std::max<long>(0, indexPath.row));
    if (row >= modelsArray.size()) return 0;
    auto found = heights_.find(row);
    if (found != heights_.end()) return found->second;
    const CGFloat height = RQLivePeopleDetailCell::heightFor(*modelsArray[row], UIScreen::mainScreen()->bounds().size.width);
    heights_[row] = height;
    return height;
}
