#pragma once
// A fixture for the reader's screens: the test books and the reader's bundle files, a reader
// opened on one of them as the window's root and settled on the virtual clock, its shown page and
// the screen it presents. The reader's clock is closed at the end (it holds the reader until then).
#include <memory>
#include <string>

#include "platform/ui/page_view_controller.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/viewer/epub_page_view_controller.hpp"
#include "reader/viewer/epub_read_main_view_controller.hpp"
#include "tests/reader/test_books.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {

class ReaderFixture : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        makeTestBooks(scratch() / "books");
        useReaderBundle(scratch() / "bundle");
    }
    void TearDown() override
    {
        if (reader) reader->closeTimerTime();
        UiTest::TearDown();
    }
    void openBook(const std::string& book)
    {
        reader = UIViewController::make<EPUBReadMainViewController>();
        reader->epubParser = parser;
        reader->fileInfo = {{"fileFullPath", (scratch() / "books" / book).string()}};
        window->setRootViewController(reader);
        settle();
    }
    void settle()
    {
        pumpAndAdvance(6, 0.4);
        pump();
    }
    std::shared_ptr<EPUBPageViewController> shownPage()
    {
        if (!reader->pageViewController || reader->pageViewController->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<EPUBPageViewController>(reader->pageViewController->viewControllers().front());
    }
    template <class Screen>
    std::shared_ptr<Screen> presented()
    {
        return std::dynamic_pointer_cast<Screen>(reader->presentedViewController());
    }

    std::shared_ptr<EPUBParser> parser = std::make_shared<EPUBParser>();
    std::shared_ptr<EPUBReadMainViewController> reader;
};

}  // namespace nw::test
