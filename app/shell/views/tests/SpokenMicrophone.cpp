#include "app/shell/views/tests/SpokenMicrophone.h"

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
  // At the speed of speech, as a voice reaches a microphone.
  speaker = {"sh", "-c",
             "exec ffmpeg -loglevel error -re -stream_loop -1 -i '" + wav.string() +
                 "' -f s16le -ar 22050 -ac 1 - > '" + fifo.string() + "'"};
}

} // namespace orv::testing
