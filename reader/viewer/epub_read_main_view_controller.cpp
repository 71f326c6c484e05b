/*
 * Runs the reading screen of an EPUB book. The book is unzipped and parsed on a background queue,
 * then the main queue starts the page view, the clock and the delayed hiding of the bars. The
 * current position is a chapter index into epubPageRefs plus a page index within that chapter.
 * Changes of text size, theme, font or turn style set a field and rebuild the page container,
 * which opens again at the position it showed. Page counts are kept per chapter and tell the data
 * source when a turn crosses into the next chapter. Closing puts the reading time into fileInfo
 * and hands that to epubReadBackBlock.
 */
#include "reader/viewer/epub_read_main_view_controller.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/text_layout.hpp"
#include "reader/book/book_files.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_panels.hpp"

namespace {

// The head's buttons start 22 down and are 40 high, so they end at 62 inside the 64 of the bar;
// the foot's 44 high buttons sit 5 from the top and 5 from the bottom of its 54.
constexpr CGFloat kHeadHeight = 64;
constexpr CGFloat kFootHeight = 54;
constexpr CGFloat kBarButtonWidth = 60;
constexpr CGFloat kBarButtonHeight = 40;
constexpr CGFloat kSideMargin = 5;
constexpr CGFloat kHeadImageInset = 8;
constexpr CGFloat kFootButton = 44;
// The times from here to kClosingWait are in seconds.
constexpr double kBarAnimation = 0.3;
constexpr double kStartPause = 0.5;
constexpr double kBarsHideAfter = 1.0;
constexpr double kClockInterval = 60.0;
constexpr double kClosingWait = 1.0;
constexpr const char* kOpenFailed = "文件open失败";
constexpr const char* kInputMessage = "参数fileInfo,没有fileFullPath 选项 ";
constexpr const char* kBundleFolder = "epub.bundle";

// EPUBPageOptionView::Tag uses the same numbers with other meanings (200 is back here and the
// smaller text size there), so a tag must go to the btnClick of the view that set it.
enum ButtonTag : long { kBack = 200, kCatalog = 201, kProgress = 202, kOption = 203, kFileInfo = 204, kSearch = 205 };

// Seconds on the wall clock, used here only as the difference of two readings, for the reading
// time.
double now() { return NSDate::date().timeIntervalSinceReferenceDate(); }

// A file that cannot be opened gives an empty string, not an error.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The notes of the launch, by book file: a book opened again shows the notes made before.
std::map<std::string, Json>& launchNotes()
{
    static auto* notes = new std::map<std::string, Json>;  // lives as long as the process
    return *notes;
}

}  // namespace

// The order of arrFont matters: fontSelectIndex is a position in it, and jsContentWithViewRect
// treats position 1 as the font that comes with its own file. The reading time counts from here,
// so the loading of the book is part of it.
void EPUBReadMainViewController::init()
{
    UIViewController::init();
    m_initALLFinished = 0;
    m_readStartTime = now();
    arrFont = Json::array({{{"type", "0"}, {"name", "系统字体"}, {"fontName", "Helvetica"}},
                           {{"type", "1"}, {"name", "华康少女体"}, {"fontName", "DFPShaoNvW5"}, {"fontFile", "DFPShaoNvW5.ttf"}}});
    loadEpubTheme();
}

// The list is cleared first, so without the theme file it stays empty and changeThemeAtIndex
// refuses every index.
void EPUBReadMainViewController::loadEpubTheme()
{
    arrTheme.clear();
    const std::string path = NSBundle::mainBundle().pathForResource("epubtheme", "xml");
    if (!path.empty()) arrTheme = nw::reader::themesFromXml(readText(path));
}

// Splits the name at its last dot, as the bundle lookup takes name and extension apart:
// "epub_button_back.png" becomes "epub_button_back" and "png". A name without a dot gives null,
// and the button that asked then shows its title instead.
std::shared_ptr<UIImage> EPUBReadMainViewController::bundleImage(const std::string& fileName) const
{
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos) return nullptr;
    const std::string path = NSBundle::mainBundle().pathForResource(fileName.substr(0, dot), fileName.substr(dot + 1), kBundleFolder);
    if (!path.empty()) return UIImage::imageWithContentsOfFile(path);
    // The reader's own pictures are drawn with the app's artwork (at every screen scale), so a name
    // the folder lacks is looked up there.
    return UIImage::imageNamed(fileName.substr(0, dot));
}

// ---- UIViewController

void EPUBReadMainViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithRed(0.81, 0.81, 0.81, 1));
    // The second font's file, offered by its family name while the reader is open.
    nw::registerFontFile(NSBundle::mainBundle().pathForResource("DFPShaoNvW5", "ttf"));
    customViewInit(view()->bounds());
    if (auto message = checkInputs()) {
        showMsgInView(*message, false, 2.0);
        // Nothing will be loaded, but btnClick ignores back while this is 0, so it is set here to
        // let the member leave.
        m_initALLFinished = 1;
        return;
    }
    // Touches stay off until startUp turns them on again, so no button can act on a book that is
    // still being read.
    view()->userInteractionEnabled = false;
    showMsgInView("Loading...", true, 0);
    std::weak_ptr<EPUBReadMainViewController> weak = self<EPUBReadMainViewController>();
    // The reader holds the parser only weakly; the strong pointer captured below keeps it alive
    // until the background work is over.
    auto parser = epubParser.lock();
    // The opening reads the book off the main thread; the reader's state is written there before
    // the main queue reads it in the start-up step.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak, parser] {
        auto self = weak.lock();
        if (!self) return;
        const bool opened = self->initAfter();
        dispatch_async(dispatch_get_main_queue(), [weak, opened] {
            // The pause runs from when the main queue takes up the result, so "Loading..." stays
            // for at least half a second even if the book opens at once. Each step takes the
            // reader weakly and does nothing if it has gone.
            dispatch_after(kStartPause, dispatch_get_main_queue(), [weak, opened] {
                if (auto reader = weak.lock()) reader->startUp(opened);
            });
        });
    });
}

void EPUBReadMainViewController::viewWillLayoutSubviews() { resizeViews(view()->bounds()); }

// Builds the views once; their frames come only from resizeViews, which is called at the end and
// again at each layout. The panels and buttons belong to the reader, so they get a weak pointer
// back to it; a strong one would form a cycle and the reader would not be freed.
void EPUBReadMainViewController::customViewInit(CGRect bounds)
{
    std::weak_ptr<EPUBReadMainViewController> weak = self<EPUBReadMainViewController>();
    contentView = UIView::make<UIView>();
    contentView->setBackgroundColor(UIColor::clearColor());
    maskLightView = UIView::make<UIView>();
    maskLightView->setBackgroundColor(UIColor::colorWithRed(0.3, 0.3, 0.3, maskValue));
    // The mask lies over the pages to dim them, so it must let touches through to them.
    maskLightView->userInteractionEnabled = false;
    progressView = UIView::make<EPUBPageProgressView>();
    progressView->epubVC = weak;
    progressView->setBackgroundColor(UIColor::blackColor());
    progressView->setHidden(true);
    optionView = UIView::make<EPUBPageOptionView>();
    optionView->epubVC = weak;
    optionView->setBackgroundColor(UIColor::blackColor());
    optionView->setHidden(true);
    optionView->initAfter();
    headView = UIView::make<UIView>();
    headView->setBackgroundColor(UIColor::blackColor());
    footView = UIView::make<UIView>();
    footView->setBackgroundColor(UIColor::blackColor());
    auto button = [this, weak](long tag, const std::string& title, const char* image, const std::shared_ptr<UIView>& bar, bool foot) {
        auto b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->tag = tag;
        auto picture = image ? bundleImage(image) : nullptr;
        if (picture) {
            b->setImage(picture, UIControlStateNormal);
            b->setImage(picture, UIControlStateHighlighted);
            b->imageView()->contentMode = UIViewContentModeScaleAspectFit;
            // Foot buttons put the picture above the title; head pictures keep clear of the bar's edges.
            b->imageEdgeInsets = foot ? UIEdgeInsetsMake(0, 0, 20, 0) : UIEdgeInsetsMake(kHeadImageInset, 0, kHeadImageInset, 0);
            if (foot) b->titleEdgeInsets = UIEdgeInsetsMake(20, -40, 0, 0);
        }
        // A head button with a picture gets no title, while a foot button shows both. The file
        // info button has no picture and so shows its "i".
        if (!title.empty() && (foot || !picture)) b->setTitle(title, UIControlStateNormal);
        b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        if (foot) b->titleLabel()->font = UIFont::systemFontOfSize(picture ? 10 : 14);
        b->addTarget(shared_from_this(), "btnClick:", nw::weakCall(weak, &EPUBReadMainViewController::btnClick, tag),
                     UIControlEventTouchUpInside);
        bar->addSubview(b);
        return b;
    };
    btnBack = button(kBack, "Back", "epub_button_back.png", headView, false);
    btnSearch = button(kSearch, "搜索", "epub_button_search.png", headView, false);
    btnFileInfo = button(kFileInfo, "i", nullptr, headView, false);
    btnCatalog = button(kCatalog, "目录", "epub_button_catalog.png", footView, true);
    btnProgress = button(kProgress, "进度", "epub_button_progress.png", footView, true);
    btnOption = button(kOption, "设置", "epub_button_option.png", footView, true);
    // Later views lie on top: the mask dims the pages but not the panels and bars, and the foot
    // bar covers the progress panel, which has the same place. That panel can be seen only once
    // the bars have moved away.
    view()->addSubview(contentView);
    view()->addSubview(maskLightView);
    view()->addSubview(progressView);
    view()->addSubview(optionView);
    view()->addSubview(headView);
    view()->addSubview(footView);
    resizeViews(bounds);
}

