// Drawing a news-list frame: a 320 x 568 @2x screen showing a table of ten news rows (a
// thumbnail, a two-line title, the source and the time), real text through Pango.
//
//   NewsListFrame         reloadData, the layout pass and screenshot() (a picture is asked for),
//                         thumbnails as big as they show (90 x 68 points)
//   NewsListFrameLargePictures   the same with the stand-in's 640 x 480 pictures scaled down as
//                         they are drawn
//   NewsListHostFrames    the same frame as the window draws it, back to back (runScreenHost's
//                         own loop, one frame per iteration); page faults per frame beside it
//   NewsListDragFrame     one frame of the list dragged by 6 points a frame through 100 rows
//                         (rows entering, cells reused, pictures drawn), as the window draws it;
//                         the slowest frame as the counter max_ms
//   NewsListStillFrame    the same list drawn again with nothing changed
//   FrameFloor            the least a frame costs: the screen's bitmap filled and one line of
//                         text drawn into it
#include <sys/resource.h>

#include <chrono>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/screen_host.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/ui/window.hpp"

namespace nw::bench {

namespace {

const char* const kFrameTitles[] = {
    "市政府常务会议研究部署今冬明春供暖保障工作",
    "塔恩维克港早班轮渡恢复运营，沿线居民出行更便利",
    "老城区改造项目进入第二阶段，三条历史街巷将重新开放",
    "夜市经济持续升温：本周末河滨步行街延长营业至零点",
    "暴雨预警解除，全市主要道路交通已基本恢复正常",
    "市体育中心夜场赛事火热，球迷排起长队入场",
    "春季公园花展开幕，今年新增十二个郁金香品种",
    "火车站改扩建工程顺利完工，新候车大厅今日启用",
    "跨江大桥检修期间实行单向通行，请市民合理安排出行",
    "初雪降临，环卫工人连夜清扫确保道路畅通",
};
const char* const kFramePictures[] = {
    "news-old-town.jpg",       "news-harbour-morning.jpg", "news-construction-site.jpg", "news-night-market.jpg",
    "news-rainy-street.jpg",   "news-stadium-night.jpg",   "news-park-spring.jpg",       "news-railway-station.jpg",
    "news-river-bridge.jpg",   "news-snow-day.jpg",
};
constexpr int kFrameRows = 10;
constexpr CGFloat kFrameRowHeight = 88;

class BenchNewsCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override
    {
        UITableViewCell::initWithStyle(style, reuseIdentifier);
        thumbnail = UIView::make<UIImageView>();
        thumbnail->contentMode = UIViewContentModeScaleAspectFill;
        thumbnail->layer()->masksToBounds = true;
        title = UIView::make<UILabel>();
        title->font = UIFont::systemFontOfSize(16);
        title->numberOfLines = 2;
        source = UIView::make<UILabel>();
        source->font = UIFont::systemFontOfSize(11);
        source->textColor = UIColor::grayColor();
        time = UIView::make<UILabel>();
        time->font = UIFont::systemFontOfSize(11);
        time->textColor = UIColor::grayColor();
        time->textAlignment = NSTextAlignmentRight;
        for (const auto& view : std::vector<std::shared_ptr<UIView>>{thumbnail, title, source, time})
            contentView()->addSubview(view);
    }

    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        const CGRect b = contentView()->bounds();
        thumbnail->setFrame(CGRectMake(10, 10, 90, 68));
        title->setFrame(CGRectMake(110, 8, b.size.width - 120, 44));
        source->sizeToFit();
        source->setFrame(CGRectMake(110, 60, source->frame().size.width, 16));
        const CGSize t = time->sizeThatFits(CGSizeMake(100, 16));
        time->setFrame(CGRectMake(b.size.width - 10 - t.width, 60, t.width, 16));
    }

    std::shared_ptr<UIImageView> thumbnail;
    std::shared_ptr<UILabel> title, source, time;
};

class BenchNewsSource : public UITableViewDataSource {
public:
    BenchNewsSource()
    {
        for (const char* name : kFramePictures) {
            auto picture = UIImage::imageWithContentsOfFile(std::string(NEARWELL_SOURCE) + "/standin/data/pictures/" + name);
            large.push_back(picture);
            thumbnails.push_back(imageScaledToSize(picture, CGSizeMake(90, 68), 2));
        }
        pictures = thumbnails;
    }

    long numberOfRowsInSection(UITableView&, long) override { return rows; }

    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) override
    {
        auto cell = std::static_pointer_cast<BenchNewsCell>(table.dequeueReusableCellWithIdentifier("news", indexPath));
        const long row = indexPath.row;
        cell->thumbnail->setImage(pictures[static_cast<std::size_t>(row) % pictures.size()]);
        cell->title->setText(kFrameTitles[row % kFrameRows]);
        cell->source->setText("塔恩维克晚报");
        cell->time->setText(std::to_string(row + 1) + "小时前");
        cell->setNeedsLayout();
        return cell;
    }

    std::vector<std::shared_ptr<UIImage>> pictures, thumbnails, large;
    long rows = kFrameRows;
};

