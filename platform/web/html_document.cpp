/*
 * Turns HTML text into a tree of nodes that belong to a document, answers questions about that
 * tree, edits it and writes it back as HTML. Parsing has a fixed order: nested form tags are cut
 * out of the text, libxml2 builds its own tree, that tree is copied into HtmlNode objects, a
 * missing html, head or body is added, and only then are parent links set. Parents hold children
 * strongly and children point back weakly; the document's map from id to node turns a plain
 * reference back into a shared pointer. Edits of the tree keep both directions of the links in
 * step and call touch().
 */
#include "platform/web/html_document.hpp"
#include "platform/core/text.hpp"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nw {

namespace {

// Elements that have no content: serialize() writes their start tag and stops, so a br comes out
// without an end tag. Names are in lower case, as node names are stored.
const std::set<std::string, std::less<>>& voidElements()
{
    static const std::set<std::string, std::less<>> names{"area", "base", "br", "col", "embed", "hr", "img",
                                                          "input", "link", "meta", "param", "source", "track", "wbr"};
    return names;
}

// The text of these two is code, not markup: it is written back unescaped, left out of bodyText(),
// and skipped when form tags are counted.
bool isRawTextElement(std::string_view name) { return name == "script" || name == "style"; }

// The two places need different escapes. In an attribute the ampersand and the double quote are
// replaced, since serialize() puts values in double quotes; in text the ampersand and both angle
// brackets are. So a"<b keeps its quote but loses its bracket in text, and the other way round in
// an attribute.
std::string escapeText(std::string_view text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += attribute ? "<" : "&lt;"; break;
        case '>': out += attribute ? ">" : "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        default: out += c;
        }
    }
    return out;
}

// Appends to one shared string while going down the tree. `raw` speaks of the text directly under
// the caller's node, so each element works it out anew for its own children.
void serialize(const HtmlNode& node, std::string& out, bool raw)
{
    switch (node.kind) {
    case HtmlNode::Kind::Text:
        out += raw ? node.data : escapeText(node.data, false);
        return;
    case HtmlNode::Kind::Comment:
        out += "<!--" + node.data + "-->";
        return;
    case HtmlNode::Kind::Document:
        for (const auto& child : node.children) serialize(*child, out, false);
        return;
    case HtmlNode::Kind::Element:
        break;
    }
    out += '<';
    out += node.name;
    for (const auto& [name, value] : node.attributes) out += " " + name + "=\"" + escapeText(value, true) + "\"";
    out += '>';
    if (voidElements().count(node.name)) return;
    for (const auto& child : node.children) serialize(*child, out, isRawTextElement(node.name));
    out += "</" + node.name + ">";
}

// The encoding to read with: UTF-8 unless the page declares another one, which libxml2 then
// finds by itself.
const char* encodingFor(std::string_view html)
{
    // Only the first 2048 bytes are searched, lowercased so that the declaration is found in any
    // case.
    std::string head = nw::asciiLowercase(html.substr(0, std::min<std::size_t>(html.size(), 2048)));
    auto at = head.find("charset=");
    if (at == std::string::npos) return "UTF-8";
    // Steps over the eight characters of "charset=" and then any quotes, so that both
    // charset=utf-8 and charset="utf-8" reach the same comparison.
    std::size_t start = at + 8;
    while (start < head.size() && (head[start] == '"' || head[start] == '\'')) ++start;
    if (head.compare(start, 5, "utf-8") == 0 || head.compare(start, 4, "utf8") == 0) return "UTF-8";
    // A null encoding is what makes libxml2 look for the declaration itself; naming one here would
    // override it.
    return nullptr;
}

