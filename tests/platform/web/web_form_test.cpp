// Form controls as a member meets them: drawn in the page, focused by a tap and typed into with the
// keyboard, set by taps, picked from a sheet, read and set by the page's scripts, and sent with
// their form, only ever by the member's own action.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen_host.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/window.hpp"
#include "platform/web/select_sheet.hpp"
#include "tests/platform/web/web_test_support.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// A web view filling a window, driven through the screen as a finger and a keyboard would.
class WebFormTest : public WebTest {
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        window = UIView::make<UIWindow>(CGRectMake(0, 0, 320, 480));
        window->makeKeyAndVisible();
        window->addSubview(webView);
    }
    void TearDown() override
    {
        window.reset();
        WebTest::TearDown();
    }

    const LayoutBox* controlBox(const std::string& id)
    {
        auto node = webView->document()->elementById(id);
        for (const auto& box : webView->pageLayout()->boxes)
            if (box.kind == LayoutBox::Kind::Control && box.node == node) return &box;
        return nullptr;
    }
    // A tap in the middle of the element's control box (or of its frame, for other elements).
    void tap(const std::string& id)
    {
        CGPoint at{};
        if (const LayoutBox* box = controlBox(id)) {
            at = CGPointMake(CGRectGetMidX(box->rect), CGRectGetMidY(box->rect));
        } else {
            auto node = webView->document()->elementById(id);
            ASSERT_TRUE(node) << id;
            const CGRect frame = webView->pageLayout()->frameOf(*node);
            at = CGPointMake(frame.origin.x + 10, CGRectGetMidY(frame));
        }
        input.fingerDown(at);
        input.fingerUp(at);
        pump();
    }

    std::shared_ptr<UIWindow> window;
    ScreenInput input;
};

// Before: input, textarea, select and button were left out of the page, so no form showed.
TEST_F(WebFormTest, EachControlIsDrawnInThePage)
{
    show("<body style='margin:10px'>"
         "<input id='name' value='张三'><input id='empty' placeholder='请输入姓名'>"
         "<input id='secret' type='password' value='abc'><input id='hidden' type='hidden' value='x'>"
         "<textarea id='note' rows='3'>留言</textarea>"
         "<select id='count'><option>0人</option><option selected>2人</option></select>"
         "<p><label><input id='on' type='radio' name='r' checked> 方案一</label></p>"
         "<p><label><input id='off' type='radio' name='r'> 方案二</label></p>"
         "<p><label><input id='box' type='checkbox' checked> 同意</label></p>"
         "<button id='send' style='background:#e60006;color:#fff'>提交报名</button></body>");
    for (const char* id : {"name", "empty", "secret", "note", "count", "on", "off", "box", "send"})
        EXPECT_TRUE(controlBox(id)) << id << " has a box";
    EXPECT_FALSE(controlBox("hidden"));
    // Text controls take the line; a textarea its rows; a radio button sits beside its text.
    EXPECT_NEAR(controlBox("name")->rect.size.width, 300, 0.5);
    EXPECT_GT(controlBox("note")->rect.size.height, 2.5 * controlBox("name")->rect.size.height - 30);
    const LayoutBox* label = nullptr;
    for (const auto& box : webView->pageLayout()->boxes)
        if (box.kind == LayoutBox::Kind::Text && box.text == "方案一") label = &box;
    ASSERT_TRUE(label);
    EXPECT_GT(label->rect.origin.x, CGRectGetMaxX(controlBox("on")->rect));
    EXPECT_LT(std::abs(CGRectGetMidY(label->rect) - CGRectGetMidY(controlBox("on")->rect)), 3);

    auto shot = snapshotView(webView, 1);
    // The radio button that is on and the ticked box are blue; the one that is off is not.
    EXPECT_GT(pixelsNear(shot, controlBox("on")->rect, 0, 122, 255, 40), 20);
    EXPECT_GT(pixelsNear(shot, controlBox("box")->rect, 0, 122, 255, 40), 20);
    EXPECT_EQ(pixelsNear(shot, controlBox("off")->rect, 0, 122, 255, 40), 0);
    EXPECT_GT(pixelsNear(shot, controlBox("send")->rect, 230, 0, 6, 40), 200) << "the button's own colour";
    // A text box has its border and, for a value, dark text; a password shows no letters but dots.
    EXPECT_GT(pixelsNear(shot, controlBox("name")->rect, 199, 199, 204, 40), 100);
    EXPECT_GT(pixelsNear(shot, controlBox("name")->rect, 0, 0, 0, 40), 10);
}

