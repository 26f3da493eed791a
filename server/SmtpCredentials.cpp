/*
 * Reads a two-line login from a file after checking the owner, mode, type and size of the file it
 * has opened. Each check sets one problem text, the first that fails wins, and the descriptor is
 * closed on a single path before any result is returned.
 */
#include "server/SmtpCredentials.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace {

std::string withoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
    line.pop_back();
  return line;
}

} // namespace

std::variant<SmtpCredentials, std::string>
SmtpCredentials::read(const std::filesystem::path& file) {
  std::string name = "the SMTP credentials file " + file.string();
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before the check for a
  // regular file could refuse it.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return "cannot read " + name + ": " + std::strerror(errno);
  // The checks look at the file that was opened, so it cannot be swapped in between.
  struct stat info {};
  std::string problem;
  if (fstat(fd, &info) != 0)
    problem = "cannot read " + name + ": " + std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    problem = name + " is not a regular file";
  else if (info.st_uid != geteuid())
    problem = name + " belongs to another user";
  else if ((info.st_mode & 077) != 0)
    problem = name + " may be read or changed by others: make it owner-only (chmod 600)";
  else if (info.st_size > 64 * 1024)
    problem = name + " is too large";
  std::string text;
  if (problem.empty()) {
    char buffer[4096];
    ssize_t n;
    // Bounded again, as the file may grow after fstat.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 64 * 1024)
      text.append(buffer, size_t(n));
    if (n < 0)
      problem = "cannot read " + name + ": " + std::strerror(errno);
  }
  ::close(fd);
  if (!problem.empty())
    return problem;
  auto newline = text.find('\n');
  SmtpCredentials out;
  out.user = withoutLineEnd(text.substr(0, newline));
  out.password = newline == std::string::npos ? "" : withoutLineEnd(text.substr(newline + 1));
  // Further lines are ignored: "bob\nsecret\nnote" gives "secret". An empty second line gives an
  // empty password, which is refused below.
  if (out.password.find('\n') != std::string::npos)
    out.password = withoutLineEnd(out.password.substr(0, out.password.find('\n')));
  if (out.user.empty() || out.password.empty())
    return name + " must hold the user name on its first line and the password on its second";
  return out;
}

} // namespace orv