void initParser()
{
    // Documents may be parsed on several threads; the flag lets the library's set-up run once and
    // makes the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// libxml2 gives null for a name or content that is absent; this makes it an empty string, as a
// std::string may not be built from null.
std::string xmlText(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

}  // namespace

// Makes each run of whitespace one space and drops it at both ends. A space is only noted when met
// and written before the next other character, so one at the end is never written. For " a \n b "
// the result is "a b".
std::string collapseWhitespace(std::string_view text)
{
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
            // Whitespace before the first kept character leaves the flag false, which drops it.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// ---- nodes

std::optional<std::string> HtmlNode::attribute(std::string_view attributeName) const
{
    // Stored names are in lower case, so lowering the asked name is enough for a match in any
    // case. An attribute present without a value gives an empty string, an absent one nullopt;
    // callers such as inlineScripts() rely on the difference.
    std::string key = nw::asciiLowercase(attributeName);
    for (const auto& [name, value] : attributes)
        if (name == key) return value;
    return std::nullopt;
}

// For callers to whom an absent attribute and an empty one are the same.
std::string HtmlNode::attributeValue(std::string_view attributeName) const
{
    return attribute(attributeName).value_or("");
}

void HtmlNode::setAttribute(std::string_view attributeName, std::string value)
{
    std::string key = nw::asciiLowercase(attributeName);
    // An existing attribute is overwritten where it stands, so there is one entry per name and the
    // order in which serialize() writes them does not change.
    for (auto& [name, old] : attributes)
        if (name == key) {
            old = std::move(value);
            return;
        }
    attributes.emplace_back(std::move(key), std::move(value));
}

void HtmlNode::removeAttribute(std::string_view attributeName)
{
    std::string key = nw::asciiLowercase(attributeName);
    std::erase_if(attributes, [&](const auto& pair) { return pair.first == key; });
}

// Joins the text below the node in document order, with no spaces added and comments left out. The
// source inside script and style counts as text here, unlike in bodyText().
std::string HtmlNode::textContent() const
{
    if (kind == Kind::Text) return data;
    std::string out;
    for (const auto& child : children)
        if (child->kind != Kind::Comment) out += child->textContent();
    return out;
}

// Gives the elements below this node, not the node itself, in document order: a match is added
// before its own children are walked. "*" matches any element.
std::vector<std::shared_ptr<HtmlNode>> HtmlNode::elementsByTagName(std::string_view tag) const
{
    std::string key = nw::asciiLowercase(tag);
    std::vector<std::shared_ptr<HtmlNode>> out;
    std::function<void(const HtmlNode&)> walk = [&](const HtmlNode& node) {
        for (const auto& child : node.children) {
            if (!child->isElement()) continue;
            if (key == "*" || child->name == key) out.push_back(child);
            walk(*child);
        }
    };
    walk(*this);
    return out;
}

// Climbs from `node` through the parent links, so it costs the depth of the tree and not its size.
// A node counts as its own ancestor, which insertBefore() needs to refuse putting a node into
// itself.
bool HtmlNode::isInclusiveAncestorOf(const HtmlNode& node) const
{
    for (const HtmlNode* at = &node; at;) {
        if (at == this) return true;
        auto up = at->parent_.lock();
        at = up.get();
    }
    return false;
}

// The search begins with the node itself. `tag` must be in lower case, since it is compared as
// given.
std::shared_ptr<HtmlNode> HtmlNode::closest(std::string_view tag)
{
    auto document = document_.lock();
    // Looks itself up by id to get a shared pointer; the result is null when the document is gone.
    for (auto at = document ? document->node(id_) : nullptr; at; at = at->parent())
        if (at->isElement() && at->name == tag) return at;
    return nullptr;
}

// ---- documents

std::shared_ptr<HtmlNode> HtmlDocument::adopt(std::shared_ptr<HtmlNode> node)
{
    // Also used on nodes that already belonged to another document: they get a fresh id from this
    // one, because ids are unique only within a document. Registering the node keeps it alive even
    // while it stands outside the tree.
    node->id_ = nextId_++;
    node->document_ = weak_from_this();
    nodes_[node->id_] = node;
    return node;
}

namespace {

// Copies a list of libxml2 siblings and, by recursion, what is below them. `make` returns nodes
// already registered with the document. Parent links are left unset here; parse() sets them
// afterwards.
void convertChildren(xmlNode* first, HtmlNode& parent, const std::function<std::shared_ptr<HtmlNode>(HtmlNode::Kind)>& make)
{
    for (xmlNode* at = first; at; at = at->next) {
        std::shared_ptr<HtmlNode> node;
        switch (at->type) {
        case XML_ELEMENT_NODE: {
            node = make(HtmlNode::Kind::Element);
            node->name = nw::asciiLowercase(xmlText(at->name));
            for (xmlAttr* attr = at->properties; attr; attr = attr->next) {
                // The returned string is a copy that the caller owns, hence the xmlFree() once it
                // is stored.
                xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr));
                node->attributes.emplace_back(nw::asciiLowercase(xmlText(attr->name)), xmlText(value));
                xmlFree(value);
            }
            convertChildren(at->children, *node, make);
            break;
        }
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            // Neighbouring text and CDATA pieces become one text node. Nothing new was made then,
            // so `continue` skips the push at the end of the loop.
            if (!parent.children.empty() && parent.children.back()->isText()) {
                parent.children.back()->data += xmlText(at->content);
                continue;
            }
            node = make(HtmlNode::Kind::Text);
            node->data = xmlText(at->content);
            break;
        case XML_COMMENT_NODE:
            node = make(HtmlNode::Kind::Comment);
            node->data = xmlText(at->content);
            break;
        // Other kinds, such as the doctype, get no node, so they do not come back when the
        // document is serialized.
        default:
            continue;
        }
        parent.children.push_back(node);
    }
}

// Whether `text` at `at` starts with `word`, letters in any case.
bool startsWithFolded(std::string_view text, std::size_t at, std::string_view word)
{
    // `at` must not be past the end, or the unsigned subtraction would wrap. `word` must be in
    // lower case, as only `text` is folded.
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

// The page without the start tags of forms inside a form, and without the end tag that each of
// those would have closed, as a browser's parser reads them: while a form is open another form
// tag is ignored, and the first "</form>" closes the open form. (libxml2 instead closes the open
// form at the inner tag, so that the controls after it would belong to the inner form.) None when
// the page nests no form. One pass; comments and the texts of scripts and styles are skipped.
std::optional<std::string> withoutNestedForms(std::string_view html)
{
    // Only start tags are recorded; an end tag stays in the text and just clears `open`. For
    // <form><form>x</form>y</form> the range [6, 12) is recorded, leaving <form>x</form>y</form>.
    std::vector<std::pair<std::size_t, std::size_t>> dropped;  // [from, to) of tags left out
    bool open = false;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        if (html.compare(at, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", at + 4);
            at = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const bool closing = at + 1 < html.size() && html[at + 1] == '/';
        std::size_t name = at + (closing ? 2 : 1), nameEnd = name;
        while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd]))) ++nameEnd;
        // A bracket with no name after it, as in "a < b" or a doctype, is no tag to examine; the
        // search goes on one character later.
        if (nameEnd == name) {
            ++at;
            continue;
        }
        // The tag's end, past quoted attribute values.
        std::size_t end = nameEnd;
        // Holds the quote character now open, or 0. Without it, the bracket in action="a>b" would
        // end the tag too early.
        char quote = 0;
        for (; end < html.size(); ++end) {
            const char c = html[end];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        // Moves past the closing bracket; the minimum covers a tag that is cut off by the end of
        // the page.
        end = std::min(end + 1, html.size());
        const std::string tag = nw::asciiLowercase(html.substr(name, nameEnd - name));
        if (tag == "form") {
            if (closing) {
                open = false;
            } else if (open) {
                dropped.emplace_back(at, end);
            } else {
                open = true;
            }
        } else if (!closing && isRawTextElement(tag)) {
            // Up to the element's end tag.
            std::size_t close = end;
            // A "</" inside a script's string, such as "</b>", does not end the element, so the
            // search goes on until the name fits as well. `at` then stands on the end tag, which
            // the main loop reads like any other; without one, the rest of the page is skipped.
            while ((close = html.find("</", close)) != std::string_view::npos &&
                   !startsWithFolded(html, close + 2, tag))
                close += 2;
            at = close == std::string_view::npos ? html.size() : close;
            continue;
        }
        at = end;
    }
    if (dropped.empty()) return std::nullopt;
    std::string out;
    out.reserve(html.size());
    std::size_t kept = 0;
    // The ranges are in rising order and never overlap, because one forward pass found them, so
    // copying the gaps between them is enough.
    for (const auto& [from, to] : dropped) {
        out.append(html.substr(kept, from - kept));
        kept = to;
    }
    out.append(html.substr(kept));
    return out;
}

}  // namespace

