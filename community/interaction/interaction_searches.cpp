/*
 * Runs two search screens, one for posts and one for topics, which share the same course. Each
 * lays a results table, covers it with a panel of suggested titles, and fetches those titles from
 * the server. Every edit of the field removes or restores the panel and starts a new numbered
 * search; a reply changes the rows and the page number only if its number is still the latest. The
 * rows are then reloaded and the pull indicators stopped. A chosen post opens its detail, while a
 * chosen topic either opens its page or is handed back to an earlier screen.
 */
#include "community/interaction/interaction_searches.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "community/interaction/interaction_look.hpp"
#include "community/interaction/topic_detail_vc.hpp"
#include "community/interaction/wx_topic_cell.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/data/model.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"


namespace {

constexpr const char* kHotTitle = "热门搜索";

constexpr double kTopicReloadDelay = 0.5;

// Lays the panel of `titles` over the results table, once; a tapped title goes to `onTap`.
void layPanel(UIViewController& screen, const std::shared_ptr<UITableView>& table,
              std::shared_ptr<HotSeacherWXListCell>& panel, const std::vector<std::string>& titles,
              std::function<void(std::size_t index)> onTap)
{
    // The pointer doubles as the sign that the panel is showing, so clearing an already empty
    // field does not stack a second one.
    if (panel) return;
    panel = UIView::make<HotSeacherWXListCell>(table->frame());
    panel->setTitles(titles);
    panel->onTap = std::move(onTap);
    screen.view()->addSubview(panel);
}

// Once the field holds text the panel leaves the results; an empty field calls `putBack`.
void panelFollowsText(const std::string& text, std::shared_ptr<HotSeacherWXListCell>& panel,
                      const std::function<void()>& putBack)
{
    // With an empty field `putBack` runs on each call; it has no effect while the panel is still
    // there.
    if (text.empty()) return putBack();
    if (!panel) return;
    // Both steps are needed: the first takes the view off the screen, the second lets layPanel
    // build a new one when the field is emptied again.
    panel->removeFromSuperview();
    panel.reset();
}

// Puts the results table under the field: the screen answers its rows, every edit of the field
// calls its `textFieldDidChange`, pulling the results down its `loadNewData`, up its `loadMoreData`.
template <class Screen> void showResults(const std::shared_ptr<Screen>& screen)
{
    // The field and the table keep these callbacks, so a strong pointer to the screen that holds
    // them would form a cycle and the screen would never be freed.
    std::weak_ptr<Screen> weak = screen;
    auto table = screen->myTableView();
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(screen));
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(screen));
    // The table goes in before the panel, which is added later and so lies on top of it. Calling
    // layPanel first would hide the suggestions behind the results.
    screen->view()->addSubview(table);
    screen->textField->addTarget(nullptr, "textFieldDidChange:", nw::weakCall(weak, &Screen::textFieldDidChange),
                                 UIControlEventEditingChanged);
    table->setRefreshHeader(
        nw::RefreshStateHeader::withRefreshingBlock<nw::RefreshStateHeader>(nw::weakCall(weak, &Screen::loadNewData)));
    table->setRefreshFooter(nw::RefreshBackStateFooter::withRefreshingBlock<nw::RefreshBackStateFooter>(
        nw::weakCall(weak, &Screen::loadMoreData)));
}

// Adds a record for every dictionary of `data`.
template <class Record> void appendRecords(const Json& data, std::vector<std::shared_ptr<Record>>& rows)
{
    // Only appends, so a caller that wants a fresh list clears it first. Entries that yield no
    // record are skipped.
    for (const auto& entry : data)
        if (auto record = Record::withDictionary(entry)) rows.push_back(record);
}

// Stops both indicators because the caller does not record which pull, if either, began the
// request.
void reloadAndEndPulls(UITableView& table)
{
    table.reloadData();
    if (auto header = table.refreshHeader()) header->endRefreshing();
    if (auto footer = table.refreshFooter()) footer->endRefreshing();
}

}  // namespace

// ---- the keyword panel

void HotSeacherWXListCell::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
    auto header = UIView::make<UIView>(CGRectMake(0, 0, frame.size.width, kHeaderHeight));
    header->setBackgroundColor(UIColor::colorWithRed(228 / 255.0, 229 / 255.0, 230 / 255.0, 1));
    auto icon = UIView::make<UIImageView>(CGRectMake(10, 11, 18, 18));
    icon->setImage(UIImage::imageNamed("icon_resou"));
    header->addSubview(icon);
    auto label = UIView::make<UILabel>(CGRectMake(33, 5, frame.size.width - 33, 30));
    label->setText(kHotTitle);
    label->font = UIFont::systemFontOfSize(13);
    label->textColor = UIColor::colorWithRed(142 / 255.0, 32 / 255.0, 32 / 255.0, 1);
    header->addSubview(label);
    addSubview(header);
}

