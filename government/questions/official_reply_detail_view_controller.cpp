/*
 * Shows one question on a sideways paging scroller that holds two tables: the main one with the
 * head, the answers and the comments, and a pull table with the same comments. initViews has to
 * come before initData, because the detail request started there fills the tables that configUI
 * builds. When the detail arrives, its first record becomes the head and the answers, and only
 * then is the first comment page asked for. This object is data source and delegate of both
 * tables, so the table callbacks compare the table's address with myTableView to tell them apart.
 * The share panel and its dimming view sit on the key window instead of the page and are shown and
 * removed as a pair.
 */
#include "government/questions/official_reply_detail_view_controller.hpp"

#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/hall_look.hpp"
#include "government/questions/cells/reply_cell.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/window.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kDetailBar = 64;
constexpr const char* kDetailRed = "#E60006";
constexpr const char* kDetailGrey = "#8C8C8C";
constexpr const char* kDetailLine = "#EEEEEE";
constexpr const char* kShareLinkPath = "/Affairs/govreply?qid=";
constexpr CGFloat kLatestHeader = 60;
constexpr CGFloat kShareScale = 1.2, kShareDimming = 0.8;

// Works on its own copy, so the caller's text stays as it was. Every '-' is replaced: "2020-01-02"
// becomes "2020/01/02".
std::string withSlashes(std::string text)
{
    for (auto& c : text)
        if (c == '-') c = '/';
    return text;
}

}  // namespace

// The key window holds the share views independently of this controller, so without the explicit
// removal an open panel would stay on screen after the page is gone. Observers are dropped by this
// object's address, which must not be notified once it is destroyed.
OfficialReplyDetailViewController::~OfficialReplyDetailViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (sharePop) sharePop->removeFromSuperview();
    if (bgView) bgView->removeFromSuperview();
}

std::string OfficialReplyDetailViewController::shareLink(const std::string& questionId)
{
    // The id is appended as it stands: "42" gives the site root followed by
    // "/Affairs/govreply?qid=42".
    return nw::api::mobileSiteRoot() + kShareLinkPath + questionId;
}

// A state other than 1, 2 or 3 gives "", which refershHeadView turns into a white background
// behind the badge's white text, so the badge does not stand out.
std::string OfficialReplyDetailViewController::badgeColour(long state)
{
    switch (state) {
    case 1: return "2595e3";
    case 2: return "ee0c00";
    case 3: return "8DC21F";
    default: return "";
    }
}

// Read from dataDic on each call, so dataDic must be filled before initData sends the first
// request.
std::string OfficialReplyDetailViewController::questionId() const { return textOf(dataDic, "questionid"); }

// ---- the base life cycle

void OfficialReplyDetailViewController::initViews()
{
    view()->setBackgroundColor(UIColor::whiteColor());
    labelTitle->setText("");
    configUI();
}

void OfficialReplyDetailViewController::initData()
{
    reloadData();
    setUpReplyView();
}

void OfficialReplyDetailViewController::viewWillAppear(bool animated)
{
    BaseNavViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void OfficialReplyDetailViewController::configUI()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    // The page leaves 64 points free above and kBarHeight (49) below. On a 375 x 667 screen the
    // scroller is 375 x 554 with content of 750 x 554; since both heights match, it moves sideways
    // only, and paging settles it at offset 0 or 375.
    BscrollerView = UIView::make<UIScrollView>(CGRect{0, kDetailBar, width, height - kDetailBar - kBarHeight});
    BscrollerView->pagingEnabled = true;
    BscrollerView->showsHorizontalScrollIndicator = false;
    BscrollerView->showsVerticalScrollIndicator = false;
    BscrollerView->setContentSize(CGSize{2 * width, height - kDetailBar - kBarHeight});
    view()->addSubview(BscrollerView);

    const CGFloat pageHeight = BscrollerView->frame().size.height;
    myTableView = UITableView::withStyle(CGRect{0, 0, width, pageHeight}, UITableViewStyleGrouped);
    myTableView->setBackgroundColor(UIColor::whiteColor());
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setTableFooterView(UIView::make<UIView>(CGRectZero));
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    BscrollerView->addSubview(myTableView);

    comemtTableView = UITableView::withStyle<PullTableView>(CGRect{width, 0, width, pageHeight}, UITableViewStylePlain);
    // With an empty footer a plain table does not draw separators for filler rows below the last
    // comment.
    comemtTableView->setTableFooterView(UIView::make<UIView>(CGRectZero));
    comemtTableView->setDataSource(sharedAs<UITableViewDataSource>());
    comemtTableView->setDelegate(sharedAs<UITableViewDelegate>());
    comemtTableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    comemtTableView->setPullLastRefreshDate(NSDate::date());
    BscrollerView->addSubview(comemtTableView);
}

