/*
 * Fills the screen registry with openers, so that a vote or survey screen can be made from its
 * name and a JSON object of values. Two templates cover the pages that take arguments: one passes
 * on an address, the other a text and an optional row object. Both set the page's fields before
 * handing the page back.
 */
#include "activities/votes/vote_screens.hpp"

#include "activities/votes/vote_rules.hpp"
#include "activities/votes/cast_vote_view_controller.hpp"
#include "activities/votes/older_vote_pages.hpp"
#include "activities/votes/vote_view_controller.hpp"
#include "activities/votes/vote_web_pages.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"

namespace nw::votes {

namespace {
template <class Page> void registerWebPage(const char* name)
{
    // The lambda captures nothing and makes its page when it runs, so two openings do not share
    // one.
    ScreenRegistry::registerScreen(name, [](const Json& arguments) {
        auto page = UIViewController::make<Page>();
        page->jumpUrl = nw::votes::textOf(arguments, "jumpUrl");
        // The cast makes the lambda return the base pointer instead of a pointer to Page.
        return std::static_pointer_cast<UIViewController>(page);
    });
}

template <class Page> void registerOlderPage(const char* name)
{
    ScreenRegistry::registerScreen(name, [](const Json& arguments) {
        auto page = UIViewController::make<Page>();
        page->str = nw::votes::textOf(arguments, "str");
        // A missing "dicContent", or one that is not an object, leaves the page's own default in
        // place.
        if (const Json* row = objectForKey(arguments, "dicContent"); row && row->is_object()) page->dicContent = *row;
        return std::static_pointer_cast<UIViewController>(page);
    });
}
}  // namespace

void registerVoteScreens()
{
    registerPlainScreen<CastVoteViewController>("CastVoteViewController");
    registerPlainScreen<VoteViewController>("VoteViewController");
    registerWebPage<NewCastVoteDetailViewController>("NewCastVoteDetailViewController");
    registerWebPage<NewSurveyDetailViewController>("NewSurveyDetailViewController");
    registerOlderPage<VoteDetailsViewController>("VoteDetailsViewController");
    registerOlderPage<SurveyViewController>("SurveyViewController");
}

}  // namespace nw::votes
