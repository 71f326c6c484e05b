/*
 * Lets the member choose and order channels as tiles, with a short list of recommended media
 * below. The channel lists come from the user defaults, and the server's is fetched first when
 * either is missing; the views are then built once and tiles made from the records. Tiles and
 * records sit in parallel lists, chosen and remaining, matched by title, and a tap or a drag
 * changes both. Such a change ends in reSetAllViewFrame, which places the tiles, wires their
 * actions anew and sizes the table. The member's choice is stored in saveChannel alone, which also
 * hands it to the opener's callback.
 */
#include "news/legacy/tq_my_custom_view_controller.hpp"

#include <algorithm>
#include <cmath>

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/home/cells/row_look.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

using nw::news::legacy::ChannelGrid;

// The editor's own media row, standing in for the square's subscription row until that one is
// registered: icon, name, "订阅量： N" and the button "+订阅" or "-退订".
class EditorMediaCell : public UITableViewCell {
public:
    using Action = std::function<void(const std::string&, const Json&)>;
    // The button's block reads the record and state at the moment of the tap, so it is wired once
    // here and still fits after show() has filled a reused cell with other media.
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override
    {
        UITableViewCell::initWithStyle(style, reuseIdentifier);
        selectionStyle = UITableViewCellSelectionStyleNone;
        const CGFloat W = nw::news::screenWidth();
        icon = UIView::make<UIImageView>(CGRect{10, 10, 60, 60});
        contentView()->addSubview(icon);
        name = nw::news::rowLabel(UIFont::systemFontOfSize(16), UIColor::blackColor());
        name->setFrame(CGRect{80, 16, W - 170, 20});
        contentView()->addSubview(name);
        count = nw::news::rowLabel(UIFont::systemFontOfSize(13), UIColor::colorWithHexString("#8C8C8C"));
        count->setFrame(CGRect{80, 44, W - 170, 18});
        contentView()->addSubview(count);
        button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{W - 80, 25, 64, 28});
        button->titleLabel()->font = UIFont::systemFontOfSize(14);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        // Weak, because the cell holds the button and the button holds this block.
        std::weak_ptr<EditorMediaCell> weak = sharedAs<EditorMediaCell>();
        button->addTarget(nullptr, "subscribe", [weak](const std::shared_ptr<UIControl>&) {
            auto self = weak.lock();
            if (self && self->onAction) self->onAction(self->subscribed ? "unsubscribe" : "subscribe", self->record);
        }, UIControlEventTouchUpInside);
        contentView()->addSubview(button);
    }
    void show(const Json& media, Action action)
    {
        // Kept for the button: a tap passes back this whole record, so the receiver needs no row
        // index.
        record = media;
        onAction = std::move(action);
        const Json* icon_ = nw::objectForKey(media, "icon");
        nw::news::showPicture(icon, icon_ && icon_->is_string() ? icon_->get<std::string>() : std::string(), "default_icon");
        const Json* title = nw::objectForKey(media, "name");
        name->setText(title && !title->is_null() ? nw::description(title) : std::string());
        const Json* orders = nw::objectForKey(media, "ordernum");
        count->setText("订阅量： " + (orders && !orders->is_null() ? nw::description(orders) : std::string()));
        // An "isorder" of 1 means subscribed; it decides the button's text and colour and which
        // action the next tap reports.
        subscribed = nw::integerValue(nw::objectForKey(media, "isorder")) == 1;
        button->setTitle(subscribed ? "-退订" : "+订阅", UIControlStateNormal);
        button->setBackgroundColor(UIColor::colorWithHexString(subscribed ? "#cccccc" : "#E60006"));
    }
    std::shared_ptr<UIImageView> icon;
    std::shared_ptr<UILabel> name, count;
    std::shared_ptr<UIButton> button;
    Json record = Json::object();
    bool subscribed = false;
    Action onAction;
};

constexpr const char* kEditorTitle = "我的定制";
constexpr const char* kEditorPrompt = "单击标签添加到导航/拖动调整到标签位置";
constexpr const char* kEditorMore = "点击添加到我的订阅";
constexpr const char* kEditorRed = "#E60006";
constexpr const char* kEditorGrey = "#8C8C8C";
constexpr const char* kEditorLine = "#EEEEEE";
constexpr CGFloat kEditorBar = 64;
constexpr double kEditorTapSlide = 0.3;
constexpr double kEditorDragSlide = 0.2;
constexpr std::size_t kEditorMediaRows = 3;

