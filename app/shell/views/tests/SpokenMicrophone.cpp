#include "app/shell/views/tests/SpokenMicrophone.h"

#include "base/tests/BuildFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::testing {

void SpokenMicrophone::start(const std::filesystem::path& folder) {
  fifo = folder / "speech.fifo";
  pulse = std::make_unique<PrivatePulseServer>(std::vector<std::string>{
      "module-pipe-source source_name=speech rate=22050 channels=1 format=s16le file=" +
          fifo.string(),
      "module-always-sink"});
  ASSERT_EQ(pulse->pactl("set-default-source speech"), 0);
  wav = folder / "speech.wav";
  ASSERT_EQ(std::system(("espeak-ng -w '" + wav.string() +
                         "' 'Please send the report to the whole team before Friday.'")
                            .c_str()),
            0);
  raw = folder / "speech.raw";
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -i '" + wav.string() +
                         "' -f s16le -ar 22050 -ac 1 '" + raw.string() + "'")
                            .c_str()),
            0);
  // At the clock's pace, as a voice reaches a microphone: what is said while no take records is
  // not heard later (a player that catches up put half a minute into a take of a second and a
  // half). The player is copied beside the sound, where a session's own user reaches both.
  const std::filesystem::path player = folder / "paced-speaker.py";
  std::filesystem::copy_file(buildFolder() / "app/shell/views/paced-speaker.py", player,
                             std::filesystem::copy_options::overwrite_existing);
  speaker = {"python3", player.string(), raw.string(), fifo.string(), "22050"};
}

} // namespace orv::testing
