#pragma once

#include "base/Signal.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace orv {

// Connections of one observer to some of a model's `changed` signals, undone when it goes.
// The model must outlive it.
class MeetingModelWatch {
public:
  MeetingModelWatch() = default;
  MeetingModelWatch(const MeetingModelWatch&) = delete;
  MeetingModelWatch& operator=(const MeetingModelWatch&) = delete;
  ~MeetingModelWatch() {
    for (auto [signal, connection] : connections_)
      signal->disconnect(connection);
  }

  void watch(std::initializer_list<Signal<>*> sources, const std::function<void()>& changed) {
    for (auto* signal : sources)
      connections_.push_back({signal, signal->connect(changed)});
  }

private:
  std::vector<std::pair<Signal<>*, Signal<>::Connection>> connections_;
};

} // namespace orv
