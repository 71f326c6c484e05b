#include "app/shell/headless_runner.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <thread>

#include "app/shell/kit_answers.hpp"
#include "app/shell/screen_texts.hpp"
#include "app/shell/script.hpp"
#include "app/shell/step_measure.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/work_in_flight.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/device/incoming_url.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/quick_png.hpp"
#include "platform/net/http.hpp"
#include "platform/net/network_gate.hpp"
#include "platform/net/tcp_socket.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen_host.hpp"
#include "platform/ui/view.hpp"
#include "platform/vendor/push_service.hpp"

namespace nw::shell {

namespace fs = std::filesystem;

namespace {

// How long a step may wait for the network, in real seconds.
constexpr double kSettleLimit = 10.0;
// After "live drop": the longest the live push connection waits on the clock before it connects
// again, and the real time a connection under way may take before the clock is moved on to it.
constexpr double kLongestReconnectWait = 30.0;
constexpr auto kConnectGrace = std::chrono::milliseconds(300);
// How much of each text a failed `expect` quotes.
constexpr std::size_t kQuotedBytes = 60;

// The start of `text` in at most `bytes` bytes, ending before a character that would not fit:
// a cut never falls inside a character's bytes.
std::string quotedStart(const std::string& text, std::size_t bytes)
{
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

// The transport of a headless run: the real one, counting what is in flight so that the runner
// knows when the network has answered. A completion counts as landed once it has run on main.
class CountingTransport final : public HttpTransport {
public:
    explicit CountingTransport(std::shared_ptr<HttpTransport> inner) : inner_(std::move(inner)) {}

    HttpResult send(const HttpRequest& request) override
    {
        ++inFlight_;
        record(request);
        HttpResult result = inner_->send(request);
        landed();
        return result;
    }

    std::shared_ptr<HttpTask> start(HttpRequest request, HttpCompletion completion) override
    {
        ++inFlight_;
        record(request);
        return inner_->start(std::move(request), [this, completion = std::move(completion)](HttpResult result) {
            if (completion) completion(std::move(result));
            landed();
        });
    }

    int inFlight() const { return inFlight_; }

    // While recording, every request sent is kept (method, address, content type, body), so that
    // a measured step's traffic can be sent again.
    void startRecording()
    {
        std::lock_guard lock(mutex_);
        recording_ = true;
        recorded_ = Json::array();
    }
    Json stopRecording()
    {
        std::lock_guard lock(mutex_);
        recording_ = false;
        return std::exchange(recorded_, Json::array());
    }

    // Waits until something lands or is posted to main, at most `seconds`.
    void waitForChange(double seconds)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return signalled_; });
        signalled_ = false;
    }

    void signal()
    {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        changed_.notify_all();
    }

private:
    void record(const HttpRequest& request)
    {
        std::lock_guard lock(mutex_);
        if (!recording_) return;
        recorded_.push_back({{"method", request.method},
                             {"url", request.url},
                             {"contentType", request.header("Content-Type")},
                             {"body", request.body}});
    }

    void landed()
    {
        --inFlight_;
        signal();
    }

    std::shared_ptr<HttpTransport> inner_;
    std::atomic<int> inFlight_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
    bool recording_ = false;
    Json recorded_ = Json::array();
};

// The host of a headless run: it shows nothing, keeps the last picture and has no events.
class HeadlessHost final : public ScreenHost {
public:
    void present(const std::shared_ptr<UIImage>& frame) override { last = frame; }
    bool waitForEvents(double, ScreenInput&) override { return true; }
    void wake() override {}
    std::shared_ptr<UIImage> last;
};

