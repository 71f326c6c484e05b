#pragma once
// EPUBReadMainViewController: the EPUB reader, presented modally by the reading channel with
// {"fileFullPath"} and the channel's parser. It shows "Loading..." while the book is unzipped (once,
// into its folder below Library/Caches/epubcache) and read on a background queue, then the first
// chapter's first page in a page container whose drags turn pages across chapter ends; the head bar
// (back, search, information) and foot bar (目录, 进度, 设置) hide one second after the book shows
// and come back with a tap in the middle of a page. 进度 slides within the chapter; 设置 sets
// brightness, text size (12 to 38), font, theme (白天, 夜间, 护眼) and turning style; notes mark
// their text in their chapter, and are kept in memory for the launch, by book file: the book
// opened again marks them again. Nothing of a reading is stored: every opening starts at chapter
// 0, page 0 with the defaults; back hands the reading time ("fileTotalReadingTime") to the opener.
// A book that cannot be opened (no zip, refused, no container, package or spine) keeps
// "文件open失败" with the bars shown and no pages, its book folder removed so the next opening
// unzips again; the bars never hide without pages, so back stays reachable whatever is opened.
// "目录" opens the catalogue, the search button "全文检索" (its query, hits and the marks after a
// chosen hit live here), "i" the book information and a double tap on a picture its preview.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/timer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/page_view_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/view_controller.hpp"
#include "reader/viewer/epub_paging.hpp"

class EPUBParser;
class EPUBPageViewController;
class EPUBPageProgressView;
class EPUBPageOptionView;