void HotSeacherWXListCell::setTitles(const std::vector<std::string>& titles)
{
    // Titles are set again when the server's list arrives, so the earlier buttons go first. Only
    // the buttons in `btns` are removed, which leaves the heading strip in place.
    for (const auto& button : btns) button->removeFromSuperview();
    btns.clear();
    const CGFloat half = bounds().size.width / 2;
    std::weak_ptr<HotSeacherWXListCell> weak = sharedAs<HotSeacherWXListCell>();
    for (std::size_t index = 0; index < titles.size(); ++index) {
        auto button = nw::interaction::makeGridButton(titles[index]);
        button->setFrame(CGRectMake((index % 2) * half, kHeaderHeight + (index / 2) * kLineHeight, half, kLineHeight));
        button->setBackgroundColor(UIColor::whiteColor());
        button->addTarget(
            nullptr, "topButtonClick:",
            [weak, index](const std::shared_ptr<UIControl>&) {
                // A tap on a keyword makes the search screen drop this panel while `onTap` is
                // still running. The strong pointer taken here keeps the panel, its buttons and
                // the function alive until the call returns.
                auto self = weak.lock();
                if (self && self->onTap) self->onTap(index);
            },
            UIControlEventTouchUpInside);
        addSubview(button);
        btns.push_back(button);
    }
}

// ---- WXSeacherVC

WXSeacherVC::~WXSeacherVC() = default;

void WXSeacherVC::viewDidLoad()
{
    InteractitonSeacherBaseVC::viewDidLoad();
    showResults(sharedAs<WXSeacherVC>());
    // The panel is laid before the keywords are known, so at first it shows its heading alone. If
    // the request below fails it stays that way.
    addCommentSeacherData();
    std::weak_ptr<WXSeacherVC> weak = sharedAs<WXSeacherVC>();
    TQHTTPRequest::post({{"pageIndex", "1"}, {"pageSize", "10"}, {"type", columnid}}, "get.hotsearch.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            // The keywords are kept even if typing has already removed the panel,
                            // so that a panel put back later is built with them.
                            self->hotSeacherWXListArrayModel = nw::modelsOfArray<HotSeacherWXListModel>(reply["data"]);
                            if (self->keywordPanel) self->keywordPanel->setTitles(self->keywordTitles());
                        });
}

// Keeps the order of the keyword list, because a tapped button reports only its index and the
// handler looks the keyword up by it.
std::vector<std::string> WXSeacherVC::keywordTitles() const
{
    std::vector<std::string> titles;
    for (const auto& keyword : hotSeacherWXListArrayModel) titles.push_back(keyword->searchkey);
    return titles;
}

void WXSeacherVC::addCommentSeacherData()
{
    std::weak_ptr<WXSeacherVC> weak = sharedAs<WXSeacherVC>();
    layPanel(*this, myTableView(), keywordPanel, keywordTitles(), [weak](std::size_t index) {
        auto self = weak.lock();
        // The index is looked up in the list as it is at the time of the tap, not as it was when
        // the panel was laid, hence the check.
        if (!self || index >= self->hotSeacherWXListArrayModel.size()) return;
        self->textField->setText(self->hotSeacherWXListArrayModel[index]->searchkey);
        // In UIKit, setting a field's text from code sends no editing event, so the search has to
        // be started by hand. This also removes the panel, since the field now holds text.
        self->textFieldDidChange();
    });
}

void WXSeacherVC::textFieldDidChange()
{
    const std::string text = textField->text();
    panelFollowsText(text, keywordPanel, [this] { addCommentSeacherData(); });
    // An emptied field searches too, without a keyword, and its results load beneath the restored
    // panel.
    requestMacthKeywordsData(false, text);
}

