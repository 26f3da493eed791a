#include "base/JsonParseBudget.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

using namespace orv;
using Refusal = JsonParseBudget::Refusal;

namespace {

bool granted(const std::variant<JsonParseBudget::Lease, Refusal>& reserved) {
  return std::holds_alternative<JsonParseBudget::Lease>(reserved);
}

TEST(JsonParseBudget, OneParseAtMostItsShareAndAllOfThemAtMostTheTotal) {
  JsonParseBudget budget(100, 250);
  EXPECT_EQ(std::get<Refusal>(budget.reserve(101)), Refusal::tooCostly);
  auto first = budget.reserve(100);
  auto second = budget.reserve(100);
  ASSERT_TRUE(granted(first) && granted(second));
  EXPECT_EQ(budget.inUse(), 200u);
  EXPECT_EQ(std::get<Refusal>(budget.reserve(60)), Refusal::busy);
  EXPECT_TRUE(granted(budget.reserve(50))) << "what is left still serves a smaller parse";
  EXPECT_EQ(budget.inUse(), 200u) << "a lease gives its share back when it goes";

  // A waiting parse gets its share as soon as another one ends.
  auto waiting = std::async(std::launch::async, [&] {
    return granted(budget.reserve(100, std::chrono::milliseconds(60000)));
  });
  first = JsonParseBudget::Lease();
  EXPECT_TRUE(waiting.get());
  second = JsonParseBudget::Lease();
  EXPECT_EQ(budget.inUse(), 0u);
}

// One owner's parses together hold no more than its share; other owners still find room, and
// a parse of the crowded owner waits for its own share to free.
TEST(JsonParseBudget, EachOwnerHoldsAtMostItsShare) {
  JsonParseBudget budget(100, 400, 150);
  auto a1 = budget.reserveFor("account:1", 100, std::chrono::milliseconds(0));
  ASSERT_TRUE(granted(a1));
  EXPECT_EQ(std::get<Refusal>(budget.reserveFor("account:1", 100, std::chrono::milliseconds(20))),
            Refusal::busy);
  auto b1 = budget.reserveFor("account:2", 100, std::chrono::milliseconds(0));
  EXPECT_TRUE(granted(b1)) << "another account is not held up";
  EXPECT_EQ(budget.inUseBy("account:1"), 100u);
  EXPECT_EQ(budget.inUseBy("account:2"), 100u);
  EXPECT_TRUE(granted(budget.reserveFor("account:1", 50, std::chrono::milliseconds(0))));
  EXPECT_EQ(budget.inUseBy("account:1"), 100u) << "its lease went with it";
  EXPECT_EQ(std::get<Refusal>(budget.reserveFor("account:3", 151, std::chrono::milliseconds(0))),
            Refusal::tooCostly);

  auto waiting = std::async(std::launch::async, [&] {
    return granted(budget.reserveFor("account:1", 100, std::chrono::milliseconds(60000)));
  });
  a1 = JsonParseBudget::Lease();
  EXPECT_TRUE(waiting.get());
  b1 = JsonParseBudget::Lease();
  EXPECT_EQ(budget.inUse(), 0u);
  EXPECT_EQ(budget.inUseBy("account:1"), 0u);
  // Without an owner a parse has no share of its own, only the total.
  auto whole = budget.reserveFor("", 100, std::chrono::milliseconds(0));
  auto more = budget.reserveFor("", 100, std::chrono::milliseconds(0));
  EXPECT_TRUE(granted(whole) && granted(more));
}

// Costly parses never take the share kept for small ones: with the rest held by them, a small
// parse is still granted, a costly one is not; once small ones hold the share too, none is.
TEST(JsonParseBudget, CostlyParsesLeaveTheSmallOnesTheirShare) {
  JsonParseBudget budget(100, 400, 0, 100, 10);
  EXPECT_EQ(std::get<Refusal>(JsonParseBudget(100, 150, 0, 100, 10).reserve(60)),
            Refusal::tooCostly)
      << "a costly parse that could never fit beside the share";
  std::vector<JsonParseBudget::Lease> held;
  for (int i = 0; i < 3; ++i) {
    auto costly = budget.reserve(100);
    ASSERT_TRUE(granted(costly)) << i;
    held.push_back(std::move(std::get<JsonParseBudget::Lease>(costly)));
  }
  EXPECT_EQ(std::get<Refusal>(budget.reserve(11)), Refusal::busy);
  for (int i = 0; i < 10; ++i) {
    auto small = budget.reserve(10);
    ASSERT_TRUE(granted(small)) << i;
    held.push_back(std::move(std::get<JsonParseBudget::Lease>(small)));
  }
  EXPECT_EQ(std::get<Refusal>(budget.reserve(10)), Refusal::busy);
  held.clear();
  EXPECT_EQ(budget.inUse(), 0u);
}

} // namespace