void OfficialReplyDetailViewController::leftBarClicked()
{
    // From page two the first press only scrolls back; the base class gets the press, and can
    // leave the screen, once page one is showing.
    if (showsComments()) {
        BscrollerView->setContentOffset(CGPoint{0, 0}, true);
        return;
    }
    BaseNavViewController::leftBarClicked();
}

// Any nonzero offset counts, so a swipe 40 points in is already page two. The scroller must exist,
// so this may not be called before configUI.
bool OfficialReplyDetailViewController::showsComments() const { return BscrollerView->contentOffset().x != 0; }

// ---- the detail

void OfficialReplyDetailViewController::reloadData()
{
    // The reply can arrive after the page has closed. A weak pointer keeps the request from
    // holding the page alive, and a failed lock ends the callback before it touches any view.
    std::weak_ptr<OfficialReplyDetailViewController> weak = sharedAs<OfficialReplyDetailViewController>();
    TQHTTPRequest::post({{"questionid", questionId()}}, "get.institutions.questiondetail", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // A reply without a record has nothing to show.
                            if (!isGoodList(reply, error) || reply["data"].empty()) return failedToast(self->view());
                            // The callback has already returned if the list is bad or empty, so
                            // record 0 exists here. A failed detail therefore never asks for
                            // comments from this callback.
                            self->refershHeadView(reply["data"][0]);
                            self->getInstutionComment(false);
                        });
}

std::shared_ptr<UIView> OfficialReplyDetailViewController::creatLine(CGFloat y, CGFloat x)
{
    auto line = UIView::make<UIView>(CGRect{x, y, screenWidth() - x, 1});
    line->setBackgroundColor(UIColor::colorWithHexString(kDetailLine));
    return line;
}

