// The Duktape engine of the web view.
//
// Bindings are C functions on one object that only the prelude script sees (it is passed to the
// prelude as an argument and never stored where page scripts can reach it). They must not let a C++
// exception or a Duktape error (a longjmp) cross C++ frames that own objects: each binding runs its
// body in `guarded`, which turns a C++ exception into an error code that Duktape throws after the
// binding has returned, and uses only the Duktape calls that do not throw on bad input.
#include <duktape.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/json.hpp"
#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/web/form_controls.hpp"
#include "platform/web/script_engine.hpp"
#include "platform/web/web_page.hpp"

namespace nw {

namespace {

// Each engine copies this number once, in its constructor, so a new default reaches the engines
// made after the change; a live engine is changed through setStepBudget().
std::atomic<unsigned> defaultBudget{kDefaultScriptStepBudget};

// Bytes a script may allocate, and calls it may make into the page, before its time is checked.
constexpr std::size_t kBytesBetweenChecks = 8u << 20;
// Both counters restart in checkSoon(), whichever of them asked. So the 256th call into the page
// asks for a check, unless 8,388,608 bytes (8u << 20) were allocated first, in which case the
// count of calls begins again from zero.
constexpr unsigned kCallsBetweenChecks = 256;

// Seconds on a monotonic clock whose zero point means nothing by itself: callers may only subtract
// two readings. A change of the system's wall clock does not lengthen or shorten a script's time.
double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Set on the main thread, where scripts run.
std::function<double()>& scriptClock()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised. The reference lets setScriptClock() replace the function in place.
    static std::function<double()> clock = steadySeconds;
    return clock;
}

// The prelude: builds the page's window and document over the bindings `n`; returns the hooks the
// engine keeps in its stash.
const char* const kPrelude = R"JS((function (n, global) {
var cache = {};
function wrap(id) {
    if (id === null || id === undefined) return null;
    var w = cache[id];
    if (w) return w;
    var kind = n.kind(id);
    if (kind === 0) return null;
    w = Object.create(kind === 3 ? TextProto : (kind === 8 ? CommentProto : (kind === 9 ? DocProto : ElementProto)));
    Object.defineProperty(w, '__id', { value: id });
    cache[id] = w;
    return w;
}
function wrapAll(ids) { var out = []; for (var i = 0; i < ids.length; i++) out.push(wrap(ids[i])); return out; }
function sibling(node, step) {
    var p = n.parent(node.__id);
    if (p === null) return null;
    var ids = n.children(p);
    for (var i = 0; i < ids.length; i++) if (ids[i] === node.__id) return wrap(i + step >= 0 && i + step < ids.length ? ids[i + step] : null);
    return null;
}
function elementsOnly(ids) { var out = []; for (var i = 0; i < ids.length; i++) if (n.kind(ids[i]) === 1) out.push(wrap(ids[i])); return out; }
function frame(node) { return n.frame(node.__id); }

var NodeProto = {
    ELEMENT_NODE: 1, TEXT_NODE: 3, COMMENT_NODE: 8, DOCUMENT_NODE: 9,
    appendChild: function (c) { if (!c || !n.insert(this.__id, c.__id, null)) throw new Error('HierarchyRequestError'); return c; },
    insertBefore: function (c, r) { if (!c || !n.insert(this.__id, c.__id, r ? r.__id : null)) throw new Error('HierarchyRequestError'); return c; },
    removeChild: function (c) { if (!c || !n.remove(this.__id, c.__id)) throw new Error('NotFoundError'); return c; },
    replaceChild: function (nc, oc) { this.insertBefore(nc, oc); return this.removeChild(oc); },
    hasChildNodes: function () { return n.children(this.__id).length > 0; },
    contains: function (o) { for (var at = o; at; at = at.parentNode) if (at === this) return true; return false; },
    normalize: function () { n.normalize(this.__id); },
    addEventListener: function (type, fn) {
        if (!this.__listeners) Object.defineProperty(this, '__listeners', { value: {} });
        (this.__listeners[type] = this.__listeners[type] || []).push(fn);
    },
    removeEventListener: function (type, fn) {
        var list = this.__listeners && this.__listeners[type];
        if (!list) return;
        for (var i = 0; i < list.length; i++) if (list[i] === fn) { list.splice(i, 1); return; }
    }
};
Object.defineProperties(NodeProto, {
    nodeType: { get: function () { return n.kind(this.__id); } },
    parentNode: { get: function () { return wrap(n.parent(this.__id)); } },
    parentElement: { get: function () { var p = wrap(n.parent(this.__id)); return p && p.nodeType === 1 ? p : null; } },
    childNodes: { get: function () { return wrapAll(n.children(this.__id)); } },
    firstChild: { get: function () { var c = n.children(this.__id); return c.length ? wrap(c[0]) : null; } },
    lastChild: { get: function () { var c = n.children(this.__id); return c.length ? wrap(c[c.length - 1]) : null; } },
    nextSibling: { get: function () { return sibling(this, 1); } },
    previousSibling: { get: function () { return sibling(this, -1); } },
    textContent: { get: function () { return n.text(this.__id); }, set: function (v) { n.setText(this.__id, String(v)); } },
    ownerDocument: { get: function () { return document; } }
});

var TextProto = Object.create(NodeProto);
Object.defineProperties(TextProto, {
    nodeName: { value: '#text' },
    nodeValue: { get: function () { return n.text(this.__id); }, set: function (v) { n.setText(this.__id, String(v)); } },
    data: { get: function () { return n.text(this.__id); }, set: function (v) { n.setText(this.__id, String(v)); } },
    length: { get: function () { return n.text(this.__id).length; } }
});
TextProto.splitText = function (offset) { return wrap(n.split(this.__id, offset)); };
var CommentProto = Object.create(TextProto);
Object.defineProperty(CommentProto, 'nodeName', { value: '#comment' });

var ElementProto = Object.create(NodeProto);
function attrProperty(name) {
    return { get: function () { var v = n.attr(this.__id, name); return v === null ? '' : v; },
             set: function (v) { this.setAttribute(name, v); } };
}
function urlProperty(name) {
    return { get: function () { var v = n.attr(this.__id, name); return v === null ? '' : n.resolve(v); },
             set: function (v) { this.setAttribute(name, v); } };
}
Object.defineProperties(ElementProto, {
    tagName: { get: function () { return n.tag(this.__id).toUpperCase(); } },
    nodeName: { get: function () { return n.tag(this.__id).toUpperCase(); } },
    nodeValue: { value: null },
    id: attrProperty('id'),
    className: attrProperty('class'),
    name: attrProperty('name'),
    type: attrProperty('type'),
    value: { get: function () { return n.value(this.__id); }, set: function (v) { n.setValue(this.__id, String(v)); } },
    checked: { get: function () { return n.checked(this.__id); }, set: function (v) { n.setChecked(this.__id, !!v); } },
    selectedIndex: { get: function () { return n.selectedIndex(this.__id); },
                     set: function (v) { n.setSelectedIndex(this.__id, Number(v)); } },
    disabled: { get: function () { return n.attr(this.__id, 'disabled') !== null; },
                set: function (v) { if (v) this.setAttribute('disabled', 'disabled'); else this.removeAttribute('disabled'); } },
    placeholder: attrProperty('placeholder'),
    form: { get: function () { return wrap(n.formOf(this.__id)); } },
    elements: { get: function () {
        var all = n.byTag(this.__id, '*'), out = [];
        for (var i = 0; i < all.length; i++) { var t = n.tag(all[i]); if (t === 'input' || t === 'select' || t === 'textarea' || t === 'button') out.push(wrap(all[i])); }
        return out; } },
    src: urlProperty('src'),
    href: urlProperty('href'),
    innerHTML: { get: function () { return n.inner(this.__id); }, set: function (v) { n.setInner(this.__id, String(v)); } },
    outerHTML: { get: function () { return n.outer(this.__id); } },
    innerText: { get: function () { return n.text(this.__id); }, set: function (v) { n.setText(this.__id, String(v)); } },
    children: { get: function () { return elementsOnly(n.children(this.__id)); } },
    offsetLeft: { get: function () { return frame(this)[0]; } },
    offsetTop: { get: function () { return frame(this)[1]; } },
    offsetWidth: { get: function () { return frame(this)[2]; } },
    offsetHeight: { get: function () { return frame(this)[3]; } },
    clientWidth: { get: function () { return frame(this)[2]; } },
    clientHeight: { get: function () { return frame(this)[3]; } },
    scrollWidth: { get: function () { return frame(this)[2]; } },
    scrollHeight: { get: function () { return frame(this)[3]; } },
    style: { get: function () {
        if (!this.__style) Object.defineProperty(this, '__style', { value: {} });
        return this.__style; } }
});
ElementProto.getAttribute = function (name) { return n.attr(this.__id, String(name)); };
ElementProto.hasAttribute = function (name) { return n.attr(this.__id, String(name)) !== null; };
ElementProto.removeAttribute = function (name) { n.removeAttr(this.__id, String(name)); };
ElementProto.setAttribute = function (name, value) {
    name = String(name).toLowerCase();
    n.setAttr(this.__id, name, String(value));
    var tag = n.tag(this.__id);
    if (name === 'src' && (tag === 'iframe' || tag === 'frame') && n.connected(this.__id)) n.navigate(n.resolve(String(value)), true);
};
ElementProto.getElementsByTagName = function (tag) { return wrapAll(n.byTag(this.__id, String(tag))); };
ElementProto.getElementsByClassName = function (name) {
    var all = n.byTag(this.__id, '*'), out = [];
    for (var i = 0; i < all.length; i++) if ((' ' + (n.attr(all[i], 'class') || '') + ' ').indexOf(' ' + name + ' ') >= 0) out.push(wrap(all[i]));
    return out;
};
ElementProto.getBoundingClientRect = function () {
    var f = frame(this), s = n.scrollPos();
    return { left: f[0] - s[0], top: f[1] - s[1], width: f[2], height: f[3], right: f[0] - s[0] + f[2], bottom: f[1] - s[1] + f[3] };
};
ElementProto.submit = function () { n.submit(this.__id); };
ElementProto.focus = function () {};
ElementProto.blur = function () {};

var HtmlProto = Object.create(ElementProto);
Object.defineProperties(HtmlProto, {
    scrollWidth: { get: function () { return n.scrollSize()[0]; } },
    scrollHeight: { get: function () { return n.scrollSize()[1]; } },
    clientWidth: { get: function () { return n.viewport()[0]; } },
    clientHeight: { get: function () { return n.viewport()[1]; } }
});
var BodyProto = Object.create(ElementProto);
Object.defineProperties(BodyProto, {
    offsetHeight: { get: function () { return n.bodyHeight(); } },
    scrollHeight: { get: function () { return n.scrollSize()[1]; } },
    scrollWidth: { get: function () { return n.scrollSize()[0]; } },
    clientWidth: { get: function () { return n.viewport()[0]; } },
    scrollTop: { get: function () { return n.scrollPos()[1]; }, set: function (v) { n.scroll(n.scrollPos()[0], Number(v)); } },
    scrollLeft: { get: function () { return n.scrollPos()[0]; }, set: function (v) { n.scroll(Number(v), n.scrollPos()[1]); } }
});

var location = {
    assign: function (url) { n.navigate(n.resolve(String(url)), false); },
    replace: function (url) { n.navigate(n.resolve(String(url)), false); },
    reload: function () { n.navigate(n.url(), false); },
    toString: function () { return n.url(); }
};
function urlPart(index) {
    return { get: function () {
        var m = /^([a-zA-Z][a-zA-Z0-9+.\-]*:)?(\/\/([^\/?#:]*)(:[0-9]*)?)?([^?#]*)(\?[^#]*)?(#.*)?$/.exec(n.url()) || [];
        var parts = [m[1] || '', (m[3] || '') + (m[4] || ''), m[3] || '', m[5] || '', m[6] || '', m[7] || '', (m[4] || '').substring(1)];
        return parts[index]; } };
}
Object.defineProperties(location, {
    href: { get: function () { return n.url(); }, set: function (v) { location.assign(v); } },
    protocol: urlPart(0), host: urlPart(1), hostname: urlPart(2), pathname: urlPart(3), search: urlPart(4), hash: urlPart(5), port: urlPart(6)
});

function Sheet(index) { Object.defineProperty(this, '__index', { value: index }); }
Sheet.prototype.addRule = function (selector, rule) { n.addRule(this.__index, String(selector), String(rule)); return -1; };
Sheet.prototype.insertRule = function (text, index) {
    var at = n.insertRule(this.__index, String(text), index === undefined ? 0 : Number(index));
    if (at < 0) throw new Error('SyntaxError: cannot insert rule');
    return at;
};
Sheet.prototype.deleteRule = function (index) { n.deleteRule(this.__index, Number(index)); };
Sheet.prototype.removeRule = Sheet.prototype.deleteRule;
Object.defineProperty(Sheet.prototype, 'cssRules', { get: function () {
    var texts = n.rules(this.__index), out = [];
    for (var i = 0; i < texts.length; i++) out.push({ cssText: texts[i][1], selectorText: texts[i][0] });
    return out; } });
Object.defineProperty(Sheet.prototype, 'rules', { get: function () { return this.cssRules; } });

var DocProto = Object.create(NodeProto);
Object.defineProperties(DocProto, {
    nodeName: { value: '#document' },
    documentElement: { get: function () { return wrap(n.documentElement()); } },
    head: { get: function () { return wrap(n.head()); } },
    body: { get: function () { return wrap(n.body()); } },
    title: { get: function () { return n.title(); }, set: function (v) { n.setTitle(String(v)); } },
    URL: { get: function () { return n.url(); } },
    location: { get: function () { return location; }, set: function (v) { location.assign(v); } },
    readyState: { value: 'complete' },
    cookie: { get: function () { return ''; }, set: function () {} },
    styleSheets: { get: function () { var out = [], count = n.sheetCount(); for (var i = 0; i < count; i++) out.push(new Sheet(i)); return out; } }
});
DocProto.getElementsByTagName = function (tag) { return wrapAll(n.byTag(n.root(), String(tag))); };
DocProto.getElementById = function (id) { return wrap(n.byId(String(id))); };
DocProto.getElementsByClassName = function (name) { return ElementProto.getElementsByClassName.call(this, name); };
DocProto.createElement = function (tag) { return wrap(n.create(String(tag))); };
DocProto.createTextNode = function (text) { return wrap(n.createText(String(text))); };
DocProto.elementFromPoint = function (x, y) { return wrap(n.pointElement(Number(x), Number(y))); };
DocProto.write = function () {};

var document = wrap(n.root());
var html = n.documentElement(), body = n.body();
Object.setPrototypeOf(wrap(html), HtmlProto);
if (body !== null) Object.setPrototypeOf(wrap(body), BodyProto);

var selection = { toString: function () { return n.selection(); }, removeAllRanges: function () {} };
Object.defineProperty(selection, 'rangeCount', { get: function () { return n.selection() ? 1 : 0; } });

var timers = {}, nextTimer = 1;
function addTimer(fn, delay, repeat) {
    var id = nextTimer++;
    timers[id] = { fn: fn, delay: Math.max(0, Number(delay) || 0), repeat: repeat };
    n.schedule(id, timers[id].delay);
    return id;
}

global.window = global;
global.self = global;
global.document = document;
Object.defineProperty(global, 'location', { get: function () { return location; }, set: function (v) { location.assign(v); } });
global.navigator = { userAgent: n.userAgent(), platform: 'Linux', language: 'zh-CN', cookieEnabled: true };
global.scroll = global.scrollTo = function (x, y) { n.scroll(Number(x) || 0, Number(y) || 0); };
global.scrollBy = function (x, y) { var s = n.scrollPos(); n.scroll(s[0] + (Number(x) || 0), s[1] + (Number(y) || 0)); };
Object.defineProperty(global, 'pageXOffset', { get: function () { return n.scrollPos()[0]; } });
Object.defineProperty(global, 'pageYOffset', { get: function () { return n.scrollPos()[1]; } });
Object.defineProperty(global, 'scrollX', { get: function () { return n.scrollPos()[0]; } });
Object.defineProperty(global, 'scrollY', { get: function () { return n.scrollPos()[1]; } });
Object.defineProperty(global, 'innerWidth', { get: function () { return n.viewport()[0]; } });
Object.defineProperty(global, 'innerHeight', { get: function () { return n.viewport()[1]; } });
global.getSelection = function () { return selection; };
global.getComputedStyle = function (element) { return element.style; };
global.console = { log: function () { n.log(Array.prototype.join.call(arguments, ' ')); } };
global.console.info = global.console.warn = global.console.error = global.console.debug = global.console.log;
global.alert = function (message) { n.log('alert: ' + message); };
global.setTimeout = function (fn, delay) { return addTimer(fn, delay, false); };
global.setInterval = function (fn, delay) { return addTimer(fn, Math.max(Number(delay) || 0, 10), true); };
global.clearTimeout = global.clearInterval = function (id) { delete timers[id]; };
global.Node = { ELEMENT_NODE: 1, TEXT_NODE: 3, COMMENT_NODE: 8, DOCUMENT_NODE: 9 };

var pageScripts = n.pageScripts();
function dispatch(id, type) {
    var prevented = false, stopped = false;
    var target = wrap(id);
    var event = { type: type, target: target,
                  preventDefault: function () { prevented = true; }, stopPropagation: function () { stopped = true; } };
    for (var at = target; at && !stopped; at = at.parentNode) {
        event.currentTarget = at;
        var handler = at['on' + type];
        if (typeof handler !== 'function' && pageScripts && at.nodeType === 1 && at.getAttribute('on' + type)) handler = new Function('event', at.getAttribute('on' + type));
        if (typeof handler === 'function' && handler.call(at, event) === false) prevented = true;
        var list = at.__listeners && at.__listeners[type];
        if (list) { list = list.slice(); for (var i = 0; i < list.length; i++) list[i].call(at, event); }
    }
    return !prevented;
}

return {
    define: function (name) {
        global[name] = function () { n.native(name, Array.prototype.slice.call(arguments)); };
    },
    click: function (id) { return dispatch(id, 'click'); },
    event: function (idAndType) { return dispatch(idAndType[0], idAndType[1]); },
    fire: function (id) {
        var timer = timers[id];
        if (!timer) return;
        if (timer.repeat) n.schedule(id, timer.delay); else delete timers[id];
        if (typeof timer.fn === 'function') timer.fn(); else (0, eval)(String(timer.fn));
    }
};
}))JS";

class DuktapeEngine;

DuktapeEngine* engineOf(duk_context* ctx);

// UTF-16 offset in a UTF-8 text to a byte offset.
std::size_t byteOffset(const std::string& text, double units)
{
    // Written as a negation so that NaN, which fails every comparison, gives 0 like zero and
    // negative offsets do.
    if (!(units > 0)) return 0;
    std::size_t count = 0, at = 0;
    auto target = static_cast<std::size_t>(units);
    while (at < text.size() && count < target) {
        auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte tells how many bytes the character takes. Only the four-byte ones lie
        // outside the basic plane and count as two UTF-16 units. With "a", a three-byte character
        // and a four-byte one, 2 units give byte 4 and 4 units give byte 8; 3 units, the middle of
        // the pair, also give 8, so a character is not cut in half.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        count += length == 4 ? 2 : 1;
        at += length;
    }
    // A sequence cut short at the end of the text would carry the position past it; the result
    // stays a valid split point.
    return std::min(at, text.size());
}

// One Duktape heap bound to one page. Script is entered through evaluate(), or through callHook()
// for clicks, events, timers and definitions; both open an Entry, which sets up the budgets.
// Script gets back to C++ through the bindings, which find this object as the heap's user data.
// The same pointer serves the allocator and the two check functions at the end, so the object must
// stay at one address while the heap lives.
class DuktapeEngine final : public PageScriptEngine {
public:
    DuktapeEngine(WebPage& page, Host host) : page_(page), host_(std::move(host)), alive_(std::make_shared<bool>(true))
    {
        // Set before the prelude is installed, because the prelude already runs under the step
        // budget.
        budget_ = defaultBudget.load();
        // The heap allocates through the functions below before this call returns, while ctx_ is
        // still null; checkSoon() tests for that. Passing `this` as user data here is what
        // engineOf() relies on.
        ctx_ = duk_create_heap(allocate, reallocate, release, this, nullptr);
        installPrelude();
    }

