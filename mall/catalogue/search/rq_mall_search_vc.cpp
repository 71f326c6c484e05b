/*
 * Offers three ways to start a goods search: a typed word, a hot word fetched from the server and
 * a word from the stored history. Each ends in search, which records the word if asked and opens
 * the result screen. Hot words are loaded once by initData, while the history is rebuilt each time
 * the page appears, so initViews must have made historyView by then. Word buttons carry their list
 * index in the tag, and the tap handlers use it to find the word in arrData or keyArr.
 */
#include "mall/catalogue/search/rq_mall_search_vc.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/search/mall_search_box.hpp"
#include "mall/catalogue/search/mall_search_history.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"

using namespace nw::mall;
namespace history = nw::mall::search_history;

namespace {

constexpr const char* kWrongWord = "请输入正确的搜索关键词";
constexpr const char* kNoHistory = "暂无搜索历史";
constexpr const char* kClearQuestion = "是否清空搜索记录？";
constexpr const char* kPlaceholder = "搜索你想查找的商品";
constexpr CGFloat kFieldBox = 32, kWordHeight = 30, kWordPadding = 20, kEdge = 10;

UIFont wordFont() { return plusFont(14, 12); }

std::shared_ptr<UILabel> sectionTitle(CGRect frame, const char* text)
{
    auto label = UIView::make<UILabel>(frame);
    label->setText(text);
    label->font = plusFont(16, 14);
    label->textColor = hex(kBodyText);
    return label;
}

}  // namespace

// ---- UIViewController

void RQMallSearchVC::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    btnRight->setHidden(false);
    // The bar's right button serves as the search button here; its image is removed so that only
    // the title shows.
    btnRight->setImage(nullptr, UIControlStateNormal);
    btnRight->setTitle("搜索", UIControlStateNormal);
    btnRight->setTitleColor(hex(kBodyText), UIControlStateNormal);
    btnRight->setFrame(CGRectMake(screenW() - 54, 20, 44, 44));
    makeSearchField();
}

void RQMallSearchVC::makeSearchField()
{
    const CGFloat left = CGRectGetMaxX(btnLeft->frame()) + 10, width = W(220);
    // Centred on the back button: half of the 32 point box lies above that button's middle and
    // half below.
    auto box = UIView::make(CGRectMake(left, CGRectGetMidY(btnLeft->frame()) - kFieldBox / 2, width, kFieldBox));
    filedSearch = addSearchField(*box);
    filedSearch->setPlaceholder(kPlaceholder);
    filedSearch->font = plusFont(14, 12);
    imgViewBg->addSubview(box);
}

void RQMallSearchVC::initViews()
{
    BaseMallViewController::initViews();
    const CGFloat w = screenW(), h = screenH();
    view()->setBackgroundColor(UIColor::whiteColor());

    btnDelete = UIButton::buttonWithType(UIButtonTypeCustom);
    btnDelete->setFrame(CGRectMake(w - 50, 68, 44, 44));
    btnDelete->setImage(UIImage::imageNamed("btn_delete"), UIControlStateNormal);
    onTouchUp(btnDelete, sharedAs<RQMallSearchVC>(), "btnClickedForClear",
              [](RQMallSearchVC& self, const auto&) { self.btnClickedForClear(); });
    view()->addSubview(btnDelete);

    const CGFloat recentSide = W(14);
    auto recentIcon = UIView::make<UIImageView>(CGRectMake(14, 84, recentSide, recentSide));
    recentIcon->setImage(UIImage::imageNamed("icon_sousuo_zuijin"));
    view()->addSubview(recentIcon);
    // The 20 point title is centred on its icon: with a 14 point icon at 84 the middle is 91, so
    // the title runs from 81 to 101.
    auto recent = sectionTitle(CGRectMake(14 + recentSide + 5, 84 + recentSide / 2 - 10, 100, 20), "最近搜索");
    view()->addSubview(recent);

    // The height is fixed however many words there are, and the hot section is placed from its
    // lower edge.
    historyView = UIView::make(CGRectMake(0, CGRectGetMaxY(recent->frame()), w, H(70)));
    view()->addSubview(historyView);

    const CGFloat hotSide = W(17), hotTop = CGRectGetMaxY(historyView->frame());
    auto hotIcon = UIView::make<UIImageView>(CGRectMake(14, hotTop, hotSide, hotSide));
    hotIcon->setImage(UIImage::imageNamed("icon_sousuo_hot"));
    view()->addSubview(hotIcon);
    auto hot = sectionTitle(CGRectMake(14 + hotSide + 5, hotTop + hotSide / 2 - 10, 100, 20), "热门搜索");
    view()->addSubview(hot);
    const CGFloat hotViewTop = CGRectGetMaxY(hot->frame()) + 5;
    // Takes all the height left below the title, so hot words can wrap over many lines.
    hotView = UIView::make(CGRectMake(0, hotViewTop, w, h - hotViewTop));
    view()->addSubview(hotView);
    arrData.clear();

    // Added last so that it lies over both sections while the hot words load; it starts below the
    // bar, which leaves the back button and the search field uncovered.
    hudView = UIView::make(CGRectMake(0, kBar, w, h - kBar));
    view()->addSubview(hudView);
    TQTool::showHudView(hudView, "加载中", true);
}

