#pragma once
// The article-type table: the small type marks that list rows show (text, image name and
// background colour per article type), shared by the base cells and views and the news lists.
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.hpp"
#include "platform/ui/view.hpp"

class UIImage;

class QJArticleTypeManager {
public:
    // 1 "survey_pic" ... 14 "toupiao"; none for other types (10 included).
    static std::optional<std::string> getMarkImgName(long type);
    // The image of getMarkImgName through the app's artwork; none without one.
    static std::shared_ptr<UIImage> getMarkImg(long type);
    // Orange, blue or red by type; none for other types.
    static std::optional<UIColor> getMarkImgBgColor(long type);
    // "调查" ... "投票"; "普通" for other types.
    static std::string getMarkStr(long type);
};

// Base of the item views of the news lists: the type-mark answers.
class QJBaseView : public UIView {
public:
    std::string getMarkStr(long type) const { return QJArticleTypeManager::getMarkStr(type); }
    std::shared_ptr<UIImage> getMarkImg(long type) const { return QJArticleTypeManager::getMarkImg(type); }
    std::optional<UIColor> getMarkImgBgColor(long type) const { return QJArticleTypeManager::getMarkImgBgColor(type); }
};