std::shared_ptr<HtmlDocument> HtmlDocument::parse(std::string_view html, std::string url)
{
    initParser();
    // The document must be held by a shared_ptr before the first adopt(), which takes a weak
    // pointer to it with weak_from_this().
    auto document = std::shared_ptr<HtmlDocument>(new HtmlDocument());
    document->url_ = std::move(url);
    document->root_ = document->adopt(std::make_shared<HtmlNode>());
    document->root_->kind = HtmlNode::Kind::Document;
    const std::optional<std::string> unnested = withoutNestedForms(html);
    // From here on `html` may look into `unnested`, which therefore has to live until libxml2 has
    // read the text.
    if (unnested) html = *unnested;
    // Empty input skips libxml2 and still yields a document, since ensureSkeleton() builds html,
    // head and body.
    if (!html.empty()) {
        // Broken markup still gives a tree, messages are kept quiet, and the parser may not fetch
        // anything from the network.
        int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
        htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, encodingFor(html), options);
        if (doc) {
            auto make = [&](HtmlNode::Kind kind) {
                auto node = document->adopt(std::make_shared<HtmlNode>());
                node->kind = kind;
                return node;
            };
            convertChildren(doc->children, *document->root_, make);
            // The nodes hold copies of the names and texts, so nothing points into libxml2's tree
            // any more.
            xmlFreeDoc(doc);
        }
    }
    // Has to run before the links are set: it moves nodes by changing `children` directly and does
    // not touch their parents.
    document->ensureSkeleton();
    // Parents are set once the tree is whole.
    std::function<void(const std::shared_ptr<HtmlNode>&)> link = [&](const std::shared_ptr<HtmlNode>& node) {
        for (auto& child : node->children) {
            child->parent_ = node;
            link(child);
        }
    };
    link(document->root_);
    return document;
}

