#include "community/posts/person/rq_person_details_vc.hpp"

#include <cmath>

#include "community/posts/cells/show_look.hpp"
#include "community/posts/models/person_records.hpp"
#include "community/posts/person/person_calls.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kDetailTitle = "详情";
constexpr const char* kDetailLoading = "加载中";
constexpr const char* kDetailCancel = "取消";
constexpr const char* kDetailDelete = "删除评论";
constexpr const char* kDetailReport = "举报";
constexpr const char* kDetailReply = "回复";
constexpr const char* kDetailEmptyText = "评论内容不能为空";
constexpr const char* kDetailReplyLine = " 回复：";
constexpr const char* kDetailPanel = "#F4F4F4";
constexpr const char* kDetailDeleteQuestion = "确定要删除这条评论吗？";
constexpr CGFloat kDetailBar = 64, kDetailCoverAlpha = 0.3;
constexpr double kDetailPopDelay = 1.0;

namespace person = nw::posts::person;

CGFloat detailScale() { return nw::posts::screenH() < 736 ? 1 : nw::posts::screenH() / 667; }

std::int64_t idOf(const Json& value) { return nw::integerValue(value); }

}  // namespace

// ---- RQPerDeNewsCell

void RQPerDeNewsCell::fill(const Json& row)
{
    RQPersonNewsCell::fill(row);
    const bool own = !personID.empty() && personID == person::memberId();
    btnMenu->setHidden(!own);
}

void RQPerDeNewsCell::refreshZanNum(const Json& zan)
{
    if (!zan.is_object() || zan.empty()) return;
    bottom->setCounts(nw::integerValue(zan.value("commentcount", Json())),
                      nw::integerValue(zan.value("support", Json())),
                      nw::integerValue(zan.value("selfpraise", Json())) != 0);
}

void RQPerDeNewsCell::btnClickedBottom(const std::shared_ptr<UIButton>& button)
{
    deleting_ = false;
    RQPersonNewsCell::btnClickedBottom(button);
}

void RQPerDeNewsCell::menuClicked()
{
    if (!personID.empty() && personID == person::memberId()) RQPersonNewsCell::menuClicked();
}

void RQPerDeNewsCell::didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object)
{
    // The header deletes its item only after the confirmation.
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (index != 1 || !window) return;
    auto confirm = DeOrderView::initWithFrame(window->bounds(), kDetailDeleteQuestion, 0);
    confirm->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    std::weak_ptr<RQPerDeNewsCell> weak = std::static_pointer_cast<RQPerDeNewsCell>(shared_from_this());
    std::weak_ptr<DeOrderView> weakConfirm = confirm;
    auto menu = std::static_pointer_cast<QJActionSheet>(sheet.shared_from_this());
    confirm->btnSure()->addTarget(
        shared_from_this(), "btnDeleteShow",
        [weak, weakConfirm, menu, object](const auto&) {
            if (auto shown = weakConfirm.lock()) shown->hiddenDeOrderView();
            auto self = weak.lock();
            if (!self) return;
            self->deleting_ = true;
            self->RQPersonNewsCell::didClickedItem(*menu, 1, object);
        },
        UIControlEventTouchUpInside);
    window->addSubview(confirm);
    confirm->showDeOrderView();
}

void RQPerDeNewsCell::actionAccepted(const char*)
{
    if (!deleting_) {
        NSNotificationCenter::defaultCenter().postNotificationName(kHeadZan, nullptr, nullptr);
        return;
    }
    dispatch_after(kDetailPopDelay, dispatch_get_main_queue(),
                   [] { NSNotificationCenter::defaultCenter().postNotificationName(kPop, nullptr, nullptr); });
}

// ---- RQSecComCell

NSRange RQSecComCell::blueRange(const std::string& name)
{
    return NSMakeRange(0, NSAttributedString(name + kDetailReplyLine).length());
}

void RQSecComCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = nw::posts::screenW();
    labName = UIView::make<UILabel>(CGRectMake(12, 10, W - 24, 20));
    labName->font = nw::posts::showFont(16, 14);
    labName->textColor = UIColor::colorWithHexString("#333333");
    contentView()->addSubview(labName);
    labComment = UIView::make<UILabel>(CGRectMake(12, 34, W - 24, 20));
    labComment->font = nw::posts::showFont(17, 15);
    labComment->textColor = UIColor::colorWithHexString("#333333");
    labComment->numberOfLines = 0;
    contentView()->addSubview(labComment);
}

void RQSecComCell::refershCell(const std::any& model)
{
    const auto* row = std::any_cast<Json>(&model);
    if (!row) return;
    const auto reply = RQPerComModel::of(*row);
    NSMutableAttributedString line(reply->username + kDetailReplyLine + reply->headname);
    line.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithHexString(kBlue), blueRange(reply->username));
    labName->setAttributedText(line);
    labComment->setText(reply->comment);
    const CGFloat width = nw::posts::screenW() - 24;
    const CGFloat height =
        reply->comment.empty()
            ? 0
            : std::ceil(NSString_QJExt::sizeOfTextWithMaxSize(reply->comment, CGSizeMake(width, 1e6), labComment->font)
                            .height);
    labComment->setFrame(CGRectMake(12, 34, width, height));
    cellHeight_ = CGRectGetMaxY(labComment->frame()) + 10;
    setFrame(CGRectMake(0, 0, nw::posts::screenW(), cellHeight_));
}

// ---- RQZanStrip

CGFloat RQZanStrip::height()
{
    const CGFloat H = nw::posts::screenH();
    return H < 736 ? 70 : H / 667 * 50 + 20;
}

void RQZanStrip::fill(const Json& members, const std::function<void(long)>& onAvatar,
                      const std::function<void()>& onNext)
{
    const CGFloat W = nw::posts::screenW(), s = detailScale();
    auto panel = UIView::make<UIView>(CGRectMake(12, 10, W - 24, 50 * s));
    panel->setBackgroundColor(UIColor::colorWithHexString(kDetailPanel));
    panel->layer()->cornerRadius = 4;
    addSubview(panel);
    auto heart = UIView::make<UIImageView>(CGRectMake(10, (50 * s - 17 * s) / 2, 17 * s, 17 * s));
    heart->setImage(UIImage::imageNamed("dongtai_xiangqing_zan"));
    panel->addSubview(heart);
    const std::size_t n = std::min<std::size_t>(members.is_array() ? members.size() : 0, kShown);
    for (std::size_t i = 0; i < n; ++i) {
        auto avatar = UIButton::buttonWithType(UIButtonTypeCustom);
        const CGFloat side = 30 * s;
        avatar->setFrame(CGRectMake(CGRectGetMaxX(heart->frame()) + 10 + static_cast<CGFloat>(i) * (side + 10),
                                    CGRectGetMidY(heart->frame()) - side / 2, side, side));
        avatar->layer()->cornerRadius = 15 * s;
        avatar->setClipsToBounds(true);
        avatar->tag = kFirstTag + static_cast<long>(i);
        auto picture = UIView::make<UIImageView>(CGRectMake(0, 0, side, side));
        picture->userInteractionEnabled = false;
        const std::string address = members[i].value("portrait", "");
        nw::showWebPicture(picture, address, "dongtai_dianzan");
        avatar->addSubview(picture);
        const long index = static_cast<long>(i);
        avatar->addTarget(
            avatar, "btnCLickedForSeeOtherDynamic:", [onAvatar, index](const auto&) { onAvatar(index); },
            UIControlEventTouchUpInside);
        panel->addSubview(avatar);
        avatars.push_back(avatar);
    }
    btnNext = UIButton::buttonWithType(UIButtonTypeCustom);
    btnNext->setFrame(CGRectMake(W - 47, (frame().size.height - 50) / 2, 35, 50));
    btnNext->setImage(UIImage::imageNamed("icon_next"), UIControlStateNormal);
    btnNext->addTarget(
        btnNext, "btnCLickedForZanAllMemeber", [onNext](const auto&) { onNext(); }, UIControlEventTouchUpInside);
    addSubview(btnNext);
}

