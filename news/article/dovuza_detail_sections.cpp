// The article page's lower half: the sign-up or survey page under the body, the sections table (ad,
// related news, hot and latest comments), the comment actions it lends the shared comment code, the
// comment sheet and the reporter box.
#include "news/article/dovuza_detail_view_controller.hpp"

#include <utility>

#include "api/news/dovuza_data.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/adpages/page_in_screen.hpp"
#include "app-kit/routing/dovuza_jump_manager.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/article/article_replies.hpp"
#include "news/article/cells/dovuza_detail_adv_cell.hpp"
#include "news/home/cells/dovuza_cell.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

using Records = std::vector<std::shared_ptr<QJModel>>;
using nw::news::ArticleSections;

constexpr const char* kSectionsRelatedTitle = "相关新闻";
constexpr const char* kSectionsHotTitle = "热门评论";
constexpr const char* kSectionsLatestTitle = "最新评论";
constexpr const char* kSectionsMoreHot = "展开更多热门评论";
constexpr const char* kSectionsEnd = "已经是最后一条";
constexpr const char* kSectionsBlue = "#3d90c4";
constexpr const char* kSectionsGrey = "#b3b3b3";
constexpr const char* kSectionsLine = "#EEEEEE";
constexpr CGFloat kSectionsClosingRow = 25;
constexpr CGFloat kSectionsRelatedHeader = 40, kSectionsHotHeader = 50, kSectionsLatestHeader = 40;
constexpr std::int64_t kSectionsSignUpType = 2, kSectionsActivityType = 6;
// How long the keyboard observer outlives a dismissal, so that the closing keyboard can still move
// the comment sheet.
constexpr double kSectionsStopObservingDelay = 0.3;

// Keeps the records that really are of the wanted type, in their order. Null entries and other
// types are dropped, so the lists built from this hold no null pointers.
template <typename Record>
std::vector<std::shared_ptr<Record>> sectionsRecordsOf(const Records& records)
{
    std::vector<std::shared_ptr<Record>> out;
    for (const auto& record : records)
        if (auto typed = std::dynamic_pointer_cast<Record>(record)) out.push_back(typed);
    return out;
}

// Builds a section header in one of two looks. Without the underline, a red block stands at the
// left and the label starts at 26; with it, the label starts at 10 and a red mark of the same
// width sits on the bottom edge.
std::shared_ptr<UIView> sectionsHeader(CGFloat height, CGFloat labelY, CGFloat labelWidth, const std::string& title,
                                       bool underline, NSTextAlignment alignment, const UIFont& font)
{
    const CGFloat W = nw::comments::mainWidth();
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, height));
    header->setBackgroundColor(UIColor::whiteColor());
    auto label = nw::comments::commentLabel(font, UIColor::blackColor());
    label->textAlignment = alignment;
    label->setText(title);
    header->addSubview(label);
    if (!underline) {
        auto block = UIView::make<UIView>(CGRectMake(10, 12.5, 8, 15));
        block->setBackgroundColor(UIColor::redColor());
        header->addSubview(block);
        label->setFrame(CGRectMake(26, labelY, labelWidth, 21));
        return header;
    }
    label->setFrame(CGRectMake(10, labelY, labelWidth, 21));
    auto line = UIView::make<UIView>(CGRectMake(0, height - 1, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kSectionsLine));
    header->addSubview(line);
    // Added after the grey line so that it covers it: at height 50 the line is at 49 and the mark
    // runs from 48 to 50.
    auto mark = UIView::make<UIView>(CGRectMake(10, height - 2, labelWidth, 2));
    mark->setBackgroundColor(UIColor::redColor());
    header->addSubview(mark);
    return header;
}

}  // namespace

// ---- loading

void DOVuzaDetailViewController::loadActionPage()
{
    // Sign-up (2) and activity (6) articles show their page under the body; only a web address
    // is loaded, whatever else the record names. A page on the client's own origins is told the
    // member as the other own pages are, by the member's token ("uid"); another site's gets nothing.
    if (!newsDetail ||
        (newsDetail->articletype != kSectionsSignUpType && newsDetail->articletype != kSectionsActivityType))
        return;
    const std::string& address = newsDetail->applyorsurvey;
    if (address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0)
        if (auto request = NSURLRequest::requestWithString(TQUser::webURl(address).value_or(address)))
            actionWebView->loadRequest(*request);
}

