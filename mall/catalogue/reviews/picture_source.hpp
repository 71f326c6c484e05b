#pragma once
// The review composers' way to a picture: the sheet "选择图片" with "拍照" and "从相册中选取" (the
// page, as the sheet's delegate, hears the choice), then the picker for that choice.
#include <string>

class UIViewController;

namespace nw::mall {

// Shows the sheet over the page, its editing ended first.
void askPictureSource(UIViewController& page);
// Presents the camera (where there is one) for "拍照" or the photo library for "从相册中选取", the
// page its delegate; nothing for any other choice.
void presentPictureSource(UIViewController& page, const std::string& choice);

}  // namespace nw::mall