// Sets all frames from the bounds and barsHidden_, so it serves both rotation and the bar
// animation. Hidden bars lie just outside the screen, the head at -64 and the foot at the full
// height.
void EPUBReadMainViewController::resizeViews(CGRect bounds)
{
    // A layout pass can come before customViewInit has made the views, or with empty bounds; both
    // are skipped.
    if (bounds.size.width < 1 || bounds.size.height < 1 || !contentView) return;
    const CGFloat w = bounds.size.width;
    const CGFloat h = bounds.size.height;
    contentView->setFrame(bounds);
    maskLightView->setFrame(bounds);
    // Asking for view() would load it, so isViewLoaded is checked first.
    if (pageViewController && pageViewController->isViewLoaded()) pageViewController->view()->setFrame(contentView->bounds());
    headView->setFrame(CGRectMake(bounds.origin.x, barsHidden_ ? -kHeadHeight : bounds.origin.y, w, kHeadHeight));
    btnSearch->setFrame(CGRectMake(w - kBarButtonWidth - kSideMargin, 22, kBarButtonWidth, kBarButtonHeight));
    btnFileInfo->setFrame(CGRectMake(w - 2 * (kBarButtonWidth + kSideMargin), 22, kBarButtonWidth, kBarButtonHeight));
    btnBack->setFrame(CGRectMake(kSideMargin, 22, kBarButtonWidth, kBarButtonHeight));
    footView->setFrame(CGRectMake(0, barsHidden_ ? h : h - kFootHeight, w, kFootHeight));
    btnCatalog->setFrame(CGRectMake(40, 5, kFootButton, kFootButton));
    btnOption->setFrame(CGRectMake(w - 84, 5, kFootButton, kFootButton));
    // Centres the button between the catalogue button, which ends at 84, and the option button,
    // which starts at w - 84. With w = 320 the free space is 320 - 168 - 44 = 108, half of it is
    // 54, and the button goes from 138 to 182 around the middle at 160.
    btnProgress->setFrame(CGRectMake(84 + static_cast<int>((w - 168) - kFootButton) / 2, 5, kFootButton, kFootButton));
    progressView->setFrame(CGRectMake(0, h - kFootHeight, w, kFootHeight));
    optionView->setFrame(CGRectMake(0, h - EPUBPageOptionView::kHeight, w, EPUBPageOptionView::kHeight));
}

// ---- opening

std::optional<std::string> EPUBReadMainViewController::checkInputs() const
{
    if (fileInfo.is_object() && fileInfo.value("fileFullPath", Json()).is_string() &&
        fileInfo["fileFullPath"].get<std::string>().size() > 1)
        return std::nullopt;
    return std::string(kInputMessage);
}

// Runs on the background queue, so it must not touch any view; the result travels to startUp.
bool EPUBReadMainViewController::initAfter()
{
    auto parser = epubParser.lock();
    if (!parser || !fileInfo.is_object()) return false;
    const std::string path = fileInfo.value("fileFullPath", "");
    // The book folder lies inside epubcache; a folder set by the opener elsewhere is not used.
    if (unzipEpubFolder.size() <= 1 || !nw::reader::isInsideEpubCache(unzipEpubFolder))
        unzipEpubFolder = nw::reader::bookFolderFor(path).string();
    manifestFilePath = unzipEpubFolder + "/META-INF/container.xml";
    if (readBook(*parser, path)) return true;
    // A folder kept from a book that does not open would be read again at every opening, also once
    // the file is whole: it goes with the failure, and the next opening unzips afresh.
    std::error_code ec;
    std::filesystem::remove_all(unzipEpubFolder, ec);
    if (ec) NSLog("reader: could not remove %s (%s)", unzipEpubFolder.c_str(), ec.message().c_str());
    return false;
}

