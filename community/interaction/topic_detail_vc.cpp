/*
 * Shows one topic as a table with its header in section 0 and its posts in section 1. A load runs
 * in two steps: requestWXTopicDetailData replaces the header records and then starts
 * requestMacthTopicDataIsAddData, which fetches one page of posts and finishes through endPulls.
 * Sizes are worked out when a record is put into its frame model, and the header cell only copies
 * the ready frames. The rows are held as shared frame models, so deleting and opening a post work
 * on the same objects that the table shows.
 */
#include "community/interaction/topic_detail_vc.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "community/interaction/interaction_look.hpp"
#include "community/interaction/wx_detail_vc.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/controls/write_button.hpp"

using nw::interaction::rgb;
using nw::interaction::screenH;
using nw::interaction::screenW;
using nw::interaction::kWriteSide;

namespace {
constexpr CGFloat kTopicBarHeight = 64;
// The table has two sections, so the code treats whatever is not this one as the posts.
constexpr long kHeaderSection = 0;
}  // namespace

void openPostDetail(const std::shared_ptr<UINavigationController>& navigation, const std::shared_ptr<WXDataModel>& post)
{
    // Callers pass navigationController() and a row's record unchecked; if either is null nothing
    // opens.
    if (!navigation || !post) return;
    auto detail = UIViewController::make<WXDetailVC>();
    // Set before the push, so the detail already has its post when it comes on screen.
    detail->setDataModelWX(post);
    detail->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(detail, true);
}

// ---- records

const nw::ModelSchema& TopicDetailModel::modelSchema()
{
    static const nw::ModelSchema schema("TopicDetailModel", &QJModel::modelSchema(),
                                        {
                                            nw::property("id", &TopicDetailModel::id),
                                            nw::property("title", &TopicDetailModel::title),
                                            nw::property("details", &TopicDetailModel::details),
                                            nw::property("images", &TopicDetailModel::images),
                                            nw::property("discusscount", &TopicDetailModel::discusscount),
                                            nw::property("addtime", &TopicDetailModel::addtime),
                                            nw::property("username", &TopicDetailModel::username),
                                        });
    return schema;
}

// Computes each frame from the screen width and the model's text: the picture on the left, four
// lines of text beside it and the description below. The results are stored, so a model whose
// details change has to be set again to get a new height.
void TopicDetailFrameModel::setTopicDetailModel(const std::shared_ptr<TopicDetailModel>& model)
{
    model_ = model;
    const CGFloat W = screenW();
    topicImageViewF = CGRectMake(10, 10, 80, 80);
    // The picture ends at 90, so the text column starts at x = 100 and takes the rest of the
    // width.
    const CGFloat x = CGRectGetMaxX(topicImageViewF) + 10;
    topicTitleLabelF = CGRectMake(x, 10, W - x, 13);
    // The lines stack downwards: the title covers y 10 to 23, the author 43 to 53, the time 56 to
    // 66 and the count 69 to 79, all above the picture's lower edge at 90.
    authorLabelF = CGRectMake(x, CGRectGetMaxY(topicTitleLabelF) + 20, W - x, 10);
    timeLabelF = CGRectMake(x, CGRectGetMaxY(authorLabelF) + 3, W - x, 10);
    discusscountLabelF = CGRectMake(x, CGRectGetMaxY(timeLabelF) + 3, W - x, 10);
    // Measured with the 16 point system font that the cell gives contentLabel; the two must change
    // together or the text no longer fits its frame. The huge height means that only the width
    // limits the text, and a null model is measured as empty text.
    const CGSize text = nw::boundingRectWithSize(model ? model->details : "", CGSizeMake(W - 20, 1e9),
                                                 NSStringDrawingUsesLineFragmentOrigin,
                                                 {{NSFontAttributeName, UIFont::systemFontOfSize(16)}})
                            .size;
    // The description starts at y = 95; a text 60 points high ends at 155 and makes the cell 165
    // high.
    contentLabelF = CGRectMake(10, CGRectGetMaxY(topicImageViewF) + 5, text.width, text.height);
    cellHeight = CGRectGetMaxY(contentLabelF) + 10;
}

std::shared_ptr<TopicDetailCell> TopicDetailCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<TopicDetailCell>(kIdentifier);
}

void TopicDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    topImageView = UIView::make<UIImageView>();
    topImageView->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill lets a picture that is not square spill over its frame; clipping cuts it to the
    // 80 point square.
    topImageView->setClipsToBounds(true);
    topTitleLabel = nw::interaction::greyLabel(17);
    authorLabel = nw::interaction::greyLabel(13);
    timeLabel = nw::interaction::greyLabel(13);
    discusscountLabel = nw::interaction::greyLabel(13);
    contentLabel = UIView::make<UILabel>();
    contentLabel->font = UIFont::systemFontOfSize(16);
    // Zero means no line limit, which the frame needs because its height was measured for the
    // whole text.
    contentLabel->numberOfLines = 0;
    // The element type is spelled out because the pointers are of different view classes and no
    // common type could be deduced.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{topImageView, topTitleLabel, authorLabel,
                                                                           timeLabel, discusscountLabel, contentLabel})
        contentView()->addSubview(view);
}

