/*
 * Shows one official's header above a single table that switches between two lists, the résumé and
 * the news. `selectedType` picks the list the table reads, while each type keeps its own vector
 * and page counter, so switching back shows rows already loaded. A refresh, a load of more or a
 * tap on a header button with an empty list leads to `requestNetworkWithGoverOfficalType`, whose
 * reply fills the list it was asked for. Entries measure their text as they are made, and the
 * cells and row heights use those stored sizes.
 */
#include "government/hall/rq_governor_detail_vc.hpp"

#include "api/requests/h_http_request.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kOfficialBar = 64, kTitleFont = 17, kPositionsFont = 16;
// The news inset of 130 is the 10 points before the picture, its width of 100, the gap of 10 after
// it, and 10 at the right edge. The tall-title limit of 80 equals the picture's height.
constexpr CGFloat kPositionsInset = 90, kNewsTextInset = 130, kNewsMinimum = 100, kNewsTallTitle = 80;
constexpr const char* kDark = "#333333";
constexpr const char* kLight = "#bbbbbb";
constexpr const char* kBand = "#dedfe0";
constexpr long kOfficialPageSize = 10;
constexpr const char* kPictureSide = "120";

}  // namespace

// ---- entries

RQResumeModel RQResumeModel::fromDictionary(const Json& record)
{
    RQResumeModel model;
    model.governorid = textOf(record, "governorid");
    model.year = textOf(record, "year");
    model.month = textOf(record, "month");
    // Goes through the setter because the size and the row height are worked out there.
    model.setPositions(textOf(record, "positions"));
    return model;
}

// Keeps `positions`, `positionsF` and `cellHeight` in step; assigning `positions` directly would
// leave the row at its former height.
void RQResumeModel::setPositions(const std::string& text)
{
    positions = text;
    const CGFloat width = screenWidth() - kPositionsInset;
    positionsF = CGSize{width, Unit::heightWithString(text, UIFont::systemFontOfSize(kTitleFont), width)};
    // The cell starts the text 15 points down, so 25 leaves 10 below it: a text 40 high makes a
    // row of 65.
    cellHeight = positionsF.height + 25;
}

RQGovernorNewsM RQGovernorNewsM::fromDictionary(const Json& record)
{
    RQGovernorNewsM model;
    model.infoid = textOf(record, "infoid");
    model.createtime = textOf(record, "createtime");
    model.visitcount = textOf(record, "visitcount");
    model.indeximg = textOf(record, "indeximg");
    model.setTitle(textOf(record, "title"));
    return model;
}

// Sets the title together with its measured size and the row height, which the table and the cell
// read without measuring again.
void RQGovernorNewsM::setTitle(const std::string& text)
{
    title = text;
    const CGFloat width = screenWidth() - kNewsTextInset;
    titleF = CGSize{width, Unit::heightWithString(text, UIFont::systemFontOfSize(kTitleFont), width)};
    // A title 60 high fits beside the picture and the row stays at 100; one 90 high makes 110,
    // with 10 above and below. At exactly 80 both branches would give 100, so the height does not
    // jump at the limit.
    cellHeight = titleF.height > kNewsTallTitle ? titleF.height + 20 : kNewsMinimum;
}

// ---- RQGovernorResumeCell

std::shared_ptr<RQGovernorResumeCell> RQGovernorResumeCell::creatCellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQGovernorResumeCell>(kReuseIdentifier);
}

void RQGovernorResumeCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    // Touches pass the résumé rows by; `didSelectRowAtIndexPath` ignores this list as well.
    userInteractionEnabled = false;
    // Each label joins the content view as it is made, so the order of creation is also the
    // drawing order.
    auto label = [this](CGFloat size, const char* colour, NSTextAlignment alignment) {
        auto made = UIView::make<UILabel>();
        made->font = UIFont::systemFontOfSize(size);
        made->textColor = UIColor::colorWithHexString(colour);
        made->textAlignment = alignment;
        contentView()->addSubview(made);
        return made;
    };
    yearLab = label(12, kDark, NSTextAlignmentRight);
    monthLab = label(12, kLight, NSTextAlignmentRight);
    timeLine = UIView::make<UIView>();
    timeLine->setBackgroundColor(UIColor::colorWithHexString(kLight));
    // Added before the dot, so that the dot is drawn over the line.
    contentView()->addSubview(timeLine);
    dot = UIView::make<UIImageView>();
    dot->setImage(UIImage::imageNamed("kw_lvli"));
    dot->contentMode = UIViewContentModeScaleAspectFill;
    contentView()->addSubview(dot);
    positionsLab = label(kPositionsFont, kDark, NSTextAlignmentLeft);
    // Zero means no limit on lines, which the measured height counts on.
    positionsLab->numberOfLines = 0;
}

