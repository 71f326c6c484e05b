#pragma once
// Plain records shared by several screens: the paging state of one channel of a multi-channel
// page, one row of the offline-download settings, and two small helpers.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/data/model.hpp"

// Paging state of one channel page.
class RefershModel {
public:
    Json dataArray = Json::array();  // the rows loaded for the channel
    bool isLoad = false;             // the channel still has to load its first page when shown
};

// One news item or channel row of the offline download.
class DataModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string newsid;
    std::string articletype;
    std::string breviaryimges;  // comma-separated picture addresses
    std::string notes;
    std::string tlilte;  // the title, under the server's own key
    std::string updatetime;
    std::string isRead;
    bool isDownLoad = false;
};

class HHModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string title;
    std::string number;
    std::string image;
};

// Holds an object weakly with an action on it; `excute` runs the action only while the object
// still exists.
template <class T>
class NSSafeObject {
public:
    using Selector = std::function<void(T&)>;

    explicit NSSafeObject(const std::shared_ptr<T>& object) : object_(object) {}
    NSSafeObject(const std::shared_ptr<T>& object, Selector selector) : object_(object), selector_(std::move(selector)) {}

    void excute() const
    {
        auto object = object_.lock();
        if (object && selector_) selector_(*object);
    }

private:
    std::weak_ptr<T> object_;
    Selector selector_;
};