std::optional<std::string> readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HeadlessRun {
public:
    HeadlessRun(const Options& options, DelegateMaker makeDelegate)
        : options_(options), makeDelegate_(std::move(makeDelegate))
    {
    }

    int run();

private:
    // Fails the run at a line: "FILE:LINE: why".
    int fail(int line, const std::string& why)
    {
        std::cerr << describe(script_.file, ScriptError{line, why}) << "\n";
        finish(false);
        return 1;
    }
    // Serves the main queue until it is empty and nothing is in flight; false after the limit.
    bool settle();
    // Moves the clock on, firing each timed entry at its own time and settling in between.
    bool advance(double seconds);
    std::optional<std::string> perform(const ScriptStep& step, std::size_t index);
    // Posts to one of the stand-in's control routes; its answer lands in `answer` when asked.
    std::optional<std::string> control(const std::string& pathAndQuery, const std::string& body,
                                       std::string* answer = nullptr);
    // Makes the stand-in push (or drop its push clients) and waits until each of the app's
    // listening connections it reached has had its read or disconnect served: the push arrives on
    // another thread, out of the settling's sight. The stand-in's count may include clients of
    // other processes, so the wait is for no more than the app's own readers.
    std::optional<std::string> pushLive(const std::string& text);
    [[noreturn]] void relaunch(std::size_t nextStep);
    void finish(bool printShots);

    Options options_;
    DelegateMaker makeDelegate_;
    Script script_;
    fs::path home_;
    bool ownsHome_ = false;
    std::string network_ = "wifi";
    std::vector<std::string> shots_;
    std::shared_ptr<CountingTransport> transport_;
    HeadlessHost host_;
    std::unique_ptr<ScreenInput> input_;
    std::optional<StepMeasure> measure_;
    bool drewFrame_ = false;
};

bool HeadlessRun::settle()
{
    auto& loop = RunLoop::main();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleLimit);
    for (;;) {
        loop.runUntilIdle();
        if (transport_->inFlight() == 0 && workInFlight() == 0 && !loop.hasQueuedTurns()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        transport_->waitForChange(0.05);
    }
}

bool HeadlessRun::advance(double seconds)
{
    auto& loop = RunLoop::main();
    const double target = loop.now() + seconds;
    // A guard against work that keeps scheduling itself at the same instant.
    for (long turns = 0; turns < 10'000'000; ++turns) {
        if (!settle()) return false;
        auto next = loop.nextFireTime();
        if (!next || *next > target) break;
        loop.advance(std::max(0.0, *next - loop.now()));
    }
    loop.advance(std::max(0.0, target - loop.now()));
    return settle();
}

std::optional<std::string> HeadlessRun::control(const std::string& pathAndQuery, const std::string& body,
                                                std::string* answer)
{
    if (options_.api.empty()) return std::string("needs the stand-in: run with --api URL");
    std::string root = options_.api;
    while (!root.empty() && root.back() == '/') root.pop_back();
    HttpRequest request;
    request.method = "POST";
    request.url = root + pathAndQuery;
    request.body = body;
    request.timeout = kSettleLimit;
    request.handleCookies = false;
    request.setHeader("Content-Type", "application/json; charset=utf-8");
    HttpResult result = transport_->send(request);
    if (!result.response) return "the stand-in did not answer: " + (result.error ? result.error->description : "");
    if (!result.response->isSuccess()) return "the stand-in refused: " + result.response->body;
    if (answer) *answer = result.response->body;
    return std::nullopt;
}