// Runs after each finished load of the action page, once webViewDidFinishLoad has placed it. The
// login offer gets loadActionPage as its callback, so the page can be requested again for the
// member who has just logged in.
void DOVuzaDetailViewController::actionPageLoaded()
{
    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    actionContext = nw::adpages::offerLogin(*actionWebView, weak, [weak] {
        if (auto self = weak.lock()) self->loadActionPage();
    });
    // The flag was set by shouldStartLoadWithRequest when a form was sent. Exchanging it for false
    // makes the scroll to the page's top happen once per sent form, not on later loads.
    if (std::exchange(actionPageSent, false)) nw::adpages::revealPageTop(*scrollView, *actionWebView);
}

// Starts the lower half of the page, called once the body has loaded for the first time. The ad
// and related requests run independently and may answer in either order; the latest comments are
// asked for only after the hot ones have answered.
void DOVuzaDetailViewController::initDataWithStep()
{
    loadActionPage();
    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    DOVuzaData::newsAdvWithNewsId(newsId, [weak](std::optional<Records> records) {
        auto self = weak.lock();
        // A failed request leaves the list as it was and triggers no reload; the section simply
        // stays empty.
        if (!self || !records) return;
        self->sections.advNewsArray = sectionsRecordsOf<DOVuzaAdv>(*records);
        if (!self->sections.advNewsArray.empty()) self->reloadSections();
    });
    DOVuzaData::newsAboutWithNewsId(newsId, ArticleSections::kPageSize, [weak](std::optional<Records> records) {
        auto self = weak.lock();
        if (!self || !records) return;
        self->sections.linkNewsArray = sectionsRecordsOf<DOVuza>(*records);
        if (!self->sections.linkNewsArray.empty()) self->reloadSections();
    });
    DOVuzaData::newsCommentWithNewsId(newsId, true, ArticleSections::kPageSize, 1, [weak](std::optional<Records> records) {
        auto self = weak.lock();
        if (!self) return;
        if (records) {
            self->sections.commentHotNewsArray = nw::comments::commentsOf(*records);
            if (!self->sections.commentHotNewsArray.empty()) self->reloadSections();
        }
        // Outside the check on records, so a failed hot request still lets the latest comments
        // load.
        self->loadCommentNewsWithNumber(ArticleSections::kPageSize, self->sections.commentNewsPageIndex);
    });
}

// Fetches one page of latest comments and passes the outcome, failure included, to
// latestPageArrived, which updates the list state. The table is reloaded whatever the outcome,
// because the closing row's text depends on that state.
void DOVuzaDetailViewController::loadCommentNewsWithNumber(std::int64_t number, std::int64_t pageIndex)
{
    // The pull-up footer and a tap on the closing row both end here. While one request is under
    // way a second is dropped, so the same page is not fetched and added twice.
    if (sections.latestLoading) return;
    sections.latestLoading = true;
    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    DOVuzaData::newsCommentWithNewsId(newsId, false, number, pageIndex, [weak, pageIndex](std::optional<Records> records) {
        auto self = weak.lock();
        // Comes before the check on self, so that the progress display goes away even when the
        // reader has left the page.
        QJNetworkHUD::hideHud();
        if (!self) return;
        const auto result = self->sections.latestPageArrived(pageIndex, records);
        // The footer is added only after page 1 has brought comments, and only once; an article
        // without comments gets no pull-up loading.
        if (result == ArticleSections::PageResult::Brought && pageIndex < 2 && !self->scrollView->refreshFooter()) {
            self->scrollView->setRefreshFooter(QJRefreshProvider::sharedInstance().footerGifWithTarget(
                self, "loadMore", [weak] {
                    // The scroll view owns the footer and the page owns the scroll view, so the
                    // callback holds the page weakly to avoid a cycle.
                    if (auto page = weak.lock()) page->loadMore();
                }));
        }
        self->reloadSections();
        if (auto footer = self->scrollView->refreshFooter()) footer->endRefreshing();
    });
}

void DOVuzaDetailViewController::loadMore()
{
    loadCommentNewsWithNumber(ArticleSections::kPageSize, sections.nextLatestPage());
}

