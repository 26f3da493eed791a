/*
 * Keeps observers by token and delivers in two steps: post() picks the matching tokens at once,
 * and a task on the executor later looks each one up and calls it. The task shares ownership of
 * the state, so it can still run after the centre is destroyed.
 */
#include "base/NotificationCenter.h"

#include "base/MainExecutor.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace orv {

struct NotificationCenter::State {
  std::mutex mutex;
  Token nextToken = 1;
  // Tokens grow, so the map's order is the order observers were added.
  std::map<Token, std::pair<std::string, Observer>> observers;

  // Returns a copy, so the observer runs without the lock and may add or remove observers, itself
  // included.
  std::optional<Observer> current(Token token) {
    std::lock_guard lock(mutex);
    auto it = observers.find(token);
    if (it == observers.end())
      return std::nullopt;
    return it->second.second;
  }
};

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center(MainExecutor::shared());
  return center;
}

NotificationCenter::NotificationCenter(Executor& executor)
    : executor_(executor), state_(std::make_shared<State>()) {}

NotificationCenter::~NotificationCenter() {
  // Deliveries still queued find no observers and do nothing.
  std::lock_guard lock(state_->mutex);
  state_->observers.clear();
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name,
                                                          Observer observer) {
  std::lock_guard lock(state_->mutex);
  // Tokens are not reused, so a queued delivery cannot reach an observer added later.
  Token token = state_->nextToken++;
  state_->observers.emplace(token, std::make_pair(name, std::move(observer)));
  return token;
}

void NotificationCenter::removeObserver(Token token) {
  std::lock_guard lock(state_->mutex);
  state_->observers.erase(token);
}

void NotificationCenter::post(const std::string& name, nlohmann::json object,
                              nlohmann::json userInfo) {
  std::vector<Token> targets;
  {
    std::lock_guard lock(state_->mutex);
    // With observers 1 for "a", 2 for the empty name and 3 for "b", posting "a" picks 1 and 2.
    for (const auto& [token, entry] : state_->observers)
      if (entry.first.empty() || entry.first == name)
        targets.push_back(token);
  }
  if (targets.empty())
    return;
  executor_.post([state = state_, targets = std::move(targets),
                  notification = Notification{name, std::move(object), std::move(userInfo)}] {
    // Looked up just before each call, so an observer removed by an earlier one in this same
    // delivery is skipped.
    for (Token token : targets)
      if (auto observer = state->current(token))
        (*observer)(notification);
  });
}

} // namespace orv
