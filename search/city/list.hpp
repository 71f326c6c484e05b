#pragma once
// `List`: one nearby place of the city-service pages, filled by key from a reply, every field text.
#include <string>

#include "platform/data/model.hpp"

class List : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string name;
    std::string address;
    std::string tel;
    std::string lat, lon;
    std::string worktime;
    std::string starlevel;
    // Spending per person.
    std::string renjun;
    // The picture's address.
    std::string pics;
    // The introduction (HTML).
    std::string bewrite;
    std::string allowonlineorder;
    std::string allowyoufei;
};
