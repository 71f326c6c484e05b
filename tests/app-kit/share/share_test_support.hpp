#pragma once
// The fixture of the share panels' and ad pages' tests: a key window with a navigation stack, the
// API test hosts, the client's request layer, the share kit stand-in and a screen registry of
// recording screens for everything the pages open.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/view.hpp"
#include "tests/app/app_test.hpp"

namespace nw::test {

class ShareTest : public ApiUiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every label text under the view (hidden ones too), depth first.
    static std::vector<std::string> texts(const std::shared_ptr<UIView>& view);
    // Whether a view of type T lies under the view.
    template <class T> static std::shared_ptr<T> find(const std::shared_ptr<UIView>& view) { return findView<T>(view); }
    // Titles and messages of the alerts on screen.
    static std::vector<std::string> alertTexts();
    // The PNG bytes of a bundle picture, as the kit receives it.
    static std::vector<std::uint8_t> pngOf(const std::string& name);

    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace nw::test