std::optional<std::string> HeadlessRun::pushLive(const std::string& text)
{
    const std::uint64_t before = TcpSocket::deliveredEvents();
    const std::uint64_t readers = TcpSocket::readingConnections();
    std::string answer;
    if (auto error = text == "drop" ? control("/_standin/push/drop", "", &answer)
                                    : control("/_standin/push", text, &answer)) {
        return error;
    }
    Json reply = NSJSONSerialization::JSONObjectWithData(answer).value_or(Json());
    const std::uint64_t clients =
        std::min(readers, reply.is_object() ? reply.value("clients", std::uint64_t{0}) : std::uint64_t{0});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleLimit);
    for (;;) {
        if (!settle()) return std::string("the network did not answer within 10 s");
        if (TcpSocket::deliveredEvents() >= before + clients) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::string("the push socket did not deliver within 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (text != "drop" || clients == 0) return std::nullopt;
    // The app connects again, at once or after its wait on the clock: the step ends once it reads
    // again and the server holds the new connections, so that the next line's push reaches them.
    // While the app only waits, the clock moves on to its next timer (30 s at most, the longest wait).
    // A connection under way on loopback is up within milliseconds; one that is not after a while
    // of real time is one that waits on the clock.
    auto& loop = RunLoop::main();
    const double latest = loop.now() + kLongestReconnectWait;
    auto quietSince = std::chrono::steady_clock::now();
    for (;;) {
        if (!settle()) return std::string("the network did not answer within 10 s");
        const auto now = std::chrono::steady_clock::now();
        if (TcpSocket::readingConnections() >= readers) {
            if (auto error = control("/_standin/push/clients", "", &answer)) return error;
            reply = NSJSONSerialization::JSONObjectWithData(answer).value_or(Json());
            if (reply.is_object() && reply.value("clients", std::uint64_t{0}) >= readers) return std::nullopt;
        } else if (auto next = loop.nextFireTime(); next && *next <= latest && now - quietSince > kConnectGrace) {
            if (!advance(std::max(0.0, *next - loop.now())))
                return std::string("the network did not answer within 10 s");
            quietSince = std::chrono::steady_clock::now();
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::string("the live push socket was not connected again within 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<std::string> HeadlessRun::perform(const ScriptStep& step, std::size_t index)
{
    auto point = [&](std::size_t i) { return CGPoint{step.numbers[i], step.numbers[i + 1]}; };
    const std::string& word = step.word;
    if (word == "tap") {
        input_->fingerDown(point(0));
        input_->fingerUp(point(0));
    } else if (word == "press") {
        input_->fingerDown(point(0));
        if (!advance(step.numbers[2])) return std::string("the network did not answer within 10 s");
        input_->fingerUp(point(0));
    } else if (word == "drag") {
        CGPoint from = point(0), to = point(2);
        double seconds = step.numbers[4];
        int steps = std::max(2, static_cast<int>(std::ceil(seconds * 60)));
        input_->fingerDown(from);
        for (int i = 1; i <= steps; ++i) {
            // Inside a measure every move is a frame, drawn as the window draws it.
            if (measure_) measure_->startFrame();
            if (!advance(seconds / steps)) return std::string("the network did not answer within 10 s");
            input_->fingerMove({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
            if (measure_) {
                UIView::runLayoutPass();
                RunLoop::main().runUntilIdle();
                drawScreen();
                measure_->endFrame();
            }
        }
        input_->fingerUp(to);
    } else if (word == "type") {
        if (!input_->typeText(step.text, true)) return std::string("no text input has the keyboard");
    } else if (word == "key") {
        if (!input_->pressKey(step.text == "return" ? ScreenKey::Return : ScreenKey::Backspace)) {
            return std::string("no text input has the keyboard");
        }
    } else if (word == "shake") {
        input_->shake();
    } else if (word == "wait") {
        if (!advance(step.numbers[0])) return std::string("the network did not answer within 10 s");
    } else if (word == "idle") {
        // Every step ends settled; idle says so in the script.
    } else if (word == "shot") {
        UIView::runLayoutPass();
        RunLoop::main().runUntilIdle();
        // The last shot is written: letting it go lets this frame draw into the same bitmap
        // instead of a new one (a screenful of fresh pages per shot).
        host_.last.reset();
        host_.present(screenshot());
        fs::path file = fs::path(options_.shots) / (step.text + ".png");
        if (!nw::writeQuickPNG(host_.last, file)) return "cannot write " + file.string();
        shots_.push_back(file.string());
    } else if (word == "expect") {
        UIView::runLayoutPass();
        RunLoop::main().runUntilIdle();
        if (!screenShows(step.text)) {
            std::string shown;
            for (const auto& text : visibleTexts()) {
                if (shown.size() > 300) break;
                shown += (shown.empty() ? "" : " | ") + quotedStart(text, kQuotedBytes);
            }
            return "\"" + step.text + "\" is not on screen (it shows: " + (shown.empty() ? "no text" : shown) + ")";
        }
    } else if (word == "open") {
        IncomingURL::deliver(step.text, "");
    } else if (word == "push") {
        PushStandIn::deliverNotification(step.json);
    } else if (word == "network") {
        network_ = step.text;
        NetworkMonitor::shared().simulate(conditionsNamed(network_));
    } else if (word == "measure") {
        if (measure_) return "the measure " + measure_->name() + " has not ended";
        // The window has drawn frames before the reader's tap: the screen's bitmap is there.
        if (!drewFrame_) {
            UIView::runLayoutPass();
            RunLoop::main().runUntilIdle();
            drawScreen();
            drewFrame_ = true;
        }
        transport_->startRecording();
        measure_.emplace(step.text);
    } else if (word == "drawn") {
        if (!measure_) return std::string("drawn ends a measure, and none is under way");
        UIView::runLayoutPass();
        RunLoop::main().runUntilIdle();
        drawScreen();
        Json figures = measure_->finish();
        measure_.reset();
        figures["requests"] = transport_->stopRecording();
        figures.update(visibleContent());
        std::ofstream out(options_.measures, std::ios::app);
        out << figures.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
        if (!out) return "cannot write " + options_.measures;
    } else if (word == "relaunch") {
        if (measure_) return "the measure " + measure_->name() + " has not ended";
        relaunch(index + 1);
    } else if (word == "answer") {
        fs::path file = script_.resolve(step.words[0]);
        auto body = readText(file);
        if (!body) return "cannot read " + file.string();
        if (!NSJSONSerialization::JSONObjectWithData(*body)) return file.string() + " is no JSON";
        std::string call = step.text, api;
        if (auto colon = call.find(':'); colon != std::string::npos) {
            api = call.substr(0, colon);
            call = call.substr(colon + 1);
        }
        std::string query = "/_standin/answer?Method=" + percentEncode(call) + (api.empty() ? "" : "&api=" + api);
        if (auto error = control(query, *body)) return error;
    } else if (word == "live") {
        if (auto error = pushLive(step.text)) return error;
    } else if (word == "kit") {
        if (auto error = giveKitAnswer(step.text, step.words, script_)) return error;
    } else if (word == "screen" || word == "present") {
        // "{{base}}" in the arguments names the stand-in, as in its own pages; "{{outside}}" the
        // same stand-in by another name ("localhost" for its loopback address), which is none of
        // the app's own origins.
        std::string root = options_.api;
        while (!root.empty() && root.back() == '/') root.pop_back();
        const std::string outside = stringByReplacingOccurrencesOfString(root, "://127.0.0.1:", "://localhost:");
        const std::string filled = stringByReplacingOccurrencesOfString(
            stringByReplacingOccurrencesOfString(step.json.dump(), "{{base}}", root), "{{outside}}", outside);
        auto arguments = NSJSONSerialization::JSONObjectWithData(filled);
        auto screen = ScreenRegistry::make(step.text, arguments ? *arguments : step.json);
        if (!screen) return "no screen is registered as " + step.text;
        if (!showScreen(screen, word == "present")) return std::string("there is no window to show the screen in");
    }
    if (!settle()) return std::string("the network did not answer within 10 s");
    return std::nullopt;
}

void HeadlessRun::relaunch(std::size_t nextStep)
{
    endApp();
    settle();
    Json state = {{"step", nextStep},
                  {"clock", RunLoop::main().now()},
                  {"network", network_},
                  {"shots", shots_},
                  {"ownsHome", ownsHome_}};
    std::vector<std::string> args = {"nearwell", "--headless", "--script", options_.script, "--profile",
                                     options_.profileName, "--home", home_.string(), "--resume", state.dump()};
    if (!options_.shots.empty()) args.insert(args.end(), {"--shots", options_.shots});
    if (!options_.api.empty()) args.insert(args.end(), {"--api", options_.api});
    if (!options_.push.empty()) args.insert(args.end(), {"--push", options_.push});
    if (!options_.measures.empty()) args.insert(args.end(), {"--measures", options_.measures});
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::cout.flush();
    std::cerr.flush();
    ::execv("/proc/self/exe", argv.data());
    std::perror("nearwell: cannot start again");
    std::_Exit(1);
}

void HeadlessRun::finish(bool printShots)
{
    input_.reset();
    if (printShots) {
        for (const auto& shot : shots_) std::cout << shot << "\n";
    }
    if (ownsHome_) {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
}

int HeadlessRun::run()
{
    script_.file = options_.script;
    auto text = readText(script_.file);
    if (!text) {
        std::cerr << script_.file.string() << ":0: cannot read the script\n";
        return 1;
    }
    if (auto error = parseScript(*text, script_)) {
        std::cerr << describe(script_.file, *error) << "\n";
        return 1;
    }
    // The shots' folder must be there before the run starts.
    for (const auto& step : script_.steps) {
        if (step.word != "shot") continue;
        std::error_code error;
        if (options_.shots.empty()) {
            std::cerr << describe(script_.file, {step.line, "a shot needs --shots DIR"}) << "\n";
            return 1;
        }
        if (!fs::is_directory(options_.shots, error)) {
            std::cerr << describe(script_.file, {step.line, "the shots folder " + options_.shots + " does not exist"}) << "\n";
            return 1;
        }
        break;
    }

    for (const auto& step : script_.steps) {
        if (step.word == "measure" && options_.measures.empty()) {
            std::cerr << describe(script_.file, {step.line, "a measure needs --measures FILE"}) << "\n";
            return 1;
        }
    }

    // ---- the process: home, clock, background work, network
    const Json& resume = options_.resume;
    std::size_t first = 0;
    double clock = kHeadlessEpoch;
    if (resume.is_object()) {
        first = resume.value("step", std::size_t{0});
        clock = resume.value("clock", kHeadlessEpoch);
        network_ = resume.value("network", std::string("wifi"));
        shots_ = resume.value("shots", std::vector<std::string>{});
        ownsHome_ = resume.value("ownsHome", false);
    }
    if (!options_.home.empty()) {
        home_ = fs::absolute(options_.home);
    } else {
        std::string pattern = (fs::temp_directory_path() / "nearwell-home-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::cerr << "nearwell: cannot make a home folder\n";
            return 1;
        }
        home_ = pattern;
        ownsHome_ = true;
    }
    if (!options_.network.empty() && !resume.is_object()) network_ = options_.network;

    auto& loop = RunLoop::main();
    loop.bindToCurrentThread();
    loop.useVirtualClock(clock);
    setBackgroundExecutor(std::make_shared<InlineExecutor>());
    setDeviceTimeZone("Asia/Shanghai");
    setDeviceLocale("zh_CN");
    // The run fixes the network conditions: with the network off, requests fail as on a phone.
    transport_ = std::make_shared<CountingTransport>(makeNetworkGatedTransport(makeCurlTransport()));
    setHttpTransport(transport_);
    loop.setWakeHandler([transport = transport_] { transport->signal(); });
    NetworkMonitor::shared().simulate(conditionsNamed(network_));
    prepareProcess(home_, options_.profile);
    input_ = std::make_unique<ScreenInput>();

    launchApp(makeDelegate_);
    if (!settle()) {
        int line = first < script_.steps.size() ? script_.steps[first].line : 0;
        return fail(line, "the network did not answer within 10 s of the launch");
    }
    for (std::size_t i = first; i < script_.steps.size(); ++i) {
        if (auto why = perform(script_.steps[i], i)) return fail(script_.steps[i].line, *why);
    }
    endApp();
    settle();
    loop.setWakeHandler({});
    finish(true);
    return 0;
}

}  // namespace

int runHeadless(const Options& options, const DelegateMaker& makeDelegate)
{
    HeadlessRun run(options, makeDelegate);
    return run.run();
}

}  // namespace nw::shell
