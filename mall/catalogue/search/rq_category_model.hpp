#pragma once
// The record of the square's shop calls: a goods category of "get.square.category" (`categoryid`,
// `name`, its picture `groundico`) or a featured block of "get.square.support" (`ID`, `Title`,
// `SubTitle`, its picture `Icon`). Every field is a text.
#include <string>

#include "foundation/models/rq_model.hpp"

class RQCategoryModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string categoryid, name, groundico, isground;
    std::string ID, Icon, JumpUrl, JumpType, Title, SubTitle;
};
