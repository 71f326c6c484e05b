// Whole-process figures: the app started headless against a stand-in served from this program,
// timed from its start to its first drawn news list, and its peak resident memory; each beside a
// floor run as a process of its own.
//
//   Launch              `nearwell --headless` on a home that has seen the guide, until the news
//                       list of the default channel is drawn with its pictures (wall time of the
//                       whole process; its peak memory as the counter rss_mb)
//   LaunchFloor         this program replaying the launch's own requests with libcurl alone (one
//                       connection, in order), then drawing one bare frame
//   MemoryAfter3Pages   the app's peak memory with the news list dragged three screens down
//   MemoryAfter10Pages  the same, ten screens down
//   MemoryEmptyWindow   this program showing one empty window of the screen's size
//   ArticleOpenFloor    in this program: the body of the article the step figures open (the local
//                       channel's first row, the community canteen story; see step_bench.cpp) laid
//                       out with Pango at the page's width and its pictures decoded and scaled to
//                       the size they are drawn at
//   ArticleCycles1/20   the app's peak memory with that article opened and closed once, twenty times
#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/app_runs.hpp"
#include "bench/bench_support.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/ui/window.hpp"
#include "standin/server.hpp"

extern char** environ;

namespace nw::bench {

namespace {

// The article: the local channel's first row, once the launch's pop-up ad is closed. Its page shows
// the time as below once the header is drawn; the back button closes it.
constexpr const char* kLocalChannel = "tap 160 74\nwait 1\nidle\ntap 96 85\nwait 1\nidle\n";
constexpr const char* kOpenArticle = "tap 160 310\nidle\nwait 2\nexpect 12-14 9:07\n";
constexpr const char* kCloseArticle = "tap 25 42\nwait 1\nidle\n";
// The article's detail reply in the stand-in's fixtures, and how its body is drawn.
constexpr const char* kArticleDetail = "/standin/data/news/get.news.detial/newsid=200.json";
constexpr CGFloat kArticleBodyWidth = 290;  // the screen's 320 points less the page's margins
constexpr CGFloat kArticleFontSize = 17;

ProcessRun spawnAndWait(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The processes are started by a launcher forked when this program began, while it was still
// small: a child's peak memory as the kernel reports it includes what the process that started it
// had resident, and this program holds far more by the time it measures.
struct Launcher {
    int toLauncher = -1, fromLauncher = -1;
};

Launcher& launcher()
{
    static Launcher l;
    return l;
}

bool writeLine(int fd, const std::string& line)
{
    std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> readLine(int fd)
{
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n') return line;
        line += c;
    }
    return std::nullopt;
}

}  // namespace

ProcessRun runProcess(const std::vector<std::string>& args)
{
    const Launcher& l = launcher();
    if (l.toLauncher < 0) return spawnAndWait(args);
    if (!writeLine(l.toLauncher, Json(args).dump())) return {};
    const auto answer = readLine(l.fromLauncher);
    const Json reply = answer ? Json::parse(*answer, nullptr, false) : Json();
    if (!reply.is_object()) return {};
    return {reply.value("ok", false), reply.value("seconds", 0.0), reply.value("cpuSeconds", 0.0),
            reply.value("peakMegabytes", 0.0)};
}

std::string writeFile(const std::string& name, const std::string& text)
{
    const auto path = scratch() / name;
    std::ofstream(path) << text;
    return path.string();
}

namespace {

// The app measured: this build's, or another build's named by NEARWELL_BENCH_APP (to set an older
// build beside this one's floors in one run).
std::string appProgram()
{
    const char* other = std::getenv("NEARWELL_BENCH_APP");
    return other && *other ? other : NEARWELL_APP_PROGRAM;
}

}  // namespace

std::vector<std::string> LaunchSetting::app(const std::string& script) const
{
    return {appProgram(), "--headless",    "--home",  home,
            "--script",   script,          "--shots", shots,
            "--api",      standin->base(), "--push",  "127.0.0.1:" + std::to_string(standin->pushPort())};
}

namespace {

std::string dragScript(int pages)
{
    std::string script = "wait 6\nexpect " + std::string(kFirstRowTitle) + "\ntap 160 74\n";
    for (int i = 0; i < pages; ++i) script += "drag 160 480 160 120\nwait 1\n";
    return script;
}

}  // namespace

LaunchSetting& launchSetting()
{
    static LaunchSetting setting = [] {
        LaunchSetting s;
        s.standin = std::make_unique<standin::StandinServer>(standin::StandinServer::Options{});
        if (!s.standin->start()) {
            s.error = "the stand-in did not start";
            return s;
        }
        s.home = (scratch() / "app-home").string();
        s.shots = (scratch() / "app-shots").string();
        std::filesystem::create_directories(s.shots);
        // First run: the guide, as a reader meets it once.
        const std::string guide = writeFile("guide.txt",
                                            "idle\ndrag 300 300 20 300\ndrag 300 300 20 300\ndrag 300 300 20 300\n"
                                            "wait 0.5\ntap 160 300\nwait 2\nexpect 新闻\n");
        if (!runProcess(s.app(guide)).ok) {
            s.error = "the app did not get through the guide";
            return s;
        }
        // The launch: the splash and its ad run out on the app's clock; the list is then drawn.
        s.launchScript = writeFile("launch.txt", "wait 6\nexpect " + std::string(kFirstRowTitle) + "\n");
        s.standin->clearRequests();
        if (!runProcess(s.app(s.launchScript)).ok) {
            s.error = "the app did not draw the news list";
            return s;
        }
        s.requestsFile = writeFile("requests.json", Json{{"base", s.standin->base()}, {"requests", s.standin->requests()}}
                                                        .dump(-1, ' ', false, Json::error_handler_t::replace));
        return s;
    }();
    return setting;
}

namespace {

void timeProcess(benchmark::State& state, const std::vector<std::string>& args)
{
    double peak = 0;
    for (auto _ : state) {
        const ProcessRun run = runProcess(args);
        if (!run.ok) {
            state.SkipWithError("the process failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["rss_mb"] = peak;
}

void launch(benchmark::State& state)
{
    auto& s = launchSetting();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    timeProcess(state, s.app(s.launchScript));
}

void launchFloor(benchmark::State& state)
{
    auto& s = launchSetting();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    timeProcess(state, {NEARWELL_BENCH_PROGRAM, "--launch-floor", s.requestsFile});
}

void memoryAfterPages(benchmark::State& state, int pages)
{
    auto& s = launchSetting();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    timeProcess(state, s.app(writeFile("pages-" + std::to_string(pages) + ".txt", dragScript(pages))));
}

void memoryEmptyWindow(benchmark::State& state) { timeProcess(state, {NEARWELL_BENCH_PROGRAM, "--empty-window"}); }

}  // namespace

std::string launchThen(const std::string& steps)
{
    return "wait 6\nexpect " + std::string(kFirstRowTitle) + "\n" + kLocalChannel + steps;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

void articleCycles(benchmark::State& state, int cycles)
{
    auto& s = launchSetting();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    std::string steps;
    for (int i = 0; i < cycles; ++i) steps += std::string(kOpenArticle) + kCloseArticle;
    std::string name = "article-cycles-";
    name += std::to_string(cycles);
    timeProcess(state, s.app(writeFile(name + ".txt", launchThen(steps))));
}

// The article's body as its detail reply gives it: the paragraphs' text and the pictures' files.
struct ArticleBody {
    std::string text;
    std::vector<std::string> pictures;
};

ArticleBody articleBody()
{
    ArticleBody body;
    std::ifstream in(std::string(NEARWELL_SOURCE) + kArticleDetail);
    std::stringstream text;
    text << in.rdbuf();
    const Json reply = Json::parse(text.str(), nullptr, false);
    if (!reply.is_object() || !reply["data"].is_array() || reply["data"].empty()) return body;
    const std::string html = reply["data"][0].value("bodys", std::string());
    const std::string marker = "{{base}}/pictures/";
    for (std::size_t at = 0; at < html.size();) {
        if (html[at] != '<') {
            const std::size_t end = html.find('<', at);
            body.text += html.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? html.size() : end;
            continue;
        }
        const std::size_t end = html.find('>', at);
        const std::string tag = html.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (const auto src = tag.find(marker); src != std::string::npos) {
            const auto name = tag.substr(src + marker.size(), tag.find('"', src) - src - marker.size());
            body.pictures.push_back(std::string(NEARWELL_SOURCE) + "/standin/data/pictures/" + name);
        }
        if (tag.rfind("</p", 0) == 0) body.text += "\n";
        at = end == std::string::npos ? html.size() : end + 1;
    }
    return body;
}

void articleOpenFloor(benchmark::State& state)
{
    const ArticleBody body = articleBody();
    if (body.text.empty() || body.pictures.empty()) return state.SkipWithError("the article's body was not found");
    const NSAttributedString text(body.text, {{NSFontAttributeName, UIFont::systemFontOfSize(kArticleFontSize)}});
    TextLayoutOptions options;
    options.width = kArticleBodyWidth;
    for (auto _ : state) {
        benchmark::DoNotOptimize(realTextEngine().layout(text, options));
        for (const auto& file : body.pictures) {
            const auto picture = UIImage::imageWithContentsOfFile(file);
            if (!picture) return state.SkipWithError("a picture did not decode");
            const CGSize size = picture->size();
            const CGFloat height = size.width > 0 ? kArticleBodyWidth * size.height / size.width : 0;
            benchmark::DoNotOptimize(imageScaledToSize(picture, {kArticleBodyWidth, height}, 2));
        }
    }
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* sink)
{
    static_cast<std::string*>(sink)->append(data, size * count);
    return size * count;
}

}  // namespace

void startLauncher()
{
    int requests[2], answers[2];
    if (pipe(requests) != 0) return;
    if (pipe(answers) != 0) {
        close(requests[0]);
        close(requests[1]);
        return;
    }
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        close(requests[1]);
        close(answers[0]);
        while (auto line = readLine(requests[0])) {
            const Json args = Json::parse(*line, nullptr, false);
            ProcessRun run;
            if (args.is_array()) run = spawnAndWait(args.get<std::vector<std::string>>());
            if (!writeLine(answers[1], Json{{"ok", run.ok},
                                            {"seconds", run.seconds},
                                            {"cpuSeconds", run.cpuSeconds},
                                            {"peakMegabytes", run.peakMegabytes}}
                                           .dump()))
                break;
        }
        _exit(0);
    }
    close(requests[0]);
    close(answers[1]);
    launcher() = {requests[1], answers[0]};
}

int runLaunchFloor(const std::string& requestsFile)
{
    std::ifstream in(requestsFile);
    std::stringstream text;
    text << in.rdbuf();
    const Json recorded = Json::parse(text.str(), nullptr, false);
    if (!recorded.is_object() || !recorded["requests"].is_array()) return 1;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    if (!curl) return 1;
    const std::string base = recorded.value("base", std::string());
    std::string reply;
    int failures = 0;
    for (const Json& request : recorded["requests"]) {
        reply.clear();
        const std::string url = base + request.value("target", std::string());
        const std::string method = request.value("method", std::string("GET"));
        const std::string body = request.value("body", std::string());
        curl_slist* headers = nullptr;
        const std::string type = request.value("contentType", std::string());
        if (!type.empty()) headers = curl_slist_append(headers, ("Content-Type: " + type).c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
        if (method == "POST") {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }
        if (curl_easy_perform(curl) != CURLE_OK) ++failures;
        curl_slist_free_all(headers);
    }
    curl_easy_cleanup(curl);
    auto context = screenBitmap();
    if (context) drawBareFrame(*context);
    return failures == 0 ? 0 : 1;
}

int runEmptyWindow()
{
    auto window = UIView::make<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(UIViewController::make<UIViewController>());
    window->makeKeyAndVisible();
    UIView::runLayoutPass();
    benchmark::DoNotOptimize(drawScreen());
    return 0;
}

void registerProcessBenchmarks()
{
    for (auto* b : {add("Launch", launch), add("LaunchFloor", launchFloor),
                    add("MemoryAfter3Pages", [](benchmark::State& state) { memoryAfterPages(state, 3); }),
                    add("MemoryAfter10Pages", [](benchmark::State& state) { memoryAfterPages(state, 10); }),
                    add("MemoryEmptyWindow", memoryEmptyWindow),
                    add("ArticleCycles1", [](benchmark::State& state) { articleCycles(state, 1); }),
                    add("ArticleCycles20", [](benchmark::State& state) { articleCycles(state, 20); })})
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runOnce() ? 1 : 3);
    add("ArticleOpenFloor", articleOpenFloor)->Unit(benchmark::kMillisecond);
}

}  // namespace nw::bench
