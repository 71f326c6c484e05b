// The family screens by class name, each made with the properties its opener hands over.
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "gold/family/family_adding.hpp"
#include "gold/family/family_entry.hpp"
#include "gold/family/family_members.hpp"
#include "gold/family/family_questions.hpp"
#include "gold/family/family_records.hpp"
#include "platform/core/values.hpp"

namespace nw::gold {

namespace {

// A missing key reads false. JSON booleans are taken as they are, because openers such as
// `runInvitationCheck` pass real bools; any other value goes through `integerValue` and counts as
// set when the result is not 0.
bool flag(const Json& arguments, const char* key)
{
    const Json* value = nw::objectForKey(arguments, key);
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    return nw::integerValue(value) != 0;
}

std::string text(const Json& arguments, const char* key) { return nw::description(nw::objectForKey(arguments, key)); }

// Both an absent key and a JSON null give the fallback, so a screen that expects an array or
// object starts from an empty one. The type of a found value is not checked: whatever the opener
// put there is handed on as a copy.
Json value(const Json& arguments, const char* key, Json fallback)
{
    const Json* found = nw::objectForKey(arguments, key);
    return found && !found->is_null() ? *found : fallback;
}

// The flags the family screens pass along to the next: a family just made, two screens to pop on
// the way back, and leaving the family.
template <class Screen> void passFlags(Screen& screen, const Json& arguments)
{
    // This compiles only for a screen that has all three fields; a screen that takes fewer of them
    // sets its flags in its own block below.
    screen.ISNew = flag(arguments, "ISNew");
    screen.ISTwoPop = flag(arguments, "ISTwoPop");
    screen.ISQuite = flag(arguments, "ISQuite");
}

// An invitation and its refusal: the invitation's message and whether the family is new.
template <class Screen> void fillInvitation(Screen& screen, const Json& arguments)
{
    screen.inviteMsg = value(arguments, "inviteMsg", Json::object());
    screen.ISNew = flag(arguments, "ISNew");
}

}  // namespace

const void* familySender()
{
    // Only the address matters: the static is one object for the whole program, so repeated calls
    // return the same pointer and a poster and an observer can match on it. The value 0 carries no
    // meaning.
    static const char sender = 0;
    return &sender;
}

std::shared_ptr<UIViewController> makeFamilyScreen(const std::string& className, const Json& arguments)
{
    // Going through the registry by name lets one family screen open another without including its
    // header. `registerFamilyScreens` has to run first, and the argument keys have to be spelled
    // as in its blocks.
    return ScreenRegistry::make(className, arguments);
}

void registerFamilyScreens()
{
    registerFamilyModels();
    registerPushedScreen<FamilyNewViewController>("FamilyNewViewController", [](auto& s, const Json& a) {
        s.ISTwoPop = flag(a, "ISTwoPop");
        s.ISQuite = flag(a, "ISQuite");
    });
    registerPushedScreen<NonInvitationController>("NonInvitationController");
    // One page serves two outcomes of the invitation check: ISRemove is false for
    // `CheckPage::Dissolved` and true for `CheckPage::Removed`.
    registerPushedScreen<BeResignedController>("BeResignedController",
                                               [](auto& s, const Json& a) { s.ISRemove = flag(a, "ISRemove"); });
    registerPushedScreen<InvitationViewController>("InvitationViewController",
                                                   fillInvitation<InvitationViewController>);
    registerPushedScreen<RejectViewController>("RejectViewController", fillInvitation<RejectViewController>);
    registerPushedScreen<FamilyViewController>("FamilyViewController", [](auto& s, const Json& a) {
        s.homeid = text(a, "homeid");
        s.ISSmall = flag(a, "ISSmall");
        passFlags(s, a);
    });
    registerPushedScreen<AcceptViewController>("AcceptViewController");
    registerPushedScreen<MoreRelationViewController>("MoreRelationViewController", [](auto& s, const Json& a) {
        s.dataArray = value(a, "dataArray", Json::array());
        s.numRow = text(a, "numRow");
        s.homeid = text(a, "homeid");
        s.ISNew = flag(a, "ISNew");
        s.ISQuite = flag(a, "ISQuite");
    });
    registerPushedScreen<addAccountViewController>("addAccountViewController", [](auto& s, const Json& a) {
        s.name = text(a, "name");
        s.nameID = text(a, "nameID");
        s.homeid = text(a, "homeid");
        s.numRow = text(a, "numRow");
        s.isMainView = flag(a, "isMainView");
        passFlags(s, a);
    });
    registerPushedScreen<SureAddViewController>("SureAddViewController", [](auto& s, const Json& a) {
        s.dataArray = value(a, "dataArray", Json::array());
        s.nameStr = text(a, "nameStr");
        s.nameID = text(a, "nameID");
        s.homeid = text(a, "homeid");
        s.numRow = text(a, "numRow");
        passFlags(s, a);
    });
    registerPushedScreen<AccountDetailViewController>("AccountDetailViewController", [](auto& s, const Json& a) {
        s.isCellClick = flag(a, "isCellClick");
        s.numRow = text(a, "numRow");
        s.homeid = text(a, "homeid");
        s.state = text(a, "state");
        s.nameStr = text(a, "nameStr");
        passFlags(s, a);
        s.arr = value(a, "arr", Json::array());
        s.dict = value(a, "dict", Json::object());
        // Clamped before the cast: -1 turned straight into a `std::size_t` would become the
        // largest index there is, while here it becomes 0, the first entry. An index past the end
        // of the list passes through unchanged.
        s.tapped = static_cast<std::size_t>(std::max<std::int64_t>(0, nw::integerValue(nw::objectForKey(a, "tapped"))));
        s.dataArray = value(a, "dataArray", Json::array());
    });
    registerPushedScreen<ProblemViewController>("ProblemViewController");
    registerPushedScreen<ProblemHelpViewController>("ProblemHelpViewController", [](auto& s, const Json& a) {
        s.titleStr = text(a, "titleStr");
        s.contentStr = text(a, "contentStr");
    });
}

}  // namespace nw::gold
