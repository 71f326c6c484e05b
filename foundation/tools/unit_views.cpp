// The view factories of Unit, apart from the text tools (the label's styled text and the core's
// text ranges are kept in separate translation units).
#include "foundation/tools/unit.hpp"

#include "foundation/tools/qj_tool.hpp"
#include <algorithm>

#include "platform/core/timer.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view.hpp"

// The frame is used as given and not fitted to the text. A caller that needs a fitting height can
// measure first with heightWithString, using the same font size and width.
std::shared_ptr<UILabel> Unit::createLable(CGRect frame, const std::string& name, CGFloat font)
{
    auto label = UIView::make<UILabel>(frame);
    label->setText(name);
    label->font = UIFont::systemFontOfSize(font);
    label->setBackgroundColor(UIColor::clearColor());
    label->numberOfLines = 0;
    return label;
}

std::shared_ptr<UIButton> Unit::creatButton(CGRect frame, const std::string& name, std::shared_ptr<UIImage> normalImg,
                                            std::shared_ptr<UIImage> highlightImg, std::shared_ptr<UIImage> selectImg)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(name, UIControlStateNormal);
    // The pictures arrive by value and are moved on, so the caller's own pointers stay valid.
    button->setBackgroundImage(std::move(normalImg), UIControlStateNormal);
    button->setBackgroundImage(std::move(highlightImg), UIControlStateHighlighted);
    button->setBackgroundImage(std::move(selectImg), UIControlStateSelected);
    return button;
}

std::shared_ptr<UITextField> Unit::createTextField(CGRect frame, const std::string& withPlaceholder)
{
    auto field = UIView::make<UITextField>(frame);
    field->borderStyle = UITextBorderStyleNone;
    field->setPlaceholder(withPlaceholder);
    field->font = UIFont::systemFontOfSize(14);
    return field;
}

// The table does not keep the delegate or the data source alive, so the caller must own both for
// as long as the table should show rows. The template overload ends here too, passing its one
// object in both roles.
std::shared_ptr<UITableView> Unit::createTableView(CGRect frame, const std::shared_ptr<UITableViewDelegate>& delegate,
                                                   const std::shared_ptr<UITableViewDataSource>& dataSource)
{
    auto table = UITableView::withStyle<UITableView>(frame, UITableViewStylePlain);
    table->setDelegate(delegate);
    table->setDataSource(dataSource);
    return table;
}

// The content size decides the number of pages, because paging moves by the scroll view's own
// size: a frame 320 wide with content 960 wide gives three pages. With bouncing off, scrolling
// stops dead at the first and last page. The delegate needs an owner elsewhere.
std::shared_ptr<UIScrollView> Unit::createScrollView(CGRect frame, const std::shared_ptr<UIScrollViewDelegate>& withDelegate,
                                                     CGSize withContentSize)
{
    auto scroll = UIView::make<UIScrollView>(frame);
    scroll->setContentSize(withContentSize);
    scroll->setDelegate(withDelegate);
    scroll->showsHorizontalScrollIndicator = false;
    scroll->showsVerticalScrollIndicator = false;
    scroll->pagingEnabled = true;
    scroll->bounces = false;
    return scroll;
}

NSAttributedString Unit::string(const std::string& text)
{
    return NSAttributedString(text, {{NSStrikethroughStyleAttributeName, long{NSUnderlineStyleSingle}}});
}

std::shared_ptr<UIImageView> Unit::createImageView(CGRect frame, bool isRound)
{
    auto imageView = UIView::make<UIImageView>(frame);
    if (isRound) {
        // Half the height makes a true circle only for a square frame: 60 by 60 gets radius 30 and
        // becomes a circle, while 100 by 60 becomes a capsule.
        imageView->layer()->cornerRadius = frame.size.height / 2;
        imageView->layer()->borderWidth = 1;
        imageView->layer()->borderColor = UIColor::clearColor();
        // Without clipping, the picture would be drawn over the rounded corners.
        imageView->setClipsToBounds(true);
    }
    return imageView;
}

// The line is an image view without a picture, showing just its background; the thickness is
// whatever height the frame has.
std::shared_ptr<UIImageView> Unit::createImgLine(CGRect frame)
{
    auto line = UIView::make<UIImageView>(frame);
    line->setBackgroundColor(nw::unitLineColor());
    return line;
}

std::shared_ptr<UIView> Unit::headerView()
{
    // The width is read once, when the header is made; a header already built does not follow a
    // later change of the screen width.
    CGFloat width = nw::screenWidth();
    auto header = UIView::make<UIView>(CGRect{{0, 0}, {width, 10}});
    header->setBackgroundColor(QJTool::colorWithHex("#F0F0F0"));
    // A height of 1 at y 9 puts the line on the last point of the 10-point header, along its lower
    // edge.
    auto line = UIView::make<UIView>(CGRect{{0, 9}, {width, 1}});
    line->setBackgroundColor(nw::unitLineColor());
    header->addSubview(line);
    return header;
}


// Shows directly on the calling thread, so it belongs on the main thread. The caller gets the
// alert but not the timer, which fires after 1.0 second even if the alert was dismissed earlier.
std::shared_ptr<UIAlertView> Unit::showAlert(const std::string& message)
{
    auto alert = UIAlertView::make("提示", message, nullptr, "", {});
    alert->show();
    NSTimer::scheduledTimerWithTimeInterval(
        1.0, nullptr,
        [alert](NSTimer& timer) {
            alert->dismissWithClickedButtonIndex(0, true);
            timer.invalidate();
        },
        Json(), false);
    return alert;
}

// No timer is started here, unlike in showAlert, so the alert stays until the button is pressed or
// the caller dismisses the returned alert.
std::shared_ptr<UIAlertView> Unit::showNetFail()
{
    auto alert = UIAlertView::make("温馨提示", "数据加载失败,请检查网络重新加载", nullptr, "知道了", {});
    alert->show();
    return alert;
}

// Goes through the method for several pictures with lists of one, so both share the same set-up.
void RQTool::showImageView(const std::shared_ptr<UIImageView>& imageView, const std::string& imageURL)
{
    showImageViews({imageView}, {imageURL}, 0);
}

// Views and addresses are paired by position, so both lists must be in the same order; surplus
// entries of the longer one are ignored.
void RQTool::showImageViews(const std::vector<std::shared_ptr<UIImageView>>& imageViews,
                            const std::vector<std::string>& imageURLs, std::size_t atIndex)
{
    // With 12 views and 10 addresses the count is 9.
    const std::size_t count = std::min<std::size_t>({imageViews.size(), imageURLs.size(), 9});
    // Must come before the index is limited below: the count is unsigned, and 0 - 1 would wrap
    // round to a huge number.
    if (count == 0) return;
    std::vector<nw::PhotoBrowserPhoto> photos;
    for (std::size_t i = 0; i < count; ++i) {
        auto photo = nw::PhotoBrowserPhoto::photoWithURL(imageURLs[i]);
        photo.sourceView = imageViews[i];
        photos.push_back(std::move(photo));
    }
    auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
    // A start index past the end falls back to the last picture: 11 with nine pictures becomes 8.
    // It is set before the browser is shown, so that it opens on the right one.
    browser->setCurrentPhotoIndex(std::min(atIndex, count - 1));
    browser->showInKeyWindow();
}