// Finds the package file through container.xml and reads the book from it. The fields are filled
// only once both steps have worked. A book with an empty spine still counts as failed, since there
// would be no chapter to show.
bool EPUBReadMainViewController::readBook(EPUBParser& parser, const std::string& path)
{
    // An existing container.xml means the book was unzipped at an earlier opening, so the
    // unzipping is skipped. That is why initAfter removes the folder of a book that fails.
    if (!EPUBParser::isFileExist(manifestFilePath) && !parser.openFilePath(path, unzipEpubFolder)) return false;
    auto opf = parser.opfFilePathWithManifestFile(manifestFilePath, unzipEpubFolder);
    if (!opf) return false;
    auto book = parser.bookWithOpfFile(*opf);
    if (!book) return false;
    opfFilePath = *opf;
    ncxFilePath = std::move(book->ncxFilePath);
    epubInfo = std::move(book->info);
    epubCatalogs = std::move(book->catalogs);
    epubPageRefs = std::move(book->pageRefs);
    epubPageItems = std::move(book->pageItems);
    return !epubPageRefs.empty();
}

// Main queue end of the opening. Both outcomes finish the initialisation and turn touches on
// again, because back needs both.
void EPUBReadMainViewController::startUp(bool opened)
{
    m_initALLFinished = 1;
    view()->userInteractionEnabled = true;
    if (!opened) {
        // The failure stays on screen with the bars; back is the way out.
        openFailed_ = true;
        closeMsg();
        showMsgInView(kOpenFailed, false, 0);
        return;
    }
    closeMsg();
    // Uses find and not the index operator, so that opening a book without notes leaves no empty
    // entry behind.
    if (const auto kept = launchNotes().find(fileInfo.value("fileFullPath", "")); kept != launchNotes().end())
        arrNotes = kept->second;
    showPageViewController();
    std::weak_ptr<EPUBReadMainViewController> weak = self<EPUBReadMainViewController>();
    dispatch_after(kBarsHideAfter, dispatch_get_main_queue(), [weak] {
        // The call toggles, so the check is needed: if a tap has hidden the bars within that
        // second, toggling again would bring them back.
        if (auto self = weak.lock(); self && self->barsShown()) self->showOrHideHeadAndFoot();
    });
    startTimerTime();
}

// Writes the note twice: to arrNotes for this reader and to the launch's map for the next opening.
// arrNotes is a copy made in startUp, so neither follows the other. The first push copies the
// note, so that the second may move it.
void EPUBReadMainViewController::keepNote(Json note)
{
    arrNotes.push_back(note);
    auto& kept = launchNotes()[fileInfo.value("fileFullPath", "")];
    if (!kept.is_array()) kept = Json::array();
    kept.push_back(std::move(note));
}

// ---- paging

std::string EPUBReadMainViewController::jsContentWithViewRect(CGRect rect) const
{
    std::string face;
    // This 1 is the place of the entry with a fontFile in arrFont; the web page needs a font face
    // rule for it, and the system font does not. Reordering arrFont means changing this test too.
    if (fontSelectIndex == 1) face = nw::reader::fontFaceStyle("DFPShaoNvW5.ttf");
    std::string family = "Helvetica";
    if (fontSelectIndex >= 0 && static_cast<std::size_t>(fontSelectIndex) < arrFont.size())
        family = arrFont[static_cast<std::size_t>(fontSelectIndex)].value("fontName", "Helvetica");
    return nw::reader::paginationScript(rect, currentTextSize, family, face);
}

// Makes the controller for one page without loading it. measure is set when the chapter's pages
// have to be counted anew, that is on entering another chapter or after a rebuild. fromBehind
// marks a chapter entered by paging back, which opens at its end.
std::shared_ptr<EPUBPageViewController> EPUBReadMainViewController::makePage(std::int64_t chapter, std::int64_t page,
                                                                             bool measure, bool fromBehind)
{
    auto controller = UIViewController::make<EPUBPageViewController>();
    controller->epubVC = self<EPUBReadMainViewController>();
    controller->pageRefIndex = chapter;
    controller->offYIndexInPage = page;
    controller->calcPageOffy = measure ? 1 : 0;
    controller->isPrePage = fromBehind ? 1 : 0;
    return controller;
}