// ---- RQPersonDetailsVC

RQPersonDetailsVC::~RQPersonDetailsVC() { NSNotificationCenter::defaultCenter().removeObserver(this); }

std::int64_t RQPersonDetailsVC::kind() const { return nw::integerValue(conDic.value("mainclass", Json())); }

Json RQPersonDetailsVC::rowAt(std::size_t index) const
{
    if (index >= arrData.size()) return nullptr;
    const auto* row = std::any_cast<Json>(&arrData[index]);
    return row ? *row : Json();
}

void RQPersonDetailsVC::viewDidLoad()
{
    BaseGroupedTableVc::viewDidLoad();
    labelTitle->setText(kDetailTitle);
}

void RQPersonDetailsVC::viewWillAppear(bool animated)
{
    BaseGroupedTableVc::viewWillAppear(animated);
    std::weak_ptr<RQPersonDetailsVC> weak = sharedAs<RQPersonDetailsVC>();
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(this);
    center.addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            if (self && self->commentView)
                self->commentView->beginShowWith(notification, self->commentCover, kDetailCoverAlpha);
        },
        UIKeyboardWillChangeFrameNotification);
    center.addObserver(
        this,
        [weak](const NSNotification&) {
            auto self = weak.lock();
            if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
        },
        RQPerDeNewsCell::kPop);
    center.addObserver(
        this,
        [weak](const NSNotification&) {
            if (auto self = weak.lock()) {
                self->arrMember = Json::array();
                self->loadLikers();
            }
        },
        RQPerDeNewsCell::kHeadZan);
}

void RQPersonDetailsVC::viewWillDisappear(bool animated)
{
    BaseGroupedTableVc::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void RQPersonDetailsVC::initViews()
{
    BaseGroupedTableVc::initViews();
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    tableViewDefault->setFrame(CGRectMake(0, kDetailBar, W, H - kDetailBar - QJBackBar::kHeight));
    tableViewDefault->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<RQPersonDetailsVC> weak = sharedAs<RQPersonDetailsVC>();
    auto& provider = QJRefreshProvider::sharedInstance();
    tableViewDefault->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "loadNewData", [weak] {
        if (auto self = weak.lock()) self->loadNewData();
    }));
    tableViewDefault->setRefreshFooter(provider.footerGifWithTarget(shared_from_this(), "loadMoreData", [weak] {
        if (auto self = weak.lock()) self->loadMoreData();
    }));
    commentCover = UIView::make<UIView>(CGRectMake(0, 0, W, H));
    commentCover->setBackgroundColor(UIColor::blackColor());
    commentCover->setAlpha(0);
    commentCover->setHidden(true);
    view()->addSubview(commentCover);
    backBar = QJBackBar::make(CGRectMake(0, H - QJBackBar::kHeight, W, QJBackBar::kHeight), 1);
    backBar->delegate = sharedAs<QJBackBarDelegate>();
    view()->addSubview(backBar);
    commentView = QJCommentView::make(CGRectMake(0, H, W, QJCommentView::kHeight), QJCommentView::kDefaultPlaceholder,
                                      kDetailCancel, "发送");
    commentView->delegate = sharedAs<QJCommentViewDelegate>();
    view()->addSubview(commentView);
    TQTool::showHud(view(), kDetailLoading, true);
    tableViewDefault->setHidden(true);
    zanDic = Json::object();
    arrMember = Json::array();
    page = 1;
}

void RQPersonDetailsVC::initData()
{
    loadLikers();
    loadPage();
}

