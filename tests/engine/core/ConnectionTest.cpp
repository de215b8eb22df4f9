/*
 * Checks how a subscription ends, and who still gets called, when the event, the connection or the
 * listener goes away in different orders. One table holds a scenario per row; each row builds its
 * own event and call log, raises the event with numbered values and returns the log, which the
 * loop at the end compares with the expected lines. Handlers write a name and the raised value, so
 * a log shows both who was called and in which order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"

namespace slicefall::testing {
namespace {

using Calls = std::vector<std::string>;

// Something that listens to an event for as long as it lives.
struct Listener {
    // The handler copies the name but only refers to the log, so the log must outlive the
    // listener. The cases declare it first, which destroys it last.
    Listener(Event<int>& event, Calls& calls, std::string name)
        : connection(event.Connect(
              [&calls, name](int v) { calls.push_back(name + " " + std::to_string(v)); })) {}
    Connection connection;
};

struct Case {
    const char* name;
    std::function<Calls()> run;
    Calls expected;
};

TEST(ConnectionTest, EndsTheHandlerWhateverGoesFirst) {
    const std::vector<Case> cases{
        {"destroyed listener is never called",
         [] {
             Calls calls;
             Event<int> event;
             auto gone = std::make_unique<Listener>(event, calls, "gone");
             Listener kept(event, calls, "kept");
             event.Raise(1);
             // No explicit disconnect: destroying the connection inside the listener has to be
             // enough, so value 2 reaches only "kept".
             gone.reset();
             event.Raise(2);
             EXPECT_EQ(event.SubscriberCount(), 1u);
             return calls;
         },
         {"gone 1", "kept 1", "kept 2"}},
        {"event destroyed before the connection",
         [] {
             Calls calls;
             auto event = std::make_unique<Event<int>>();
             Listener listener(*event, calls, "listener");
             event->Raise(1);
             // The connection outlives its event here, so it must notice the loss and treat later
             // disconnects as no-ops.
             event.reset();
             EXPECT_FALSE(listener.connection.Connected());
             listener.connection.Disconnect();  // and again when the listener goes
             return calls;
         },
         {"listener 1"}},
        {"disconnected during a raise",
         [] {
             Calls calls;
             Event<int> event;
             std::optional<Listener> later;
             // The handler refers to the variable being initialised, which works because the event
             // is not raised until the connection has been stored.
             Connection first = event.Connect([&](int v) {
                 calls.push_back("first " + std::to_string(v));
                 later.reset();  // skipped from now on, in this raise too
                 first.Disconnect();
             });
             // Connected after the first handler, so it is still waiting for its turn when that
             // handler destroys it during raise 1; hence no "later 1".
             later.emplace(event, calls, "later");
             event.Raise(1);
             event.Raise(2);
             EXPECT_FALSE(event.HasSubscribers());
             return calls;
         },
         {"first 1"}},
        {"moved connection keeps the handler, overwritten one drops its own",
         [] {
             Calls calls;
             Event<int> event;
             Listener a(event, calls, "a");
             Listener b(event, calls, "b");
             Connection moved = std::move(a.connection);
             EXPECT_FALSE(a.connection.Connected());
             a.connection.Disconnect();  // the empty one reaches nothing
             event.Raise(1);
             b.connection = std::move(moved);  // b's own handler goes, a's stays
             event.Raise(2);
             EXPECT_EQ(event.SubscriberCount(), 1u);
             return calls;
         },
         {"a 1", "b 1", "a 2"}},
        {"added during a raise is first called by the next, in connection order",
         [] {
             Calls calls;
             Event<int> event;
             // Filled by the handler on the first raise only; the check there stops the second
             // raise from replacing the listener.
             std::optional<Listener> added;
             Listener before(event, calls, "before");
             Connection adder = event.Connect([&](int) {
                 if (!added) {
                     added.emplace(event, calls, "added");
                 }
             });
             Listener after(event, calls, "after");
             event.Raise(1);
             event.Raise(2);
             return calls;
         },
         {"before 1", "after 1", "before 2", "after 2", "added 2"}},
        {"cleared event leaves the connection empty",
         [] {
             Calls calls;
             Event<int> event;
             Listener listener(event, calls, "listener");
             event.Clear();
             EXPECT_FALSE(listener.connection.Connected());
             // Clearing drops the handlers but leaves the event usable for new ones.
             Listener next(event, calls, "next");
             EXPECT_TRUE(next.connection.Connected());
             event.Raise(1);
             return calls;
         },
         {"next 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expected);
    }
}

}  // namespace
}  // namespace slicefall::testing