// Rebuilds the whole page container, as the transition style of a page view controller can be set
// only when it is made. The position is first read back from the page on screen, then the old
// container is taken down and a new one opens there. Does nothing before startUp or after a failed
// opening.
void EPUBReadMainViewController::showPageViewController()
{
    if (m_initALLFinished == 0 || openFailed_) return;
    if (pageViewController) {
        if (!pageViewController->viewControllers().empty()) {
            auto shown = std::dynamic_pointer_cast<EPUBPageViewController>(pageViewController->viewControllers().front());
            if (shown && shown->pageRefIndex >= 0) {
                currentPageRefIndex = shown->pageRefIndex;
                // A page index below 0 is no place to open at, so the new page then starts at 0.
                currentOffYIndexInPage = std::max<std::int64_t>(shown->offYIndexInPage, 0);
            }
        }
        pageViewController->view()->removeFromSuperview();
        pageViewController->removeFromParentViewController();
        pageViewController.reset();
    }
    pageViewController = UIPageViewController::withStyle(
        m_pageViewTransitionStyle == 0 ? UIPageViewControllerTransitionStylePageCurl : UIPageViewControllerTransitionStyleScroll,
        UIPageViewControllerNavigationOrientationHorizontal, UIPageViewControllerSpineLocationMin);
    pageViewController->view()->setFrame(contentView->bounds());
    pageViewController->view()->setBackgroundColor(UIColor::clearColor());
    const auto body = UIColorFromRGBString(currentTheme().bodycolor);
    view()->setBackgroundColor(body);
    pageViewController->view()->setBackgroundColor(body);
    pageViewController->dataSource = self<EPUBReadMainViewController>();
    pageViewController->delegate = self<EPUBReadMainViewController>();
    addChildViewController(pageViewController);
    contentView->addSubview(pageViewController->view());
    // Measures again, since a new text size or font changes how many pages the chapter has.
    pageViewController->setViewControllers({makePage(currentPageRefIndex, currentOffYIndexInPage, true, false)},
                                           UIPageViewControllerNavigationDirectionForward, false, {});
}

// Jumps to a given position. The old container must go before the rebuild: showPageViewController
// would otherwise read the position back from the page still on screen and overwrite the target
// just set.
void EPUBReadMainViewController::gotoPageWithPageRefIndex(std::int64_t chapter, std::int64_t page)
{
    currentPageRefIndex = chapter;
    currentOffYIndexInPage = page;
    if (pageViewController) {
        pageViewController->view()->removeFromSuperview();
        pageViewController->removeFromParentViewController();
        pageViewController.reset();
    }
    showPageViewController();
}

void EPUBReadMainViewController::increaseTextSize()
{
    currentTextSize = nw::reader::steppedTextSize(currentTextSize, stepTextSize, textSizeMin, textSizeMax);
    showPageViewController();
}

void EPUBReadMainViewController::decreaseTextSize()
{
    currentTextSize = nw::reader::steppedTextSize(currentTextSize, -stepTextSize, textSizeMin, textSizeMax);
    showPageViewController();
}

// An index that is already chosen or lies outside arrTheme changes nothing and spares the rebuild.
void EPUBReadMainViewController::changeThemeAtIndex(std::int64_t index)
{
    if (index == themeIndex || index < 0 || static_cast<std::size_t>(index) >= arrTheme.size()) return;
    themeIndex = index;
    showPageViewController();
}

// The font list answers with its index when it closes, also if nothing was picked, so an unchanged
// index must not rebuild the pages.
void EPUBReadMainViewController::changeFontAtIndex(std::int32_t index)
{
    if (index == fontSelectIndex) return;
    jsContent.clear();
    fontSelectIndex = index;
    showPageViewController();
}

// Returns 0 for a chapter that has no count yet; callers have to take 0 as "not known", not as an
// empty chapter.
std::int64_t EPUBReadMainViewController::pageCountOfChapter(std::int64_t chapter) const
{
    auto found = dictPageWithOffYCount.find(std::to_string(chapter));
    return found == dictPageWithOffYCount.end() ? 0 : nw::integerValueOfJson(&*found);
}

// Key and value are both stored as text: chapter 3 with 12 pages becomes "3": "12", which
// pageCountOfChapter turns back into a number.
void EPUBReadMainViewController::setPageCount(std::int64_t chapter, std::int64_t count)
{
    dictPageWithOffYCount[std::to_string(chapter)] = std::to_string(count);
}

// Looks for the item's id in the spine first and goes by its file only if that fails. With src
// "text/ch2.xhtml#s3" the part from "#" is cut, the manifest item with href "text/ch2.xhtml" is
// found, and the place of its id in epubPageRefs is the chapter. Nothing is returned if neither
// way leads to the spine.
std::optional<std::int64_t> EPUBReadMainViewController::chapterOfCatalogItem(const Json& item) const
{
    const std::string id = item.value("id", "");
    for (std::size_t i = 0; i < epubPageRefs.size(); ++i)
        if (epubPageRefs[i] == id) return static_cast<std::int64_t>(i);
    // An EPUB 2 catalogue whose ids are not the spine's: the item's file names the chapter.
    std::string src = item.value("src", "");
    src = src.substr(0, src.find('#'));
    if (src.empty()) return std::nullopt;
    for (const auto& page : epubPageItems) {
        if (page.value("href", "") != src) continue;
        for (std::size_t i = 0; i < epubPageRefs.size(); ++i)
            if (epubPageRefs[i] == page.value("id", "")) return static_cast<std::int64_t>(i);
    }
    return std::nullopt;
}

