#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image_cache.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/window.hpp"
#include "platform/web/page_layout.hpp"
#include "platform/web/script_engine.hpp"
#include "tests/platform/web/web_test_support.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Asked = RecordingDelegate::Asked;

std::vector<std::pair<std::string, UIWebViewNavigationType>> asked(const RecordingDelegate& delegate)
{
    std::vector<std::pair<std::string, UIWebViewNavigationType>> out;
    for (const auto& entry : delegate.asked) out.emplace_back(entry.url, entry.type);
    return out;
}

TEST_F(WebTest, EveryKindOfNavigationAsksTheDelegateFirst)
{
    open("http://paper.test/a.html",
         "<html><body><a id='next' href='b.html'>next</a>"
         "<form id='f' action='/search' method='get'><input name='q' value='雪 山'><input id='go' type='submit'></form>"
         "</body></html>");
    transport().onURL("http://paper.test/b.html", ScriptedTransport::Reply::text("<p>b</p>", "text/html"));
    transport().onURL("http://paper.test/search?q=%E9%9B%AA%20%E5%B1%B1", ScriptedTransport::Reply::text("<p>s</p>", "text/html"));
    transport().onURL("http://paper.test/c.html", ScriptedTransport::Reply::text("<p>c</p>", "text/html"));
    transport().onURL("http://paper.test/d.html", ScriptedTransport::Reply::text("<p>d</p>", "text/html"));

    ASSERT_TRUE(webView->clickElement(webView->document()->elementById("next")));
    pump();
    webView->goBack();
    pump();
    ASSERT_TRUE(webView->clickElement(webView->document()->elementById("go")));
    pump();
    webView->reload();
    pump();
    js("location.href = 'c.html'");
    pump();
    js("var f = document.createElement('iframe'); document.body.appendChild(f); f.src = 'tqvb:frame';");
    pump();
    js("setTimeout(function () { location.replace('d.html'); }, 100)");
    advance(0.2);
    pump();

    std::vector<std::pair<std::string, UIWebViewNavigationType>> expected{
        {"http://paper.test/a.html", UIWebViewNavigationTypeOther},
        {"http://paper.test/b.html", UIWebViewNavigationTypeLinkClicked},
        {"http://paper.test/a.html", UIWebViewNavigationTypeBackForward},
        {"http://paper.test/search?q=%E9%9B%AA%20%E5%B1%B1", UIWebViewNavigationTypeFormSubmitted},
        {"http://paper.test/search?q=%E9%9B%AA%20%E5%B1%B1", UIWebViewNavigationTypeReload},
        {"http://paper.test/c.html", UIWebViewNavigationTypeOther},
        {"tqvb:frame", UIWebViewNavigationTypeOther},
        {"http://paper.test/d.html", UIWebViewNavigationTypeOther},
    };
    EXPECT_EQ(asked(*delegate), expected);
    // The delegate can tell what the page started (a link, a form, a script, a frame, on a timer
    // too) from what the client asked for (a load, back, reload); outside the call it reads false.
    std::vector<bool> startedByPage;
    for (const auto& entry : delegate->asked) startedByPage.push_back(entry.startedByPage);
    EXPECT_EQ(startedByPage, (std::vector<bool>{false, true, false, true, false, true, true, true}));
    EXPECT_FALSE(webView->navigationStartedByPage());
    // The frame loads nothing and the page stays.
    EXPECT_EQ(webView->request()->URL().absoluteString(), "http://paper.test/d.html");
    EXPECT_EQ(std::count(delegate->events.begin(), delegate->events.end(), "finish"), 7);
}

TEST_F(WebTest, ARefusedNavigationLoadsNothing)
{
    open("http://paper.test/a.html", "<title>A</title><a id='l' href='http://paper.test/x'>x</a>");
    delegate->refuse = {"http://paper.test/x", "http://paper.test/y"};
    transport().clearRecord();
    delegate->events.clear();

    // Each on a turn of its own: a later navigation replaces one that has not started.
    webView->clickElement(webView->document()->elementById("l"));
    pump();
    js("location.href = 'http://paper.test/y'");
    pump();
    webView->loadRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString("http://paper.test/y")));
    pump();

    EXPECT_EQ(delegate->asked.size(), 4u);
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_EQ(js("document.title"), "A");
}

