/*
 * Builds the page where a show post is written and carries the draft through to the server.
 * viewDidLoad stacks the text field, topic button and picture box from top to bottom, each placed
 * from the frame above it. Topics come in from the opener's model or a notification, pictures
 * through action sheet, system picker and scaling. publish checks the draft and starts the
 * uploads; their answer calls send, which posts the text with the joined picture paths. The views
 * are held weakly, so they are looked up again at each use, and asynchronous answers must expect
 * the screen to be gone.
 */
#include "community/posts/publish/qj_showme_publish_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/post_owner.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {
constexpr const char* kPublishTitle = "发表";
constexpr const char* kPublishGrey = "#909090";
constexpr const char* kPublishLine = "#f4f4f4";
constexpr const char* kPublishLink = "#2595e3";
constexpr const char* kPublishPlaceholder = "请输入你要发表的内容";
constexpr const char* kPublishEmpty = "内容不能为空";
constexpr const char* kPublishFailed = "发布出错啦";
// The text field's y; everything below it is placed relative to this value, so changing it moves
// the whole page.
constexpr CGFloat kPublishTop = 64;
constexpr double kPublishKeyboardDelay = 0.5;
}  // namespace

std::shared_ptr<QJShowmePublishViewController>
QJShowmePublishViewController::initWithModel(const std::shared_ptr<QJShmHottopic>& model)
{
    auto screen = UIViewController::make<QJShowmePublishViewController>();
    // viewDidLoad reads the model once to start the text, so it has to be set before the view
    // loads. Null is allowed and gives a page without a chip.
    screen->model = model;
    screen->hidesBottomBarWhenPushed = true;
    return screen;
}

QJShowmePublishViewController::~QJShowmePublishViewController()
{
    // The topic observer is registered under the raw this pointer, so its entry must go before the
    // object does.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

bool QJShowmePublishViewController::acceptsContent(const std::string& text, const std::string& chipTexts)
{
    // The chip comparison covers a draft that holds nothing but topic titles: if the chips join to
    // the same string as the trimmed text, the user has written nothing of their own.
    if (text.empty()) return false;
    return QJTool::trimWithString(text) != chipTexts && !QJTool::isEmptyString(Json(text));
}

std::shared_ptr<UIImage> QJShowmePublishViewController::fitted(const std::shared_ptr<UIImage>& image)
{
    // Null is handed back as null. A width of exactly 800 is left alone, so pictures are only ever
    // made smaller.
    if (!image) return image;
    const CGSize size = image->size();
    if (size.width <= kWidestPicture) return image;
    // The height shrinks by the same factor as the width: 1600 by 1200 becomes 800 by 1200 * 800 /
    // 1600 = 600.
    return QJTool::imageOf(image, CGSizeMake(kWidestPicture, size.height * kWidestPicture / size.width));
}

// ---- UIViewController

void QJShowmePublishViewController::viewDidLoad()
{
    QJShowmeBaseViewController::viewDidLoad();
    auto publishItem = UIView::make<UILabel>(CGRectMake(0, 0, 35, 35));
    publishItem->setText(kPublishTitle);
    publishItem->textColor = UIColor::colorWithHexString(kPublishGrey);
    publishItem->textAlignment = NSTextAlignmentCenter;
    // Labels ignore touches by default, and this one serves as the bar's publish button.
    publishItem->userInteractionEnabled = true;
    setRightView(publishItem);

    const CGFloat W = nw::posts::screenW();
    auto root = view();
    auto text = QJTextView::make(CGRectMake(0, kPublishTop, W, nw::posts::scaledH(120)), kPublishPlaceholder);
    text->setKeyboardType(UIKeyboardTypeDefault);
    root->addSubview(text);
    textView_ = text;

    const CGFloat side = nw::posts::scaledH(30);
    auto topic = UIButton::buttonWithType(UIButtonTypeCustom);
    topic->setFrame(CGRectMake(W - nw::posts::scaledW(10) - side, CGRectGetMaxY(text->frame()), side, side));
    topic->setImage(UIImage::imageNamed("woxiu_add_huati_show"), UIControlStateNormal);
    // The button's action and the notification block below both outlive this call. With strong
    // references the screen would be kept alive by its own button.
    std::weak_ptr<QJShowmePublishViewController> weak = sharedAs<QJShowmePublishViewController>();
    topic->addTarget(shared_from_this(),
                     "btnTopicSelect:", nw::weakCall(weak, &QJShowmePublishViewController::btnTopicSelect),
                     UIControlEventTouchUpInside);
    root->addSubview(topic);

    auto line = UIView::make<UIView>(CGRectMake(0, CGRectGetMaxY(topic->frame()) + nw::posts::scaledW(10), W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kPublishLine));
    root->addSubview(line);

    auto container = UIView::make<UIView>(CGRectMake(0, CGRectGetMaxY(line->frame()), W, 0));
    root->addSubview(container);
    picContainer_ = container;
    auto box = UIView::make<QJPictureSelect>();
    // Delegate, icons and limit setting are all in place before loadSelect runs; keep that order
    // when adding options.
    box->delegate = sharedAs<QJPictureSelectDelegate>();
    box->deleteIcon = "pic_delete_show";
    box->itemAddIcon = "woxiu_add_pic_show";
    box->overLimitHide = true;
    box->loadSelect();
    container->addSubview(box);
    picBox_ = box;

    // Must follow the assignment of textView_: setTopicWithModel returns silently when there is no
    // text field, and the opener's topic would be lost.
    if (model) setTopicWithModel(model);
    // Stays registered until the destructor, not just while the page is visible, because the topic
    // list covers this page at the moment a topic is picked.
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            if (!self || !notification.userInfo.is_object() || !notification.userInfo.contains("kHottopic")) return;
            auto topic = nw::posts::recordOf(notification.userInfo, "kHottopic");
            // The cast drops a record of another type instead of treating it as a topic.
            if (auto picked = std::dynamic_pointer_cast<QJShmHottopic>(topic)) self->setTopicWithModel(picked);
        },
        kTopicPickedNotification);
}

