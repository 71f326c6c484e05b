#pragma once
// The JavaScript context of a loaded page, as the client sees it: it offers native functions to the
// page by name, hears the page's script errors and evaluates script.
//
// A page calls an offered function as a plain global function. The call returns to the page at
// once; the function's body runs on the web view's script queue (a serial queue off the main
// thread, as the phone's script thread), with the arguments already converted, so the client hops
// to the main queue for interface work. Functions exist only on pages whose origin the client put on
// the script allow-list (UIWebView::setScriptOriginAllowList); elsewhere setting one is ignored.
//
// Each load makes a new context: functions set on the old one are gone from the new page.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

// A script value converted for native code: the page's value as JSON plus its kind (undefined and
// functions have no JSON form).
class JSValue {
public:
    enum class Type { Undefined, Null, Boolean, Number, String, Array, Object, Function };

    JSValue() = default;
    JSValue(Type type, Json value) : type_(type), value_(std::move(value)) {}
    static JSValue fromJson(const Json& value);

    Type type() const { return type_; }
    bool isUndefined() const { return type_ == Type::Undefined; }
    bool isNull() const { return type_ == Type::Null; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object || type_ == Type::Array; }

    // As the script language turns a value into text ("undefined", "null", "12.5", "[object Object]").
    std::string toString() const;
    double toDouble() const;
    std::int32_t toInt32() const;
    // Single precision, as a float parameter receives it.
    float toFloat() const;
    bool toBool() const;
    // The object as a dictionary; null for anything that is not a plain object.
    Json toDictionary() const;
    // The array; null for anything else.
    Json toArray() const;
    const Json& json() const { return value_; }

private:
    Type type_ = Type::Undefined;
    Json value_;
};

// The arguments of a call. Missing arguments read as undefined; the text of an undefined or null
// argument is empty.
class JSArguments {
public:
    explicit JSArguments(std::vector<JSValue> values) : values_(std::move(values)) {}
    std::size_t count() const { return values_.size(); }
    JSValue operator[](std::size_t index) const { return index < values_.size() ? values_[index] : JSValue(); }
    std::string text(std::size_t index) const;
    std::int64_t integer(std::size_t index) const;
    double real(std::size_t index) const;
    Json dictionary(std::size_t index) const { return (*this)[index].toDictionary(); }
    // A text argument read as JSON; null when it is no text, does not parse or nests past
    // nw::kMaxJsonDepth.
    Json jsonText(std::size_t index) const;
    // An array of texts; empty for anything else.
    std::vector<std::string> texts(std::size_t index) const;
    const std::vector<JSValue>& values() const { return values_; }

private:
    std::vector<JSValue> values_;
};

class JSContext : public std::enable_shared_from_this<JSContext> {
public:
    using Function = std::function<void(const JSArguments&)>;
    using ExceptionHandler = std::function<void(JSContext& context, const JSValue& exception)>;
    // Runs script in the page; set by the web view that owns the context.
    using Evaluator = std::function<JSValue(const std::string& script, std::string* error)>;

    JSContext(std::string host, bool offersFunctions, Evaluator evaluator);

    // `context[@"name"] = block`. Ignored (and logged) on a page whose host is not allowed.
    void setFunction(const std::string& name, Function function);
    class Slot {
    public:
        Slot(JSContext& context, std::string name) : context_(context), name_(std::move(name)) {}
        Slot& operator=(Function function)
        {
            context_.setFunction(name_, std::move(function));
            return *this;
        }

    private:
        JSContext& context_;
        std::string name_;
    };
    Slot operator[](const std::string& name) { return Slot(*this, name); }

    bool hasFunction(const std::string& name) const;
    std::vector<std::string> functionNames() const;
    bool offersFunctions() const { return offersFunctions_; }
    const std::string& host() const { return host_; }

    // Hears every uncaught error of the page's scripts (on the main thread). Without one, errors
    // go to the console.
    ExceptionHandler exceptionHandler;
    // The last uncaught error (undefined when none).
    JSValue exception;

    // Runs on the main thread; called from another (a function body), it waits for main.
    JSValue evaluateScript(const std::string& script);

    // ---- for the web view
    // Queues the call of a page function on the script queue; false when none has the name.
    bool callFromPage(const std::string& name, std::vector<JSValue> arguments);
    void reportException(const JSValue& error);
    // Called back whenever a function is set, so the page can define it.
    std::function<void(const std::string& name)> onFunctionAdded;
    void detach();

private:
    std::string host_;
    bool offersFunctions_;
    Evaluator evaluator_;
    mutable std::mutex mutex_;
    std::map<std::string, Function> functions_;
};