// Sets every frame and text on each call, since a reused cell still carries another entry's. The
// order matters: the month, the line and the dot are placed from the year label's frame, and the
// text from the line's.
void RQGovernorResumeCell::setModel(const RQResumeModel& model)
{
    yearLab->setFrame(CGRect{10, 15, 50, 18});
    yearLab->setText(model.year + "年");
    monthLab->setFrame(CGRect{10, CGRectGetMaxY(yearLab->frame()) - 3, 50, 18});
    monthLab->setText(model.month + "月");
    // As tall as the row and starting at its top, so the lines of neighbouring rows join into one.
    // Its x is 10 + 50 + 15 = 75.
    timeLine->setFrame(CGRect{CGRectGetMaxX(yearLab->frame()) + 15, 0, 1, model.cellHeight});
    dot->setFrame(CGRect{0, yearLab->frame().origin.y + 3, 13, 13});
    // Moves the dot sideways onto the line's middle, 75.5, and keeps the height set just above.
    dot->setCenter(CGPoint{CGRectGetMidX(timeLine->frame()), dot->center().y});
    positionsLab->setFrame(CGRect{CGRectGetMaxX(timeLine->frame()) + 15, yearLab->frame().origin.y,
                                  model.positionsF.width, model.positionsF.height});
    positionsLab->setText(model.positions);
}

// ---- RQGoverorNewsCell

std::shared_ptr<RQGoverorNewsCell> RQGoverorNewsCell::creatCellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQGoverorNewsCell>(kReuseIdentifier);
}

void RQGoverorNewsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    picture = UIView::make<UIImageView>();
    picture->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill can draw past the frame; without clipping a picture of other proportions would
    // spill over the title.
    picture->setClipsToBounds(true);
    contentView()->addSubview(picture);
    titleLab = UIView::make<UILabel>();
    titleLab->numberOfLines = 0;
    titleLab->font = UIFont::systemFontOfSize(kTitleFont);
    titleLab->textColor = UIColor::colorWithHexString(kDark);
    contentView()->addSubview(titleLab);
    // Loops over the addresses of the members, so that the new labels land in `dateLab` and
    // `visitLab` themselves.
    for (auto* label : {&dateLab, &visitLab}) {
        *label = UIView::make<UILabel>();
        (*label)->font = UIFont::systemFontOfSize(12);
        (*label)->textColor = UIColor::colorWithHexString(kLight);
        contentView()->addSubview(*label);
    }
    visitLab->textAlignment = NSTextAlignmentCenter;
    eye = UIView::make<UIImageView>();
    eye->setImage(UIImage::imageNamed("liulan"));
    eye->contentMode = UIViewContentModeScaleAspectFill;
    eye->setClipsToBounds(true);
    contentView()->addSubview(eye);
    band = UIView::make<UIView>();
    band->setBackgroundColor(UIColor::colorWithHexString(kBand));
    contentView()->addSubview(band);
}

