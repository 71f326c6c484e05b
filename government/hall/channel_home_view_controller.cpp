#include "government/hall/channel_home_view_controller.hpp"

#include <cmath>

#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/cells/hall_rows.hpp"
#include "government/hall/cells/institution_rows.hpp"
#include "government/hall/cells/is_affair_cell.hpp"
#include "government/hall/detail_channel_view_controller.hpp"
#include "government/hall/ding_yue_view_controller.hpp"
#include "government/hall/directory_support.hpp"
#include "government/hall/institution_columns.hpp"
#include "government/hall/rq_affair_order_vc.hpp"
#include "government/hall/rq_governor_detail_vc.hpp"
#include "government/hall/rq_insititution_detail_vc.hpp"
#include "government/hall/rq_top_detail_affair_vc.hpp"
#include "government/hall/top_detail_tab_view_controller.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

using namespace nw::government;

constexpr const char* kTabTitle = "政务";
constexpr const char* kColumnTitles[] = {"人事大厅", "政务资讯", "机构列表"};
constexpr const char* kQuestionsTitle = "投诉建议";
constexpr const char* kHomeTitleColour = "#333333";
constexpr const char* kPageBackground = "#f4f4f4";
constexpr const char* kHomeLineColour = "#EEEEEE";
constexpr const char* kHomeGrey = "#999999";
constexpr CGFloat kHomeBar = 64, kTabBar = 49, kColumnHeight = 40, kSpacer = 5, kNone = 0.001, kNoHeader = 0.01;
constexpr CGFloat kFloatingSide = 44, kFloatingRight = 64, kAskBottom = 110, kProgressBottom = 60;
constexpr CGFloat kQuestionsHeader = 35;
constexpr const char* kOfficialsPageSize = "10";
constexpr const char* kQuestionsPageSize = "20";
constexpr const char* kOfficialPictureSide = "120";

enum HallSection : long { kNewsSection = 0, kHotSection = 1, kQuestionSection = 2 };

void endPulls(const std::shared_ptr<UITableView>& table, bool header = true, bool footer = true)
{
    if (!table) return;
    if (auto control = table->refreshHeader(); control && header) control->endRefreshing();
    if (auto control = table->refreshFooter(); control && footer) control->endRefreshing();
}

}  // namespace

// ---- UIViewController

void ChannelHomeViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(kPageBackground));
    questionPage.restart();
    pageIndex.restart();
    RightPageIndex.restart();
    setUpNavBar();
    initMainUI();
    CreatQuestion();
    view()->addSubview(columnView);
}

void ChannelHomeViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void ChannelHomeViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void ChannelHomeViewController::setUpNavBar()
{
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, screenWidth(), kHomeBar});
    if (navBar->backgroudView) navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    if (navBar->titleLable) {
        navBar->titleLable->setHidden(false);
        navBar->titleLable->setText(kTabTitle);
        navBar->titleLable->textColor = UIColor::colorWithHexString(kHomeTitleColour);
    }
    if (navBar->rightBtn) {
        navBar->rightBtn->setHidden(false);
        navBar->rightBtn->setImage(UIImage::imageNamed("top_yiding"), UIControlStateNormal);
        std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
        navBar->rightBtn->addTarget(nullptr, "dingyueNew", nw::weakCall(weak, &ChannelHomeViewController::dingyueNew),
                                    UIControlEventTouchUpInside);
    }
    view()->addSubview(navBar);
}

CGFloat ChannelHomeViewController::pagerHeight() const { return screenHeight() - kHomeBar - kTabBar; }

std::shared_ptr<UITableView> ChannelHomeViewController::makeTable(CGRect frame, UITableViewStyle style, long tag)
{
    auto table = UITableView::withStyle(frame, style);
    table->tag = tag;
    table->setDataSource(sharedAs<ChannelHomeViewController>());
    table->setDelegate(sharedAs<ChannelHomeViewController>());
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    bgScrollerView->addSubview(table);
    return table;
}