void QJShowmePublishViewController::viewWillAppear(bool animated)
{
    QJShowmeBaseViewController::viewWillAppear(animated);
    // Set on each appearance, since a screen shown in between may have changed the status bar.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void QJShowmePublishViewController::viewWillDisappear(bool animated)
{
    QJShowmeBaseViewController::viewWillDisappear(animated);
    view()->endEditing(true);
}

// ---- QJViewControllerPlus

bool QJShowmePublishViewController::navgationBarPlusDidClicked(long side, long index)
{
    // The base class gets the tap first, and what it handles goes no further. Of the rest only
    // side 2 publishes, but every tap is reported as handled.
    if (QJShowmeBaseViewController::navgationBarPlusDidClicked(side, index)) return true;
    if (side == 2) publish();
    return true;
}

// ---- topics

void QJShowmePublishViewController::setTopicWithModel(const std::shared_ptr<QJShmHottopic>& topic)
{
    auto text = textView();
    if (!topic || !text) return;
    // The text and the chip carry the same title. A draft left like this is therefore chips only,
    // and acceptsContent refuses it until something is added.
    text->setAttributedNormalText(topic->title);
    text->setLinkItemColor(UIColor::colorWithHexString(kPublishLink));
    text->setLinkItem({QJLinkLabelItem::make(topic->id, topic->title)});
    // The page may be closed during the half-second wait, so the block must not assume that the
    // field still exists.
    std::weak_ptr<QJTextView> weakText = text;
    dispatch_after(kPublishKeyboardDelay, dispatch_get_main_queue(), [weakText] {
        if (auto field = weakText.lock()) field->becomeFirstResponder(nullptr);
    });
}

void QJShowmePublishViewController::btnTopicSelect()
{
    auto nav = navigationController();
    if (!nav) return;
    // Nothing is returned from the picker; the chosen topic arrives through
    // kTopicPickedNotification. If the registry yields no screen, the tap does nothing.
    if (auto picker = nw::ScreenRegistry::make("QJShowmeTopicViewController", {{"flag", true}}))
        nav->pushViewController(picker, true);
}

// ---- pictures

void QJShowmePublishViewController::pictureSelectAddItemDidClick()
{
    // Puts the keyboard away so that it does not compete with the sheet for the lower part of the
    // screen.
    view()->endEditing(true);
    auto sheet = QJActionSheet::make(std::nullopt, "取消", "拍照", {"从相册选择"});
    sheet->delegate = sharedAs<QJActionSheetDelegate>();
    sheet->itemHeight = 60;
    sheet->itemFont = nw::posts::showFont(20, 18);
    sheet->destItemColor = UIColor::blackColor();
    sheet->separHieght = 10;
    sheet->showInView(view());
}

void QJShowmePublishViewController::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>&)
{
    // Every index other than 1 maps to the camera here, so the check on 1 and 2 below is what
    // keeps other buttons, such as cancel, from opening it.
    const auto source =
        index == 1 ? UIImagePickerControllerSourceTypePhotoLibrary : UIImagePickerControllerSourceTypeCamera;
    if ((index == 1 || index == 2) && UIImagePickerController::isSourceTypeAvailable(source))
        openCameraOrPhotoLibrary(source);
}

void QJShowmePublishViewController::openCameraOrPhotoLibrary(UIImagePickerControllerSourceType type)
{
    auto picker = UIViewController::make<UIImagePickerController>();
    picker->sourceType = type;
    // Lets the user crop, which is why the result may hold an edited picture besides the original.
    picker->allowsEditing = true;
    picker->pickerDelegate = sharedAs<UIImagePickerControllerDelegate>();
    presentViewController(picker, true);
}

