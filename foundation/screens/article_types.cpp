/*
 * Maps an article type to its mark: text, image name and background colour. The three switches are
 * independent, so a new type needs a case in each of them. They do not cover the same types: 10
 * has a text and a colour but no image, 0 has a colour and the fallback text, and 12 has only the
 * fallback text.
 */
#include "foundation/screens/article_types.hpp"

#include "foundation/screens/base_screens.hpp"

std::optional<std::string> QJArticleTypeManager::getMarkImgName(long type)
{
    switch (type) {
    case 1: return "survey_pic";
    case 2: return "sign-up_pic";
    case 3: return "sign-topic";
    case 4: return "award_icon";
    case 5: return "live";
    case 6: return "activity_icon";
    case 7: return "tufa_icon";
    case 8: return "hot_icon";
    case 9: return "video";
    case 11: return "topic";
    case 13: return "tuiguang";
    case 14: return "toupiao";
    default: return std::nullopt;
    }
}

std::shared_ptr<UIImage> QJArticleTypeManager::getMarkImg(long type)
{
    auto name = getMarkImgName(type);
    // An unknown type gives null here without asking for any artwork.
    return name ? nw::namedImage(*name) : nullptr;
}

std::optional<UIColor> QJArticleTypeManager::getMarkImgBgColor(long type)
{
    switch (type) {
    case 0: case 1: case 9: case 10: return UIColor::colorWithRed(255 / 255.0, 133 / 255.0, 0, 1);
    case 2: case 4: case 5: case 6: case 13: case 14: return UIColor::colorWithRed(37 / 255.0, 149 / 255.0, 227 / 255.0, 1);
    case 3: case 7: case 8: case 11: return UIColor::colorWithRed(238 / 255.0, 12 / 255.0, 0, 1);
    default: return std::nullopt;
    }
}

std::string QJArticleTypeManager::getMarkStr(long type)
{
    switch (type) {
    case 1: return "调查";
    case 2: return "报名";
    // Types 3 and 11 share text and colour but differ in their image.
    case 3: case 11: return "专题";
    case 4: return "抽奖";
    case 5: return "直播";
    case 6: return "活动";
    case 7: return "突发";
    case 8: return "热点";
    case 9: return "视频";
    case 10: return "图集";
    case 13: return "广告";
    case 14: return "投票";
    default: return "普通";
    }
}
