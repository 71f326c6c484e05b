/*
 * Pins the lookup tables that turn an article type number into a mark text, an image name and a
 * background colour, first through the static manager and then through a view instance.
 */
#include <gtest/gtest.h>

#include "foundation/screens/article_types.hpp"

namespace {
namespace NW_UNITY_ID {

TEST(ArticleTypes, MarksByType)
{
    EXPECT_EQ(QJArticleTypeManager::getMarkStr(3), "专题");
    EXPECT_EQ(QJArticleTypeManager::getMarkStr(11), "专题");
    EXPECT_EQ(QJArticleTypeManager::getMarkStr(10), "图集");
    EXPECT_EQ(QJArticleTypeManager::getMarkStr(12), "普通");
    // Both 12 and the negative -1 give the plain mark.
    EXPECT_EQ(QJArticleTypeManager::getMarkStr(-1), "普通");
    // Type 10 has a mark text but no image name, so an empty result is valid here.
    EXPECT_FALSE(QJArticleTypeManager::getMarkImgName(10));
    EXPECT_EQ(QJArticleTypeManager::getMarkImgName(2), "sign-up_pic");
    EXPECT_EQ(QJArticleTypeManager::getMarkImgName(14), "toupiao");
    EXPECT_EQ(QJArticleTypeManager::getMarkImgBgColor(0), QJArticleTypeManager::getMarkImgBgColor(1));
    EXPECT_EQ(QJArticleTypeManager::getMarkImgBgColor(0)->hexString(), "#FF8500");
    EXPECT_EQ(QJArticleTypeManager::getMarkImgBgColor(14)->hexString(), "#2595E3");
    EXPECT_EQ(QJArticleTypeManager::getMarkImgBgColor(11)->hexString(), "#EE0C00");
    EXPECT_FALSE(QJArticleTypeManager::getMarkImgBgColor(12));

    QJBaseView view;
    // The view's own lookup gives no image for type 10, in line with the missing name above.
    EXPECT_EQ(view.getMarkStr(5), "直播");
    EXPECT_FALSE(view.getMarkImg(10));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