    // The flag is cleared before the heap goes, so a timer still waiting in the run loop finds it
    // false, or finds the weak pointer expired, and does not touch the engine.
    ~DuktapeEngine() override
    {
        *alive_ = false;
        // Destroying the heap hands its blocks to release(), which still writes heapBytes_; the
        // members outlive the destructor's body, so this is the right place for it.
        duk_destroy_heap(ctx_);
    }

    ScriptOutcome evaluate(const std::string& source, Source from) override
    {
        // Opened before compiling, so that compile-time allocations count too. Page code is timed
        // from here; client code is untimed until a check finds page code running inside it.
        // Nested in another entry, this one changes no more than the depth.
        Entry entry(*this, from == Source::Page);
        ScriptOutcome outcome;
        // The client's code is compiled under its own file name, which tells it from the page's
        // code it may reach (see pastTime()).
        duk_push_string(ctx_, from == Source::Client ? NW_DUKTAPE_CLIENT_FILE_NAME : "page");
        // Compiling takes the file name off the stack and leaves a function or an error. If it
        // fails, the call is skipped; if it succeeds, the call swaps the function for its result
        // or an error. In each case one value is left, which the single pop below removes. Eval
        // mode makes the result the value of the last statement: "1 + 2" gives 3.
        if (duk_pcompile_lstring_filename(ctx_, DUK_COMPILE_EVAL, source.data(), source.size()) != 0 ||
            duk_pcall(ctx_, 0) != 0) {
            outcome.ok = false;
            // Read while the entry is still open, so that a stop by budget is reported as such and
            // not as the error the script happened to see.
            outcome.error = errorValue(-1);
        } else {
            outcome.value = toValue(-1);
            // Plain values also come back as text, so 3 gives "3". For undefined, null, objects
            // and functions the text keeps its initial value, and the caller has to look at
            // `value`.
            if (duk_is_string(ctx_, -1) || duk_is_number(ctx_, -1) || duk_is_boolean(ctx_, -1))
                outcome.text = outcome.value.toString();
        }
        duk_pop(ctx_);
        return outcome;
    }

