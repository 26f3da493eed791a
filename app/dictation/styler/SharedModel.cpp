#include "app/dictation/styler/SharedModel.h"

#include "app/dictation/styler/FoundationModelStyler.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpSession.h"
#include "platform/llm/LocalModelClient.h"

namespace orv::OnDeviceStyler {

std::shared_ptr<OnDeviceStyleModel> sharedModel() {
  static const std::shared_ptr<OnDeviceStyleModel> model = [] {
    // The pool first, so that it outlives the session, whose last transfers report to it.
    WorkerPool& pool = WorkerPool::shared();
    static HttpSession session;
    auto client = LocalModelClient::make(session, pool, pool, [] {
      return LocalModelParameters::fromSettings(SettingsStore::standard());
    });
    return std::make_shared<FoundationModelStyler>(std::move(client));
  }();
  return model;
}

} // namespace orv::OnDeviceStyler
