/*
 * Builds three kinds of speak row and fills them from a JSON dictionary. Two show the speak's HTML
 * in a fixed-size web view and share the helpers here for portrait, labels, web view and filling;
 * the third strips the tags and sizes a label to the text. Views are made once in initWithStyle,
 * and each fill call overwrites their content, which lets a row be reused. The web rows' height
 * comes from the web view's frame, so that frame must be set before filling, and cellHeight()
 * answers 0 until then.
 */
#include "live/views/older_speak_rows.hpp"

#include <cstdio>
#include <initializer_list>
#include <limits>

#include "foundation/tools/html_text.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kOlderPortrait = "user_photo_default_s@2x";
constexpr const char* kOlderPortraitLoading = "user_photo_default_s@2x.png";
constexpr const char* kOlderPortraitField = "speakimage";
constexpr const char* kOlderNameColour = "#E60006";
constexpr const char* kOlderDateColour = "#8C8C8C";
constexpr double kOlderWebTextSize = 14.0;
constexpr CGFloat kOlderBelowWebView = 20;

// A field as the rows show it: its "%@" text, nothing for a missing or null key.
std::string olderFieldText(const Json& speak, const char* key)
{
    // The checks run in this order because a key can only be looked up in an object, and read only
    // once it is known to be there. A label thus gets empty text, which also clears what a reused
    // row showed before.
    if (!speak.is_object() || !speak.contains(key) || speak.at(key).is_null()) return "";
    return nw::description(speak.at(key));
}

std::shared_ptr<UIImageView> olderRoundPortrait(CGRect frame)
{
    auto view = UIView::make<UIImageView>(frame);
    view->setImage(UIImage::imageNamed(kOlderPortrait));
    // Half the width turns a square frame into a circle: 22 points wide gives a radius of 11. The
    // image is cut to it only because clipping is switched on below.
    view->layer()->cornerRadius = frame.size.width / 2;
    view->setClipsToBounds(true);
    return view;
}

std::shared_ptr<UILabel> olderPlainLabel(CGRect frame, UIFont font, NSTextAlignment alignment, const char* colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->font = font;
    label->textAlignment = alignment;
    label->textColor = UIColor::colorWithHexString(colour);
    return label;
}

// A speak's web view: no scrolling, see-through, none of the page's scripts.
std::shared_ptr<UIWebView> olderSpeakWebView(CGRect frame, const std::shared_ptr<UIWebViewDelegate>& guard)
{
    // Scrolling is off so that drags move the table rather than the speak; whatever is taller than
    // the frame stays out of view.
    auto web = UIView::make<UIWebView>(frame);
    web->scrollView()->setScrollEnabled(false);
    web->opaque = false;
    web->setBackgroundColor(UIColor::clearColor());
    // The speak's HTML is loaded with its tags intact, so this setting and the delegate must both
    // be in place before the first load.
    web->pageScriptsEnabled = false;
    web->setDelegate(guard);
    return web;
}

void showOlderPortrait(const std::shared_ptr<UIImageView>& view, const Json& speak)
{
    nw::showWebPicture(view, olderFieldText(speak, kOlderPortraitField), kOlderPortraitLoading);
}

// Adds the row's views in order; the row is clear and shows no selection.
void finishOlderRow(UITableViewCell& row, std::initializer_list<std::shared_ptr<UIView>> views)
{
    // Later views lie in front of earlier ones, so the order of the list matters to callers whose
    // views overlap.
    for (const auto& view : views) row.addSubview(view);
    row.setBackgroundColor(UIColor::clearColor());
    row.selectionStyle = UITableViewCellSelectionStyleNone;
}

// Shows the speak's avatar, name and text; answers the row's height under the text.
CGFloat fillOlderRow(const std::shared_ptr<UIImageView>& portrait, UILabel& name, UIWebView& text, const Json& speak)
{
    showOlderPortrait(portrait, speak);
    name.setText(olderFieldText(speak, "username"));
    text.loadHTMLString(nw::live::olderSpeakHTML(speak), std::nullopt);
    // Uses the web view's frame, not its content, so the height is known at once without waiting
    // for the page to load.
    return CGRectGetMaxY(text.frame()) + kOlderBelowWebView;
}

}  // namespace

