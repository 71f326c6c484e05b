/*
 * Builds the page that a signed-in member and a guest share: a coloured panel, a strip of four
 * shortcuts and a table of sections. The login flag in the user defaults decides which half of the
 * panel shows and whether a tap opens its screen or the login screen. isLogin is the central
 * refresh: it reloads the member record, then the panel, the rows and the table, and it runs on
 * load, on each appearance and on the login notification. For a member, each appearance also
 * starts two chained requests, getInfo and then jump, whose family data decides where the family
 * row leads.
 */
#include "me/centre/admin_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "gold/family/family_records.hpp"
#include "mall/merchants/seller/seller_centre.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/centre/centre_weather.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "search/weather/weather_model.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/controls/tq_level_view.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kAdminGap = "#F4F4F4";
// Heights in points. On a 667-point screen the table starts at 180 + 64 = 244 and gets 667 - 244 -
// 49 = 374 points.
constexpr CGFloat kAdminHeader = 180, kAdminStrip = 64, kAdminTabBar = 49;
constexpr const char* kAdminPhoto = "user_photo";
constexpr const char* kLoginNotification = "login";

// Read from the defaults on each call and never cached, so a login or logout made on another
// screen counts at the next tap or refresh.
bool loginFlag() { return NSUserDefaults::standardUserDefaults().boolForKey(nw::api::kIsLoginKey); }

}  // namespace

// ---- TQAdminTopView

void TQAdminTopView::initWithFrame(CGRect frame)
{
    UIImageView::initWithFrame(frame);
    setImage(UIImage::imageNamed("user_bg"));
    userInteractionEnabled = true;
    const CGFloat W = frame.size.width, H = frame.size.height;

    // The guest half and the member half are both built once, over the same panel; refershUI only
    // switches which one is hidden.
    guestView = UIView::make<UIView>(CGRectMake(0, 0, W, H));
    auto prompt = UIView::make<UILabel>(CGRectMake(80, 62, W - 160, 25));
    prompt->setText("亲、您还没有登陆～");
    prompt->font = UIFont::systemFontOfSize(14);
    prompt->textColor = UIColor::whiteColor();
    prompt->textAlignment = NSTextAlignmentCenter;
    guestView->addSubview(prompt);
    auto loginButton = UIButton::buttonWithType(UIButtonTypeCustom);
    loginButton->setFrame(CGRectMake((W - 92) / 2, CGRectGetMaxY(prompt->frame()) + 10, 92, 34));
    loginButton->setBackgroundImage(UIImage::imageNamed("denglu_btn"), UIControlStateNormal);
    loginButton->setBackgroundImage(UIImage::imageNamed("denglu_btn_h"), UIControlStateHighlighted);
    // shared_from_this needs an existing shared_ptr owner, so this setup can't run on a stack
    // object or from a constructor. The weak pointer keeps the button's block from owning the view
    // that owns the button.
    std::weak_ptr<TQAdminTopView> weak = std::static_pointer_cast<TQAdminTopView>(shared_from_this());
    loginButton->addTarget(
        nullptr, "login",
        [weak](const auto&) {
            // loginBlock is set by the owner after construction, so it is looked up at tap time; a
            // tap with no block set does nothing.
            if (auto me = weak.lock(); me && me->loginBlock) me->loginBlock();
        },
        UIControlEventTouchUpInside);
    guestView->addSubview(loginButton);
    addSubview(guestView);

    // Starts at 57 because the page's search and sign-in buttons cover 25 to 57. Inside it the
    // photo ends at 75, the name at 100 and the level strip at 116, so the strip's bottom lies at
    // 57 + 116 = 173 of the panel's 180 points.
    memberView = UIView::make<UIView>(CGRectMake(0, 57, W, H - 57));
    photoView = UIView::make<UIImageView>(CGRectMake((W - 70) / 2, 5, 70, 70));
    photoView->setImage(UIImage::imageNamed(kAdminPhoto));
    photoView->setClipsToBounds(true);
    // Half of the 70-point side, which together with the clipping makes the photo a circle; change
    // both sizes together.
    photoView->layer()->cornerRadius = 35;
    memberView->addSubview(photoView);
    nameLabel = UIView::make<UILabel>(CGRectMake(10, CGRectGetMaxY(photoView->frame()) + 5, W - 20, 20));
    nameLabel->setText("天下无双");
    nameLabel->font = UIFont::systemFontOfSize(14);
    nameLabel->textColor = UIColor::whiteColor();
    nameLabel->textAlignment = NSTextAlignmentCenter;
    memberView->addSubview(nameLabel);
    levelStrip = UIView::make<UIImageView>(CGRectMake(0, CGRectGetMaxY(nameLabel->frame()) + 2, 157, 14));
    auto tagPicture = UIView::make<UIImageView>(CGRectMake(0, 0, 32, 14));
    tagPicture->setImage(UIImage::imageNamed("dengji_bg"));
    levelLabel = UIView::make<UILabel>(CGRectMake(0, 0, 32, 14));
    levelLabel->setText("LV0");
    levelLabel->font = UIFont::boldSystemFontOfSize(14);
    levelLabel->textColor = UIColor::whiteColor();
    levelLabel->textAlignment = NSTextAlignmentCenter;
    tagPicture->addSubview(levelLabel);
    levelStrip->addSubview(tagPicture);
    // Placed 5 points right of the 32-point level tag, and one point taller than the 14-point
    // strip at both top and bottom, so it stays centred on it.
    levelView = UIView::make<TQLevelView>(CGRectMake(37, -1, 112, 16));
    levelStrip->addSubview(levelView);
    memberView->addSubview(levelStrip);
    addSubview(memberView);
}

