#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace orv::testing {

// Gives a test program a private temporary folder for its whole run: made under the system's
// temporary folder as "orv-test-<pid>-XXXXXX" and named by TMPDIR for the program and the
// children it starts, so that every helper that asks for the temporary folder (and every
// daemon a test starts) writes inside it. It is removed when the program ends, pass or fail;
// ORV_KEEP_TEST_TMP=1 keeps it (and says where). Folders of earlier runs whose program died
// without removing its own (a crash, a time-out's kill) are removed by a later start once an
// hour old.
// Every test program links one instance (see orv_link_test_temp_root in cmake/).
class TestTempRoot {
public:
  TestTempRoot();
  ~TestTempRoot();
  TestTempRoot(const TestTempRoot&) = delete;
  TestTempRoot& operator=(const TestTempRoot&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // Removes `folder` and everything in it, making unreadable folders readable first (tests
  // take permissions away to provoke errors). Symbolic links are removed, never followed.
  static void removeTree(const std::filesystem::path& folder);

private:
  void sweepAbandoned(const std::filesystem::path& parent) const;

  std::filesystem::path folder_;
  std::optional<std::string> previousTmpdir_;
  pid_t owner_ = 0;
  bool keep_ = false;
};

} // namespace orv::testing
