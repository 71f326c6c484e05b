/*
 * Builds one institution's page: a picture header with a subscribe button, a column bar, and a
 * two-page pager with news on page 0 and questions on page 1. The institution's record, dataDic,
 * has to be in place before the view loads, because the header is filled from it and the requests
 * take their institution id from it. Column taps move the pager, and the pager's scrolling in turn
 * drives the column bar and the floating buttons. Replies hold the screen weakly, stop the pull
 * controls, then replace or extend a list and reload its table. Subscribing changes the button
 * title, the shown count and dataDic together, then tells the opener through block.
 */
#include "government/hall/detail_channel_view_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/cells/hall_rows.hpp"
#include "government/hall/cells/is_affair_cell.hpp"
#include "platform/core/date.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

using namespace nw::government;

// The order matters: a title's index is also the pager page and the tag of the table on that page.
// The pager's width and the table loop are fixed at two pages, so a third title would need both
// changed.
constexpr const char* kInstitutionColumns[] = {"官方资讯", "官方回复"};
constexpr const char* kInstitutionRequesting = "正在请求数据";
constexpr const char* kInstitutionQuestionsPageSize = "20";
constexpr CGFloat kInstitutionHeader = 200, kInstitutionColumnHeight = 40;
// The right and bottom values are measured from the screen's edges to the button's left and top
// sides. A left side 64 from the edge with a width of 44 leaves a margin of 20. The ask button
// spans 159 to 115 above the bottom and the progress button 109 to 65, which leaves a gap of 6.
constexpr CGFloat kInstitutionFloatingSide = 44, kInstitutionFloatingRight = 64;
constexpr CGFloat kInstitutionAskBottom = 159, kInstitutionProgressBottom = 109;

// Runs at the start of each list reply, before the error check, so a failed request also ends its
// spinner. The load-more control is released only by the reply to a load-more request; a refresh
// reply leaves it as it is. A null table is ignored.
void stopPulls(const std::shared_ptr<PullTableView>& table, bool loadMore)
{
    if (!table) return;
    table->setPullTableIsRefreshing(false);
    if (loadMore) table->setPullTableIsLoadingMore(false);
}

}  // namespace

// ---- UIViewController

void DetailChannelViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    newsArray = Json::array();
    questionArray = Json::array();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The order is needed: the pager is laid out from the bottom edge of topImg, and
    // pageCameToRest uses the floating buttons without a null check, so they have to exist before
    // the user can scroll.
    initTopImg();
    initMiddleView();
    CreatQuestion();
}

void DetailChannelViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // The screen draws its own back button over the picture, so the navigation bar is hidden on
    // each appearance, including a return from a pushed screen that may have shown it.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void DetailChannelViewController::initTopImg()
{
    const CGFloat width = screenWidth();
    // The buttons belong to this screen's views, so a strong capture in their actions would form a
    // cycle and keep the screen alive.
    std::weak_ptr<DetailChannelViewController> weak = sharedAs<DetailChannelViewController>();
    auto wire = [weak](const std::shared_ptr<UIButton>& button, const char* name,
                       void (DetailChannelViewController::*action)()) {
        button->addTarget(nullptr, name, nw::weakCall(weak, action), UIControlEventTouchUpInside);
    };

    topImg = UIView::make<UIImageView>(CGRect{0, 0, width, scaledH(kInstitutionHeader)});
    topImg->setImage(UIImage::imageNamed("kw_beijing"));
    // Image views ignore touches by default, and iconBtn is a subview of this one; without this
    // line a tap on the icon would never reach topImgTap.
    topImg->userInteractionEnabled = true;
    view()->addSubview(topImg);

    backBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    backBtn->setFrame(CGRect{10, 25, 32, 32});
    backBtn->setImage(UIImage::imageNamed("zhibo_fanhui"), UIControlStateNormal);
    wire(backBtn, "back", &DetailChannelViewController::back);
    view()->addSubview(backBtn);

    dingyueBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    dingyueBtn->setFrame(CGRect{width - 56, 25, 46, 36});
    // The record's "isorder" decides just the first title. From then on the title itself holds the
    // subscribed state: dingyue compares it with kSubscribeTitle to choose between subscribing and
    // unsubscribing, so the button must carry one of these two constants.
    const bool subscribed = nw::integerValue(nw::objectForKey(dataDic, "isorder")) == 1;
    dingyueBtn->setTitle(subscribed ? kUnsubscribeTitle : kSubscribeTitle, UIControlStateNormal);
    dingyueBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    dingyueBtn->titleLabel()->font = UIFont::systemFontOfSize(15);
    wire(dingyueBtn, "dingyue", &DetailChannelViewController::dingyue);
    view()->addSubview(dingyueBtn);

    iconBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    iconBtn->setFrame(CGRect{width / 2 - 22.5, 70, scaledH(51), scaledV(51)});
    iconBtn->layer()->cornerRadius = 1;
    iconBtn->setClipsToBounds(true);
    iconBtn->layer()->borderWidth = 2;
    iconBtn->layer()->borderColor = UIColor::colorWithWhite(1, 0.5);
    iconBtn->imageEdgeInsets = UIEdgeInsets{2, 2, 2, 2};
    nw::showWebPicture(iconBtn, UIControlStateNormal, textOf(dataDic, "icon"), "list_default");
    wire(iconBtn, "topImgTap:", &DetailChannelViewController::topImgTap);
    topImg->addSubview(iconBtn);

    // The name hangs from the icon's bottom edge and the count from the name's, so a change to the
    // icon's frame moves both labels.
    nameLab = UIView::make<UILabel>(CGRect{0, CGRectGetMaxY(iconBtn->frame()) + scaledV(15), width, scaledV(20)});
    nameLab->textColor = UIColor::whiteColor();
    nameLab->textAlignment = NSTextAlignmentCenter;
    nameLab->font = UIFont::systemFontOfSize(plusSize(16, 18));
    nameLab->setText(textOf(dataDic, "name"));
    topImg->addSubview(nameLab);

    countLab = UIView::make<UILabel>(CGRect{40, CGRectGetMaxY(nameLab->frame()) + 3, width - 80, scaledV(20)});
    countLab->textColor = UIColor::whiteColor();
    countLab->textAlignment = NSTextAlignmentCenter;
    countLab->numberOfLines = 2;
    countLab->font = UIFont::systemFontOfSize(plusSize(12, 14));
    countLab->setText("订阅量：" + textOf(dataDic, "ordernum"));
    topImg->addSubview(countLab);
}

void DetailChannelViewController::initMiddleView()
{
    const CGFloat width = screenWidth();
    const CGFloat headerBottom = CGRectGetMaxY(topImg->frame());
    std::vector<std::string> titles(std::begin(kInstitutionColumns), std::end(kInstitutionColumns));
    columnView = RQAffairColumnView::make(CGRect{0, headerBottom, width, kInstitutionColumnHeight}, titles);
    columnView->delegate = sharedAs<DetailChannelViewController>();
    view()->addSubview(columnView);

    const CGFloat pageHeight = screenHeight() - headerBottom - kInstitutionColumnHeight;
    bgScrollView = UIView::make<UIScrollView>(CGRect{0, CGRectGetMaxY(columnView->frame()) + 1, width, pageHeight});
    bgScrollView->pagingEnabled = true;
    bgScrollView->bounces = false;
    bgScrollView->showsHorizontalScrollIndicator = false;
    bgScrollView->setDelegate(sharedAs<DetailChannelViewController>());
    // Two screens wide for the two pages; the zero height keeps the pager from scrolling
    // vertically, which is left to the tables inside it.
    bgScrollView->setContentSize(CGSize{2 * width, 0});
    view()->addSubview(bgScrollView);

    for (long page : {0L, 1L}) {
        auto table =
            UITableView::withStyle<PullTableView>(CGRect{page * width, 0, width, pageHeight}, UITableViewStylePlain);
        // The data source, row taps and pull handlers all choose between news and questions by
        // this tag: 0 is news, anything else is questions.
        table->tag = page;
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        table->setTableFooterView(UIView::make<UIView>(CGRect{}));
        table->setPullLastRefreshDate(NSDate::date());
        table->setDataSource(sharedAs<DetailChannelViewController>());
        table->setDelegate(sharedAs<DetailChannelViewController>());
        table->setPullDelegate(sharedAs<DetailChannelViewController>());
        bgScrollView->addSubview(table);
        (page == 0 ? newsTable : questionTable) = table;
        // refershData requests both lists, so it runs in one pass rather than once per table. The
        // question reply reloads questionTable, which is assigned in the second pass, so replies
        // have to arrive after this loop has ended.
        if (page == 0) refershData();
    }
}

