// The older article page's table: related news, hot comments and the ad, and how each reply places it.
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"

#include <random>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/routing/dovuza_jump_manager.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/html_text.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy-article/cells/link_news_cell.hpp"
#include "news/legacy-article/legacy_article_rules.hpp"
#include "news/legacy-article/link_and_comment_rows.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/image_views.hpp"

#include "news/legacy-article/nvr_news_detail_support.hpp"

namespace rules = nw::news::legacyarticle;
using namespace nw::news::legacyarticle::page;

// ---- layout

CGFloat NVRNewsDetailViewController::bodyTop() const
{
    // The header starts at 0, so its height is also its lower edge: a header of 96 puts the body
    // at 96, or at 316 with a video.
    return haveVideo ? headerView->frame().size.height + kLegacyPageVideoAllowance : CGRectGetMaxY(headerView->frame());
}

// Fits the table to its content and then fits the page to the table. The table does not scroll
// itself, so its frame must be as tall as all its rows and the outer scroll view does the moving.
// It starts at the survey view's lower edge, so that frame has to be settled before this is
// called.
void NVRNewsDetailViewController::placeTable()
{
    // List replies can come before the first web view has finished, when there is no table yet;
    // webViewDidFinishLoad places it later with whatever has arrived.
    if (!table) return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // Reloading comes before contentSize is read, or the height would still belong to the old
    // rows.
    table->reloadData();
    CGRect frame = table->frame();
    frame.origin.y = CGRectGetMaxY(surveyWebView->frame());
    frame.size.height = table->contentSize().height;
    table->setFrame(frame);
    const CGFloat bottom = CGRectGetMaxY(frame);
    // On a screen 667 high, a table ending at 500 gives a page of 677, which can still be scrolled
    // a little. One ending at 900 gets the bar's height on top, so the last row is not left under
    // the reply bar.
    scrollView->setContentSize(
        CGSizeMake(screen.size.width, bottom < screen.size.height ? screen.size.height + 10 : bottom + kBarHeight));
}


// Makes the table with no height; placeTable gives it one. Called once, from the first finished
// web view load.
void NVRNewsDetailViewController::makeTable()
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    table = UITableView::withStyle<UITableView>(CGRectMake(0, 0, W, 0), UITableViewStylePlain);
    table->tag = kTableTag;
    table->setScrollEnabled(false);
    table->separatorInset = UIEdgeInsetsZero;
    // The strip starts with placeholder text, and shareData puts the real share text in after the
    // table is made.
    headShareView = TQHeadShareView::make(CGRectMake(0, 0, W, TQHeadShareView::kHeight), kLegacyPageStripPlaceholder);
    headShareView->delegate = sharedAs<TQHeadShareDelegate>();
    table->setTableHeaderView(headShareView);
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    table->registerClassForCellReuseIdentifier<LinkNewsCell>("news");
    scrollView->addSubview(table);
}

// ---- UITableViewDataSource

long NVRNewsDetailViewController::numberOfRowsInSection(UITableView&, long section)
{
    // Section 0 holds related news, section 1 comments, and what is left is the advert, a single
    // row or none.
    if (section == 0) return rules::relatedRows(relatedNews.size());
    if (section == 1) return rules::commentRows(comments.size());
    return ads.empty() ? 0 : 1;
}

std::shared_ptr<UITableViewCell> NVRNewsDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) return relatedNewsRow(tableView, relatedNews.at(row));
    // Tested before comments.at(row) because this row has no record behind it. The height and the
    // tap handling rely on the same row number.
    if (indexPath.section == 1 && row == 2) return moreCommentsRow();
    if (indexPath.section == 1) return commentRow(tableView, comments.at(row));
    return adCell(tableView);
}