// Which navigation runs when the page and the client both ask. The client's load wins: it drops a
// navigation the page asked for before it, and what the page asks for after it (in the same turn,
// or from a timer while the client's page loads) is dropped, until that load is over. A page's
// address that is refused at once (a script, a file) replaces nothing.
TEST_F(WebTest, TheClientsLoadWinsOverThePagesNavigations)
{
    for (const char* page : {"b", "c", "d", "e"})
        transport().onURL(std::string("http://paper.test/") + page + ".html",
                          ScriptedTransport::Reply::text("<p>x</p>", "text/html"));
    ScriptedTransport::Reply slow = ScriptedTransport::Reply::text("<p>slow</p>", "text/html");
    slow.latency = 1;
    transport().onURL("http://paper.test/slow.html", slow);
    auto load = [&](const char* page) {
        webView->loadRequest(
            NSURLRequest::requestWithURL(*NSURL::URLWithString(std::string("http://paper.test/") + page)));
    };
    const struct {
        const char* name;
        std::function<void()> ask;
        std::vector<std::string> asked;  // of the delegate, in order
    } cases[] = {
        {"a client load drops a waiting page navigation",
         [&] {
             js("location.href = 'b.html'");
             load("c.html");
         },
         {"c"}},
        {"a page cannot cancel a client load, nor replace its page",
         [&] {
             load("c.html");
             js("location.href = 'b.html'");
         },
         {"c"}},
        {"nor from a timer while the client's page loads",
         [&] {
             load("slow.html");
             js("setTimeout(function () { location.href = 'b.html'; }, 500)");
         },
         {"slow"}},
        {"a refused script address cannot cancel a good one",
         [&] { js("location.href = 'd.html'; location.href = 'javascript:document.title = 1'"); },
         {"d"}},
        {"nor a refused file address",
         [&] { js("location.href = 'd.html'; location.href = 'file:///etc/hosts'"); },
         {"d"}},
        {"a client load refused, the page navigates again",
         [&] {
             delegate->refuse = {"http://paper.test/x"};
             load("x.html");
             pump();
             js("location.href = 'e.html'");
         },
         {"x", "e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->refuse.clear();
        open("http://paper.test/a.html", "<title>A</title><p>a</p>");
        delegate->asked.clear();
        c.ask();
        advance(1.5);
        pump();
        std::vector<std::string> expected;
        for (const auto& page : c.asked) expected.push_back("http://paper.test/" + page + ".html");
        std::vector<std::string> seen;
        for (const auto& entry : delegate->asked) seen.push_back(entry.url);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(webView->request()->URL().absoluteString(), expected.back()) << "the page shown";
    }
}

// The image-tap script the app runs after each load: a tap on a picture then reaches the delegate
// as a navigation to the custom scheme followed by the picture's full address.
TEST_F(WebTest, ImageTapScriptSendsTheCustomSchemeWithTheFullAddress)
{
    open("http://paper.test/news/1.html", "<body><p>text</p><img id='pic' src='../img/a%201.jpg' width='100' height='50'></body>");
    js("var imgArray = document.getElementsByTagName('img');for(var i = 0; i < imgArray.length; i++){var img = "
       "imgArray[i];img.onclick=function(){var url='wuvprotocol:'+this.src;document.location = url;}}");
    delegate->asked.clear();
    delegate->events.clear();

    ASSERT_TRUE(webView->clickElement(webView->document()->elementById("pic")));
    pump();

    ASSERT_EQ(delegate->asked.size(), 1u);
    EXPECT_EQ(delegate->asked[0].url, "wuvprotocol:http://paper.test/img/a%201.jpg");
    EXPECT_EQ(delegate->asked[0].type, UIWebViewNavigationTypeOther);
    // Let through, a custom scheme loads nothing: the page stays and the load fails.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"fail " + std::to_string(UIWebView::kUnsupportedURL)}));
    EXPECT_EQ(webView->request()->URL().absoluteString(), "http://paper.test/news/1.html");
}

TEST_F(WebTest, PageContentCannotRunScriptAddressesOrOpenFiles)
{
    open("http://paper.test/a.html",
         "<a id='s' href='javascript:document.title=\"hacked\"'>s</a><a id='f' href='file:///etc/passwd'>f</a>"
         "<a id='o' href='objc://book/12'>o</a>");
    delegate->asked.clear();
    for (const char* id : {"s", "f", "o"}) webView->clickElement(webView->document()->elementById(id));
    js("location.href = 'javascript:document.title=1'");
    pump();

    ASSERT_EQ(delegate->asked.size(), 1u);
    EXPECT_EQ(delegate->asked[0].url, "objc://book/12");
    EXPECT_EQ(delegate->asked[0].type, UIWebViewNavigationTypeLinkClicked);
    EXPECT_EQ(js("document.title"), "");
}

TEST_F(WebTest, InlineScriptsRunAfterTheDocumentIsIn)
{
    open("http://paper.test/a.html",
         "<html><head><title>Before</title><script>document.title = document.getElementById('x').innerHTML + '-分享';"
         "</script></head><body><div id='x'>新闻<b>一</b></div></body></html>");
    EXPECT_EQ(js("document.title"), "新闻<b>一</b>-分享");
    EXPECT_EQ(webView->document()->title(), "新闻<b>一</b>-分享");
    EXPECT_EQ(js("document.getElementsByTagName('html')[0].innerHTML"),
              "<head><title>新闻&lt;b&gt;一&lt;/b&gt;-分享</title><script>document.title = "
              "document.getElementById('x').innerHTML + '-分享';</script></head><body><div id=\"x\">新闻<b>一</b></div></body>");
    EXPECT_EQ(js("1 + 1"), "2");
    EXPECT_EQ(js("document.body"), "");
    EXPECT_EQ(js("undefined"), "");
}

TEST_F(WebTest, WithPageScriptsOffThePageRunsNothingButTheClientsScriptsDo)
{
    // Guards pages written by members: with the switch off, none of their scripts may change the
    // page, navigate or start timers.
    webView->pageScriptsEnabled = false;
    show("<title>Before</title><script>document.title = 'changed'; location.href = 'http://other.test/';"
         "setTimeout(function () { document.title = 'later'; }, 100);</script><p id='x'>文字</p>");
    advance(1);
    EXPECT_EQ(webView->document()->title(), "Before");
    ASSERT_EQ(delegate->asked.size(), 1u) << "only the client's own load";
    EXPECT_EQ(js("document.getElementById('x').innerHTML + document.title"), "文字Before");
    webView->pageScriptsEnabled = true;
    show("<title>Before</title><script>document.title = 'changed';</script>");
    EXPECT_EQ(webView->document()->title(), "changed") << "read at each load";
}

TEST_F(WebTest, APageWithoutScriptsHasNoEngineUntilAScriptRunsInIt)
{
    UIWebView::setScriptOriginAllowList({"paper.test"});
    open("http://paper.test/body.html", "<title>正文</title><p id='x' onclick=\"document.title = 'tapped'\">文字</p>");
    EXPECT_FALSE(webView->hasScriptEngine());
    // A function set before the engine exists is there once it is made.
    std::vector<std::string> calls;
    webView->javaScriptContext()->setFunction("share", [&](const JSArguments& args) { calls.push_back(args.text(0)); });
    EXPECT_FALSE(webView->hasScriptEngine());
    ASSERT_TRUE(webView->clickElement(webView->document()->elementById("x")));
    EXPECT_TRUE(webView->hasScriptEngine());
    EXPECT_EQ(js("share('微信'); document.title"), "tapped");
    manualBackground().runAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"微信"}));

    // The next page starts without one again; the client's own script makes it.
    show("<p>二</p>");
    EXPECT_FALSE(webView->hasScriptEngine());
    EXPECT_EQ(js("document.getElementsByTagName('p')[0].innerHTML"), "二");
    EXPECT_TRUE(webView->hasScriptEngine());
    show("<script>var made = 1;</script><p>三</p>");
    EXPECT_TRUE(webView->hasScriptEngine());
}

