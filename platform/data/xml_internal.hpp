#pragma once
// Shared by the XML document and the streaming parser (not a public header): libxml2 set-up, the
// parse options both use, refusing entity declarations and collecting the first error.
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <string>

namespace nw::xml {

// NONET: nothing is fetched; without NOENT, DTDLOAD and XINCLUDE no outside file is read.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// What a parse found wrong; reached through the context's _private pointer. The SAX user data of
// every parse is the context itself, so callbacks find their owner here too.
struct ParseProblems {
    std::string firstError;
    bool refusedEntity = false;
    void* owner = nullptr;
};

void initialise();

// Installs the entity refusal and the quiet error collector on a context whose _private points to
// a ParseProblems.
void guard(xmlParserCtxtPtr context);

// The error text of a failed parse: the first one collected, or the context's last.
std::string describeFailure(xmlParserCtxtPtr context, const ParseProblems& problems);

}  // namespace nw::xml
