/*
 * Streams XML held in memory to a delegate as start, end and text events. While parse runs, a
 * Session on its stack ties together the parser, the delegate and the libxml2 context; the static
 * callbacks find it through the context's _private pointer. session_ points to it only during the
 * read, which is how a delegate's calls to lineNumber and abortParsing reach the live context. A
 * failure is reported to the delegate last, after the context is gone.
 */
#include "platform/data/xml_parser.hpp"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <cstring>

#include "platform/data/xml_internal.hpp"

// Holds the delegate by shared_ptr, so it cannot vanish between two events of one parse.
struct NSXMLParser::Session {
    NSXMLParser* parser = nullptr;
    std::shared_ptr<NSXMLParserDelegate> delegate;
    xmlParserCtxtPtr context = nullptr;
    nw::xml::ParseProblems problems;
    bool aborted = false;
};

namespace {

// Goes from the context to its ParseProblems and on to owner, which parse sets to the Session. It
// gives null while _private is not yet set, so callers check.
NSXMLParser::Session* sessionOf(void* context)
{
    auto parser = static_cast<xmlParserCtxtPtr>(context);
    if (!parser || !parser->_private) return nullptr;
    auto problems = static_cast<nw::xml::ParseProblems*>(parser->_private);
    return static_cast<NSXMLParser::Session*>(problems->owner);
}

std::string text(const xmlChar* value)
{
    return value ? reinterpret_cast<const char*>(value) : "";
}

// For attribute values, which libxml2 passes as a range in its buffer without a terminating zero;
// end is not included.
std::string text(const xmlChar* begin, const xmlChar* end)
{
    return std::string(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
}

std::string qualified(const xmlChar* prefix, const xmlChar* localName)
{
    return prefix ? text(prefix) + ":" + text(localName) : text(localName);
}

void startDocument(void* context)
{
    if (auto s = sessionOf(context); s && s->delegate) s->delegate->didStartDocument(*s->parser);
}

void endDocument(void* context)
{
    // Only a document read to its end without error counts as ended.
    auto s = sessionOf(context);
    auto parser = static_cast<xmlParserCtxtPtr>(context);
    // parser is not checked for null, since a session can only have come from a non-null context.
    if (s && s->delegate && parser->wellFormed && !s->aborted && !s->problems.refusedEntity)
        s->delegate->didEndDocument(*s->parser);
}

// For <dc:title xml:lang="en"> the delegate gets title, the address and dc:title when namespaces
// are processed, else dc:title and two empty strings. The key in values is xml:lang in both cases.
// Namespace declarations come in parameters ignored here, so they are not among the values.
void startElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri, int,
                  const xmlChar**, int attributeCount, int, const xmlChar** attributes)
{
    auto s = sessionOf(context);
    if (!s || !s->delegate) return;
    std::map<std::string, std::string> values;
    // Five entries per attribute: local name, prefix, address, value start, value end.
    for (int i = 0; i < attributeCount; ++i) {
        // With i = 1 this points to entry 5, the local name of the second attribute.
        const xmlChar** a = attributes + 5 * i;
        values[qualified(a[1], a[0])] = text(a[3], a[4]);
    }
    if (s->parser->shouldProcessNamespaces)
        s->delegate->didStartElement(*s->parser, text(localName), text(uri), qualified(prefix, localName), values);
    else
        s->delegate->didStartElement(*s->parser, qualified(prefix, localName), "", "", values);
}

void endElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    auto s = sessionOf(context);
    if (!s || !s->delegate) return;
    if (s->parser->shouldProcessNamespaces)
        s->delegate->didEndElement(*s->parser, text(localName), text(uri), qualified(prefix, localName));
    else
        s->delegate->didEndElement(*s->parser, qualified(prefix, localName), "", "");
}

// libxml2 may deliver one run of text in several calls, so a delegate has to append the pieces.
void characters(void* context, const xmlChar* chars, int length)
{
    auto s = sessionOf(context);
    if (!s || !s->delegate || length <= 0) return;
    s->delegate->foundCharacters(*s->parser, std::string(reinterpret_cast<const char*>(chars),
                                                         static_cast<std::size_t>(length)));
}

}  // namespace

NSXMLParser::NSXMLParser(std::string data) : data_(std::move(data)) {}

NSXMLParser::~NSXMLParser() = default;

// During a parse this is the current line; afterwards it is the one saved before the context was
// freed.
int NSXMLParser::lineNumber() const
{
    if (session_ && session_->context) return xmlSAX2GetLineNumber(session_->context);
    return line_;
}

// Does nothing outside a parse. The flag makes parse fail and picks its error text, even if the
// input was well formed so far.
void NSXMLParser::abortParsing()
{
    if (!session_ || !session_->context) return;
    session_->aborted = true;
    xmlStopParser(session_->context);
}

bool NSXMLParser::parse()
{
    if (session_) return false;  // already parsing (a delegate called parse again)
    nw::xml::initialise();
    error_.clear();
    line_ = 0;

    Session session;
    session.parser = this;
    // With no delegate left this is null: the callbacks do nothing, but the input is still
    // checked.
    session.delegate = delegate.lock();
    session.problems.owner = &session;

    xmlSAXHandler handler;
    // Entries left null are events nobody hears of, such as comments and processing instructions.
    std::memset(&handler, 0, sizeof handler);
    // libxml2 uses the namespace-aware element callbacks and serror only when this mark is set.
    handler.initialized = XML_SAX2_MAGIC;
    handler.startDocument = startDocument;
    handler.endDocument = endDocument;
    handler.startElementNs = startElement;
    handler.endElementNs = endElement;
    handler.characters = characters;
    // Blank text and CDATA take the same route as other text, so the delegate sees a single kind.
    handler.ignorableWhitespace = characters;
    handler.cdataBlock = characters;

    if (data_.size() > static_cast<std::size_t>(INT_MAX)) {
        error_ = "the document is too large";
    } else {
        // The context is its own SAX user data (no user data given), which the callbacks rely on.
        xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
        if (!context) {
            error_ = "out of memory";
        } else {
            context->_private = &session.problems;
            xmlCtxtUseOptions(context, nw::xml::kParseOptions);
            nw::xml::guard(context);
            session.context = context;
            session_ = &session;
            // The final 1 marks this chunk as the last, so an unfinished document is reported as
            // an error.
            xmlParseChunk(context, data_.data(), static_cast<int>(data_.size()), 1);
            line_ = xmlSAX2GetLineNumber(context);
            bool good = context->wellFormed && !session.aborted && !session.problems.refusedEntity;
            if (!good) {
                error_ = session.aborted ? "the parse was aborted"
                                         : nw::xml::describeFailure(context, session.problems);
            }
            // Cleared before the context is freed, so that later calls to lineNumber or
            // abortParsing cannot touch it.
            session_ = nullptr;
            session.context = nullptr;
            // libxml2 keeps a document of its own for declarations met in SAX mode.
            if (context->myDoc) {
                xmlFreeDoc(context->myDoc);
                context->myDoc = nullptr;
            }
            xmlFreeParserCtxt(context);
        }
    }
    if (!error_.empty() && session.delegate) session.delegate->parseErrorOccurred(*this, error_);
    return error_.empty();
}
