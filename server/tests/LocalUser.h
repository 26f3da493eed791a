#pragma once

#include <optional>
#include <pwd.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace orv::test {

// Another user of this machine to be a second local client: nobody, when the tests run as
// root; nothing otherwise.
inline std::optional<uid_t> otherLocalUser() {
  if (::geteuid() != 0)
    return std::nullopt;
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody || nobody->pw_uid == 0)
    return std::nullopt;
  return nobody->pw_uid;
}

// While it lives, the sockets this thread makes belong to `uid`: the kernel takes a socket's
// owner from the filesystem user of the thread that makes it, which the raw system call
// changes for this thread alone (the C library would not pass it on to the others). Files
// this thread opens meanwhile are opened as that user too.
class AsLocalUser {
public:
  explicit AsLocalUser(uid_t uid)
      : before_(uid_t(::syscall(SYS_setfsuid, uid))),
        changed_(uid_t(::syscall(SYS_setfsuid, uid_t(-1))) == uid) {}
  ~AsLocalUser() { ::syscall(SYS_setfsuid, before_); }
  AsLocalUser(const AsLocalUser&) = delete;
  AsLocalUser& operator=(const AsLocalUser&) = delete;
  bool changed() const { return changed_; }

private:
  uid_t before_;
  bool changed_;
};

} // namespace orv::test