void TopicDetailCell::setTopicDetailFrameModel(const std::shared_ptr<TopicDetailFrameModel>& frame)
{
    if (!frame || !frame->topicDetailModel()) return;
    const auto& topic = *frame->topicDetailModel();
    topImageView->setFrame(frame->topicImageViewF);
    nw::showWebPicture(topImageView, topic.images, "");
    topTitleLabel->setFrame(frame->topicTitleLabelF);
    topTitleLabel->setText(topic.title);
    authorLabel->setFrame(frame->authorLabelF);
    authorLabel->setText("创建者：" + topic.username);
    timeLabel->setFrame(frame->timeLabelF);
    timeLabel->setText("创建时间：" + topic.addtime);
    discusscountLabel->setFrame(frame->discusscountLabelF);
    discusscountLabel->setText("讨论：" + std::to_string(topic.discusscount));
    contentLabel->setFrame(frame->contentLabelF);
    contentLabel->setText(topic.details);
}

// ---- TopicDetailVC

void TopicDetailVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    const CGFloat W = screenW(), H = root->bounds().size.height;
    std::weak_ptr<TopicDetailVC> weak = sharedAs<TopicDetailVC>();

    // The table is added before the bar and the write button, so both lie above it.
    tableView = UITableView::withStyle<PullTableView>(CGRectMake(0, kTopicBarHeight, W, H - kTopicBarHeight),
                                                      UITableViewStylePlain);
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setBackgroundColor(rgb(236, 236, 236));
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    tableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    root->addSubview(tableView);

    auto bar = nw::yellowBackBar(sharedAs<UIViewController>(), CGRectMake(0, 0, W, kTopicBarHeight), kTitle);
    bar->rightButton->setHidden(true);
    root->addSubview(bar);

    editButton = nw::makeWriteButton(kWriteSide, 66);
    // The screen owns the button, so the action holds the screen only weakly; a strong reference
    // would keep both alive in a cycle.
    editButton->addTarget(nullptr, "editButtonClick:", nw::weakCall(weak, &TopicDetailVC::editButtonClick),
                          UIControlEventTouchUpInside);
    root->addSubview(editButton);

    // The first load is not started by a pull, so the indicator is switched on by hand; endPulls
    // switches it off on success and on failure.
    tableView->setPullTableIsRefreshing(true);
    requestWXTopicDetailData(false);
}

void TopicDetailVC::endPulls()
{
    // The table exists only once viewDidLoad has run.
    if (tableView) nw::interaction::endPulls(*tableView);
}

// Here "more" is only passed on to the second step; the header is fetched again and replaced in
// both cases.
void TopicDetailVC::requestWXTopicDetailData(bool more)
{
    std::weak_ptr<TopicDetailVC> weak = sharedAs<TopicDetailVC>();
    TQHTTPRequest::post({{"id", std::to_string(topicID)}}, "get.interact.topicdetail", "Method",
                        [weak, more](const Json& reply, const std::optional<nw::HttpError>& error) {
                            // The reply may arrive after the screen has been closed; then it is
                            // dropped.
                            auto self = weak.lock();
                            if (!self) return;
                            // A failure ends the load here: no posts are asked for, and the header
                            // and rows stay as they are.
                            if (error || !TQTool::checkData(reply)) return self->endPulls();
                            // Cleared only after the reply has been accepted, because the header
                            // is replaced as a whole and never added to.
                            self->topDetailModelArray.clear();
                            for (const auto& record : reply["data"]) {
                                if (!record.is_object()) continue;
                                auto frame = std::make_shared<TopicDetailFrameModel>();
                                frame->setTopicDetailModel(QJModel::modelOfDictionary<TopicDetailModel>(record));
                                self->topDetailModelArray.push_back(frame);
                            }
                            self->requestMacthTopicDataIsAddData(more);
                        });
}

void TopicDetailVC::requestMacthTopicDataIsAddData(bool more)
{
    // After page 2 was taken, loading more asks for page 3 and a refresh asks for page 1. Before
    // any page has been taken, loading more also asks for page 1.
    const long page = more && page_ ? *page_ + 1 : 1;
    Json parameters = {{"Method", "get.interact.list"},
                       {"pageIndex", std::to_string(page)},
                       {"pageSize", "10"},
                       {"topicid", std::to_string(topicID)},
                       {"sourcetype", reportNewsVCsourceType}};
    // A guest's request carries no "userid" key at all, rather than an empty one.
    if (UserInfoToolHB::userIsLogin()) parameters["userid"] = UserInfoToolHB::userLoginID();
    std::weak_ptr<TopicDetailVC> weak = sharedAs<TopicDetailVC>();
    // The request hands its reply back as a return value, so it runs on a background queue to keep
    // the interface free; the rows and the table are then changed on the main queue.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, page, more] {
        Json reply = TQHTTPRequset::requestForPostWithbodyDictionary(parameters, true, true);
        dispatch_async(dispatch_get_main_queue(), [weak, reply, page, more] {
            auto self = weak.lock();
            if (!self) return;
            if (nw::integerValue(nw::objectForKey(reply, "verification")) == 1) {
                // Emptied only once the new page has been accepted, so a failed refresh leaves the
                // old posts in place.
                if (!more) self->dataModelArray.clear();
                const Json data = reply.value("data", Json::array());
                // A record that gives no post is passed over, so each frame model in the list has
                // one.
                for (const auto& record : data)
                    if (auto post = WXDataModel::withDictionary(record)) {
                        auto frame = std::make_shared<WXDataFrameModel>();
                        // Set before the post is handed over, so the frame model knows about the
                        // limit when it receives the text.
                        frame->isLimitTextLength = true;
                        frame->setWxDataModel(post);
                        self->dataModelArray.push_back(frame);
                    }
                // Moves on only with an accepted reply: if page 3 fails, the next pull asks for
                // page 3 again instead of skipping it.
                self->page_ = page;
            }
            // Outside the check, so a refused reply also stops the indicators.
            self->endPulls();
        });
    });
}

