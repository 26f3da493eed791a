/*
 * Shares out a fixed memory total among concurrent parses. reserveFor first refuses what no wait
 * could satisfy, then waits under the mutex until both the total and the owner's share have room,
 * and returns a Lease. Destroying or overwriting that lease calls release, which lowers the
 * counters and wakes the waiters, so the budget must outlive its leases.
 */
#include "base/JsonParseBudget.h"

#include "base/MemoryHandBack.h"

#include <utility>

namespace orv {

JsonParseBudget::Lease::Lease(Lease&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), cost_(std::exchange(other.cost_, 0)),
      owner_(std::move(other.owner_)) {}

JsonParseBudget::Lease& JsonParseBudget::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    if (budget_)
      budget_->release(cost_, owner_);
    budget_ = std::exchange(other.budget_, nullptr);
    cost_ = std::exchange(other.cost_, 0);
    owner_ = std::move(other.owner_);
  }
  return *this;
}

JsonParseBudget::Lease::~Lease() {
  if (budget_)
    budget_->release(cost_, owner_);
}

std::variant<JsonParseBudget::Lease, JsonParseBudget::Refusal>
JsonParseBudget::reserve(size_t cost, std::chrono::milliseconds wait) {
  return reserveFor({}, cost, wait);
}

std::variant<JsonParseBudget::Lease, JsonParseBudget::Refusal>
JsonParseBudget::reserveFor(std::string_view owner, size_t cost, std::chrono::milliseconds wait) {
  const bool shared = perOwner_ && !owner.empty();
  // What a costly parse may never take: the share kept for small ones.
  const size_t kept = cost > smallCost_ ? smallShare_ : 0;
  // Checked before waiting, since no release could help: with a total of 100 and 20 kept for small
  // parses, a costly parse of 85 would need 105.
  if (cost > perParse_ || cost + kept > total_ || (shared && cost > perOwner_))
    return Refusal::tooCostly;
  std::unique_lock lock(mutex_);
  auto fits = [&] {
    if (total_ - inUse_ < cost + kept)
      return false;
    if (!shared)
      return true;
    auto it = owners_.find(owner);
    return it == owners_.end() || perOwner_ - it->second >= cost;
  };
  // The test runs at least once, so a wait of zero still succeeds when there is room.
  if (!freed_.wait_for(lock, wait, fits))
    return Refusal::busy;
  inUse_ += cost;
  std::string key(shared ? owner : std::string_view());
  if (shared)
    owners_[key] += cost;
  return Lease(this, cost, std::move(key));
}

size_t JsonParseBudget::inUseBy(std::string_view owner) const {
  std::lock_guard lock(mutex_);
  auto it = owners_.find(owner);
  return it == owners_.end() ? 0 : it->second;
}

size_t JsonParseBudget::inUse() const {
  std::lock_guard lock(mutex_);
  return inUse_;
}

void JsonParseBudget::release(size_t cost, const std::string& owner) {
  {
    std::lock_guard lock(mutex_);
    inUse_ -= cost;
    if (!owner.empty())
      if (auto it = owners_.find(owner); it != owners_.end() && (it->second -= cost) == 0)
        owners_.erase(it);
  }
  // Waiters need different amounts, so all are woken: a single one might not fit while another
  // would.
  freed_.notify_all();
  if (cost >= trimAfterCost)
    MemoryHandBack::soon();
}

} // namespace orv