void HtmlDocument::ensureSkeleton()
{
    // The first html element at the top becomes the document element; later ones are treated like
    // other stray elements.
    std::shared_ptr<HtmlNode> html;
    for (auto& child : root_->children)
        if (!html && child->isElement() && child->name == "html") html = child;
    if (!html) {
        html = adopt(std::make_shared<HtmlNode>());
        html->name = "html";
        root_->children.push_back(html);
    }
    // Other elements at the top (a page may go on after "</html>") are taken out, so that the
    // document element is the one with the head and the body; they go into the body below.
    std::vector<std::shared_ptr<HtmlNode>> keep, beside;
    for (auto& child : root_->children) (child->isElement() && child != html ? beside : keep).push_back(child);
    root_->children = std::move(keep);
    auto find = [&](std::string_view tag) -> std::shared_ptr<HtmlNode> {
        for (auto& child : html->children)
            if (child->isElement() && child->name == tag) return child;
        return nullptr;
    };
    // The head goes in front of whatever html holds and the body after it, so the head comes first
    // when both are made.
    if (!find("head")) {
        auto head = adopt(std::make_shared<HtmlNode>());
        head->name = "head";
        html->children.insert(html->children.begin(), head);
    }
    if (!find("body")) {
        auto body = adopt(std::make_shared<HtmlNode>());
        body->name = "body";
        html->children.push_back(body);
    }
    // Searched for again because it may just have been created. The stray elements follow the
    // body's own content in their old order.
    auto body = find("body");
    body->children.insert(body->children.end(), beside.begin(), beside.end());
}