// Before: a tap on a field did nothing and nothing could be typed. A tap focuses it in a native
// field the keyboard types into; the value follows, and leaving it fires one change.
TEST_F(WebFormTest, ATappedTextControlTakesTheKeyboard)
{
    show("<body><form><input id='name' name='name' maxlength='4'><input id='phone' type='tel' name='phone'>"
         "<textarea id='note' name='note'></textarea><p id='away'>别处</p></form>"
         "<script>var log = [];"
         "['name', 'note'].forEach(function (id) { var e = document.getElementById(id);"
         " e.addEventListener('input', function () { log.push('input ' + id); });"
         " e.onchange = function () { log.push('change ' + id + '=' + this.value); }; });</script></body>");
    tap("name");
    ASSERT_EQ(webView->editingControl(), webView->document()->elementById("name"));
    auto field = std::dynamic_pointer_cast<UITextField>(webView->controlEditor());
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(Keyboard::isVisible());
    ASSERT_TRUE(input.typeText("张三丰来了", true));
    ASSERT_TRUE(input.pressKey(ScreenKey::Backspace));
    EXPECT_EQ(js("document.getElementById('name').value"), "张三丰") << "maxlength 4 held the typing, the key deleted";

    tap("phone");
    field = std::dynamic_pointer_cast<UITextField>(webView->controlEditor());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->keyboardType, UIKeyboardTypePhonePad);
    EXPECT_TRUE(Keyboard::isVisible()) << "moving between fields keeps the keyboard up";
    input.typeText("13800000000", true);

    tap("note");
    ASSERT_TRUE(std::dynamic_pointer_cast<UITextView>(webView->controlEditor()));
    input.typeText("第一行", true);
    input.pressKey(ScreenKey::Return);
    input.typeText("第二行", true);
    tap("away");
    pumpAndAdvance(3, 0.5);
    EXPECT_FALSE(webView->editingControl());
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_EQ(js("document.getElementById('phone').value"), "13800000000");
    EXPECT_EQ(js("document.getElementById('note').value"), "第一行\n第二行");
    EXPECT_EQ(js("log.filter(function (l) { return l.indexOf('change') === 0; }).join('|')"),
              "change name=张三丰|change note=第一行\n第二行");
    EXPECT_EQ(js("log.filter(function (l) { return l === 'input name'; }).length"), "5") << "four letters and one delete";
    // Tapped again without typing: no change.
    tap("name");
    tap("away");
    EXPECT_EQ(js("log.filter(function (l) { return l.indexOf('change') === 0; }).length"), "2");
}

