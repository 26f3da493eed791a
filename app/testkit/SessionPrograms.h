#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orv::testing {

// The build folder's programs for a desktop session whose user is not the test's (the
// unprivileged user a harness runs its session as under root). That user may be unable to pass
// through the checkout's folders (a clone in /root, or in a folder only its owner may enter), so
// a program it cannot run where it is gets a place in a folder of the session's own: a hard link,
// or a copy where a link is not enough (another file system, a program only its owner may run).
// The programs it starts from its own folder come along.
class SessionPrograms {
public:
  // Programs are placed in `folder` (made on first use) for the user `uid`:`gid`.
  SessionPrograms(std::filesystem::path folder, uid_t uid, gid_t gid);

  // Where the session's user runs `program`: the program itself when that user may run it
  // there, else its place in the folder, next to those of `companions` (file names in the
  // program's own folder). Empty, with `error` set, when it cannot be placed.
  std::filesystem::path reachable(const std::filesystem::path& program,
                                  const std::vector<std::string>& companions = {},
                                  std::string* error = nullptr);

  // Whether the user `uid`:`gid` (without supplementary groups) may run `program` where it is.
  static bool mayRun(const std::filesystem::path& program, uid_t uid, gid_t gid);

private:
  bool place(const std::filesystem::path& program, const std::filesystem::path& into,
             std::string* error) const;

  std::filesystem::path folder_;
  uid_t uid_;
  gid_t gid_;
  // One subfolder per source folder, so that programs of the same name stay apart.
  std::map<std::filesystem::path, std::filesystem::path> placed_;
};

} // namespace orv::testing