// Builds a new head on each call, from top to bottom: most frames start from the bottom edge of a
// label placed before, so a label must have its text measured and its frame set before the next
// one is laid out. Moving a block up would make it read a zero or stale frame.
void OfficialReplyDetailViewController::refershHeadView(const Json& detail)
{
    const CGFloat width = screenWidth();
    headView = UIView::make<UIView>(CGRect{0, 0, width, 0});
    auto redMark = UIView::make<UIView>(CGRect{10, 12, scaledH(5), scaledV(14)});
    redMark->setBackgroundColor(UIColor::colorWithHexString(kDetailRed));
    headView->addSubview(redMark);

    const std::string title = textOf(detail, "title");
    titleLab = UIView::make<UILabel>(CGRectZero);
    titleLab->font = UIFont::boldSystemFontOfSize(20);
    titleLab->numberOfLines = 0;
    titleLab->setText(title);
    // The text starts at 28 and keeps 10 free on the right, hence width - 38: 337 points on a 375
    // screen. The height is at least 10, even for an empty title.
    titleLab->setFrame(
        CGRect{28, 10, width - 38, std::max<CGFloat>(10, Unit::heightWithString(title, titleLab->font, width - 38))});
    headView->addSubview(titleLab);

    const std::string time = "  " + withSlashes(textOf(detail, "releasetime"));
    timeLab = UIView::make<UILabel>(CGRectZero);
    timeLab->font = UIFont::systemFontOfSize(plusSize(12, 14));
    timeLab->textColor = UIColor::colorWithHexString(kDetailGrey);
    timeLab->setText(time);
    timeLab->setFrame(CGRect{titleLab->frame().origin.x, CGRectGetMaxY(titleLab->frame()) + 10,
                             Unit::widthWithString(time, timeLab->font), 18});
    headView->addSubview(timeLab);

    // Placed 20 points after the measured time text, so a longer time pushes the badge to the
    // right.
    markImgView = UIView::make<UILabel>(
        CGRect{CGRectGetMaxX(timeLab->frame()) + 20, timeLab->frame().origin.y, plusSize(40, 50), 14});
    markImgView->textColor = UIColor::whiteColor();
    markImgView->textAlignment = NSTextAlignmentCenter;
    markImgView->font = UIFont::systemFontOfSize(plusSize(12, 14));
    markImgView->layer()->cornerRadius = 2;
    markImgView->setClipsToBounds(true);
    markImgView->setText(textOf(detail, "stateinfo"));
    const std::string colour = badgeColour(static_cast<long>(nw::integerValue(nw::objectForKey(detail, "state"))));
    markImgView->setBackgroundColor(colour.empty() ? UIColor::whiteColor() : UIColor::colorWithHexString(colour));
    headView->addSubview(markImgView);

    const std::string caption = textOf(detail, "filedname") + "•" + textOf(detail, "questionclassname");
    markLab = UIView::make<UILabel>(CGRectZero);
    markLab->font = UIFont::systemFontOfSize(plusSize(16, 18));
    markLab->textColor = UIColor::colorWithHexString(kDetailGrey);
    markLab->textAlignment = NSTextAlignmentCenter;
    markLab->setText(caption);
    const CGFloat captionWidth = Unit::widthWithString(caption, markLab->font) + 10;
    // The caption sits in a gap of the dividing line. On a 375 screen with captionWidth 110 it
    // runs from 205 to 315; leftLine then covers 0 to 205 and rightLine 315 to 375. With the time
    // label at y 50, the caption spans 78 to 98 and the lines lie at 84.
    markLab->setFrame(CGRect{width - captionWidth - 60, CGRectGetMaxY(timeLab->frame()) + 10, captionWidth, 20});
    headView->addSubview(markLab);
    const CGFloat lineY = CGRectGetMaxY(markImgView->frame()) + 20;
    leftLine = creatLine(lineY, 0);
    // creatLine runs to the right screen edge, so the left piece is cut back here to end where the
    // caption begins.
    leftLine->setFrame(CGRect{0, lineY, markLab->frame().origin.x, 1});
    rightLine = creatLine(lineY, width - 60);
    headView->addSubview(leftLine);
    headView->addSubview(rightLine);

    const std::string text = textOf(detail, "description");
    contentLab = UIView::make<UILabel>(CGRectZero);
    contentLab->font = UIFont::systemFontOfSize(plusSize(17, 18));
    contentLab->numberOfLines = 0;
    contentLab->setText(text);
    contentLab->setFrame(CGRect{20, CGRectGetMaxY(markLab->frame()) + 10, width - 40,
                                Unit::heightWithString(text, contentLab->font, width - 40)});
    headView->addSubview(contentLab);

    // The height is known only after the description is measured. It must be set before the view
    // becomes the table header, since the table takes the header's height from its frame.
    headView->setFrame(CGRect{0, 0, width, CGRectGetMaxY(contentLab->frame()) + 20});
    myTableView->setTableHeaderView(headView);
    // If "answerdata" is missing or not an array, the answers already held are kept.
    if (const Json* answers = nw::objectForKey(detail, "answerdata"); answers && answers->is_array())
        dataArray = *answers;
    myTableView->reloadData();

    const std::string count = textOf(detail, "commentnum");
    mark(count.empty() ? "0" : count);
}

// ---- UITableViewDataSource

long OfficialReplyDetailViewController::numberOfSectionsInTableView(UITableView& tableView)
{
    return &tableView == myTableView.get() ? 2 : 1;
}

// The main table's second section and the pull table's only section both count commentArray, so
// after it changes both tables need a reload to keep their row counts in step.
long OfficialReplyDetailViewController::numberOfRowsInSection(UITableView& tableView, long section)
{
    if (&tableView == myTableView.get() && section == kAnswerSection) return static_cast<long>(dataArray.size());
    return static_cast<long>(commentArray.size());
}

std::shared_ptr<UITableViewCell> OfficialReplyDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                          const NSIndexPath& indexPath)
{
    if (&tableView != myTableView.get()) return commentRow(tableView, recordAt(commentArray, indexPath.row), "cellId1");
    if (indexPath.section == kCommentSection)
        return commentRow(tableView, recordAt(commentArray, indexPath.row), "cellID1");
    auto cell = tableView.dequeueOrMakeCell<ReplyCell>(ReplyCell::kReuseIdentifier);
    cell->refershCellData(recordAt(dataArray, indexPath.row));
    return cell;
}

