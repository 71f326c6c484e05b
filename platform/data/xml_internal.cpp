/*
 * Starts libxml2 and equips a parser context to record what goes wrong rather than print it. A
 * caller points _private at a ParseProblems, calls guard, parses, and asks describeFailure for the
 * text before freeing the context.
 */
#include "platform/data/xml_internal.hpp"

#include <mutex>

namespace nw::xml {

namespace {

ParseProblems* problemsOf(void* context)
{
    auto parser = static_cast<xmlParserCtxtPtr>(context);
    return parser ? static_cast<ParseProblems*>(parser->_private) : nullptr;
}

void collectError(void*, xmlErrorPtr error)
{
    if (!error || !error->ctxt) return;
    auto parser = static_cast<xmlParserCtxtPtr>(error->ctxt);
    auto problems = static_cast<ParseProblems*>(parser->_private);
    // Later errors are often mere consequences of the first, so that one is kept; warnings fall
    // below the threshold.
    if (!problems || !problems->firstError.empty() || error->level < XML_ERR_ERROR) return;
    std::string message = error->message ? error->message : "malformed XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    problems->firstError = "line " + std::to_string(error->line) + ": " + message;
}

// Any entity declaration stops the parse before an entity can be expanded or loaded.
void refuseEntity(void* context, const xmlChar* name, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    auto parser = static_cast<xmlParserCtxtPtr>(context);
    if (auto problems = problemsOf(parser)) {
        // A separate flag is needed because firstError may already hold an earlier error.
        problems->refusedEntity = true;
        if (problems->firstError.empty())
            problems->firstError = std::string("entity declarations are not accepted (") +
                                   reinterpret_cast<const char*>(name) + ")";
    }
    xmlStopParser(parser);
}

}  // namespace

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

void guard(xmlParserCtxtPtr context)
{
    // Changes the context's own handler table, which must exist by now.
    context->sax->entityDecl = refuseEntity;
    context->sax->serror = collectError;
    context->sax->error = nullptr;
    context->sax->warning = nullptr;
    context->sax->fatalError = nullptr;
    context->vctxt.error = nullptr;
    context->vctxt.warning = nullptr;
}

// The result is never empty, which NSXMLParser::parse relies on: it takes an empty error text for
// success.
std::string describeFailure(xmlParserCtxtPtr context, const ParseProblems& problems)
{
    if (!problems.firstError.empty()) return problems.firstError;
    const xmlError* last = xmlCtxtGetLastError(context);
    if (last && last->message) {
        std::string message = last->message;
        while (!message.empty() && message.back() == '\n') message.pop_back();
        return "line " + std::to_string(last->line) + ": " + message;
    }
    return "malformed XML";
}

}  // namespace nw::xml