// Every change to the lists has to end here. The table does not scroll itself: its whole height is
// part of the outer scroll view, so a reload without the resize would leave rows cut off or a gap
// below them. The reload comes first because the resize measures the new rows.
void DOVuzaDetailViewController::reloadSections()
{
    linkNewsTable->reloadData();
    resizeScrollViewContentSize();
}

// ---- UITableViewDataSource

long DOVuzaDetailViewController::numberOfSectionsInTableView(UITableView&)
{
    return nw::news::kArticleSectionCount;
}

long DOVuzaDetailViewController::numberOfRowsInSection(UITableView&, long section)
{
    return sections.rowsInSection(section);
}

std::shared_ptr<UITableViewCell> DOVuzaDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    const long section = indexPath.section;
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (section == nw::news::kArticleAdSection) {
        auto cell = DOVuzaDetailAdvCell::cellWithTableView(tableView);
        cell->setData(sections.advNewsArray);
        return cell;
    }
    if (section == nw::news::kArticleRelatedSection) {
        auto cell = DOVuzaCell::cellWithTableView(tableView);
        // The bound check guards against a row index from before the list changed; the cell is
        // then returned without a model.
        if (row < sections.linkNewsArray.size()) cell->setModel(sections.linkNewsArray[row]);
        return cell;
    }
    const auto& list = section == nw::news::kArticleHotSection ? sections.commentHotNewsArray : sections.commentNewsArray;
    // Both comment sections share this path. The closing row, and a row past the end of the list,
    // fall through to the text cell below.
    if (!sections.isClosingRow(section, indexPath.row) && row < list.size()) {
        auto cell = DOVuzaDetailCommentCell::cellWithTableView(tableView, 1);
        cell->delegate = sharedAs<DOVuzaDetailCommentCellDelegate>();
        cell->cellStyle = 1;
        cell->setModel(list[row]);
        // willDisplayCell may have hidden this cell's line while it was the last one, so the line
        // is switched back on whenever a cell is filled.
        cell->setHideLine(false);
        return cell;
    }
    const UIColor blue = UIColor::colorWithHexString(kSectionsBlue);
    auto closing = DOVuzaDetailCommentMoreCell::cellWithTableView(tableView, "", blue, true);
    closing->textLabel()->textColor = blue;
    // Starts from a blank row. It stays blank when the hot list is expanded or has nothing more,
    // and when further latest comments may still come.
    closing->textLabel()->setText("");
    closing->setShowLine(false);
    if (section == nw::news::kArticleHotSection) {
        if (!sections.isLoadFullHotCommentNews && sections.hasMoreHotComments())
            closing->textLabel()->setText(kSectionsMoreHot);
    } else if (sections.isLoadFullCommentNews) {
        closing->textLabel()->setText(kSectionsEnd);
        closing->textLabel()->textColor = UIColor::colorWithHexString(kSectionsGrey);
        closing->setShowLine(true);
    }
    return closing;
}

// ---- UITableViewDelegate

std::optional<CGFloat> DOVuzaDetailViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath)
{
    const long section = indexPath.section;
    if (section == nw::news::kArticleAdSection) {
        // No ads means height 0, so the section takes no room while its request is open or after
        // it has failed.
        if (sections.advNewsArray.empty()) return 0;
        auto cell = DOVuzaDetailAdvCell::cellWithTableView(tableView);
        cell->setData(sections.advNewsArray);
        return cell->cellHeight();
    }
    if (section == nw::news::kArticleRelatedSection) {
        const auto row = static_cast<std::size_t>(indexPath.row);
        if (row >= sections.linkNewsArray.size()) return 0;
        auto cell = DOVuzaCell::cellWithTableView(tableView);
        cell->setModel(sections.linkNewsArray[row]);
        return cell->cellHeight();
    }
    if (sections.isClosingRow(section, indexPath.row)) return kSectionsClosingRow;
    // The height depends on the comment's text, so the row is built exactly as it will be shown
    // and then measured. The cast gives null if the row turned out to be a text cell, and the
    // height is then 0.
    auto cell = std::dynamic_pointer_cast<DOVuzaDetailCommentCell>(cellForRowAtIndexPath(tableView, indexPath));
    return cell ? cell->cellHeight() : 0;
}