TEST_F(WebTest, NativeFunctionsReceiveConvertedArgumentsOffTheMainThread)
{
    UIWebView::setScriptOriginAllowList({"paper.test"});
    open("http://paper.test/mall.html", "<p>mall</p>");
    auto context = webView->javaScriptContext();
    ASSERT_TRUE(context);
    std::vector<JSArguments> calls;
    std::vector<bool> onMain;
    (*context)["gotoanywhere"] = [&](const JSArguments& args) {
        calls.push_back(args);
        onMain.push_back(RunLoop::main().isMainThread());
    };
    context->setFunction("ordergoods", [&](const JSArguments& args) { calls.push_back(args); });

    auto& background = manualBackground();
    js("gotoanywhere({id: '12', OrderItem: [{ProductID: 7}], price: 1.5, f: function(){}})");
    js("ordergoods('[{\"goodsid\":\"3\",\"quantity\":\"2\"}]', 'extra')");
    js("gotoanywhere()");
    // The calls returned to the page at once; their bodies wait on the script queue.
    EXPECT_TRUE(calls.empty());
    background.runAll();

    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].dictionary(0), (Json{{"id", "12"}, {"OrderItem", Json::array({{{"ProductID", 7}}})}, {"price", 1.5}}));
    EXPECT_EQ(calls[1].jsonText(0), Json::parse(R"([{"goodsid":"3","quantity":"2"}])"));
    EXPECT_EQ(calls[1].text(1), "extra");
    EXPECT_TRUE(calls[2][0].isUndefined());
    EXPECT_EQ(calls[2].text(0), "");
    EXPECT_TRUE(calls[2].dictionary(0).is_null());
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));  // the inline executor of the harness
}

TEST_F(WebTest, ArgumentConversions)
{
    UIWebView::setScriptOriginAllowList({"paper.test"});
    open("http://paper.test/pay.html", "");
    std::optional<JSArguments> got;
    webView->javaScriptContext()->setFunction("gotoorderpay", [&](const JSArguments& args) { got = args; });
    js("gotoorderpay(1, 'NO.8', 1234567.89, 'http://paper.test/done', 'ignored')");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->integer(0), 1);
    EXPECT_EQ(got->text(1), "NO.8");
    EXPECT_FLOAT_EQ(got->values()[2].toFloat(), 1234567.89f);
    EXPECT_EQ(got->text(3), "http://paper.test/done");
    js("gotoorderpay('3.9', null, [1, 'a'], {})");
    EXPECT_EQ(got->integer(0), 3);
    EXPECT_EQ(got->text(1), "");
    EXPECT_EQ(got->texts(2), (std::vector<std::string>{"1", "a"}));
    EXPECT_TRUE(got->dictionary(2).is_null());
    EXPECT_EQ(got->dictionary(3), Json::object());
    EXPECT_TRUE(got->jsonText(1).is_null());
    // Numbers past the 64-bit range stick at its ends; texts of JSON nested past any real
    // message read as nothing.
    js("gotoorderpay(3.3e30, -1e300, '" + std::string(600, '[') + std::string(600, ']') + "')");
    EXPECT_EQ(got->integer(0), INT64_MAX);
    EXPECT_EQ(got->integer(1), INT64_MIN);
    EXPECT_TRUE(got->jsonText(2).is_null());
}

