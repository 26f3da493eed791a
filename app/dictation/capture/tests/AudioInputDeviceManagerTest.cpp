/*
 * Runs the microphone list, the stored choice and the fallback to the server's default against a
 * scripted audio system. A manager reads the sources and the stored choice when it is made, so
 * tests arrange both first and then call make(). Later changes arrive as notices that take effect
 * once the manual clock runs the pending main-thread work. The last test replaces the source list
 * with an empty one to show that the default is looked up separately.
 */
#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

AudioSource source(uint32_t index, std::string name, std::string description, uint32_t channels,
                   bool monitor = false, std::string bus = {}, std::string formFactor = {}) {
  AudioSource s;
  s.index = index;
  s.name = std::move(name);
  s.description = std::move(description);
  s.format = {48000, channels};
  s.isMonitor = monitor;
  s.bus = std::move(bus);
  s.formFactor = std::move(formFactor);
  return s;
}

class DeviceManagerTest : public ::testing::Test {
protected:
  // Six sources, three of which are microphones: the monitor, the one without a name and the one
  // without channels are left out of the list.
  void SetUp() override {
    audio.setSources({
        source(1, "alsa_input.pci", "Built-in Audio", 2, false, "pci", "internal"),
        source(2, "bluez_input.headset", "Headset", 1, false, "bluetooth", "headset"),
        source(3, "alsa_output.pci.monitor", "Monitor of Built-in Audio", 2, true),
        source(4, "", "No name", 1),
        source(5, "nameless", "", 1),
        source(6, "no_channels", "Odd", 0),
    });
    audio.setDefaultSourceName("alsa_input.pci");
  }
  // Left to each test rather than done in SetUp, so that the stored choice and the default source
  // can be set beforehand.
  std::unique_ptr<AudioInputDeviceManager> make() {
    return std::make_unique<AudioInputDeviceManager>(audio, settings, clock);
  }
  testing::TempFolder folder;
  ManualClock clock;
  ScriptedAudioSystem audio;
  // Declared after the folder because the path is taken from it; members are built in this order
  // and destroyed in reverse.
  SettingsStore settings{folder.path() / "settings.json"};
};

TEST_F(DeviceManagerTest, ListsMicrophonesOnlyWithTheirKinds) {
  auto m = make();
  // A source without a description is listed as "Microphone", and the last flag marks the server's
  // default.
  const std::vector<AudioInputDevice> expected = {
      {1, "alsa_input.pci", "Built-in Audio", false, true},
      {2, "bluez_input.headset", "Headset", true, false},
      {5, "nameless", "Microphone", false, false},
  };
  EXPECT_EQ(m->devices(), expected);
  EXPECT_EQ(m->systemDefaultDevice(), expected[0]);
}

TEST_F(DeviceManagerTest, ResolvesTheChoiceTheDefaultAndTheLabel) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;      // "preferredInputDeviceUID" at launch
    std::optional<std::string> defaultName; // the server's default source
    std::string label;
    std::optional<uint32_t> effective;
    bool missing;
    std::optional<std::string> captured;
  };
  // The label and the device can differ: with usb_mic chosen but absent, the label is the bare
  // "System default" while device 1 is the one captured. The device name appears in parentheses
  // when nothing is chosen and the default is a listed microphone.
  const Case cases[] = {
      {"no choice", std::nullopt, "alsa_input.pci", "System default (Built-in Audio)", 1, false,
       "alsa_input.pci"},
      {"empty stored value counts as none", "", "alsa_input.pci", "System default (Built-in Audio)",
       1, false, "alsa_input.pci"},
      {"chosen and connected", "bluez_input.headset", "alsa_input.pci", "Headset", 2, false,
       "bluez_input.headset"},
      {"chosen, not connected", "usb_mic", "alsa_input.pci", "System default", 1, true,
       "alsa_input.pci"},
      {"a monitor as default is no default", std::nullopt, "alsa_output.pci.monitor",
       "System default", std::nullopt, false, std::nullopt},
      {"no default at all", std::nullopt, std::nullopt, "System default", std::nullopt, false,
       std::nullopt},
      {"a monitor chosen by hand is not a microphone", "alsa_output.pci.monitor", "alsa_input.pci",
       "System default", 1, true, "alsa_input.pci"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is shared by all the cases, so a case without a choice has to remove what the one
    // before it left.
    if (c.stored)
      settings.set("preferredInputDeviceUID", *c.stored);
    else
      settings.remove("preferredInputDeviceUID");
    // Set before make(), because no change notice is fired here to tell a manager that already
    // exists.
    audio.setDefaultSourceName(c.defaultName);
    auto m = make();
    if (c.stored && c.stored->empty())
      EXPECT_FALSE(m->selectedUID());
    EXPECT_EQ(m->selectionLabel(), c.label);
    auto effective = m->effectiveDevice();
    // Compared as optionals, so that having no device is an expected result like any other and
    // nothing is dereferenced when there is none.
    EXPECT_EQ(effective ? std::optional<uint32_t>(effective->id) : std::nullopt, c.effective);
    EXPECT_EQ(m->isSelectionMissing(), c.missing);
    // What is captured is the audio source, identified by its name, and it must agree with the
    // effective device. A missing choice therefore records from the default rather than failing.
    auto captured = m->captureDevice();
    EXPECT_EQ(captured ? std::optional<std::string>(captured->name) : std::nullopt, c.captured);
  }
}

