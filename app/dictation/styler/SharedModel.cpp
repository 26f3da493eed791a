/*
 * Builds the local model client and the style model over it once, on first use, and hands each
 * caller the same objects; C++ makes a concurrent first call wait until the one that is building
 * has finished.
 */
#include "app/dictation/styler/SharedModel.h"

#include "app/dictation/styler/FoundationModelStyler.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpSession.h"
#include "platform/llm/LocalModelClient.h"

namespace orv::OnDeviceStyler {

std::shared_ptr<LocalModelClient> sharedModelClient() {
  static const std::shared_ptr<LocalModelClient> client = [] {
    // The pool first, so that it outlives the session, whose last transfers report to it.
    WorkerPool& pool = WorkerPool::shared();
    static HttpSession session;
    // The one pool is passed twice, as the timer and as the executor that delivers answers.
    return LocalModelClient::make(session, pool, pool, [] {
      return LocalModelParameters::fromSettings(SettingsStore::standard());
    });
  }();
  return client;
}

std::shared_ptr<OnDeviceStyleModel> sharedModel() {
  static const std::shared_ptr<OnDeviceStyleModel> model =
      std::make_shared<FoundationModelStyler>(sharedModelClient());
  return model;
}

} // namespace orv::OnDeviceStyler