TEST_F(WebTest, FunctionsDoNotExistOnPagesOffTheAllowList)
{
    UIWebView::setScriptOriginAllowList({"paper.test"});
    std::vector<std::string> errors;
    int calls = 0;
    auto install = [&] {
        auto context = webView->javaScriptContext();
        context->exceptionHandler = [&](JSContext&, const JSValue& error) { errors.push_back(error.toString()); };
        (*context)["gologin"] = [&](const JSArguments&) { ++calls; };
    };
    for (const char* url : {"http://evilpaper.test/", "http://paper.test.evil.example/", "http://www.paper.test/",
                            "http://paper.test:8080/", "https://paper.test:80/", "file:///tmp/x.html",
                            "file://paper.test/tmp/x.html"}) {
        SCOPED_TRACE(url);
        errors.clear();
        if (std::string(url).rfind("file:", 0) == 0) {
            webView->loadHTMLString("<p>x</p>", NSURL::URLWithString(url));
            pump();
        } else {
            open(url, "<p>x</p>");
        }
        install();
        EXPECT_EQ(js("typeof gologin"), "undefined");
        js("gologin('x')");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("ReferenceError"), std::string::npos);
    }
    // A bare host on the list is its http and https origins on their default ports.
    for (const char* url : {"http://PAPER.test/", "https://paper.test:443/"}) {
        open(url, "<p>x</p>");
        install();
        EXPECT_EQ(js("typeof gologin"), "function") << url;
        js("gologin('x')");
    }
    EXPECT_EQ(calls, 2);
    // A new load has a new context without the old functions.
    open("http://paper.test/2", "<p>y</p>");
    EXPECT_EQ(js("typeof gologin"), "undefined");
}

TEST_F(WebTest, ScriptErrorsReachTheExceptionHandler)
{
    show("<script>var x = ;</script><p>still shown</p>");
    auto context = webView->javaScriptContext();
    std::vector<std::string> errors;
    context->exceptionHandler = [&](JSContext&, const JSValue& error) { errors.push_back(error.toString()); };
    EXPECT_EQ(js("null.x"), "");
    js("document.getElementById('nothing').click()");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("TypeError"), std::string::npos);
    EXPECT_EQ(context->exception.toString(), errors[1]);
    EXPECT_EQ(webView->document()->bodyText(), "still shown");
}

TEST_F(WebTest, ARunawayScriptIsStoppedAndThePageGoesOn)
{
    setDefaultScriptStepBudget(4);
    std::vector<std::string> errors;
    webView->loadHTMLString("<title>t</title><script>for (;;) {}</script><p>x</p>", std::nullopt);
    pump();
    ASSERT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    webView->javaScriptContext()->exceptionHandler = [&](JSContext&, const JSValue& error) { errors.push_back(error.toString()); };

    EXPECT_EQ(js("while (true) { try { for (;;) {} } catch (e) {} }"), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("step budget"), std::string::npos);
    EXPECT_EQ(js("document.title"), "t");
    EXPECT_EQ(js("var s = 0; for (var i = 0; i < 1000; i++) s += i; s"), "499500");
}

