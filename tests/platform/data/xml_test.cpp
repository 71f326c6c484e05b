/*
 * Checks the two ways of reading XML: a document tree queried with XPath, and a streaming parser
 * that reports to a delegate. The tree tests parse a sample, register a prefix for its namespace
 * and then query, in that order, since a query with an unknown prefix finds nothing. The streaming
 * tests use a delegate that writes each callback down as a short text, so a whole parse can be
 * compared with one list. Both readers must refuse malformed input and entity declarations with an
 * error, and must not let the content of a referenced file through.
 */
#include <fstream>
#include <string>
#include <vector>

#include "platform/data/xml_document.hpp"
#include "platform/data/xml_parser.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Queries match on this URI, not on the prefix, so it must equal the xmlns of the sample to the
// letter.
const char* const kOpf = "http://www.idpf.org/2007/opf";
const char* const kNcx = "http://www.daisy.org/z3986/2005/ncx/";

// The elements are in a default namespace and carry no prefix. The gaps are deliberate test data:
// item c2 has no href and the last itemref has an empty idref, which must read as two different
// results. The title is split between plain text and CDATA.
const char* const kPackage = R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="uid">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:opf="http://www.idpf.org/2007/opf">
    <dc:title>春天<![CDATA[ & 秋天]]></dc:title>
    <dc:creator opf:role="aut">First</dc:creator>
    <dc:creator>Last</dc:creator>
    <meta name="cover" content="cover-image"/>
  </metadata>
  <manifest>
    <item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
    <item id="c1" href="Text/chapter%201.xhtml" media-type="application/xhtml+xml"/>
    <item id="c2" media-type="application/xhtml+xml"/>
  </manifest>
  <spine toc="ncx"><itemref idref="c1"/><itemref idref=""/></spine>
</package>)";

// Point p1a is nested inside p1 to show that a child path does not descend, and p2 has no label so
// that a lookup can fail.
const char* const kNavigation = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE ncx PUBLIC "-//NISO//DTD ncx 2005-1//EN" "http://www.daisy.org/z3986/2005/ncx-2005-1.dtd">
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">
  <navMap>
    <navPoint id="p1" playOrder="1">
      <navLabel><text>第一章</text></navLabel><content src="Text/c1.xhtml#a"/>
      <navPoint id="p1a" playOrder="2"><navLabel><text>nested</text></navLabel></navPoint>
    </navPoint>
    <navPoint id="p2" playOrder="3"><content src="c2.xhtml"/></navPoint>
  </navMap>
</ncx>)";

// Collects the text of each node in the order given; for an attribute node the text is its value.
std::vector<std::string> texts(const std::vector<XmlNode>& nodes)
{
    std::vector<std::string> out;
    for (const auto& node : nodes) out.push_back(node.textContent());
    return out;
}

class XmlDocumentTest : public PlatformTest {};

