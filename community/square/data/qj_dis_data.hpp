#pragma once
// The discover lists of the square: the carousel, the bulletin, the discover columns and the city
// services. Each list has one class method of QJDisData that asks the server when a network is up
// and the feed cache when none is; QJDisTool sends the signed GET and maps the reply's records.
//
//   operation     call                   parameters                          records          kind / channel  row key
//   disAdvOfTop   "get.news.picture"     gallery 2, place 106                DOVuzaPicture    distopadv       newsid
//   disBroadcast  "get.news.picture"     gallery 2, place 107, topnum 4      DOVuzaPicture    broadcast       newsid
//   disCategory   "get.nextcolumn.list"  mobilecolumnid "2" (a text)         DOVuzaCategory   discolumn       mobilecolumnid
//   disPlugin     "get.plug.list"        none                                QJDisPlugin      plugin          Plugid
//
// Online: the completion gets the reply's records (an empty list for a reply without any) at once,
// and the copy is written afterwards on the main queue (the feed cache keeps its earlier copy
// when a page brings no record to keep). A failed call gets none and leaves the copy alone; no
// stored copy stands in for it. Offline: the stored records (an empty list without a copy) come on
// the main queue, never inside the call. A stored plug-in keeps exactly the record's own fields.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/json.hpp"

class DOVuzaPicture;
class DOVuzaCategory;

// One city service of "get.plug.list".
class QJDisPlugin : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t Plugid = 0;
    std::int64_t isshowhead = 0;  // non-zero: the service's page opens under the app's bar
    std::string Plugname;
    std::string Plugaddress;  // the service's web page
    std::string Plugdescription;
    bool Plugstate = false;
    std::string icon;  // the tile's picture
};

class QJDisTool : public QJTool {
public:
    static void dataWithParamDict(const Json& paramDict, const std::string& method, const nw::ModelClass& modelClass,
                                  Success success, Failure failure);
    static void getDisAdvtWithParam(const Json& param, Success success, Failure failure);
    static void getDisBroadcastWithParam(const Json& param, Success success, Failure failure);
    static void getDisCategoryWithParam(const Json& param, Success success, Failure failure);
    static void getDisPluginWithParam(const Json& param, Success success, Failure failure);
};

class QJDisData {
public:
    template <class T> using List = std::vector<std::shared_ptr<T>>;
    template <class T> using Answer = std::function<void(std::optional<List<T>> records)>;

    static void disAdvOfTop(Answer<DOVuzaPicture> completion);
    static void disBroadcast(Answer<DOVuzaPicture> completion);
    static void disCategory(Answer<DOVuzaCategory> completion);
    static void disPlugin(Answer<QJDisPlugin> completion);
};

namespace nw::square {
// Registers the square's record classes.
void registerSquareRecords();
}  // namespace nw::square