// Exactly one half is visible after this call. The member details are refreshed after the switch,
// from the same flag.
void TQAdminTopView::refershUI()
{
    const bool member = loginFlag();
    guestView->setHidden(member);
    memberView->setHidden(!member);
    refershUserInfo();
}

// Reloads the stored record even for a guest, then stops before touching the labels, so the hidden
// member half keeps its former text. A missing user object stops it in the same way.
void TQAdminTopView::refershUserInfo()
{
    infoDic = nw::me::storedMemberRecord();
    if (!loginFlag()) return;
    auto user = TQUser::sharedUser();
    if (!user) return;
    nw::showWebPicture(photoView, user->portrait, kAdminPhoto);
    nameLabel->setText(user->Nolvet);
    levelLabel->setText("Lv" + user->userlevel);
    levelView->levelImage(Json(user->userlevel));
    const long level = static_cast<long>(nw::integerValue(user->userlevel));
    // The strip's width depends on the level, so it has to be centred again after each change. In
    // a 375-point panel a strip 157 wide would start at (375 - 157) / 2 = 109.
    CGRect strip = levelStrip->frame();
    strip.size.width = nw::me::adminLevelStripWidth(level);
    strip.origin.x = (frame().size.width - strip.size.width) / 2;
    levelStrip->setFrame(strip);
    // Asks for the seller check only when the record's type is 1 and the seller flag is still
    // unset. While that flag stays unset, each refresh asks again.
    if (nw::integerValue(nw::objectForKey(infoDic, "type")) == 1 &&
        !NSUserDefaults::standardUserDefaults().boolForKey(nw::api::kSellerLoginKey))
        getMemberAppshop();
}

void TQAdminTopView::getMemberAppshop()
{
    // The seller check is the one writer of "sellerInfo" and "sellerLogin".
    nw::seller::checkSeller(nullptr, [](std::optional<Json> record) {
        // Only a missing record is reported. A record that did arrive needs no handling here, as
        // the check has already stored it.
        if (!record) TQTool::showAlert(nw::seller::kSellerCheckFailed);
    });
}

// ---- TQSelectView

void TQSelectView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    // Four equal tiles: at a width of 375 each is 93.75 wide, with dividers at 93.75, 187.5 and
    // 281.25. The i < 3 test below leaves out a divider at the right edge.
    const CGFloat W = frame.size.width, tile = W / 4;
    std::weak_ptr<TQSelectView> weak = std::static_pointer_cast<TQSelectView>(shared_from_this());
    for (long i = 0; i < 4; ++i) {
        const auto shortcut =
            nw::me::makeCentreTile(i, tile, frame.size.height, kFirstTag + i,
                                   "StoreAndMarket:", nw::weakCall(weak, &TQSelectView::StoreAndMarket, kFirstTag + i));
        // The first tile's title is kept so that its text can be changed later without searching
        // the subviews.
        if (i == 0) weathLab = shortcut.title;
        addSubview(shortcut.control);
        if (i < 3) addSubview(nw::me::centreLine(CGRectMake((i + 1) * tile, 5, 1, 53)));
    }
    addSubview(nw::me::centreLine(CGRectMake(0, 63, W, 1)));
}

