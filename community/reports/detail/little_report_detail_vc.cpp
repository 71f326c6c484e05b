/*
 * Shows one post as a scrolling page: title, date and text come from the record the opener set,
 * with a reporter card below them in little-reporter mode. Views are built on first read and kept,
 * so layout, requests and badge reach the same objects through the accessors. Loading sets up the
 * bar and badge, lays out the page and then, in little-reporter mode, fetches the data for the
 * card lines. The record is shared with the comments page, so the badge is set again on each
 * appearance. Without a record the page has empty texts and a zero count.
 */
#include "community/reports/detail/little_report_detail_vc.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "app-kit/share/share_view.hpp"
#include "comments/screens/comment_detail_vc.hpp"
#include "community/reports/detail/hh_report_detail_vc.hpp"
#include "foundation/screens/screen_class.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace {

constexpr const char* kPostBadgeHex = "#E60006";
// These three are plain prefixes joined in front of the value, not printf formats.
constexpr const char* kPostNumberFormat = "小记者编号:";
constexpr const char* kPostNameFormat = "姓名：";
constexpr const char* kPostSchoolFormat = "学校：";
constexpr CGFloat kPostMargin = 16, kPostTitleTop = 10, kPostTitleHeight = 48, kPostDateHeight = 15;
constexpr CGFloat kPostCardWidth = 191, kPostBigCardHeight = 80, kPostSmallCardHeight = 60, kPostShareDimming = 0.4;

bool postIsLarge() { return nw::screenClass() == nw::ScreenClass::large; }
CGSize postScreen() { return UIScreen::mainScreen()->bounds().size; }

std::shared_ptr<UILabel> cardLine()
{
    auto label = UIView::make<UILabel>();
    label->font = UIFont::systemFontOfSize(15);
    label->textAlignment = NSTextAlignmentCenter;
    return label;
}

// A value of the first "data" record of a reply whose "verification" is 1; none otherwise.
std::optional<std::string> verifiedValue(const Json& reply, const char* key)
{
    // The result has three cases: none when the reply is not verified or has no record, an empty
    // string when the record lacks the key or holds neither text nor number there, and otherwise
    // the text. A number is written out, so 1024 becomes "1024". Callers use the none case to
    // leave a label untouched.
    if (nw::integerValue(nw::objectForKey(reply, "verification")) != 1) return std::nullopt;
    const Json* data = nw::objectForKey(reply, "data");
    if (!data || !data->is_array() || data->empty()) return std::nullopt;
    const Json* value = nw::objectForKey(data->front(), key);
    if (!value) return std::string();
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number()) return value->dump();
    return std::string();
}

}  // namespace

// ---- views

std::shared_ptr<UIScrollView> LittleReportDetailVC::scrollView()
{
    if (!scrollView_) {
        const CGSize screen = postScreen();
        // The height stops at the bar: on a 667-point screen the scroll view is 618 high, so the
        // bar does not cover the end of the post.
        scrollView_ = UIView::make<UIScrollView>(CGRectMake(0, 0, screen.width, screen.height - kBarHeight));
    }
    return scrollView_;
}

std::shared_ptr<UIView> LittleReportDetailVC::headerViewForTitle()
{
    if (!header_) header_ = UIView::make<UIView>(CGRectMake(0, 0, postScreen().width, 80));
    return header_;
}

std::shared_ptr<UIImageView> LittleReportDetailVC::imageViewTitleLeft()
{
    if (!marker_) {
        marker_ = UIView::make<UIImageView>(CGRectMake(0, 10, 6, 48));
        marker_->setImage(UIImage::imageNamed("top_biaoqian"));
    }
    return marker_;
}

std::shared_ptr<UILabel> LittleReportDetailVC::titleLabel()
{
    if (!title_) {
        // The fixed height keeps what follows at known places: the title ends at 58, the date runs
        // from 61 to 76 inside the 80-point header, and the text starts at 86.
        title_ = UIView::make<UILabel>(CGRectMake(kPostMargin, kPostTitleTop, postScreen().width - 2 * kPostMargin, kPostTitleHeight));
        title_->numberOfLines = 0;
        title_->font = UIFont::boldSystemFontOfSize(postIsLarge() ? 21 : 20);
    }
    return title_;
}

std::shared_ptr<UILabel> LittleReportDetailVC::resourceLabel()
{
    if (!date_) {
        // Made without a frame: layoutPage() places the label, since its top depends on the title.
        date_ = UIView::make<UILabel>();
        date_->font = UIFont::systemFontOfSize(postIsLarge() ? 15 : 14);
        date_->textColor = UIColor::grayColor();
        date_->textAlignment = NSTextAlignmentLeft;
    }
    return date_;
}