    // The hook puts a function of this name on the global object, replacing what was there.
    // Calling it gathers the arguments into an array for the "native" binding, which hands them to
    // host_.callNative. It returns nothing to the script, so an answer has to come by another
    // evaluation.
    void defineNativeFunction(const std::string& name) override { callHook("define", name); }

    // The hook walks from the node up through its parents, running at each the `on...` handler and
    // then the listeners, until one stops the propagation. It returns true when none prevented the
    // default action. If the script fails, callHook() gives an undefined value and this converts
    // that.
    bool dispatchClick(int nodeId) override { return callHook("click", nodeId).toBool(); }

    bool dispatchEvent(int nodeId, const std::string& type) override
    {
        // A hook takes one argument, so the id and the type travel as a pair, which the prelude
        // reads as idAndType[0] and idAndType[1].
        return callHook("event", std::make_pair(nodeId, type)).toBool();
    }

    // Read afresh at every check, so it also applies to a script already running; the blocks
    // counted so far are kept.
    void setStepBudget(unsigned blocks) override { budget_ = blocks; }

    // ---- for the bindings and the execution check
    WebPage& page() { return page_; }
    // The host's callbacks may be empty, so the bindings test each one before calling it.
    Host& host() { return host_; }
    // Asked of the page at each call instead of being kept, so bindings work on the document the
    // page holds now. The page must have one whenever script runs.
    HtmlDocument& document() { return *page_.document(); }

