// Form controls as a member meets them: drawn in the page, focused by a tap and typed into with the
// keyboard, set by taps, picked from a sheet, read and set by the page's scripts, and sent with
// their form, only ever by the member's own action.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen_host.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/window.hpp"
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

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
