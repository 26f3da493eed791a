#pragma once

#include <functional>
#include <memory>

namespace orv {

// The object behind a reply that holds it weakly, or null once it is gone; then `done` still
// runs, so that whoever waits for the reply is not left waiting.
template <class T>
T* liveOwnerOrDone(const std::weak_ptr<T*>& weak, const std::function<void()>& done) {
  if (auto self = weak.lock())
    return *self;
  if (done)
    done();
  return nullptr;
}

} // namespace orv
