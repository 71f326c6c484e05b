/*
 * Shows the hot search keywords as buttons in two columns and posts the tapped one as a
 * notification. Loading the view builds the table and queues one request; an accepted reply
 * refills the record array and reloads the table. The table has a single row, so its one cell
 * receives the whole array and its height grows with the number of records. A tap runs from the
 * button to the cell, which finds the record at the same index, and on to the controller as the
 * cell's delegate, which posts it. Request type and notification names come from virtual
 * functions, so a subclass can reuse the rest.
 */
#include "community/reports/search/hot_seacher_baoliao_list_vc.hpp"

#include <cmath>

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr CGFloat kHotHeaderHeight = 40, kHotKeywordSize = 13, kHotTitleInset = 10;

}  // namespace

const nw::ModelSchema& HotSeacherBaoLiaoListModel::modelSchema()
{
    // Built once, on the first call, and chained to the base schema. The JSON key "id" fills the
    // field ID, whose spelling differs from the key.
    static const nw::ModelSchema schema("HotSeacherBaoLiaoListModel", &QJModel::modelSchema(), {
        nw::property("id", &HotSeacherBaoLiaoListModel::ID),
        nw::property("searchkey", &HotSeacherBaoLiaoListModel::searchkey),
        nw::property("searchcount", &HotSeacherBaoLiaoListModel::searchcount),
    });
    return schema;
}

// ---- the row

std::shared_ptr<HotSeacherBaoLiaoListCell> HotSeacherBaoLiaoListCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<HotSeacherBaoLiaoListCell>(kIdentifier);
}

void HotSeacherBaoLiaoListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // bgView is only a weak pointer, so this local strong one keeps the view alive until
    // contentView holds it.
    auto background = UIView::make<UIView>();
    contentView()->addSubview(background);
    bgView = background;
}

// Keeps btns and models_ parallel: btns[i] carries the keyword of models_[i], and topButtonClick
// relies on that to find the record. An empty list leaves a cell without buttons.
void HotSeacherBaoLiaoListCell::setHotSeacherBaoLiaoListArrayModel(std::vector<std::shared_ptr<HotSeacherBaoLiaoListModel>> models)
{
    // A dequeued cell still shows the buttons of its last use. Clearing the vector alone would
    // leave them on screen, because the view hierarchy holds them too.
    for (const auto& button : btns) button->removeFromSuperview();
    btns.clear();
    models_ = std::move(models);
    // The cell owns its buttons and they own their handlers, so a strong capture of cell or button
    // would form a cycle and neither would be freed.
    std::weak_ptr<HotSeacherBaoLiaoListCell> weak = sharedAs<HotSeacherBaoLiaoListCell>();
    for (const auto& model : models_) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(model->searchkey, UIControlStateNormal);
        button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(kHotKeywordSize);
        button->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
        button->titleEdgeInsets = UIEdgeInsetsMake(0, kHotTitleInset, 0, 0);
        std::weak_ptr<UIButton> weakButton = button;
        button->addTarget(nullptr, "topButtonClick", [weak, weakButton](const std::shared_ptr<UIControl>&) {
            auto self = weak.lock();
            auto tapped = weakButton.lock();
            if (self && tapped) self->topButtonClick(tapped);
        }, UIControlEventTouchUpInside);
        addSubview(button);
        btns.push_back(button);
    }
    // The new buttons have no frames yet; layoutSubviews gives them theirs.
    setNeedsLayout();
}

void HotSeacherBaoLiaoListCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (auto background = bgView.lock()) background->setFrame(bounds());
    const CGFloat W = bounds().size.width;
    // The index gives the column by remainder and the line by integer division, taken before the
    // cast. On a cell 320 wide, button 3 lands at x 160, y 44.
    for (std::size_t i = 0; i < btns.size(); ++i)
        btns[i]->setFrame(CGRectMake(static_cast<CGFloat>(i % 2) * W / 2, static_cast<CGFloat>(i / 2) * kRowHeight,
                                     W / 2, kRowHeight));
}

// Finds the record by the button's identity, not its title, so two equal keywords stay distinct. A
// button that is not in btns, or a delegate that has gone, makes the tap do nothing.
void HotSeacherBaoLiaoListCell::topButtonClick(const std::shared_ptr<UIButton>& button)
{
    for (std::size_t i = 0; i < btns.size() && i < models_.size(); ++i)
        if (btns[i] == button) {
            if (auto listener = delegate.lock()) listener->hotSeacherBaoLiaoListCell(*this, button, models_[i]);
            return;
        }
}

// ---- the panel

std::shared_ptr<UITableView> HotSeacherBaoLiaoListVC::myTableView()
{
    // Created on first use and kept, so the reply handler reloads the same table that viewDidLoad
    // put on screen.
    if (table_) return table_;
    table_ = UITableView::withStyle(view()->bounds(), UITableViewStylePlain);
    table_->separatorStyle = UITableViewCellSeparatorStyleNone;
    table_->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
    table_->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    table_->setDataSource(sharedAs<UITableViewDataSource>());
    table_->setDelegate(sharedAs<UITableViewDelegate>());
    table_->setTableHeaderView(makeHeader());
    return table_;
}

