#include "base/JsonParseBudget.h"

#include "base/MemoryHandBack.h"

#include <utility>

namespace orv {

JsonParseBudget::Lease::Lease(Lease&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), cost_(std::exchange(other.cost_, 0)) {}

JsonParseBudget::Lease& JsonParseBudget::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    if (budget_)
      budget_->release(cost_);
    budget_ = std::exchange(other.budget_, nullptr);
    cost_ = std::exchange(other.cost_, 0);
  }
  return *this;
}

JsonParseBudget::Lease::~Lease() {
  if (budget_)
    budget_->release(cost_);
}

std::variant<JsonParseBudget::Lease, JsonParseBudget::Refusal>
JsonParseBudget::reserve(size_t cost, std::chrono::milliseconds wait) {
  if (cost > perParse_ || cost > total_)
    return Refusal::tooCostly;
  std::unique_lock lock(mutex_);
  if (!freed_.wait_for(lock, wait, [&] { return total_ - inUse_ >= cost; }))
    return Refusal::busy;
  inUse_ += cost;
  return Lease(this, cost);
}

size_t JsonParseBudget::inUse() const {
  std::lock_guard lock(mutex_);
  return inUse_;
}

void JsonParseBudget::release(size_t cost) {
  {
    std::lock_guard lock(mutex_);
    inUse_ -= cost;
  }
  freed_.notify_all();
  if (cost >= trimAfterCost)
    MemoryHandBack::soon();
}

} // namespace orv