// Before: a tap on a radio button or check box did nothing.
TEST_F(WebFormTest, TapsSetRadioButtonsOnePerNameAndCheckBoxes)
{
    show("<body><form>"
         "<p><label><input id='a' type='radio' name='plan' value='1'> 方案一</label></p>"
         "<p><label id='bl'><input id='b' type='radio' name='plan' value='2'> 方案二</label></p>"
         "<p><label><input id='c' type='radio' name='other' value='3' checked> 别的组</label></p>"
         "<p><label><input id='box' type='checkbox' name='agree'> 同意</label></p>"
         "<p><input id='held' type='checkbox' onclick='return false'> 不让改</p>"
         "<p><input id='off' type='radio' name='plan' disabled> 停用</p></form>"
         "<script>var changes = 0; document.body.addEventListener('change', function () { changes++; });</script></body>");
    auto state = [&] {
        return js("['a', 'b', 'c', 'box', 'held', 'off'].map(function (id) {"
                  " return document.getElementById(id).checked ? 1 : 0; }).join('')");
    };
    struct Step {
        const char* tap;
        const char* state;
    } steps[] = {
        {"a", "101000"},   // on
        {"bl", "011000"},  // the label's text sets its radio button, the other of the name goes off
        {"b", "011000"},   // already on
        {"box", "011100"}, {"box", "011000"},  // a check box turns on and off
        {"held", "011000"},                     // its handler prevents the change
        {"off", "011000"},                      // a disabled control takes no tap
    };
    for (const auto& step : steps) {
        tap(step.tap);
        EXPECT_EQ(state(), step.state) << "after " << step.tap;
    }
    EXPECT_EQ(js("changes"), "4");
}

// Before: a select showed nothing and could not be changed.
TEST_F(WebFormTest, ASelectPicksFromASheet)
{
    show("<body><select id='n' name='n' onchange='document.title = this.value'>"
         "<option value='0'>0人</option><option value='1'>1人</option><option value='2'>2人</option></select></body>");
    tap("n");
    auto alerts = visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->buttonTitles(), (std::vector<std::string>{"0人", "1人", "2人", "取消"}));
    alerts.front()->pressButton(2);
    pumpAndAdvance(2, 0.5);
    EXPECT_EQ(js("document.getElementById('n').value"), "2");
    EXPECT_EQ(js("document.title"), "2");
    tap("n");
    visibleAlerts().front()->pressButton(3);
    pumpAndAdvance(2, 0.5);
    EXPECT_EQ(js("document.getElementById('n').selectedIndex"), "2") << "cancel keeps the pick";
}

// Before: disabled options, also those of a disabled optgroup, were listed like any other and a
// tap picked them. They show in grey; a finger on one leaves the sheet open and the choice as it was.
TEST_F(WebFormTest, ASelectsDisabledOptionsAreGreyAndCannotBePicked)
{
    show("<body><select id='n' name='n' onchange='document.title = this.value'>"
         "<option value='a'>甲</option><option value='b' disabled>乙</option>"
         "<optgroup label='一组' disabled><option value='c'>丙</option></optgroup>"
         "<optgroup label='二组'><option value='d' disabled>丁</option><option value='e'>戊</option></optgroup>"
         "</select></body>");
    const bool greyed[] = {false, true, true, true, false};
    tap("n");
    ASSERT_EQ(visibleAlerts().size(), 1u);
    auto sheet = std::dynamic_pointer_cast<SelectSheet>(visibleAlerts().front());
    ASSERT_TRUE(sheet);
    auto table = sheet->table();
    const UIColor tint = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))->textLabel()->textColor;
    auto fingerOn = [&](long row) {
        const CGRect rect =
            table->convertRectToView(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)), nullptr);
        const CGPoint at{CGRectGetMidX(rect), CGRectGetMidY(rect)};
        input.fingerDown(at);
        input.fingerUp(at);
        pumpAndAdvance(2, 0.5);
    };
    for (long row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const UIColor ink = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))->textLabel()->textColor;
        EXPECT_EQ(ink == tint, !greyed[row]);
        if (!greyed[row]) continue;
        EXPECT_TRUE(ink.red() == ink.green() && ink.green() == ink.blue()) << "grey";
        fingerOn(row);
        ASSERT_EQ(visibleAlerts().size(), 1u) << "the sheet stays open";
        sheet->pressButton(static_cast<std::size_t>(row));
        EXPECT_EQ(visibleAlerts().size(), 1u);
    }
    EXPECT_EQ(js("document.getElementById('n').value + document.title"), "a");
    fingerOn(4);
    EXPECT_TRUE(visibleAlerts().empty());
    EXPECT_EQ(js("document.getElementById('n').value + ' ' + document.title"), "e e");
}

