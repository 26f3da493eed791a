#pragma once

#include "app/styles/FirstUseAsk.h"
#include "app/styles/FirstUseOutcome.h"
#include "app/styles/FirstUseStyle.h"
#include "base/ObservedValue.h"
#include "base/Signal.h"
#include "platform/paste/Pasteboard.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The state of the first-use style card: the stage it shows, whether it is open, the samples
// pasted so far with the habit chips learnt from them, and one line of feedback on the last
// paste. The controller owns the one model, loads it for each question and opens and closes it;
// the answer leaves through `onFinish`. Every published member announces a change through its
// own signal. Main thread only.
class FirstUseStyleModel {
public:
  enum class Stage { ask, read };
  struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
  };
  using Finish = std::function<void(const FirstUseOutcome&)>;

  static constexpr size_t shortestSample = 20;   // characters, after trimming
  static constexpr size_t longestSample = 20000; // characters kept of a sample

  // Samples come from `pasteboard`'s plain text.
  explicit FirstUseStyleModel(Pasteboard& pasteboard);

  // Published.
  ObservedValue<Stage> stage{Stage::ask};
  ObservedValue<bool> isOpen{false};
  ObservedValue<Size> notch{Size{185, 32}};
  ObservedValue<bool> reduceMotion{false};
  ObservedValue<std::vector<std::string>> pastes;
  ObservedValue<std::vector<std::string>> chips;
  ObservedValue<std::optional<std::string>> message;

  // Not published.
  std::string appName;
  std::optional<std::string> bundleId;
  std::optional<std::string> host;
  FirstUseStyle::PasteKind kind = FirstUseStyle::PasteKind::other;
  std::string userName;
  Finish onFinish;

  // Starts a question afresh: the ask stage, no samples, chips or message.
  void load(const FirstUseAsk& ask, const std::string& shortName);
  // Reads the pasteboard: accepts a new sample of 20 characters or more, or explains why not.
  void pasteFromClipboard();
  // Delivers the samples, when there are any.
  void confirm();
  void addAnother();
  void showSamples();
  void choose(const FirstUseOutcome& outcome);

  // "From 1 email", "From 3 messages", "From 2 samples".
  std::string readSubtitle() const;

private:
  Pasteboard& pasteboard_;
};

} // namespace orv
