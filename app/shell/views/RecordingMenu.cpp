/*
 * Fills the menu from scratch out of the current settings and the callbacks it was given, once at
 * construction and again before each showing. Entries therefore hold no state of their own: checks
 * and enabled flags are read during the rebuild, and a user's choice goes straight to the
 * settings.
 */
#include "app/shell/views/RecordingMenu.h"

#include "app/onboarding/flow/DictationPlacement.h"
#include "base/SettingsStore.h"

#include <QActionGroup>

namespace orv {

RecordingMenu::RecordingMenu(SettingsStore& settings, Actions actions, QWidget* parent)
    : QMenu("Recording", parent), settings_(settings), actions_(std::move(actions)) {
  setObjectName("Recording");
  rebuild();
  connect(this, &QMenu::aboutToShow, this, &RecordingMenu::rebuild);
}

void RecordingMenu::rebuild() {
  clear();
  // Looks up actions_.post when the entry is triggered, not when it is built. The captured name is
  // a bare pointer, so pass string literals only.
  auto post = [this](const char* name) {
    return [this, name] {
      if (actions_.post)
        actions_.post(name);
    };
  };
  // Copies the callback into the entry. An empty one leaves the entry enabled but without effect.
  auto call = [](const std::function<void()>& f) {
    return [f] {
      if (f)
        f();
    };
  };

  // Asked anew on each rebuild, since the provider can return a different action each time. A
  // missing provider and an empty result both disable the entry.
  auto review =
      actions_.reviewMeetingProjects ? actions_.reviewMeetingProjects() : std::function<void()>{};
  QAction* reviewEntry = addAction("Review project prompts…", this, call(review));
  reviewEntry->setEnabled(bool(review));
  addSeparator();
  addAction("New Recording", QKeySequence("Ctrl+R"), this, post("startRecording"));
  addAction("Stop Recording", QKeySequence("Ctrl+."), this, post("stopRecording"));
  addAction("Teach My Voice…", this, call(actions_.teachMyVoice));
  if (actions_.anyScreenHasNotch && actions_.anyScreenHasNotch()) {
    QMenu* placement = addMenu("Show Dictation In");
    auto* group = new QActionGroup(placement);
    const DictationPlacement current =
        DictationPlacements::interpret(settings_.string(DictationPlacements::settingsKey));
    for (DictationPlacement option : DictationPlacements::all()) {
      QAction* row =
          placement->addAction(QString::fromStdString(DictationPlacements::title(option)));
      row->setCheckable(true);
      // With a current placement among the options, one row starts checked, and the action group
      // unchecks it when another is picked.
      row->setChecked(current == option);
      group->addAction(row);
      // Uses triggered, not toggled: only the row the user picks stores its option, while
      // setChecked and the group's unchecking of the old row write nothing.
      connect(row, &QAction::triggered, this,
              [this, option] { DictationPlacements::store(option, settings_); });
    }
  }
  addSeparator();
  QAction* autoRecord = addAction("Record meetings automatically");
  autoRecord->setCheckable(true);
  // Set before toggled is connected, so that a rebuild does not write the setting back.
  autoRecord->setChecked(settings_.boolValue("meetAutoRecordEnabled"));
  connect(autoRecord, &QAction::toggled, this,
          [this](bool on) { settings_.set("meetAutoRecordEnabled", on); });
  addAction("Google Meet Setup", this, call(actions_.googleMeetSetup));
  addAction("Preview Meeting Prompt", this, call(actions_.previewMeetingPrompt));
  addSeparator();
  addAction("Record Meeting", QKeySequence("Ctrl+Shift+M"), this, post("startMeeting"));
  addAction("Stop Meeting", QKeySequence("Ctrl+Alt+M"), this, post("stopMeeting"));
}

} // namespace orv