    // The execution check: at every block of steps, and at once when checkSoon() asked for it.
    // Once stopped, it stays stopped until the outermost entry returns, so that no catch inside
    // the script can go on.
    bool overBudget()
    {
        if (stopped_) return true;
        // A check brought forward by allocations or calls is not a full block of steps. Clearing
        // the flag without counting keeps a script that makes many calls from using up its step
        // budget early.
        if (!std::exchange(checkAsked_, false)) ++steps_;
        // The budget is the last block allowed: with a budget of 3, the checks that count 1, 2 and
        // 3 pass and the one that counts 4 stops the script.
        if (steps_ > budget_) return stop("step");
        return pastTime() && stop("time");
    }

    // The check of the engine's built-in loops (an array built-in over `length`, JSON, a regexp's
    // steps): the time alone, as the steps count instructions.
    bool overTime()
    {
        // Outside an entry, started_ and stopped_ still hold what the last one left, so nothing
        // may be judged by them.
        if (depth_ == 0) return false;
        if (stopped_) return true;
        return pastTime() && stop("time");
    }

    // Whether the page's code has held the main loop past its time budget: an entry of the page's
    // own from its start; the client's own evaluation from the check that first found page code (a
    // getter, a toString) running in it, for as long as the checks find it running.
    bool pastTime()
    {
        if (depth_ == 0) return false;
        // In an entry of the page's own the whole span counts, including the time spent in
        // bindings and native callbacks.
        if (timed_) return scriptClock()() - started_ > kScriptTimeBudget;
        if (!nw_duktape_page_code_running(ctx_)) {
            // Forgetting the start here means that separate short stretches of page code are not
            // added up. If checks at 10.0 and 10.4 seconds find page code, 0.4 is compared with
            // the budget; if the check at 10.5 finds none, one at 10.6 that does starts again from
            // zero.
            pageSince_ = -1;
            return false;
        }
        const double now = scriptClock()();
        // The first sighting only records the time, giving a difference of zero; a later check has
        // to find page code still running before the budget can be passed.
        if (pageSince_ < 0) pageSince_ = now;
        return now - pageSince_ > kScriptTimeBudget;
    }

    bool stop(const char* budget)
    {
        // Only the pointer is kept, and errorValue() reads it later, so pass a string literal. The
        // return value of true lets the checks above end in `&& stop(...)`.
        stopped_ = budget;
        NSLog("web: a page script ran past its %s budget and was stopped", budget);
        return true;
    }

    // Brings the execution check forward to the script's next instruction.
    void checkSoon()
    {
        // With no entry open there is no script to check, and ctx_ is null while the heap is being
        // created and already allocating.
        if (depth_ == 0 || !ctx_) return;
        // Tells overBudget() that the coming check is an extra one, not the end of a block of
        // steps.
        checkAsked_ = true;
        allocatedSinceCheck_ = 0;
        callsSinceCheck_ = 0;
        nw_duktape_check_soon(ctx_);
    }

    // A call into the page from the script: every few hundred, the time is checked.
    void called()
    {
        // One instruction may call a binding that does much work, such as a layout or a search of
        // the tree, so steps alone say little about the time used.
        if (++callsSinceCheck_ >= kCallsBetweenChecks) checkSoon();
    }

    void allocated(std::size_t bytes)
    {
        // Adds up what was asked for and takes nothing off for memory freed since, so a script
        // that keeps building and dropping large strings is checked as well. Two strings of 4 MiB
        // reach the limit with the second.
        allocatedSinceCheck_ += bytes;
        if (allocatedSinceCheck_ >= kBytesBetweenChecks) checkSoon();
    }

    void schedule(int timerId, double milliseconds)
    {
        std::weak_ptr<bool> alive = alive_;
        // The run loop counts in seconds, the script in milliseconds: 250 becomes 0.25. Clearing a
        // timer in the script only forgets its id in the prelude; this entry still comes due, and
        // the "fire" hook then finds nothing to run.
        RunLoop::main().schedule(milliseconds / 1000.0, [this, alive, timerId] {
            // The callback holds a bare `this`, so the flag must be tested before the engine is
            // used. For a repeating timer the hook schedules the next round before running the
            // function, so one that throws keeps repeating and one that clears itself stops.
            if (auto flag = alive.lock(); flag && *flag) callHook("fire", timerId);
        });
    }

    JSValue toValue(duk_idx_t index)
    {
        // Made absolute first, because the copies pushed below would make an index such as -1
        // point at another value.
        index = duk_normalize_index(ctx_, index);
        switch (duk_get_type(ctx_, index)) {
        case DUK_TYPE_UNDEFINED: return JSValue();
        case DUK_TYPE_NULL: return JSValue(JSValue::Type::Null, Json());
        case DUK_TYPE_BOOLEAN: return JSValue(JSValue::Type::Boolean, Json(duk_get_boolean(ctx_, index) != 0));
        case DUK_TYPE_NUMBER: return JSValue(JSValue::Type::Number, Json(duk_get_number(ctx_, index)));
        case DUK_TYPE_STRING: {
            duk_size_t length = 0;
            const char* text = duk_get_lstring(ctx_, index, &length);
            // Built with the length, so a zero character inside the string does not cut it off.
            return JSValue(JSValue::Type::String, Json(std::string(text, length)));
        }
        case DUK_TYPE_OBJECT: {
            // Functions are objects to Duktape as well, so they are picked out before the JSON
            // step, which cannot write them; they come across as their text.
            if (duk_is_function(ctx_, index)) return JSValue(JSValue::Type::Function, Json(safeText(index)));
            bool array = duk_is_array(ctx_, index) != 0;
            // JSON of the object; one that cannot be written (a cycle) reads as null.
            duk_dup(ctx_, index);
            std::string json;
            // Encoding can throw and can run the page's toJSON, so it runs as a protected call. It
            // takes the copy and leaves one value, the JSON text or the error, so one pop is right
            // either way. Functions held in an object are dropped by JSON: {a: 1, f: function ()
            // {}} arrives as {"a":1}.
            if (duk_safe_call(ctx_, encodeJson, nullptr, 1, 1) == 0 && duk_is_string(ctx_, -1)) json = duk_get_string(ctx_, -1);
            duk_pop(ctx_);
            // Through the app's reader: an object nested past its depth reads as null too.
            Json parsed = NSJSONSerialization::JSONObjectWithData(json).value_or(Json());
            if (parsed.is_null()) return JSValue(JSValue::Type::Null, Json());
            return JSValue(array ? JSValue::Type::Array : JSValue::Type::Object, parsed);
        }
        // Duktape types with no JavaScript counterpart, such as raw pointers, read as an empty
        // object.
        default: return JSValue(JSValue::Type::Object, Json::object());
        }
    }

    std::string safeText(duk_idx_t index)
    {
        // The conversion replaces the stack value with its string, so it works on a copy and
        // leaves the caller's value as it was. An error thrown by the value's own toString is
        // turned into text too, instead of leaving this function.
        duk_dup(ctx_, index);
        duk_size_t length = 0;
        const char* text = duk_safe_to_lstring(ctx_, -1, &length);
        // Copied out before the pop, since the characters belong to a string on Duktape's heap
        // that may be collected afterwards.
        std::string out(text ? text : "", text ? length : 0);
        duk_pop(ctx_);
        return out;
    }

