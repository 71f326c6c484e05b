/*
 * Draws the offline-download overlay and the screen that chooses its channels, and drives an
 * OfflineDownload from them. The overlay's start button hands dataArray to a new OfflineDownload,
 * whose reports come back into index, the title and the bar. The chooser keeps one flag per
 * channel in chosen and passes the picked channels to the overlay through myBlock. Between
 * openings the two share user defaults: the chooser's back button writes them and
 * showOfflineDownload reads them. The chooser is made by class name, so registerOfflineDownload
 * has to run before the settings button can open it.
 */
#include "news/legacy/download/tq_download_view.hpp"

#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/legacy/download/offline_download.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

constexpr const char* kDownloadGrey = "#8C8C8C";
constexpr const char* kDownloadRed = "#E60006";
// Holds the chosen channel records themselves; TQDownLoadVC::back writes it and
// showOfflineDownload reads it.
constexpr const char* kDownloadChannelsKey = "NEWSDOWNLOAD";
// Holds one "1" or "0" per channel, matched to the channel list by position alone, so it means
// something only beside a list of the same length.
constexpr const char* kDownloadModelKey = "MODEL";
// The rows laid out in build end exactly here: the start button begins at 105 and is 45 high.
constexpr CGFloat kDownloadPanel = 150;

}  // namespace

// ---- TQDownLoadView

std::shared_ptr<TQDownLoadView> TQDownLoadView::make(CGRect frame, const Json& channels)
{
    auto view = UIView::make<TQDownLoadView>(frame);
    view->dataArray = channels.is_array() ? channels : Json::array();
    // Comes after dataArray is set, because build ends by writing the channel count into the
    // title, and after the view is owned by a shared pointer, because build takes weak references
    // to it.
    view->build();
    return view;
}

NSAttributedString TQDownLoadView::progressTitle(std::size_t done, std::size_t total)
{
    const std::string numbers = std::to_string(done) + "/" + std::to_string(total);
    NSMutableAttributedString title("正在下载 " + numbers + " 个频道");
    // Four Chinese characters and a blank stand before the numbers, so the red starts at index 5.
    // With 3 of 12, "3/12" is 4 long and the range covers 5 to 8. Changing the leading words means
    // changing the 5 as well.
    title.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithHexString(kDownloadRed),
                       NSRange{5, nw::length(numbers)});
    return title;
}

void TQDownLoadView::build()
{
    const CGFloat W = nw::news::screenWidth(), H = nw::news::screenHeight();
    setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    // The handlers below are stored in objects this view owns, so a strong pointer in them would
    // keep the view alive for good.
    std::weak_ptr<TQDownLoadView> weak = sharedAs<TQDownLoadView>();
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        [weak](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
        auto self = weak.lock();
        if (!self) return;
        // Buttons take their own taps.
        auto hit = self->hitTest(recognizer->locationInView(self), nullptr);
        // The recogniser sits on the whole overlay and hears taps on the panel too. A hit on a
        // UIControl is left to that control; any other hit, the blank panel included, closes the
        // overlay.
        if (std::dynamic_pointer_cast<UIControl>(hit)) return;
        self->close();
    }));
    downLoadView = UIView::make<UIView>(CGRect{0, H - kDownloadPanel, W, kDownloadPanel});
    downLoadView->setBackgroundColor(UIColor::whiteColor());
    addSubview(downLoadView);

    titleLab = UIView::make<UILabel>(CGRect{20, 15, W - 80, 20});
    titleLab->font = UIFont::systemFontOfSize(14);
    titleLab->textColor = UIColor::colorWithHexString(kDownloadGrey);
    downLoadView->addSubview(titleLab);

    auto closeButton = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton->setFrame(CGRect{W - 30, 6, 24, 24});
    closeButton->setImage(UIImage::imageNamed("share_close_btn"), UIControlStateNormal);
    closeButton->setImage(UIImage::imageNamed("share_close_btn"), UIControlStateHighlighted);
    closeButton->addTarget(shared_from_this(), "close", nw::weakCall(weak, &TQDownLoadView::close),
                           UIControlEventTouchUpInside);
    downLoadView->addSubview(closeButton);

    progressView = UIView::make<UIProgressView>(CGRect{20, 50, W - 70, 10});
    progressView->setBackgroundColor(UIColor::clearColor());
    progressView->progressTintColor = UIColor::colorWithHexString(kDownloadRed);
    progressView->setTransform(CGAffineTransformMakeScale(1, 3));
    downLoadView->addSubview(progressView);
    // The lower edge of the bar's frame, 50 + 10, before the transform stretches it. The next row
    // hangs from it: the label at 80, the settings button at 68.
    const CGFloat barBottom = 60;

    totalMB = UIView::make<UILabel>(CGRect{20, barBottom + 20, W - 100, 20});
    totalMB->font = UIFont::systemFontOfSize(15);
    totalMB->textColor = UIColor::colorWithHexString(kDownloadGrey);
    totalMB->setText("10.3MB");
    downLoadView->addSubview(totalMB);

    auto settings = UIButton::buttonWithType(UIButtonTypeCustom);
    settings->setFrame(CGRect{W - 120, barBottom + 8, 100, 40});
    settings->setTitle(" 离线设置", UIControlStateNormal);
    settings->setTitleColor(UIColor::colorWithHexString(kDownloadGrey), UIControlStateNormal);
    settings->setTitleColor(UIColor::colorWithHexString(kDownloadGrey), UIControlStateHighlighted);
    settings->setImage(UIImage::imageNamed("lixian_icon"), UIControlStateNormal);
    settings->titleLabel()->font = UIFont::systemFontOfSize(14);
    settings->contentHorizontalAlignment = UIControlContentHorizontalAlignmentRight;
    settings->addTarget(shared_from_this(), "right", [weak](const std::shared_ptr<UIControl>&) {
        auto self = weak.lock();
        if (self && self->rightBlock) self->rightBlock();
    }, UIControlEventTouchUpInside);
    downLoadView->addSubview(settings);

    auto line = UIView::make<UIView>(CGRect{0, 105, W, 1});
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    downLoadView->addSubview(line);

    downLoadBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    downLoadBtn->setFrame(CGRect{0, 105, W, 45});
    downLoadBtn->setTitle("开始下载", UIControlStateNormal);
    // Shows while start keeps the button selected; the two titles are switched by the state alone.
    downLoadBtn->setTitle("正在下载", UIControlStateSelected);
    downLoadBtn->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    downLoadBtn->titleLabel()->font = UIFont::systemFontOfSize(15);
    downLoadBtn->addTarget(shared_from_this(), "start", nw::weakCall(weak, &TQDownLoadView::start),
                           UIControlEventTouchUpInside);
    downLoadView->addSubview(downLoadBtn);
    // Writes to titleLab and progressView, so both must exist by now.
    refreshTitle();
}

