#pragma once

#include "platform/hotkeys/KeyChordCommandError.h"
#include "platform/hotkeys/KeyChordRequest.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orv {

// The command form `orvindle-key ...` (and `orvindle --key ...`): a compositor's binding runs it
// for each press and release, so it only hands the request to the running instance over its
// instance socket and ends, without starting the GUI toolkit or a second instance. The line is
// sent as soon as the connection is made; the answer is one line.
class KeyChordCommand {
public:
  // How long the command waits for the running instance's answer.
  static constexpr int answerWaitMs = 2000;

  // The arguments ask for the command form: "--key" right after the program.
  static bool isCommand(const std::vector<std::string>& arguments);
  // Runs the command form; its exit status (0: handed over). What went wrong goes to `err`.
  static int run(const std::vector<std::string>& arguments, const std::filesystem::path& socket,
                 int64_t startedNs, std::ostream& err);
  // The running instance's socket in this session: one per display, in the runtime folder.
  static std::filesystem::path instanceSocket();
  // Hands `request` over; nothing when the running instance took it.
  static std::optional<KeyChordCommandError> handOver(const KeyChordRequest& request,
                                                      const std::filesystem::path& socket,
                                                      int answerWait = answerWaitMs);
  // CLOCK_MONOTONIC in nanoseconds, the clock the requests are stamped with.
  static int64_t monotonicNow();
  // The stamp for the command `arguments` of a process that began its work at `nowNs`: when
  // the desktop started the process, not when it got here, since the time a program takes to
  // load on a busy machine would let a later command overtake it. A hands-free toggle is
  // stamped at the start's tick (the desktop runs it again for each repeat of held keys, and a
  // late one would blur a repeat into a new press); a press or release no later than the end
  // of that tick, and within it when it got here, so that the two commands of a release and
  // the next press keep their order.
  static int64_t stampOf(const std::vector<std::string>& arguments, int64_t nowNs);
  // When this process was started, on the CLOCK_MONOTONIC scale; nothing when /proc says not.
  static std::optional<int64_t> processStartedNs();
};

} // namespace orv