void RQMallSearchVC::initData()
{
    BaseMallViewController::initData();
    std::weak_ptr<RQMallSearchVC> weak = sharedAs<RQMallSearchVC>();
    WHTTPRequest::getParameters(Json::object(), "get.goods.hotsearch", [weak](const Json& reply, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        // After a failed or rejected reply the hot area simply stays empty; the loading sign below
        // is ended either way.
        if (!error && TQTool::checkData(reply)) self->showHotWords(reply.at("data").get<std::vector<Json>>());
        TQTool::hideHudView(self->hudView, true);
    });
}

void RQMallSearchVC::viewWillAppear(bool animated)
{
    BaseMallViewController::viewWillAppear(animated);
    // Coming back from the results also passes here, so a word recorded by search appears. The old
    // views must go first, or the new buttons would be stacked on top of them.
    clearHistoryView();
    initViewsForHistory();
}

// ---- the words

void RQMallSearchVC::clearHistoryView()
{
    // Works on a copy of the list, because removing a view changes the parent's own list during
    // the loop.
    const auto shown = historyView->subviews();
    for (const auto& subview : shown) subview->removeFromSuperview();
}

std::shared_ptr<UIButton> RQMallSearchVC::wordButton(const std::string& word, CGFloat width, long tag)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // Only the size counts here; both callers replace the frame with the computed position.
    button->setFrame(CGRectMake(0, 0, width, kWordHeight));
    button->setTitle(word, UIControlStateNormal);
    button->setTitleColor(hex(kGreyText), UIControlStateNormal);
    button->titleLabel()->font = wordFont();
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = hex(kLine);
    button->tag = tag;
    return button;
}

void RQMallSearchVC::showHotWords(const std::vector<Json>& rows)
{
    // arrData, words and widths stay parallel, so index i means the same word in each and the tag
    // can lead a tap back to its row.
    arrData = rows;
    std::vector<std::string> words;
    std::vector<CGFloat> widths;
    for (const auto& row : rows) {
        const Json keyword = fieldOf(row, "keyword");
        // A row without a text keyword becomes an empty word instead of being skipped, since
        // skipping it would shift the index of every later button against arrData.
        words.push_back(keyword.is_string() ? keyword.get<std::string>() : "");
        // The padding is added to the measured text: a 40 point word gets a 60 point button.
        widths.push_back(Unit::widthWithString(words.back(), wordFont()) + kWordPadding);
    }
    const auto frames = history::hotFrames(widths, screenW() - kEdge, kWordHeight);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        auto button = wordButton(words[i], widths[i], kHotTagBase + static_cast<long>(i));
        button->setFrame(frames[i]);
        onTouchUp(button, sharedAs<RQMallSearchVC>(), "btnClickedForSearch:",
                  [](RQMallSearchVC& self, const auto& sender) { self.btnClickedForSearch(sender); });
        hotView->addSubview(button);
    }
}

void RQMallSearchVC::initViewsForHistory()
{
    const auto stored = history::words();
    // Reversed for display, so stored words a, b, c are shown as c, b, a. Tags index this reversed
    // copy, not the stored order.
    keyArr.assign(stored.rbegin(), stored.rend());
    if (keyArr.empty()) {
        historyView->addSubview(noSearchLab());
        btnDelete->setHidden(true);
        return;
    }
    btnDelete->setHidden(false);
    std::vector<CGFloat> widths;
    for (const auto& word : keyArr) widths.push_back(Unit::widthWithString(word, wordFont()) + kWordPadding);
    const auto frames = history::historyFrames(widths, screenW() - kEdge, kWordHeight);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A word can come back without a frame and then gets no button. The index still counts it,
        // so if word 1 is left out, word 2 keeps the tag kHistoryTagBase + 2 and still finds its
        // own entry.
        if (!frames[i]) continue;
        auto button = wordButton(keyArr[i], widths[i], kHistoryTagBase + static_cast<long>(i));
        button->setFrame(*frames[i]);
        onTouchUp(button, sharedAs<RQMallSearchVC>(), "btnClickedForHistory:",
                  [](RQMallSearchVC& self, const auto& sender) { self.btnClickedForHistory(sender); });
        historyView->addSubview(button);
    }
}

