// Headphone-like outputs: scripted outputs for the kinds, and a private PulseAudio server whose
// only output is a null sink.
#include "app/notices/HeadphoneLikeOutput.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Either the port type or the bus is enough. The same pci output gives true with "headphones" and
// false with "speaker", while a usb output gives true although its port is "other".
TEST(HeadphoneLikeOutput, PortTypeOrBusDecide) {
  struct Case {
    std::optional<AudioOutputDevice> output;
    bool expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, false},
      {AudioOutputDevice{"alsa_output.pci", "pci", "headphones"}, true},
      {AudioOutputDevice{"alsa_output.pci", "pci", "headset"}, true},
      {AudioOutputDevice{"bluez_sink.buds", "bluetooth", ""}, true},
      {AudioOutputDevice{"alsa_output.usb-dac", "usb", "other"}, true},
      {AudioOutputDevice{"alsa_output.pci", "pci", "speaker"}, false},
      {AudioOutputDevice{"alsa_output.hdmi", "pci", "hdmi"}, false},
      {AudioOutputDevice{"auto_null", "", ""}, false},
  };
  for (const auto& c : cases) {
    // A new system for each row keeps one row's output from reaching the next.
    ScriptedAudioSystem audio;
    audio.outputDevice = c.output;
    EXPECT_EQ(isHeadphoneLikeOutput(audio), c.expected)
        << (c.output ? c.output->name + "/" + c.output->activePortType : "(none)");
  }
}

TEST(HeadphoneLikeOutput, ANullSinkOnARealServerIsNot) {
  testing::PrivatePulseServer server({"module-null-sink sink_name=speakers"});
  PulseAudioSystem audio(server.address());
  const auto output = audio.defaultOutputDevice();
  // The output must be known to exist before the kind is checked: having no output also gives
  // false, so the last expectation on this server could otherwise pass for the wrong reason.
  ASSERT_TRUE(output);
  EXPECT_EQ(output->name, "speakers");
  EXPECT_FALSE(isHeadphoneLikeOutput(audio));
  // An unreachable server has no output.
  PulseAudioSystem gone("unix:/nonexistent/orv-pulse");
  EXPECT_FALSE(gone.defaultOutputDevice());
  EXPECT_FALSE(isHeadphoneLikeOutput(gone));
}

} // namespace
} // namespace orv
