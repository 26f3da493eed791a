#pragma once

#include "base/ManualClock.h"
#include "base/Outcome.h"
#include "base/tests/RunUntil.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace orv::test {

// The one outcome of a client call, delivered on the test's manual clock.
template <class T> struct Delivered {
  std::optional<Outcome<T>> outcome;
  int count = 0;
  std::function<void(Outcome<T>)> sink() {
    return [this](Outcome<T> o) {
      outcome = std::move(o);
      ++count;
    };
  }
  bool await(ManualClock& clock) {
    return runUntil(clock, [this] { return outcome.has_value(); });
  }
};

// The description of an outcome's error, or "(success)".
template <class T> std::string errorText(const Outcome<T>& outcome) {
  if (outcome.ok())
    return "(success)";
  try {
    std::rethrow_exception(outcome.error());
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "(unknown)";
}

} // namespace orv::test
