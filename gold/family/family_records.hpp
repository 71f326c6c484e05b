#pragma once
// The family account's records and the rules every family screen shares.
//
// `Selfinfo` (the signed-in member's own entry, reply key "selfinfo") and `Relationlist` (one of
// the other members, "relationlist") carry the same fields. `FamilyModel` is one record of
// "get.homerelation.list": the own entry, "state", "msg" and the entries; a single dictionary in
// place of the entry array is a one-entry list, and members that are not dictionaries are left
// out. All three fill from a reply dictionary (anything else gives empty fields), give back their
// dictionary, archive and describe themselves from one property list.
//
// Relation states of an entry: 1 joined, 2 waiting for the other side, 4 refused, 5 quit; the
// screens show the texts of `rowStateText` (list rows) and `detailStateText` (member detail).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/core/json.hpp"

class Selfinfo : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string userid, portrait, homeid;
    double isowner = 0;
    std::string usermobile, relationrole, username, relationid, rolename, homescore, state;

    static std::shared_ptr<Selfinfo> modelObjectWithDictionary(const Json& dictionary);
    Json dictionaryRepresentation() const { return dictionary(); }
    // A list row's rule: exactly 1 is the master.
    bool isMaster() const { return isowner == 1; }
    // An own entry without a "userid" counts as none.
    bool present() const { return !userid.empty(); }
};

class Relationlist : public Selfinfo {
    NW_MODEL_SCHEMA
public:
    static std::shared_ptr<Relationlist> modelObjectWithDictionary(const Json& dictionary);
};

class FamilyModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    Json selfinfo;  // the own entry's dictionary (null when none)
    double state = 0;
    std::string msg;
    Json relationlist = Json::array();  // the entries' dictionaries

    void initWithDictionary(const Json& dictionary) override;
    static std::shared_ptr<FamilyModel> modelObjectWithDictionary(const Json& dictionary);
    Json dictionaryRepresentation() const { return dictionary(); }

    std::shared_ptr<Selfinfo> ownEntry() const { return Selfinfo::modelObjectWithDictionary(selfinfo); }
    std::vector<std::shared_ptr<Relationlist>> entries() const;
};

namespace nw::gold {

// Makes the three records known by class name (the keyed archive reads them back).
void registerFamilyModels();

// The family screens' masked phone: the 4th to 7th characters become "****"; 4 to 6 characters
// keep the first three and end in "****"; three or fewer show unchanged.
std::string maskedPhone(const std::string& phone);

// The status text of a list row: 1 none, 2 "等待对方确认", 5 "对方已退出", any other "对方已拒绝".
std::string rowStateText(long state);
// The member detail's: 2 "等待对方确认", 4 "对方已拒绝", 5 "对方已退出", 3 keeps the laid-out text
// (none), any other clears it ("").
std::optional<std::string> detailStateText(long state);

// The outcome of an action: "state" of the first record (a well-formed reply with no record
// reads 0); none for a reply that is not well formed.
std::optional<long> replyState(const Json& reply);
// The action's "msg" of the first record ("" without one).
std::string replyMessage(const Json& reply);

// Where the invitation check leads.
enum class CheckPage { None, NoInvitation, Invitation, Dissolved, Removed };
CheckPage checkPage(long state);

// The message button's picture for a mail state: "news_dian" for 0, "news" otherwise.
std::string mailImage(long state);

// Unlink or dissolve, decided on the entry tapped: dissolve when that entry is joined (state 1)
// and no other entry of the list is; otherwise unlink. Entries out of range count as not joined.
bool dissolvesAccount(const Json& entries, std::size_t tapped);

// The role chooser's button frames: four a row, scaled from a 320 x 568 design on screens taller
// than 480 points.
struct RoleGrid {
    double x = 0, y = 0, width = 0, height = 0;
};
RoleGrid roleButtonFrame(std::size_t index, double barBottom, double screenWidth, double screenHeight);
// How many rows the roles take.
std::size_t roleRowCount(std::size_t roles);

// The members screen's role rows by the list size n.
struct RoleRows {
    bool firstRow = true, secondRow = true, substitute1 = false, substitute2 = false;
    bool thirdIsMore = false;  // the third button reads " + 更多"
    bool freePlacesLabel = true;
    long freePlaces = 3;
};
RoleRows roleRows(long n);

// The bare role name of a role button's title (" + 爸爸" is "爸爸").
std::string bareRoleName(const std::string& title);

}  // namespace nw::gold