std::shared_ptr<UILabel> LittleReportDetailVC::textLabelMiddle()
{
    if (!text_) {
        text_ = UIView::make<UILabel>();
        // layoutPage() measures the text with this same font, so a change of size here also
        // changes the measured height.
        text_->font = UIFont::systemFontOfSize(16);
        text_->numberOfLines = 0;
    }
    return text_;
}

std::shared_ptr<UIImageView> LittleReportDetailVC::userNameImageView()
{
    if (!card_) {
        card_ = UIView::make<UIImageView>();
        card_->contentMode = UIViewContentModeScaleAspectFit;
    }
    return card_;
}

std::shared_ptr<UILabel> LittleReportDetailVC::littleReportNumber()
{
    if (!number_) number_ = cardLine();
    return number_;
}

std::shared_ptr<UILabel> LittleReportDetailVC::nameLabel()
{
    if (!name_) name_ = cardLine();
    return name_;
}

std::shared_ptr<UILabel> LittleReportDetailVC::classLabel()
{
    if (!school_) school_ = cardLine();
    return school_;
}

std::shared_ptr<TQReplyView> LittleReportDetailVC::replyView()
{
    if (!replyView_) {
        const CGSize screen = postScreen();
        replyView_ = TQReplyView::make(CGRectMake(0, screen.height - kBarHeight, screen.width, kBarHeight), 0);
    }
    return replyView_;
}

// ---- UIViewController

void LittleReportDetailVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    view()->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(scrollView());
    auto bar = replyView();
    // The page owns the bar, so the bar's callbacks get a weak pointer; a strong one would form a
    // cycle and keep the page alive.
    std::weak_ptr<LittleReportDetailVC> weak = sharedAs<LittleReportDetailVC>();
    nw::reports::setUpDetailBar(*bar, postScreen().width,
                                nw::weakCall(weak, &LittleReportDetailVC::backLastViewController),
                                nw::weakCall(weak, &LittleReportDetailVC::showComment),
                                nw::weakCall(weak, &LittleReportDetailVC::showShareView));
    view()->addSubview(bar);
    setReplyViewCommentNumber();
    layoutPage();
    // Comes last because it writes into the card lines that layoutPage() has just placed.
    if (isFromLittleReport) requestUseInfoData();
}

void LittleReportDetailVC::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Tests the field instead of calling replyView(), which would build the bar if it were not
    // there yet.
    if (replyView_) setReplyViewCommentNumber();
}

void LittleReportDetailVC::layoutPage()
{
    const CGFloat W = postScreen().width;
    auto scroll = scrollView();
    auto header = headerViewForTitle();
    header->addSubview(imageViewTitleLeft());
    auto title = titleLabel();
    title->setText(otherCellDataModel ? otherCellDataModel->title : "");
    header->addSubview(title);
    auto date = resourceLabel();
    date->setFrame(CGRectMake(kPostMargin, CGRectGetMaxY(title->frame()) + 3, W - kPostMargin, kPostDateHeight));
    date->setText(otherCellDataModel ? otherCellDataModel->addtime : "");
    header->addSubview(date);
    scroll->addSubview(header);

    auto text = textLabelMiddle();
    const std::string details = otherCellDataModel ? otherCellDataModel->details : "";
    text->setText(details);
    // The height is measured for the label's own width and font, so with numberOfLines 0 the frame
    // follows the length of the text.
    text->setFrame(CGRectMake(kPostMargin, CGRectGetMaxY(date->frame()) + 10, W - 2 * kPostMargin,
                              Unit::heightWithString(details, text->font, W - 2 * kPostMargin)));
    scroll->addSubview(text);

    auto card = userNameImageView();
    const CGFloat cardHeight = isFromLittleReport ? kPostBigCardHeight : kPostSmallCardHeight;
    // Centred: on a 375-point screen the left edge is (375 - 191) / 2 = 92.
    card->setFrame(CGRectMake((W - kPostCardWidth) / 2, CGRectGetMaxY(text->frame()) + 10, kPostCardWidth, cardHeight));
    card->setImage(UIImage::imageNamed(isFromLittleReport ? "author_big" : "author_small"));
    card->setHidden(!isFromLittleReport);
    scroll->addSubview(card);
    // The card counts for the height even while it is hidden.
    if (CGRectGetMaxY(card->frame()) > scroll->frame().size.height)
        scroll->setContentSize(CGSizeMake(scroll->frame().size.width, CGRectGetMaxY(card->frame())));
    // An ordinary post stops here, so the three card lines are not added to its hidden card.
    if (!isFromLittleReport) return;

    auto number = littleReportNumber();
    // Frames are relative to the card. With its height of 80 the number takes 0 to 40, the name 35
    // to 55 and the school 53 to 73; the small overlaps bring the lines closer together, and all
    // three stay inside the card.
    number->setFrame(CGRectMake(0, 0, kPostCardWidth, cardHeight / 2));
    card->addSubview(number);
    auto name = nameLabel();
    name->setFrame(CGRectMake(0, CGRectGetMaxY(number->frame()) - 5, kPostCardWidth, cardHeight / 4));
    card->addSubview(name);
    auto school = classLabel();
    school->setFrame(CGRectMake(0, CGRectGetMaxY(name->frame()) - 2, kPostCardWidth, cardHeight / 4));
    card->addSubview(school);
}