// The first base element with a non-empty href decides, itself resolved against the page's
// address; if that fails, the href is used as written. Without such an element the page's address
// is the base.
std::string HtmlDocument::baseURL() const
{
    for (const auto& base : elementsByTagName("base"))
        if (auto href = base->attribute("href"); href && !href->empty()) {
            xmlChar* built = xmlBuildURI(reinterpret_cast<const xmlChar*>(href->c_str()),
                                         reinterpret_cast<const xmlChar*>(url_.c_str()));
            std::string out = built ? xmlText(built) : *href;
            xmlFree(built);
            return out;
        }
    return url_;
}

// Falls back to the trimmed reference when there is no base or libxml2 cannot build an address.
std::string HtmlDocument::resolve(std::string_view reference) const
{
    // An address in an attribute may stand between spaces, which are no part of it (" javascript:..."
    // is a script address, not a relative one).
    constexpr std::string_view kSpaces = " \t\n\f\r";
    // For "  a.html " the first other character is at 2 and the last at 7, so 7 - 2 + 1 = 6
    // characters are kept. A reference of spaces only becomes empty.
    const std::size_t first = reference.find_first_not_of(kSpaces);
    reference = first == std::string_view::npos
                    ? std::string_view()
                    : reference.substr(first, reference.find_last_not_of(kSpaces) - first + 1);
    // A string_view need not end in a zero byte, which libxml2 expects, so the text is copied.
    std::string ref(reference);
    std::string base = baseURL();
    if (base.empty()) return ref;
    xmlChar* built = xmlBuildURI(reinterpret_cast<const xmlChar*>(ref.c_str()), reinterpret_cast<const xmlChar*>(base.c_str()));
    if (!built) return ref;
    std::string out = xmlText(built);
    xmlFree(built);
    return out;
}

// After parsing the root has a single element child, but comments may stand before it, hence the
// test.
std::shared_ptr<HtmlNode> HtmlDocument::documentElement() const
{
    for (auto& child : root_->children)
        if (child->isElement()) return child;
    return nullptr;
}

// Relies on the document element that ensureSkeleton() provides.
std::shared_ptr<HtmlNode> HtmlDocument::head() const
{
    auto html = documentElement();
    for (auto& child : html->children)
        if (child->isElement() && child->name == "head") return child;
    return nullptr;
}

// Either of the two names will do, whichever comes first under html.
std::shared_ptr<HtmlNode> HtmlDocument::body() const
{
    auto html = documentElement();
    for (auto& child : html->children)
        if (child->isElement() && (child->name == "body" || child->name == "frameset")) return child;
    return nullptr;
}

std::shared_ptr<HtmlNode> HtmlDocument::node(int id) const
{
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : it->second;
}

// The first title in document order, or an empty string when there is none.
std::string HtmlDocument::title() const
{
    auto titles = elementsByTagName("title");
    return titles.empty() ? "" : collapseWhitespace(titles.front()->textContent());
}

void HtmlDocument::setTitle(const std::string& title)
{
    auto titles = elementsByTagName("title");
    std::shared_ptr<HtmlNode> element;
    // With no title yet, one is added at the end of the head, so that title() finds it afterwards.
    if (titles.empty()) {
        element = createElement("title");
        appendChild(*head(), element);
    } else {
        element = titles.front();
    }
    setTextContent(*element, title);
}

std::string HtmlDocument::bodyText() const
{
    std::string out;
    std::function<void(const HtmlNode&)> walk = [&](const HtmlNode& node) {
        for (const auto& child : node.children) {
            if (child->isText()) out += child->data;
            if (child->isElement() && !isRawTextElement(child->name)) {
                walk(*child);
                // Keeps words apart that only a break or block separates: a<br>b reads "a b".
                // Surplus spaces vanish in the collapse at the end.
                if (child->name == "br" || child->name == "p" || child->name == "div") out += ' ';
            }
        }
    };
    walk(*body());
    return collapseWhitespace(out);
}

