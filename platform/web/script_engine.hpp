#pragma once
// The script engine behind a web view. The web view talks to it only through this interface, so
// another engine (a full browser's) could take its place without touching the callers.
//
// The engine runs on the main thread. It gives the page's scripts `window`, `document` (over the
// page's document model and layout; form controls' value, checked, selectedIndex and a form's
// submit(), see platform/web/form_controls.hpp), `location`, `navigator`, `console`, timers on the main run
// loop's clock, and the native functions the web view defines. Every entry into script (an
// evaluation, a click, a timer) is bounded: a script that runs past its step budget or (but for
// the client's own evaluations) its time budget is stopped with an error and a console line. The time is checked with the steps, and
// sooner after every few megabytes the script allocates and every few hundred calls into the
// page: an instruction may cost much (joining two long strings copies both, so a string built
// with += costs the square of its length), and so may a call (one that lays the page out). The
// engine's own loops (the array built-ins over `length`, the string built-ins that build strings,
// JSON, key lists, a regexp's steps) ask the time check too, every few thousand rounds, and the
// call throws past the budget. Page code that the client's own evaluation reaches (a getter, a
// toString) is held to the time budget from when a check finds it running.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/js_context.hpp"

namespace nw {

class WebPage;

struct ScriptOutcome {
    bool ok = true;
    // The result as stringByEvaluatingJavaScriptFromString gives it: texts, numbers and booleans
    // as text, anything else "".
    std::string text;
    JSValue value;
    // The uncaught error, when !ok.
    JSValue error;
};

class PageScriptEngine {
public:
    struct Host {
        // A navigation the page asked for (location, an iframe's address); `frame` for a frame.
        std::function<void(const std::string& url, bool frame)> navigate;
        // A call of a native function; false when the page has none of that name.
        std::function<bool(const std::string& name, std::vector<JSValue> arguments)> callNative;
        // An uncaught error of the page's own scripts (handlers, timers, inline scripts).
        std::function<void(const JSValue& error)> reportError;
        // A script's form.submit() of the form element with that number.
        std::function<void(int formId)> submitForm;
        std::string userAgent;
        // Whether the page's own code runs: false leaves out the handlers its elements' attributes
        // hold (onclick, onsubmit, ...), so that an event runs only what the client's scripts set.
        bool pageScripts = true;
    };

    virtual ~PageScriptEngine() = default;

    enum class Source { Page, Client };
    // Runs script in the page's global scope. Errors are returned, not reported. The page's own
    // scripts are held to the time budget as well as the step budget; the client's to the steps
    // alone (its own work, such as a search that marks a chapter in steps, is its to bound).
    virtual ScriptOutcome evaluate(const std::string& script, Source source) = 0;
    // Makes `name` a global function of the page that calls Host::callNative.
    virtual void defineNativeFunction(const std::string& name) = 0;
    // Runs the element's click handlers and those of its ancestors (onclick and listeners); false
    // when one of them prevented the default action. Errors are reported.
    virtual bool dispatchClick(int nodeId) = 0;
    // Runs the handlers of an event of `type` ("change", "input") on the element and its
    // ancestors, as dispatchClick does; false when one prevented the default action.
    virtual bool dispatchEvent(int nodeId, const std::string& type) = 0;
    // Steps are counted in blocks of about a quarter million instructions.
    virtual void setStepBudget(unsigned blocks) = 0;
};

// The Duktape engine over a page. The page must outlive the engine.
std::unique_ptr<PageScriptEngine> makeDuktapeEngine(WebPage& page, PageScriptEngine::Host host);

// The default step budget of new engines (a few tenths of a second of script on this machine).
constexpr unsigned kDefaultScriptStepBudget = 200;
unsigned defaultScriptStepBudget();
void setDefaultScriptStepBudget(unsigned blocks);

// Seconds one entry into script may hold the main loop before it is stopped.
constexpr double kScriptTimeBudget = 1.0;
// The clock the time budget is measured on, in seconds: a steady clock (the main loop's clock stands
// still while a script runs). Tests put in one that moves as it is read; none puts the steady
// clock back.
void setScriptClock(std::function<double()> clock);

// Back to no host on the script allow-list, the standard step budget and the steady script clock
// (between tests).
void resetWebViewSettings();

}  // namespace nw
