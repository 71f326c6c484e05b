#pragma once
// The share pop-up of the vote web page and the sign-up page: a black full-screen control over the
// key window (a tap closes), the pop (XXSharePop, media type 2, its standard frame) fading in from
// scale 1.2 while the backdrop dims to 0.8; closing fades both out in 0.25 s, then takes them away.
// The picture is downloaded on the side and set when it comes (the pop opens without it).
#include <memory>
#include <string>

#include "app-kit/share/share_strips.hpp"
#include "platform/ui/control.hpp"

namespace nw::votes {

class PopShare {
public:
    static constexpr CGFloat kStartScale = 1.2;
    static constexpr CGFloat kDimming = 0.8;

    // Opens a new pop with the title text, the link and the picture address ("" for none).
    PopShare() = default;
    PopShare(const PopShare&) = delete;
    PopShare& operator=(const PopShare&) = delete;
    ~PopShare();

    void open(const std::string& shareTitle, const std::string& url, const std::string& pictureAddress,
              const std::weak_ptr<XXSharePopDelagate>& delegate);
    void close();
    // A share the pop reported done: closes it and says "分享成功!".
    void closeAfterShare();
    bool isOpen() const { return sharePop != nullptr; }

    std::shared_ptr<UIControl> bgView;
    std::shared_ptr<XXSharePop> sharePop;
};

}  // namespace nw::votes
