/*
 * Checks that listeners may be added and removed while an event is being raised, and that a
 * connection and its event may die in either order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

TEST(Event, ListenersMayUnsubscribeDuringARaise) {
  eng::Event<int> event;
  std::vector<std::string> calls;
  // Both exist before subscribing because the first listener captures them by reference; second is
  // filled in before anything is raised.
  eng::Connection first, second;
  first = event.Subscribe([&](int) {
    calls.push_back("first");
    first.Disconnect();
    second.Disconnect(); // removed during the raise: not called after its removal
  });
  second = event.Subscribe([&](int) { calls.push_back("second"); });
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_FALSE(first.Connected());
}

TEST(Event, ListenerAddedDuringARaiseHearsTheNextOne) {
  eng::Event<> event;
  int late = 0;
  eng::Connection adder = event.Subscribe([&] {
    adder.Disconnect();
    event.Subscribe([&] { ++late; });
  });
  event.Raise();
  EXPECT_EQ(late, 0);
  event.Raise();
  EXPECT_EQ(late, 1);
}

TEST(Event, ScopedConnectionCutsItselfAndSurvivesItsEvent) {
  int heard = 0;
  // Declared outside the block so that the event is destroyed first, the reverse of scoped below.
  eng::ScopedConnection outlives;
  {
    eng::Event<> event;
    {
      eng::ScopedConnection scoped = event.Subscribe([&] { ++heard; });
      event.Raise();
    }
    event.Raise();
    outlives = event.Subscribe([&] { ++heard; });
  }
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(outlives.Connected()); // the event is gone; disconnecting later is safe
}