long TopicDetailVC::numberOfRowsInSection(UITableView&, long section)
{
    return static_cast<long>(section == kHeaderSection ? topDetailModelArray.size() : dataModelArray.size());
}

std::shared_ptr<UITableViewCell> TopicDetailVC::cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kHeaderSection) {
        auto cell = TopicDetailCell::cellWithTableView(table);
        cell->setTopicDetailFrameModel(topDetailModelArray[row]);
        return cell;
    }
    auto cell = WXCell::cellWithTableView(table);
    // A newly made cell has no delegate yet; without it the delete and full text buttons would do
    // nothing.
    cell->delegate = sharedAs<WXDelegate>();
    cell->setDataFrameModelWX(dataModelArray[row]);
    return cell;
}

std::optional<CGFloat> TopicDetailVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kHeaderSection) return topDetailModelArray[row]->cellHeight;
    return dataModelArray[row]->cellHeight;
}

void TopicDetailVC::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    // A tap on the header only removes the highlight.
    if (indexPath.section != kHeaderSection) openPost(static_cast<std::size_t>(indexPath.row));
}

void TopicDetailVC::openPost(std::size_t row)
{
    // Serves both the row tap and the full text button; an index past the end of the list opens
    // nothing.
    if (row < dataModelArray.size()) openPostDetail(navigationController(), dataModelArray[row]->wxDataModel());
}

void TopicDetailVC::loadPulledPage(bool more)
{
    // Both kinds of pull begin with the header request, which asks for the posts afterwards.
    requestWXTopicDetailData(more);
}

void TopicDetailVC::deleteCell(WXCell&, const std::shared_ptr<WXDataFrameModel>& model)
{
    std::weak_ptr<TopicDetailVC> weak = sharedAs<TopicDetailVC>();
    // The callback keeps the frame model alive but not the screen, so an answer that comes after
    // the screen was closed changes nothing.
    nw::interaction::confirmPostDelete(model, [weak, model] {
        auto self = weak.lock();
        if (!self) return;
        auto& rows = self->dataModelArray;
        // Looked up by pointer rather than by row number, since the list may have changed while
        // the question was open. After a refresh the old frame model is no longer in the list, and
        // then nothing is erased.
        if (const auto at = std::find(rows.begin(), rows.end(), model); at != rows.end()) rows.erase(at);
        if (self->tableView) self->tableView->reloadData();
    });
}

void TopicDetailVC::wxCellClickLookAllButton(WXCell& cell)
{
    if (!tableView) return;
    // The row is asked from the table at the moment of the tap, because a reused cell does not
    // know its own position.
    if (auto path = tableView->indexPathForCell(cell); path && path->section != kHeaderSection)
        openPost(static_cast<std::size_t>(path->row));
}

void TopicDetailVC::editButtonClick()
{
    // The composer is made by name through the registry and gets its settings as Json;
    // "sourceType" is the same value the list is asked with. If the registry gives no screen,
    // nothing is pushed.
    auto composer =
        nw::ScreenRegistry::make("ReportNewsVC", {{"sourceType", reportNewsVCsourceType},
                                                  {"titleString", "发布我秀"},
                                                  {"currentPageType", 0},
                                                  {"wxListTopicModel", {{"id", topicID}, {"title", topicTitle}}}});
    if (!composer) return;
    composer->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(composer, true);
}

namespace nw::interaction {

void registerTopicScreens()
{
    // Fills the screen from the registry's arguments. The two texts are taken only when they
    // really are strings; otherwise they keep their empty defaults.
    registerPushedScreen<TopicDetailVC>(TopicDetailVC::kClassName, [](TopicDetailVC& screen, const Json& arguments) {
        screen.topicID = static_cast<int>(nw::integerValue(nw::objectForKey(arguments, "topicID")));
        if (const Json* title = nw::objectForKey(arguments, "topicTitle"); title && title->is_string())
            screen.topicTitle = title->get<std::string>();
        if (const Json* type = nw::objectForKey(arguments, "reportNewsVCsourceType"); type && type->is_string())
            screen.reportNewsVCsourceType = type->get<std::string>();
    });
}

}  // namespace nw::interaction