std::shared_ptr<UILabel> RQMallSearchVC::noSearchLab()
{
    // Made on first use and then kept by the page, so clearHistoryView can take it off the screen
    // and the same label can be added again later.
    if (!noSearchLab_) {
        // Centres the 20 point label in the history area: a height of 80 gives a top of 30.
        // Screens up to 480 points high use a fixed 25.
        const CGFloat top = screenH() <= 480 ? 25 : (H(70) - 20) / 2;
        noSearchLab_ = UIView::make<UILabel>(CGRectMake(0, top, screenW(), 20));
        noSearchLab_->setText(kNoHistory);
        noSearchLab_->textAlignment = NSTextAlignmentCenter;
        noSearchLab_->font = plusFont(16, 14);
        noSearchLab_->textColor = hex(kGreyText);
    }
    return noSearchLab_;
}

// ---- starting a search

void RQMallSearchVC::btnRightClicked()
{
    const std::string word = filedSearch->text();
    // A rejected word stops here with a toast, so it is neither recorded nor searched.
    if (!Unit::isInputCorrect(word)) {
        nw::makeToast(view(), kWrongWord, kToastSeconds, nw::ToastPosition::center());
        return;
    }
    search(word, true);
}

void RQMallSearchVC::btnClickedForSearch(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    // A tag below the base gives a negative difference, which turns into a huge unsigned index, so
    // the single comparison with the size rejects both ends.
    const auto index = static_cast<std::size_t>(button->tag - kHotTagBase);
    if (index >= arrData.size()) return;
    const Json keyword = fieldOf(arrData[index], "keyword");
    search(keyword.is_string() ? keyword.get<std::string>() : "", true);
}

void RQMallSearchVC::btnClickedForHistory(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    const auto index = static_cast<std::size_t>(button->tag - kHistoryTagBase);
    // Passes false because the word came out of the stored history and need not be recorded again.
    if (index < keyArr.size()) search(keyArr[index], false);
}

void RQMallSearchVC::search(const std::string& word, bool store)
{
    if (store) history::record(word);
    // The result screen is found by its registered name, so registerSearchScreens must have run
    // before, and the key has to match the "searchKey" it reads.
    pushScreen(*this, registeredScreen("RQMallSearchDetailsVC", {{"searchKey", word}}));
}

// ---- clearing

void RQMallSearchVC::btnClickedForClear()
{
    auto navigation = navigationController();
    // Inside a navigation controller the question is added to that controller's view, so it covers
    // the bar as well; otherwise the page's own view has to do.
    auto host = navigation ? navigation->view() : view();
    clearView = DeOrderView::initWithFrame(UIScreen::mainScreen()->bounds(), kClearQuestion, 0);
    clearView->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    std::weak_ptr<RQMallSearchVC> weak = sharedAs<RQMallSearchVC>();
    // Nothing is deleted until the sure button is tapped; the handler keeps only a weak hold on
    // the page.
    clearView->btnSure()->addTarget(shared_from_this(), "sureClear", nw::weakCall(weak, &RQMallSearchVC::sureClear),
                                    UIControlEventTouchUpInside);
    host->addSubview(clearView);
    clearView->showDeOrderView();
}

void RQMallSearchVC::sureClear()
{
    // The view has to be closed while the pointer is still held; the reset then drops the page's
    // share of it.
    if (clearView) clearView->closeView();
    clearView.reset();
    // The shown words, the stored words and the buttons are cleared together, so no button is left
    // whose tag points into an emptied keyArr. The label is added at once, as viewWillAppear does
    // not run for a view laid over the page.
    keyArr.clear();
    history::clear();
    clearHistoryView();
    historyView->addSubview(noSearchLab());
}

namespace nw::mall {

// Registered as a plain screen, since the page takes no arguments, unlike the result list.
void registerSearchPage() { registerPlainScreen<RQMallSearchVC>(RQMallSearchVC::kClassName); }

}  // namespace nw::mall