void TQDownLoadView::setDataArray(const Json& channels)
{
    // Start reads dataArray at the moment it is pressed, so a choice made before that decides what
    // is downloaded.
    dataArray = channels.is_array() ? channels : Json::array();
    refreshTitle();
}

void TQDownLoadView::refreshTitle()
{
    titleLab->setAttributedText(progressTitle(index, dataArray.size()));
    // The casts keep the fraction: 3 of 12 gives 0.25, where whole-number division would stay at 0
    // until the last channel. An empty list gives 0 instead of dividing by zero.
    progressView->setProgress(dataArray.empty() ? 0 : static_cast<float>(index) / static_cast<float>(dataArray.size()));
}

void TQDownLoadView::start()
{
    // 1 is the Wi-Fi status. The test comes before any state changes, so after the alert the
    // button can be pressed again.
    if (CheckNetwork::checkCurrentNetWorkStatus() != 1) {
        UIAlertView::make("温馨提示", "当前所处于非WIFI状态,请在WIFI状态下下载", nullptr, "确定", {})->show();
        return;
    }
    // Stays set after the download has finished, so an overlay runs one download; a second tap
    // during it is ignored.
    if (download_) return;
    downLoadBtn->setSelected(true);
    download_ = std::make_shared<nw::news::legacy::OfflineDownload>();
    // This view owns download_, which owns the two callbacks, so they hold the view weakly to
    // avoid a cycle. Both are set before start so that no report can come too early for them.
    std::weak_ptr<TQDownLoadView> weak = sharedAs<TQDownLoadView>();
    download_->onProgress = [weak](std::size_t done, std::size_t) {
        auto self = weak.lock();
        if (!self) return;
        // The reported total is dropped because refreshTitle takes the count from dataArray.
        self->index = done;
        self->refreshTitle();
    };
    download_->onFinished = [weak](bool failed) {
        auto self = weak.lock();
        if (!self) return;
        // Deselected first: a selected button would go on showing its "正在下载" title and the new
        // normal title would stay hidden.
        self->downLoadBtn->setSelected(false);
        self->downLoadBtn->userInteractionEnabled = false;
        self->downLoadBtn->setTitle("下载完成", UIControlStateNormal);
        if (failed) TQTool::showMessage(self->sharedAs<UIView>());
    };
    download_->start(dataArray);
}

void TQDownLoadView::close()
{
    // The block takes the container off the opener's view; the overlay then lets go of its
    // download and leaves the container. Reports that still arrive go through weak references and
    // do nothing once the overlay is gone.
    if (dismissBlock) dismissBlock();
    download_.reset();
    removeFromSuperview();
}