TEST_F(XmlDocumentTest, PackageDocumentQueriedWithRegisteredNamespaces)
{
    std::string error;
    auto doc = XmlDocument::parse(kPackage, &error);
    ASSERT_TRUE(doc) << error;
    // Binds the prefix used in the queries below. The document itself uses this URI without a
    // prefix, so the choice of "opf" matters only to the query.
    doc->registerNamespace("opf", kOpf);

    auto ncxItem = doc->xpath("//opf:item[@id='ncx']");
    ASSERT_EQ(ncxItem.size(), 1u);
    EXPECT_EQ(ncxItem[0].attribute("href"), "toc.ncx");
    EXPECT_EQ(ncxItem[0].attribute("missing"), std::nullopt);
    EXPECT_EQ(ncxItem[0].namespaceUri(), kOpf);
    // Without a prefix only elements in no namespace match.
    EXPECT_TRUE(doc->xpath("//item").empty());

    auto items = doc->xpath("//opf:item");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].attribute("href"), "Text/chapter%201.xhtml");
    EXPECT_EQ(items[2].attribute("href"), std::nullopt);
    auto refs = doc->xpath("//opf:itemref");
    ASSERT_EQ(refs.size(), 2u);
    // An attribute that is present but empty gives an empty text, not nullopt as for the missing
    // href above.
    EXPECT_EQ(refs[1].attribute("idref"), "");

    // Metadata children: qualified names, CDATA merged into the text, no blank text nodes.
    auto metadata = doc->xpath("//opf:metadata");
    ASSERT_EQ(metadata.size(), 1u);
    std::vector<std::string> names;
    for (const auto& child : metadata[0].children()) {
        EXPECT_TRUE(child.isElement());
        names.push_back(child.qualifiedName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"dc:title", "dc:creator", "dc:creator", "meta"}));
    // The text before the CDATA section and the section itself are joined, and the "&" inside it
    // is taken literally.
    EXPECT_EQ(metadata[0].children()[0].textContent(), "春天 & 秋天");
    EXPECT_EQ(metadata[0].children()[0].name(), "title");
    EXPECT_EQ(metadata[0].children()[0].prefix(), "dc");
    EXPECT_EQ(metadata[0].children()[3].textContent(), "");
    // Attribute names keep their prefix here, as in "opf:role".
    EXPECT_EQ(metadata[0].children()[1].attributes(),
              (std::vector<std::pair<std::string, std::string>>{{"opf:role", "aut"}}));
    EXPECT_EQ(metadata[0].children()[1].parent().name(), "metadata");
}

TEST_F(XmlDocumentTest, RelativeQueriesAttributesAndBadExpressions)
{
    auto ncx = XmlDocument::parse(kNavigation);  // the DOCTYPE's DTD is not fetched
    ASSERT_TRUE(ncx);
    ncx->registerNamespace("ncx", kNcx);
    XmlNode root = ncx->rootElement();
    EXPECT_EQ(root.name(), "ncx");
    // The path has no leading slash, so it starts at the node it is called on, here the root
    // element.
    auto points = root.xpath("ncx:navMap/ncx:navPoint");
    ASSERT_EQ(points.size(), 2u);  // nested points are not direct children
    EXPECT_EQ(points[0].attribute("playOrder"), "1");
    EXPECT_EQ(points[0].xpathFirst("ncx:navLabel/ncx:text").textContent(), "第一章");
    EXPECT_EQ(points[0].xpathFirst("ncx:content").attribute("src"), "Text/c1.xhtml#a");
    // A lookup without a match gives a null node, which can be tested with isNull().
    EXPECT_TRUE(points[1].xpathFirst("ncx:navLabel/ncx:text").isNull());

    auto container = XmlDocument::parse(
        R"(<container xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>)"
        R"(<rootfile full-path="OEBPS/a.opf"/><rootfile full-path="OEBPS/b.opf"/></rootfiles></container>)");
    ASSERT_TRUE(container);
    // A path that starts with "//" searches the whole document, whichever node it is called on.
    // The [1] counts within each element, not over the full result, so both rootfile elements give
    // their first full-path and two nodes come back.
    auto paths = container->rootElement().xpath("//@full-path[1]");
    EXPECT_EQ(texts(paths), (std::vector<std::string>{"OEBPS/a.opf", "OEBPS/b.opf"}));
    EXPECT_EQ(paths[0].kind(), XmlNode::Kind::Attribute);

    // Invalid expressions, unknown prefixes and non-node results give nothing.
    for (const char* bad : {"//[", "//undeclared:item", "count(//*)", ""})
        EXPECT_TRUE(container->xpath(bad).empty()) << bad;

    // A node keeps its document alive.
    XmlNode kept = container->rootElement();
    // Drops the test's own hold on the document, so only the node is left to keep the tree for the
    // next line.
    container.reset();
    EXPECT_EQ(kept.childElements().at(0).name(), "rootfiles");
}

