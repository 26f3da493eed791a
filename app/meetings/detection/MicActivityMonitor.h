#pragma once

#include "app/meetings/detection/MicCapture.h"
#include "app/meetings/detection/MicProcessTable.h"
#include "common/GoogleAmbrelleBase.h"
#include "platform/audio/AudioSystem.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// Which meeting applications and browsers capture from an input device right now. It reads the
// sound server's recording streams, keeps those running on a real input (not paused, not a
// monitor of an output), names each stream's process by the application alias table, folds a
// helper process into the first of its ancestors the table knows, and classifies the result.
// Holds no state of its own; callable from any thread.
class MicActivityMonitor {
public:
  using Platform = GoogleAmbrelleBase::Platform;
  struct Classified {
    std::string bundleID; // as the table spells it
    MicRole role;
    bool operator==(const Classified&) const = default;
  };

  explicit MicActivityMonitor(AudioSystem& audio,
                              const MicProcessTable& processes = MicProcessTable::system());

  // In the server's stream order, at most one capture per bundle identifier. Never fails: what
  // cannot be read is left out.
  std::vector<MicCapture> captures() const;

  // The browsers (role browser) and the native meeting applications with their platforms.
  static const std::vector<std::string>& browserBundleIDs();
  static const std::vector<std::pair<std::string, Platform>>& meetingAppBundleIDs();
  static constexpr std::string_view webkitHelperPrefix = "com.apple.webkit.";

  // A bundle identifier matches an entry, ignoring case, when it is the entry or begins with it
  // and a "."; the longest match wins. A WebKit helper is classified by its owner instead.
  static std::optional<Classified> classify(std::string_view bundleID,
                                            const std::optional<std::string>& owner);

private:
  // The table identifier of the stream's process, or of the nearest ancestor the table knows.
  std::optional<std::string> applicationOf(const AudioSourceOutput& output) const;

  AudioSystem& audio_;
  const MicProcessTable& processes_;
};

} // namespace orv
