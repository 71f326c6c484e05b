/*
 * Checks callbacks that hold their owner weakly and run one of its members while it lives.
 * weakCall passes the values bound in advance and discards what the caller supplies; weakForward
 * passes the bound values first and the caller's after them. Owner records its calls, so the tests
 * can compare order and arguments.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/weak_call.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using WeakCallTest = PlatformTest;

struct Owner {
    std::vector<std::string> calls;
    void tapped() { calls.push_back("tapped"); }
    void picked(long row) { calls.push_back("picked " + std::to_string(row)); }
    void replied(const std::string& reply, bool failed) { calls.push_back(reply + (failed ? " failed" : " ok")); }
    void rowReplied(long row, const std::string& reply) { calls.push_back(std::to_string(row) + " " + reply); }
    void shown() const { ++shownCount; }
    // Mutable so that the const shown() can leave a trace, which lets the test bind a const member
    // too.
    mutable int shownCount = 0;
};

// Lets a weak pointer to a derived type be paired with a member of its base.
struct Derived : Owner {};

TEST_F(WeakCallTest, CallsTheMemberWithTheBoundValuesAndDropsTheCallersArguments)
{
    auto owner = std::make_shared<Derived>();
    std::weak_ptr<Derived> weak = owner;

    std::function<void(const std::shared_ptr<int>&)> target = nw::weakCall(weak, &Owner::tapped);
    target(std::make_shared<int>(1));
    std::function<void()> picked = nw::weakCall(weak, &Owner::picked, 3L);
    picked();
    std::function<void(bool)> shown = nw::weakCall(weak, &Owner::shown);
    shown(true);

    EXPECT_EQ(owner->calls, (std::vector<std::string>{"tapped", "picked 3"}));
    EXPECT_EQ(owner->shownCount, 1);
}

TEST_F(WeakCallTest, ForwardsTheCallersArgumentsAfterTheBoundValues)
{
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Owner> weak = owner;

    std::function<void(const std::string&, bool)> reply = nw::weakForward(weak, &Owner::replied);
    // The second argument means failed, so true is recorded as "page failed".
    reply("page", true);
    std::function<void(const std::string&)> rowReply = nw::weakForward(weak, &Owner::rowReplied, 7L);
    rowReply("more");

    EXPECT_EQ(owner->calls, (std::vector<std::string>{"page failed", "7 more"}));
}

TEST_F(WeakCallTest, DoesNothingOnceTheOwnerIsGoneAndKeepsItNotAlive)
{
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Owner> weak = owner;
    std::function<void()> call = nw::weakCall(weak, &Owner::tapped);
    std::function<void(const std::string&, bool)> forward = nw::weakForward(weak, &Owner::replied);

    // Drops the one strong reference. Had either callback kept its own, the weak pointer would not
    // have expired.
    owner.reset();

    EXPECT_TRUE(weak.expired());
    // No owner is left to hold a record, so returning normally from both calls is the check.
    call();
    forward("late", false);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