TEST_F(XmlDocumentTest, MalformedDocumentsAndEntityDeclarationsAreRefused)
{
    // A real file with a known text: if an external entity were loaded, "SECRET" could turn up in
    // the output.
    auto secret = scratch() / "secret.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // anything is parsed.
    std::ofstream(secret) << "SECRET-CONTENT";
    // Eight levels of ten references each: a billion-fold expansion if entities were expanded.
    std::string lol = "<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity is ten references to the one before it: b stands for 100 characters, c for
    // 1,000, and so on up to h.
    for (char level = 'b'; level <= 'h'; ++level) {
        std::string previous = "&" + std::string(1, static_cast<char>(level - 1)) + ";";
        std::string body;
        for (int i = 0; i < 10; ++i) body += previous;
        lol += "<!ENTITY " + std::string(1, level) + " \"" + body + "\">";
    }
    // The first seven are plain syntax errors or incomplete documents. The rest declare entities,
    // among them a harmless one with a short text, because the declaration alone is reason to
    // refuse.
    const std::vector<std::string> cases = {
        "",
        "not xml",
        "<a>",
        "<a></b>",
        "<a x='1' x='2'/>",
        "<a>&undefined;</a>",
        "<?xml version=\"1.0\"?>",
        "<!DOCTYPE bomb [" + lol + "]><bomb>&h;</bomb>",
        "<!DOCTYPE x [<!ENTITY xxe SYSTEM \"file://" + secret.string() + "\">]><x>&xxe;</x>",
        "<!DOCTYPE x [<!ENTITY % p SYSTEM \"file://" + secret.string() + "\"> %p;]><x/>",
        "<!DOCTYPE x [<!ENTITY plain \"text\">]><x>&plain;</x>",
    };
    for (const auto& xml : cases) {
        std::string error;
        EXPECT_FALSE(XmlDocument::parse(xml, &error)) << xml;
        EXPECT_FALSE(error.empty()) << xml;
        EXPECT_EQ(error.find("SECRET"), std::string::npos);
        // These cases must fail for the stated reason; some other parse error would not prove that
        // the declaration was noticed.
        if (xml.find("<!ENTITY") != std::string::npos) {
            EXPECT_NE(error.find("entity declarations are not accepted"), std::string::npos) << error;
        }
    }
    std::string error;
    EXPECT_FALSE(XmlDocument::parseFile(scratch() / "missing.xml", &error));
    // The message names the file, so a failed read can be traced to its path.
    EXPECT_NE(error.find("missing.xml"), std::string::npos);

    auto file = scratch() / "theme.xml";
    std::ofstream(file) << "<themes><item name=\"白天\"><bodycolor>#ffffff</bodycolor></item></themes>";
    auto themes = XmlDocument::parseFile(file);
    ASSERT_TRUE(themes);
    EXPECT_EQ(themes->rootElement().xpathFirst("item/bodycolor").textContent(), "#ffffff");
}

// ---- streaming

struct Recorder : NSXMLParserDelegate {
    std::vector<std::string> events;
    int errors = 0;
    // Empty by default, which matches no element name, so parsing is not aborted unless a test
    // sets it.
    std::string abortAt;

    void didStartDocument(NSXMLParser&) override { events.push_back("begin"); }
    void didEndDocument(NSXMLParser&) override { events.push_back("end"); }
    void didStartElement(NSXMLParser& parser, const std::string& name, const std::string& uri, const std::string& qname,
                         const std::map<std::string, std::string>& attributes) override
    {
        std::string event = "<" + name + "|" + uri + "|" + qname;
        // The map is sorted by key, so the attributes appear in that order and not as written in
        // the document.
        for (const auto& [key, value] : attributes) event += " " + key + "=" + value;
        events.push_back(event);
        // The event is stored first, so the element that stops the parse is still in the list.
        if (name == abortAt) parser.abortParsing();
    }
    void didEndElement(NSXMLParser&, const std::string& name, const std::string& uri, const std::string& qname) override
    {
        events.push_back("/" + name + "|" + uri + "|" + qname);
    }
    void foundCharacters(NSXMLParser&, const std::string& text) override { events.push_back("'" + text + "'"); }
    void parseErrorOccurred(NSXMLParser&, const std::string&) override { ++errors; }
};