// Before: a page script had a step budget only, counted in instructions, and a script that built
// a string of ten thousand rows with += held the main loop for 40 s under the sanitizers (each join
// copies the whole string: some 5 GB in all, in a few hundred thousand instructions, less than one
// block of steps). The time is also checked after every few megabytes the script allocates and
// every few hundred calls into the page; past its second the page's script (inline, a handler, a
// timer) is stopped with a console line, and the page goes on. The script clock here moves a
// quarter second at each look.
TEST_F(WebTest, APageScriptIsStoppedPastItsTimeBudget)
{
    setDefaultScriptStepBudget(2000);  // ten times the default: only the time stops these
    double now = 0;
    setScriptClock([&now] { return now += 0.25; });
    const std::string rows =
        "var s = ''; for (var i = 0; i < 10000; i++) s += '<li class=\"row\">第' + i + '条 一段文字一段文字</li>';";
    const struct {
        std::string script;
        const char* run;  // "load": an inline script; "tap": a click handler; "timer"
    } cases[] = {
        {"for (;;) {}", "load"},
        {rows, "load"},
        {"for (var i = 0; i < 20000; i++) document.getElementById('x');", "load"},
        {rows, "tap"},
        {rows, "timer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script + " " + c.run);
        LogCapture log;
        const std::string body = "function work() { " + c.script + " document.title = 'ran'; }";
        show("<title>t</title><script>" + body + (std::string(c.run) == "load" ? " work();" : "") +
             (std::string(c.run) == "timer" ? " setTimeout(work, 10);" : "") +
             "</script><p id='x' onclick='work()'>x</p>");
        if (std::string(c.run) == "tap") webView->clickElement(webView->document()->elementById("x"));
        advance(0.1);
        EXPECT_TRUE(log.contains("ran past its time budget"));
        EXPECT_TRUE(log.contains("RangeError: script stopped: it ran past its time budget"));
        EXPECT_EQ(js("document.title"), "t") << "stopped before its end; the page goes on";
    }
    // The client's own script has the step budget only; within its budget a page script runs on.
    EXPECT_EQ(js("for (var i = 0; i < 20000; i++) document.getElementById('x'); 'done'"), "done");
    show("<title>t</title><script>var s = ''; for (var i = 0; i < 500; i++) s += 'ab'; document.title = "
         "s.length;</script>");
    EXPECT_EQ(js("document.title"), "1000");
}

// Before: the time budget was asked only between the engine's instructions, and one built-in call
// ran to its end: a regexp's backtracking, a join or indexOf over {length: 1e8}, a long array's
// reverse(), JSON.parse of 50 MB (each minutes). Now the engine's own loops ask the same time check
// every few thousand rounds, and the call throws past the budget. The sizes here keep each call
// under a second or so without the check (and the sanitizer build's memory small); the script
// clock moves a quarter second at each look, so a call that never looks runs to its end and the
// handler after it sets the title. The data is made by the client's own evaluation (no time
// budget), the call is a tap's handler.
TEST_F(WebTest, EveryBuiltInLoopIsStoppedPastTheTimeBudget)
{
    setDefaultScriptStepBudget(2000);  // ten times the default: only the time stops these
    double now = 0;
    setScriptClock([&now] { return now += 0.25; });
    const std::string dense = "window.data = JSON.parse('[' + '0,'.repeat(100000) + '0]');";
    const std::string text = "window.data = 'ab'.repeat(300000);";
    const struct {
        std::string data;  // made before the tap
        std::string call;
    } cases[] = {
        {"", "/(a+)+b/.test('a'.repeat(22))"},
        {"", "Array.prototype.join.call({length: 3e6}, '')"},
        {"", "Array.prototype.indexOf.call({length: 3e6}, 1)"},
        {"", "Array.prototype.lastIndexOf.call({length: 3e6}, 1)"},
        {dense, "data.reverse()"},
        {"", "Array.prototype.reverse.call({length: 3e6})"},
        // The engine has no fill: a page brings its own, a script loop.
        {"",
         "(Array.prototype.fill || function (v) { for (var i = 0; i < this.length; i++) this[i] = v; return this; })"
         ".call({length: 3e6}, 0)"},
        {"", "Array.prototype.splice.call({length: 3e6}, 0, 1)"},
        {"", "Array.prototype.unshift.call({length: 3e6}, 1)"},
        {"", "Array.prototype.shift.call({length: 3e6})"},
        {"", "Array.prototype.slice.call({length: 3e6})"},
        {"", "Array.prototype.forEach.call({length: 3e6}, function () {})"},
        {"", "Array.prototype.map.call({length: 3e6}, function (v) { return v; })"},
        {"", "Array.prototype.reduce.call({length: 3e6, 0: 1}, function (a) { return a; })"},
        {"", "Array.prototype.sort.call({length: 300000})"},
        {dense, "[].concat(data)"},
        {dense, "Object.keys(data)"},
        {"window.data = '[' + '1,'.repeat(300000) + '1]';", "JSON.parse(data)"},
        {"window.data = ' '.repeat(3e6) + '1';", "JSON.parse(data)"},
        {"window.data = JSON.stringify('x'.repeat(3e6));", "JSON.parse(data)"},
        {dense, "JSON.stringify(data)"},
        {"window.data = 'x'.repeat(3e6);", "JSON.stringify(data)"},
        {"", "JSON.stringify(new Array(3e6))"},
        {text, "data.replace(/b/g, 'c')"},
        {text, "data.replace('x', 'y')"},
        {text, "data.split('b')"},
        {text, "data.split('')"},
        {text, "data.match(/a/g)"},
        {"", "Array.prototype.join.call({length: 300000}, 'ab')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        show("<title>t</title><script>function work() { " + c.call +
             "; document.title = 'ran'; }</script><p id='x' onclick='work()'>x</p>");
        if (!c.data.empty()) js(c.data);
        LogCapture log;
        webView->clickElement(webView->document()->elementById("x"));
        EXPECT_TRUE(log.contains("ran past its time budget"));
        EXPECT_TRUE(log.contains("RangeError"));
        EXPECT_EQ(js("document.title"), "t") << "stopped before its end";
        EXPECT_EQ(js("document.getElementById('x').textContent"), "x") << "the page goes on";
    }
}

// Before: the client's own evaluation had no time budget, and page code it reached ran to its end
// (the ad screen reads document.title: a getter building 30,000 rows held it 60 s). Page code
// reached from it, a getter or a toString, is held to the page's budget from the check that finds it
// running; the client's own work keeps the step budget alone. Here 3,000 rows (about a second in
// the engine without the check) and the clock moving a quarter second at each look.
TEST_F(WebTest, PageCodeReachedFromTheClientsEvaluationHasThePagesTimeBudget)
{
    setDefaultScriptStepBudget(2000);
    double now = 0;
    setScriptClock([&now] { return now += 0.25; });
    // A script building `count` rows into one string with +=.
    auto rowsOf = [](int count) {
        return "var s = ''; for (var i = 0; i < " + std::to_string(count) +
               "; i++) s += '<li class=\"row\">第' + i + '条 一段文字</li>';";
    };
    const std::string rows = rowsOf(3000);
    const struct {
        std::string page;
        std::string read;  // the client's evaluation
    } cases[] = {
        {"Object.defineProperty(document, 'title', { get: function () { " + rows + " return s; } });",
         "document.title"},
        {"window.getSelection = function () { return { toString: function () {"
         " return Array.prototype.join.call({length: 3e6}, 'x'); } }; };",
         "window.getSelection().toString()"},
        {"Object.defineProperty(document.body, 'offsetHeight', { get: function () {"
         " return JSON.parse('[' + new Array(300000).join('1,') + '1]').length; } });",
         "document.body.offsetHeight;"},
        // A page cannot pass its getter off as the client's code.
        {"function rows() { " + rows +
             " return s; }"
             " try { Object.defineProperty(rows, 'fileName', { value: 'nearwell:client' }); } catch (e) {}"
             " try { rows.fileName = 'nearwell:client'; } catch (e) {}"
             " Object.defineProperty(document, 'title', { get: rows });",
         "document.title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        show("<title>t</title><body><p id='x'>x</p><script>" + c.page + "</script></body>");
        std::vector<std::string> errors;
        webView->javaScriptContext()->exceptionHandler = [&](JSContext&, const JSValue& error) {
            errors.push_back(error.toString());
        };
        LogCapture log;
        EXPECT_EQ(js(c.read), "");
        EXPECT_TRUE(log.contains("ran past its time budget"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("RangeError: script stopped: it ran past its time budget"), std::string::npos);
        EXPECT_EQ(js("document.getElementById('x').textContent"), "x") << "the page goes on";
    }

    // The client's own work, however long, and after a call into the page, is not timed.
    show("<title>t</title><script>function quick() { return 2; }</script>");
    const std::string ownRows = rowsOf(1000);
    EXPECT_EQ(js(ownRows +
                 " Array.prototype.join.call({length: 1e6}, ''); JSON.parse('[' + '1,'.repeat(300000) + '1]');"
                 " quick() + ':' + (s.length > 0)"),
              "2:true");
    EXPECT_EQ(js("quick(); " + ownRows + " Array.prototype.indexOf.call({length: 1e6}, 1)"), "-1");
}

TEST_F(WebTest, TimersRunOnTheVirtualClock)
{
    show("<script>setTimeout(function () { document.title = 'later'; }, 1500); var n = 0;"
         "var id = setInterval(function () { if (++n == 3) clearInterval(id); }, 100);</script>");
    EXPECT_EQ(js("document.title"), "");
    advance(1.4);
    EXPECT_EQ(js("document.title + n"), "3");
    advance(0.1);
    EXPECT_EQ(js("document.title + ' ' + n"), "later 3");
    EXPECT_EQ(js("Date.now()"), std::to_string(static_cast<long long>(kTestEpoch * 1000) + 1500));
}

TEST_F(WebTest, HistoryBackForwardAndFailures)
{
    EXPECT_FALSE(webView->canGoBack());
    show("<title>one</title>");
    open("http://paper.test/two", "<title>two</title>");
    EXPECT_TRUE(webView->canGoBack());
    EXPECT_FALSE(webView->canGoForward());
    webView->goBack();
    pump();
    EXPECT_EQ(js("document.title"), "one");
    EXPECT_TRUE(webView->canGoForward());
    webView->goForward();
    pump();
    EXPECT_EQ(js("document.title"), "two");

    transport().onURL("http://paper.test/down", ScriptedTransport::Reply::failure(HttpError::CannotConnectToHost));
    delegate->events.clear();
    webView->loadRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString("http://paper.test/down")));
    pump();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail -1004"}));
    EXPECT_EQ(js("document.title"), "two");
    EXPECT_EQ(webView->request()->URL().absoluteString(), "http://paper.test/two");

    // Stopped: the reply that comes later is dropped.
    transport().onURL("http://paper.test/slow", ScriptedTransport::Reply::text("<title>slow</title>", "text/html"));
    transport().setHolding(true);
    delegate->events.clear();
    webView->loadRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString("http://paper.test/slow")));
    pump();
    EXPECT_TRUE(webView->isLoading());
    webView->stopLoading();
    transport().releaseAll();
    pump();
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start"}));
    EXPECT_EQ(js("document.title"), "two");
}