void ChannelHomeViewController::attachGifPulls(const std::shared_ptr<UITableView>& table, long tag)
{
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    auto& provider = QJRefreshProvider::sharedInstance();
    auto header = provider.headerGifWithTarget(
        shared_from_this(), "refreshAction:", nw::weakCall(weak, &ChannelHomeViewController::refreshAction, tag));
    header->tag = tag;
    table->setRefreshHeader(header);
    auto footer = provider.footerGifWithTarget(
        shared_from_this(), "loadMoreAction:", nw::weakCall(weak, &ChannelHomeViewController::loadMoreAction, tag));
    footer->tag = tag;
    table->setRefreshFooter(footer);
}

void ChannelHomeViewController::initMainUI()
{
    const CGFloat width = screenWidth();
    std::vector<std::string> titles(std::begin(kColumnTitles), std::end(kColumnTitles));
    columnView = RQAffairColumnView::make(CGRect{0, kHomeBar + 1, width, kColumnHeight}, titles);
    columnView->delegate = sharedAs<ChannelHomeViewController>();

    bgScrollerView = UIView::make<UIScrollView>(CGRect{0, kHomeBar, width, pagerHeight()});
    bgScrollerView->pagingEnabled = true;
    bgScrollerView->showsHorizontalScrollIndicator = false;
    bgScrollerView->bounces = false;
    bgScrollerView->setDelegate(sharedAs<ChannelHomeViewController>());
    bgScrollerView->setContentSize(CGSize{3 * width, 0});
    view()->addSubview(bgScrollerView);

    const CGFloat tableHeight = pagerHeight() - kColumnHeight;
    for (long page : {0L, 1L}) {
        auto table = makeTable(CGRect{page * width, kColumnHeight, width, tableHeight}, UITableViewStyleGrouped,
                               kOfficialsTag + page);
        table->setBackgroundColor(UIColor::colorWithHexString(kPageBackground));
        table->setTableFooterView(UIView::make<UIView>(CGRect{0, 0, width, kNone}));
        // The hall's last rows scroll clear of the floating ask and progress buttons, so that no
        // row's state tag has to stay under them.
        if (page == 1) table->setContentInset(UIEdgeInsets{0, 0, kAskBottom + kSpacer, 0});
        attachGifPulls(table, kOfficialsTag + page);
        (page == 0 ? officialsTable : hallTable) = table;
    }

    leftTabView = makeTable(CGRect{2 * width, kColumnHeight, width / 4, tableHeight}, UITableViewStylePlain, kClassTag);
    leftTabView->setBackgroundColor(UIColor::colorWithHexString(kPageBackground));
    leftTabView->showsVerticalScrollIndicator = false;
    attachGifPulls(leftTabView, kClassTag);

    rightTabView = makeTable(CGRect{2 * width + width / 4 + 1, kColumnHeight, 3 * width / 4, tableHeight},
                             UITableViewStylePlain, kInstitutionTag);
    rightTabView->showsVerticalScrollIndicator = false;
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    rightTabView->setRefreshHeader(nw::RefreshComponent::withRefreshingTarget<nw::RefreshStateHeader>(
        shared_from_this(), "refreshRightTable", nw::weakCall(weak, &ChannelHomeViewController::refreshRightTable)));
    rightTabView->setRefreshFooter(nw::RefreshComponent::withRefreshingTarget<nw::RefreshBackStateFooter>(
        shared_from_this(), "loadMoreRightTable", nw::weakCall(weak, &ChannelHomeViewController::loadMoreRightTable)));

    if (auto header = officialsTable->refreshHeader()) header->beginRefreshing();
    refershData();
}

void ChannelHomeViewController::CreatQuestion()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    auto make = [&](CGFloat bottom, const char* picture, long tag, void (ChannelHomeViewController::*action)()) {
        auto button =
            makeFloatingButton(*view(), UIButtonTypeSystem,
                               CGRect{width - kFloatingRight, height - bottom - kTabBar, kFloatingSide, kFloatingSide},
                               picture, nw::weakCall(weak, action));
        button->tag = tag;
        return button;
    };
    askButton = make(kAskBottom, "kw_fabiao", kAskTag, &ChannelHomeViewController::askQuestion);
    progressButton = make(kProgressBottom, "kw_huifu", kProgressTag, &ChannelHomeViewController::replyProgress);
}

void ChannelHomeViewController::showFloatingButtons(bool shown)
{
    if (askButton) askButton->setHidden(!shown);
    if (progressButton) progressButton->setHidden(!shown);
}