const UIColor kEditorTileGrey = UIColor::colorWithRed(147 / 255.0, 149 / 255.0, 152 / 255.0, 1);

// The title is also the key that joins a tile to its record in moveTile and at the end of a drag,
// so both sides must get it from here.
std::string editorTitleOf(const Json& record)
{
    const Json* name = nw::objectForKey(record, "mobilecolumnname");
    return name && name->is_string() ? name->get<std::string>() : nw::description(name);
}

// A missing key or a value that is not an array gives an empty array, so callers need to test for
// empty() alone.
Json editorDefaultsArray(const char* key)
{
    Json value = NSUserDefaults::standardUserDefaults().objectForKey(key);
    return value.is_array() ? value : Json::array();
}

CGFloat editorBottom(const std::shared_ptr<UIView>& view) { return view->frame().origin.y + view->frame().size.height; }

}  // namespace

namespace nw::news::legacy {

// Four tiles to a row: index 5 is column 1 of row 1, so x is gap() + step() and y is top +
// kRowPitch.
CGRect ChannelGrid::tile(long index, CGFloat top) const
{
    return CGRect{gap() + step() * static_cast<CGFloat>(index % 4), top + static_cast<CGFloat>(index / 4) * kRowPitch,
                  kTileWidth, kTileHeight};
}

long ChannelGrid::slot(CGPoint origin)
{
    // Reads rows as 45 points apart from y 10 and columns as 74 wide, then cuts off the fraction:
    // an origin of (150, 55) gives 4 + 2.03, slot 6. The 10 matches the top at which
    // reSetAllViewFrame lays the chosen tiles. Results below 1 are ignored by the drag.
    const float x = static_cast<float>(origin.x), y = static_cast<float>(origin.y);
    return static_cast<long>(4.0f * (y - 10.0f) / 45.0f + x / 74.0f);
}

}  // namespace nw::news::legacy

void TQMyCustomViewController::setCallback(const std::string& name, std::function<void(const Json&)> callback)
{
    // Knows this one name; a callback under another name is dropped.
    if (name == "userSetCustomArray") userSetCustomArray_ = std::move(callback);
}

// ---- UIViewController

void TQMyCustomViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = nw::news::screenWidth();
    clearColorButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    clearColorButton_->tag = kPlaceholderTag;
    navBar_ = UIView::make<KWNavigationBar>(CGRect{0, 0, W, kEditorBar});
    if (navBar_->titleLable) {
        navBar_->titleLable->setText(kEditorTitle);
        navBar_->titleLable->setHidden(false);
    }
    auto logo = UIView::make<UIImageView>(CGRect{20, 22, 64, 30});
    logo->setImage(UIImage::imageNamed("logo"));
    navBar_->addSubview(logo);
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    if (navBar_->rightBtn) {
        navBar_->rightBtn->setHidden(false);
        navBar_->rightBtn->setBackgroundImage(UIImage::imageNamed("confirm_btn_black"), UIControlStateNormal);
        navBar_->rightBtn->setBackgroundImage(UIImage::imageNamed("confirm_btn_black"), UIControlStateHighlighted);
        navBar_->rightBtn->addTarget(shared_from_this(), "saveChannel",
                                     nw::weakCall(weak, &TQMyCustomViewController::saveChannel),
                                     UIControlEventTouchUpInside);
    }
    view()->addSubview(navBar_);
    // Both lists must hold something to build at once; otherwise the server's list is fetched
    // first and its reply builds the screen. The media request follows buildContent on both paths
    // because its reply fills the table made there.
    if (!editorDefaultsArray(nw::news::legacy::kNewsKey).empty() && !editorDefaultsArray(nw::news::legacy::kNews1Key).empty()) {
        buildContent();
        getInstitutionsList();
    } else {
        getNewsColumn();
    }
}

