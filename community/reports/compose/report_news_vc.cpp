/*
 * Lays out the form for the given page type, checks it and turns it into the fields of a
 * submission. Inputs a type doesn't use are built but hidden, so checkForm and upLoadData can read
 * them whatever the type. Topics reach addTopicModel from the opener or by notification, and
 * dealTopicFiled matches the remembered ones against the chips in the text. The inherited
 * startSubmission does the sending.
 */
#include "community/reports/compose/report_news_vc.hpp"

#include "foundation/screens/screen_makers.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/text/emoji.hpp"

namespace {

constexpr CGFloat kPostBar = 64, kPostTextHeight = 177;
constexpr std::size_t kPostMaxLength = 2000;

bool postBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

namespace nw::reports {

std::optional<std::string> checkPostForm(const PostForm& form)
{
    if (form.pageType == 2) {
        if (!validateMobile(form.phone)) return "请输入正确得手机号";
        if (form.name.empty()) return "请输入姓名";
    }
    if (form.pageType != 0 && form.title.empty()) return "请输入标题";
    // Type 0 accepts blank text once there is a photo: "  " fails with photos 0 and passes with
    // photos 1. For the other types photos don't stand in for text.
    if (form.pageType != 0 ? form.details.empty() : form.photos == 0 && postBlank(form.details)) return "请输入内容";
    // Counts UTF-16 units, not bytes: an emoji outside the basic plane takes two, so 1,000 of them
    // just fit and one more is refused.
    if (nw::utf16(form.details).size() > kPostMaxLength) return "您输入的内容长度超过2000";
    return std::nullopt;
}

}  // namespace nw::reports

ReportNewsVC::~ReportNewsVC() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void ReportNewsVC::viewDidLoad()
{
    // This is UIViewController's version, so nothing the direct parent's viewDidLoad does happens
    // here. Inherited members read later, such as phoneFidld and photosView, have to be set below.
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    const CGFloat Ws = UIScreen::mainScreen()->bounds().size.width;
    const long type = currentPageType;
    std::weak_ptr<ReportNewsVC> weak = sharedAs<ReportNewsVC>();

    scrollView = nw::reports::makeComposerPage(*root, kPostBar, 0);

    phoneFidld = makeField(10, " 请输入手机号码", false);
    phoneFidld->keyboardType = UIKeyboardTypePhonePad;
    QQField = makeField(65, " 请输入报料人姓名", true);
    titleField = makeField(type == 2 ? 120 : 10, " 请输入标题", true);
    phoneFidld->superview()->setHidden(type != 2);
    QQField->superview()->setHidden(type != 2);
    titleField->superview()->setHidden(type == 0);

    // Each row takes 55 points, a 45-point box and a 10-point gap: the three rows of type 2 give
    // 10 + 3 * 55 = 175, a single title row gives 65.
    const CGFloat textY = type == 0 ? 10 : type == 2 ? 175 : 65;
    contentTextView = UIView::make<RichInputTextView>(CGRectMake(7, 1, Ws - 34, kPostTextHeight - 2));
    nw::reports::addComposerTextBox(*scrollView, textY, kPostTextHeight, contentTextView, true, makeAccessory(),
                                    sharedAs<UITextViewDelegate>());

    // Sits in the text box's lower right corner: Ws - 108 + 98 = Ws - 10 is also the box's right
    // edge. It is added after the box and so lies on top of it.
    toolBar = UIView::make<ReportNewsToolBar>(CGRectMake(Ws - 108, textY + kPostTextHeight - 49, 98, 49));
    toolBar->topicBtn->setHidden(type != 0);
    toolBar->imgBtn->addTarget(nullptr, "choosePic", nw::weakCall(weak, &ReportNewsVC::choosePic),
                               UIControlEventTouchUpInside);
    toolBar->topicBtn->addTarget(nullptr, "chooseTopic", nw::weakCall(weak, &ReportNewsVC::chooseTopic),
                                 UIControlEventTouchUpInside);
    scrollView->addSubview(toolBar);

    const CGFloat rulesY = textY + kPostTextHeight + 10;
    rulesLabel = UIView::make<UILabel>(CGRectMake(10, rulesY, Ws - 20, 75));
    rulesLabel->font = UIFont::systemFontOfSize(14);
    rulesLabel->textColor = UIColor::grayColor();
    rulesLabel->numberOfLines = 0;
    rulesLabel->setText(type == 0 ? std::string(nw::reports::kComposerRules) + "\n∆添加话题请使用话题按钮"
                                  : std::string(nw::reports::kComposerRules));
    scrollView->addSubview(rulesLabel);

    const CGFloat stripY = rulesY + 75 + 10;
    photosView = UIView::make<ReportPhotosView>(CGRectMake(10, stripY, Ws - 20, scrollView->frame().size.height - stripY));
    photosView->delegate = sharedAs<ReportPhotosViewDelegate>();
    scrollView->addSubview(photosView);

    addBar();

    // The block holds the screen weakly, so the registration doesn't keep it alive and the
    // destructor, which removes the observer, can run. The picked topic is in userInfo under the
    // same string as the notification's name.
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            if (!self) return;
            const Json* topic = nw::objectForKey(notification.userInfo, HotTopicListVC::kChooseTopicFinishNotification);
            if (auto picked = topic ? WXListTopicModel::withDictionary(*topic) : nullptr) self->addTopicModel(picked);
        },
        HotTopicListVC::kChooseTopicFinishNotification);
    // Must follow the creation of contentTextView, without which addTopicModel drops the topic.
    if (wxListTopicModel) addTopicModel(wxListTopicModel);
}

