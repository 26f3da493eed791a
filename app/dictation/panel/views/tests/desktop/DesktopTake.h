#pragma once

// The world of a take on a desktop of the test's own: a private X server with the accessibility
// bus (XvfbSession, set up by the caller), a private PulseAudio server whose "speech"
// microphone plays what is fed into its pipe, pocketsphinx on the phrase grammar, the real
// recorder, transcription manager and take controller, and the real delivery (CLIPBOARD through
// Qt, XTest paste keys, AT-SPI). Shared by the desktop take test and the delivery benchmark.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/panel/AudioRecorderTakeRecorder.h"
#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/HeadlessTakePanel.h"
#include "app/dictation/panel/ManagerTakeTranscriber.h"
#include "app/dictation/panel/PasteDelivery.h"
#include "app/dictation/panel/RecordingTakeNudges.h"
#include "app/dictation/panel/ScriptedTakeAlerts.h"
#include "app/dictation/panel/views/tests/desktop/ChildProcess.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/take/tests/SpokenTakeRig.h"
#include "app/testkit/XvfbSession.h"
#include "platform/accessibility/AtspiAccessibility.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/paste/XTestPasteKeys.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QCoreApplication>

namespace orv::test {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

struct DesktopTake {
  DesktopTake() {
    parts = std::make_unique<TakeParts>(clock, settings, rig.bench.store.get(), rig.speech,
                                        UnavailableSpeechAnalyzer::shared(), rig.pool, rig.log,
                                        [](DictationSurface) { return nullptr; });
    manager = std::make_unique<TranscriptionManager>(rig.voice, *rig.speechService, *rig.recorder,
                                                     parts->environment);
    takeRecorder = std::make_unique<AudioRecorderTakeRecorder>(*rig.recorder);
    transcriber = std::make_unique<ManagerTakeTranscriber>(*manager, *rig.speechService);
    rig.devices->refresh();
    rig.devices->select("speech");
  }
  ~DesktopTake() {
    controller.reset();
    transcriber.reset();
    takeRecorder.reset();
    manager.reset();
    parts.reset();
  }

  // Runs the manual clock at real speed and the Qt event loop (which serves the clipboard).
  bool pumpUntil(const std::function<bool()>& done, double limit) {
    const auto deadline = Steady::now() + std::chrono::duration<double>(limit);
    auto last = Steady::now();
    while (!done()) {
      if (Steady::now() > deadline)
        return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const auto now = Steady::now();
      clock.advance(now - last);
      last = now;
    }
    return true;
  }
  void pumpFor(double seconds) {
    const auto end = Steady::now() + std::chrono::duration<double>(seconds);
    pumpUntil([&] { return Steady::now() >= end; }, seconds + 1);
  }
  AudioRecorderService& recorder() { return *rig.recorder; }
  // Turns accessibility on for the session.
  bool trusted() {
    accessibility.requestTrust();
    return pumpUntil([&] { return accessibility.isTrusted(); }, 10);
  }

  // A take controller for the application `front`, delivering through `through` (the real
  // delivery when none), its note saved by `notes` when given.
  void makeController(Workspace::Application front, FloatingPanelController::Notes* notes = nullptr,
                      FloatingPanelController::Delivery* through = nullptr) {
    workspace.setFrontmost(front);
    controller = std::make_shared<FloatingPanelController>(FloatingPanelController::Environment{
        clock, settings, rig.player, *takeRecorder, *transcriber, panel,
        through ? *through : delivery,
        [this] { return NoteSourceContext::frontmostApplication(workspace); }, nullptr, &clock,
        &nudges, nullptr, notes, &rig.log, nullptr});
  }

  // Starts a take and waits until it records; false when it does not.
  bool startTake(bool matched = false) {
    controller->showPanel(FloatingPanelMode::quick, matched);
    return pumpUntil([&] { return controller->isRecordingActive(); }, 10);
  }
  // Plays `spoken` into the microphone in real time.
  void play(const testing::Speech& spoken) {
    testing::PacedFeeder feeder(rig.fifo, spoken);
    pumpFor(double(spoken.samples.size()) / spoken.rate + 0.2);
  }
  // Holds a take while the sentence is spoken into the microphone, then lets go.
  bool speakTake(bool matched = false) {
    if (!startTake(matched))
      return false;
    play(testing::speak(kSpokenSentence, folder.path()));
    pumpFor(0.2);
    controller->stopRecording(true);
    return true;
  }

  SpokenTakeRig rig{"orv-desktop-take", /*privateClientRuntime=*/false};
  ManualClock& clock = rig.clock;
  SettingsStore& settings = rig.settings;
  testing::TempFolder& folder = rig.folder;
  WorkerPool& pool = rig.pool;
  testing::PrivatePulseServer& pulse = rig.pulse;
  std::unique_ptr<TakeParts> parts;
  std::unique_ptr<TranscriptionManager> manager;

  ScriptedWorkspace workspace;
  AtspiAccessibility accessibility{{[this] {
    auto front = workspace.frontmostApplication();
    return front ? front->processIdentifier : 0;
  }}};
  QtPasteboard pasteboard;
  XTestPasteKeys keys;
  RecordingTakeNudges nudges;
  ScriptedTakeAlerts alerts;
  AutoPasteService autoPaste{{settings, accessibility, keys, workspace, nudges, alerts, clock, pool,
                              nullptr, &keys, &pasteboard}};
  PasteDelivery delivery{pasteboard, autoPaste, accessibility};
  std::unique_ptr<AudioRecorderTakeRecorder> takeRecorder;
  std::unique_ptr<ManagerTakeTranscriber> transcriber;
  HeadlessTakePanel panel;
  std::shared_ptr<FloatingPanelController> controller;
};

} // namespace orv::test