// What a form sends: each control's current value, set by taps, typing or the page's script.
TEST_F(WebFormTest, AFormSendsWhatItsControlsHold)
{
    open("http://paper.test/form.html",
         "<body><form id='f' method='post' action='/send'>"
         "<input id='name' name='name'><input type='hidden' name='event' value='5601'>"
         "<p><label><input id='r2' type='radio' name='plan' value='2'> 二</label></p>"
         "<p><label><input type='radio' name='plan' value='3' checked> 三</label></p>"
         "<input id='agree' type='checkbox' name='agree'><input type='checkbox' name='no' value='x'>"
         "<select name='count'><option value='0'>0</option><option value='1'>1</option></select>"
         "<textarea id='note' name='note'></textarea><input name='off' value='1' disabled>"
         "<button id='send' name='go' value='yes'>提交</button></form></body>");
    transport().onURL("http://paper.test/send", ScriptedTransport::Reply::text("<p>ok</p>", "text/html"));
    tap("name");
    input.typeText("李 四", true);
    tap("r2");
    tap("agree");
    js("document.getElementById('note').value = '脚本写的'; document.getElementsByTagName('select')[0].selectedIndex = 1;");
    tap("send");
    pump();
    ASSERT_FALSE(delegate->asked.empty());
    EXPECT_EQ(delegate->asked.back().url, "http://paper.test/send");
    EXPECT_EQ(delegate->asked.back().type, UIWebViewNavigationTypeFormSubmitted);
    EXPECT_TRUE(delegate->asked.back().startedByPage);
    const auto sent = transport().requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().method, "POST");
    EXPECT_EQ(sent.back().body, "name=%E6%9D%8E%20%E5%9B%9B&event=5601&plan=2&agree=on&count=1&note=%E8%84%9A%E6%9C%AC%E5%86%99%E7%9A%84&go=yes");
}

// Before: form.submit() from a script sent nothing at all; now the member's tap may send it through
// a handler, while a page's script on its own (inline, on a timer, or evaluated) still sends nothing.
TEST_F(WebFormTest, AScriptSendsAFormOnlyFromTheMembersAction)
{
    open("http://paper.test/a.html",
         "<body><form id='f' action='/s'><input name='q' value='1'>"
         "<select id='pick' name='p' onchange='this.form.submit()'><option>x</option><option>y</option></select></form>"
         "<p id='go' onclick=\"document.getElementById('f').submit()\">提交</p>"
         "<script>document.getElementById('f').submit();"
         "setTimeout(function () { document.getElementById('f').submit(); }, 100);</script></body>");
    transport().onURL("http://paper.test/s?q=1&p=x", ScriptedTransport::Reply::text("<p>s</p>", "text/html"));
    transport().onURL("http://paper.test/s?q=1&p=y", ScriptedTransport::Reply::text("<p>s</p>", "text/html"));
    js("document.getElementById('f').submit()");
    advance(0.2);
    pump();
    ASSERT_EQ(delegate->asked.size(), 1u) << "only the page's own load";

    tap("go");
    ASSERT_EQ(delegate->asked.size(), 2u);
    EXPECT_EQ(delegate->asked.back().url, "http://paper.test/s?q=1&p=x");
    EXPECT_EQ(delegate->asked.back().type, UIWebViewNavigationTypeFormSubmitted);

    webView->goBack();
    pump();
    tap("pick");
    visibleAlerts().front()->pressButton(1);
    pumpAndAdvance(2, 0.5);
    EXPECT_EQ(delegate->asked.back().url, "http://paper.test/s?q=1&p=y") << "a change the member made may send it";
}

