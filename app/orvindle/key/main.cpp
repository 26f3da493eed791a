// `orvindle-key press dictation` and the like: the command a compositor's binding runs for each
// press and release of the keys, as `orvindle --key` does, but a program of its own that loads
// none of the application, so it starts within a millisecond or two even on a loaded machine.
#include "platform/hotkeys/KeyChordCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const int64_t started = orv::KeyChordCommand::monotonicNow();
  std::vector<std::string> arguments{argc > 0 ? argv[0] : "orvindle-key", "--key"};
  arguments.insert(arguments.end(), argv + std::min(argc, 1), argv + argc);
  const int status =
      orv::KeyChordCommand::run(arguments, orv::KeyChordCommand::instanceSocket(),
                                orv::KeyChordCommand::stampOf(arguments, started), std::cerr);
  std::cerr.flush();
  return status;
}