namespace nw::live {

std::string olderSpeakHTML(const Json& speak)
{
    // The formatted style, with the size written as 14.000000, takes 58 characters, well within
    // the buffer; a longer rule needs the size checked again, since snprintf would cut it and lose
    // the closing tag.
    char size[128];
    std::snprintf(size, sizeof size, "<style type=\"text/css\">*{font-size:%fpx; } </style>", kOlderWebTextSize);
    // The first style shrinks wide pictures to the web view's width and keeps their proportions. A
    // speak without text gives just the two style blocks.
    return std::string("<style type=\"text/css\">img{max-width:100%;height:auto;} </style>") + size + olderFieldText(speak, "livespeak");
}

}  // namespace nw::live

// ---- LiveSpeakCell

void LiveSpeakCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    userIMG = olderRoundPortrait(CGRectMake(10, 5, 22, 22));
    userNameLabel = olderPlainLabel(CGRectMake(40, 8, 210, 15), UIFont::boldSystemFontOfSize(13), NSTextAlignmentLeft, kOlderNameColour);
    dateLabel = olderPlainLabel(CGRectMake(100, 5, 190, 15), UIFont::systemFontOfSize(13), NSTextAlignmentRight, kOlderDateColour);
    // The portrait ends at 27, so the web view runs from 32 to 72; the 20 points added below it
    // make the row's 92.
    webView = olderSpeakWebView(CGRectMake(10, CGRectGetMaxY(userIMG->frame()) + 5, 300, 40), guard_);
    finishOlderRow(*this, {userIMG, userNameLabel, dateLabel, webView});
}

void LiveSpeakCell::cellFrame(const Json& speak)
{
    dateLabel->setText(olderFieldText(speak, "speaktime"));
    cellHeight_ = fillOlderRow(userIMG, *userNameLabel, *webView, speak);
}

// ---- LiveDetailCell

void LiveDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    userIMG = olderRoundPortrait(CGRectMake(30, 10, 22, 22));
    // Both the portrait and the name are centred on x = 41, which puts the name right under the
    // picture.
    userNameLabel = olderPlainLabel(CGRectMake(15, CGRectGetMaxY(userIMG->frame()) + 2, 52, 15), UIFont::boldSystemFontOfSize(13),
                               NSTextAlignmentCenter, kOlderNameColour);
    // The bubble begins where the name ends, at 67, and its width of W - 77 leaves 10 points free
    // on the right: 243 points on a 320 point screen.
    const CGRect bubble = CGRectMake(CGRectGetMaxX(userNameLabel->frame()), 5, W - 77, 50);
    bgImgView = UIView::make<UIImageView>(bubble);
    bgImgView->setImage(UIImage::imageNamed("live_dialog_bg"));
    // Has the bubble's own frame and a clear background, so the image shows through behind the
    // text. It ends at 55, which gives the row's height of 75 and puts the line at 65.
    webView = olderSpeakWebView(bubble, guard_);
    lineView = UIView::make(CGRectMake(0, CGRectGetMaxY(webView->frame()) + 10, 320, 1));
    lineView->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    // The bubble image must come before the web view, or it would cover the text.
    finishOlderRow(*this, {userIMG, userNameLabel, bgImgView, webView, lineView});
}

void LiveDetailCell::cellFrame(const Json& speak)
{
    cellHeight_ = fillOlderRow(userIMG, *userNameLabel, *webView, speak);
}

// ---- LiveUserCell

void LiveUserCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // The outlets an interface file would connect.
    testUserImgV = UIView::make<UIImageView>(CGRectZero);
    // The zero frames last until setCellDetailWithAttribute places the views.
    userNameLabel = UIView::make<UILabel>(CGRectZero);
    testTimeLabel = UIView::make<UILabel>(CGRectZero);
    testLabel = UIView::make<UILabel>(CGRectZero);
    // The casts give the braced list a single element type; without them the loop would not
    // compile, as image view and label pointers differ.
    for (const std::shared_ptr<UIView>& view : {std::static_pointer_cast<UIView>(testUserImgV), std::static_pointer_cast<UIView>(userNameLabel),
                                                std::static_pointer_cast<UIView>(testTimeLabel), std::static_pointer_cast<UIView>(testLabel)})
        contentView()->addSubview(view);
    testLabel->font = UIFont::systemFontOfSize(17);
    testTimeLabel->font = UIFont::systemFontOfSize(13);
    testTimeLabel->textColor = UIColor::grayColor();

    zanView = UIView::make(CGRectZero);
    contentView()->addSubview(zanView);
    zanButton = UIButton::buttonWithType(UIButtonTypeCustom);
    zanButton->setFrame(CGRectMake(0, 0, 44, 20));
    zanButton->setImage(UIImage::imageNamed("pinglun_zan"), UIControlStateNormal);
    zanLabel = UIView::make<UILabel>(CGRectMake(22, 3, 35, 20));
    zanLabel->font = UIFont::systemFontOfSize(13);
    zanLabel->textColor = UIColor::grayColor();
    zanView->addSubview(zanLabel);
    zanView->userInteractionEnabled = true;
    zanLabel->userInteractionEnabled = true;
    // Added after the counter, so the button lies in front where they overlap, from 22 to 44, and
    // takes the touches there.
    zanView->addSubview(zanButton);
    selectionStyle = UITableViewCellSelectionStyleNone;
}

CGFloat LiveUserCell::detailTextHeight(const std::string& text)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // The unlimited height keeps long texts from being cut, and the line fragment option makes the
    // measurement cover several lines instead of one.
    return nw::boundingRectWithSize(text, CGSizeMake(W - 80, std::numeric_limits<CGFloat>::max()), NSStringDrawingUsesLineFragmentOrigin,
                                    {{NSFontAttributeName, UIFont::systemFontOfSize(17)}})
        .size.height;
}

void LiveUserCell::setCellDetailWithAttribute(const Json& speak)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // The same stripped text is measured and shown; measuring the raw HTML would count the tags
    // too.
    const std::string text = TestHtmlDesCode::filterHTML(olderFieldText(speak, "livespeak"));
    userNameLabel->setText(olderFieldText(speak, "username"));
    testTimeLabel->setText(olderFieldText(speak, "speaktime"));
    testUserImgV->setImage(UIImage::imageNamed("pinglun_photo"));
    testLabel->numberOfLines = 0;
    testUserImgV->setFrame(CGRectMake(5, 2, 40, 40));
    userNameLabel->setFrame(CGRectMake(65, 5, W - 60, 20));
    testTimeLabel->setFrame(CGRectMake(65, CGRectGetMaxY(userNameLabel->frame()) + 3, W - 60, 20));
    // Name and time put the text's top at 51, so a text 41 points high ends at 92; whoever sizes
    // the row has to allow for those 51 points. The label is 5 points wider than the measured
    // width, so the text should not need more lines than were measured.
    testLabel->setFrame(CGRectMake(65, CGRectGetMaxY(testTimeLabel->frame()) + 3, W - 75, detailTextHeight(text)));
    testLabel->setText(text);
    const char* colour = "000000";
    // A speak that is no object or has no user type counts as 0 and gets the black name, as does
    // any type other than 1 and 2. The colour is set on every fill, so a reused row does not keep
    // the last author's.
    switch (speak.is_object() && speak.contains("usertype") ? nw::intValue(speak.at("usertype")) : 0) {
    case 1: colour = "b6292f"; break;
    case 2: colour = "036EB8"; break;
    default: break;
    }
    userNameLabel->textColor = UIColor::colorWithHexString(colour);
    zanLabel->setText(olderFieldText(speak, "supportnum"));
    // Placed against the content view's width at the time of filling, level with the name; a later
    // change of width does not move it until the next fill.
    zanView->setFrame(CGRectMake(contentView()->frame().size.width - 50, userNameLabel->frame().origin.y, 50, 20));
}

void LiveUserCell::zanButtonClikedWithBlock(std::function<void()> block)
{
    // An empty block leaves the stored one in place, so this call can replace a block but not
    // remove it.
    if (block) zanBlock = std::move(block);
}