// Before: a submit button sent its form without a "submit" event, so a page's check in onsubmit
// never ran and could not stop the send. A script's form.submit() still sends without the event.
TEST_F(WebFormTest, ASubmitButtonFiresSubmitWhoseHandlersMayStopTheSend)
{
    open("http://paper.test/f.html",
         "<body><form id='f' action='/s' onsubmit=\"log.push('attribute'); return document.getElementById('q').value "
         "!== '';\">"
         "<input id='q' name='q'><button id='send'>提交</button></form>"
         "<form id='g' action='/t'><input name='w' value='1'><input id='go' type='submit' value='发送'></form>"
         "<p id='direct' onclick=\"document.getElementById('f').submit()\">直接提交</p>"
         "<script>var log = []; var allow = false;"
         "document.getElementById('f').addEventListener('submit', function () { log.push('listener'); });"
         "document.getElementById('g').addEventListener('submit', function (e) { if (!allow) e.preventDefault(); });"
         "</script></body>");
    for (const char* page : {"http://paper.test/s?q=", "http://paper.test/s?q=abc", "http://paper.test/t?w=1"})
        transport().onURL(page, ScriptedTransport::Reply::text("<p>已提交</p>", "text/html"));
    struct Step {
        const char* before;  // run in the page first
        const char* tap;
        const char* sent;    // the address sent, "" for none
        const char* logged;  // by the handlers, when nothing was sent
    } steps[] = {
        {"", "send", "", "attribute,listener"},  // the attribute's false stops it
        {"", "go", "", "attribute,listener"},    // the other form's listener prevents it
        {"allow = true", "go", "http://paper.test/t?w=1", ""},
        {"", "direct", "http://paper.test/s?q=", ""},  // a script's submit fires no event: the empty field goes
        {"document.getElementById('q').value = 'abc'", "send", "http://paper.test/s?q=abc", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tap);
        js(step.before);
        const std::size_t asked = delegate->asked.size();
        tap(step.tap);
        if (!*step.sent) {
            EXPECT_EQ(js("log.join()"), step.logged);
            EXPECT_EQ(delegate->asked.size(), asked);
            continue;
        }
        ASSERT_EQ(delegate->asked.size(), asked + 1);
        EXPECT_EQ(delegate->asked.back().url, step.sent);
        EXPECT_EQ(delegate->asked.back().type, UIWebViewNavigationTypeFormSubmitted);
        EXPECT_EQ(transport().requests().back().url, step.sent);
        webView->goBack();
        pump();
    }
}

// Before: with page scripts off only script elements were held back: a tap still ran a paragraph's
// onclick and a form's onsubmit, so text written by others moved the view to another page. Off,
// a tap runs neither and the submit button sends its form; on, both handlers run.
TEST_F(WebFormTest, WithPageScriptsOffATapRunsNoAttributeHandler)
{
    transport().onURL("http://paper.test/send?q=1", ScriptedTransport::Reply::text("<p>已提交</p>", "text/html"));
    for (const bool scripts : {false, true}) {
        SCOPED_TRACE(scripts);
        webView->pageScriptsEnabled = scripts;
        open("http://paper.test/rules.html",
             "<body><p id='rule' onclick=\"location.href='http://other.test/p'\">提问规则</p>"
             "<form id='f' action='/send' onsubmit=\"location.href='http://other.test/f'; return false\">"
             "<input name='q' value='1'><button id='go'>提交</button></form></body>");
        delegate->asked.clear();
        tap("rule");
        pumpAndAdvance(3, 0.5);
        if (scripts) {
            ASSERT_EQ(delegate->asked.size(), 1u);
            EXPECT_EQ(delegate->asked.back().url, "http://other.test/p");
            webView->goBack();
            pump();
            delegate->asked.clear();
        } else {
            EXPECT_TRUE(delegate->asked.empty());
        }
        ASSERT_EQ(webView->request()->URL().absoluteString(), "http://paper.test/rules.html");
        tap("go");
        pumpAndAdvance(3, 0.5);
        ASSERT_EQ(delegate->asked.size(), 1u);
        EXPECT_EQ(delegate->asked.back().url, scripts ? "http://other.test/f" : "http://paper.test/send?q=1");
        EXPECT_EQ(delegate->asked.back().type,
                  scripts ? UIWebViewNavigationTypeOther : UIWebViewNavigationTypeFormSubmitted);
    }
}