// A picture the page gives no size (and the client's provider none) is laid out at its own size
// once it is in; the load finishes, as a browser's load event, once such pictures came in or
// failed, or at the wait's limit, and one that comes later still lays the page out again.
TEST_F(WebTest, TheLoadWaitsForPicturesLaidOutAtTheirOwnSize)
{
    using Reply = ScriptedTransport::Reply;
    const std::string picture = UIImagePNGRepresentation(imageWithColor(UIColor::redColor(), {80, 40}));
    auto arriving = [&](double latency) {
        Reply reply = Reply::text(picture, "image/png");
        reply.latency = latency;
        return reply;
    };
    Reply missing = Reply::text("", "text/html", 404);
    missing.latency = 2;
    struct Case {
        const char* name;
        std::string attributes;
        Reply reply;
        bool provided;        // the client's size provider answers 30 x 30
        double finishedAt;    // virtual seconds after the page is in
        CGSize laidOut;       // at first, and in the end
        CGSize finally;
    };
    const Case cases[] = {
        {"arrives", "", arriving(2), false, 2, {0, 0}, {80, 40}},
        {"arrives, one side given", "width='40'", arriving(2), false, 2, {40, 40}, {40, 20}},
        {"fails", "", missing, false, 2, {0, 0}, {0, 0}},
        {"never answers", "", Reply::timeout(), false, UIWebView::kPictureWaitLimit, {0, 0}, {0, 0}},
        {"arrives after the limit", "", arriving(12), false, UIWebView::kPictureWaitLimit, {0, 0}, {80, 40}},
        {"sized by the page, never answers", "width='50' height='10'", Reply::timeout(), false, 0, {50, 10}, {50, 10}},
        {"sized by the provider, never answers", "", Reply::timeout(), true, 0, {30, 30}, {30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        webView = UIView::make<UIWebView>(CGRectMake(0, 0, 320, 480));
        delegate = std::make_shared<RecordingDelegate>();
        webView->setDelegate(delegate);
        if (c.provided) webView->imageSizeProvider = [](const std::string&) { return std::optional<CGSize>(CGSizeMake(30, 30)); };
        const std::string src = std::string("http://cdn.test/") + (c.provided ? "p" : "n") + std::to_string(&c - cases) + ".png";
        transport().onURL(src, c.reply);
        show("<body style='margin:0'><p>报料</p><img id='photo' src='" + src + "' " + c.attributes + "><p id='after'>东街</p></body>");
        auto frame = [&](const char* id) { return webView->pageLayout()->frameOf(*webView->document()->elementById(id)); };
        auto photo = [&] { return frame("photo").size; };
        EXPECT_EQ(photo(), c.laidOut);
        const CGFloat height = webView->sizeThatFits(CGSizeZero).height, after = frame("after").origin.y;
        if (c.finishedAt > 0) {
            EXPECT_EQ(delegate->events, (std::vector<std::string>{"start"}));
            EXPECT_TRUE(webView->isLoading());
            advance(c.finishedAt - 0.5);
            EXPECT_EQ(delegate->events, (std::vector<std::string>{"start"}));
            advance(0.5);
        }
        EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
        EXPECT_FALSE(webView->isLoading());
        advance(20);
        EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
        // The page was laid out again around the picture's own size.
        EXPECT_EQ(photo(), c.finally);
        const CGFloat grown = c.finally.height - c.laidOut.height;
        EXPECT_EQ(frame("after").origin.y, after + grown);
        EXPECT_EQ(webView->sizeThatFits(CGSizeZero).height, height + grown);
    }
}

// A picture is kept decoded at the size the page draws it (downloaded or from a file): a
// photograph in a small box keeps about the box's pixels with its own size in points unchanged,
// one laid out at its own size stays whole, and one the page later draws wider is decoded again
// at that size rather than drawn stretched.
TEST_F(WebTest, PicturesAreKeptAtTheSizeThePageDrawsThem)
{
    const std::string photograph = UIImagePNGRepresentation(imageWithColor(UIColor::blueColor(), {640, 480}));
    const auto file = scratch() / "photo.png";
    std::ofstream(file, std::ios::binary) << photograph;
    const CGFloat s = screenScale();
    struct Case {
        const char* name;
        bool fromFile;
        std::string attributes;
        CGSize laidOut;   // in the 320-point view, then in a 480-point one
        CGSize widened;
        int keptWide;     // pixels kept across, at each width
        int keptWider;
    };
    const Case cases[] = {
        {"downloaded, in a small box", false, "width='64' height='48'", {64, 48}, {64, 48}, int(64 * s), int(64 * s)},
        {"from a file, in a small box", true, "width='64' height='48'", {64, 48}, {64, 48}, int(64 * s), int(64 * s)},
        {"downloaded, at its own size", false, "", {640, 480}, {640, 480}, 640, 640},
        {"from a file, at its own size", true, "", {640, 480}, {640, 480}, 640, 640},
        {"downloaded, a share of the width", false, "width='10' style='width:50%;height:30px'", {160, 30}, {240, 30}, int(160 * s), int(240 * s)},
        {"from a file, a share of the width", true, "width='10' style='width:50%;height:30px'", {160, 30}, {240, 30}, int(160 * s), int(240 * s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImageCache::shared().reset();
        webView = UIView::make<UIWebView>(CGRectMake(0, 0, 320, 480));
        const std::string src = c.fromFile ? NSURL::fileURLWithPath(file.string()).absoluteString()
                                           : "http://cdn.test/photo" + std::to_string(&c - cases) + ".png";
        if (!c.fromFile) {
            ScriptedTransport::Reply reply = ScriptedTransport::Reply::text(photograph, "image/png");
            reply.latency = 1;
            transport().onURL(src, reply);
        }
        show("<body style='margin:0'><img id='photo' src='" + src + "' " + c.attributes + "></body>");
        advance(2);
        auto photo = [&] { return webView->pageLayout()->frameOf(*webView->document()->elementById("photo")).size; };
        auto kept = [&](CGSize drawn) { return DecodedImageCache::shared().cachedImage(src, drawn); };
        const bool whole = c.keptWide == 640;
        EXPECT_EQ(photo(), c.laidOut);
        auto image = kept(whole ? CGSizeZero : c.laidOut);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->CGImage()->width(), c.keptWide);
        EXPECT_EQ(image->size().width, 640);
        EXPECT_NEAR(image->size().height, 480, 0.5);

        webView->setFrame(CGRectMake(0, 0, 480, 480));
        pump();
        EXPECT_EQ(photo(), c.widened);
        image = kept(whole ? CGSizeZero : c.widened);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->CGImage()->width(), c.keptWider);
        EXPECT_EQ(image->size().width, 640);
    }
}

// A picture that comes in off the screen keeps its file's bytes and is decoded when it is first
// drawn: a long article's later pictures cost nothing until the reader scrolls to them. Without a
// window a picture is decoded as it comes in.
TEST_F(WebTest, PicturesOffTheScreenAreDecodedWhenFirstDrawn)
{
    const std::string photograph = UIImagePNGRepresentation(imageWithColor(UIColor::blueColor(), {640, 480}));
    const std::string top = "http://cdn.test/top.png", below = "http://cdn.test/below.png";
    for (const auto& src : {top, below}) transport().onURL(src, ScriptedTransport::Reply::text(photograph, "image/png"));
    const std::string page = "<body style='margin:0'><img src='" + top + "' width='160' height='2000'><img src='" + below +
                             "' width='160' height='120'></body>";
    auto kept = [](const std::string& src, CGSize drawn) { return DecodedImageCache::shared().cachedImage(src, drawn) != nullptr; };

    DecodedImageCache::shared().reset();
    show(page);
    EXPECT_TRUE(kept(below, {160, 120}));

    DecodedImageCache::shared().reset();
    auto window = UIView::make<UIWindow>(CGRectMake(0, 0, 320, 480));
    window->makeKeyAndVisible();
    webView = UIView::make<UIWebView>(CGRectMake(0, 0, 320, 480));
    window->addSubview(webView);
    show(page);
    EXPECT_TRUE(kept(top, {160, 2000}));
    EXPECT_FALSE(kept(below, {160, 120}));
    drawScreen();
    EXPECT_FALSE(kept(below, {160, 120}));
    webView->scrollView()->setContentOffset(CGPointMake(0, 1800));
    drawScreen();
    EXPECT_TRUE(kept(below, {160, 120}));
    UIWindow::resetAll();
}

TEST_F(WebTest, LoadsFilesOnlyWhenTheyExist)
{
    auto path = scratch() / "chapter 1.html";
    std::ofstream(path) << "<title>第一章</title><p>text</p>";
    webView->loadRequest(NSURLRequest::requestWithURL(NSURL::fileURLWithPath(path.string())));
    pump();
    EXPECT_EQ(js("document.title"), "第一章");
    webView->loadRequest(NSURLRequest::requestWithURL(NSURL::fileURLWithPath((scratch() / "none.html").string())));
    pump();
    EXPECT_EQ(delegate->events.back(), "fail " + std::to_string(UIWebView::kFileDoesNotExist));
}

TEST_F(WebTest, TelephoneAddressesGoToTheApplication)
{
    UIApplication::reset();
    auto phone = UIView::make<UIWebView>(CGRectZero);
    phone->loadRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString("tel:0571-88888888")));
    pump();
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs, (std::vector<std::string>{"tel:0571-88888888"}));
    UIApplication::reset();
}