void RQPersonDetailsVC::loadLikers()
{
    const std::string id = conDic.value("sourceid", Json()).is_string()
                               ? conDic["sourceid"].get<std::string>()
                               : std::to_string(idOf(conDic.value("sourceid", Json())));
    const Json parameters = kind() == 1 ? Json{{"commendid", id}, {"userid", person::memberId()}}
                                        : Json{{"commentid", id}, {"userid", person::memberId()}};
    std::weak_ptr<RQPersonDetailsVC> weak = sharedAs<RQPersonDetailsVC>();
    person::get(kind() == 1 ? "get.discuss.top" : "get.interact.commentsupportlist", parameters,
                [weak](std::optional<Json> rows) {
                    auto self = weak.lock();
                    const auto first = person::firstRecord(rows);
                    if (!self || !first) return;
                    self->zanDic = *first;
                    const Json members = first->value("supportlist", Json::array());
                    self->arrMember = members.is_array() ? members : Json::array();
                    self->tableViewDefault->reloadData();
                });
}

void RQPersonDetailsVC::loadPage()
{
    const auto record = RQPersonModel::of(conDic);
    const std::int64_t asked = page;
    const Json parameters = kind() == 1 ? Json{{"newsid", record->subclass},
                                               {"headid", record->sourceid},
                                               {"pageIndex", asked},
                                               {"pageSize", kPageSize}}
                                        : Json{{"sourceid", record->subclass},
                                               {"commentid", record->sourceid},
                                               {"pageIndex", asked},
                                               {"pageSize", kPageSize}};
    std::weak_ptr<RQPersonDetailsVC> weak = sharedAs<RQPersonDetailsVC>();
    person::get(kind() == 1 ? "get.discuss.list" : "get.interact.commentlistv1", parameters,
                [weak, asked](std::optional<Json> rows) {
                    auto self = weak.lock();
                    if (!self) return;
                    if (!rows) {
                        if (self->page == asked && asked > 1) --self->page;
                    } else {
                        for (const auto& row : *rows) self->arrData.emplace_back(row);
                        self->tableViewDefault->reloadData();
                    }
                    self->endLoading();
                });
}

void RQPersonDetailsVC::endLoading()
{
    if (auto header = tableViewDefault->refreshHeader()) header->endRefreshing();
    if (auto footer = tableViewDefault->refreshFooter()) footer->endRefreshing();
    TQTool::hideHud(view(), true);
    tableViewDefault->setHidden(false);
}

void RQPersonDetailsVC::loadNewData()
{
    page = 1;
    arrData.clear();
    loadPage();
}

void RQPersonDetailsVC::loadMoreData()
{
    ++page;
    loadPage();
}

void RQPersonDetailsVC::reload(bool likers)
{
    if (likers) {
        arrMember = Json::array();
        loadLikers();
    }
    loadNewData();
}

// ---- table

long RQPersonDetailsVC::numberOfRowsInSection(UITableView&, long section)
{
    return section == 0 ? 1 : static_cast<long>(arrData.size());
}

std::shared_ptr<RQPerDeNewsCell> RQPersonDetailsVC::headCell(UITableView& tableView)
{
    auto cell = std::dynamic_pointer_cast<RQPerDeNewsCell>(
        tableView.dequeueReusableCellWithIdentifier(RQPerDeNewsCell::kIdentifier));
    if (!cell)
        cell = UITableViewCell::withStyle<RQPerDeNewsCell>(UITableViewCellStyleDefault, RQPerDeNewsCell::kIdentifier);
    cell->delegate = sharedAs<CellDelegate>();
    cell->refershCell(std::any(conDic));
    cell->refreshZanNum(zanDic);
    return cell;
}

std::shared_ptr<RQSecComCell> RQPersonDetailsVC::replyCell(UITableView& tableView, const Json& row)
{
    auto cell =
        std::dynamic_pointer_cast<RQSecComCell>(tableView.dequeueReusableCellWithIdentifier(RQSecComCell::kIdentifier));
    if (!cell) cell = UITableViewCell::withStyle<RQSecComCell>(UITableViewCellStyleDefault, RQSecComCell::kIdentifier);
    cell->refershCell(std::any(row));
    return cell;
}

std::shared_ptr<UITableViewCell> RQPersonDetailsVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return headCell(tableView);
    return replyCell(tableView, rowAt(static_cast<std::size_t>(indexPath.row)));
}

std::optional<CGFloat> RQPersonDetailsVC::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return headCell(tableView)->cellHeight();
    return replyCell(tableView, rowAt(static_cast<std::size_t>(indexPath.row)))->cellHeight();
}

