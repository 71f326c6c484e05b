/*
 * Lays out and fills the picture card shared by the vote and survey rows. initWithStyle builds the
 * views once per cell; after that, refershCell turns a record into a CardTexts through textsOf and
 * hands it to show, which writes the texts onto those views. The two subclasses differ in the
 * record keys they read, the title icon and the strip's opacity. Card height depends on the screen
 * width and not on the record, so rows can be measured before any cell exists.
 */
#include "activities/votes/cells/vote_cards.hpp"

#include "activities/votes/vote_rules.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace nw::votes {

namespace {
constexpr CGFloat kVoteCardsStripHeight = 34;
constexpr CGFloat kVoteCardsShadeHeight = 30;
constexpr const char* kVoteCardsRunning = "进行中";
constexpr const char* kVoteCardsEnded = "已结束";

CGFloat cardWidth() { return screenWidth() - 20; }
CGFloat pictureHeight() { return cardWidth() * 0.4; }

std::string textOr(const Json& record, const char* key, const std::string& fallback)
{
    std::string text = nw::votes::textOf(record, key);
    return text.empty() ? fallback : text;
}
}  // namespace

// On a screen 320 points wide the card is 300 wide and its picture 120 high, which gives 120 + 34
// = 154. initWithStyle sizes backView with this same value, so a row must leave at least this much
// room.
CGFloat VoteCard::cardHeight() { return pictureHeight() + kVoteCardsStripHeight; }

void VoteCard::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(UIColor::colorWithRed(0.906, 0.902, 0.906, 1));
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat width = cardWidth();

    backView = UIView::make<UIView>(CGRectMake(10, 0, width, cardHeight()));
    backView->setBackgroundColor(UIColor::whiteColor());
    backView->layer()->borderColor = UIColor::blackColor();
    contentView()->addSubview(backView);

    backImgView = Unit::createImageView(CGRectMake(0, 0, width, pictureHeight()), false);
    backView->addSubview(backImgView);
    stateImgView = UIView::make<UIImageView>(CGRectMake(width - 65, 5, 65, 21));
    backImgView->addSubview(stateImgView);

    shadowView = UIView::make<UIView>(CGRectMake(0, pictureHeight() - kVoteCardsShadeHeight, width, kVoteCardsShadeHeight));
    // The opacity goes into the background colour and not the view's alpha, so the icon and title
    // inside the strip stay fully opaque. stripAlpha and titleIcon are pure virtual here, so this
    // set-up can't move into a VoteCard constructor, where the subclass versions aren't reachable
    // yet.
    shadowView->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(stripAlpha()));
    backView->addSubview(shadowView);
    nameImgView = UIView::make<UIImageView>(CGRectMake(5, 6, 18, 18));
    nameImgView->setImage(UIImage::imageNamed(titleIcon()));
    shadowView->addSubview(nameImgView);
    nameLabel = Unit::createLable(CGRectMake(28, 0, 140, kVoteCardsShadeHeight), "", 14);
    nameLabel->textColor = UIColor::whiteColor();
    shadowView->addSubview(nameLabel);

    bottomView = UIView::make<UIView>(CGRectMake(0, pictureHeight(), width, kVoteCardsStripHeight));
    bottomView->setBackgroundColor(UIColor::whiteColor());
    backView->addSubview(bottomView);
    countImgView = UIView::make<UIImageView>(CGRectMake(6, 9, 16, 16));
    countImgView->setImage(UIImage::imageNamed("icon@2_03"));
    bottomView->addSubview(countImgView);
    countLabel = Unit::createLable(CGRectMake(27, 0, 100, kVoteCardsStripHeight), "", 12);
    countLabel->textColor = UIColor::colorWithHexString("#cdcdcd");
    bottomView->addSubview(countLabel);
    // The left edge and width are provisional: show measures the date and moves the label each
    // time.
    dateLabel = Unit::createLable(CGRectMake(width - 200, 0, 200, kVoteCardsStripHeight), "", 12);
    bottomView->addSubview(dateLabel);
}

void VoteCard::show(const CardTexts& texts)
{
    showWebPicture(backImgView, texts.picture, "zhanwei4_3");
    // Narrows a label to its measured text, keeping origin and height; empty text gives width 0.
    // The size passed must match the font size the label was created with, or the text is cut off
    // or leaves a gap.
    auto fit = [](const std::shared_ptr<UILabel>& label, const std::string& text, CGFloat size) {
        label->setText(text);
        CGRect frame = label->frame();
        frame.size.width = text.empty() ? 0 : Unit::widthWithString(text, UIFont::systemFontOfSize(size));
        label->setFrame(frame);
    };
    fit(nameLabel, texts.title, 14);
    fit(countLabel, "已有" + texts.count + "人参与投票", 12);
    fit(dateLabel, texts.date, 12);
    // Must follow the fit of dateLabel, since the left edge comes from the fitted width: on a 300
    // point card an 80 point date starts at 300 - 5 - 80 = 215.
    CGRect date = dateLabel->frame();
    date.origin.x = backImgView->frame().size.width - 5 - date.size.width;
    dateLabel->setFrame(date);

    const bool ended = texts.state == kVoteCardsEnded;
    const bool running = texts.state == kVoteCardsRunning;
    stateImgView->setImage(UIImage::imageNamed(running ? "mark@2_01" : ended ? "mark@2_05" : "mark@2_03"));
    // Set for every state, not just ended ones, so a reused cell that last showed an ended vote
    // gets its date back.
    dateLabel->setHidden(ended);
    dateLabel->textColor = UIColor::colorWithHexString(running ? "#fe5555" : "#ffcc4e");
}

}  // namespace nw::votes

// The values fill CardTexts by position: picture, title, count, date, state. As they are all
// strings, a swapped pair would still compile.
nw::votes::CardTexts CastVoteTableViewCell::textsOf(const Json& record)
{
    using nw::description;
    using nw::objectForKey;
    return {nw::votes::textOf(record, "voteimg"), nw::votes::textOr(record, "votename", "暂无人投票"),
            nw::votes::textOf(record, "votecount"), nw::votes::textOf(record, "voteDate"),
            nw::votes::textOf(record, "activestate")};
}

void CastVoteTableViewCell::refershCell(const Json& record) { show(textsOf(record)); }

nw::votes::CardTexts SurveyTableViewCell::textsOf(const Json& record)
{
    using nw::description;
    using nw::objectForKey;
    return {nw::votes::textOf(record, "images"), nw::votes::textOf(record, "ThemeName"),
            nw::votes::textOf(record, "ThemeCount"), nw::votes::textOf(record, "surveyDate"),
            nw::votes::textOf(record, "stateinfo")};
}

void SurveyTableViewCell::refershCell(const Json& record) { show(textsOf(record)); }