void ReportNewsVC::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void ReportNewsVC::textFieldDidBeginEditing(UITextField& textField)
{
    if (currentPageType == 2) ReportNewsBaoLiaoVC::textFieldDidBeginEditing(textField);
}

void ReportNewsVC::textViewDidBeginEditing(UITextView& textView)
{
    if (currentPageType == 2) ReportNewsBaoLiaoVC::textViewDidBeginEditing(textView);
}

// ---- topics

void ReportNewsVC::chooseTopic()
{
    auto picker = UIViewController::make<HotTopicListVC>();
    picker->isAutoPopController = true;
    picker->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void ReportNewsVC::addTopicModel(const std::shared_ptr<WXListTopicModel>& topic)
{
    if (!topic || !contentTextView) return;
    // A plain text search, so a title typed by hand also keeps the chip out. A topic whose chip
    // was deleted can be picked again and is then in chooseTopicModelArray twice.
    if (contentTextView->realText().find(topic->title) != std::string::npos) return;
    chooseTopicModelArray.push_back(topic);
    contentTextView->appendRichText(topic->title);
}

// Rebuilds commitWXTopicid on each call by walking the attachments of the text: chips for topics
// 12 and 7 give "12,7,". A picked topic whose chip was deleted adds nothing.
std::string ReportNewsVC::dealTopicFiled()
{
    commitWXTopicid.clear();
    const auto& styled = contentTextView->attributedText();
    if (!styled) return commitWXTopicid;
    const std::string text = contentTextView->realText();
    styled->enumerateAttribute(NSAttachmentAttributeName, NSMakeRange(0, styled->length()),
                               [&](const std::optional<NSAttributeValue>& value, NSRange, bool*) {
        if (!value) return;
        const auto* attachment = std::get_if<std::shared_ptr<NSTextAttachment>>(&*value);
        auto chip = attachment ? std::dynamic_pointer_cast<CustomTextAttachment>(*attachment) : nullptr;
        if (!chip) return;
        // Stops at the first topic with the chip's title, so a topic remembered twice still gives
        // one id per chip.
        for (const auto& topic : chooseTopicModelArray) {
            if (topic->title != chip->textString) continue;
            if (text.find(topic->title) != std::string::npos) commitWXTopicid += std::to_string(topic->id) + ",";
            break;
        }
    });
    return commitWXTopicid;
}

// ---- submit

std::optional<std::string> ReportNewsVC::checkForm()
{
    return nw::reports::checkPostForm({currentPageType, phoneFidld->text(), QQField->text(), titleField->text(),
                                       contentTextView->realText(), photosView->images().size()});
}

void ReportNewsVC::upLoadData(const std::string& memberId)
{
    Json fields = {{"userid", memberId},
                   {"sourceway", "1"},
                   {"username", QQField->text()},
                   {"title", currentPageType == 0 ? std::string() : titleField->text()},
                   {"details", contentTextView->realText()},
                   {"phone", phoneFidld->text()}};
    if (!sourceType.empty()) fields["sourcetype"] = sourceType;
    if (currentPageType == 0) {
        std::string ids = dealTopicFiled();
        // Drops the trailing comma, turning "12,7," into "12,7". Without topics the key is left
        // out.
        if (!ids.empty()) fields["topicid"] = ids.substr(0, ids.size() - 1);
    }
    // A report goes out under the typed name and phone, so it has to return before the code below
    // removes or replaces both.
    if (currentPageType == 2) {
        fields["provideway"] = "1";
        startSubmission(fields, false);
        return;
    }
    fields.erase("phone");
    const std::string userName =
        nw::reports::recordText(NSUserDefaults::standardUserDefaults().objectForKey("infoDic"), "userName");
    if (userName.empty()) fields.erase("username");
    else fields["username"] = userName;
    startSubmission(fields, true);
}

namespace nw::reports {

void registerPostComposer()
{
    // The arguments have to be in place before the view loads, since viewDidLoad lays the page out
    // by currentPageType.
    registerPushedScreen<ReportNewsVC>(ReportNewsVC::kClassName, [](ReportNewsVC& screen, const Json& arguments) {
        screen.currentPageType = static_cast<long>(nw::integerValue(nw::objectForKey(arguments, "currentPageType")));
        screen.sourceType = nw::reports::recordText(arguments, "sourceType");
        screen.titleString = nw::reports::recordText(arguments, "titleString");
        if (const Json* topic = nw::objectForKey(arguments, "wxListTopicModel")) screen.wxListTopicModel = WXListTopicModel::withDictionary(*topic);
    });
}

}  // namespace nw::reports
