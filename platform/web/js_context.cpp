/*
 * Converts script values to native ones by the script language's rules and keeps the table of
 * native functions a page may call. A call from the page finds its function under the mutex and is
 * then queued on one script queue that all contexts share. Evaluation goes the other way: it runs
 * on the main thread, and a function body that asks for it waits there. Main must therefore not
 * wait for the script queue in turn, or both would stand still.
 */
#include "platform/web/js_context.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"

namespace {

// Finds the shortest text that reads back as the same number.
std::string numberText(double value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which "%.0f" would print as "-0".
    if (value == 0) return "0";
    // Whole numbers below 1e21 are written out without an exponent. They have at most 21 digits,
    // so with sign and terminator they fit the buffer.
    if (std::fabs(value) < 1e21 && std::floor(value) == value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    char buffer[40];
    // Tries more digits until the text reads back as the same double: 12.5 gives "1e+01", then
    // "12", then "12.5". Seventeen significant digits are enough for every finite double, so the
    // loop ends with an exact text.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

dispatch_queue_t scriptQueue()
{
    static dispatch_queue_t queue = dispatch_queue_create("nearwell.web.script");
    return queue;
}

}  // namespace

// Never gives Undefined or Function, which JSON cannot express; those are made with the
// constructor and an explicit type.
JSValue JSValue::fromJson(const Json& value)
{
    if (value.is_null()) return JSValue(Type::Null, value);
    if (value.is_boolean()) return JSValue(Type::Boolean, value);
    if (value.is_number()) return JSValue(Type::Number, value);
    if (value.is_string()) return JSValue(Type::String, value);
    if (value.is_array()) return JSValue(Type::Array, value);
    return JSValue(Type::Object, value);
}

std::string JSValue::toString() const
{
    switch (type_) {
    case Type::Undefined: return "undefined";
    case Type::Null: return "null";
    case Type::Boolean: return value_.get<bool>() ? "true" : "false";
    case Type::Number: return numberText(value_.get<double>());
    case Type::String: return value_.get<std::string>();
    case Type::Array: {
        std::string out;
        for (std::size_t i = 0; i < value_.size(); ++i) {
            if (i) out += ',';
            const Json& element = value_[i];
            // A null element leaves its place empty, and nested arrays flatten through the
            // recursion: [1,null,[2,3]] becomes "1,,2,3".
            if (!element.is_null()) out += JSValue::fromJson(element).toString();
        }
        return out;
    }
    case Type::Object: return "[object Object]";
    case Type::Function: return value_.is_string() ? value_.get<std::string>() : "function";
    }
    return "";
}

double JSValue::toDouble() const
{
    switch (type_) {
    case Type::Number: return value_.get<double>();
    case Type::Boolean: return value_.get<bool>() ? 1 : 0;
    case Type::Null: return 0;
    case Type::String: {
        const std::string& text = value_.get_ref<const std::string&>();
        std::size_t start = text.find_first_not_of(" \t\n\r");
        // Blank text counts as 0. It is handled before strtod, which would find no digits and so
        // lead to NAN below.
        if (start == std::string::npos) return 0;
        char* end = nullptr;
        double number = std::strtod(text.c_str() + start, &end);
        std::size_t rest = std::string(end).find_first_not_of(" \t\n\r");
        // Only white space may follow the number: " 12 " gives 12, while "12px" gives NAN.
        return (end == text.c_str() + start || rest != std::string::npos) ? NAN : number;
    }
    default: return NAN;
    }
}

std::int32_t JSValue::toInt32() const
{
    double number = toDouble();
    if (!std::isfinite(number)) return 0;
    // Wraps modulo 2^32 and then reads the bits as signed: 4294967297 gives 1 and 3000000000 gives
    // -1294967296. fmod keeps the sign, so a negative remainder is lifted into the unsigned range
    // before the cast.
    double wrapped = std::fmod(std::trunc(number), 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

float JSValue::toFloat() const { return static_cast<float>(toDouble()); }

bool JSValue::toBool() const
{
    switch (type_) {
    case Type::Boolean: return value_.get<bool>();
    case Type::Number: {
        double number = value_.get<double>();
        return number != 0 && !std::isnan(number);
    }
    // Only the empty text is false; "0" and "false" are true.
    case Type::String: return !value_.get_ref<const std::string&>().empty();
    case Type::Array:
    case Type::Object:
    case Type::Function: return true;
    default: return false;
    }
}

Json JSValue::toDictionary() const { return type_ == Type::Object ? value_ : Json(); }

Json JSValue::toArray() const { return type_ == Type::Array ? value_ : Json(); }

std::string JSArguments::text(std::size_t index) const
{
    JSValue value = (*this)[index];
    return (value.isUndefined() || value.isNull()) ? "" : value.toString();
}

// Fractions are cut towards zero, so -12.9 gives -12. Infinity gives 0 like NaN; only finite
// numbers stick at the limits.
std::int64_t JSArguments::integer(std::size_t index) const
{
    double number = (*this)[index].toDouble();
    if (!std::isfinite(number)) return 0;
    // A page's number past the 64-bit range sticks at its limits.
    if (number >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (number <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(number));
}

// Only NaN becomes 0; an infinity is passed on, unlike in integer().
double JSArguments::real(std::size_t index) const
{
    double number = (*this)[index].toDouble();
    return std::isnan(number) ? 0 : number;
}

Json JSArguments::jsonText(std::size_t index) const
{
    JSValue value = (*this)[index];
    if (!value.isString()) return Json();
    auto parsed = NSJSONSerialization::JSONObjectWithData(value.json().get_ref<const std::string&>());
    return parsed ? std::move(*parsed) : Json();
}

std::vector<std::string> JSArguments::texts(std::size_t index) const
{
    std::vector<std::string> out;
    JSValue value = (*this)[index];
    if (!value.isArray()) return out;
    for (const auto& element : value.json()) out.push_back(JSValue::fromJson(element).toString());
    return out;
}

JSContext::JSContext(std::string host, bool offersFunctions, Evaluator evaluator)
    : host_(std::move(host)), offersFunctions_(offersFunctions), evaluator_(std::move(evaluator))
{
}

void JSContext::setFunction(const std::string& name, Function function)
{
    if (!offersFunctions_) {
        NSLog("web: function %s not offered to a page of host \"%s\" (not on the allow-list)", name.c_str(), host_.c_str());
        return;
    }
    {
        std::lock_guard lock(mutex_);
        functions_[name] = std::move(function);
    }
    // Called after the lock is released, so the callback can ask this context for its functions;
    // the mutex is not recursive.
    if (onFunctionAdded) onFunctionAdded(name);
}

bool JSContext::hasFunction(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    return functions_.count(name) > 0;
}

std::vector<std::string> JSContext::functionNames() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [name, function] : functions_) out.push_back(name);
    return out;
}

JSValue JSContext::evaluateScript(const std::string& script)
{
    // The page's engine lives on the main thread; a function body on the script queue waits for it.
    if (!nw::RunLoop::main().isMainThread()) {
        JSValue result;
        // Capturing by reference works because performAndWait returns only after the block has
        // run.
        nw::RunLoop::main().performAndWait([&] { result = evaluateScript(script); });
        return result;
    }
    // After detach() there is no evaluator, and every script yields undefined.
    if (!evaluator_) return JSValue();
    std::string error;
    return evaluator_(script, &error);
}

bool JSContext::callFromPage(const std::string& name, std::vector<JSValue> arguments)
{
    Function function;
    {
        std::lock_guard lock(mutex_);
        auto it = functions_.find(name);
        if (it == functions_.end()) return false;
        // Copied so that the lock is not held while the body runs, and so that setting the name
        // again leaves calls already queued unchanged.
        function = it->second;
    }
    // The block owns the function and its arguments and does not refer to the context, so a queued
    // call still runs after detach().
    dispatch_async(scriptQueue(), [function = std::move(function), arguments = std::move(arguments)] {
        function(JSArguments(arguments));
    });
    return true;
}

void JSContext::reportException(const JSValue& error)
{
    // Stored before the handler runs, so the handler can already read it from the context.
    exception = error;
    if (exceptionHandler) {
        exceptionHandler(*this, error);
    } else {
        NSLog("web: script error: %s", error.toString().c_str());
    }
}

// Cuts the ties to the page: scripts are no longer evaluated and new functions no longer
// announced. The function table itself stays as it is.
void JSContext::detach()
{
    evaluator_ = nullptr;
    onFunctionAdded = nullptr;
}
