#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace orv {

// The memory that parses of outside JSON may hold at once. A parsed tree is far larger than its
// text ("{}" is two bytes of text and about 90 bytes of tree), so a reader estimates the cost
// first (jsonTreeCost) and parses only under a lease for it: no single parse over `perParse`,
// and no more than `total` across the threads that parse at the same time. The memory of a big
// parse is handed back to the system soon after it ends (MemoryHandBack). With `perOwner` set,
// the parses of one owner (an account, a client's address) together hold no more than that, so
// that one owner's big bodies leave room for everyone else's. With `smallShare` set, that much
// of `total` is kept for small parses (at most `smallCost` each): however many owners post
// costly bodies at once, small ones never wait behind them.
class JsonParseBudget {
public:
  enum class Refusal {
    tooCostly, // over the cost one parse may have
    busy,      // the total is taken by other parses, and stayed so while waiting
  };

  // Holds its share of the budget until it is destroyed; an empty lease holds nothing.
  class Lease {
  public:
    Lease() = default;
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();
    size_t cost() const { return cost_; }

  private:
    friend class JsonParseBudget;
    Lease(JsonParseBudget* budget, size_t cost, std::string owner)
        : budget_(budget), cost_(cost), owner_(std::move(owner)) {}
    JsonParseBudget* budget_ = nullptr;
    size_t cost_ = 0;
    std::string owner_;
  };

  // Parses whose cost reaches this hand their memory back to the system when they end.
  static constexpr size_t trimAfterCost = 1024 * 1024;

  JsonParseBudget(size_t perParse, size_t total, size_t perOwner = 0, size_t smallShare = 0,
                  size_t smallCost = 0)
      : perParse_(perParse), total_(total), perOwner_(perOwner), smallShare_(smallShare),
        smallCost_(smallCost) {}
  JsonParseBudget(const JsonParseBudget&) = delete;
  JsonParseBudget& operator=(const JsonParseBudget&) = delete;

  // A lease for `cost`, at once or after waiting up to `wait` for other parses to end.
  std::variant<Lease, Refusal>
  reserve(size_t cost, std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // The same for `owner`'s share; an empty owner has no share of its own.
  std::variant<Lease, Refusal> reserveFor(std::string_view owner, size_t cost,
                                          std::chrono::milliseconds wait);
  size_t perParse() const { return perParse_; }
  size_t total() const { return total_; }
  size_t inUse() const;
  size_t inUseBy(std::string_view owner) const;

private:
  void release(size_t cost, const std::string& owner);

  const size_t perParse_;
  const size_t total_;
  const size_t perOwner_;
  const size_t smallShare_;
  const size_t smallCost_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  size_t inUse_ = 0;
  std::map<std::string, size_t, std::less<>> owners_; // only owners with parses under way
};

} // namespace orv