// ---- actions

UIColor LittleReportDetailVC::badgeColour() const { return UIColor::colorWithHexString(kPostBadgeHex); }

void LittleReportDetailVC::setReplyViewCommentNumber()
{
    // badgeColour() is virtual, so OtherDetailVC changes the colour without its own copy of this
    // method.
    nw::reports::showCommentBadge(*replyView()->markLabel, otherCellDataModel ? otherCellDataModel->commentcount : 0,
                                  badgeColour());
}

// Asks twice, first about the post and then about its author. The second request does not depend
// on the first, so the name can appear even when number and school stay empty.
void LittleReportDetailVC::requestUseInfoData()
{
    if (!otherCellDataModel) return;
    Json detailParameters = {{"sourceid", otherCellDataModel->sourceid}};
    // The member's id is added only if a login record is stored and has one; otherwise the request
    // carries just the post's id.
    if (auto member = UserInfoToolHB::userLoginInfoDictionary()) {
        if (const Json* userid = nw::objectForKey(*member, "userid")) detailParameters["userid"] = *userid;
    }
    const Json detail = TQHTTPRequset::getInteractDetial(detailParameters);
    if (auto number = verifiedValue(detail, "reporternum")) {
        littleReportNumber()->setText(kPostNumberFormat + *number);
        // A number was found, so the reply is verified and has a record; a missing school then
        // leaves just the prefix.
        classLabel()->setText(kPostSchoolFormat + verifiedValue(detail, "reporterschool").value_or(""));
    } else {
        NSLog("little-reporter post: no reporter data for post %s", otherCellDataModel->sourceid.c_str());
    }
    const Json member = TQHTTPRequset::getMemberInformation({{"userid", otherCellDataModel->userid}});
    if (auto realName = verifiedValue(member, "realname")) nameLabel()->setText(kPostNameFormat + *realName);
}

void LittleReportDetailVC::showComment()
{
    // The record is dereferenced below, so without one the tap has no effect.
    if (!otherCellDataModel) return;
    auto page = nw::ScreenRegistry::make(CommentDetailVC::kClassName,
                                         {{"otherCellDataModel", otherCellDataModel->dictionary()}});
    // The comments page writes its count into this page's record.
    if (auto comments = std::dynamic_pointer_cast<CommentDetailVC>(page))
        comments->otherCellDataModel = std::make_shared<nw::interaction::PostSourceItem>(otherCellDataModel);
    if (auto navigation = navigationController(); page && navigation) navigation->pushViewController(page, true);
}

void LittleReportDetailVC::showShareView()
{
    const CGSize screen = postScreen();
    // Without a record the shared text is the site suffix alone.
    auto panel = ShareView::make(CGRectMake(0, 0, screen.width, screen.height),
                                 (otherCellDataModel ? otherCellDataModel->details : "") + nw::share::siteSuffix());
    panel->setBackgroundColor(UIColor::colorWithWhite(0, kPostShareDimming));
    const auto pictures = otherCellDataModel ? otherCellDataModel->images() : std::vector<std::string>();
    if (!pictures.empty()) {
        // The picture may arrive after the panel has been closed. The weak pointer lets the panel
        // go in the meantime, and a result without an image leaves the panel's picture as it was.
        std::weak_ptr<ShareView> weakPanel = panel;
        nw::WebImageManager::shared().loadImage(
            {panel.get(), 0}, pictures.front(),
            [weakPanel](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
                        const std::string&) {
                auto target = weakPanel.lock();
                if (target && image) target->image = UIImage::imageWithData(image->data);
            });
    }
    // On the window the panel also covers the navigation bar; the page's own view is the fallback
    // when there is no key window.
    if (auto window = UIWindow::keyWindow()) window->addSubview(panel);
    else view()->addSubview(panel);
    panel->showHeadView();
}

void LittleReportDetailVC::backLastViewController()
{
    // A page scrolled sideways ignores the back button; the vertical position does not matter.
    if (scrollView()->contentOffset().x > 0) return;
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Components run from 0 to 1, and dividing by 255.0 keeps the fraction: 144 / 255.0 is about
// 0.565, where integer division would give 0.
UIColor OtherDetailVC::badgeColour() const { return UIColor::colorWithRed(144 / 255.0, 26 / 255.0, 35 / 255.0, 1); }