// Turns a tile's tag back into an index from 0 to 3, the numbering that the page's own
// StoreAndMarket switches on.
void TQSelectView::StoreAndMarket(long tag)
{
    if (block) block(tag - kFirstTag);
}

// ---- TQSetCell

void TQSetCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // Ends 40 points before the screen's right edge (89 - 49), which leaves room for the
    // disclosure arrow. Hidden until a row asks for it.
    markImg = UIView::make<UIImageView>(CGRectMake(nw::screenWidth() - 89, 17, 49, 15));
    markImg->setHidden(true);
    contentView()->addSubview(markImg);
}

// Replaces the title that the table has just set, so it must be called after the row's own text.
// An empty mark name hides the picture, which matters when the cell is reused.
void TQSetCell::setMarkIntet(const Json& memberRecord)
{
    const auto look = nw::seller::firstSellerRow(memberRecord);
    textLabel()->setText(look.text);
    markImg->setHidden(look.mark.empty());
    if (!look.mark.empty()) markImg->setImage(UIImage::imageNamed(look.mark));
}

// ---- AdminViewController

AdminViewController::~AdminViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// Listening starts here and not in viewDidLoad, so the notification can arrive before there is a
// view. isLogin uses topView and tableView without a check, hence the isViewLoaded test; a login
// missed that way is picked up when viewDidLoad calls isLogin.
void AdminViewController::init()
{
    UIViewController::init();
    hidesBottomBarWhenPushed = true;
    // Held weakly by the block: the screen goes when its stack lets it go.
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [this](const NSNotification&) {
            if (isViewLoaded()) isLogin();
        },
        kLoginNotification);
}

void AdminViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width;
    view()->setBackgroundColor(UIColor::colorWithHexString(kAdminGap));
    std::weak_ptr<AdminViewController> weak = sharedAs<AdminViewController>();

    topView = UIView::make<TQAdminTopView>(CGRectMake(0, 0, W, kAdminHeader));
    topView->loginBlock = nw::weakCall(weak, &AdminViewController::login);
    view()->addSubview(topView);
    searchButton = UIButton::buttonWithType(UIButtonTypeCustom);
    searchButton->setFrame(CGRectMake(10, 25, 32, 32));
    searchButton->setBackgroundImage(UIImage::imageNamed("search_btn"), UIControlStateNormal);
    searchButton->setBackgroundImage(UIImage::imageNamed("search_btn_h"), UIControlStateHighlighted);
    searchButton->setBackgroundImage(UIImage::imageNamed("search_btn_h"), UIControlStateSelected);
    searchButton->addTarget(nullptr, "search", nw::weakCall(weak, &AdminViewController::search),
                            UIControlEventTouchUpInside);
    // Added after topView, so the button lies above the panel and receives its own taps. The same
    // holds for the sign-in button.
    view()->addSubview(searchButton);
    signInButton = UIButton::buttonWithType(UIButtonTypeCustom);
    signInButton->setFrame(CGRectMake(W - 76, 25, 76, 32));
    signInButton->setBackgroundImage(UIImage::imageNamed("qiandao_btn"), UIControlStateNormal);
    signInButton->addTarget(nullptr, "qiandao", nw::weakCall(weak, &AdminViewController::qiandao),
                            UIControlEventTouchUpInside);
    view()->addSubview(signInButton);

    selectView = UIView::make<TQSelectView>(CGRectMake(0, CGRectGetMaxY(topView->frame()), W, kAdminStrip));
    selectView->block = nw::weakForward(weak, &AdminViewController::StoreAndMarket);
    view()->addSubview(selectView);

    const CGFloat top = CGRectGetMaxY(selectView->frame());
    tableView = UIView::make<UITableView>(CGRectMake(0, top, W, screen.height - top - kAdminTabBar));
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setTableFooterView(UIView::make<UIView>());
    // The table gets this same object as data source and delegate through a cast to each
    // interface. The casts need the screen to be owned by a shared_ptr already.
    tableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    tableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    view()->addSubview(tableView);
    // Must come after topView and tableView exist, since isLogin dereferences both.
    isLogin();

    const auto& defaults = NSUserDefaults::standardUserDefaults();
    const Json city = defaults.objectForKey("city");
    // The stored city is used only if the "dingwei" flag is set and the value really is a string;
    // otherwise the default city is asked for.
    getWeatherRequest(defaults.boolForKey("dingwei") && city.is_string() ? city.get<std::string>()
                                                                         : nw::me::kDefaultWeatherCity);
}

void AdminViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
    if (loginFlag()) infoDic = nw::me::storedMemberRecord();
    // Runs before getInfo because it refreshes infoDic, from which getInfo takes the user id.
    isLogin();
    if (loginFlag()) getInfo();
}

void AdminViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

// The order matters: rows_ is built from infoDic, and the table reads its row counts and titles
// from rows_ as soon as it reloads. A guest gets an empty object, so nothing of an earlier
// member's record reaches the rows.
void AdminViewController::isLogin()
{
    infoDic = loginFlag() ? nw::me::storedMemberRecord() : Json::object();
    topView->refershUI();
    rows_ = nw::me::adminRows(signedIn(), infoDic);
    tableView->reloadData();
}

bool AdminViewController::signedIn() const { return TQUser::isLogin(); }

// ---- family

void AdminViewController::getInfo()
{
    // The reply may come after the screen has gone, so the block holds it weakly and gives up if
    // it can't be locked.
    std::weak_ptr<AdminViewController> weak = sharedAs<AdminViewController>();
    TQHTTPRequest::post({{"userid", nw::me::recordText(infoDic, "userid")}}, "get.member.information", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            // An error or a refused reply returns silently and leaves the family
                            // fields as they were.
                            if (!me || error || !TQTool::checkData(reply)) return;
                            me->idArr = reply["data"];
                            if (!me->idArr.empty() && me->idArr[0].is_object()) {
                                me->createhomeid = nw::me::recordText(me->idArr[0], "createhomeid");
                                me->homeid = nw::me::recordText(me->idArr[0], "homeid");
                                // The second request needs the two home ids just read from the
                                // first record, so it can only start here. With no usable first
                                // record it isn't sent.
                                me->jump();
                            }
                            me->tableView->reloadData();
                        });
}

void AdminViewController::jump()
{
    std::weak_ptr<AdminViewController> weak = sharedAs<AdminViewController>();
    TQHTTPRequest::post(nw::me::homeRelationParameters(createhomeid, homeid, nw::me::recordText(infoDic, "userid")),
                        "get.homerelation.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            if (!me || error || !TQTool::checkData(reply)) return;
                            // Each record overwrites the one before, so the last one decides
                            // familyModel, info and numRow. An empty list changes nothing: the
                            // earlier values stay.
                            for (const Json& record : reply["data"]) {
                                me->familyModel = FamilyModel::modelObjectWithDictionary(record);
                                me->info = me->familyModel->ownEntry();
                                me->numRow = std::to_string(me->familyModel->relationlist.size());
                            }
                            me->tableView->reloadData();
                        });
}

// ---- weather

void AdminViewController::getWeatherRequest(const std::string& city)
{
    weatherCity = city;
    std::weak_ptr<AdminViewController> weak = sharedAs<AdminViewController>();
    nw::me::fetchCentreWeather(city, [weak](std::vector<std::shared_ptr<weatherModel>> forecast) {
        // The new forecast replaces the old list as a whole.
        if (auto me = weak.lock()) me->weatherList = std::move(forecast);
    });
}

// ---- UITableViewDataSource

long AdminViewController::numberOfRowsInSection(UITableView&, long section)
{
    // A section outside rows_ counts as empty instead of indexing past the end.
    return section >= 0 && section < static_cast<long>(rows_.size()) ? static_cast<long>(rows_[section].size()) : 0;
}

std::shared_ptr<UITableViewCell> AdminViewController::cellForRowAtIndexPath(UITableView& table,
                                                                            const NSIndexPath& indexPath)
{
    const bool plain = indexPath.section == 0;
    // The two kinds of cell have separate identifiers, so a plain cell is never handed out where a
    // TQSetCell is needed.
    const char* identifier = plain ? "newsCell" : TQSetCell::kReuseIdentifier;
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = plain ? UITableViewCell::withStyle(UITableViewCellStyleDefault, identifier)
                     : std::static_pointer_cast<UITableViewCell>(
                           UITableViewCell::withStyle<TQSetCell>(UITableViewCellStyleDefault, identifier));
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        cell->textLabel()->font = nw::me::centreFont14();
        // Added only when a cell is created; doing it for reused cells would stack up one more
        // line at each reuse.
        cell->contentView()->addSubview(nw::me::centreLine(CGRectMake(0, 49, nw::screenWidth(), 1)));
    }
    const auto& row = rows_[indexPath.section][indexPath.row];
    cell->textLabel()->setText(row.title);
    cell->imageView()->setImage(UIImage::imageNamed(row.icon));
    // The cast succeeds only for the cells of the later sections. Rows other than the first of
    // section 2 must hide the mark explicitly, because a reused cell may still show it.
    if (auto setCell = std::dynamic_pointer_cast<TQSetCell>(cell)) {
        if (indexPath.section == 2 && indexPath.row == 0)
            setCell->setMarkIntet(infoDic);
        else
            setCell->markImg->setHidden(true);
    }
    return cell;
}