// Asks for the first page of a search, or with `isAddData` for the page after the last one taken.
// The old rows stay on screen until a reply is accepted.
void WXSeacherVC::requestMacthKeywordsData(bool isAddData, const std::string& searchkey)
{
    // Each request gets its own number, later pages included. If "a" is request 1 and "ab" request
    // 2, the reply to 1 is dropped even when it arrives last, and a page still under way for the
    // old keyword cannot be added to the new results.
    const std::uint64_t search = ++latestSearch_;
    // Worked out from the last page taken: after page 2 it asks for 3, and asks for 3 again if
    // that request failed.
    const std::int64_t page = isAddData ? pageIndexWX + 1 : 1;
    Json parameters = {{"Method", "get.interact.list"},
                       {"pageIndex", std::to_string(page)},
                       {"pageSize", "10"},
                       {"topicid", "0"},
                       {"sourcetype", columnid}};
    if (!searchkey.empty()) parameters["searchkey"] = searchkey;
    if (UserInfoToolHB::userIsLogin()) parameters["userid"] = UserInfoToolHB::userLoginID();
    std::weak_ptr<WXSeacherVC> weak = sharedAs<WXSeacherVC>();
    // The request returns its reply directly and would block the interface, so it runs on a
    // background queue. The screen's rows are touched only after the hop back to the main queue.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, search, page, isAddData] {
        Json reply = TQHTTPRequset::requestForPostWithbodyDictionary(parameters, true, true);
        dispatch_async(dispatch_get_main_queue(), [weak, reply, search, page, isAddData] {
            auto self = weak.lock();
            if (!self) return;
            // Only the latest search's reply is shown: an older one must not replace it.
            if (search == self->latestSearch_ && nw::integerValue(nw::objectForKey(reply, "verification")) == 1) {
                if (!isAddData) self->dataModelArray.clear();
                const Json* data = nw::objectForKey(reply, "data");
                if (data && data->is_array())
                    for (const auto& record : *data)
                        if (auto post = WXDataModel::withDictionary(record)) {
                            // The frame carries the row's height along with the post, and
                            // heightForRowAtIndexPath reads it from there.
                            auto frame = std::make_shared<WXDataFrameModel>();
                            frame->isLimitTextLength = true;
                            frame->setWxDataModel(post);
                            self->dataModelArray.push_back(frame);
                        }
                // Moves only with an accepted reply, so a failure never skips a page.
                self->pageIndexWX = page;
            }
            // Runs for refused and outdated replies as well; otherwise a failed pull would leave
            // its indicator turning.
            reloadAndEndPulls(*self->myTableView());
        });
    });
}

std::shared_ptr<UITableViewCell> WXSeacherVC::cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    auto cell = WXCell::cellWithTableView(table);
    cell->delegate = sharedAs<WXDelegate>();
    // The row is read without a bounds check, so whoever changes `dataModelArray` must reload the
    // table in the same main-thread step.
    cell->setDataFrameModelWX(dataModelArray[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<CGFloat> WXSeacherVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return dataModelArray[static_cast<std::size_t>(indexPath.row)]->cellHeight;
}

void WXSeacherVC::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataModelArray.size()) openPostDetail(navigationController(), dataModelArray[row]->wxDataModel());
}

void WXSeacherVC::deleteCell(WXCell&, const std::shared_ptr<WXDataFrameModel>& model)
{
    std::weak_ptr<WXSeacherVC> weak = sharedAs<WXSeacherVC>();
    nw::interaction::confirmPostDelete(model, [weak, model] {
        auto self = weak.lock();
        if (!self) return;
        auto& rows = self->dataModelArray;
        // The post is found by its pointer, not by a remembered row, since a new search may have
        // changed the list before this callback runs. If it is no longer listed, nothing is
        // erased.
        if (const auto at = std::find(rows.begin(), rows.end(), model); at != rows.end()) rows.erase(at);
        self->myTableView()->reloadData();
    });
}

void WXSeacherVC::wxCellClickLookAllButton(WXCell& cell)
{
    // Takes the same way as a tap on the row. A cell that has no index path at the moment is
    // ignored.
    if (auto path = myTableView()->indexPathForCell(cell)) didSelectRowAtIndexPath(*myTableView(), *path);
}

// ---- HotTopicListSeacherVC

void HotTopicListSeacherVC::viewDidLoad()
{
    InteractitonSeacherBaseVC::viewDidLoad();
    showResults(sharedAs<HotTopicListSeacherVC>());
    addPanel();
    std::weak_ptr<HotTopicListSeacherVC> weak = sharedAs<HotTopicListSeacherVC>();
    TQHTTPRequest::post({{"pageIndex", "1"}, {"pageSize", "10"}}, "get.interact.topiclist", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply)) return;
                            // Suggestions are held apart from the search results, so this reply
                            // and a search reply cannot overwrite each other's rows.
                            self->recommended.clear();
                            appendRecords(reply["data"], self->recommended);
                            if (self->topicPanel) self->topicPanel->setTitles(self->topicTitles());
                        });
}

void HotTopicListSeacherVC::addPanel()
{
    std::weak_ptr<HotTopicListSeacherVC> weak = sharedAs<HotTopicListSeacherVC>();
    layPanel(*this, myTableView(), topicPanel, topicTitles(), [weak](std::size_t index) {
        auto self = weak.lock();
        if (self && index < self->recommended.size()) self->chooseTopic(self->recommended[index]);
    });
}