std::vector<std::shared_ptr<HtmlNode>> HtmlDocument::elementsByTagName(std::string_view tag) const
{
    return root_->elementsByTagName(tag);
}

// The first element in document order wins when an id occurs twice. An empty id finds nothing,
// even if an element has an empty id attribute.
std::shared_ptr<HtmlNode> HtmlDocument::elementById(std::string_view id) const
{
    if (id.empty()) return nullptr;
    for (auto& element : elementsByTagName("*"))
        if (element->attribute("id") == std::string(id)) return element;
    return nullptr;
}

std::vector<std::string> HtmlDocument::imageURLs() const
{
    std::vector<std::string> out;
    for (auto& img : elementsByTagName("img"))
        if (auto src = img->attribute("src"); src && !src->empty()) out.push_back(resolve(*src));
    return out;
}

std::vector<std::string> HtmlDocument::linkURLs() const
{
    std::vector<std::string> out;
    for (auto& a : elementsByTagName("a"))
        if (auto href = a->attribute("href"); href && !href->empty()) out.push_back(resolve(*href));
    return out;
}

std::vector<std::string> HtmlDocument::inlineScripts() const
{
    std::vector<std::string> out;
    for (auto& script : elementsByTagName("script")) {
        // The mere presence of src rules a script out, even an empty one. After that, only no type
        // or one of the two JavaScript types passes, so data blocks such as JSON are left out.
        if (script->attribute("src")) continue;
        std::string type = nw::asciiLowercase(script->attributeValue("type"));
        if (!type.empty() && type != "text/javascript" && type != "application/javascript") continue;
        out.push_back(script->textContent());
    }
    return out;
}

std::string HtmlDocument::innerHTML(const HtmlNode& node)
{
    std::string out;
    // Here the container itself is not serialized, so whether its text is raw must be decided
    // before going into its children.
    bool raw = node.isElement() && isRawTextElement(node.name);
    for (const auto& child : node.children) serialize(*child, out, raw);
    return out;
}

std::string HtmlDocument::outerHTML(const HtmlNode& node)
{
    std::string out;
    serialize(node, out, false);
    return out;
}

// Parses the text as a page of its own and moves the resulting nodes into this document. They are
// returned without a parent in it; the caller has to attach them.
std::vector<std::shared_ptr<HtmlNode>> HtmlDocument::parseFragment(std::string_view html)
{
    std::string wrapped = "<html><body>" + std::string(html) + "</body></html>";
    auto fragment = parse(wrapped);
    std::vector<std::shared_ptr<HtmlNode>> out;
    // What the parser moved into the head (styles, scripts written first) comes first.
    for (auto& child : fragment->head()->children) out.push_back(child);
    for (auto& child : fragment->body()->children) out.push_back(child);
    // The nodes still carry the temporary document's ids and a weak pointer to it, which dies on
    // return. Each one is adopted anew, descendants included, or node() and closest() would not
    // work for them.
    std::function<void(const std::shared_ptr<HtmlNode>&)> renumber = [&](const std::shared_ptr<HtmlNode>& node) {
        adopt(node);
        for (auto& child : node->children) {
            child->parent_ = node;
            renumber(child);
        }
    };
    for (auto& node : out) renumber(node);
    return out;
}

void HtmlDocument::setInnerHTML(HtmlNode& node, std::string_view html)
{
    if (node.kind == HtmlNode::Kind::Text) return;
    // The old children may still be held elsewhere, so their parent link is cleared before they
    // are let go.
    for (auto& child : node.children) child->parent_.reset();
    node.children.clear();
    auto self = this->node(node.id());
    // What goes into a script or style is stored as plain text, since parsing it would turn a "<"
    // in the code into markup.
    if (node.isElement() && isRawTextElement(node.name)) {
        appendChild(node, createText(std::string(html)));
        return;
    }
    for (auto& child : parseFragment(html)) {
        // Attached by hand, as the nodes are new and have no old parent to leave; touch() then
        // follows once for all of them.
        child->parent_ = self;
        node.children.push_back(child);
    }
    touch();
}