std::optional<CGFloat> RQPersonDetailsVC::heightForFooterInSection(UITableView&, long section)
{
    return section == 0 && !arrMember.empty() ? RQZanStrip::height() : 1e-7;
}

std::shared_ptr<UIView> RQPersonDetailsVC::viewForFooterInSection(UITableView&, long section)
{
    if (section != 0 || arrMember.empty()) return nullptr;
    auto strip = UIView::make<RQZanStrip>(CGRectMake(0, 0, nw::posts::screenW(), RQZanStrip::height()));
    std::weak_ptr<RQPersonDetailsVC> weak = sharedAs<RQPersonDetailsVC>();
    strip->fill(
        arrMember,
        [weak](long index) {
            if (auto self = weak.lock()) self->openLiker(index);
        },
        [weak] {
            if (auto self = weak.lock()) self->openLikers();
        });
    return strip;
}

void RQPersonDetailsVC::openLiker(long index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= arrMember.size()) return;
    const Json id = arrMember[static_cast<std::size_t>(index)].value("userid", Json());
    if (idOf(id) == 0) return person::toast(view(), person::kGuestPage);
    auto page = nw::ScreenRegistry::make("RQPersonDynamicVC", {{"type", "others"}, {"otherID", id}});
    if (page && navigationController()) navigationController()->pushViewController(page, true);
}

void RQPersonDetailsVC::openLikers()
{
    auto page = nw::ScreenRegistry::make("RQZanMemberVC", {{"arrMember", arrMember}});
    if (page && navigationController()) navigationController()->pushViewController(page, true);
}

void RQPersonDetailsVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section != 1 || static_cast<std::size_t>(indexPath.row) >= arrData.size()) return;
    selectDic = rowAt(static_cast<std::size_t>(indexPath.row));
    const auto reply = RQPerComModel::of(selectDic);
    const std::string member = person::memberId();
    const bool author = !member.empty() && RQPersonModel::of(conDic)->userid == member;
    long tag = kReaderSheet;
    std::string destructive = kDetailReport;
    std::vector<std::string> others;
    if (author && reply->userid == member) {
        // Only kinds 1 and 2 have a call that deletes a reply.
        if (kind() != 1 && kind() != 2) return;
        tag = kOwnSheet;
        destructive = kDetailDelete;
    } else if (author) {
        tag = kAuthorSheet;
        destructive = kDetailReply;
        others = {kDetailReport};
    }
    auto sheet = QJActionSheet::make(std::nullopt, kDetailCancel, destructive, others);
    sheet->tag = tag;
    sheet->itemHeight = 60;
    sheet->itemFont = UIFont::systemFontOfSize(18);
    sheet->destItemColor = UIColor::blackColor();
    sheet->separHieght = 10;
    sheet->delegate = sharedAs<QJActionSheetDelegate>();
    sheet->show();
}

void RQPersonDetailsVC::report(std::int64_t commentid)
{
    auto form = nw::ScreenRegistry::make("QJReportUserViewController",
                                         {{"targetId", commentid}, {"reportType", person::reportTypeOfKind(kind())}});
    if (form && navigationController()) navigationController()->pushViewController(form, true);
}

void RQPersonDetailsVC::didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>&)
{
    if (index < 1 || !selectDic.is_object()) return;
    const auto reply = RQPerComModel::of(selectDic);
    if (sheet.tag == kReaderSheet || (sheet.tag == kAuthorSheet && index == 1)) return report(reply->commentid);
    if (sheet.tag == kAuthorSheet && index == 2) {
        if (person::askGuestToLogin(view())) return;
        commentView->setPlaceHolder("回复：" + reply->username);
        commentView->becomeFirstResponder(std::make_shared<Json>(selectDic));
        return;
    }
    if (sheet.tag != kOwnSheet || index != 1 || (kind() != 1 && kind() != 2)) return;
    if (person::askGuestToLogin(view())) return;
    TQTool::showHud(view(), "", true);
    std::weak_ptr<RQPersonDetailsVC> weak = sharedAs<RQPersonDetailsVC>();
    auto done = [weak](std::optional<Json> rows) {
        auto self = weak.lock();
        if (!self) return;
        TQTool::hideHud(self->view(), true);
        const auto record = person::firstRecord(rows);
        if (!record) return;
        if (person::succeeded(*record)) self->reload(true);
        person::toast(self->view(), person::messageOf(*record));
    };
    if (kind() == 1)
        person::post("set.discuss.del", {{"id", reply->commentid}}, done);
    else
        person::post("set.interact.commentdelete", {{"userid", person::memberId()}, {"commentid", reply->commentid}},
                     done);
}

