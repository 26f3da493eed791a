#include "base/JsonParseBudget.h"

#include <gtest/gtest.h>

#include <future>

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

} // namespace
