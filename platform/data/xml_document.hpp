#pragma once
// A small XML document model over libxml2: parse a text or a file, walk elements, attributes and
// text, and select nodes with XPath 1.0 under prefixes the caller registers.
//
// Parsing never reaches the network, never loads a DTD or an external entity, merges CDATA
// sections into text and drops blank text between elements. A document that declares entities of
// its own (the usual form of entity-expansion bombs and of external-entity reads) is refused like
// a malformed one. A failed parse gives no document and an error text; it never crashes.
//
// Nodes are light handles that keep their document alive.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nw {

class XmlDocument;
struct XmlDocumentState;

class XmlNode {
public:
    enum class Kind { Element, Attribute, Text, Comment, Other };

    XmlNode() = default;
    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }

    Kind kind() const;
    bool isElement() const { return kind() == Kind::Element; }
    // The local name ("title"), the namespace prefix ("dc", empty without one), the name with its
    // prefix ("dc:title", or "title") and the namespace address.
    std::string name() const;
    std::string prefix() const;
    std::string qualifiedName() const;
    std::string namespaceUri() const;

    // All text below the node, concatenated; an attribute's value.
    std::string textContent() const;
    // The value of an attribute without namespace; none when absent.
    std::optional<std::string> attribute(std::string_view name) const;
    // Every attribute as (qualified name, value), in document order.
    std::vector<std::pair<std::string, std::string>> attributes() const;

    // Child nodes of every kind, in document order, and the element children only.
    std::vector<XmlNode> children() const;
    std::vector<XmlNode> childElements() const;
    XmlNode parent() const;

    // Nodes selected by an XPath expression evaluated with this node as context, in document
    // order; the namespaces registered on the document are bound. An invalid expression or a
    // result that is not a node set gives an empty list.
    std::vector<XmlNode> xpath(const std::string& expression) const;
    // The first selected node, or a null node.
    XmlNode xpathFirst(const std::string& expression) const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<XmlDocumentState> document, void* node) : document_(std::move(document)), node_(node) {}

    std::shared_ptr<XmlDocumentState> document_;
    void* node_ = nullptr;  // an xmlNode (or xmlAttr, which shares its head)
};

class XmlDocument {
public:
    // The document, or null with `error` set (when given).
    static std::shared_ptr<XmlDocument> parse(std::string_view xml, std::string* error = nullptr);
    static std::shared_ptr<XmlDocument> parseFile(const std::filesystem::path& path, std::string* error = nullptr);

    XmlNode rootElement() const;
    // Binds a prefix to a namespace address for every later XPath query on this document.
    void registerNamespace(const std::string& prefix, const std::string& uri);
    // XPath with the document node as context.
    std::vector<XmlNode> xpath(const std::string& expression) const;

    explicit XmlDocument(std::shared_ptr<XmlDocumentState> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<XmlDocumentState> state_;
};

}  // namespace nw