// An item that leads to no chapter opens the first one.
std::int64_t EPUBReadMainViewController::pageRefIndexWithCatalogItem(const Json& item) const
{
    return chapterOfCatalogItem(item).value_or(0);
}

// Finds the catalogue entry of a chapter. The first pass takes an exact id; the second goes by
// file, so if several entries point into one file, the first of them is returned. An entry without
// a chapter compares unequal to any index.
std::optional<Json> EPUBReadMainViewController::catalogWithPageRef(std::int64_t chapter) const
{
    if (chapter < 0 || static_cast<std::size_t>(chapter) >= epubPageRefs.size()) return std::nullopt;
    for (const auto& item : epubCatalogs)
        if (item.value("id", "") == epubPageRefs[static_cast<std::size_t>(chapter)]) return item;
    for (const auto& item : epubCatalogs)
        if (chapterOfCatalogItem(item) == chapter) return item;
    return std::nullopt;
}

// Turns a chapter into the path of its file. A href is relative to the folder of the package file:
// with the package at OEBPS/content.opf, "text/ch1.xhtml" lies in OEBPS/text. The first manifest
// item with the id decides; if its href gives no file inside the book, the result is empty.
std::optional<std::string> EPUBReadMainViewController::pageURLWithPageRefIndex(std::int64_t chapter) const
{
    if (chapter < 0 || static_cast<std::size_t>(chapter) >= epubPageRefs.size() || opfFilePath.empty()) return std::nullopt;
    const std::string& idref = epubPageRefs[static_cast<std::size_t>(chapter)];
    for (const auto& item : epubPageItems) {
        if (item.value("id", "") != idref) continue;
        auto file = nw::reader::fileInsideBook(unzipEpubFolder, std::filesystem::path(opfFilePath).parent_path(),
                                               item.value("href", ""));
        if (file) return file->string();
        return std::nullopt;
    }
    return std::nullopt;
}

// Takes over a page's final position, but only from the page on screen. The container may ask for
// neighbours ahead of a turn, and one of those must not move the current position.
void EPUBReadMainViewController::pageDidSettle(const EPUBPageViewController& page)
{
    if (!pageViewController || pageViewController->viewControllers().empty() ||
        pageViewController->viewControllers().front().get() != &page)
        return;
    currentPageRefIndex = page.pageRefIndex;
    currentOffYIndexInPage = page.offYIndexInPage;
}

// ---- UIPageViewControllerDataSource, UIPageViewControllerDelegate

std::shared_ptr<UIViewController> EPUBReadMainViewController::viewControllerBeforeViewController(UIPageViewController&,
                                                                                                 UIViewController& shown)
{
    auto* page = dynamic_cast<EPUBPageViewController*>(&shown);
    if (!page) return nullptr;
    const nw::reader::Position at{page->pageRefIndex, std::max<std::int64_t>(page->offYIndexInPage, 0)};
    auto next = nw::reader::neighbour(at, pageCountOfChapter(page->pageRefIndex), static_cast<std::int64_t>(epubPageRefs.size()), false);
    if (!next) return nullptr;
    return makePage(next->chapter, next->page, next->chapter != page->pageRefIndex, next->lastPage);
}

// The forward twin of the method above. A chapter entered this way begins at its start, so
// fromBehind stays false.
std::shared_ptr<UIViewController> EPUBReadMainViewController::viewControllerAfterViewController(UIPageViewController&,
                                                                                                UIViewController& shown)
{
    auto* page = dynamic_cast<EPUBPageViewController*>(&shown);
    if (!page) return nullptr;
    const nw::reader::Position at{page->pageRefIndex, std::max<std::int64_t>(page->offYIndexInPage, 0)};
    auto next = nw::reader::neighbour(at, pageCountOfChapter(page->pageRefIndex), static_cast<std::int64_t>(epubPageRefs.size()), true);
    if (!next) return nullptr;
    return makePage(next->chapter, next->page, next->chapter != page->pageRefIndex, false);
}