TEST_F(WebTest, TheRegisteredAgentIsSentByWebViewsMadeAfterwards)
{
    open("http://paper.test/", "");
    std::string system = js("navigator.userAgent");
    EXPECT_EQ(system, UIWebView::systemUserAgent());
    EXPECT_EQ(transport().requests().back().header("User-Agent"), system);

    NSUserDefaults::standardUserDefaults().registerDefaults(Json{{"UserAgent", system + " DOVuza/3.0 Platform/__QJIOS__"}});
    EXPECT_EQ(js("navigator.userAgent"), system);  // made before the registration

    auto later = UIView::make<UIWebView>(CGRectMake(0, 0, 320, 480));
    later->loadRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString("http://paper.test/")));
    pump();
    EXPECT_EQ(later->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), system + " DOVuza/3.0 Platform/__QJIOS__");
    EXPECT_EQ(transport().requests().back().header("User-Agent"), system + " DOVuza/3.0 Platform/__QJIOS__");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().synchronize());
    std::ifstream saved(NSUserDefaults::standardFilePath());
    std::string content((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.find("DOVuza"), std::string::npos);
}

// A finger on a paragraph beside its short text (the empty end of its line) touches the
// paragraph, as in a browser: a page's "◀ 返回" line answers a tap anywhere across it. Between
// paragraphs and beside a picture nothing but the body is touched.
TEST_F(WebTest, ATapBesideAParagraphsTextTouchesTheParagraph)
{
    show("<body style='margin:8px'><p id='back' onclick=\"hit='back'\">◀ 返回</p>"
         "<p id='other' onclick=\"hit='other'\">第二行比较长的一段文字</p></body>");
    const PageLayout* layout = webView->pageLayout();
    ASSERT_TRUE(layout);
    CGRect back = CGRectZero;
    for (const auto& box : layout->boxes)
        if (box.kind == LayoutBox::Kind::Text && box.node && box.node->attributeValue("id") == "back") back = box.rect;
    ASSERT_GT(back.size.width, 0);
    const CGFloat middle = CGRectGetMidY(back);
    const struct {
        CGFloat x, y;
        const char* title;
    } taps[] = {
        {back.origin.x + 2, middle, "back"},
        {CGRectGetMaxX(back) + 40, middle, "back"},
        {300, middle, "back"},
        {2, middle, ""},
        {150, CGRectGetMaxY(back) + 2, ""},
    };
    for (const auto& tap : taps) {
        js("hit = ''");
        webView->tapAtPoint(CGPointMake(tap.x, tap.y));
        pump();
        EXPECT_EQ(js("hit"), tap.title) << tap.x << ", " << tap.y;
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