// Builds the advert row from scratch and picks an advert at random each time the table asks for
// it. It also stores that advert's address and header flag, so a tap opens the advert that was
// drawn last.
std::shared_ptr<UITableViewCell> NVRNewsDetailViewController::adCell(UITableView&)
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width;
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "ads");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // The section has no row while ads is empty, so the remainder is not taken by zero. With 3
    // adverts, a draw of 7 gives index 1.
    const Json& ad = ads.at(static_cast<std::size_t>(legacyPageRandom() % ads.size()));
    auto picture = UIView::make<UIImageView>(CGRectMake(11, 0, W - 22, rules::adPictureHeight(screen.size.height)));
    const std::string pictureAddress = recordText(ad, "imgurl");
    nw::showWebPicture(picture, pictureAddress, "gallery_default");
    cell->contentView()->addSubview(picture);
    auto tag = UIView::make<UILabel>(CGRectMake(11, CGRectGetMaxY(picture->frame()) + 10, 36, 18));
    const UIColor blue = UIColor::colorWithHexString(kLegacyPageAdBlue);
    tag->layer()->borderColor = blue;
    tag->layer()->borderWidth = 1.5;
    tag->layer()->cornerRadius = 3;
    tag->setBackgroundColor(UIColor::clearColor());
    tag->textColor = blue;
    tag->textAlignment = NSTextAlignmentCenter;
    tag->font = UIFont::systemFontOfSize(14);
    tag->setText(kLegacyPageAdTag);
    cell->contentView()->addSubview(tag);
    // The name starts at 57 (11 + 36 + 10) and is W - 95 wide, so it ends at W - 38, 12 points
    // before the arrow.
    auto name = UIView::make<UILabel>(CGRectMake(CGRectGetMaxX(tag->frame()) + 10, tag->frame().origin.y, W - 95, 18));
    name->font = UIFont::systemFontOfSize(16);
    name->setBackgroundColor(UIColor::clearColor());
    name->setText(recordText(ad, "pname"));
    cell->contentView()->addSubview(name);
    auto arrow = UIView::make<UIImageView>(CGRectMake(W - 26, name->frame().origin.y + 5, 6, 10));
    arrow->setImage(UIImage::imageNamed("arrow@2x.png"));
    cell->contentView()->addSubview(arrow);
    auto line = UIView::make<UIView>(CGRectMake(0, 140, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kLegacyPageLineGrey));
    cell->contentView()->addSubview(line);
    // didSelectRowAtIndexPath reads these two fields instead of the advert record, which it could
    // not tell from the index path.
    adUrl = recordText(ad, "url");
    adShowHead = nw::integerValue(nw::objectForKey(ad, "isshowhead"));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> NVRNewsDetailViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return LinkNewsCell::kHeight;
    if (indexPath.section == 1) return commentSectionRowHeight(comments, indexPath.row);
    // Worked out from the screen height, as the picture inside the row is, so the two grow
    // together.
    return rules::adRowHeight(UIScreen::mainScreen()->bounds().size.height);
}

std::optional<CGFloat> NVRNewsDetailViewController::heightForHeaderInSection(UITableView&, long section)
{
    // An empty section has neither header height nor header view; this condition and the one in
    // viewForHeaderInSection have to stay the same.
    if (section == 0) return relatedNews.empty() ? 0 : kLegacyPageSectionHeader;
    if (section == 1) return comments.empty() ? 0 : kLegacyPageSectionHeader;
    return 0;
}

std::shared_ptr<UIView> NVRNewsDetailViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == 0 && !relatedNews.empty()) return legacyPageSectionHeader("xiangguanxinwen");
    if (section == 1 && !comments.empty()) return legacyPageSectionHeader("hot-comment");
    return nullptr;
}

// Routes a tap by section. A related story opens as another page of this class on top of this one,
// so going back returns here.
void NVRNewsDetailViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    if (indexPath.section == 0) {
        auto page = UIViewController::make<NVRNewsDetailViewController>();
        page->initWithNewsDictionary(relatedNews.at(static_cast<std::size_t>(indexPath.row)));
        if (navigation) navigation->pushViewController(page, true);
        return;
    }
    if (indexPath.section == 1) {
        // Only the "more" row reacts; a tap on a comment itself just loses its highlight.
        if (indexPath.row == 2) showComment();
        return;
    }
    if (adUrl.empty()) return;
    // An address that does not start with http is taken as an in-app jump and goes through
    // pushTyep.
    if (!legacyPageStartsWithHttp(adUrl)) {
        pushTyep(adUrl);
        return;
    }
    // An "isshowhead" of 1 chooses the RQWebView page, any other value the advert page. The
    // registry may answer with null, which the next check catches.
    std::shared_ptr<UIViewController> page =
        adShowHead == 1 ? nw::ScreenRegistry::make("RQWebView", {{"type", true}, {"OutUrl", adUrl}})
                        : nw::ScreenRegistry::make("KWAdViewController", {{"URL", adUrl}});
    if (!page || !navigation) return;
    page->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(page, true);
}
