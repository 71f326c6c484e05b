/*
 * Builds a plain page with a gray title bar and a back button, and offers two factories that both
 * store the dictionary they are given. The factories only create the screen and fill
 * dataDictionary; the views are made later, in viewDidLoad.
 */
#include "live/event/tq_interview_view_controller.hpp"

#include "live/event/pop_target.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

std::shared_ptr<TQInterviewViewController> TQInterviewViewController::initWithStuioDictionary(const Json& dictionary)
{
    auto screen = UIViewController::make<TQInterviewViewController>();
    screen->dataDictionary = dictionary;
    return screen;
}

// Delegates to the other factory, so both routes give the same screen and a change there applies
// to both.
std::shared_ptr<TQInterviewViewController> TQInterviewViewController::initWithNewsDictionary(const Json& dictionary)
{
    return initWithStuioDictionary(dictionary);
}

void TQInterviewViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    navigationBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, W, 64));
    navigationBar->setBackgroundColor(UIColor::grayColor());
    navigationBar->titleLable->setHidden(false);
    navigationBar->titleLable->setText(kTitle);
    // White on the red bar, as the white back button beside it.
    navigationBar->titleLable->textColor = UIColor::whiteColor();
    navigationBar->leftBtn->setHidden(false);
    navigationBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_white"), UIControlStateNormal);
    navigationBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateHighlighted);
    // The bar belongs to this screen and keeps the button's action, so the action gets a weak
    // pointer; a strong one would form a cycle and keep the screen alive.
    std::weak_ptr<TQInterviewViewController> weak = sharedAs<TQInterviewViewController>();
    navigationBar->leftBtn->addTarget(nullptr, "back", nw::live::popsScreen(weak), UIControlEventTouchUpInside);
    navigationBar->rightBtn->setHidden(false);
    view()->addSubview(navigationBar);
}