// Fetches the server's list into the defaults, then builds the content whether or not the request
// succeeded, so a failure still leaves a screen made from what is stored.
void TQMyCustomViewController::getNewsColumn()
{
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    TQHTTPRequest::post({{"mobilecolumnid", 1}}, "get.nextcolumn.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        // The screen may be gone before the reply comes; then nothing is stored either.
        auto self = weak.lock();
        if (!self) return;
        auto& defaults = NSUserDefaults::standardUserDefaults();
        const Json* data = nw::objectForKey(reply, "data");
        if (!error && TQTool::checkData(reply)) {
            defaults.setObject(*data, nw::news::legacy::kNews1Key);
        } else {
            // A stored earlier reply stands in for a missing server list; the member's own list stays.
            if (data && data->is_array() && editorDefaultsArray(nw::news::legacy::kNews1Key).empty())
                defaults.setObject(*data, nw::news::legacy::kNews1Key);
            TQTool::showMessage(self->view());
        }
        defaults.synchronize();
        self->buildContent();
        self->getInstitutionsList();
    });
}

// Runs once: wholeScrollView doubles as the mark that the content exists. beginThreadGetData has
// to stay last, since it lays the tiles out in the views made here.
void TQMyCustomViewController::buildContent()
{
    if (wholeScrollView) return;
    const CGFloat W = nw::news::screenWidth(), H = view()->frame().size.height;
    const CGFloat N = kEditorBar;
    view()->addSubview(Unit::createLable(CGRect{20, N + 10, 100, 15}, "切换栏目", 15));
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    auto arrow = UIButton::buttonWithType(UIButtonTypeCustom);
    arrow->setFrame(CGRect{W - 25, N + 5.5, 24, 24});
    for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
        arrow->setImage(UIImage::imageNamed("arrow_up_big"), state);
    arrow->addTarget(shared_from_this(), "saveChannel", nw::weakCall(weak, &TQMyCustomViewController::saveChannel),
                     UIControlEventTouchUpInside);
    view()->addSubview(arrow);
    auto main = UIView::make<UIScrollView>(CGRect{0, N + 35, W, H - 35});
    auto line = UIView::make<UIView>(CGRect{0, 0, W, 1});
    line->setBackgroundColor(UIColor::colorWithHexString(kEditorLine));
    main->addSubview(line);
    // On tall screens the prompt's font grows with the width: 375 points give 375 / 320 * 10,
    // about 11.7.
    auto prompt = nw::news::rowLabel(UIFont::systemFontOfSize(nw::news::isTallScreen() ? W / 320 * 10 : 10),
                                     UIColor::colorWithHexString(kEditorGrey));
    prompt->setFrame(CGRect{20, 20, W - 40, 12});
    prompt->textAlignment = NSTextAlignmentCenter;
    prompt->numberOfLines = 0;
    prompt->setText(kEditorPrompt);
    main->addSubview(prompt);
    view()->addSubview(main);
    const CGFloat promptBottom = editorBottom(prompt);
    // The prompt ends at 32, so this area starts at 64 + 32 + 20 + 35 = 151, which is 20 below the
    // prompt's end on the screen (64 + 35 + 32 = 131). It is a sibling of the area above, so the
    // prompt stays put while the tiles scroll.
    wholeScrollView = UIView::make<UIScrollView>(CGRect{0, N + promptBottom + 20 + 35, W, H - 35 - promptBottom});
    moreLabel = nw::news::rowLabel(UIFont::systemFontOfSize(14), UIColor::colorWithHexString(kEditorRed));
    moreLabel->textAlignment = NSTextAlignmentCenter;
    moreLabel->numberOfLines = 0;
    moreLabel->setText(kEditorMore);
    wholeScrollView->addSubview(moreLabel);
    lineImageView_ = UIView::make<UIView>(CGRect{0, 0, W, 1});
    lineImageView_->setBackgroundColor(UIColor::colorWithHexString(kEditorLine));
    wholeScrollView->addSubview(lineImageView_);
    // The height of 100 is provisional; reSetAllViewFrame sets the real one from the table's
    // content.
    myTableView = UITableView::withStyle<UITableView>(CGRect{0, 0, W, 100}, UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->bounces = false;
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    auto header = UIView::make<UIView>(CGRect{0, 0, W, 40});
    auto heading = nw::news::rowLabel(UIFont::boldSystemFontOfSize(nw::isLargePhoneScreen() ? 17 : 16),
                                      UIColor::colorWithHexString(kEditorGrey));
    heading->setFrame(CGRect{20, 10, 100, 20});
    heading->setText("推荐阅读");
    auto bar = UIView::make<UIView>(CGRect{20, 37, 100, 3});
    bar->setBackgroundColor(UIColor::colorWithHexString(kEditorRed));
    auto rule = UIView::make<UIView>(CGRect{120, 38, W - 140, 1});
    rule->setBackgroundColor(UIColor::colorWithHexString(kEditorLine));
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>>{heading, bar, rule}) header->addSubview(part);
    myTableView->setTableHeaderView(header);
    wholeScrollView->addSubview(myTableView);
    view()->addSubview(wholeScrollView);
    beginThreadGetData();
}

