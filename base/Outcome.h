#pragma once

#include <exception>
#include <utility>
#include <variant>

namespace orv {

// The result of work that can fail: a value, or the error it failed with. Work that yields
// nothing uses Outcome<std::monostate>.
template <class T> class Outcome {
public:
  static Outcome success(T value) { return Outcome(std::move(value)); }
  static Outcome failure(std::exception_ptr error) { return Outcome(std::move(error)); }
  template <class E> static Outcome failure(E error) {
    return Outcome(std::make_exception_ptr(std::move(error)));
  }

  bool ok() const { return state_.index() == 0; }
  const T& value() const { return std::get<0>(state_); } // only when ok()
  std::exception_ptr error() const { return ok() ? nullptr : std::get<1>(state_); }
  // The value, or the error rethrown.
  T get() const {
    if (!ok())
      std::rethrow_exception(std::get<1>(state_));
    return std::get<0>(state_);
  }
  // True when the outcome is an error of type E (or derived from it).
  template <class E> bool failedWith() const {
    if (ok())
      return false;
    try {
      std::rethrow_exception(std::get<1>(state_));
    } catch (const E&) {
      return true;
    } catch (...) {
      return false;
    }
  }

private:
  explicit Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  explicit Outcome(std::exception_ptr error) : state_(std::in_place_index<1>, std::move(error)) {}
  std::variant<T, std::exception_ptr> state_;
};

} // namespace orv
