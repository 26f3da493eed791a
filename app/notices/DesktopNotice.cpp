/*
 * Tries the notification service on the background executor and, when deliver returns a reason,
 * posts the same texts to the main executor for the card. Empty environment members get their
 * defaults first, so the task finds each of them set.
 */
#include "app/notices/DesktopNotice.h"

#include "app/notices/DictationGateNoticeController.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/WorkerPool.h"
#include "platform/workspace/DesktopNotifications.h"

namespace orv {

void DesktopNotice::post(Environment env, std::string title, std::string body) {
  if (!env.background)
    env.background = &WorkerPool::shared();
  if (!env.main)
    env.main = &MainExecutor::shared();
  if (!env.deliver)
    env.deliver = [](const std::string& t, const std::string& b) {
      return DesktopNotifications::deliver(t, b);
    };
  if (!env.showCard)
    env.showCard = [](const std::string& t, const std::string& b) {
      DictationGateNoticeController::shared().showNotice(DictationGateNoticeCopy::notice(t, b));
    };
  // Taken before the capture below moves env away; the executor it refers to is not touched by
  // that move.
  Executor& background = *env.background;
  // The main executor outlives every task posted to it; the card's controller lives for the run.
  background.post([env = std::move(env), title = std::move(title), body = std::move(body)] {
    const std::string why = env.deliver(title, body);
    if (why.empty())
      return;
    Log::line("Notice", "notification not shown (" + why + "): shown in the notice card");
    env.main->post([show = env.showCard, title, body] { show(title, body); });
  });
}

} // namespace orv
