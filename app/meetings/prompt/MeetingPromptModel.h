#pragma once

#include "app/meetings/MeetingFinishCard.h"
#include "app/meetings/MeetingFinishPhase.h"
#include "base/Clock.h"
#include "base/Signal.h"

#include <memory>
#include <optional>
#include <string>

namespace orv {

class MeetingLiveModel;

// What the meeting prompt at the notch shows: its mode, the finish card and its phase, whether
// the content is expanded, the notch it must fit and the coordinator's flags. The prompt panel
// writes it, the notch views draw it. Whoever assigns a field other than finishHovered calls
// publish(), which tells the views even when nothing differs. Main thread only.
class MeetingPromptModel {
public:
  struct Mode {
    enum class Kind { prompt, recording, message, starting, processing };
    Kind kind = Kind::starting;
    std::string code;                       // prompt: the line under the question
    WallTime since;                         // recording: when it started
    std::string title, detail;              // message
    std::optional<std::string> actionTitle; // message: the action button's label
    bool refused = false;                   // message: a meeting that could not start
    bool madeNoNote = false;                // message: a meeting that ended without a note

    static Mode prompt(std::string code) {
      Mode m;
      m.kind = Kind::prompt;
      m.code = std::move(code);
      return m;
    }
    static Mode recording(WallTime since) {
      Mode m;
      m.kind = Kind::recording;
      m.since = since;
      return m;
    }
    static Mode message(std::string title, std::string detail,
                        std::optional<std::string> actionTitle) {
      Mode m;
      m.kind = Kind::message;
      m.title = std::move(title);
      m.detail = std::move(detail);
      m.actionTitle = std::move(actionTitle);
      return m;
    }
    // A message that says why a meeting did not start.
    static Mode refusal(std::string title, std::string detail) {
      Mode m = message(std::move(title), std::move(detail), std::nullopt);
      m.refused = true;
      return m;
    }
    // A message that says why a meeting ended without a note, and where its audio is.
    static Mode withoutNote(std::string title, std::string detail) {
      Mode m = message(std::move(title), std::move(detail), std::nullopt);
      m.madeNoNote = true;
      return m;
    }
    static Mode starting() { return {}; }
    static Mode processing() {
      Mode m;
      m.kind = Kind::processing;
      return m;
    }
    bool is(Kind k) const { return kind == k; }
    bool operator==(const Mode&) const = default;
  };

  Mode mode;
  std::optional<MeetingFinishCard> finish;
  MeetingFinishPhase finishPhase = MeetingFinishPhase::saving;
  bool finishHovered = false; // written by every pointer tick; never published
  bool isPreview = false;
  bool isExpanded = false;
  std::string you;
  std::string them;
  bool hasOpenLivePanel = false;
  double notchWidth = 0;
  double notchHeight = 32;
  std::shared_ptr<MeetingLiveModel> liveModel;
  Signal<> changed;

  void publish() const { changed.notify(); }

  // The expanded content's height from the top of the panel: the notch height plus an amount
  // for the mode (message and processing grow with a live model for its analysis steps).
  double expandedHeight() const;
};

} // namespace orv
