// The HTML text tools over outside HTML (article bodies, posts): tag stripping, picture links,
// the rewriting of article bodies with and without pictures and links (with the pictures fetched
// and embedded), the element pickers, the offline download's picture search, and the text checks
// run on what members and servers send.
#include "foundation/tools/html_text.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "fuzz/support.hpp"
#include "news/legacy/download/offline_download.hpp"
#include "platform/net/scripted_transport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    auto& transport = nw::fuzz::headless();
    // Pictures asked for while embedding: a tiny GIF for one host, nothing for the rest.
    transport.on("pic.test", "", nw::ScriptedTransport::Reply::text(
                                     std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), "image/gif"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    nw::fuzz::Input input(data, size);
    const std::uint8_t flags = input.byte();
    const std::string html(input.rest());

    (void)nw::replaceTags(html, " ", flags & 1);
    (void)TestHtmlDesCode::filterHTML(html);
    (void)TestHtmlDesCode::filterHTMLJpg(html);
    (void)QJTool::htmlWithString(html);
    (void)QJTool::htmlWithString(html, flags & 2, flags & 4, "file:///bundle/gallery_pic_d.png");
    if (flags & 8) (void)QJTool::htmlWithString(html, true, flags & 4, "", true);
    (void)QJTool::imgWithHtml(html, flags & 16);
    (void)QJTool::elementWithHtml(html, "img", std::string("src"));
    (void)QJTool::elementWithHtml(html, "a");
    (void)QJTool::domainPatternWithString(html, {"news", "epaper"});
    (void)nw::news::legacy::picturesInBody(html);
    (void)QJTool::trimWithString(html);
    (void)QJTool::trimFullWithString(html);
    (void)Unit::isMobileNumber(html);
    (void)Unit::isEmail(html);
    (void)Unit::isIdCardValidation(html);
    (void)Unit::encodeMobile(html);
    return 0;
}
