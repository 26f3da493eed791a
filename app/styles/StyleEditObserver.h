#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "common/FocusedFieldReader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class Accessibility;
class PersonalStyleStore;
class SettingsStore;
class Workspace;

// Learns the user's style from the destination field: when a take starts, the text already
// typed before the caret becomes a field-context example; after a paste, the user's own
// correction of the pasted text within the next half minute becomes an edit example. Fields are
// read through the detector service; a password field is never kept. At most one edit watch
// runs, and a new paste replaces it. Main thread only.
class StyleEditObserver {
public:
  using Snapshot = FocusedFieldReader::Snapshot;
  // One focused-field read of the application with that process; always answers once.
  using FieldRead = std::function<void(std::int32_t pid, std::function<void(Snapshot)> done)>;
  struct Environment {
    Executor& main;
    Clock& clock;
    SettingsStore& settings; // the learning switch and the applications never read
    PersonalStyleStore& store;
    FieldRead readOnce;    // a client made for one read, at the start of a take
    FieldRead readWatched; // the observer's own client, for the edit watch
    // Whether this application may read other windows, and the front application; absent: the
    // shared ones installed at the time of the call.
    Accessibility* accessibility = nullptr;
    Workspace* workspace = nullptr;
  };

  static constexpr std::int64_t mostPastedUnits = 2000; // UTF-16 units of a watched paste
  static constexpr std::int64_t contextWindow = 400;    // UTF-16 units before the caret
  static constexpr std::int64_t shortestContext = 40;   // UTF-16 units, trimmed
  static constexpr double checkpoints[] = {5, 15, 30};  // seconds after the first read

  // On the application's main executor, clock, settings, store, accessibility and workspace.
  static StyleEditObserver& shared();
  explicit StyleEditObserver(Environment environment);

  void captureFieldContext(std::int32_t pid, const std::string& appKey);
  void watchEdits(const std::string& styled, const std::string& raw, const std::string& appKey,
                  std::int32_t pid);
  // Ends the running watch, storing nothing.
  void cancelWatch();
  bool isWatching() const { return watch_ != nullptr; }

  // The sentences just before a caret (a UTF-16 offset), at most 400 units back and cut at a
  // sentence start when the window is cut; nothing when under 40 units remain.
  static std::optional<std::string> contextBeforeCaret(const std::string& text, std::int64_t caret);
  // The byte offset just after the first line feed, or after the first ".", "!" or "?" that is
  // followed by white space.
  static std::optional<std::size_t> firstSentenceBreak(std::string_view text);

private:
  struct Watch;
  bool mayRead(std::int32_t pid) const;
  bool isFront(std::int32_t pid) const;
  void startWatch(const std::shared_ptr<Watch>& watch);
  void checkpoint(const std::shared_ptr<Watch>& watch, std::size_t index);
  void takeReading(const std::shared_ptr<Watch>& watch, std::size_t index, const Snapshot& now);
  void finish(const std::shared_ptr<Watch>& watch);
  std::optional<std::string> bundleIdentifierOf(std::int32_t pid) const;
  Accessibility& accessibility() const;
  Workspace& workspace() const;

  Environment env_;
  std::shared_ptr<Watch> watch_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace orv
