/*
 * Ties the field names used in the square's replies to the members of RQCategoryModel, on top of
 * the fields that RQModel's schema describes.
 */
#include "mall/catalogue/search/rq_category_model.hpp"

const nw::ModelSchema& RQCategoryModel::modelSchema()
{
    // Built on the first call and shared by later ones; C++ initialises a local static once even
    // when threads race for it. A member added to the class needs its own entry here, since the
    // language cannot list members by itself.
    static const nw::ModelSchema schema("RQCategoryModel", &RQModel::modelSchema(),
                                        {
                                            nw::property("categoryid", &RQCategoryModel::categoryid),
                                            nw::property("name", &RQCategoryModel::name),
                                            nw::property("groundico", &RQCategoryModel::groundico),
                                            nw::property("isground", &RQCategoryModel::isground),
                                            nw::property("ID", &RQCategoryModel::ID),
                                            nw::property("Icon", &RQCategoryModel::Icon),
                                            nw::property("JumpUrl", &RQCategoryModel::JumpUrl),
                                            nw::property("JumpType", &RQCategoryModel::JumpType),
                                            nw::property("Title", &RQCategoryModel::Title),
                                            nw::property("SubTitle", &RQCategoryModel::SubTitle),
                                        });
    return schema;
}