// Makes a tile without a place or an action; reSetAllViewFrame and wireTile supply those later.
std::shared_ptr<UIButton> TQMyCustomViewController::makeTile(const Json& record, bool pinned, bool member)
{
    auto tile = UIButton::buttonWithType(UIButtonTypeCustom);
    tile->setTitle(editorTitleOf(record), UIControlStateNormal);
    tile->titleLabel()->font = UIFont::systemFontOfSize(14);
    tile->tag = static_cast<long>(nw::integerValue(nw::objectForKey(record, "categoryid")));
    tile->setBackgroundImage(UIImage::imageNamed("add_btn"), UIControlStateNormal);
    tile->setBackgroundImage(UIImage::imageNamed("add_btn_h"), UIControlStateHighlighted);
    // Pinned wins over member: the first channel is red and takes no touches, so it can be neither
    // tapped away nor dragged.
    if (pinned) {
        tile->setTitleColor(UIColor::colorWithHexString(kEditorRed), UIControlStateNormal);
        tile->userInteractionEnabled = false;
    } else if (member) {
        tile->setTitleColor(UIColor::colorWithHexString(kEditorGrey), UIControlStateNormal);
        tile->setTitleColor(kEditorTileGrey, UIControlStateHighlighted);
    } else {
        tile->setTitleColor(kEditorTileGrey, UIControlStateNormal);
    }
    return tile;
}

// Fills the record lists, then makes one tile per record in the same order. The tile lists are
// appended to and not cleared, so this relies on being called once, as buildContent does. It runs
// straight through on the caller's thread.
void TQMyCustomViewController::beginThreadGetData()
{
    selectedMutableArray = editorDefaultsArray(nw::news::legacy::kNewsKey);
    // Without a list of the member's own, the server's whole list counts as chosen and nothing
    // remains to be offered below.
    if (selectedMutableArray.empty()) selectedMutableArray = editorDefaultsArray(nw::news::legacy::kNews1Key);
    dataArray_ = editorDefaultsArray(nw::news::legacy::kNews1Key);
    noSelectMutableArray = Json::array();
    // With A, B, C, D from the server and A, C chosen, B and D are offered. Records are compared
    // whole, not by title. A server list shorter than the chosen one offers nothing.
    if (dataArray_.size() >= selectedMutableArray.size())
        for (const auto& record : dataArray_)
            if (std::find(selectedMutableArray.begin(), selectedMutableArray.end(), record) == selectedMutableArray.end())
                noSelectMutableArray.push_back(record);
    for (std::size_t i = 0; i < selectedMutableArray.size(); ++i)
        selectedButtonMutableArray.push_back(makeTile(selectedMutableArray[i], i == 0, true));
    for (const auto& record : noSelectMutableArray) noSelectButtonMutableArray.push_back(makeTile(record, false, false));
    reSetAllViewFrame();
}

