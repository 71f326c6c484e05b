/*
 * Runs a search screen that searches on every change of its text, leaving the request, the
 * hot-keyword panel and the texts to subclasses. Typing, a chosen hot keyword and both pull
 * gestures all end in requestData. Once the subclass has applied an answer's rows it calls
 * pageAnswered, which settles the page index, the reload or empty view, the table and the
 * refreshers. The panel is a child controller laid over the table while the field is empty.
 */
#include "community/reports/search/keyword_search_vc.hpp"

#include "api/session/member_session.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/refresh_control.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace nw::reports {

// The centre was given the raw this pointer as observer, so the registration must end before the
// object does.
KeywordSearchVC::~KeywordSearchVC() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// ---- UIViewController

void KeywordSearchVC::viewDidLoad()
{
    InteractitonSeacherBaseVC::viewDidLoad();
    std::weak_ptr<KeywordSearchVC> weak = sharedAs<KeywordSearchVC>();
    const std::string key = panelNotificationKey();
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [weak, key](const NSNotification& notification) {
            auto self = weak.lock();
            if (!self) return;
            // A missing or non-string keyword becomes empty text, which clears the field.
            const Json* keyword = nw::objectForKey(notification.userInfo, key);
            self->hotSeacherClickButton(keyword && keyword->is_string() ? keyword->get<std::string>() : "");
        },
        panelNotification());
    auto table = myTableView();
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(table);
    textField->addTarget(nullptr, "textFieldDidChange", nw::weakCall(weak, &KeywordSearchVC::textFieldDidChange),
                         UIControlEventEditingChanged);
    table->setRefreshFooter(nw::RefreshBackStateFooter::withRefreshingBlock<nw::RefreshBackStateFooter>(
        nw::weakCall(weak, &KeywordSearchVC::loadMoreData)));
    table->setRefreshHeader(nw::RefreshStateHeader::withRefreshingBlock<nw::RefreshStateHeader>(
        nw::weakCall(weak, &KeywordSearchVC::loadNewData)));
    // Comes after the table was added, so the panel lies above it. No search is sent from here.
    addCommentSeacherData();
}

void KeywordSearchVC::scrollViewWillBeginDragging(UIScrollView&) { view()->endEditing(true); }

// ---- actions

void KeywordSearchVC::addCommentSeacherData()
{
    auto panel = makePanel();
    addChildViewController(panel);
    panel->view()->setFrame(myTableView()->frame());
    view()->addSubview(panel->view());
}

void KeywordSearchVC::textFieldDidChange()
{
    const std::string text = textField->text();
    // Takes the first child controller to be the panel, so a subclass that adds other children
    // would upset this. The local pointer keeps the panel alive while it is detached from both
    // hierarchies.
    if (!text.empty() && showsPanel()) {
        auto panel = childViewControllers().front();
        panel->view()->removeFromSuperview();
        panel->removeFromParentViewController();
    }
    if (text.empty()) addCommentSeacherData();
    // Sent for empty text too; searchParameters then leaves out "searchkey".
    requestData(false, text);
}

void KeywordSearchVC::hotSeacherClickButton(const std::string& keyword)
{
    textField->setText(keyword);
    // Setting text from code raises no editing-changed event in UIKit, so the change is handled by
    // a direct call.
    textFieldDidChange();
}

void KeywordSearchVC::loadNewData() { requestData(false, textField->text()); }

void KeywordSearchVC::loadMoreData() { requestData(true, textField->text()); }

Json KeywordSearchVC::searchParameters(long page, const std::string& sourcetype, const std::string& searchkey)
{
    Json parameters = {{"pageIndex", std::to_string(page)}, {"pageSize", "10"}, {"sourcetype", sourcetype}};
    if (!searchkey.empty()) parameters["searchkey"] = searchkey;
    if (UserInfoToolHB::userIsLogin()) parameters["userid"] = UserInfoToolHB::userLoginID();
    return parameters;
}

void KeywordSearchVC::pageAnswered(long page, bool addData, bool failed, bool rowsApplied, bool gotRecords)
{
    // An applied first page resets the index to 1 even when it is empty. A later page moves it
    // only when it brought records: with index 2 and an empty page 3, the index stays 2 and the
    // next pull asks for page 3 again.
    if (rowsApplied && !addData) pageIndex = 1;
    else if (rowsApplied && gotRecords) pageIndex = page;
    if (!addData) showLoadState(failed);
    auto table = myTableView();
    table->reloadData();
    // Both refreshers are ended, since an answer does not say which gesture, if any, started its
    // search.
    if (auto header = table->refreshHeader()) header->endRefreshing();
    if (auto footer = table->refreshFooter()) footer->endRefreshing();
}

void KeywordSearchVC::showLoadState(bool failed)
{
    // Cleared first, so that a view left by an earlier search does not stay over new rows. With
    // rows to show or an empty field, neither view is laid.
    clearListLoadState(reloader, emptyView);
    auto table = myTableView();
    if (numberOfRowsInSection(*table, 0) > 0 || textField->text().empty()) return;
    std::weak_ptr<KeywordSearchVC> weak = sharedAs<KeywordSearchVC>();
    showListLoadState(reloader, emptyView, view(), table->frame(), failed,
                      nw::weakCall(weak, &KeywordSearchVC::loadNewData), {60, nothingFound(), nullptr});
}

}  // namespace nw::reports