    duk_context* ctx() { return ctx_; }

    // A page's heap is held to kHeapLimit bytes: past it allocations fail, and the script gets an
    // out-of-memory error instead of taking the client's memory.
    static constexpr std::size_t kHeapLimit = 256u << 20;
    // Space in front of each block for its size, which Duktape does not pass back when it frees. A
    // whole alignment unit is used, not just sizeof(std::size_t), so that the address handed out
    // is aligned as well as the one from malloc.
    static constexpr std::size_t kHeader = alignof(std::max_align_t);

    static void* allocate(void* udata, duk_size_t size)
    {
        auto* engine = static_cast<DuktapeEngine*>(udata);
        // Null makes Duktape collect garbage and try again before it raises the out-of-memory
        // error. The limit itself may be reached: with 268,435,000 bytes in use, a request for 456
        // fits and one for 457 does not. Headers are not counted.
        if (engine->heapBytes_ + size > kHeapLimit) return nullptr;
        auto* block = static_cast<char*>(std::malloc(size + kHeader));
        if (!block) return nullptr;
        *reinterpret_cast<std::size_t*>(block) = size;
        engine->heapBytes_ += size;
        engine->allocated(size);
        return block + kHeader;
    }

    static void* reallocate(void* udata, void* pointer, duk_size_t size)
    {
        // As with realloc, a null pointer means a new block; there is no header to read in front
        // of it.
        if (!pointer) return allocate(udata, size);
        auto* engine = static_cast<DuktapeEngine*>(udata);
        char* block = static_cast<char*>(pointer) - kHeader;
        std::size_t old = *reinterpret_cast<std::size_t*>(block);
        // Only growth is held to the limit, and only by the difference, so a heap that is full can
        // still shrink its blocks.
        if (size > old && engine->heapBytes_ + (size - old) > kHeapLimit) return nullptr;
        // A size of zero frees the block. Null here is not a failure, unlike the other null
        // results of this function.
        if (size == 0) {
            release(udata, pointer);
            return nullptr;
        }
        auto* grown = static_cast<char*>(std::realloc(block, size + kHeader));
        // When realloc fails the old block stays valid and Duktape goes on using it, so its header
        // and heapBytes_ must not have been changed yet.
        if (!grown) return nullptr;
        *reinterpret_cast<std::size_t*>(grown) = size;
        // The old size was read before the block moved. With 1000 bytes in use, growing a block
        // from 100 to 160 gives 1060, and only the 60 new bytes count towards the next check.
        engine->heapBytes_ = engine->heapBytes_ - old + size;
        if (size > old) engine->allocated(size - old);
        return grown + kHeader;
    }

    static void release(void* udata, void* pointer)
    {
        if (!pointer) return;
        auto* engine = static_cast<DuktapeEngine*>(udata);
        char* block = static_cast<char*>(pointer) - kHeader;
        // The size has to be read before the block is freed. What is subtracted here is what
        // allocate() or reallocate() last added for this block, so heapBytes_ returns to zero when
        // all blocks are gone.
        engine->heapBytes_ -= *reinterpret_cast<std::size_t*>(block);
        std::free(block);
    }

private:
    // Counts steps from the outermost entry into script.
    struct Entry {
        // `timed`: held to the time budget (an entry of the page's own, or a handler or timer).
        explicit Entry(DuktapeEngine& engine, bool timed = true) : engine_(engine)
        {
            // Only the outermost entry resets the counters and decides whether time is held from
            // the start. A script that calls native code which evaluates more script stays within
            // the budgets it began with, and cannot gain new ones by re-entering.
            if (engine_.depth_++ == 0) {
                engine_.timed_ = timed;
                engine_.steps_ = 0;
                // A stop is cleared here, at the start of the next outermost entry, not when the
                // last one ends; until then no nested entry can lift it.
                engine_.stopped_ = nullptr;
                engine_.checkAsked_ = false;
                engine_.allocatedSinceCheck_ = 0;
                engine_.callsSinceCheck_ = 0;
                // An untimed entry does not read the clock here; pastTime() takes its own reading
                // when it first sees page code.
                engine_.started_ = timed ? scriptClock()() : 0;
                engine_.pageSince_ = -1;
            }
        }
        // In a destructor so that the depth also comes down when a C++ exception passes through. A
        // count left too high would keep later entries from resetting their budgets.
        ~Entry() { --engine_.depth_; }
        DuktapeEngine& engine_;
    };

    static duk_ret_t encodeJson(duk_context* ctx, void*)
    {
        // Replaces the object with its JSON text in place. A cycle throws from here straight to
        // duk_safe_call, skipping this frame, so no C++ object with a destructor may be added to
        // it.
        duk_json_encode(ctx, -1);
        return 1;
    }

    JSValue errorValue(duk_idx_t index)
    {
        std::string text = safeText(index);
        // The script's own error says little after a stop, so the text names the budget, for
        // instance "RangeError: script stopped: it ran past its time budget".
        if (stopped_) text = std::string("RangeError: script stopped: it ran past its ") + stopped_ + " budget";
        return JSValue(JSValue::Type::String, Json(text));
    }

    // Calls one of the functions that the prelude returned, with one argument: a string, a pair of
    // id and type, or an integer. An entry of its own holds handlers and timers to the time
    // budget. A script error goes to the host's reportError and the caller gets an undefined
    // value, so failure does not show in the result itself.
    template <class Argument>
    JSValue callHook(const char* hook, const Argument& argument)
    {
        Entry entry(*this);
        duk_push_global_stash(ctx_);
        duk_get_prop_string(ctx_, -1, "hooks");
        duk_get_prop_string(ctx_, -1, hook);
        if constexpr (std::is_same_v<Argument, std::string>) {
            duk_push_lstring(ctx_, argument.data(), argument.size());
        } else if constexpr (std::is_same_v<Argument, std::pair<int, std::string>>) {
            // The index returned is absolute and still names the array after the items are pushed
            // above it; each put takes its item off again.
            duk_idx_t pair = duk_push_array(ctx_);
            duk_push_int(ctx_, argument.first);
            duk_put_prop_index(ctx_, pair, 0);
            duk_push_lstring(ctx_, argument.second.data(), argument.second.size());
            duk_put_prop_index(ctx_, pair, 1);
        } else {
            duk_push_int(ctx_, argument);
        }
        // Stays undefined if the call fails, since the error has already been reported.
        JSValue result;
        if (duk_pcall(ctx_, 1) != 0) {
            JSValue error = errorValue(-1);
            if (host_.reportError) host_.reportError(error);
        } else {
            result = toValue(-1);
        }
        // The call replaced the function and its argument with one value, so three are left to
        // remove: the stash, the hooks object and the result or error.
        duk_pop_3(ctx_);
        return result;
    }

    void installPrelude();