// Builds the heading bar, with icon and label centred vertically: the icon's top is (40 - 18) / 2
// = 11 and the label's (40 - 30) / 2 = 5. The label starts at 33, which is 5 points past the
// icon's right edge at 28.
std::shared_ptr<UIView> HotSeacherBaoLiaoListVC::makeHeader()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kHotHeaderHeight));
    header->setBackgroundColor(UIColor::colorWithRed(228 / 255.0, 229 / 255.0, 230 / 255.0, 1));
    auto icon = UIView::make<UIImageView>(CGRectMake(10, (kHotHeaderHeight - 18) / 2, 18, 18));
    icon->setImage(UIImage::imageNamed("icon_resou"));
    header->addSubview(icon);
    auto label = UIView::make<UILabel>(CGRectMake(33, (kHotHeaderHeight - 30) / 2, W - 33, 30));
    label->setText(kHeading);
    label->font = UIFont::systemFontOfSize(13);
    label->textColor = UIColor::colorWithRed(142 / 255.0, 32 / 255.0, 32 / 255.0, 1);
    header->addSubview(label);
    return header;
}

void HotSeacherBaoLiaoListVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->addSubview(myTableView());
    std::weak_ptr<HotSeacherBaoLiaoListVC> weak = sharedAs<HotSeacherBaoLiaoListVC>();
    // Queued on the main queue, so the request starts only after viewDidLoad has returned. The
    // weak pointer keeps the waiting call from holding the panel alive.
    dispatch_async(dispatch_get_main_queue(),
                   nw::weakCall(weak, &HotSeacherBaoLiaoListVC::requestHotSeacherBaoLiaoDataIsAddData, false));
}

void HotSeacherBaoLiaoListVC::requestHotSeacherBaoLiaoDataIsAddData(bool addData)
{
    // Only page 1 is asked for here, so a request to add data has nothing to fetch.
    if (addData) return;
    std::weak_ptr<HotSeacherBaoLiaoListVC> weak = sharedAs<HotSeacherBaoLiaoListVC>();
    TQHTTPRequest::post({{"pageIndex", "1"}, {"pageSize", "10"}, {"type", hotSearchType()}}, "get.hotsearch.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        // Returns before the array is touched, so a failed load leaves the earlier keywords, or
        // none on the first load.
        if (error || !TQTool::checkData(reply)) {
            NSLog("hot searches: none");
            return;
        }
        // Emptied before filling so that a second load replaces the keywords instead of appending
        // to them. Entries of "data" that are not objects are skipped.
        self->hotSeacherBaoLiaoListArrayModel.clear();
        for (const auto& record : reply["data"])
            if (record.is_object())
                self->hotSeacherBaoLiaoListArrayModel.push_back(QJModel::modelOfDictionary<HotSeacherBaoLiaoListModel>(record));
        // Makes the table ask again for the row's height and cell, both of which are derived from
        // the array just filled.
        self->myTableView()->reloadData();
    });
}

std::shared_ptr<UITableViewCell> HotSeacherBaoLiaoListVC::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath&)
{
    auto cell = HotSeacherBaoLiaoListCell::cellWithTableView(tableView);
    cell->delegate = sharedAs<HotSeacherBaoLiaoListCellDelegate>();
    // The whole array goes to the one cell, so the index path is not needed.
    cell->setHotSeacherBaoLiaoListArrayModel(hotSeacherBaoLiaoListArrayModel);
    return cell;
}

std::optional<CGFloat> HotSeacherBaoLiaoListVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // Rounds up so that an odd last keyword gets its own line: 5 records give (5 + 1) / 2 = 3
    // lines, 132 points. No records give height 0.
    const auto rows = (hotSeacherBaoLiaoListArrayModel.size() + 1) / 2;
    return HotSeacherBaoLiaoListCell::kRowHeight * static_cast<CGFloat>(rows);
}

void HotSeacherBaoLiaoListVC::hotSeacherBaoLiaoListCell(HotSeacherBaoLiaoListCell&, const std::shared_ptr<UIButton>&,
                                                        const std::shared_ptr<HotSeacherBaoLiaoListModel>& model)
{
    // The names are asked of the virtual functions, so a subclass's panel reaches its own
    // observers. A null model is sent as an empty keyword.
    NSNotificationCenter::defaultCenter().postNotificationName(announcement(), nullptr,
                                                               Json{{announcementKey(), model ? model->searchkey : ""}});
}

namespace nw::reports {
void registerHotSearchRecords() { registerModelClass<HotSeacherBaoLiaoListModel>(); }
}  // namespace nw::reports
