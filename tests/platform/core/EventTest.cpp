/*
 * Checks that an event calls its handlers in the order they were added, removes one by object and
 * member or by token, copes with changes made while it is being raised, and gives copies no
 * handlers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace fs {
namespace {

struct Listener {
  std::vector<int>* log;
  int id;
  // Packs both numbers into one entry: id 2 with value 5 logs 205.
  void On(int v) { log->push_back(id * 100 + v); }
  void Other(int v) { log->push_back(-v); }
};

TEST(Event, MemberHandlersAreRemovedByObjectAndMember) {
  std::vector<int> log;
  Listener a{&log, 1}, b{&log, 2};
  Event<int> e;
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Add(&a, &Listener::Other);
  e.Invoke(5);
  EXPECT_EQ(log, (std::vector<int>{105, 205, -5}));

  log.clear();
  e.Remove(&a, &Listener::On);  // same object, same member: only that one goes
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<int>{201, -1}));
}

TEST(Event, RemovalDuringRaiseSkipsLaterHandlersAndAdditionsWait) {
  std::vector<std::string> log;
  Event<> e;
  // Captured by reference below, since it is assigned only after the first handler has been added.
  EventToken second;
  e.Add([&] {
    log.push_back("first");
    e.Remove(second);
    e.Add([&] { log.push_back("added"); });
  });
  second = e.Add([&] { log.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  e.Invoke();
  EXPECT_EQ(log.back(), "added");
}

TEST(Event, CopiesCarryNoSubscriptions) {
  int calls = 0;
  Event<> e;
  e.Add([&] { ++calls; });
  Event<> copy = e;
  copy.Invoke();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(copy.HasHandlers());
  EXPECT_TRUE(e.HasHandlers());
}

}  // namespace
}  // namespace fs