    // Held by reference, so the page must outlive the engine.
    WebPage& page_;
    Host host_;
    duk_context* ctx_ = nullptr;
    // The engine holds the one lasting reference; timers keep weak ones, so a waiting timer does
    // not keep the flag alive.
    std::shared_ptr<bool> alive_;
    unsigned budget_ = 0;
    unsigned steps_ = 0;
    // Entries now open, one inside another. Zero means that no script is running, and the budget
    // checks depend on that.
    int depth_ = 0;
    // The budget the script ran past ("step", "time"), null while it runs within both.
    const char* stopped_ = nullptr;
    // Whether the outermost entry is held to the time budget, and when it began on the script clock.
    bool timed_ = true;
    double started_ = 0;
    // When a check of the client's own evaluation first found page code running in it; -1: none.
    double pageSince_ = -1;
    bool checkAsked_ = false;
    std::size_t allocatedSinceCheck_ = 0;
    unsigned callsSinceCheck_ = 0;
    // Bytes handed out and not yet released, without the headers; compared with kHeapLimit.
    std::size_t heapBytes_ = 0;
};

// The user data belongs to the heap, not to one context, so this works from whichever context a
// binding is called with and needs nothing stored where a script could change it.
DuktapeEngine* engineOf(duk_context* ctx)
{
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return static_cast<DuktapeEngine*>(functions.udata);
}

// Runs a binding's body; a C++ exception becomes a script error thrown once the binding returned.
template <class Body>
duk_ret_t guarded(duk_context* ctx, Body&& body)
{
    // By the time the error code is returned, the body's C++ objects have been destroyed;
    // Duktape's jump then starts from its own code and skips no destructors.
    try {
        DuktapeEngine& engine = *engineOf(ctx);
        // Counted before the body runs, so a binding that fails counts as a call too.
        engine.called();
        // The body returns its number of results: 0 gives the script undefined, 1 gives it the
        // value on top of the stack.
        return body(engine, ctx);
    } catch (const std::exception& error) {
        NSLog("web: script binding failed: %s", error.what());
    } catch (...) {
        NSLog("web: script binding failed");
    }
    return DUK_RET_ERROR;
}

// Converts the argument in place and copies it, so the result does not depend on the stack
// afterwards. An object's toString may run script here, and an error from it becomes the text. A
// missing argument reads as "undefined", because Duktape fills up the declared number of
// arguments.
std::string argText(duk_context* ctx, duk_idx_t index)
{
    duk_size_t length = 0;
    const char* text = duk_safe_to_lstring(ctx, index, &length);
    return std::string(text ? text : "", text ? length : 0);
}

int argInt(duk_context* ctx, duk_idx_t index)
{
    double value = duk_get_number_default(ctx, index, 0);
    // NaN and the infinities have no integer value and become 0, as does an argument that is not a
    // number. A fraction is cut towards zero: 3.9 gives 3.
    return std::isfinite(value) ? static_cast<int>(value) : 0;
}

void pushText(duk_context* ctx, const std::string& text) { duk_push_lstring(ctx, text.data(), text.size()); }

// Scripts get ids, not pointers, so no C++ object is owned by the script side. The prelude's
// wrap() keeps one wrapper for each id, which is why the same node compares equal and keeps its
// listeners each time it is fetched.
void pushNode(duk_context* ctx, const std::shared_ptr<HtmlNode>& node)
{
    if (node) {
        duk_push_int(ctx, node->id());
    } else {
        duk_push_null(ctx);
    }
}

// Takes a list of non-null node pointers and leaves one array on the stack, empty for an empty
// list, so the prelude can loop over the result without testing for null.
template <class List>
void pushIds(duk_context* ctx, const List& nodes)
{
    duk_idx_t array = duk_push_array(ctx);
    duk_uarridx_t i = 0;
    for (const auto& node : nodes) {
        duk_push_int(ctx, node->id());
        duk_put_prop_index(ctx, array, i++);
    }
}

// The prelude reads these arrays by position, so the order the callers use is fixed: a frame is
// left, top, width, height, and a scroll position is x, then y. frame(this)[2] is a width.
void pushNumbers(duk_context* ctx, std::initializer_list<double> values)
{
    duk_idx_t array = duk_push_array(ctx);
    duk_uarridx_t i = 0;
    for (double value : values) {
        duk_push_number(ctx, value);
        duk_put_prop_index(ctx, array, i++);
    }
}

std::shared_ptr<HtmlNode> nodeArg(DuktapeEngine& engine, duk_context* ctx, duk_idx_t index)
{
    // Tested before converting, because argInt() would turn null into 0 and look up a node by
    // that. A null id therefore means no node, which the "insert" binding relies on: appendChild
    // passes null as the reference.
    if (!duk_is_number(ctx, index)) return nullptr;
    return engine.document().node(argInt(ctx, index));
}

// Wraps a body in guarded() inside a lambda without captures, which converts to the plain function
// pointer Duktape wants. The preprocessor splits macro arguments at commas that are not in
// parentheses, and braces do not protect them, so a body must not declare two variables in one
// statement.
#define NW_BINDING(name, nargs, body) \
    {name, [](duk_context* ctx) -> duk_ret_t { return guarded(ctx, []([[maybe_unused]] DuktapeEngine& engine, duk_context* ctx) -> duk_ret_t body); }, nargs}

// The functions the prelude calls as n.kind, n.attr and so on; names, argument counts and result
// shapes must change in both places together. An id that names no node gives an empty result or
// does nothing. Code that changes a node directly has to call touch() on the document afterwards.
// The null entry ends the list.
const duk_function_list_entry kBindings[] = {
    NW_BINDING("kind", 1, {
        auto node = nodeArg(engine, ctx, 0);
        int kind = 0;
        if (node) {
            // The numbers are the DOM's nodeType values, and wrap() picks a prototype by them. The
            // 0 set above stays for an id without a node, and wrap() answers it with null.
            switch (node->kind) {
            case HtmlNode::Kind::Element: kind = 1; break;
            case HtmlNode::Kind::Text: kind = 3; break;
            case HtmlNode::Kind::Comment: kind = 8; break;
            case HtmlNode::Kind::Document: kind = 9; break;
            }
        }
        duk_push_int(ctx, kind);
        return 1;
    }),
    NW_BINDING("root", 0, { pushNode(ctx, engine.document().root()); return 1; }),
    NW_BINDING("documentElement", 0, { pushNode(ctx, engine.document().documentElement()); return 1; }),
    NW_BINDING("head", 0, { pushNode(ctx, engine.document().head()); return 1; }),
    NW_BINDING("body", 0, { pushNode(ctx, engine.document().body()); return 1; }),
    NW_BINDING("tag", 1, {
        auto node = nodeArg(engine, ctx, 0);
        pushText(ctx, node ? node->name : "");
        return 1;
    }),
    NW_BINDING("attr", 2, {
        auto node = nodeArg(engine, ctx, 0);
        auto value = node ? node->attribute(argText(ctx, 1)) : std::nullopt;
        if (value) {
            pushText(ctx, *value);
        } else {
            // Null, not an empty string: hasAttribute and `disabled` in the prelude compare with
            // null, so an attribute that is present but empty still counts as set.
            duk_push_null(ctx);
        }
        return 1;
    }),
    NW_BINDING("setAttr", 3, {
        if (auto node = nodeArg(engine, ctx, 0); node && node->isElement()) {
            // Other kinds of node are ignored. The prelude has already put the name in lower case
            // and follows up with a navigation when this was the `src` of a connected frame.
            node->setAttribute(argText(ctx, 1), argText(ctx, 2));
            engine.document().touch();
        }
        return 0;
    }),
    NW_BINDING("removeAttr", 2, {
        if (auto node = nodeArg(engine, ctx, 0)) {
            node->removeAttribute(argText(ctx, 1));
            engine.document().touch();
        }
        return 0;
    }),
    NW_BINDING("parent", 1, {
        auto node = nodeArg(engine, ctx, 0);
        pushNode(ctx, node ? node->parent() : nullptr);
        return 1;
    }),
    NW_BINDING("connected", 1, {
        auto node = nodeArg(engine, ctx, 0);
        duk_push_boolean(ctx, node && engine.document().root()->isInclusiveAncestorOf(*node));
        return 1;
    }),
    NW_BINDING("children", 1, {
        auto node = nodeArg(engine, ctx, 0);
        pushIds(ctx, node ? node->children : std::vector<std::shared_ptr<HtmlNode>>{});
        return 1;
    }),
    NW_BINDING("byTag", 2, {
        auto node = nodeArg(engine, ctx, 0);
        pushIds(ctx, node ? node->elementsByTagName(argText(ctx, 1)) : std::vector<std::shared_ptr<HtmlNode>>{});
        return 1;
    }),
    NW_BINDING("byId", 1, { pushNode(ctx, engine.document().elementById(argText(ctx, 0))); return 1; }),
    NW_BINDING("inner", 1, {
        auto node = nodeArg(engine, ctx, 0);
        pushText(ctx, node ? HtmlDocument::innerHTML(*node) : "");
        return 1;
    }),
    NW_BINDING("setInner", 2, {
        if (auto node = nodeArg(engine, ctx, 0)) engine.document().setInnerHTML(*node, argText(ctx, 1));
        return 0;
    }),
    NW_BINDING("outer", 1, {
        auto node = nodeArg(engine, ctx, 0);
        pushText(ctx, node ? HtmlDocument::outerHTML(*node) : "");
        return 1;
    }),
    NW_BINDING("text", 1, {
        auto node = nodeArg(engine, ctx, 0);
        pushText(ctx, node ? node->textContent() : "");
        return 1;
    }),
    NW_BINDING("setText", 2, {
        if (auto node = nodeArg(engine, ctx, 0)) engine.document().setTextContent(*node, argText(ctx, 1));
        return 0;
    }),
    NW_BINDING("create", 1, { pushNode(ctx, engine.document().createElement(argText(ctx, 0))); return 1; }),
    NW_BINDING("createText", 1, { pushNode(ctx, engine.document().createText(argText(ctx, 0))); return 1; }),
    NW_BINDING("insert", 3, {
        auto parent = nodeArg(engine, ctx, 0);
        auto child = nodeArg(engine, ctx, 1);
        auto reference = nodeArg(engine, ctx, 2);
        bool done = parent && child && engine.document().insertBefore(*parent, child, reference.get());
        duk_push_boolean(ctx, done);
        return 1;
    }),
    NW_BINDING("remove", 2, {
        auto parent = nodeArg(engine, ctx, 0);
        auto child = nodeArg(engine, ctx, 1);
        duk_push_boolean(ctx, parent && child && engine.document().removeChild(*parent, *child));
        return 1;
    }),
    NW_BINDING("split", 2, {
        auto node = nodeArg(engine, ctx, 0);
        std::shared_ptr<HtmlNode> rest;
        if (node && node->isText())
            rest = engine.document().splitText(*node, byteOffset(node->data, duk_get_number_default(ctx, 1, 0)));
        pushNode(ctx, rest);
        return 1;
    }),
    NW_BINDING("normalize", 1, {
        auto node = nodeArg(engine, ctx, 0);
        if (!node) return 0;
        std::function<void(HtmlNode&)> merge = [&](HtmlNode& at) {
            // The new child list is built apart from the old one, which the loop is still reading.
            // For the children "a", "", "b", a paragraph and "c" it becomes "ab", the paragraph
            // and "c".
            std::vector<std::shared_ptr<HtmlNode>> kept;
            for (auto& child : at.children) {
                // Dropped before the merge test, so an empty text node does not keep its two
                // neighbours apart.
                if (child->isText() && child->data.empty()) continue;
                if (child->isText() && !kept.empty() && kept.back()->isText()) {
                    // The first text node of a run survives with the joined text, so a script
                    // holding that node sees it grow. A comment or an element between two text
                    // nodes ends the run.
                    kept.back()->data += child->data;
                    continue;
                }
                kept.push_back(child);
                // Elements are normalised in turn, so the whole subtree is covered; text and
                // comment nodes have no children to visit.
                if (child->isElement()) merge(*child);
            }
            at.children = std::move(kept);
        };
        merge(*node);
        engine.document().touch();
        return 0;
    }),
    NW_BINDING("title", 0, { pushText(ctx, engine.document().title()); return 1; }),
    NW_BINDING("setTitle", 1, { engine.document().setTitle(argText(ctx, 0)); return 0; }),
    NW_BINDING("url", 0, { pushText(ctx, engine.document().url()); return 1; }),
    NW_BINDING("resolve", 1, { pushText(ctx, engine.document().resolve(argText(ctx, 0))); return 1; }),
    NW_BINDING("navigate", 2, {
        if (engine.host().navigate) engine.host().navigate(argText(ctx, 0), duk_get_boolean_default(ctx, 1, 0) != 0);
        return 0;
    }),
    NW_BINDING("frame", 1, {
        auto node = nodeArg(engine, ctx, 0);
        CGRect frame = node ? engine.page().layout().frameOf(*node) : CGRectZero;
        pushNumbers(ctx, {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
        return 1;
    }),
    NW_BINDING("bodyHeight", 0, { duk_push_number(ctx, std::trunc(engine.page().bodyHeight())); return 1; }),
    NW_BINDING("scrollSize", 0, {
        pushNumbers(ctx, {std::trunc(engine.page().scrollWidth()), std::trunc(engine.page().scrollHeight())});
        return 1;
    }),
    NW_BINDING("viewport", 0, {
        pushNumbers(ctx, {engine.page().viewport().width, engine.page().viewport().height});
        return 1;
    }),
    NW_BINDING("scroll", 2, {
        engine.page().scrollTo(CGPoint{duk_get_number_default(ctx, 0, 0), duk_get_number_default(ctx, 1, 0)});
        return 0;
    }),
    NW_BINDING("scrollPos", 0, {
        pushNumbers(ctx, {engine.page().scrollOffset().x, engine.page().scrollOffset().y});
        return 1;
    }),
    NW_BINDING("pointElement", 2, {
        pushNode(ctx, engine.page().elementFromPoint(CGPoint{duk_get_number_default(ctx, 0, -1), duk_get_number_default(ctx, 1, -1)}));
        return 1;
    }),
    NW_BINDING("selection", 0, { pushText(ctx, engine.page().selection); return 1; }),
    NW_BINDING("sheetCount", 0, { duk_push_int(ctx, static_cast<int>(engine.page().sheets().size())); return 1; }),
    NW_BINDING("addRule", 3, {
        auto& sheets = engine.page().sheets();
        auto index = static_cast<std::size_t>(std::max(0, argInt(ctx, 0)));
        if (index < sheets.size()) {
            // A Sheet in the prelude holds just a position in the page's list, so the position is
            // compared with the list at each call; one past the end does nothing.
            sheets[index].addRule(argText(ctx, 1), argText(ctx, 2));
            engine.page().stylesChanged();
        }
        return 0;
    }),
    NW_BINDING("insertRule", 3, {
        auto& sheets = engine.page().sheets();
        auto index = static_cast<std::size_t>(std::max(0, argInt(ctx, 0)));
        auto at = static_cast<std::size_t>(std::max(0, argInt(ctx, 2)));
        bool done = index < sheets.size() && at <= sheets[index].rules.size() && sheets[index].insertRule(argText(ctx, 1), at);
        if (done) engine.page().stylesChanged();
        duk_push_int(ctx, done ? static_cast<int>(at) : -1);
        return 1;
    }),
    NW_BINDING("deleteRule", 2, {
        auto& sheets = engine.page().sheets();
        auto index = static_cast<std::size_t>(std::max(0, argInt(ctx, 0)));
        auto at = static_cast<std::size_t>(std::max(0, argInt(ctx, 1)));
        if (index < sheets.size() && at < sheets[index].rules.size()) {
            // The rules after it move down by one: deleting rule 1 of three makes the third rule
            // number 1. `cssRules` in the prelude is read anew each time and shows this at once,
            // but an array fetched earlier does not change.
            sheets[index].rules.erase(sheets[index].rules.begin() + static_cast<std::ptrdiff_t>(at));
            engine.page().stylesChanged();
        }
        return 0;
    }),
    NW_BINDING("rules", 1, {
        auto& sheets = engine.page().sheets();
        auto index = static_cast<std::size_t>(std::max(0, argInt(ctx, 0)));
        duk_idx_t array = duk_push_array(ctx);
        if (index < sheets.size()) {
            duk_uarridx_t i = 0;
            for (const auto& rule : sheets[index].rules) {
                // Each rule becomes a pair of selector and full text, in the order the prelude
                // reads as texts[i][0] and texts[i][1]. The last put below moves the finished pair
                // into the outer array, leaving that on top as the result.
                duk_idx_t pair = duk_push_array(ctx);
                pushText(ctx, rule.selector);
                duk_put_prop_index(ctx, pair, 0);
                pushText(ctx, rule.cssText());
                duk_put_prop_index(ctx, pair, 1);
                duk_put_prop_index(ctx, array, i++);
            }
        }
        return 1;
    }),
    NW_BINDING("value", 1, {
        auto node = nodeArg(engine, ctx, 0);
        pushText(ctx, node ? controlValue(*node) : "");
        return 1;
    }),
    NW_BINDING("setValue", 2, {
        if (auto node = nodeArg(engine, ctx, 0); node && node->isElement()) setControlValue(engine.document(), *node, argText(ctx, 1));
        return 0;
    }),
    NW_BINDING("checked", 1, {
        auto node = nodeArg(engine, ctx, 0);
        duk_push_boolean(ctx, node && controlChecked(*node));
        return 1;
    }),
    NW_BINDING("setChecked", 2, {
        auto node = nodeArg(engine, ctx, 0);
        if (node && node->isElement()) {
            const bool on = duk_get_boolean_default(ctx, 1, 0) != 0;
            const FormControl kind = formControlOf(*node);
            // Radio buttons and checkboxes keep their state through the form control functions,
            // which are given the document as well as the node.
            if (kind == FormControl::Radio || kind == FormControl::Checkbox) {
                setControlChecked(engine.document(), *node, on);
            } else {
                // Not a control: kept as the attribute, as a page may read it back.
                if (on) node->setAttribute("checked", "checked");
                else node->removeAttribute("checked");
                // The attribute was changed on the node itself, so the document has to be told
                // here; the branch above hands the document over instead.
                engine.document().touch();
            }
        }
        return 0;
    }),
    NW_BINDING("selectedIndex", 1, {
        auto node = nodeArg(engine, ctx, 0);
        duk_push_int(ctx, node && formControlOf(*node) == FormControl::Select ? selectedIndex(*node) : -1);
        return 1;
    }),
    NW_BINDING("setSelectedIndex", 2, {
        if (auto node = nodeArg(engine, ctx, 0); node && formControlOf(*node) == FormControl::Select)
            setSelectedIndex(engine.document(), *node, argInt(ctx, 1));
        return 0;
    }),
    NW_BINDING("formOf", 1, {
        auto node = nodeArg(engine, ctx, 0);
        pushNode(ctx, node && formControlOf(*node) != FormControl::None ? formOf(engine.document(), *node) : nullptr);
        return 1;
    }),
    NW_BINDING("submit", 1, {
        auto node = nodeArg(engine, ctx, 0);
        if (node && node->name == "form" && engine.host().submitForm) engine.host().submitForm(node->id());
        return 0;
    }),
    NW_BINDING("userAgent", 0, { pushText(ctx, engine.host().userAgent); return 1; }),
    NW_BINDING("pageScripts", 0, { duk_push_boolean(ctx, engine.host().pageScripts); return 1; }),
    NW_BINDING("log", 1, {
        NSLog("web console: %s", argText(ctx, 0).c_str());
        return 0;
    }),
    NW_BINDING("schedule", 2, {
        engine.schedule(argInt(ctx, 0), std::max(0.0, duk_get_number_default(ctx, 1, 0)));
        return 0;
    }),
    NW_BINDING("native", 2, {
        std::string name = argText(ctx, 0);
        std::vector<JSValue> arguments;
        if (duk_is_array(ctx, 1)) {
            // The prelude passes a real array made from the call's arguments, so the order and
            // number are those of the script's call, including trailing undefined values.
            auto count = static_cast<duk_uarridx_t>(duk_get_length(ctx, 1));
            for (duk_uarridx_t i = 0; i < count; ++i) {
                duk_get_prop_index(ctx, 1, i);
                // Each argument is converted while it is on the stack and then popped, so the
                // stack stays level however many there are. The host gets copies and cannot change
                // the script's objects through them.
                arguments.push_back(engine.toValue(-1));
                duk_pop(ctx);
            }
        }
        if (engine.host().callNative) engine.host().callNative(name, std::move(arguments));
        return 0;
    }),
    {nullptr, nullptr, 0},
};

#undef NW_BINDING

// Works in two calls. The first evaluates the prelude's text, which yields a function; the second
// calls that with the bindings and the global object, builds the window and document, and returns
// the hooks. The page needs its document by then, as the prelude wraps its root and body at once.
void DuktapeEngine::installPrelude()
{
    // Pushed first and left at the bottom, ready to receive the hooks. The stash is out of reach
    // of scripts, so a page cannot replace a hook.
    duk_push_global_stash(ctx_);
    // The prelude's functions count as the client's code, so running them does not by itself start
    // the time of page code in pastTime().
    duk_push_string(ctx_, NW_DUKTAPE_CLIENT_FILE_NAME);
    if (duk_pcompile_string_filename(ctx_, DUK_COMPILE_EVAL, kPrelude) != 0 || duk_pcall(ctx_, 0) != 0) {
        NSLog("web: prelude failed to compile: %s", duk_safe_to_string(ctx_, -1));
        // Removes the error and the stash, leaving the stack as it was found.
        duk_pop_2(ctx_);
        return;
    }
    // The bindings live on this nameless object and are passed as the argument `n`. Putting them
    // on the global object instead would let page scripts call them directly.
    duk_push_object(ctx_);
    duk_put_function_list(ctx_, -1, kBindings);
    duk_push_global_object(ctx_);
    // Opened untimed, since this is the client's own code, and before the call, so that the steps
    // are counted from zero.
    Entry entry(*this, false);
    if (duk_pcall(ctx_, 2) != 0) {
        NSLog("web: prelude failed: %s", duk_safe_to_string(ctx_, -1));
        duk_pop_2(ctx_);
        return;
    }
    // Takes the hooks off the stack and stores them in the stash just below, where callHook()
    // looks them up by this same name. It also keeps them from being collected.
    duk_put_prop_string(ctx_, -2, "hooks");
    duk_pop(ctx_);
}

}  // namespace

// The page is kept by reference and must outlive the result; the host's callbacks are moved into
// it. The prelude runs in the constructor, so the host's user agent and pageScripts setting must
// be final when this is called.
std::unique_ptr<PageScriptEngine> makeDuktapeEngine(WebPage& page, PageScriptEngine::Host host)
{
    return std::make_unique<DuktapeEngine>(page, std::move(host));
}

unsigned defaultScriptStepBudget() { return defaultBudget.load(); }

// Engines that exist already keep the budget they have.
void setDefaultScriptStepBudget(unsigned blocks) { defaultBudget.store(blocks); }

// An empty function brings the steady clock back. Best changed while no script runs: an open entry
// would compare a start read from the old clock with a time from the new one.
void setScriptClock(std::function<double()> clock) { scriptClock() = clock ? std::move(clock) : steadySeconds; }

}  // namespace nw

// Has C linkage because the engine library calls it with the heap's user data, the pointer given
// to duk_create_heap. A result of 1 ends the running script; with null user data there is no
// engine to ask, and the script goes on.
extern "C" int nw_duktape_exec_check(void* udata)
{
    return udata && static_cast<nw::DuktapeEngine*>(udata)->overBudget() ? 1 : 0;
}

// The counterpart for long loops inside built-ins, where no instructions pass and the check above
// would not be reached. It looks at the time and leaves the step count alone.
extern "C" int nw_duktape_loop_time_check(void* udata)
{
    return udata && static_cast<nw::DuktapeEngine*>(udata)->overTime() ? 1 : 0;
}

// Script dates follow the main run loop, which also holds the page's timers, and not the script
// clock that the budgets use. Rounded down to whole milliseconds: 1.2345 seconds gives 1234.
extern "C" double nw_duktape_date_now(void) { return std::floor(nw::RunLoop::main().now() * 1000.0); }
