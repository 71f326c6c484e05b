#pragma once
// The document model of a web page: the tree that libxml2's HTML parser reads from a page's HTML,
// kept as our own small nodes so that the page's scripts and the client can read and change it.
//
// Every node of a document has a number that stays the same while the document lives (scripts
// refer to nodes by it). The parser always gives an html element with a head and a body, also for
// empty or broken input. Serialising (innerHTML, outerHTML) writes tags in lower case, attributes in
// the order read, texts escaped, and the contents of script and style elements as they stand.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nw {

class HtmlDocument;

class HtmlNode {
public:
    enum class Kind { Document, Element, Text, Comment };

    Kind kind = Kind::Element;
    // Lower-case tag name of an element; "" otherwise.
    std::string name;
    // Data of a text or comment node.
    std::string data;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::shared_ptr<HtmlNode>> children;

    int id() const { return id_; }
    bool isElement() const { return kind == Kind::Element; }
    bool isText() const { return kind == Kind::Text; }
    std::shared_ptr<HtmlNode> parent() const { return parent_.lock(); }

    std::optional<std::string> attribute(std::string_view attributeName) const;
    // "" when absent.
    std::string attributeValue(std::string_view attributeName) const;
    void setAttribute(std::string_view attributeName, std::string value);
    void removeAttribute(std::string_view attributeName);

    // The texts of all descendant text nodes, in order.
    std::string textContent() const;
    // Descendant elements with the tag (any tag for "*"), in document order.
    std::vector<std::shared_ptr<HtmlNode>> elementsByTagName(std::string_view tag) const;
    bool isInclusiveAncestorOf(const HtmlNode& node) const;
    // Nearest inclusive ancestor element with the tag.
    std::shared_ptr<HtmlNode> closest(std::string_view tag);

private:
    friend class HtmlDocument;
    int id_ = 0;
    std::weak_ptr<HtmlNode> parent_;
    std::weak_ptr<HtmlDocument> document_;
};

class HtmlDocument : public std::enable_shared_from_this<HtmlDocument> {
public:
    // Never fails: what cannot be read becomes an empty document. `url` is the address the page
    // came from (its base for relative addresses); "" for none.
    static std::shared_ptr<HtmlDocument> parse(std::string_view html, std::string url = "");

    const std::string& url() const { return url_; }
    // The address against which relative ones resolve: the first <base href>, else url().
    std::string baseURL() const;
    // Resolves a reference against baseURL(); the reference itself when it cannot be resolved.
    std::string resolve(std::string_view reference) const;

    std::shared_ptr<HtmlNode> root() const { return root_; }
    std::shared_ptr<HtmlNode> documentElement() const;
    std::shared_ptr<HtmlNode> head() const;
    std::shared_ptr<HtmlNode> body() const;
    std::shared_ptr<HtmlNode> node(int id) const;

    // The text of the first title element, whitespace collapsed and trimmed.
    std::string title() const;
    void setTitle(const std::string& title);
    // The body's text, whitespace collapsed and trimmed; scripts and styles left out.
    std::string bodyText() const;

    std::vector<std::shared_ptr<HtmlNode>> elementsByTagName(std::string_view tag) const;
    std::shared_ptr<HtmlNode> elementById(std::string_view id) const;
    // Resolved addresses of the img elements' src and the a elements' href, in document order.
    std::vector<std::string> imageURLs() const;
    std::vector<std::string> linkURLs() const;
    // Texts of the inline script elements (no src) in document order.
    std::vector<std::string> inlineScripts() const;

    static std::string innerHTML(const HtmlNode& node);
    static std::string outerHTML(const HtmlNode& node);
    // Replaces the node's children by what `html` parses to.
    void setInnerHTML(HtmlNode& node, std::string_view html);
    void setTextContent(HtmlNode& node, std::string text);

    // Tree changes, as the page's scripts make them. Each returns false and changes nothing when it
    // would make a cycle or the reference child is not a child.
    std::shared_ptr<HtmlNode> createElement(std::string_view tag);
    std::shared_ptr<HtmlNode> createText(std::string text);
    bool appendChild(HtmlNode& parent, const std::shared_ptr<HtmlNode>& child);
    bool insertBefore(HtmlNode& parent, const std::shared_ptr<HtmlNode>& child, const HtmlNode* reference);
    bool removeChild(HtmlNode& parent, const HtmlNode& child);
    // Splits a text node at a byte offset (clamped to a character start); returns the new node
    // holding the rest, inserted after it; null for a node that is not text.
    std::shared_ptr<HtmlNode> splitText(HtmlNode& text, std::size_t offset);

    // Counts every change of the tree, so that a laid-out page can tell it is stale.
    unsigned long revision() const { return revision_; }
    void touch() { ++revision_; }

private:
    std::shared_ptr<HtmlNode> adopt(std::shared_ptr<HtmlNode> node);
    std::vector<std::shared_ptr<HtmlNode>> parseFragment(std::string_view html);
    void ensureSkeleton();

    std::string url_;
    std::shared_ptr<HtmlNode> root_;
    // Every node made for the document, detached ones included (scripts may hold them).
    std::map<int, std::shared_ptr<HtmlNode>> nodes_;
    int nextId_ = 1;
    unsigned long revision_ = 0;
};

// Collapses runs of white space to one space and trims both ends.
std::string collapseWhitespace(std::string_view text);

}  // namespace nw
