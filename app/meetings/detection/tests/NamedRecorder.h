#pragma once

#include "platform/audio/tests/AudioTestSupport.h"

#include <filesystem>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace orv::testing {

// The system's sound recorder (parecord) copied into `folder` under another program's name and
// recording from `device` of the server at `address` into nothing, until destroyed.
class NamedRecorder {
public:
  NamedRecorder(const std::filesystem::path& folder, const std::string& name,
                const std::string& address, const std::string& device) {
    std::filesystem::path program = folder / name;
    std::filesystem::copy_file(std::filesystem::canonical("/usr/bin/parecord"), program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    pid_ = spawnWith(
        {program.string(), "--record", "--device=" + device, "--server=" + address, "/dev/null"},
        {"HOME=" + (folder / "home").string(), "LANG=C", "XDG_RUNTIME_DIR=" + folder.string()});
    if (pid_ <= 0)
      throw std::runtime_error("could not start the recorder");
  }
  ~NamedRecorder() { stop(); }
  NamedRecorder(const NamedRecorder&) = delete;
  NamedRecorder& operator=(const NamedRecorder&) = delete;

  pid_t pid() const { return pid_; }
  void stop() {
    if (pid_ <= 0)
      return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

private:
  pid_t pid_ = -1;
};

} // namespace orv::testing