void DetailChannelViewController::CreatQuestion()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    std::weak_ptr<DetailChannelViewController> weak = sharedAs<DetailChannelViewController>();
    // The bottom argument is the distance from the screen's lower edge up to the button's top
    // side, hence the subtraction from the height.
    auto make = [&](CGFloat bottom, const char* picture, void (DetailChannelViewController::*action)()) {
        return makeFloatingButton(*view(), UIButtonTypeCustom,
                                  CGRect{width - kInstitutionFloatingRight, height - bottom, kInstitutionFloatingSide,
                                         kInstitutionFloatingSide},
                                  picture, nw::weakCall(weak, action));
    };
    KWTiWenBtn = make(kInstitutionAskBottom, "kw_fabiao", &DetailChannelViewController::askQuestion);
    KWHuiFuBtn = make(kInstitutionProgressBottom, "kw_huifu", &DetailChannelViewController::replyProgress);
}

// ---- UITableViewDataSource

long DetailChannelViewController::numberOfRowsInSection(UITableView& tableView, long)
{
    return static_cast<long>((tableView.tag == 0 ? newsArray : questionArray).size());
}

std::shared_ptr<UITableViewCell> DetailChannelViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath)
{
    if (tableView.tag == 0) {
        return affairRowCell(tableView, recordAt(newsArray, indexPath.row), false);
    }
    auto cell = tableView.dequeueOrMakeCell<AffairHallBottCell>(AffairHallBottCell::kReuseIdentifier);
    cell->refershCell(recordAt(questionArray, indexPath.row));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> DetailChannelViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath)
{
    // The height comes from a filled cell: the row is built just as for display and then measured.
    // affairRowHeight is tried first; when it has no answer, the question cell's own cellHeigh is
    // used. Anything that changes a row's content in cellForRowAtIndexPath therefore changes its
    // height here too.
    auto cell = cellForRowAtIndexPath(tableView, indexPath);
    if (auto height = affairRowHeight(cell)) return height;
    if (auto question = std::dynamic_pointer_cast<AffairHallBottCell>(cell)) return question->cellHeigh;
    return 0;
}

void DetailChannelViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (tableView.tag == 0)
        open(nw::ScreenRegistry::make("TopDetailTabViewController", {{"dataDic", recordAt(newsArray, indexPath.row)}}));
    else
        open(nw::ScreenRegistry::make("OfficialReplyDetailViewController",
                                      {{"dataDic", recordAt(questionArray, indexPath.row)}}));
}

void DetailChannelViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // This object is also the delegate of both tables, whose vertical scrolling arrives here as
    // well. Without the identity check, scrolling a list would move the column bar.
    if (&scrollView != bgScrollView.get() || !columnView) return;
    columnView->followPages(scrollView.contentOffset().x, screenWidth());
}

void DetailChannelViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView == bgScrollView.get()) pageCameToRest();
}

// A column tap scrolls the pager by an animated offset, which ends here and not in
// scrollViewDidEndDecelerating; a swipe ends there. Both are needed for the page and buttons to be
// updated either way.
void DetailChannelViewController::scrollViewDidEndScrollingAnimation(UIScrollView& scrollView)
{
    if (&scrollView == bgScrollView.get()) pageCameToRest();
}

void DetailChannelViewController::pageCameToRest()
{
    // Rounds to the nearest page, so an offset slightly off a page edge still counts. On a screen
    // 375 wide, an offset of 374.5 gives 0.9987 + 0.5, whose floor is 1; plain truncation would
    // give 0.
    currentPage = static_cast<long>(std::floor(bgScrollView->contentOffset().x / screenWidth() + 0.5));
    // Asking and progress belong to the questions, so both buttons show on page 1 and are hidden
    // on page 0.
    KWTiWenBtn->setHidden(currentPage != 1);
    KWHuiFuBtn->setHidden(currentPage != 1);
}

// ---- PullTableViewDelegate

void DetailChannelViewController::pullTableViewDidTriggerRefresh(PullTableView& tableView)
{
    if (tableView.tag == 0)
        getInstitutionsInfolist(false);
    else
        getInstitutionsQuestionlist(false);
}