// ---- UITableViewDataSource

long ChannelHomeViewController::numberOfSectionsInTableView(UITableView& tableView)
{
    if (tableView.tag == kOfficialsTag) return static_cast<long>(govermentArray.size());
    if (tableView.tag == kHallTag) return 3;
    return 1;
}

long ChannelHomeViewController::numberOfRowsInSection(UITableView& tableView, long section)
{
    switch (tableView.tag) {
    case kOfficialsTag:
        return section < static_cast<long>(govermentArray.size())
                   ? static_cast<long>(govermentArray[static_cast<std::size_t>(section)]->infolist.size())
                   : 0;
    case kHallTag:
        if (section == kNewsSection) return static_cast<long>(tabTopArray.size());
        if (section == kHotSection) return tabMidArray.empty() ? 0 : 1;
        return static_cast<long>(tabbotArray.size());
    case kClassTag: return static_cast<long>(leftDatas.size());
    default: return static_cast<long>(rightDatas.size());
    }
}

std::shared_ptr<UITableViewCell> ChannelHomeViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    if (tableView.tag == kOfficialsTag) {
        auto cell = RQGoverOfficalCell::creatCellWithTableView(tableView);
        const auto section = static_cast<std::size_t>(indexPath.section);
        if (section < govermentArray.size())
            cell->showCellWithDictionary(recordAt(govermentArray[section]->infolist, indexPath.row));
        return cell;
    }
    if (tableView.tag == kHallTag) {
        if (indexPath.section == kNewsSection) {
            auto cell = tableView.dequeueOrMakeCell<AffairHallTopCell>(AffairHallTopCell::kReuseIdentifier);
            cell->refershCell(recordAt(tabTopArray, indexPath.row));
            return cell;
        }
        if (indexPath.section == kHotSection) {
            auto cell = tableView.dequeueOrMakeCell<AffairHallMiddleCell>(AffairHallMiddleCell::kReuseIdentifier);
            cell->refershCell(tabMidArray);
            std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
            cell->topControl->removeTarget(nullptr, "", UIControlEventTouchUpInside);
            cell->topControl->addTarget(nullptr, "dingyue", nw::weakCall(weak, &ChannelHomeViewController::dingyue),
                                        UIControlEventTouchUpInside);
            cell->block = [weak](long index) {
                auto self = weak.lock();
                if (!self) return;
                nw::ScreenBlocks::Blocks none;
                self->open(nw::ScreenBlocks::make("DetailChannelViewController",
                                                  {{"dataDic", recordAt(self->tabMidArray, index)}}, none));
            };
            return cell;
        }
        auto cell = tableView.dequeueOrMakeCell<AffairHallBottCell>(AffairHallBottCell::kReuseIdentifier);
        cell->refershCell(recordAt(tabbotArray, indexPath.row));
        return cell;
    }
    tableView.separatorStyle = UITableViewCellSeparatorStyleNone;
    if (tableView.tag == kClassTag)
        return classRow(tableView, recordAt(leftDatas, indexPath.row), indexPath.row == selectedCellIndex);
    return institutionRow(tableView, recordAt(rightDatas, indexPath.row), sharedAs<ChannelHomeViewController>(), false);
}

// ---- UITableViewDelegate

std::optional<CGFloat> ChannelHomeViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath)
{
    switch (tableView.tag) {
    case kOfficialsTag: {
        const auto section = static_cast<std::size_t>(indexPath.section);
        if (section >= govermentArray.size()) return 0;
        return RQGoverOfficalCell::heightFor(recordAt(govermentArray[section]->infolist, indexPath.row));
    }
    case kHallTag:
        // From the records alone: filling a row to measure it would ask for its pictures.
        if (indexPath.section == kNewsSection) return AffairHallTopCell::heightFor(recordAt(tabTopArray, indexPath.row));
        if (indexPath.section == kHotSection) return AffairHallMiddleCell::heightFor(tabMidArray);
        return AffairHallBottCell::heightFor(recordAt(tabbotArray, indexPath.row));
    case kClassTag: return classRowHeight();
    default: return institutionRowHeight();
    }
}