TEST_F(DeviceManagerTest, SelectStoresTheChoiceAndChangesRefreshOnTheMainThread) {
  auto m = make();
  int published = 0;
  m->observe([&] { ++published; });
  m->select("bluez_input.headset");
  EXPECT_EQ(settings.string("preferredInputDeviceUID"), "bluez_input.headset");
  EXPECT_EQ(m->selectionLabel(), "Headset");
  EXPECT_EQ(m->captureDevice()->name, "bluez_input.headset");
  // An empty string means going back to the default: the key is removed, not stored empty. It
  // still notifies, which makes the second of the two notices counted below.
  m->select(std::string());
  EXPECT_FALSE(settings.contains("preferredInputDeviceUID"));
  EXPECT_FALSE(m->selectedUID());
  EXPECT_EQ(published, 2);

  audio.setSources({source(9, "usb_mic", "USB Mic", 1)});
  audio.setDefaultSourceName("usb_mic");
  audio.fireChange();
  // Still the three microphones from SetUp: the notice by itself has changed nothing.
  EXPECT_EQ(m->devices().size(), 3u); // not before the main thread runs
  clock.runPending();
  ASSERT_EQ(m->devices().size(), 1u);
  EXPECT_EQ(m->systemDefaultDevice()->name, "USB Mic");
  // Two selections and one refresh; the new list and the new default together cause a single
  // notice.
  EXPECT_EQ(published, 3);
  m.reset();
  audio.fireChange(); // a notice after the manager is gone does nothing
  clock.runPending();
}

TEST_F(DeviceManagerTest, TheDefaultIsResolvedEvenWhenTheListSkippedIt) {
  ScriptedAudioSystem other;
  other.setSources({source(1, "mic", "Mic", 1)});
  other.setDefaultSourceName("mic");
  // A list read that returns nothing (the server hiccuped) while the default is readable.
  struct Flaky : AudioSystem {
    // Passes the calls on to the scripted system apart from the list, the access check and the
    // output monitor. The default's name and the lookup by name therefore still work while the
    // list is empty.
    ScriptedAudioSystem& inner;
    explicit Flaky(ScriptedAudioSystem& s) : inner(s) {}
    std::vector<AudioSource> sources() override { return {}; }
    std::optional<std::string> defaultSourceName() override { return inner.defaultSourceName(); }
    std::optional<AudioSource> source(const std::string& n) override { return inner.source(n); }
    bool accessGranted() override { return true; }
    int addChangeListener(Listener l) override { return inner.addChangeListener(l); }
    void removeChangeListener(int t) override { inner.removeChangeListener(t); }
    std::unique_ptr<AudioCapture> startCapture(const AudioSource& s, BufferHandler h,
                                               AudioSystemFailure* f) override {
      return inner.startCapture(s, h, f);
    }
    std::optional<AudioSource> defaultOutputMonitor() override { return std::nullopt; }
    std::unique_ptr<AudioCapture> startMonitorCapture(const AudioSource& s, BufferHandler h,
                                                      EndHandler e,
                                                      AudioSystemFailure* f) override {
      return inner.startMonitorCapture(s, h, e, f);
    }
  } flaky(other);
  // Made after the flaky system it refers to, so it is destroyed first and can still remove its
  // change listener.
  AudioInputDeviceManager m(flaky, settings, clock);
  EXPECT_TRUE(m.devices().empty());
  ASSERT_TRUE(m.systemDefaultDevice());
  // A device's uid is the name of its source, which is also the value kept as the stored choice.
  EXPECT_EQ(m.systemDefaultDevice()->uid, "mic");
}

} // namespace
} // namespace orv