class XmlParserTest : public PlatformTest {
protected:
    // Runs one parse with the current recorder and returns its outcome. The delegate and the
    // namespace switch must be set before parse(), and the error text is copied out because the
    // parser ends with this call.
    bool run(const std::string& xml, bool namespaces = false)
    {
        NSXMLParser parser(xml);
        parser.delegate = recorder;
        parser.shouldProcessNamespaces = namespaces;
        bool ok = parser.parse();
        error = parser.parserError();
        return ok;
    }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::string error;
};

TEST_F(XmlParserTest, ReportsElementsAndTextInOrder)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<c:Root xmlns:c=\"urn:c\" v=\"1\"><Data>北京</Data>"
                            "<Data>131</Data><Data>a&amp;b<![CDATA[<x>]]></Data><Data/></c:Root>";
    ASSERT_TRUE(run(xml)) << error;
    // With namespaces off, the name keeps its prefix, the uri and qname are empty and the xmlns
    // declaration is not among the attributes. The text "a&amp;b" followed by CDATA arrives in
    // four pieces, so a delegate that wants the whole text has to join them. An empty element
    // gives a start and an end with nothing between.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"begin", "<c:Root|| v=1", "<Data||", "'北京'", "/Data||", "<Data||", "'131'",
                                        "/Data||", "<Data||", "'a'", "'&'", "'b'", "'<x>'", "/Data||", "<Data||",
                                        "/Data||", "/c:Root||", "end"}));
    EXPECT_EQ(recorder->errors, 0);
    EXPECT_TRUE(error.empty());

    // The second run writes to the same recorder, so the old events must go before the indexes
    // below are right.
    recorder->events.clear();
    ASSERT_TRUE(run(xml, true));
    EXPECT_EQ(recorder->events[1], "<Root|urn:c|c:Root v=1");
    // The declaration binds only the prefix "c", so the unprefixed Data is in no namespace and its
    // uri is empty.
    EXPECT_EQ(recorder->events[2], "<Data||Data");
    // The last event is "end", which puts the end of the root element one before it.
    EXPECT_EQ(recorder->events[recorder->events.size() - 2], "/Root|urn:c|c:Root");
}

TEST_F(XmlParserTest, MalformedInputEntitiesAndAbortEndWithAnError)
{
    auto secret = scratch() / "secret.txt";
    std::ofstream(secret) << "SECRET-CONTENT";
    const std::vector<std::string> cases = {
        "",
        "<a><b></a>",
        "<a>text",
        "<!DOCTYPE x [<!ENTITY xxe SYSTEM \"file://" + secret.string() + "\">]><x>&xxe;</x>",
        "<!DOCTYPE x [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><x>&b;</x>",
    };
    for (const auto& xml : cases) {
        // A fresh recorder for each case, so the single error expected below is not a sum over
        // several runs.
        recorder = std::make_shared<Recorder>();
        EXPECT_FALSE(run(xml)) << xml;
        EXPECT_FALSE(error.empty()) << xml;
        EXPECT_EQ(recorder->errors, 1) << xml;
        if (xml.find("<!ENTITY") != std::string::npos) {
            EXPECT_NE(error.find("entity declarations are not accepted"), std::string::npos) << error;
        }
        for (const auto& event : recorder->events) {
            EXPECT_EQ(event.find("SECRET"), std::string::npos);
            // The value of entity "a" must not reach the delegate as text either.
            EXPECT_EQ(event.find("aaaa"), std::string::npos);
            // A failed parse may report events up to the fault, but must not announce the end of
            // the document.
            EXPECT_NE(event, "end");
        }
    }

    recorder = std::make_shared<Recorder>();
    recorder->abortAt = "stop";
    EXPECT_FALSE(run("<a><b/><stop/><after/></a>"));
    // The element before the stop is complete, but the stop element has no end event, "after" is
    // not reached and no "end" follows.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "<a||", "<b||", "/b||", "<stop||"}));
    // An abort asked for by the delegate also counts as an error and is reported once.
    EXPECT_EQ(recorder->errors, 1);

    // Without a delegate the parse still runs and reports its outcome.
    NSXMLParser lone("<a/>");
    EXPECT_TRUE(lone.parse());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