std::optional<CGFloat> ChannelHomeViewController::heightForHeaderInSection(UITableView& tableView, long section)
{
    if (tableView.tag == kOfficialsTag)
        return section < static_cast<long>(govermentArray.size())
                   ? govermentArray[static_cast<std::size_t>(section)]->heightList
                   : 0;
    if (tableView.tag == kHallTag) return section == kQuestionSection ? kQuestionsHeader : kNoHeader;
    return std::nullopt;
}

std::optional<CGFloat> ChannelHomeViewController::heightForFooterInSection(UITableView& tableView, long section)
{
    if (tableView.tag == kOfficialsTag) return section + 1 < static_cast<long>(govermentArray.size()) ? kSpacer : kNone;
    if (tableView.tag == kHallTag) {
        if (section == kNewsSection) return tabMidArray.empty() ? kNone : kSpacer;
        if (section == kHotSection) return tabbotArray.empty() ? kNone : kSpacer;
        return kNone;
    }
    return std::nullopt;
}

std::shared_ptr<UIView> ChannelHomeViewController::viewForHeaderInSection(UITableView& tableView, long section)
{
    if (tableView.tag == kOfficialsTag && section < static_cast<long>(govermentArray.size())) {
        auto header = UIView::make<RQGoverOfficalHeader>(CGRect{0, 0, screenWidth(), 150});
        header->section = section;
        header->delegate = sharedAs<ChannelHomeViewController>();
        header->setModel(govermentArray[static_cast<std::size_t>(section)], 0, 0);
        return header;
    }
    if (tableView.tag == kHallTag && section == kQuestionSection) return questionsHeader();
    return nullptr;
}

std::shared_ptr<UIView> ChannelHomeViewController::viewForFooterInSection(UITableView& tableView, long section)
{
    const bool spaced = tableView.tag == kOfficialsTag ? section + 1 < static_cast<long>(govermentArray.size())
                        : tableView.tag == kHallTag    ? (section == kNewsSection && !tabMidArray.empty()) ||
                                                          (section == kHotSection && !tabbotArray.empty())
                                                    : false;
    return spaced ? spacer() : nullptr;
}

std::shared_ptr<UIView> ChannelHomeViewController::spacer() const
{
    auto view = UIView::make<UIView>(CGRect{0, 0, screenWidth(), kSpacer});
    view->setBackgroundColor(UIColor::colorWithHexString(kPageBackground));
    auto line = UIView::make<UIView>(CGRect{0, kSpacer - 1, screenWidth(), 1});
    line->setBackgroundColor(UIColor::colorWithHexString(kHomeLineColour));
    view->addSubview(line);
    return view;
}

std::shared_ptr<UIView> ChannelHomeViewController::questionsHeader() const
{
    const CGFloat width = screenWidth(), height = scaledV(kQuestionsHeader);
    auto view = UIView::make<UIView>(CGRect{0, 0, width, height});
    view->setBackgroundColor(UIColor::whiteColor());
    auto tag = UIView::make<UIImageView>(CGRect{10, 12, scaledH(5), scaledV(14)});
    tag->setImage(UIImage::imageNamed("top_biaoqian"));
    tag->setCenter(CGPoint{tag->center().x, height / 2});
    view->addSubview(tag);
    auto title = Unit::createLable(CGRect{CGRectGetMaxX(tag->frame()) + 5, 7, width - 40, scaledV(20)}, kQuestionsTitle,
                                   plusSize(15, 17));
    title->textColor = UIColor::colorWithHexString(kHomeGrey);
    title->setCenter(CGPoint{title->center().x, height / 2});
    view->addSubview(title);
    auto line = UIView::make<UIView>(CGRect{0, height - 1, width, 1});
    line->setBackgroundColor(UIColor::colorWithHexString(kHomeLineColour));
    view->addSubview(line);
    return view;
}

void ChannelHomeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    nw::ScreenBlocks::Blocks none;
    switch (tableView.tag) {
    case kOfficialsTag: {
        const auto section = static_cast<std::size_t>(indexPath.section);
        if (section >= govermentArray.size()) return;
        const Json entry = recordAt(govermentArray[section]->infolist, indexPath.row);
        open(nw::ScreenRegistry::make("DOVuzaDetailViewController",
                                      {{"newsId", nw::integerValue(nw::objectForKey(entry, "infoid"))}}));
        return;
    }
    case kHallTag:
        if (indexPath.section == kNewsSection)
            open(nw::ScreenRegistry::make("TopDetailTabViewController",
                                          {{"dataDic", recordAt(tabTopArray, indexPath.row)}}));
        else if (indexPath.section == kQuestionSection)
            open(nw::ScreenRegistry::make("OfficialReplyDetailViewController",
                                          {{"dataDic", recordAt(tabbotArray, indexPath.row)}}));
        return;
    case kClassTag:
        selectedCellIndex = indexPath.row;
        instutionsList(recordAt(leftDatas, indexPath.row));
        leftTabView->reloadData();
        return;
    default:
        open(institutionPage(std::weak_ptr<ChannelHomeViewController>(sharedAs<ChannelHomeViewController>()),
                             recordAt(rightDatas, indexPath.row)));
        return;
    }
}

void ChannelHomeViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (&scrollView != bgScrollerView.get() || !columnView) return;
    columnView->followPages(scrollView.contentOffset().x, screenWidth());
}

void ChannelHomeViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != bgScrollerView.get()) return;
    currentPage = static_cast<long>(std::floor(scrollView.contentOffset().x / screenWidth()));
    showFloatingButtons(currentPage == 1);
}

// ---- RQAffairColumnViewDelegate

void ChannelHomeViewController::clickSubButton(RQAffairColumnView&, const std::shared_ptr<UIButton>& button)
{
    currentPage = button->tag - RQAffairColumnView::kButtonTagBase;
    bgScrollerView->setContentOffset(CGPoint{screenWidth() * currentPage, 0}, true);
    showFloatingButtons(currentPage == 1);
}

// ---- RQGoverOfficalHeaderDelegate

void ChannelHomeViewController::clickBtn(RQGoverOfficalHeader& header, const std::shared_ptr<UIButton>&)
{
    openOfficial(header.section, 1);
}

void ChannelHomeViewController::clickExceptMoreBtnHeader(RQGoverOfficalHeader& header)
{
    openOfficial(header.section, 0);
}

void ChannelHomeViewController::openOfficial(long section, long type)
{
    if (section < 0 || section >= static_cast<long>(govermentArray.size())) return;
    auto page = UIViewController::make<RQGovernorDetailVC>();
    page->officalModel = govermentArray[static_cast<std::size_t>(section)];
    page->selectedType = type;
    open(page);
}

// ---- TQSubscribeDelegate

void ChannelHomeViewController::subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake)
{
    if (needsMember() || !cell) return;
    auto found = rightTabView->indexPathForCell(cell);
    if (!found) return;
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    sendMemberOrder(recordAt(rightDatas, found->row), isTake, view(), [weak] {
        if (auto self = weak.lock()) self->instutionsList(self->midDictionary);
    });
}

// ---- requests

void ChannelHomeViewController::refershData()
{
    getInstitutionsGovermentListLoadMore(false);
    getInstitutionsInfolist();
    getInstitutionsList();
    getInstitutionsQuestionlist(false);
    instutionsClsaalist();
    if (TQUser::isLogin()) getInstitutionsSubscibe();
}

void ChannelHomeViewController::getInstitutionsInfolist()
{
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    TQHTTPRequest::post({{"isrecommend", "1"}, {"picheight", "80"}, {"picwidth", "160"}}, "get.institutions.infolist",
                        "Method", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            endPulls(self->hallTable, true, false);
                            if (!isGoodList(reply, error)) return self->hallFailed();
                            self->offerReload(1, false);
                            self->tabTopArray = reply["data"];
                            self->hallTable->reloadData();
                        });
}

void ChannelHomeViewController::getInstitutionsList()
{
    const std::string size = nw::format("%0.0f", static_cast<double>(scaledH(100)));
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    TQHTTPRequest::post({{"userid", memberIdOrEmpty()}, {"ishot", "1"}, {"picheight", size}, {"picwidth", size}},
                        "get.institutions.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            endPulls(self->hallTable, true, false);
                            if (!isGoodList(reply, error)) return self->hallFailed();
                            self->offerReload(1, false);
                            self->tabMidArray = reply["data"];
                            self->hallTable->reloadData();
                        });
}