void QJShowmePublishViewController::didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                  const nw::ImagePickerInfo& info)
{
    std::shared_ptr<UIImage> image;
    // The edited picture is preferred. The original is used when there is no edited one or when
    // its file cannot be loaded.
    if (info.editedImage) image = UIImage::imageWithContentsOfFile(info.editedImage->file.string());
    if (!image && info.originalImage) image = UIImage::imageWithContentsOfFile(info.originalImage->file.string());
    // Rotation comes before fitting so that the 800 limit is applied to the width of the picture
    // as it will be uploaded.
    if (image)
        if (auto box = picBox()) box->setImage(fitted(Unit::rotateImage(image)));
    // Runs even when neither file could be loaded; otherwise the user would be stuck in the
    // picker.
    picker.dismissViewControllerAnimated(true);
}

void QJShowmePublishViewController::imagePickerControllerDidCancel(UIImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

// ---- publishing

void QJShowmePublishViewController::publish()
{
    auto text = textView();
    if (!text) return;
    const std::string content = text->text();
    std::string topicIds, chipTexts;
    if (const auto& chips = text->linkItem())
        for (const auto& chip : *chips) {
            // Ids are joined with commas, so chips 12 and 7 give "12,7". The titles are joined
            // without a separator, for the comparison in acceptsContent only.
            if (!topicIds.empty()) topicIds += ",";
            topicIds += std::to_string(chip->itemId);
            chipTexts += chip->itemValue.value_or("");
        }
    // Checked before the HUD goes up, so a refused draft needs no cleaning up.
    if (!acceptsContent(content, chipTexts)) return QJNetworkHUD::showError(kPublishEmpty);
    // The HUD covers the window from here to the last answer, so nothing goes out twice.
    QJNetworkHUD::showHud();
    // Each entry holds the image and encodes it only when the upload asks for JPEG or PNG data.
    // Without pictures the list is empty, and publishing still continues from the upload's answer.
    std::vector<HHTTPRequest::Picture> pictures;
    if (auto box = picBox())
        for (const auto& image : box->images()) {
            HHTTPRequest::Picture picture;
            picture.JPEGRepresentation = [image](double quality) { return UIImageJPEGRepresentation(image, quality); };
            picture.PNGRepresentation = [image] { return UIImagePNGRepresentation(image); };
            pictures.push_back(std::move(picture));
        }
    std::weak_ptr<QJShowmePublishViewController> weak = sharedAs<QJShowmePublishViewController>();
    // The topic ids are copied at the time of the tap, whereas send reads the text again after the
    // uploads.
    QJShmData::uploadImage(pictures, [weak, topicIds](auto uploads) {
        auto self = weak.lock();
        // If the page has gone the post is not sent, but the HUD covers the window and must still
        // be removed.
        if (!self) return QJNetworkHUD::hideHud();
        if (!uploads) {
            QJNetworkHUD::hideHud();
            return QJNetworkHUD::showError(kPublishFailed);
        }
        std::string images;
        // The first path gets no comma: "a" and "b" become "a,b". The order is that of the upload
        // records.
        for (const auto& upload : *uploads) images += (images.empty() ? "" : ",") + upload->path;
        self->send(topicIds, images);
    });
}

void QJShowmePublishViewController::send(const std::string& topicIds, const std::string& images)
{
    auto text = textView();
    const std::string content = text ? text->text() : std::string();
    std::weak_ptr<QJShowmePublishViewController> weak = sharedAs<QJShowmePublishViewController>();
    QJShmData::shmShowmeAddWithTitle("", content, topicIds, images, [weak](auto records) {
        // Comes before every exit, including the one for a closed page, so no answer leaves the
        // window covered.
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        if (!records || records->empty()) return QJNetworkHUD::showError(kPublishFailed);
        const auto& answer = *records->front();
        // The server's own message wins. With state 0, "too long" is shown as it is, while an
        // empty message is replaced by the general failure text.
        QJNetworkHUD::showError(answer.msg.empty() && answer.state != 1 ? kPublishFailed : answer.msg);
        if (answer.state != 1) return;
        // Posted before the check on self: the post exists on the server by now, so listeners must
        // hear of it even if this page has gone.
        NSNotificationCenter::defaultCenter().postNotificationName(nw::posts::PostOwner::kAddNotification);
        if (!self) return;
        if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
    });
}

namespace nw::posts {

void registerPublishScreen()
{
    ScreenRegistry::registerScreen(QJShowmePublishViewController::kClassName, [](const Json& arguments) {
        // An opener inside the app passes a live record. Only when that yields no topic is "model"
        // parsed as plain fields, and a "model" with a "record" key is left out of that.
        auto topic = std::dynamic_pointer_cast<QJShmHottopic>(recordOf(arguments));
        // A script names the topic by its fields.
        if (!topic && arguments.is_object() && arguments.contains("model") && arguments["model"].is_object() &&
            !arguments["model"].contains("record"))
            topic = QJModel::modelOfDictionary<QJShmHottopic>(arguments["model"]);
        return std::static_pointer_cast<UIViewController>(QJShowmePublishViewController::initWithModel(topic));
    });
}

}  // namespace nw::posts
