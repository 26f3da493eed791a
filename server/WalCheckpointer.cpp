#include "server/WalCheckpointer.h"

#include "base/Log.h"

namespace orv {

WalCheckpointer::WalCheckpointer(SqliteDatabase& writer, const std::filesystem::path& file,
                                 int pagesMark)
    : writer_(writer), db_(file), pagesMark_(pagesMark) {
  thread_ = std::thread([this] { run(); });
  writer_.handOverCheckpoints([this](int pages) { logGrew(pages); });
}

WalCheckpointer::~WalCheckpointer() {
  writer_.handOverCheckpoints({});
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WalCheckpointer::logGrew(int pages) {
  // Asks once per mark's worth of growth: waking the thread from inside a commit would hand
  // it the processor while the write lock is held.
  if (pages < pagesAtLastAsk_)
    pagesAtLastAsk_ = 0; // the log started over
  if (pages - pagesAtLastAsk_ < pagesMark_)
    return;
  pagesAtLastAsk_ = pages;
  {
    std::lock_guard lock(mutex_);
    due_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return due_ || stopping_; });
    if (stopping_)
      return;
    due_ = false;
    lock.unlock();
    try {
      db_.checkpoint(); // when another one is running, the next mark asks again
    } catch (const std::exception& e) {
      Log::line("Server", std::string("checkpoint failed: ") + e.what());
    }
    lock.lock();
  }
}

} // namespace orv
