#pragma once

#include "server/SqliteDatabase.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace orv {

// Copies the write-ahead log back into the database file on a thread of its own. SQLite would
// otherwise do it inside the commit that passes the mark, with a file sync, while every other
// writer waits for the write lock.
class WalCheckpointer {
public:
  // `writer` hands its checkpoints over to this one, which uses its own connection to `file`.
  WalCheckpointer(SqliteDatabase& writer, const std::filesystem::path& file, int pagesMark = 1000);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
  void logGrew(int pages);
  void run();

  SqliteDatabase& writer_;
  SqliteDatabase db_;
  int pagesMark_;
  std::mutex mutex_;
  std::condition_variable wake_;
  int pagesAtLastAsk_ = 0; // only touched by commits, which the writer serialises
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

} // namespace orv
