// XML from outside (feeds, book packages): the document model with its walks and XPath, and the
// streaming parser with and without namespaces. Entities and DTDs must stay refused.
#include <map>
#include <memory>

#include "fuzz/support.hpp"
#include "platform/data/xml_document.hpp"
#include "platform/data/xml_parser.hpp"

namespace {

// Tallies what the parser reports and bounds the work: the 5001st start tag aborts the parse, so a
// huge input cannot hold up the run.
class Collector : public NSXMLParserDelegate {
public:
    void didStartElement(NSXMLParser& parser, const std::string& name, const std::string&, const std::string&,
                         const std::map<std::string, std::string>& attributes) override
    {
        ++elements;
        count += name.size() + attributes.size();
        if (elements > 5000) parser.abortParsing();
    }
    void foundCharacters(NSXMLParser&, const std::string& text) override { count += text.size(); }
    std::size_t elements = 0;
    std::size_t count = 0;
};

// Visits nodes depth first, last child first, with its own stack, so deep nesting costs heap
// memory and not call stack.
void walk(const nw::XmlNode& root)
{
    std::vector<nw::XmlNode> pending{root};
    std::size_t visited = 0;
    // Bounds the nodes visited to 5000; nodes still pending after that are dropped.
    while (!pending.empty() && visited++ < 5000) {
        // A copy, because pop_back destroys the element that a reference would point to.
        nw::XmlNode node = pending.back();
        pending.pop_back();
        (void)node.kind();
        (void)node.qualifiedName();
        (void)node.namespaceUri();
        (void)node.attributes();
        (void)node.attribute("id");
        (void)node.parent();
        for (const auto& child : node.children()) pending.push_back(child);
    }
}

}  // namespace

NW_FUZZ_HEADLESS_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string error;
    if (auto document = nw::XmlDocument::parse(text, &error)) {
        // The prefixes must be known before the queries below use opf: and dc:.
        document->registerNamespace("opf", "http://www.idpf.org/2007/opf");
        document->registerNamespace("dc", "http://purl.org/dc/elements/1.1/");
        nw::XmlNode root = document->rootElement();
        walk(root);
        (void)root.textContent();
        (void)document->xpath("//opf:item[@href]");
        (void)root.xpath("dc:title|*[1]/@*");
        (void)root.xpathFirst("//*[last()]");
    }
    for (bool namespaces : {false, true}) {
        // A fresh collector and parser for each pass, so the counts start at zero and the element
        // limit applies to each pass alone.
        auto collector = std::make_shared<Collector>();
        NSXMLParser parser(text);
        parser.delegate = collector;
        parser.shouldProcessNamespaces = namespaces;
        (void)parser.parse();
        (void)parser.lineNumber();
    }
    return 0;
}