void DetailChannelViewController::pullTableViewDidTriggerLoadMore(PullTableView& tableView)
{
    if (tableView.tag == 0)
        getInstitutionsInfolist(true);
    else
        getInstitutionsQuestionlist(true);
}

// ---- RQAffairColumnViewDelegate

void DetailChannelViewController::clickSubButton(RQAffairColumnView&, const std::shared_ptr<UIButton>& button)
{
    // Tags start at kButtonTagBase, so the second button gives index 1 and an offset of one screen
    // width. currentPage is not set here; it follows when the animation ends.
    const long index = button->tag - RQAffairColumnView::kButtonTagBase;
    bgScrollView->setContentOffset(CGPoint{index * screenWidth(), 0}, true);
}

// ---- requests

void DetailChannelViewController::refershData()
{
    getInstitutionsInfolist(false);
    getInstitutionsQuestionlist(false);
}

void DetailChannelViewController::getInstitutionsInfolist(bool loadMore)
{
    // The request carries no page number, so loadMore affects just which pull control is stopped.
    // A good reply replaces the whole list, whichever pull asked for it.
    const Json parameters = {{"userid", memberIdOrEmpty()},
                             {"institutionid", textOf(dataDic, "id")},
                             {"picwidth", "320"},
                             {"picheight", "160"}};
    std::weak_ptr<DetailChannelViewController> weak = sharedAs<DetailChannelViewController>();
    TQHTTPRequest::post(parameters, "get.institutions.infolist", "Method",
                        [weak, loadMore](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            stopPulls(self->newsTable, loadMore);
                            if (!isGoodList(reply, error)) return;
                            self->newsArray = reply["data"];
                            self->newsTable->reloadData();
                        });
}

// Pages through the questions, 20 asked for at a time. The reply to page 1 replaces the rows, and
// the reply to page 2 is appended after them. The requested number is captured as asked, so the
// reply is handled by the page it was requested for, not by the counter's state when it arrives.
void DetailChannelViewController::getInstitutionsQuestionlist(bool loadMore)
{
    // Before the first page has come, a pull-up asks for page 1 as well.
    const long asked = loadMore && questionsArrived ? questionPage.next() : questionPage.first();
    const Json parameters = {{"isrecommend", ""},  {"institutionid", textOf(dataDic, "id")},
                             {"userid", ""},       {"ischecked", "1"},
                             {"pageIndex", asked}, {"pageSize", kInstitutionQuestionsPageSize}};
    std::weak_ptr<DetailChannelViewController> weak = sharedAs<DetailChannelViewController>();
    TQHTTPRequest::post(parameters, "get.institutions.questionlist", "Method",
                        [weak, loadMore, asked](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            stopPulls(self->questionTable, loadMore);
                            if (!isGoodList(reply, error)) return failedToast(self->view());
                            // Decided by the page number and not by loadMore, because a pull-up
                            // made before the first page has arrived also asks for page 1 and must
                            // replace the rows.
                            const bool first = asked <= 1;
                            // Reached on a good reply only, so a failed page is not reported to
                            // the counter as arrived.
                            self->questionPage.arrived(asked);
                            self->questionsArrived = true;
                            if (first) self->questionArray = Json::array();
                            for (const auto& question : reply["data"]) self->questionArray.push_back(question);
                            self->questionTable->reloadData();
                        });
}

void DetailChannelViewController::dingyue()
{
    // A guest is sent to the login screen and the tap ends here; nothing is sent to the server.
    if (needsMember()) return;
    const bool subscribing = dingyueBtn->currentTitle() == kSubscribeTitle;
    TQTool::showHud(view(), kInstitutionRequesting, true);
    const Json parameters = {
        {"userid", memberIdOrEmpty()}, {"institutionid", textOf(dataDic, "id")}, {"type", subscribing ? "1" : "0"}};
    std::weak_ptr<DetailChannelViewController> weak = sharedAs<DetailChannelViewController>();
    TQHTTPRequest::post(parameters, "set.institutions.memberorder", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The progress display is removed before the reply is examined, so the
                            // early returns below can't leave it on screen.
                            TQTool::hideHud(self->view(), true);
                            if (!isGoodList(reply, error)) return;
                            const Json first = recordAt(reply["data"], 0);
                            const auto state = nw::integerValue(nw::objectForKey(first, "state"));
                            // State 1 means the change was made: the title flips, the count moves
                            // by one and block runs. State 0 leaves all of these alone and just
                            // shows the reply's "msg". Other values are dropped without a message.
                            if (state != 0 && state != 1) return;
                            if (state == 1) {
                                const bool wasSubscribe = self->dingyueBtn->currentTitle() == kSubscribeTitle;
                                self->dingyueBtn->setTitle(wasSubscribe ? kUnsubscribeTitle : kSubscribeTitle,
                                                           UIControlStateNormal);
                                self->countSubscription(wasSubscribe);
                            }
                            toast(self->view(), textOf(first, "msg"));
                            if (state == 1 && self->block) self->block();
                        });
}