void ChannelHomeViewController::getInstitutionsQuestionlist(bool loadMore)
{
    if (!loadMore) questionPage.restart();
    const long asked = loadMore ? questionPage.next() : questionPage.first();
    const Json parameters = {{"isrecommend", "1"}, {"institutionid", ""}, {"userid", ""},
                             {"ischecked", "1"},   {"pageIndex", asked},  {"pageSize", kQuestionsPageSize}};
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    TQHTTPRequest::post(parameters, "get.institutions.questionlist", "Method",
                        [weak, loadMore, asked](const Json& reply, const std::optional<nw::HttpError>&) {
                            auto self = weak.lock();
                            if (!self) return;
                            endPulls(self->hallTable);
                            const Json* data = reply.is_object() ? nw::objectForKey(reply, "data") : nullptr;
                            if (!data || !data->is_array()) return self->hallFailed();
                            self->offerReload(1, false);
                            self->questionPage.arrived(asked);
                            if (!loadMore) self->tabbotArray = Json::array();
                            for (const auto& question : *data) self->tabbotArray.push_back(question);
                            self->hallTable->reloadData();
                        });
}

void ChannelHomeViewController::getInstitutionsSubscibe()
{
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    TQHTTPRequest::post({{"picheight", "160"}, {"picwidth", "200"}, {"userid", memberIdOrEmpty()}},
                        "get.institutions.subscribe", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            endPulls(self->hallTable);
                            if (!isGoodList(reply, error)) return failedToast(self->view());
                            self->DingArray = reply["data"];
                            self->hallTable->reloadData();
                        });
}

void ChannelHomeViewController::getInstitutionsGovermentListLoadMore(bool loadMore)
{
    if (!loadMore) pageIndex.restart();
    const long asked = loadMore ? pageIndex.next() : pageIndex.first();
    const Json parameters = {{"pageIndex", asked},
                             {"pageSize", kOfficialsPageSize},
                             {"picwidth", kOfficialPictureSide},
                             {"picheight", kOfficialPictureSide}};
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    HHTTPRequest::postParameters(parameters, "get.institutions.governorlist",
                                 [weak, loadMore, asked](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     endPulls(self->officialsTable);
                                     if (!isGoodList(reply, error)) {
                                         // Officials shown stay; with none, the page offers a reload.
                                         if (!self->govermentArray.empty()) return failedToast(self->view());
                                         return self->offerReload(0, true);
                                     }
                                     self->offerReload(0, false);
                                     self->pageIndex.arrived(asked);
                                     if (!loadMore) self->govermentArray.clear();
                                     for (const auto& record : *nw::objectForKey(reply, "data"))
                                         self->govermentArray.push_back(RQGoverOfficalModel::fromDictionary(record));
                                     self->officialsTable->reloadData();
                                 });
}

void ChannelHomeViewController::hallFailed()
{
    const bool empty = tabTopArray.empty() && tabMidArray.empty() && tabbotArray.empty();
    if (!empty) return failedToast(view());
    offerReload(1, true);
}

void ChannelHomeViewController::offerReload(long page, bool shown)
{
    const CGFloat width = screenWidth();
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    nw::updateListReloader(reloaders[static_cast<std::size_t>(page)], shown, bgScrollerView,
                           CGRect{page * width, kColumnHeight, width, pagerHeight() - kColumnHeight},
                           nw::weakCall(weak, &ChannelHomeViewController::refershData));
}

const Json* ChannelHomeViewController::chosenClass() const { return classAt(leftDatas, selectedCellIndex); }

void ChannelHomeViewController::instutionsClsaalist()
{
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    requestClasses([weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        endPulls(self->leftTabView);
        if (!isGoodList(reply, error)) {
            if (!self->leftDatas.empty()) return failedToast(self->view());
            return self->offerReload(2, true);
        }
        self->offerReload(2, false);
        takeClasses(*self, reply["data"]);
    });
}

void ChannelHomeViewController::instutionsList(const Json& classRecord) { instutionsList(classRecord, 1); }