// Must first strip what an earlier call put on: the layout calls this again and again for the same
// tile, so actions would pile up and one tap would run several times, and a tile that changed
// lists would keep its old action as well.
void TQMyCustomViewController::wireTile(const std::shared_ptr<UIButton>& tile, bool member)
{
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    // Weak, because the tile holds the blocks that use it.
    std::weak_ptr<UIButton> weakTile = tile;
    tile->removeTarget(nullptr, "", UIControlEventTouchUpInside);
    // Loops over a copy, because removing a recognizer changes the tile's own list.
    for (auto recognizer : std::vector<std::shared_ptr<UIGestureRecognizer>>(tile->gestureRecognizers()))
        tile->removeGestureRecognizer(recognizer);
    if (member) {
        tile->addTarget(shared_from_this(), "removeSelectedButtonToNoSeclect:", [weak, weakTile](const std::shared_ptr<UIControl>&) {
            auto self = weak.lock();
            if (auto t = weakTile.lock(); self && t) self->removeSelectedButtonToNoSeclect(t);
        }, UIControlEventTouchUpInside);
        // Dragging belongs to the chosen tiles; the branch below gives the others a tap alone.
        tile->addGestureRecognizer(UIGestureRecognizer::make<UIPanGestureRecognizer>(
            nw::weakForward(weak, &TQMyCustomViewController::panSelectedButton)));
    } else {
        tile->addTarget(shared_from_this(), "removeNoSelectedButtonToSelected:", [weak, weakTile](const std::shared_ptr<UIControl>&) {
            auto self = weak.lock();
            if (auto t = weakTile.lock(); self && t) self->removeNoSelectedButtonToSelected(t);
        }, UIControlEventTouchUpInside);
    }
}

// Lays out from the top down, as a part starts where the one above it ends: chosen tiles, label,
// line, remaining tiles, table. It works from the present lists, so it can follow a change to them
// inside an animation or outside one.
void TQMyCustomViewController::reSetAllViewFrame()
{
    if (!wholeScrollView) return;
    const ChannelGrid grid{nw::news::screenWidth()};
    const CGFloat W = grid.width;
    const long n = static_cast<long>(selectedButtonMutableArray.size()), m = static_cast<long>(noSelectButtonMutableArray.size());
    moreLabel->setFrame(CGRect{0, ChannelGrid::moreLabelY(n), W, 16});
    lineImageView_->setFrame(CGRect{0, editorBottom(moreLabel) + 5, W, 1});
    const CGFloat lineBottom = editorBottom(lineImageView_);
    // Leaves room for the rows of remaining tiles, which start 10 below the line further down; a
    // change to one formula needs a change to the other.
    const CGFloat tableY = lineBottom + static_cast<CGFloat>(ChannelGrid::rows(m)) * ChannelGrid::kRowPitch + 20;
    // The reload has to come before the content size is read, so that the height counts the
    // present rows. Giving the table its full height, at least 100, leaves the scrolling to the
    // outer area.
    myTableView->reloadData();
    myTableView->setFrame(CGRect{0, tableY, W, std::max<CGFloat>(myTableView->contentSize().height, 100)});
    const CGFloat needed = editorBottom(myTableView) + 100;
    // Keeps the content at least 10 taller than the area, so it can scroll even when short: an
    // area of 500 with 450 needed gets 510.
    wholeScrollView->setContentSize(CGSize{W, std::max(needed, wholeScrollView->frame().size.height + 10)});
    for (long i = 0; i < n; ++i) {
        auto tile = selectedButtonMutableArray[static_cast<std::size_t>(i)];
        tile->setFrame(grid.tile(i, 10));
        // The blank tile uses up its slot, which leaves the gap during a drag, but gets no
        // superview and no actions.
        if (tile == clearColorButton_) continue;
        if (!tile->superview()) wholeScrollView->addSubview(tile);
        // Index 0 holds the pinned channel and stays without actions.
        if (i > 0) wireTile(tile, true);
    }
    for (long i = 0; i < m; ++i) {
        auto tile = noSelectButtonMutableArray[static_cast<std::size_t>(i)];
        tile->setFrame(grid.tile(i, lineBottom + 10));
        if (!tile->superview()) wholeScrollView->addSubview(tile);
        wireTile(tile, false);
    }
}

// ---- the member's actions

void TQMyCustomViewController::removeSelectedButtonToNoSeclect(const std::shared_ptr<UIButton>& tile)
{
    // A second guard for the first channel, beside its missing action: it stays in the list
    // whatever calls this.
    if (!selectedButtonMutableArray.empty() && selectedButtonMutableArray.front() == tile) return;
    moveTile(tile, selectedButtonMutableArray, noSelectButtonMutableArray, selectedMutableArray, noSelectMutableArray);
}