std::optional<CGFloat> DOVuzaDetailViewController::heightForHeaderInSection(UITableView&, long section)
{
    // The same test as in viewForHeaderInSection. The two must stay alike, or an empty section
    // would reserve room for a header that is never supplied.
    if (section == nw::news::kArticleAdSection || sections.rowsInSection(section) == 0) return 0;
    if (section == nw::news::kArticleRelatedSection) return kSectionsRelatedHeader;
    return section == nw::news::kArticleHotSection ? kSectionsHotHeader : kSectionsLatestHeader;
}

std::shared_ptr<UIView> DOVuzaDetailViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == nw::news::kArticleAdSection || sections.rowsInSection(section) == 0) return nullptr;
    // The width serves both the label and, in the underlined look, the red mark below it.
    const CGFloat titleWidth = nw::comments::widthScaled(section == nw::news::kArticleRelatedSection ? 65 : 55);
    if (section == nw::news::kArticleRelatedSection)
        return sectionsHeader(kSectionsRelatedHeader, 10, titleWidth, kSectionsRelatedTitle, false, NSTextAlignmentLeft,
                              nw::comments::fontByPhone(17, 15));
    if (section == nw::news::kArticleHotSection)
        return sectionsHeader(kSectionsHotHeader, 23, titleWidth, kSectionsHotTitle, true, NSTextAlignmentCenter,
                              nw::comments::fontByPhone(15, 13));
    return sectionsHeader(kSectionsLatestHeader, 13, titleWidth, kSectionsLatestTitle, true, NSTextAlignmentCenter,
                          nw::comments::fontByPhone(15, 13));
}

// Removes the dividing line under the last comment before a closing row. Each comment cell is
// remembered as it comes up for display; when a closing row follows, the remembered cell is the
// one just above it. This relies on rows being displayed from top to bottom.
void DOVuzaDetailViewController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell,
                                                 const NSIndexPath& indexPath)
{
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
    // Ad and related rows must not touch the remembered comment cell.
    if (indexPath.section != nw::news::kArticleHotSection && indexPath.section != nw::news::kArticleLatestSection) return;
    if (auto comment = std::dynamic_pointer_cast<DOVuzaDetailCommentCell>(cell)) {
        lastCommentCell_ = comment;
    } else if (auto last = lastCommentCell_.lock()) {
        last->setHideLine(true);
    }
}

void DOVuzaDetailViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const long section = indexPath.section;
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (section == nw::news::kArticleAdSection) {
        // The tapped ad is read from the cell on display, since the row carries the whole ad list
        // and the cell knows which ad is its current model.
        auto cell = std::dynamic_pointer_cast<DOVuzaDetailAdvCell>(linkNewsTable->cellForRowAtIndexPath(indexPath));
        if (cell && cell->model()) DOVuzaJumpManager::jumpAdvWithVc(navigationController(), cell->model()->url);
    } else if (section == nw::news::kArticleRelatedSection) {
        if (row < sections.linkNewsArray.size()) openRelated(sections.linkNewsArray[row]);
    } else if (section == nw::news::kArticleHotSection && sections.isClosingRow(section, indexPath.row)) {
        // Expanding needs no request: the hot comments are already held, and the flag with a
        // reload changes how many of them are shown.
        sections.isLoadFullHotCommentNews = true;
        reloadSections();
    } else if (section == nw::news::kArticleLatestSection && sections.isClosingRow(section, indexPath.row) &&
               !sections.isLoadFullCommentNews) {
        // The reply handler in loadCommentNewsWithNumber takes this display down again. If a
        // request is already running, loadMore does nothing and that request's reply clears it.
        QJNetworkHUD::showHud();
        loadMore();
    }
}

// ---- opening related rows