std::shared_ptr<UITableViewCell>
OfficialReplyDetailViewController::commentRow(UITableView& tableView, const Json& comment, const char* identifier)
{
    // The cast gives null both when nothing can be reused and when the cell is of another type;
    // either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<TQCommentCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = UITableViewCell::withStyle<TQCommentCell>(UITableViewCellStyleDefault, identifier);
        // configUI turns separators off for the main table only; the pull table gets this setting
        // here, when its first comment cell is made.
        tableView.separatorStyle = UITableViewCellSeparatorStyleNone;
    }
    // Set again on reused cells too, along with the new comment. The inner table is reloaded after
    // cellFrame so that it does not keep rows from the comment the cell showed before.
    cell->delegate = sharedAs<TQCommentCellDelegate>();
    cell->cellFrame(comment);
    if (cell->tabView) cell->tabView->reloadData();
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> OfficialReplyDetailViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    if (&tableView == myTableView.get() && indexPath.section == kAnswerSection) {
        // An answer's height is found by filling a real cell and reading its cellHeigh, so each
        // height query costs a full cell fill. Comment rows below get theirs from a static
        // calculation without a cell.
        auto cell = std::dynamic_pointer_cast<ReplyCell>(cellForRowAtIndexPath(tableView, indexPath));
        return cell ? cell->cellHeigh : 0;
    }
    return TQCommentCell::commentCellHeightAtIndexPath(recordAt(commentArray, indexPath.row)) +
           TQCommentCell::kRowExtra;
}

std::optional<CGFloat> OfficialReplyDetailViewController::heightForHeaderInSection(UITableView& tableView, long section)
{
    return &tableView == myTableView.get() && section == kCommentSection ? kLatestHeader : 0;
}

std::shared_ptr<UIView> OfficialReplyDetailViewController::viewForHeaderInSection(UITableView& tableView, long section)
{
    if (&tableView != myTableView.get() || section != kCommentSection) return nullptr;
    // Built once and reused. The label ends at 55, the red bar runs from 57 to 59 and is 165 wide
    // (3 x 55), so it just fits into the 60 points of kLatestHeader.
    if (!latestHeader_) {
        latestHeader_ = UIView::make<UIView>(CGRect{0, 0, screenWidth(), kLatestHeader});
        auto label = UIView::make<UILabel>(CGRect{10, 40, 55, 15});
        label->font = UIFont::systemFontOfSize(12);
        label->textAlignment = NSTextAlignmentCenter;
        label->setText(kLatest);
        latestHeader_->addSubview(label);
        auto bar =
            UIView::make<UIView>(CGRect{10, CGRectGetMaxY(label->frame()) + 2, label->frame().size.width * 3, 2});
        bar->setBackgroundColor(UIColor::colorWithHexString(kDetailRed));
        latestHeader_->addSubview(bar);
    }
    // Refreshed whenever the table asks for the header, so it follows commentArray only after a
    // reload. Hiding does not shrink the section: its 60 points stay reserved.
    latestHeader_->setHidden(commentArray.empty());
    return latestHeader_;
}

// ---- sharing

void OfficialReplyDetailViewController::btnRightClicked()
{
    NSLog("点击右按钮");
    auto window = UIWindow::keyWindow();
    // A panel that is already open blocks a second one; otherwise bgView and sharePop would be
    // overwritten and the first pair left on the window with nothing to remove it.
    if (!window || sharePop) return;
    std::weak_ptr<OfficialReplyDetailViewController> weak = sharedAs<OfficialReplyDetailViewController>();
    bgView = UIView::make<UIControl>(CGRect{0, 0, screenWidth(), screenHeight()});
    bgView->setBackgroundColor(UIColor::blackColor());
    bgView->setAlpha(0);
    bgView->addTarget(nullptr, "bgViewClickedDismissShare",
                      nw::weakCall(weak, &OfficialReplyDetailViewController::bgViewClickedDismissShare),
                      UIControlEventTouchUpInside);
    // Added before the panel so that it lies beneath it: taps outside the panel reach this
    // full-screen control and dismiss the share.
    window->addSubview(bgView);

    sharePop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop->mediaType = 2;
    sharePop->shareTitle = textOf(dataDic, "title");
    sharePop->url = shareLink(questionId());
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    window->addSubview(sharePop);
    XXSharePop::fadeIn(sharePop, bgView, kShareScale, kShareDimming);
}

void OfficialReplyDetailViewController::bgViewClickedDismissShare()
{
    // std::move by itself does not promise empty members, so both are reset afterwards. A null
    // sharePop is what lets btnRightClicked open the panel again.
    XXSharePop::fadeOut(std::move(sharePop), std::move(bgView));
    sharePop.reset();
    bgView.reset();
}

bool OfficialReplyDetailViewController::shareClose()
{
    bgViewClickedDismissShare();
    return true;
}

bool OfficialReplyDetailViewController::shareOver()
{
    // The panel is taken down first, by the same path as a plain close, and the success alert
    // follows.
    bgViewClickedDismissShare();
    TQTool::showAlert("分享成功!");
    return true;
}