void EPUBReadMainViewController::willTransitionToViewControllers(UIPageViewController&,
                                                                  const std::vector<std::shared_ptr<UIViewController>>&)
{
    hidePanels();
}

void EPUBReadMainViewController::didFinishAnimating(UIPageViewController& container, bool,
                                                    const std::vector<std::shared_ptr<UIViewController>>&, bool completed)
{
    // A swipe that was let go halfway ends with completed false; the old page is still there and
    // the position must stay.
    if (!completed || container.viewControllers().empty()) return;
    auto page = std::dynamic_pointer_cast<EPUBPageViewController>(container.viewControllers().front());
    if (!page) return;
    currentPageRefIndex = page->pageRefIndex;
    // A negative index is not a page number yet, so only the chapter is taken over here.
    if (page->offYIndexInPage >= 0) currentOffYIndexInPage = page->offYIndexInPage;
}

// ---- bars, panels, messages

void EPUBReadMainViewController::hidePanels()
{
    progressView->setHidden(true);
    optionView->setHidden(true);
}

void EPUBReadMainViewController::btnClick(long tag)
{
    switch (tag) {
    case kBack:
        // closing_ lets only the first tap through; a second one during the closing wait would
        // count the reading time again and call the back block twice.
        if (m_initALLFinished != 0 && !closing_) backDocument();
        break;
    case kProgress:
        // The bars must be toggled before the panel is shown. In the other order
        // showOrHideHeadAndFoot would find the panel open, close it and leave the bars where they
        // are. The option case below follows the same order.
        showOrHideHeadAndFoot();
        progressView->refresh();
        progressView->setHidden(false);
        break;
    case kOption:
        showOrHideHeadAndFoot();
        optionView->refresh();
        optionView->setHidden(false);
        break;
    case kCatalog: showCatalog(); break;
    case kSearch: showSearchText(); break;
    case kFileInfo: showFileInfo(); break;
    default: break;
    }
}

// One call does one thing: it closes an open panel if there is one, and only otherwise toggles the
// bars. A tap on the page with a panel open thus needs a second tap to bring the bars.
void EPUBReadMainViewController::showOrHideHeadAndFoot()
{
    if (!progressView->hidden()) {
        progressView->setHidden(true);
        return;
    }
    if (!optionView->hidden()) {
        optionView->setHidden(true);
        return;
    }
    // Only a page's tap brings hidden bars back: without pages (a book that did not open, or input
    // refused) they stay, and back with them.
    if (!barsHidden_ && !pageViewController) return;
    // Changed before the animation, because resizeViews reads it inside the block to find the
    // frames to move to.
    barsHidden_ = !barsHidden_;
    const bool hide = barsHidden_;
    // Page touches are off while the bars move, so that a tap or swipe cannot start another change
    // halfway; the completion block turns them on again.
    contentView->userInteractionEnabled = false;
    std::weak_ptr<EPUBReadMainViewController> weak = self<EPUBReadMainViewController>();
    UIView::animateWithDuration(
        kBarAnimation,
        [weak, hide] {
            auto self = weak.lock();
            if (!self) return;
            self->headView->setAlpha(hide ? 0 : 1);
            self->footView->setAlpha(hide ? 0 : 1);
            self->resizeViews(self->view()->bounds());
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->contentView->userInteractionEnabled = true;
        });
}

// Called with the option panel open, the toggle closes that panel and leaves the bars hidden. The
// screen's answer, such as {"fontIndex": "1"}, arrives as text and is turned into a number for
// changeFontAtIndex.
void EPUBReadMainViewController::showFontSelect()
{
    showOrHideHeadAndFoot();
    auto screen = makeChildScreen<EPUBFontViewController>([](EPUBReadMainViewController& reader, const Json& answer) {
        reader.changeFontAtIndex(static_cast<std::int32_t>(nw::integerValueOfJson(&answer["fontIndex"])));
    });
    presentViewController(screen, true);
}

void EPUBReadMainViewController::showMoreOption()
{
    showOrHideHeadAndFoot();
    auto screen =
        makeChildScreen<EPUBPageOptionMoreViewController>([](EPUBReadMainViewController& reader, const Json& answer) {
            // The pages are rebuilt only if the screen reports a change, as a rebuild measures the
            // chapter again.
            if (nw::integerValueOfJson(&answer["changed"]) != 0) reader.showPageViewController();
        });
    presentViewController(screen, true);
}