void DOVuzaDetailViewController::push(const std::shared_ptr<UIViewController>& screen)
{
    auto navigation = navigationController();
    if (!screen || !navigation) return;
    // UIKit reads this property during the push, so it has to be set beforehand.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

void DOVuzaDetailViewController::openRelated(const std::shared_ptr<DOVuza>& row)
{
    if (!row) return;
    // The jump manager gets the first try with the row's link fields. Only when it returns false
    // is a screen built from the row itself, and push ignores a null one.
    if (DOVuzaJumpManager::jumpConnectWithVc(navigationController(), row->linktype, row->connecturl, row->connectid,
                                             row->veer))
        return;
    push(nw::news::newsRowScreen(row->linktype, row->connectid, row->newsid, row->tlilte, row->breviaryimges));
}

// ---- comments

std::shared_ptr<nw::comments::CommentActionsHost> DOVuzaDetailViewController::actionsHost()
{
    return sharedAs<nw::comments::CommentActionsHost>();
}

std::shared_ptr<UIViewController> DOVuzaDetailViewController::commentScreen()
{
    return sharedAs<UIViewController>();
}

void DOVuzaDetailViewController::commentsChanged()
{
    reloadSections();
}

void DOVuzaDetailViewController::commentPosted()
{
    // The count goes up locally by one; the server is not asked for it again. The keyboard
    // observer is dropped because the sheet is done.
    backBar->setCommentNumber(backBar->commentNumber() + 1);
    reloadSections();
    stopObserving();
}

void DOVuzaDetailViewController::newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr,
                                                                 std::int64_t userId,
                                                                 const std::shared_ptr<UIView>& view,
                                                                 std::int64_t cellStyle)
{
    if (cellStyle == 0 || cellStyle == 1) {
        // The reply sheet may follow: it rides on the keyboard from now on.
        followKeyboard();
    }
    // The observer is in place before this call, since the keyboard notification that moves the
    // sheet may be sent while the tap is being handled.
    nw::comments::commentCellTapped(actionsHost(), commentId, nameStr, userId, view, cellStyle);
}

void DOVuzaDetailViewController::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>& object)
{
    nw::comments::commentSheetItemChosen(actionsHost(), index, object);
}

void DOVuzaDetailViewController::commentViewButtonDidClicked(long index, const std::string& content,
                                                             const std::shared_ptr<void>& object)
{
    // Index 0 closes the sheet without sending. Any other index passes the text on, together with
    // the reply record the sheet was opened for.
    if (index == 0) {
        view()->endEditing(true);
        std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
        dispatch_after(kSectionsStopObservingDelay, dispatch_get_main_queue(),
                       nw::weakCall(weak, &DOVuzaDetailViewController::stopObserving));
        return;
    }
    // The cast is unchecked: whatever was given to the comment sheet as its object must be a
    // QJReplyModel or null.
    nw::comments::commentSent(actionsHost(), content, std::static_pointer_cast<QJReplyModel>(object));
}

void DOVuzaDetailViewController::keyboardWillChange(const NSNotification& notification)
{
    commentView->beginShowWith(notification, commentCover, 0.3);
}

void DOVuzaDetailViewController::followKeyboard()
{
    // Drops an earlier registration first, so repeated taps leave one observer and each keyboard
    // change moves the sheet once.
    stopObserving();
    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    NSNotificationCenter::defaultCenter().addObserver(
        this, nw::weakForward(weak, &DOVuzaDetailViewController::keyboardWillChange),
        UIKeyboardWillChangeFrameNotification);
}

void DOVuzaDetailViewController::stopObserving()
{
    // Removes whatever was registered with this object as the observer, and does nothing when
    // there is none, so callers need not track the state.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void DOVuzaDetailViewController::commentCoverTap()
{
    // The comment sheet and the font and share panels share one cover. A panel is closed only when
    // one is open; the keyboard is dismissed either way.
    if (fontView || sharePop) closeFontView();
    view()->endEditing(true);
    std::weak_ptr<DOVuzaDetailViewController> weak = sharedAs<DOVuzaDetailViewController>();
    dispatch_after(kSectionsStopObservingDelay, dispatch_get_main_queue(),
                   nw::weakCall(weak, &DOVuzaDetailViewController::stopObserving));
}

// ---- DOVuzaReporterDelegate

void DOVuzaDetailViewController::reporterIconDidClick(const std::shared_ptr<DOVuzaDetail>& model)
{
    if (model) DOVuzaJumpManager::jumpWithVc(navigationController(), model->dictionary(), 1);
}

void DOVuzaDetailViewController::reporterDidClick(const std::shared_ptr<DOVuzaDetail>& model)
{
    if (!model) return;
    // Without a login the tap only leads to the login screen; it is not repeated afterwards, so
    // the reader has to tap again.
    if (!TQUser::isLogin()) {
        push(nw::ScreenRegistry::make("LoginViewController"));
        return;
    }
    DOVuzaJumpManager::jumpWithVc(navigationController(), model->dictionary(), 0);
}