bool TQDownLoadView::isExistPath(const std::string& address) { return nw::news::legacy::offlinePictureExists(address); }

bool TQDownLoadView::storeData(const std::string& bytes, const std::string& address)
{
    return nw::news::legacy::storeOfflinePicture(bytes, address);
}

// ---- TQDownLoadCell

void TQDownLoadCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    titleLabel = UIView::make<UILabel>(CGRect{20, 14, 190, 18});
    titleLabel->font = UIFont::systemFontOfSize(17);
    titleLabel->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(titleLabel);
    // Starting 60 before the right edge and 41 wide, the switch leaves 19 points free. Its action
    // is attached per row in cellForRowAtIndexPath.
    switch_TQ = UIView::make<TQSwitch>(CGRect{nw::news::screenWidth() - 60, 11, 41, 21});
    contentView()->addSubview(switch_TQ);
}

// ---- TQDownLoadVC

void TQDownLoadVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // The rows come from the stored server list, not from the member's own list, so a channel the
    // member has removed there can still be chosen here.
    const Json channels = defaults.objectForKey(nw::news::legacy::kNews1Key);
    dataArray = channels.is_array() ? channels : Json::array();
    const Json model = defaults.objectForKey(kDownloadModelKey);
    array = model.is_array() ? model : Json::array();
    // The saved flags carry no channel ids, so they are used only when their count fits. With 12
    // flags and 13 channels they could land on the wrong rows, and all 13 switches start on
    // instead.
    const bool useModel = !array.empty() && array.size() == dataArray.size();
    // Gives chosen one entry per row; the switch handler and chosenChannels index both lists by
    // the same number.
    chosen.assign(dataArray.size(), true);
    for (std::size_t i = 0; useModel && i < array.size(); ++i) chosen[i] = nw::integerValue(array[i]) == 1;

    const CGFloat W = nw::news::screenWidth(), H = view()->frame().size.height;
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    navBar = UIView::make<KWNavigationBar>(CGRect{0, 0, W, 64});
    if (navBar->backgroudView) navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    if (navBar->titleLable) {
        navBar->titleLable->setHidden(false);
        navBar->titleLable->setText("离线设置");
        navBar->titleLable->textColor = UIColor::colorWithHexString("#000000");
    }
    std::weak_ptr<TQDownLoadVC> weak = sharedAs<TQDownLoadVC>();
    if (navBar->leftBtn) {
        navBar->leftBtn->setHidden(false);
        navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
        navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
        navBar->leftBtn->addTarget(shared_from_this(), "back", nw::weakCall(weak, &TQDownLoadVC::back),
                                   UIControlEventTouchUpInside);
    }
    if (navBar->rightBtn) {
        navBar->rightBtn->setHidden(false);
        // Widened to 60 for the text title, which leaves 10 points at the right edge; its vertical
        // place and height stay as the bar set them.
        navBar->rightBtn->setFrame(CGRect{W - 70, navBar->rightBtn->frame().origin.y, 60, navBar->rightBtn->frame().size.height});
        navBar->rightBtn->setTitle("完成", UIControlStateNormal);
        navBar->rightBtn->setTitle("完成", UIControlStateHighlighted);
        navBar->rightBtn->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
        navBar->rightBtn->titleLabel()->font = UIFont::systemFontOfSize(14);
        navBar->rightBtn->addTarget(shared_from_this(), "done", nw::weakCall(weak, &TQDownLoadVC::done),
                                    UIControlEventTouchUpInside);
    }
    view()->addSubview(navBar);
    myTableView = UITableView::withStyle<UITableView>(CGRect{0, 64, W, H - 64}, UITableViewStylePlain);
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    // An empty footer keeps a plain table from drawing separator lines for rows below the last
    // channel.
    myTableView->setTableFooterView(UIView::make<UIView>(CGRect{0, 0, W, 0}));
    view()->addSubview(myTableView);
}

void TQDownLoadVC::setCallback(const std::string& name, std::function<void(const Json&)> callback)
{
    // For openers that know the screen only as a CallbackScreen; a block under another name is
    // ignored.
    if (name == "myBlock") myBlock = std::move(callback);
}

