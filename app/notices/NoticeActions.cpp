/*
 * Keeps one callback in a function-local static, built at first use and shared by setter and
 * caller; while it is unset, activation only logs.
 */
#include "app/notices/NoticeActions.h"

#include "base/Log.h"

namespace orv {
namespace {

std::function<void()>& activation() {
  static std::function<void()> activate;
  return activate;
}

} // namespace

void NoticeActions::activateApplication() {
  if (activation())
    activation()();
  else
    Log::line("Notice", "no window to bring forward");
}

void NoticeActions::setActivateApplication(std::function<void()> activate) {
  activation() = std::move(activate);
}

} // namespace orv