void RQGoverorNewsCell::setModel(const RQGovernorNewsM& model)
{
    const CGFloat width = screenWidth();
    picture->setFrame(CGRect{10, 10, 100, 80});
    nw::showWebPicture(picture, model.indeximg, "list_default");
    titleLab->setFrame(CGRect{CGRectGetMaxX(picture->frame()) + 10, 10, model.titleF.width, model.titleF.height});
    titleLab->setText(model.title);
    // The date, the eye and the count share a line that ends level with the picture: the picture's
    // bottom is at 90, so the line runs from 70 to 90.
    const CGFloat lineY = CGRectGetMaxY(picture->frame()) - 20;
    dateLab->setFrame(CGRect{titleLab->frame().origin.x, lineY, 80, 20});
    // Keeps what stands before the first space, the day without the time. With no space, `find`
    // gives npos and the whole text stays; an empty text stays empty.
    dateLab->setText(model.createtime.substr(0, model.createtime.find(' ')));
    const std::string visits = model.visitcount.empty() ? "0" : model.visitcount;
    // Measured so that the count can end 10 points from the right edge: on a 375-wide screen a
    // count 30 wide starts at 335, and the eye to its left at 305.
    const CGFloat visitWidth = Unit::widthWithString(visits, visitLab->font);
    visitLab->setFrame(CGRect{width - 10 - visitWidth, lineY, visitWidth, 20});
    visitLab->setText(visits);
    eye->setFrame(CGRect{visitLab->frame().origin.x - 30, lineY, 20, 20});
    // Runs from 95 to 100, the last five points of a row of the minimum height.
    band->setFrame(CGRect{0, CGRectGetMaxY(picture->frame()) + 5, width, 5});
}

// ---- RQGovernorDetailVC

void RQGovernorDetailVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    leftBtn()->setHidden(false);
    leftBtn()->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    addBackEventTouch();
    // The opener may have set the official already; otherwise an empty one stands in, because the
    // header and each request read through this pointer.
    if (!officalModel) officalModel = std::make_shared<RQGoverOfficalModel>();
    pageIndex[kResume].restart();
    pageIndex[kNews].restart();

    const CGFloat width = screenWidth();
    myTableView =
        UITableView::withStyle(CGRect{0, kOfficialBar, width, screenHeight() - kOfficialBar}, UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setTableFooterView(UIView::make<UIView>());
    headerView = UIView::make<RQGoverOfficalHeader>(CGRect{0, 0, width, 200});
    headerView->delegate = sharedAs<RQGovernorDetailVC>();
    headerView->goverDetails = 1;
    headerView->setModel(officalModel, 1, selectedType);
    myTableView->setTableHeaderView(headerView);
    myTableView->setDataSource(sharedAs<RQGovernorDetailVC>());
    myTableView->setDelegate(sharedAs<RQGovernorDetailVC>());
    // Both refresh controls hang on the table this screen holds, so their actions keep the screen
    // weakly.
    std::weak_ptr<RQGovernorDetailVC> weak = sharedAs<RQGovernorDetailVC>();
    myTableView->setRefreshHeader(nw::RefreshComponent::withRefreshingTarget<nw::RefreshStateHeader>(
        shared_from_this(), "refreshDate", nw::weakCall(weak, &RQGovernorDetailVC::refreshDate)));
    myTableView->setRefreshFooter(nw::RefreshComponent::withRefreshingTarget<nw::RefreshBackStateFooter>(
        shared_from_this(), "loadData", nw::weakCall(weak, &RQGovernorDetailVC::loadData)));
    view()->addSubview(myTableView);
    // Comes last because it sets off the first load through `refreshDate`, whose reply works on
    // the table and both of its refresh controls.
    myTableView->refreshHeader()->beginRefreshing();
}

// Every type but `kResume` counts as news, as in the row methods below, while a reply goes to the
// news only for `kNews`. The two tests agree as long as these are the only two types.
long RQGovernorDetailVC::countOf(long type) const
{
    return static_cast<long>(type != kResume ? news.size() : resumes.size());
}

long RQGovernorDetailVC::numberOfRowsInSection(UITableView&, long) { return countOf(selectedType); }

std::shared_ptr<UITableViewCell> RQGovernorDetailVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (selectedType != kResume) {
        auto cell = RQGoverorNewsCell::creatCellWithTableView(tableView);
        // A row beyond the list gets a cell that is not filled, and `heightForRowAtIndexPath`
        // gives it height 0, so an index that no longer fits the list never reads past its end.
        if (row < news.size()) cell->setModel(news[row]);
        return cell;
    }
    auto cell = RQGovernorResumeCell::creatCellWithTableView(tableView);
    if (row < resumes.size()) cell->setModel(resumes[row]);
    return cell;
}

std::optional<CGFloat> RQGovernorDetailVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (selectedType != kResume) return row < news.size() ? news[row].cellHeight : 0;
    return row < resumes.size() ? resumes[row].cellHeight : 0;
}

void RQGovernorDetailVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Résumé entries have no page to open, and the bound is checked before `news[row]` is read
    // below.
    if (selectedType == kResume || row >= news.size()) return;
    auto page =
        nw::ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", nw::integerValue(news[row].infoid)}});
    auto navigation = navigationController();
    if (!page || !navigation) return;
    page->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(page, true);
}

void RQGovernorDetailVC::clickBtn(RQGoverOfficalHeader&, const std::shared_ptr<UIButton>& button)
{
    // The button's distance from `kResumeTag` is the type itself, so the header's tags must follow
    // the order of the type values. The result also indexes `pageIndex` and is sent to the server.
    selectedType = button->tag - RQGoverOfficalHeader::kResumeTag;
    // Only an empty list is asked for; a filled one appears as it was last loaded, until a pull
    // refreshes it. A list that came back empty is asked for again on the next tap.
    if (countOf(selectedType) == 0) {
        // The header already spinning for the other list starts nothing: ask for this one at once.
        auto header = myTableView->refreshHeader();
        if (header->isRefreshing())
            refreshDate();
        else
            header->beginRefreshing();
    }
    // Switches the rows at once, without waiting for a reply: the stored list appears, or no rows
    // while the first page is on its way.
    myTableView->reloadData();
}

void RQGovernorDetailVC::refreshDate() { requestNetworkWithGoverOfficalType(selectedType, false); }

void RQGovernorDetailVC::loadData() { requestNetworkWithGoverOfficalType(selectedType, true); }

void RQGovernorDetailVC::requestNetworkWithGoverOfficalType(long type, bool isLoadMore)
{
    // Taken by reference so that `restart` acts on the stored counter of this type; the other
    // list's paging is untouched.
    auto& counter = pageIndex[type];
    if (!isLoadMore) counter.restart();
    // The page number is fixed here and travels with the callback, so the reply is credited to the
    // page it was asked for even if the counter moves meanwhile.
    const long asked = isLoadMore ? counter.next() : counter.first();
    const Json parameters = {
        {"governorid", officalModel->governorid}, {"option", type},           {"pageIndex", asked},
        {"pageSize", kOfficialPageSize},          {"picwidth", kPictureSide}, {"picheight", kPictureSide}};
    std::weak_ptr<RQGovernorDetailVC> weak = sharedAs<RQGovernorDetailVC>();
    // The callback carries `type` instead of reading `selectedType`, because the user may switch
    // lists before the reply comes; it must still land in the list it belongs to.
    HHTTPRequest::postParameters(
        parameters, "get.institutions.governordetail",
        [weak, type, isLoadMore, asked](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            // Both controls are stopped whichever one started the request, and before the reply is
            // judged, so a failure leaves neither spinning.
            self->myTableView->refreshFooter()->endRefreshing();
            self->myTableView->refreshHeader()->endRefreshing();
            if (!isGoodList(reply, error)) return failedToast(self->view());
            // The entries lie one level down, in "infolist" of the first record of "data".
            // Dereferencing the found "data" relies on `isGoodList` having accepted the reply.
            const Json first = recordAt(*nw::objectForKey(reply, "data"), 0);
            const Json* found = nw::objectForKey(first, "infolist");
            // A missing or non-array "infolist" counts as an empty page: a refresh then empties
            // the list, and a load of more adds nothing.
            const Json entries = found && found->is_array() ? *found : Json::array();
            // Reached only after a good reply, so the counter is never told of a page that failed.
            self->pageIndex[type].arrived(asked);
            if (type == kNews) {
                // A refresh replaces the rows and a load of more appends to them. The clearing
                // waits until here so that a failed refresh keeps the old ones.
                if (!isLoadMore) self->news.clear();
                for (const auto& entry : entries) self->news.push_back(RQGovernorNewsM::fromDictionary(entry));
            } else {
                if (!isLoadMore) self->resumes.clear();
                for (const auto& entry : entries) self->resumes.push_back(RQResumeModel::fromDictionary(entry));
            }
            // Shows the list selected now, which need not be the one just filled; the new entries
            // then wait in their vector until their button is tapped.
            self->myTableView->reloadData();
            // Lay the rows out now: a list that came while the page was being pushed would otherwise
            // wait for the next scroll.
            self->myTableView->layoutIfNeeded();
        });
}