void ChannelHomeViewController::instutionsList(const Json& classRecord, long page)
{
    if (page <= 1) RightPageIndex.restart();
    midDictionary = classRecord;
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    const std::string cid = classIdOf(classRecord);
    requestInstitutions(classRecord, page,
                        [weak, page, cid](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            endPulls(self->rightTabView);
                            if (!isGoodList(reply, error)) return failedToast(self->view());
                            const Json* chosen = self->chosenClass();
                            if (!chosen || classIdOf(*chosen) != cid) return;  // a class the member has left
                            if (page > 1) self->RightPageIndex.arrived(page);
                            if (page <= 1) self->rightDatas = Json::array();
                            for (const auto& record : *nw::objectForKey(reply, "data"))
                                self->rightDatas.push_back(record);
                            self->rightTabView->reloadData();
                        });
}

void ChannelHomeViewController::refreshRightTable()
{
    if (const Json* chosen = chosenClass())
        instutionsList(*chosen);
    else
        endPulls(rightTabView);
}

void ChannelHomeViewController::loadMoreRightTable()
{
    if (const Json* chosen = chosenClass())
        instutionsList(*chosen, RightPageIndex.next());
    else
        endPulls(rightTabView);
}

void ChannelHomeViewController::refreshAction(long tag)
{
    if (tag == kOfficialsTag) {
        getInstitutionsGovermentListLoadMore(false);
    } else if (tag == kHallTag) {
        getInstitutionsQuestionlist(false);
        getInstitutionsList();
    } else if (tag == kClassTag) {
        instutionsClsaalist();
    }
}

void ChannelHomeViewController::loadMoreAction(long tag)
{
    if (tag == kOfficialsTag)
        getInstitutionsGovermentListLoadMore(true);
    else if (tag == kHallTag)
        getInstitutionsQuestionlist(true);
    else if (tag == kClassTag)
        instutionsClsaalist();
}

// ---- navigation

bool ChannelHomeViewController::needsMember()
{
    if (TQUser::isLogin()) return false;
    login();
    return true;
}

void ChannelHomeViewController::open(const std::shared_ptr<UIViewController>& screen)
{
    nw::government::pushHidingTabBar(*this, screen);
}

void ChannelHomeViewController::askQuestion()
{
    if (needsMember()) return;
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    nw::ScreenBlocks::Blocks blocks;
    blocks["block"] = nw::weakCall(weak, &ChannelHomeViewController::refershData);
    open(nw::ScreenBlocks::make("AskQuestionViewController", Json::object(), blocks));
}

void ChannelHomeViewController::replyProgress()
{
    if (needsMember()) return;
    open(nw::ScreenRegistry::make("ReplyProgressViewController"));
}

void ChannelHomeViewController::login()
{
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    nw::LoginContinuation continuation;
    continuation.block = nw::weakCall(weak, &ChannelHomeViewController::getInstitutionsSubscibe);
    open(nw::LoginScreen::make(continuation));
}

void ChannelHomeViewController::dingyue()
{
    if (needsMember()) return;
    auto page = UIViewController::make<DingYueViewController>();
    std::weak_ptr<ChannelHomeViewController> weak = sharedAs<ChannelHomeViewController>();
    page->block = nw::weakCall(weak, &ChannelHomeViewController::getInstitutionsSubscibe);
    open(page);
}

void ChannelHomeViewController::dingyueNew() { open(nw::ScreenRegistry::make("RQAffairOrderVC")); }

namespace nw::government {

void registerGovernmentScreens()
{
    registerSubscribeRow();
    registerAffairRow();
    registerInstitutionPage();
    registerAffairOrderPage();
    registerInstitutionProfile();
    registerNewsDetail();
    registerSecondNewsPage();
    ScreenRegistry::registerScreen(ChannelHomeViewController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<ChannelHomeViewController>());
    });
    ScreenBlocks::registerScreen(DingYueViewController::kClassName,
                                 [](const Json&, const ScreenBlocks::Blocks& blocks) {
                                     auto page = UIViewController::make<DingYueViewController>();
                                     page->hidesBottomBarWhenPushed = true;
                                     if (auto found = blocks.find("block"); found != blocks.end() && found->second)
                                         page->block = [then = found->second] { then(Json()); };
                                     return std::static_pointer_cast<UIViewController>(page);
                                 });
}

}  // namespace nw::government
