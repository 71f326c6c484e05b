/*
 * Turns XML text into a libxml2 tree and hands out light handles into it. Parsing checks the
 * result and puts the tree in a shared XmlDocumentState; the document and its non-null node
 * handles hold that state, so the tree is freed when the last holder goes. Navigation reads the
 * libxml2 nodes directly, while queries from the document or from a node go through runXPath,
 * which binds the prefixes kept in the same state.
 */
#include "platform/data/xml_document.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/data/xml_internal.hpp"

namespace nw {

// Owns the tree. It is passed around by shared_ptr, as a copy of the struct would free doc twice.
struct XmlDocumentState {
    xmlDocPtr doc = nullptr;
    std::map<std::string, std::string> namespaces;

    ~XmlDocumentState()
    {
        if (doc) xmlFreeDoc(doc);
    }
};

namespace {

const char* chars(const xmlChar* text)
{
    return reinterpret_cast<const char*>(text);
}

// The pointer holds only while text lives unchanged, and libxml2 reads up to the first zero byte.
const xmlChar* xmlText(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Takes ownership of a libxml2 string.
std::string adopt(xmlChar* text)
{
    if (!text) return {};
    std::string out = chars(text);
    xmlFree(text);
    return out;
}

// Without a handler, an XPath context reports a bad expression through libxml2's default error
// output.
void ignoreXPathError(void*, xmlErrorPtr) {}

// Builds a fresh XPath context per query, so a prefix registered after one query counts in the
// next. In XPath 1.0 a name without a prefix matches only nodes in no namespace, so elements under
// a default namespace need a registered prefix to be found by name.
std::vector<XmlNode> runXPath(const std::shared_ptr<XmlDocumentState>& state, xmlNodePtr context,
                              const std::string& expression,
                              const std::function<XmlNode(xmlNodePtr)>& wrap)
{
    std::vector<XmlNode> found;
    if (!state || !state->doc) return found;
    xmlXPathContextPtr xpath = xmlXPathNewContext(state->doc);
    if (!xpath) return found;
    xpath->error = ignoreXPathError;
    for (const auto& [prefix, uri] : state->namespaces) xmlXPathRegisterNs(xpath, xmlText(prefix), xmlText(uri));
    // A null context means the document node: for <a><b/></a> the path a/b then finds b, while
    // from the element a the path is just b.
    xpath->node = context ? context : reinterpret_cast<xmlNodePtr>(state->doc);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(xmlText(expression), xpath);
    // Numbers, strings and booleans are dropped here: count(//b) is valid but gives no node set,
    // so found stays empty. A malformed expression gives a null result and ends the same way.
    if (result && result->type == XPATH_NODESET && result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr node = result->nodesetval->nodeTab[i];
            // Namespace nodes in a result are copies owned by the result; they are left out.
            if (!node || node->type == XML_NAMESPACE_DECL) continue;
            found.push_back(wrap(node));
        }
    }
    // Freeing the result leaves the selected nodes alone, as they belong to the tree.
    if (result) xmlXPathFreeObject(result);
    xmlXPathFreeContext(xpath);
    return found;
}

}  // namespace

// ---- XmlNode

XmlNode::Kind XmlNode::kind() const
{
    if (!node_) return Kind::Other;
    switch (static_cast<xmlNodePtr>(node_)->type) {
    case XML_ELEMENT_NODE:
        return Kind::Element;
    case XML_ATTRIBUTE_NODE:
        return Kind::Attribute;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        return Kind::Text;
    case XML_COMMENT_NODE:
        return Kind::Comment;
    default:
        return Kind::Other;
    }
}

std::string XmlNode::name() const
{
    auto node = static_cast<xmlNodePtr>(node_);
    return node && node->name ? chars(node->name) : "";
}

// Reads ns only for elements and attributes, whose structs keep it at the same place. A document
// node, which the XPath / can select, has other data there.
std::string XmlNode::prefix() const
{
    Kind k = kind();
    if (k != Kind::Element && k != Kind::Attribute) return {};
    auto node = static_cast<xmlNodePtr>(node_);
    return node->ns && node->ns->prefix ? chars(node->ns->prefix) : "";
}

std::string XmlNode::qualifiedName() const
{
    std::string p = prefix();
    return p.empty() ? name() : p + ":" + name();
}

std::string XmlNode::namespaceUri() const
{
    Kind k = kind();
    if (k != Kind::Element && k != Kind::Attribute) return {};
    auto node = static_cast<xmlNodePtr>(node_);
    return node->ns && node->ns->href ? chars(node->ns->href) : "";
}

std::string XmlNode::textContent() const
{
    if (!node_) return {};
    return adopt(xmlNodeGetContent(static_cast<xmlNodePtr>(node_)));
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const
{
    if (!isElement()) return std::nullopt;
    // The copy supplies the terminating zero that a string_view need not have.
    std::string key(name);
    xmlChar* value = xmlGetNoNsProp(static_cast<xmlNodePtr>(node_), xmlText(key));
    // Null means absent; an attribute that is present but empty yields an empty string instead.
    if (!value) return std::nullopt;
    return adopt(value);
}

std::vector<std::pair<std::string, std::string>> XmlNode::attributes() const
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!isElement()) return out;
    auto node = static_cast<xmlNodePtr>(node_);
    // libxml2 keeps xmlns declarations apart from properties, so they are not listed.
    for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
        XmlNode handle(document_, attr);
        out.emplace_back(handle.qualifiedName(), handle.textContent());
    }
    return out;
}