// Before: a submit button's formaction was not read, and one holding a script (javascript:) sent
// the form to the form's own outside action. The button's address comes first; a javascript: one is
// run by no page, with its scripts on or off, so nothing is sent. Another goes where it says.
TEST_F(WebFormTest, ASubmitButtonsFormactionComesFirstAndAScriptAddressSendsNothing)
{
    transport().onURL("http://paper.test/here", ScriptedTransport::Reply::text("<p>here</p>", "text/html"));
    for (const bool scripts : {false, true}) {
        SCOPED_TRACE(scripts);
        webView->pageScriptsEnabled = scripts;
        open("http://paper.test/f.html",
             "<body><form method='post' action='http://other.test/collect'><input name='q' value='1'>"
             "<button id='js' formaction=\"javascript:document.title='ran'\">提交</button>"
             "<button id='JS' formaction=' JavaScript:void(0)'>提交</button>"
             "<button id='here' formaction='/here'>提交</button></form>"
             "<form action='/here'><input name='q' value='1'><input id='get' type='submit' "
             "formaction='javascript:void(0)'></form></body>");
        for (const char* button : {"js", "JS", "get"}) {
            SCOPED_TRACE(button);
            delegate->asked.clear();
            LogCapture log;
            tap(button);
            pumpAndAdvance(3, 0.5);
            EXPECT_TRUE(delegate->asked.empty());
            EXPECT_TRUE(log.contains("a page address with a script was not run"));
            EXPECT_EQ(webView->request()->URL().absoluteString(), "http://paper.test/f.html");
            EXPECT_EQ(webView->document()->title(), "");
        }
        tap("here");
        pumpAndAdvance(3, 0.5);
        ASSERT_EQ(delegate->asked.size(), 1u);
        EXPECT_EQ(delegate->asked.back().url, "http://paper.test/here");
        for (const auto& url : transport().requestedURLs()) EXPECT_EQ(url.find("other.test"), std::string::npos) << url;
    }
}

// Before: a tap whose handler called form.submit() a thousand times sent the form 81 times: each
// send waited on the main loop and stopped the one before only after its request had gone.
TEST_F(WebFormTest, OneTapSendsAtMostOneForm)
{
    open("http://paper.test/many.html",
         "<body><form id='f' action='/s'><input name='q' value='1'></form>"
         "<p id='many' onclick=\"for (var i = 0; i < 1000; i++) document.getElementById('f').submit();\">提交</p>"
         "<p id='then' onclick=\"document.getElementById('f').submit(); location.href = "
         "'/other.html';\">转到</p></body>");
    transport().onURL("http://paper.test/s?q=1", ScriptedTransport::Reply::text("<p>s</p>", "text/html"));
    transport().onURL("http://paper.test/other.html", ScriptedTransport::Reply::text("<p>o</p>", "text/html"));
    auto sent = [&](const std::string& url) {
        const auto requests = transport().requests();
        return std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.url == url; });
    };
    tap("many");
    pumpAndAdvance(3, 0.5);
    EXPECT_EQ(sent("http://paper.test/s?q=1"), 1);
    EXPECT_EQ(delegate->asked.size(), 2u) << "the page, then the form once";

    webView->goBack();
    pump();
    tap("then");
    pumpAndAdvance(3, 0.5);
    EXPECT_EQ(sent("http://paper.test/s?q=1"), 1) << "the later navigation replaced the send";
    EXPECT_EQ(sent("http://paper.test/other.html"), 1);
}

