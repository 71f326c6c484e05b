/*
 * Checks who hears a posted notification, in what order and on which thread. Observers register
 * with the shared center under an identity or a token, with an optional name and sender filter,
 * and a post calls the matching ones before it returns. Most tests use blocks that append to one
 * list in the fixture, so the list's order is the delivery order. The rest cover changes to the
 * registrations, both from inside a delivery and from another thread.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class NotificationCenterTest : public PlatformTest {
protected:
    // Every call reaches the one default center, so registrations add up within a test.
    NSNotificationCenter& center() { return NSNotificationCenter::defaultCenter(); }
    std::vector<std::string> heard;
    NSNotificationCenter::Block hear(std::string who)
    {
        // The block keeps its own copy of the label but writes through the fixture pointer, so it
        // must not be called after the fixture is gone.
        return [this, who](const NSNotification& n) { heard.push_back(who + ":" + n.name); };
    }
    // Observer identities.
    int screenA = 0, screenB = 0, screenC = 0, textView = 0, otherTextView = 0;
};

TEST_F(NotificationCenterTest, DeliversAtOnceInRegistrationOrderFilteredByNameAndSender)
{
    center().addObserver(&screenA, hear("A"), "login");
    center().addObserverForName("login", &textView, hear("block"));
    center().addObserver(&screenB, hear("B"), "");  // every name
    center().addObserver(&screenC, hear("C"), "logout");
    Json info;
    // The same observer may hold several registrations: this one filters by name and sender, while
    // screenC's earlier one waits for logout.
    center().addObserver(&screenC, [&](const NSNotification& n) { info = n.userInfo; }, "login", &textView);

    center().postNotificationName("login", &textView, Json{{"uid", 7}});
    EXPECT_EQ(heard, (std::vector<std::string>{"A:login", "block:login", "B:login"}));
    EXPECT_EQ(info, (Json{{"uid", 7}}));

    heard.clear();
    center().postNotificationName("login", &otherTextView);  // the sender filters drop it
    center().postNotificationName("login");
    // Neither post carries textView as its sender, so the block is skipped twice, while A and B,
    // which set no sender, hear both.
    EXPECT_EQ(heard, (std::vector<std::string>{"A:login", "B:login", "A:login", "B:login"}));

    // A post from inside an observer is delivered within it, before the outer post goes on.
    heard.clear();
    // The earlier registrations have to go, or they would add their own entries to the order
    // checked below.
    center().removeAllObservers();
    center().addObserver(&screenA, [&](const NSNotification&) {
        heard.push_back("resultSucess");
        center().postNotificationName("AlipayReturn");
    }, "resultSucess");
    center().addObserver(&screenB, hear("B"), "");
    center().postNotificationName("resultSucess");
    // B hears the inner name first because the nested post runs to its end while the outer one is
    // still inside the first observer.
    EXPECT_EQ(heard, (std::vector<std::string>{"resultSucess", "B:AlipayReturn", "B:resultSucess"}));
}

TEST_F(NotificationCenterTest, ObserversMayRemoveAndAddDuringDelivery)
{
    // Declared out here because the callback fills it in and the test needs it later to remove
    // that block.
    NSNotificationCenter::Token late;
    center().addObserver(&screenA, [&](const NSNotification& n) {
        heard.push_back("A:" + n.name);
        center().removeObserver(&screenA);  // itself
        center().removeObserver(&screenB);  // one not yet called
        // The first observer has already removed itself, so this registration is made once and not
        // again on the second post.
        late = center().addObserverForName("stop", nullptr, hear("late"));
    }, "stop");
    center().addObserver(&screenB, hear("B"), "stop");
    center().addObserver(&screenC, hear("C"), "stop");

    center().postNotificationName("stop");
    EXPECT_EQ(heard, (std::vector<std::string>{"A:stop", "C:stop"}));  // "late" waits for the next post

    heard.clear();
    center().postNotificationName("stop");
    EXPECT_EQ(heard, (std::vector<std::string>{"C:stop", "late:stop"}));

    heard.clear();
    // A block observer has no identity pointer, so its token is what removes it.
    center().removeObserver(late);
    center().postNotificationName("stop");
    EXPECT_EQ(heard, (std::vector<std::string>{"C:stop"}));
}

TEST_F(NotificationCenterTest, RemovalByNameAndSenderLeavesTheRest)
{
    center().addObserver(&screenA, hear("A"), "login");
    center().addObserver(&screenA, hear("A"), "logout");
    center().addObserver(&screenA, hear("A-own"), "diss", &textView);
    center().addObserver(&screenA, hear("A-other"), "diss", &otherTextView);
    center().addObserver(&screenB, hear("B"), "login");

    center().removeObserver(&screenA, "login");
    // Giving the sender narrows the removal: the registration for textView under the same name
    // stays and still hears its post.
    center().removeObserver(&screenA, "diss", &otherTextView);
    center().postNotificationName("login");
    center().postNotificationName("logout");
    center().postNotificationName("diss", &textView);
    center().postNotificationName("diss", &otherTextView);
    EXPECT_EQ(heard, (std::vector<std::string>{"B:login", "A:logout", "A-own:diss"}));

    center().removeObserver(&screenA);
    // What is left is B's login registration.
    EXPECT_EQ(center().observationCount(), 1u);
}

TEST_F(NotificationCenterTest, PostsFromOtherThreadsAreDeliveredOnThemWhileObserversChange)
{
    std::atomic<int> onWorker{0};
    std::atomic<int> elsewhere{0};
    std::thread::id worker;
    std::atomic<bool> started{false};
    center().addObserver(&screenA, [&](const NSNotification&) {
        (std::this_thread::get_id() == worker ? onWorker : elsewhere)++;
    }, "tick");

    std::thread thread([&] {
        // The id is stored before this thread's first post, so the observer compares against a
        // value that is already set.
        worker = std::this_thread::get_id();
        started = true;
        for (int i = 0; i < 2000; ++i) center().postNotificationName("tick");
    });
    while (!started) std::this_thread::yield();
    // Registrations change on this thread while the worker is posting, so the center's list is
    // read and altered at the same time. The added block does nothing, as the point is the
    // overlap.
    for (int i = 0; i < 2000; ++i) {
        center().addObserver(&screenB, [](const NSNotification&) {}, "tick");
        center().removeObserver(&screenB);
    }
    thread.join();
    EXPECT_EQ(elsewhere, 0);
    EXPECT_GT(onWorker, 0);
    // Each add was paired with a removal, which leaves just the tick observer.
    EXPECT_EQ(center().observationCount(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