std::vector<XmlNode> XmlNode::children() const
{
    std::vector<XmlNode> out;
    if (!isElement()) return out;
    for (xmlNodePtr child = static_cast<xmlNodePtr>(node_)->children; child; child = child->next)
        out.push_back(XmlNode(document_, child));
    return out;
}

std::vector<XmlNode> XmlNode::childElements() const
{
    std::vector<XmlNode> out;
    for (auto& child : children())
        if (child.isElement()) out.push_back(child);
    return out;
}

XmlNode XmlNode::parent() const
{
    if (!node_) return {};
    xmlNodePtr up = static_cast<xmlNodePtr>(node_)->parent;
    // The document node counts as no parent, so a loop going up gets a null handle after the root
    // element.
    if (!up || up->type == XML_DOCUMENT_NODE) return {};
    return XmlNode(document_, up);
}

std::vector<XmlNode> XmlNode::xpath(const std::string& expression) const
{
    if (!node_) return {};
    auto state = document_;
    return runXPath(state, static_cast<xmlNodePtr>(node_), expression,
                    [&state](xmlNodePtr node) { return XmlNode(state, node); });
}

// Runs the whole query and keeps the front node, so it costs as much as xpath.
XmlNode XmlNode::xpathFirst(const std::string& expression) const
{
    auto found = xpath(expression);
    return found.empty() ? XmlNode() : found.front();
}

// ---- XmlDocument

std::shared_ptr<XmlDocument> XmlDocument::parse(std::string_view xmlText, std::string* error)
{
    xml::initialise();
    auto fail = [error](std::string message) -> std::shared_ptr<XmlDocument> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    // xmlCtxtReadMemory takes the size as an int, so a larger text must be refused before the cast
    // below.
    if (xmlText.size() > static_cast<std::size_t>(INT32_MAX)) return fail("the document is too large");

    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) return fail("out of memory");
    xml::ParseProblems problems;
    // The callbacks that guard installs reach problems through _private, so both must be in place
    // before reading starts.
    context->_private = &problems;
    xml::guard(context);
    xmlDocPtr doc = xmlCtxtReadMemory(context, xmlText.data(), static_cast<int>(xmlText.size()), nullptr, nullptr,
                                      xml::kParseOptions | XML_PARSE_NOBLANKS);
    // refusedEntity is tested on its own, so a refusal counts whatever the stopped parser leaves
    // in wellFormed.
    bool good = doc && context->wellFormed && !problems.refusedEntity && xmlDocGetRootElement(doc);
    std::string message;
    // The text is built while the context still exists, since describeFailure may read its last
    // error.
    if (!good) message = doc && !problems.refusedEntity && context->wellFormed && !xmlDocGetRootElement(doc)
                             ? "the document has no root element"
                             : xml::describeFailure(context, problems);
    xmlFreeParserCtxt(context);
    if (!good) {
        // Freeing the context does not free the tree, so a rejected one is released here; an
        // accepted one passes to state.
        if (doc) xmlFreeDoc(doc);
        return fail(message);
    }
    auto state = std::make_shared<XmlDocumentState>();
    state->doc = doc;
    return std::make_shared<XmlDocument>(std::move(state));
}

std::shared_ptr<XmlDocument> XmlDocument::parseFile(const std::filesystem::path& path, std::string* error)
{
    // Binary mode keeps the bytes as stored, so the parser can work out the encoding itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path.string();
        return nullptr;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return nullptr;
    }
    return parse(content.str(), error);
}

XmlNode XmlDocument::rootElement() const
{
    return XmlNode(state_, xmlDocGetRootElement(state_->doc));
}

// Registering a prefix again replaces its address. Handles already given out share state_, so
// their queries see the change too.
void XmlDocument::registerNamespace(const std::string& prefix, const std::string& uri)
{
    state_->namespaces[prefix] = uri;
}

std::vector<XmlNode> XmlDocument::xpath(const std::string& expression) const
{
    auto state = state_;
    return runXPath(state, nullptr, expression, [&state](xmlNodePtr node) { return XmlNode(state, node); });
}

}  // namespace nw