void TQMyCustomViewController::removeNoSelectedButtonToSelected(const std::shared_ptr<UIButton>& tile)
{
    moveTile(tile, noSelectButtonMutableArray, selectedButtonMutableArray, noSelectMutableArray, selectedMutableArray);
}

// Moves the tile and its record together so that the two pairs of lists stay in step; both go to
// the end of the other list. A tile that is not in `from` changes nothing.
void TQMyCustomViewController::moveTile(const std::shared_ptr<UIButton>& tile, std::vector<std::shared_ptr<UIButton>>& from,
                                        std::vector<std::shared_ptr<UIButton>>& to, Json& fromRecords, Json& toRecords)
{
    auto found = std::find(from.begin(), from.end(), tile);
    if (found == from.end()) return;
    from.erase(found);
    to.push_back(tile);
    const std::string title = tile->currentTitle();
    // Takes the first record with the tile's title and leaves the loop at once, as the erase has
    // made the iterator invalid.
    for (auto record = fromRecords.begin(); record != fromRecords.end(); ++record)
        if (editorTitleOf(*record) == title) {
            toRecords.push_back(*record);
            fromRecords.erase(record);
            break;
        }
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    // The layout inside the animation also wires the tile for its new list, turning an add tap
    // into a remove tap or back.
    UIView::animateWithDuration(kEditorTapSlide, nw::weakCall(weak, &TQMyCustomViewController::reSetAllViewFrame));
}

// Follows one drag through its states. While it lasts, the tile is out of the chosen list and the
// blank tile marks where it would land; the end swaps them back and rebuilds the records in the
// new order.
void TQMyCustomViewController::panSelectedButton(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    auto tile = std::dynamic_pointer_cast<UIButton>(recognizer->view());
    auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(recognizer);
    if (!tile || !pan || !wholeScrollView) return;
    wholeScrollView->bringSubviewToFront(tile);
    auto& tiles = selectedButtonMutableArray;
    auto removePlaceholder = [&] { tiles.erase(std::remove(tiles.begin(), tiles.end(), clearColorButton_), tiles.end()); };
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    auto slide = [weak] {
        UIView::animateWithDuration(kEditorDragSlide, nw::weakCall(weak, &TQMyCustomViewController::reSetAllViewFrame));
    };
    switch (recognizer->state()) {
    case UIGestureRecognizerStateBegan: {
        // The translation counts from the start of the drag, so later steps add it to this origin
        // and not to the tile's current place.
        startMovePoint_ = tile->frame().origin;
        // Zero means that no slot has been entered yet; real targets start at 1.
        currentMoveToInteger_ = 0;
        auto found = std::find(tiles.begin(), tiles.end(), tile);
        if (found == tiles.end()) return;
        dragStartIndex_ = found - tiles.begin();
        // The blank tile keeps the dragged tile's place until it is over another slot.
        *found = clearColorButton_;
        return;
    }
    case UIGestureRecognizerStateChanged: {
        const CGPoint t = pan->translationInView(wholeScrollView);
        const float u = nw::news::isTallScreen() ? static_cast<float>(nw::news::screenHeight() / 568 * 50) : 50.0f;
        const long k = static_cast<long>(tiles.size()) - 1;
        // Index of the last row, counted from 0: nine tiles give 9 / 4 = 2, eight give 8 / 4 - 1 =
        // 1. The blank tile is in the count, so it equals the number of tiles before the drag.
        const long r = (k + 1) % 4 != 0 ? (k + 1) / 4 : (k + 1) / 4 - 1;
        float x = static_cast<float>(startMovePoint_.x + t.x), y = static_cast<float>(startMovePoint_.y + t.y);
        x = std::clamp(x, 0.0f, static_cast<float>(wholeScrollView->frame().size.width - ChannelGrid::kTileWidth));
        // Stops the tile at the last row: nine tiles and a u of 50 allow y up to 110.
        y = std::clamp(y, 0.0f, static_cast<float>(r) * u + 10.0f);
        CGRect frame = tile->frame();
        frame.origin = CGPoint{x, y};
        tile->setFrame(frame);
        const long slot = ChannelGrid::slot(frame.origin);
        // Slot 0 belongs to the pinned channel. Acting on a change of slot alone avoids starting a
        // new slide for each small movement.
        if (slot >= 1 && slot != currentMoveToInteger_) {
            // The blank tile leaves before it enters again, so the slot counts places in the list
            // without it: A, blank, C, D with slot 3 becomes A, C, D, blank. A slot past the end
            // is cut to the end.
            removePlaceholder();
            tiles.insert(tiles.begin() + std::min<long>(slot, static_cast<long>(tiles.size())), clearColorButton_);
            // The dragged tile is not in the list now, so this layout neither moves it nor takes
            // away the pan recognizer that is driving the drag.
            slide();
            currentMoveToInteger_ = slot;
        }
        return;
    }
    case UIGestureRecognizerStateEnded:
    case UIGestureRecognizerStateCancelled: {
        removePlaceholder();
        // A cancelled drag lands like a finished one: in the last slot entered or, if there was
        // none, back at its starting place, but not before 1.
        const long index = currentMoveToInteger_ >= 1 ? currentMoveToInteger_ : std::max<long>(dragStartIndex_, 1);
        tiles.insert(tiles.begin() + std::min<long>(index, static_cast<long>(tiles.size())), tile);
        // Reads the records again from the server's list by title, in tile order, taking the first
        // match; a tile without a match adds no record.
        Json rebuilt = Json::array();
        for (const auto& each : tiles)
            for (const auto& record : dataArray_)
                if (editorTitleOf(record) == each->currentTitle()) {
                    rebuilt.push_back(record);
                    break;
                }
        selectedMutableArray = rebuilt;
        // The tile is back in the list, so this slide carries it from where it was let go to its
        // slot and wires it afresh.
        slide();
        return;
    }
    default: return;
    }
}

