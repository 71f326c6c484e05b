// Web pages from outside: the HTML document model, its serialising and text, the style sheets of
// the page, and the page layout in a plain viewport and in the reader's columns.
#include "fuzz/support.hpp"
#include "platform/web/html_document.hpp"
#include "platform/web/page_layout.hpp"

NW_FUZZ_HEADLESS_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    nw::fuzz::Input input(data, size);
    // The bytes before the first separator become the extra style sheet and the rest the page. An
    // input without a separator is all style sheet, and the page is then empty.
    const std::string extraCss(input.piece());
    const std::string html(input.rest());

    auto document = nw::HtmlDocument::parse(html, "http://page.test/news/today.html");
    (void)document->title();
    (void)document->bodyText();
    (void)document->imageURLs();
    (void)document->linkURLs();
    (void)document->inlineScripts();
    (void)document->resolve("../images/a b.png");
    (void)nw::HtmlDocument::outerHTML(*document->root());

    std::vector<nw::StyleSheet> sheets;
    for (const auto& style : document->elementsByTagName("style")) sheets.push_back(nw::StyleSheet::parse(style->textContent()));
    nw::StyleSheet extra = nw::StyleSheet::parse(extraCss);
    (void)extra.insertRule(extraCss, 0);
    for (const auto& rule : extra.rules) (void)rule.cssText();
    // Copied in after insertRule, so the layouts also see the inserted rule, and placed behind the
    // page's own sheets.
    sheets.push_back(extra);
    for (const auto& element : document->elementsByTagName("*")) {
        (void)nw::parseDeclarations(element->attributeValue("style"));
        (void)nw::parseCssColor(element->attributeValue("color"));
    }

    nw::LayoutEnvironment environment;
    environment.viewportWidth = 320;
    nw::PageLayout plain = nw::layoutPage(*document, sheets, environment);
    (void)plain.elementAt(CGPointMake(10, 10));

    // Added only after the plain layout is made, so the two results differ by this one rule. The
    // column width equals the viewport width of 320.
    nw::StyleSheet reader;
    reader.addRule("html", "height: 480px; -webkit-column-width: 320px");
    sheets.push_back(reader);
    nw::PageLayout columns = nw::layoutPage(*document, sheets, environment);
    (void)columns.scrollWidth();
    if (auto body = document->body()) {
        (void)columns.frameOf(*body);
        // The style text is now read as markup. This comes after frameOf, so the layout is asked
        // about the tree it was built from, before the body's children are replaced.
        document->setInnerHTML(*body, extraCss);
        (void)nw::HtmlDocument::innerHTML(*body);
    }
    return 0;
}