void DetailChannelViewController::countSubscription(bool subscribed)
{
    // A count that is no whole number ("1.2万") is shown as it came.
    const std::string count = textOf(dataDic, "ordernum");
    // Accepts 1 to 15 digits and nothing else, so the number and its successor fit easily in 64
    // bits. A sign, a point or a unit leaves both the label and the record unchanged.
    if (count.empty() || count.size() > 15 || count.find_first_not_of("0123456789") != std::string::npos) return;
    // Subscribing turns "12" into 13 and unsubscribing turns it into 11; a count of 0 stays 0
    // instead of becoming negative.
    const std::int64_t now = std::max<std::int64_t>(0, nw::integerValue(count) + (subscribed ? 1 : -1));
    // Keeps the field's type, text or number, because the same record is later handed to the
    // institution's detail screen by topImgTap.
    dataDic["ordernum"] = dataDic["ordernum"].is_string() ? Json(std::to_string(now)) : Json(now);
    countLab->setText("订阅量：" + textOf(dataDic, "ordernum"));
}

// ---- navigation

bool DetailChannelViewController::needsMember()
{
    // True means the login screen has been opened and the caller must stop; callers return at once
    // on it.
    if (TQUser::isLogin()) return false;
    login();
    return true;
}

void DetailChannelViewController::login()
{
    // The continuation does nothing, so the action that led to the login is not repeated from
    // here; the user taps again afterwards.
    open(nw::LoginScreen::make(nw::LoginContinuation{[] {}, {}}));
}

void DetailChannelViewController::askQuestion()
{
    if (needsMember()) return;
    std::weak_ptr<DetailChannelViewController> weak = sharedAs<DetailChannelViewController>();
    nw::ScreenBlocks::Blocks blocks;
    // Binds loadMore to false, so running the block asks for page 1 and the list starts over from
    // it. The weak reference lets the block outlive this screen harmlessly.
    blocks["block"] = nw::weakCall(weak, &DetailChannelViewController::getInstitutionsQuestionlist, false);
    open(nw::ScreenBlocks::make("AskQuestionViewController", Json::object(), blocks));
}

void DetailChannelViewController::replyProgress()
{
    if (needsMember()) return;
    open(nw::ScreenRegistry::make("ReplyProgressViewController"));
}

void DetailChannelViewController::topImgTap()
{
    open(nw::ScreenRegistry::make("RQInsititutionDetailVC", {{"recieveDic", dataDic}}));
}

void DetailChannelViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DetailChannelViewController::open(const std::shared_ptr<UIViewController>& screen)
{
    nw::government::pushHidingTabBar(*this, screen);
}

namespace nw::government {

void registerInstitutionPage()
{
    // The record and block are set before the page is returned, so they are in place when
    // viewDidLoad builds the header.
    ScreenBlocks::registerScreen(
        DetailChannelViewController::kClassName, [](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
            auto page = UIViewController::make<DetailChannelViewController>();
            page->hidesBottomBarWhenPushed = true;
            // A missing "dataDic", or one that is not an object, leaves the page's own default
            // record in place.
            if (const Json* record = nw::objectForKey(arguments, "dataDic"); record && record->is_object())
                page->dataDic = *record;
            // An empty function is skipped, since calling one would throw. The registry's blocks
            // take a Json argument while the page's block takes none, so the wrapper passes a null
            // value.
            if (auto found = blocks.find("block"); found != blocks.end() && found->second)
                page->block = [then = found->second] { then(Json()); };
            return std::static_pointer_cast<UIViewController>(page);
        });
}

}  // namespace nw::government