// Shows a text, reusing the message view if one is up. With a spinner it blocks touches and stays
// until closeMsg; without one, hideAfter 0 also means that it stays.
void EPUBReadMainViewController::showMsgInView(const std::string& text, bool activity, double hideAfter)
{
    if (!m_msg) m_msg = nw::ProgressHud::showHUDAddedTo(view(), true);
    m_msg->mode = activity ? nw::ProgressHudMode::Indeterminate : nw::ProgressHudMode::Text;
    m_msg->setLabelText(text);
    // A message without a spinner leaves the bars to the member (back stays reachable).
    m_msg->userInteractionEnabled = activity;
    if (!activity && hideAfter > 0) {
        std::weak_ptr<EPUBReadMainViewController> weak = self<EPUBReadMainViewController>();
        std::weak_ptr<nw::ProgressHud> shown = m_msg;
        dispatch_after(hideAfter, dispatch_get_main_queue(), [weak, shown] {
            auto self = weak.lock();
            // The timer closes only the message view it was started for. If that one has been
            // closed and a new one made meanwhile, the pointers differ and the new message stays.
            if (self && self->m_msg && self->m_msg == shown.lock()) self->closeMsg();
        });
    }
}

// Does nothing without a message, so callers need not know whether one is up.
void EPUBReadMainViewController::closeMsg()
{
    if (!m_msg) return;
    m_msg->hide(false);
    m_msg->removeFromSuperview();
    m_msg.reset();
}

// ---- clock and closing

void EPUBReadMainViewController::startTimerTime()
{
    // A second call keeps the running timer, so there is one clock at a time. The direct call to
    // timeChange fills the label at once instead of after the first 60 seconds.
    if (!timerTime) {
        std::weak_ptr<EPUBReadMainViewController> weak = self<EPUBReadMainViewController>();
        timerTime = NSTimer::scheduledTimerWithTimeInterval(
            kClockInterval, nullptr, nw::weakCall(weak, &EPUBReadMainViewController::timeChange), Json(), true);
    }
    timeChange();
}

// The run loop holds a repeating timer until it is invalidated, so a reader released without
// backDocument must still stop its own here.
EPUBReadMainViewController::~EPUBReadMainViewController() { closeTimerTime(); }

void EPUBReadMainViewController::closeTimerTime()
{
    if (timerTime) timerTime->invalidate();
    timerTime.reset();
}

void EPUBReadMainViewController::timeChange()
{
    if (!pageViewController) return;
    // Only pages on screen are updated, and a page whose label has not been made yet is passed
    // over.
    for (const auto& shown : pageViewController->viewControllers())
        if (auto page = std::dynamic_pointer_cast<EPUBPageViewController>(shown); page && page->timeStatusLabel)
            page->timeStatusLabel->setText(getTimeStringWithFormat("HH:mm"));
}

std::string EPUBReadMainViewController::getTimeStringWithFormat(const std::string& format) const
{
    NSDateFormatter formatter;
    // A format of fewer than three characters is replaced by the full time: "" and "HH" both give
    // "HH:mm:ss", while the "HH:mm" of the clock is used as it is.
    formatter.dateFormat = format.size() < 3 ? "HH:mm:ss" : format;
    return formatter.stringFromDate(NSDate::date());
}

// Combines the time of earlier sessions in fileInfo with the seconds since init and writes the
// result back to the same key. Since the start time is not reset, this must run once per reader.
void EPUBReadMainViewController::CloseTotalReadingTime()
{
    if (!fileInfo.is_object()) return;
    const Json earlier = fileInfo.value("fileTotalReadingTime", Json());
    fileInfo["fileTotalReadingTime"] = nw::reader::totalReadingTime(earlier, now() - m_readStartTime);
}

// Stops the clock, settles the reading time and, after a wait of one second, gives fileInfo to the
// opener. The reading time has to be in fileInfo before the block runs, as the block gets nothing
// else.
void EPUBReadMainViewController::backDocument()
{
    closing_ = true;
    view()->userInteractionEnabled = false;
    closeTimerTime();
    CloseTotalReadingTime();
    // Undoes the registration from viewDidLoad, so the font is offered by its family name only
    // while a reader is open.
    nw::unregisterFontFile(NSBundle::mainBundle().pathForResource("DFPShaoNvW5", "ttf"));
    // Closing first makes showMsgInView create a new message view. If back is tapped within the
    // two seconds of the refused input message, that message's timer then no longer matches and
    // cannot take "Saving..." away.
    closeMsg();
    showMsgInView("Saving...", true, 0);
    std::weak_ptr<EPUBReadMainViewController> weak = self<EPUBReadMainViewController>();
    dispatch_after(kClosingWait, dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->closeMsg();
        if (self->epubReadBackBlock) self->epubReadBackBlock(self->fileInfo);
    });
}