std::vector<std::string> HotTopicListSeacherVC::topicTitles() const
{
    std::vector<std::string> titles;
    for (const auto& topic : recommended) titles.push_back(topic->title);
    return titles;
}

void HotTopicListSeacherVC::textFieldDidChange()
{
    const std::string text = textField->text();
    panelFollowsText(text, topicPanel, [this] { addPanel(); });
    requestWXTopicData(false, text);
}

// Numbers its requests and counts pages as the post search does, but sends no member id.
void HotTopicListSeacherVC::requestWXTopicData(bool isAddData, const std::string& searchkey)
{
    const std::uint64_t search = ++latestSearch_;
    const std::int64_t page = isAddData ? hotTopicListPageIndex + 1 : 1;
    Json parameters = {{"pageIndex", std::to_string(page)}, {"pageSize", "10"}, {"ishot", "1"}, {"orderkey", "1"}};
    if (!searchkey.empty()) parameters["searchkey"] = searchkey;
    std::weak_ptr<HotTopicListSeacherVC> weak = sharedAs<HotTopicListSeacherVC>();
    TQHTTPRequest::post(parameters, "get.interact.topiclist", "Method",
                        [weak, search, page, isAddData](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (search == self->latestSearch_ && !error && TQTool::checkData(reply)) {
                                if (!isAddData) self->wxListTopicArrayModel.clear();
                                appendRecords(reply["data"], self->wxListTopicArrayModel);
                                self->hotTopicListPageIndex = page;
                            }
                            // The list shows the reply half a second later.
                            dispatch_after(kTopicReloadDelay, dispatch_get_main_queue(), [weak] {
                                if (auto later = weak.lock()) reloadAndEndPulls(*later->myTableView());
                            });
                        });
}

std::shared_ptr<UITableViewCell> HotTopicListSeacherVC::cellForRowAtIndexPath(UITableView& table,
                                                                              const NSIndexPath& indexPath)
{
    auto cell = HotTopicListCell::cellWithTableView(table);
    cell->setWxListTopicModel(wxListTopicArrayModel[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void HotTopicListSeacherVC::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < wxListTopicArrayModel.size()) chooseTopic(wxListTopicArrayModel[row]);
}

// Serves both a tapped suggestion and a tapped result. With `isAutoPopController` set, the topic
// is announced and the screen leaves; otherwise the topic's own page is pushed.
void HotTopicListSeacherVC::chooseTopic(const std::shared_ptr<WXListTopicModel>& topic)
{
    auto navigation = navigationController();
    if (!topic || !navigation) return;
    if (isAutoPopController) {
        postChosenTopic(*topic);
        // Back to the composer below the topic list; one screen back when there is none.
        const auto& stack = navigation->viewControllers();
        const auto self = std::find(stack.begin(), stack.end(), shared_from_this());
        // Walks down from this screen to the nearest topic list. With the stack home, composer,
        // topic list, search, it stops at the topic list and pops to the composer, taking both
        // upper screens away at once.
        for (auto at = self; at != stack.begin();) {
            --at;
            if (nw::ScreenRegistry::classNameOf(*at) == HotTopicListVC::kClassName ||
                std::dynamic_pointer_cast<HotTopicListVC>(*at)) {
                // A topic list at the very bottom has no screen beneath it to return to, so the
                // search ends and the single pop below is used.
                if (at != stack.begin()) {
                    navigation->popToViewController(*std::prev(at), true);
                    return;
                }
                break;
            }
        }
        navigation->popViewControllerAnimated(true);
        return;
    }
    auto page = nw::ScreenRegistry::make(
        "TopicDetailVC",
        {{"topicID", topic->id}, {"topicTitle", topic->title}, {"reportNewsVCsourceType", reportNewsVCsourceType}});
    // When the registry gives no screen for the name, the tap does nothing.
    if (page) navigation->pushViewController(page, true);
}

namespace nw::interaction {

void registerSearchScreens()
{
    registerPushedScreen<WXSeacherVC>(WXSeacherVC::kClassName, [](WXSeacherVC& screen, const Json& arguments) {
        // A text id is taken as it is and a number is written out, so 7 becomes "7". A missing or
        // null id leaves the screen's own value unchanged.
        if (const Json* id = nw::objectForKey(arguments, "columnid"); id && !id->is_null())
            screen.columnid = id->is_string() ? id->get<std::string>() : id->dump();
    });
    registerTopicScreen<HotTopicListSeacherVC>();
}

}  // namespace nw::interaction
