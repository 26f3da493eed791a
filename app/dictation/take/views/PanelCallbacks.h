#pragma once

#include "app/backend/PocketType.h"
#include "app/dictation/destination/MeetingAction.h"
#include "app/dictation/take/PanelTexts.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace orv {

// What the floating panel reports to the take's controller; every choice of the user goes
// through one of these.
struct PanelCallbacks {
  std::function<void()> onStop;
  std::function<void()> onConfirm;
  std::function<void()> onCancel;
  std::function<void()> onUndoCancel;
  std::function<void(bool)> onExpansionChanged;
  std::function<void(PocketType)> onChooseStyle;
  std::function<void()> onApplyDraft;
  std::function<void()> onDiscardDraft;
  std::function<void()> onRetry;
  std::function<void()> onDiscardFailed;
  std::function<void(const MeetingAction&)> onExpandAction;
  std::function<void()> onConfirmAction;
  std::function<void()> onSkipAction;
};

// What the panel reads of the services of the run (the recorder, the transcription manager,
// the model store, the input devices and the integrations). Absent readers read as nothing.
struct PanelSources {
  std::function<float()> audioLevel;
  std::function<double()> recordingTime;
  std::function<std::string()> liveTranscript;
  std::function<bool()> isModelWarming; // the Whisper model is downloading or loading
  std::function<std::optional<std::string>()> inputDeviceName;
  std::function<std::set<std::string>()> connectedIntegrationIDs;
  // The follow-up card's schedule and recipient look-ups; absent ones find nothing.
  PanelTexts::ScheduleLookup actionSchedule;
  PanelTexts::RecipientLookup actionRecipient;
  std::optional<std::string> ownBundleId; // this application's, for "targets this app"
};

} // namespace orv