// The bar's button and the arrow both end here. Without a callback the choice is not stored, but
// the screen still closes.
void TQMyCustomViewController::saveChannel()
{
    if (userSetCustomArray_) {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        // Stored before the callback runs, so the opener finds the new list in the defaults too.
        defaults.setObject(selectedMutableArray, nw::news::legacy::kNewsKey);
        defaults.synchronize();
        userSetCustomArray_(selectedMutableArray);
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}

void TQMyCustomViewController::nextAll()
{
    // Leaving the list reloads the recommended media.
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    const nw::ScreenBlocks::Block reload = nw::weakCall(weak, &TQMyCustomViewController::getInstitutionsList);
    auto screen = nw::ScreenBlocks::make("SubscribeViewController", Json::object(), {{"block", reload}});
    auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}

// ---- the recommended media

void TQMyCustomViewController::subscribeCell(const Json& record, bool isTake)
{
    auto navigation = navigationController();
    // Without a login the tap leads to the login screen and nothing is sent; the member has to tap
    // again afterwards.
    if (!TQUser::isLogin()) {
        if (auto login = nw::ScreenRegistry::make("LoginViewController"); login && navigation)
            navigation->pushViewController(login, true);
        return;
    }
    const auto user = TQUser::sharedUser();
    const Json* media = nw::objectForKey(record, "id");
    // isTake stems from the row's "unsubscribe" action and sends type "0"; a new subscription
    // sends "1".
    const Json parameters = {{"userid", user ? user->userid : std::string()},
                             {"mediaid", media ? *media : Json("")},
                             {"type", isTake ? "0" : "1"}};
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    TQHTTPRequest::post(parameters, "set.media.userorder", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        // A request error and a reply without a data array end alike, in the failure message with
        // the rows left as they were.
        const Json* data = error ? nullptr : nw::objectForKey(reply, "data");
        if (!data || !data->is_array()) {
            TQTool::showMessage(self->view(), "数据请求失败");
            return;
        }
        const Json* first = nw::objectAtIndex(*data, 0);
        const Json* message = first ? nw::objectForKey(*first, "msg") : nullptr;
        TQTool::showMessage(self->view(), message && !message->is_null() ? nw::description(message) : std::string());
        // The tap itself does not alter the row; its button follows the "isorder" in the list
        // fetched here.
        self->getInstitutionsList();
    });
}