// ---- UITableViewDelegate

std::shared_ptr<UIView> AdminViewController::viewForHeaderInSection(UITableView&, long)
{
    const CGFloat W = nw::screenWidth();
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, W, 10));
    gap->setBackgroundColor(UIColor::colorWithHexString(kAdminGap));
    gap->addSubview(nw::me::centreLine(CGRectMake(0, 9, W, 0.5)));
    return gap;
}

// Lets the 10-point section headers scroll away with the rows instead of sticking at the top. The
// top inset follows the offset up to the header's height: at y = 4 it is -4, at y = 50 it is -10.
// Pulling down past the top leaves the inset alone.
void AdminViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (&scrollView != tableView.get()) return;
    const CGFloat y = scrollView.contentOffset().y;
    if (y < 0) return;
    UIEdgeInsets inset = scrollView.contentInset();
    inset.top = y <= 10 ? -y : -10;
    scrollView.setContentInset(inset);
}

void AdminViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const long s = indexPath.section, r = indexPath.row;
    // Sections 1 and 2 are handled before the login test below, so a guest can open the settings;
    // only section 0 sends a guest to the login screen.
    if (s == 1) return basicSetting();
    if (s == 2) {
        // The seller entry asks the server before a seller screen opens.
        const nw::seller::SellerEntry entries[3] = {nw::seller::SellerEntry::first, nw::seller::SellerEntry::orders,
                                                    nw::seller::SellerEntry::verify};
        if (r >= 0 && r < 3) nw::seller::openSellerEntry(navigationController(), entries[r]);
        return;
    }
    if (s != 0) return;
    if (!loginFlag()) return openLogin();
    switch (r) {
    case 0: {
        const Json member = nw::me::storedMemberRecord();
        // A member without a mobile number in the stored record is sent to the binding screen,
        // which receives the whole record; one with a number goes to the personal details.
        if (!nw::me::recordText(member, "usermobile").empty()) return open("PersonalInfoViewController");
        return open("BindPhoneViewController", {{"dicBind", member}});
    }
    case 1: return open("MyOrdeViewController");
    case 2: {
        // Works from what getInfo and jump have stored so far. Until an own entry is known, the
        // member counts as not being the owner (0).
        const auto target = nw::me::adminFamilyTarget(numRow, info ? info->isowner : 0,
                                                      nw::me::familyIdOf(createhomeid, homeid));
        return open(target.className, target.arguments);
    }
    case 3: return open("MyRedEnvelopeViewController");
    case 4: return open("MyCouponsViewController");
    case 6: return open("HuDongViewController");
    default: return;  // "新商城" opens nothing
    }
}

// ---- the screen's own actions

void AdminViewController::StoreAndMarket(long index)
{
    // Tested before the index, so a guest reaches the login screen even from the tile that opens
    // nothing for a member.
    if (!loginFlag()) return openLogin();
    switch (index) {
    case 0: return open("GoldMallViewController");
    case 1: return open("CollectionViewController");
    case 2: return open("PushMessageViewController");
    default: return;  // "我的消息" opens nothing here
    }
}

void AdminViewController::qiandao()
{
    if (!loginFlag()) return openLogin();
    // Takes the user id from the stored record at the moment of the tap, not from infoDic.
    open("SignInViewController", {{"strID", nw::me::recordText(nw::me::storedMemberRecord(), "userid")}});
}

void AdminViewController::search() { open("SearchViewController1"); }

void AdminViewController::login()
{
    // A tap that arrives when the flag is already set opens nothing, so a member isn't asked to
    // log in twice.
    if (!loginFlag()) openLogin();
}

void AdminViewController::basicSetting() { open("SettingViewController"); }

// The target is named by a string and built by the registry, so this page doesn't depend on the
// classes of the screens it opens.
void AdminViewController::open(const std::string& className, const Json& arguments)
{
    nw::me::pushHidingTabBar(*this, nw::ScreenRegistry::make(className, arguments));
}

void AdminViewController::openLogin() { nw::me::pushHidingTabBar(*this, nw::LoginScreen::make()); }
