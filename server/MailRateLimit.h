#pragma once

#include "base/Clock.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

// How often something may happen per key: by default at most one mail a minute and five an
// hour to one address or one account, so nobody can use the server to flood a mailbox.
class MailRateLimit {
public:
  struct Rule {
    Duration window;
    size_t mails;
  };

  explicit MailRateLimit(const Clock& clock,
                         std::vector<Rule> rules = {{std::chrono::minutes(1), 1},
                                                    {std::chrono::hours(1), 5}});

  // True, and counted for every key, when no key has reached a rule's limit; false (nothing
  // counted) otherwise.
  bool admit(const std::vector<std::string>& keys);
  // Takes back the last count of every key: what was admitted was not sent after all.
  void withdraw(const std::vector<std::string>& keys);

private:
  void forgetOld(WallTime now);

  const Clock& clock_;
  std::vector<Rule> rules_;
  Duration longest_{};
  std::mutex mutex_;
  std::map<std::string, std::deque<WallTime>> sent_;
};

} // namespace orv