// Fetches the recommended media and refreshes rows, footer and layout. It runs at opening, after a
// subscription reply and as the block handed to the screens pushed from here. A failed call keeps
// the old rows.
void TQMyCustomViewController::getInstitutionsList()
{
    const auto user = TQUser::sharedUser();
    // Picture size, rounded and sent as text: 100, or on a tall screen scaled by the width, so 375
    // gives 117.19 and "117".
    const std::string size = std::to_string(std::lround(nw::news::isTallScreen() ? nw::news::screenWidth() / 320 * 100 : 100));
    const Json parameters = {{"isrecommd", "1"},
                             {"userid", TQUser::isLogin() && user ? user->userid : std::string()},
                             {"picheight", size},
                             {"picwidth", size}};
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    TQHTTPRequest::post(parameters, "get.media.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error || !TQTool::checkData(reply)) {
            TQTool::showMessage(self->view(), "数据请求失败");
            return;
        }
        self->listArray = reply["data"];
        const CGFloat W = nw::news::screenWidth();
        auto foot = UIView::make<UIView>(CGRect{0, 0, W, 60});
        auto all = UIButton::buttonWithType(UIButtonTypeCustom);
        all->setFrame(CGRect{10, 10, W - 20, 40});
        all->setTitle("查看全部订阅", UIControlStateNormal);
        // The red button picture fills the button, so it goes behind the white title rather than beside it.
        for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
            all->setBackgroundImage(UIImage::imageNamed("btn"), state);
        all->addTarget(self, "nextAll", nw::weakCall(weak, &TQMyCustomViewController::nextAll),
                       UIControlEventTouchUpInside);
        foot->addSubview(all);
        // The footer goes on before the layout, because the table's content height includes it and
        // the table's frame is taken from that height.
        if (self->myTableView) self->myTableView->setTableFooterView(foot);
        self->reSetAllViewFrame();
    });
}

long TQMyCustomViewController::numberOfRowsInSection(UITableView&, long)
{
    // At most three rows are shown, though the whole reply is kept; the footer button leads to the
    // full list.
    return static_cast<long>(std::min(listArray.size(), kEditorMediaRows));
}

std::shared_ptr<UITableViewCell> TQMyCustomViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath)
{
    // A row without a record is drawn from an empty object instead of failing.
    const Json* record = nw::objectAtIndex(listArray, static_cast<std::size_t>(indexPath.row));
    const Json shown = record ? *record : Json::object();
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    // Both kinds of row report through this block; "unsubscribe" becomes isTake, and another
    // action counts as a subscription.
    auto onAction = [weak](const std::string& action, const Json& tapped) {
        if (auto self = weak.lock()) self->subscribeCell(tapped, action == "unsubscribe");
    };
    // Asked anew for each row, so the registered row takes over as soon as it is there; until then
    // the editor's own row is used.
    if (nw::RowRegistry::isRegistered("DingyueCell"))
        return nw::RowRegistry::row("DingyueCell", tableView, nw::RowRequest{"cellId", shown, {{"ask", false}}, onAction});
    auto cell = tableView.dequeueOrMakeCell<EditorMediaCell>("cellId", UITableViewCellStyleSubtitle);
    cell->show(shown, onAction);
    return cell;
}

std::optional<CGFloat> TQMyCustomViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // The editor's own row needs 70 points for its icon and the space above it, so both heights
    // hold it.
    return nw::isLargePhoneScreen() ? 100 : 80;
}

// A row without a record, a screen that could not be made or a missing navigation ends the tap
// without effect.
void TQMyCustomViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const Json* record = nw::objectAtIndex(listArray, static_cast<std::size_t>(indexPath.row));
    // A subscription there reloads the recommended media.
    std::weak_ptr<TQMyCustomViewController> weak = sharedAs<TQMyCustomViewController>();
    const nw::ScreenBlocks::Block reload = nw::weakCall(weak, &TQMyCustomViewController::getInstitutionsList);
    auto screen =
        record ? nw::ScreenBlocks::make("SubscribeDetailViewController", {{"dataDic", *record}}, {{"block", reload}})
               : nullptr;
    auto navigation = navigationController();
    if (!screen || !navigation) return;
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}
