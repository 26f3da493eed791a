#pragma once

#include "server/tests/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv::test {

// The server: Python's standard smtpd, written out by each sink.
inline const char* smtpSinkScript = R"py(#!/usr/bin/env python3
# A real SMTP server for the mail tests, on 127.0.0.1 only (Python's standard smtpd). Writes
# each accepted message to FOLDER as NNNN.eml (the envelope recipients on a first line), and
# prints "listening on PORT" once it accepts connections.
#   smtp_sink.py FOLDER [accept|refuse|busy-once|slow|defer:DOMAIN]
# refuse: every message is refused for good (550); busy-once: the first is refused for now
# (451), the rest accepted; slow: each message takes the whole server a second;
# defer:DOMAIN: every message to an address at DOMAIN is refused for now (451), as a relay
# that greylists does.
import os
import sys
import time
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)
import asyncore  # noqa: E402
import smtpd  # noqa: E402

folder = sys.argv[1]
mode = sys.argv[2] if len(sys.argv) > 2 else "accept"


class Sink(smtpd.SMTPServer):
    received = 0
    refused = 0

    def process_message(self, peer, mailfrom, rcpttos, data, **kwargs):
        if mode == "refuse":
            return "550 Mailbox unavailable"
        if mode == "busy-once" and Sink.refused == 0:
            Sink.refused += 1
            return "451 Try again later"
        if mode.startswith("defer:") and any(
            r.lower().endswith("@" + mode[6:]) for r in rcpttos
        ):
            return "451 Greylisted, try again later"
        if mode == "slow":
            time.sleep(1)
        Sink.received += 1
        path = os.path.join(folder, "%04d.eml" % Sink.received)
        with open(path + ".part", "wb") as f:
            f.write(("X-Envelope-To: " + ",".join(rcpttos) + "\r\n").encode() + data)
        os.rename(path + ".part", path)
        return None


server = Sink(("127.0.0.1", 0), None, decode_data=False)
print("listening on", server.socket.getsockname()[1], flush=True)
asyncore.loop(timeout=0.5)
)py";

// A real SMTP server child process on 127.0.0.1 and the mail it received, one file a message.
class SmtpSink {
public:
  explicit SmtpSink(const std::string& mode = "accept") {
    std::filesystem::create_directories(mailFolder());
    std::string script = (folder_ / "smtp_sink.py").string();
    std::ofstream(script) << smtpSinkScript;
    int out[2];
    if (pipe(out) != 0)
      throw std::runtime_error("pipe failed");
    std::string folder = mailFolder().string();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execlp("python3", "python3", script.c_str(), folder.c_str(), mode.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[128] = {};
    if (!std::fgets(line, sizeof line, lines) || std::sscanf(line, "listening on %d", &port) != 1)
      port = 0;
    std::fclose(lines);
  }
  ~SmtpSink() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  std::filesystem::path mailFolder() const { return folder_ / "mail"; }

  // The received messages, oldest first.
  std::vector<std::string> mails() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(mailFolder()))
      if (entry.path().extension() == ".eml")
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      out.push_back(text.str());
    }
    return out;
  }

  // Waits up to 30 s for the `n`th message; nothing when it did not come.
  std::optional<std::string> waitForMail(size_t n) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      auto all = mails();
      if (all.size() >= n)
        return all[n - 1];
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  // The server's options that send its mail here, in plain text, from orvindle@example.org.
  std::vector<std::string> serverOptions() const {
    return {"--smtp-host",     "127.0.0.1", "--smtp-port", std::to_string(port),
            "--smtp-security", "none",      "--smtp-from", "orvindle@example.org"};
  }

  int port = 0;

private:
  TempFolder folder_;
  pid_t pid_ = -1;
};

} // namespace orv::test
