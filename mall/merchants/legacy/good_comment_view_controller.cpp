/*
 * Shows a paged list of reviews, either of a merchant or of a goods item, as `isSellerComment`
 * decides; that flag picks the request, its id parameter and the way a row is filled.
 * `viewDidLoad` builds the table and asks for page 1. Pulling the header starts again at page 1,
 * and pulling the footer asks for the next page. Both go through `getGoodCommentList`, whose
 * answer lands in `reply`, which replaces or extends `reviews` and reloads the table.
 */
#include "mall/merchants/legacy/good_comment_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/values.hpp"
#include "platform/core/date.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::merchants;
using nw::description;
using nw::doubleValue;
using nw::integerValue;

namespace {

constexpr CGFloat kReviewStarWidth = 79;

std::shared_ptr<UILabel> reviewLabel(CGRect frame)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(14);
    return label;
}

}  // namespace

// ---- EpalsCell

void EpalsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = merchantScreenWidth();
    headImgView = UIView::make<UIImageView>(CGRectMake(15, 10, 44, 44));
    // Half of the 44-point side, which together with the clipping makes the portrait round.
    headImgView->layer()->cornerRadius = 22;
    headImgView->setClipsToBounds(true);
    starImgBG = UIView::make<UIImageView>(CGRectMake(W - 99, 10, kReviewStarWidth, 17));
    starImgBG->setImage(UIImage::imageNamed("star_gray"));
    starImg = UIView::make<UIImageView>(CGRectMake(W - 99, 10, kReviewStarWidth, 17));
    starImg->setImage(UIImage::imageNamed("star"));
    // The lit stars lie exactly over the grey ones. Keeping the picture at the left and clipping
    // it means that a narrower frame cuts stars off from the right instead of squeezing them.
    starImg->contentMode = UIViewContentModeLeft;
    starImg->setClipsToBounds(true);
    nameLable = reviewLabel(CGRectMake(69, 15, 200, 18));
    nameLable->setText("天下无双");
    contentLable = reviewLabel(CGRectMake(69, 15 + 18 + 3, 200, 18));
    contentLable->numberOfLines = 0;
    contentLable->setText("我比较喜欢吃辣椒炒鸡蛋");
    dataLabel = reviewLabel(CGRectMake(W - 139, 36 + 18 + 3, 200, 18));
    auto line = UIView::make(CGRectMake(0, kHeight - 1, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    for (const std::shared_ptr<UIView>& part : std::initializer_list<std::shared_ptr<UIView>>{
             headImgView, starImgBG, starImg, nameLable, contentLable, dataLabel, line})
        contentView()->addSubview(part);
    // Works on `starImg`'s frame, so it has to come after the image view is made.
    setProgressImgview(Json(4));
}

void EpalsCell::setProgressImgview(const Json& score)
{
    CGRect frame = starImg->frame();
    frame.size.width = litStarWidth(score, kReviewStarWidth);
    starImg->setFrame(frame);
}

// Fills the row from a merchant's review. It leaves `dataLabel` alone, which is sound in a reused
// cell only while one table keeps to one filling.
void EpalsCell::refersh(const Json& record)
{
    nameLable->setText(textOf(record, "username"));
    contentLable->setText(textOf(record, "comment"));
    setProgressImgview(valueOf(record, "totalfen"));
    nw::showWebPicture(headImgView, textOf(record, "portrait"), "user_photo");
}

// Fills the row from a goods review, whose keys differ: "realname", "content" and "fen" stand
// where the merchant's record has "username", "comment" and "totalfen".
void EpalsCell::refershGood(const Json& record)
{
    dataLabel->setText(textOf(record, "releasedtime"));
    nameLable->setText(textOf(record, "realname"));
    contentLable->setText(textOf(record, "content"));
    setProgressImgview(valueOf(record, "fen"));
    nw::showWebPicture(headImgView, textOf(record, "portrait"), "user_photo");
}

// ---- GoodCommentViewController

void GoodCommentViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::colorWithHexString(kMerchantPageGrey));
    view()->addSubview(makeMerchantBar(sharedAs<UIViewController>(), true));
    std::weak_ptr<GoodCommentViewController> weak = sharedAs<GoodCommentViewController>();
    tableView = makeMerchantTable(
        *this, CGRectMake(0, kMerchantBar, merchantScreenWidth(), view()->frame().size.height - kMerchantBar),
        UITableViewStylePlain, nw::weakCall(weak, &GoodCommentViewController::refershData),
        nw::weakCall(weak, &GoodCommentViewController::loadMoreData));
    pageIndex = 1;
    // Reads `isSellerComment` and the matching id straight away, so the host has to set them
    // before the view loads.
    getGoodCommentList();
}

long GoodCommentViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(reviews.size()); }

std::shared_ptr<UITableViewCell> GoodCommentViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                  const NSIndexPath& indexPath)
{
    auto cell = table.dequeueOrMakeCell<EpalsCell>("EpalsCell");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    if (isSellerComment)
        cell->refersh(reviews[indexPath.row]);
    else
        cell->refershGood(reviews[indexPath.row]);
    return cell;
}

void GoodCommentViewController::getGoodCommentList()
{
    const Json parameters = isSellerComment ? Json{{"merchantid", sellerID}, {"pageindex", pageIndex}, {"pagesize", 10}}
                                            : Json{{"subjectid", goodsID}, {"pageindex", pageIndex}, {"pagesize", 10}};
    std::weak_ptr<GoodCommentViewController> weak = sharedAs<GoodCommentViewController>();
    TQHTTPRequest::post(
        parameters, isSellerComment ? "get.merchantreply.list" : "get.goodscomment.list", "Method",
        [weak, page = pageIndex, more = moreDataFlag](const Json& answer, const std::optional<nw::HttpError>& error) {
            if (auto self = weak.lock()) self->reply(page, more, answer, error.has_value());
        });
}

void GoodCommentViewController::reply(long page, bool more, const Json& answer, bool failed)
{
    if (failed || !TQTool::checkData(answer)) {
        TQTool::showMessage(view());
        // Takes the failed page back so that the next pull asks for it again: if page 3 fails,
        // `pageIndex` returns to 2. When another request has moved `pageIndex` since, it is left
        // alone.
        if (more && pageIndex == page && page > 1) pageIndex = page - 1;
        return;
    }
    auto rows = answer["data"].get<std::vector<Json>>();
    if (more) {
        for (auto& row : rows) reviews.push_back(std::move(row));
    } else {
        // A first page replaces the list only once it has arrived, so a failed refresh keeps the
        // old rows on screen.
        reviews = std::move(rows);
    }
    tableView->reloadData();
}

void GoodCommentViewController::refershData()
{
    // Both members are set before the request, which copies them as it leaves. The header stops
    // spinning once the request is sent, without waiting for the answer.
    pageIndex = 1;
    moreDataFlag = false;
    getGoodCommentList();
    if (auto header = tableView->refreshHeader()) header->endRefreshing();
}

void GoodCommentViewController::loadMoreData()
{
    // Counts up before sending, so the request carries the new page; `reply` undoes the step on
    // failure.
    ++pageIndex;
    moreDataFlag = true;
    getGoodCommentList();
    if (auto footer = tableView->refreshFooter()) footer->endRefreshing();
}
