/*
 * Keeps the times of admitted mails per key and counts those inside each rule's window. Checking
 * and recording happen under one lock, so two callers cannot both take the last free place.
 */
#include "server/MailRateLimit.h"

#include <algorithm>

namespace orv {

MailRateLimit::MailRateLimit(const Clock& clock, std::vector<Rule> rules)
    : clock_(clock), rules_(std::move(rules)) {
  for (const auto& rule : rules_)
    longest_ = std::max(longest_, rule.window);
}

bool MailRateLimit::admit(const std::vector<std::string>& keys) {
  WallTime now = clock_.wallNow();
  std::lock_guard lock(mutex_);
  forgetOld(now);
  for (const auto& key : keys) {
    auto it = sent_.find(key);
    if (it == sent_.end())
      continue;
    for (const auto& rule : rules_) {
      size_t recent = size_t(std::count_if(it->second.begin(), it->second.end(), [&](WallTime t) {
        return now - t < std::chrono::duration_cast<WallTime::duration>(rule.window);
      }));
      // With the default rules a second mail after 30 seconds finds one in the minute and is
      // refused.
      if (recent >= rule.mails)
        return false;
    }
  }
  // Reached only once every key has passed, so a refusal on the second key leaves no count on the
  // first.
  for (const auto& key : keys)
    sent_[key].push_back(now);
  return true;
}

void MailRateLimit::withdraw(const std::vector<std::string>& keys) {
  std::lock_guard lock(mutex_);
  for (const auto& key : keys)
    if (auto it = sent_.find(key); it != sent_.end()) {
      // Empty deques never stay in the map, so there is a last time to remove.
      it->second.pop_back();
      if (it->second.empty())
        sent_.erase(it);
    }
}

// Keeps the table as small as the mail of the longest window.
void MailRateLimit::forgetOld(WallTime now) {
  auto horizon = std::chrono::duration_cast<WallTime::duration>(longest_);
  for (auto it = sent_.begin(); it != sent_.end();) {
    auto& times = it->second;
    while (!times.empty() && now - times.front() >= horizon)
      times.pop_front();
    it = times.empty() ? sent_.erase(it) : std::next(it);
  }
}

} // namespace orv