struct NewsListScreen {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<BenchNewsSource> source;
};

NewsListScreen& newsListScreen()
{
    static NewsListScreen screen = [] {
        NewsListScreen s;
        const CGRect bounds = UIScreen::mainScreen()->bounds();
        s.window = UIView::make<UIWindow>(bounds);
        auto controller = UIViewController::make<UIViewController>();
        s.window->setRootViewController(controller);
        s.window->makeKeyAndVisible();
        s.table = UIView::make<UITableView>(CGRectMake(0, 64, bounds.size.width, bounds.size.height - 64 - 49));
        s.table->rowHeight = kFrameRowHeight;
        s.table->registerClassForCellReuseIdentifier<BenchNewsCell>("news");
        s.source = std::make_shared<BenchNewsSource>();
        s.table->setDataSource(s.source);
        controller->view()->setBackgroundColor(UIColor::whiteColor());
        controller->view()->addSubview(s.table);
        UIView::runLayoutPass();
        RunLoop::main().runUntilIdle();
        return s;
    }();
    return screen;
}

long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void newsListFrame(benchmark::State& state, bool largePictures)
{
    auto& screen = newsListScreen();
    screen.source->pictures = largePictures ? screen.source->large : screen.source->thumbnails;
    for (auto _ : state) {
        screen.table->reloadData();
        UIView::runLayoutPass();
        RunLoop::main().runUntilIdle();
        auto picture = screenshot();
        benchmark::DoNotOptimize(picture);
    }
    screen.source->pictures = screen.source->thumbnails;
}

// A host that draws one frame per run of the loop and then closes.
class OneFrameHost final : public ScreenHost {
public:
    void present(const std::shared_ptr<UIImage>& frame) override
    {
        benchmark::DoNotOptimize(frame);
        ++frames;
    }
    // As the window does: the screen's own pixels, not a picture of them.
    void presentScreen(const CGImage& bitmap, CGFloat) override
    {
        benchmark::DoNotOptimize(bitmap.data());
        ++frames;
    }
    bool waitForEvents(double, ScreenInput&) override { return false; }
    void wake() override {}
    long frames = 0;
};

void newsListHostFrames(benchmark::State& state)
{
    auto& screen = newsListScreen();
    OneFrameHost host;
    ScreenInput input;
    long faults = 0;
    for (auto _ : state) {
        screen.table->reloadData();
        const long before = pageFaults();
        runScreenHost(host, input, 0);
        faults += pageFaults() - before;
    }
    state.counters["faults/frame"] = benchmark::Counter(static_cast<double>(faults) / std::max<long>(1, host.frames));
}

// Drags the list of 100 rows by `step` points a frame (back to the top after the last row).
void newsListDrag(benchmark::State& state, CGFloat step)
{
    auto& screen = newsListScreen();
    screen.source->rows = 100;
    screen.table->reloadData();
    UIView::runLayoutPass();
    RunLoop::main().runUntilIdle();
    const CGFloat end = screen.table->contentSize().height - screen.table->bounds().size.height;
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (step > 0) {
            CGPoint offset = screen.table->contentOffset();
            offset.y = offset.y + step > end ? 0 : offset.y + step;
            screen.table->setContentOffset(offset);
        }
        UIView::runLayoutPass();
        RunLoop::main().runUntilIdle();
        benchmark::DoNotOptimize(drawScreen().data());
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["max_ms"] = slowest;
    screen.table->setContentOffset(CGPointZero);
    screen.source->rows = kFrameRows;
    screen.table->reloadData();
}

void frameFloor(benchmark::State& state)
{
    auto context = screenBitmap();
    for (auto _ : state) {
        drawBareFrame(*context);
        benchmark::DoNotOptimize(context->cairo());
    }
}

}  // namespace

std::shared_ptr<CGContext> screenBitmap()
{
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const CGFloat scale = UIScreen::mainScreen()->scale();
    return CGContext::createBitmap(static_cast<int>(bounds.size.width * scale),
                                   static_cast<int>(bounds.size.height * scale), scale);
}

void drawBareFrame(CGContext& context)
{
    static const NSAttributedString line(kFrameTitles[0], {{NSFontAttributeName, UIFont::systemFontOfSize(16)},
                                                           {NSForegroundColorAttributeName, UIColor::blackColor()}});
    TextLayoutOptions options;
    options.maxLines = 1;
    context.setFillColor(UIColor::whiteColor());
    context.fillRect(UIScreen::mainScreen()->bounds());
    drawText(context, line, CGRectMake(10, 10, 300, 20), options);
}

void registerFrameBenchmarks()
{
    add("NewsListFrame", [](benchmark::State& state) { newsListFrame(state, false); });
    add("NewsListFrameLargePictures", [](benchmark::State& state) { newsListFrame(state, true); });
    add("NewsListHostFrames", newsListHostFrames);
    add("NewsListDragFrame", [](benchmark::State& state) { newsListDrag(state, 6); });
    add("NewsListStillFrame", [](benchmark::State& state) { newsListDrag(state, 0); });
    add("FrameFloor", frameFloor);
}

}  // namespace nw::bench