void HtmlDocument::setTextContent(HtmlNode& node, std::string text)
{
    if (node.isText()) {
        node.data = std::move(text);
        touch();
        return;
    }
    for (auto& child : node.children) child->parent_.reset();
    node.children.clear();
    // An empty text leaves the node without children instead of with an empty text node.
    if (!text.empty()) appendChild(node, createText(std::move(text)));
    touch();
}

std::shared_ptr<HtmlNode> HtmlDocument::createElement(std::string_view tag)
{
    auto node = adopt(std::make_shared<HtmlNode>());
    node->name = nw::asciiLowercase(tag);
    return node;
}

std::shared_ptr<HtmlNode> HtmlDocument::createText(std::string text)
{
    auto node = adopt(std::make_shared<HtmlNode>());
    node->kind = HtmlNode::Kind::Text;
    node->data = std::move(text);
    return node;
}

bool HtmlDocument::appendChild(HtmlNode& parent, const std::shared_ptr<HtmlNode>& child)
{
    return insertBefore(parent, child, nullptr);
}

// Puts `child` before `reference`, or at the end when that is null. Returns false and changes
// nothing for a null child, one of another document, a text node as parent, a move that would put
// a node inside itself, or a reference that is not a child of `parent`.
bool HtmlDocument::insertBefore(HtmlNode& parent, const std::shared_ptr<HtmlNode>& child, const HtmlNode* reference)
{
    if (!child || child->document_.lock().get() != this || parent.isText() || child->isInclusiveAncestorOf(parent))
        return false;
    if (reference && reference->parent().get() != &parent) return false;
    if (reference == child.get()) return true;
    // Leaving the old place must come before the position is looked up: within the same parent,
    // the erase would make an iterator found earlier invalid.
    if (auto old = child->parent()) std::erase(old->children, child);
    auto at = reference ? std::find_if(parent.children.begin(), parent.children.end(),
                                       [&](const auto& c) { return c.get() == reference; })
                        : parent.children.end();
    parent.children.insert(at, child);
    child->parent_ = node(parent.id());
    touch();
    return true;
}

// Takes out direct children only. The document's map still holds the node, so it can be inserted
// again later.
bool HtmlDocument::removeChild(HtmlNode& parent, const HtmlNode& child)
{
    auto it = std::find_if(parent.children.begin(), parent.children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == parent.children.end()) return false;
    (*it)->parent_.reset();
    parent.children.erase(it);
    touch();
    return true;
}

// The node keeps the text before `offset`, counted in bytes, and the returned new node holds the
// rest, placed right after it. Without a parent the new node stays outside the tree.
std::shared_ptr<HtmlNode> HtmlDocument::splitText(HtmlNode& text, std::size_t offset)
{
    if (!text.isText()) return nullptr;
    // An offset past the end gives an empty second node. One inside a UTF-8 character moves back
    // to its start: in "aéb", whose é takes bytes 1 and 2, offset 2 becomes 1 and the parts are
    // "a" and "éb".
    offset = std::min(offset, text.data.size());
    while (offset > 0 && offset < text.data.size() && (static_cast<unsigned char>(text.data[offset]) & 0xC0) == 0x80) --offset;
    auto rest = createText(text.data.substr(offset));
    text.data.erase(offset);
    if (auto parent = text.parent()) {
        auto it = std::find_if(parent->children.begin(), parent->children.end(), [&](const auto& c) { return c.get() == &text; });
        parent->children.insert(it + 1, rest);
        rest->parent_ = parent;
    }
    touch();
    return rest;
}

}  // namespace nw