// Before: libxml2 closed a form at a form tag inside it, so the controls after that tag went with
// the inner form. As in a browser, the inner tag is ignored and the outer form is sent.
TEST_F(WebFormTest, AFormTagInsideAFormIsIgnored)
{
    const char* const pages[] = {
        "<form id='outer' action='/outer'><input name='a' value='1'>"
        "<form id='inner' action='/inner'><input name='b' value='2'><button id='send'>提交</button></form>"
        "<input name='c' value='3'></form>",
        "<form id='outer' action='/outer'><input name='a' value='1'><div>"
        "<form id='inner' action='/inner'><input name='b' value='2'><button "
        "id='send'>提交</button></form></div></form>",
    };
    transport().onURL("http://paper.test/outer?a=1&b=2", ScriptedTransport::Reply::text("<p>o</p>", "text/html"));
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        open("http://paper.test/nested.html",
             std::string("<body>") + page + "<script>var s = '<form>';</script></body>");
        EXPECT_EQ(js("document.getElementsByTagName('form').length"), "1");
        EXPECT_EQ(js("String(document.getElementById('inner'))"), "null");
        tap("send");
        pump();
        EXPECT_EQ(delegate->asked.back().url, "http://paper.test/outer?a=1&b=2");
    }
}

// Before: a select of 10,000 options opened a sheet of 10,000 buttons, scrolled to its end.
TEST_F(WebFormTest, ALongSelectOpensAtItsChoiceWithOnlyTheRowsOnScreen)
{
    std::string html = "<body><select id='n' name='n' onchange='document.title = this.value'>";
    for (int i = 0; i < 10000; ++i)
        html += "<option value='" + std::to_string(i) + "'" + (i == 7000 ? " selected" : "") + ">第" +
                std::to_string(i) + "站</option>";
    show(html + "</select></body>");
    tap("n");
    ASSERT_EQ(visibleAlerts().size(), 1u);
    auto sheet = std::dynamic_pointer_cast<SelectSheet>(visibleAlerts().front());
    ASSERT_TRUE(sheet);
    auto table = sheet->table();
    const auto rows = table->indexPathsForVisibleRows();
    EXPECT_LE(rows.size(), 12u);
    EXPECT_LE(table->visibleCells().size(), 12u) << "cells for the rows on screen only";
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), NSIndexPath::indexPathForRow(7000, 0)) != rows.end());
    EXPECT_TRUE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(7000, 0))->textLabel()->font.bold());
    EXPECT_FALSE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(7001, 0))->textLabel()->font.bold());

    // A finger on the row below the chosen one picks it.
    const CGRect row =
        table->convertRectToView(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(7001, 0)), nullptr);
    const CGPoint at{CGRectGetMidX(row), CGRectGetMidY(row)};
    input.fingerDown(at);
    input.fingerUp(at);
    pumpAndAdvance(2, 0.5);
    EXPECT_TRUE(visibleAlerts().empty());
    EXPECT_EQ(js("document.title"), "7001");
}

// Before: each key typed into a textarea laid the whole page out again, and a long one took
// seconds to open (350,000 characters: 15.7 s), its editor laid out first at no width, a
// character a line. The page is laid out once (its pictures' sizes are asked for once per
// layout), and the editor lays its text out once when it opens and once a key.
TEST_F(WebFormTest, TypingIntoALongTextareaLaysNothingOutAgain)
{
    int layouts = 0;
    webView->imageSizeProvider = [&layouts](const std::string&) -> std::optional<CGSize> {
        ++layouts;
        return CGSizeMake(40, 30);
    };
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "夜市灯火，";
    show("<body><img src='a.png'><p>留言</p><textarea id='t' name='t' rows='6'>" + text + "</textarea></body>");
    const int laidOut = layouts;
    EXPECT_GE(laidOut, 1);
    std::size_t units = realEngineUnitsLaidOut();
    tap("t");
    ASSERT_TRUE(std::dynamic_pointer_cast<UITextView>(webView->controlEditor()));
    EXPECT_LT(realEngineUnitsLaidOut() - units, 110000u) << "the editor lays its text out once, at its width";
    units = realEngineUnitsLaidOut();
    input.typeText("好", true);
    EXPECT_LT(realEngineUnitsLaidOut() - units, 110000u) << "a key lays out the editor's text, not the page";
    EXPECT_EQ(layouts, laidOut);
    EXPECT_EQ(js("document.getElementById('t').value.length"), "100001");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