// ---- writing

void RQPersonDetailsVC::backBarDidClicked(QJBackBar&, long index)
{
    if (index != 0) return;
    if (person::askGuestToLogin(view())) return;
    commentView->setPlaceHolder(std::nullopt);
    commentView->becomeFirstResponder(nullptr);
}

void RQPersonDetailsVC::commentViewButtonDidClicked(long index, const std::string& content,
                                                    const std::shared_ptr<void>& object)
{
    if (index == 0) {
        view()->endEditing(true);
        return;
    }
    if (!Unit::isInputCorrect(content)) return person::toast(view(), kDetailEmptyText);
    if (person::askGuestToLogin(view())) return;
    const auto record = RQPersonModel::of(conDic);
    const std::string member = person::memberId(), name = person::memberName();
    Json parameters;
    if (const auto* target = static_cast<const Json*>(object.get()); target && target->is_object()) {
        const auto reply = RQPerComModel::of(*target);
        parameters = kind() == 1 ? Json{{"newsid", reply->newsid}, {"headid", reply->headid}}
                                 : Json{{"clueid", reply->newsid}, {"headid", reply->commentid}};
    } else {
        parameters = kind() == 1 ? Json{{"newsid", record->subclass}, {"headid", record->sourceid}}
                                 : Json{{"clueid", record->subclass}, {"headid", record->sourceid}};
    }
    parameters["userid"] = member;
    parameters["username"] = name;
    parameters["comment"] = content;
    TQTool::showHud(view(), "", true);
    std::weak_ptr<RQPersonDetailsVC> weak = sharedAs<RQPersonDetailsVC>();
    person::post(kind() == 1 ? "set.discuss.list" : "set.interact.commentadd", parameters,
                 [weak](std::optional<Json> rows) {
                     auto self = weak.lock();
                     if (!self) return;
                     TQTool::hideHud(self->view(), true);
                     const auto answer = person::firstRecord(rows);
                     if (!answer) return;
                     if (nw::integerValue(answer->value("state", Json())) > 0) {
                         self->reload(true);
                         self->view()->endEditing(true);
                     }
                     person::toast(self->view(), person::messageOf(*answer));
                 });
}

// ---- header

void RQPersonDetailsVC::controlClicked(const std::shared_ptr<UIControl>&, const std::shared_ptr<BaseCell>&)
{
    const auto record = RQPersonModel::of(conDic);
    if (record->mainclass != 1) return;
    std::shared_ptr<UIViewController> page;
    const std::int64_t newsId = nw::integerValue(record->subclass);
    if (record->articleType == 0 || record->articleType == 9)
        page = nw::ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", newsId}});
    else if (record->articleType == 10)
        page = nw::ScreenRegistry::make("DOVuzaAlbumViewController", {{"newsId", newsId},
                                                                      {"albumId", record->connectid},
                                                                      {"title", record->title},
                                                                      {"image", record->firstPicture()}});
    if (page && navigationController()) navigationController()->pushViewController(page, true);
}

namespace nw::posts {

void registerPersonDetailScreens()
{
    ScreenRegistry::registerScreen(RQPersonDetailsVC::kClassName, [](const Json& arguments) {
        auto page = UIViewController::make<RQPersonDetailsVC>();
        if (arguments.is_object() && arguments.value("conDic", Json()).is_object()) page->conDic = arguments["conDic"];
        page->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::posts
