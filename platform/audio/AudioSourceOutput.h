#pragma once

#include <cstdint>
#include <string>

namespace orv {

// One stream recording from a capture source of the sound server, as the server reports it.
struct AudioSourceOutput {
  std::uint32_t index = 0;       // the server's index of the stream
  std::uint32_t sourceIndex = 0; // the source it records from
  bool corked = false;           // paused by its client: not capturing now
  bool fromMonitor = false;      // its source is the monitor of an output device
  std::int32_t processID = -1;   // "application.process.id"; -1 when not given or not a number
  std::string processBinary;     // "application.process.binary"; may be empty

  bool operator==(const AudioSourceOutput&) const = default;
};

} // namespace orv