long TQDownLoadVC::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<UITableViewCell> TQDownLoadVC::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<TQDownLoadCell>("cell");
    const std::size_t row = static_cast<std::size_t>(indexPath.row);
    const Json* channel = nw::objectAtIndex(dataArray, row);
    const Json* name = channel ? nw::objectForKey(*channel, "mobilecolumnname") : nullptr;
    // A missing or null name writes an empty text, which also clears what a reused cell showed
    // before.
    cell->titleLabel->setText(name && !name->is_null() ? nw::description(name) : std::string());
    // The state lives in chosen, not in the switch, so a row that scrolls away and comes back
    // shows its setting again.
    cell->switch_TQ->setOn(row < chosen.size() && chosen[row]);
    // Tells the shared handler which row it serves: row 3 gets tag 103, and the handler takes the
    // 100 off again.
    cell->switch_TQ->tag = indexPath.row + 100;
    // A reused cell still carries the action from its last use; without this they would pile up
    // and one toggle would run several.
    cell->switch_TQ->removeTarget(nullptr, "switch", UIControlEventValueChanged);
    std::weak_ptr<TQDownLoadVC> weak = sharedAs<TQDownLoadVC>();
    cell->switch_TQ->addTarget(nullptr, "switch", [weak](const std::shared_ptr<UIControl>& sender) {
        auto self = weak.lock();
        auto toggle = std::dynamic_pointer_cast<TQSwitch>(sender);
        const long at = sender->tag - 100;
        // The tag is checked against chosen before it is used as an index, so a switch without a
        // valid row tag changes nothing.
        if (self && toggle && at >= 0 && static_cast<std::size_t>(at) < self->chosen.size())
            self->chosen[static_cast<std::size_t>(at)] = toggle->on();
    }, UIControlEventValueChanged);
    return cell;
}

Json TQDownLoadVC::chosenChannels() const
{
    Json list = Json::array();
    // Keeps the order of the channel list; the second bound guards the lookup in chosen.
    for (std::size_t i = 0; i < dataArray.size() && i < chosen.size(); ++i)
        if (chosen[i]) list.push_back(dataArray[i]);
    return list;
}

void TQDownLoadVC::done()
{
    // Hands the choice on without saving it or leaving the screen; both of those happen in back.
    if (myBlock) myBlock(chosenChannels());
}

void TQDownLoadVC::back()
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    Json model = Json::array();
    // Written in row order, as viewDidLoad reads it: channels on, off, on give "1", "0", "1".
    for (bool on : chosen) model.push_back(on ? "1" : "0");
    defaults.setObject(model, kDownloadModelKey);
    // The flags above are saved in every case, but the channel records only when a receiver is
    // set.
    if (myBlock) {
        defaults.setObject(chosenChannels(), kDownloadChannelsKey);
        myBlock(chosenChannels());
    }
    defaults.synchronize();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

namespace nw::news::legacy {

std::shared_ptr<TQDownLoadView> showOfflineDownload(UIViewController& opener)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    Json channels = defaults.objectForKey(kDownloadChannelsKey);
    // Falls back only when no choice was ever stored as an array. A stored empty array is a choice
    // of no channels and is kept.
    if (!channels.is_array()) channels = defaults.objectForKey(kNews1Key);
    const CGRect bounds = opener.view()->bounds();
    auto container = UIView::make<UIView>(bounds);
    container->setBackgroundColor(UIColor::clearColor());
    auto overlay = TQDownLoadView::make(bounds, channels);
    container->addSubview(overlay);
    opener.view()->addSubview(container);
    // The opener's view holds the container, which holds the overlay and its blocks, so a strong
    // pointer back to any of them would close a cycle.
    std::weak_ptr<UIViewController> weakOpener = opener.sharedAs<UIViewController>();
    std::weak_ptr<TQDownLoadView> weakOverlay = overlay;
    overlay->rightBlock = [weakOpener, weakOverlay] {
        auto from = weakOpener.lock();
        auto screen = ScreenRegistry::make("TQDownLoadVC");
        auto chooser = std::dynamic_pointer_cast<TQDownLoadVC>(screen);
        // The cast gives null when the registry made no screen or one of another class; the tap
        // then does nothing.
        if (!from || !chooser || !from->navigationController()) return;
        chooser->myBlock = [weakOverlay](const Json& chosen) {
            // Runs on the chooser's done and again on its back; the overlay may have been closed
            // meanwhile, hence the lock.
            if (auto overlay = weakOverlay.lock()) overlay->setDataArray(chosen);
        };
        from->navigationController()->pushViewController(chooser, true);
    };
    std::weak_ptr<UIView> weakContainer = container;
    overlay->dismissBlock = [weakContainer] {
        if (auto held = weakContainer.lock()) held->removeFromSuperview();
    };
    return overlay;
}

void registerOfflineDownload()
{
    // The name has to match the one the settings button passes to ScreenRegistry::make.
    ScreenRegistry::registerScreen("TQDownLoadVC", [](const Json&) {
        auto screen = UIViewController::make<TQDownLoadVC>();
        screen->hidesBottomBarWhenPushed = true;
        return screen;
    });
}

}  // namespace nw::news::legacy