class EPUBReadMainViewController : public UIViewController,
                                   public UIPageViewControllerDataSource,
                                   public UIPageViewControllerDelegate {
public:
    // Input, set by the opener.
    Json fileInfo;
    std::weak_ptr<EPUBParser> epubParser;
    std::function<void(const Json& fileInfo)> epubReadBackBlock;
    std::string unzipEpubFolder;

    // The book, filled by the opening.
    std::string manifestFilePath, opfFilePath, ncxFilePath;
    Json epubInfo = Json::object();
    Json epubCatalogs = Json::array();
    std::vector<std::string> epubPageRefs;
    Json epubPageItems = Json::array();

    // Settings and state, in memory only.
    int textSizeMin = 12, textSizeMax = 38, stepTextSize = 2, currentTextSize = 18;
    Json arrFont;
    std::int32_t fontSelectIndex = 0;
    std::vector<nw::reader::Theme> arrTheme;
    std::int64_t themeIndex = 2;
    double maskValue = 0;
    std::int64_t currentPageRefIndex = 0, currentOffYIndexInPage = 0;
    Json dictPageWithOffYCount = Json::object();
    std::string jsContent;
    Json arrNotes = Json::array();
    std::string currentSearchText;
    // The search's hits: {"PageRefIndex", "OffYIndexInPage", "NeighboringText", "QueryText"}, all
    // texts; appended on the main thread under `searchResultLock`.
    Json arrSearchResult = Json::array();
    std::mutex searchResultLock;
    // Whether a chapter held more hits than the search lists of one chapter.
    bool searchResultCut = false;
    std::int64_t pageIsShowSearchResultText = 0;
    std::int64_t m_pageViewTransitionStyle = 0;
    double m_readStartTime = 0;
    std::int32_t m_initALLFinished = 0;

    std::shared_ptr<UIView> contentView, maskLightView, headView, footView;
    std::shared_ptr<EPUBPageProgressView> progressView;
    std::shared_ptr<EPUBPageOptionView> optionView;
    std::shared_ptr<UIButton> btnBack, btnSearch, btnFileInfo, btnCatalog, btnProgress, btnOption;
    std::shared_ptr<UIPageViewController> pageViewController;
    std::shared_ptr<nw::ProgressHud> m_msg;
    // The page clock. It holds no target: the reader stops it when it goes, however it is left.
    std::shared_ptr<NSTimer> timerTime;

    ~EPUBReadMainViewController() override;
    void init() override;
    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return barsHidden_; }

    // ---- UIPageViewControllerDataSource, UIPageViewControllerDelegate
    std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController&, UIViewController&) override;
    std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController&, UIViewController&) override;
    void willTransitionToViewControllers(UIPageViewController&, const std::vector<std::shared_ptr<UIViewController>>&) override;
    void didFinishAnimating(UIPageViewController&, bool finished, const std::vector<std::shared_ptr<UIViewController>>& previous,
                            bool completed) override;

    // ---- opening
    // Nothing when the input is usable, else the message.
    std::optional<std::string> checkInputs() const;
    // The background part: unzip when needed and read the book; false when it cannot be opened (the
    // book folder is removed then).
    bool initAfter();
    void loadEpubTheme();
    nw::reader::Theme currentTheme() const { return nw::reader::themeAt(arrTheme, themeIndex); }
    std::optional<UIColor> UIColorFromRGBString(const std::string& text) const { return nw::reader::colorFromRGBString(text); }
    // A picture of the bundle's "epub.bundle" folder, else of the app's artwork; null when neither has it.
    std::shared_ptr<UIImage> bundleImage(const std::string& fileName) const;

    // ---- paging
    std::string jsContentWithViewRect(CGRect rect) const;
    void showPageViewController();
    void refreshPageViewController() { showPageViewController(); }
    void gotoPageWithPageRefIndex(std::int64_t chapter, std::int64_t page);
    // A note of a page: one of arrNotes from now on, and of the book's notes for the launch.
    void keepNote(Json note);
    void increaseTextSize();
    void decreaseTextSize();
    void changeThemeAtIndex(std::int64_t index);
    void changeFontAtIndex(std::int32_t index);
    void setPageViewTransitionStyle(std::int64_t style) { m_pageViewTransitionStyle = style; }
    std::int64_t pageViewTransitionStyle() const { return m_pageViewTransitionStyle; }
    std::int64_t pageCountOfChapter(std::int64_t chapter) const;
    void setPageCount(std::int64_t chapter, std::int64_t count);
    std::int64_t pageRefIndexWithCatalogItem(const Json& item) const;
    // The chapter a catalogue item belongs to: by its id, else by its file; none when neither.
    std::optional<std::int64_t> chapterOfCatalogItem(const Json& item) const;
    std::optional<Json> catalogWithPageRef(std::int64_t chapter) const;
    std::optional<std::string> pageURLWithPageRefIndex(std::int64_t chapter) const;
    std::string bookFolder() const { return unzipEpubFolder; }
    // The bounds of the shown page's web view; zero when no page is shown.
    CGRect pageWebViewRect() const;
    static bool isFileExist(const std::string& path);
    // A shown page settled on its page (after its load).
    void pageDidSettle(const EPUBPageViewController& page);

    // ---- bars, panels, messages, clock, closing
    void btnClick(long tag);
    void showOrHideHeadAndFoot();
    bool barsShown() const { return !barsHidden_; }
    void showCatalog();
    void showSearchText();
    void showFileInfo();
    void showFontSelect();
    void showMoreOption();
    void showImagePreView(const Json& info);
    void showMsgInView(const std::string& text, bool activity, double hideAfter);
    void closeMsg();
    void startTimerTime();
    void closeTimerTime();
    void timeChange();
    std::string getTimeStringWithFormat(const std::string& format) const;
    void backDocument();
    void CloseTotalReadingTime();
    bool openFailed() const { return openFailed_; }

private:
    void customViewInit(CGRect bounds);
    void resizeViews(CGRect bounds);
    std::shared_ptr<EPUBPageViewController> makePage(std::int64_t chapter, std::int64_t page, bool measure, bool fromBehind);
    // Unzips the book when its folder holds none and reads it in; false when it cannot be opened.
    bool readBook(EPUBParser& parser, const std::string& path);
    void startUp(bool opened);
    void hidePanels();
    // A child screen of the reader (contents, search, fonts, more options, file details, a picture)
    // tied to this reader: its answer goes to `answered`, if any, then the reader dismisses what it
    // presented.
    template <class Screen>
    std::shared_ptr<Screen> makeChildScreen(std::function<void(EPUBReadMainViewController&, const Json&)> answered = {})
    {
        auto screen = UIViewController::make<Screen>();
        screen->epubVC = self<EPUBReadMainViewController>();
        std::weak_ptr<EPUBReadMainViewController> weak = self<EPUBReadMainViewController>();
        screen->backBlock = [weak, answered = std::move(answered)](const Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            if (answered) answered(*self, answer);
            self->dismissViewControllerAnimated(true);
        };
        return screen;
    }

    bool barsHidden_ = false;
    bool openFailed_ = false;
    bool closing_ = false;
};
