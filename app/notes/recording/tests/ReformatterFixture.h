#pragma once

#include "app/dictation/enhancement/tests/EnhancementFixture.h"
#include "app/notes/recording/RecordingReformatter.h"
#include "platform/paste/ScriptedPasteboard.h"

#include <chrono>
#include <thread>

namespace orv::test {

// A re-formatter over a stand-in recording screen, with its main executor on the manual clock
// and the voice service against a recording backend on 127.0.0.1.
class ReformatterTest : public EnhancementTest {
protected:
  // The screen's fields that the re-formatting writes.
  struct Screen {
    std::optional<RecordingReformatter::DoneState> done;
    std::string editableText;
    std::string editableTitle;
    int copiedShown = 0;
    std::vector<std::string> failures; // what the screen showed, in order
  };

  void SetUp() override {
    EnhancementTest::SetUp();
    makeReformatter();
  }
  void TearDown() override {
    reformatter.reset();
    server.release();
    EnhancementTest::TearDown();
  }

  void makeReformatter() {
    RecordingReformatter::Host host;
    host.doneState = [this] { return screen.done; };
    host.setDoneState = [this](RecordingReformatter::DoneState d) { screen.done = std::move(d); };
    host.setEditableText = [this](const std::string& t) { screen.editableText = t; };
    host.setEditableTitle = [this](const std::string& t) { screen.editableTitle = t; };
    host.showCopied = [this] { ++screen.copiedShown; };
    host.showFailure = [this](const std::string& text) { screen.failures.push_back(text); };
    reformatter = std::make_unique<RecordingReformatter>(
        RecordingReformatter::Environment{*voice, *settings, pasteboard, clock}, std::move(host));
  }

  // A finished recording on the screen.
  void finish(const std::string& transcript, std::optional<std::string> title = std::nullopt) {
    screen.done = RecordingReformatter::DoneState{transcript, transcript, title};
    screen.editableText = transcript;
    screen.editableTitle = title.value_or("");
  }

  // Runs the main executor until `done` holds (bounded real time).
  template <class Pred> bool pumpUntil(Pred done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      clock.runPending();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    clock.runPending();
    return done();
  }
  // Waits (bounded real time) without running the main executor.
  template <class Pred> static bool waitUntil(Pred done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  }
  bool pumpUntilIdle() {
    return pumpUntil([this] { return !reformatter->isEnhancingInline(); });
  }
  bool preparationDone() {
    auto task = reformatter->preProcessingTask();
    return task && task->pending == 0;
  }

  static nlohmann::json bodyOf(const RecordingServer::Recorded& r) {
    return nlohmann::json::parse(r.body);
  }

  ScriptedPasteboard pasteboard;
  Screen screen;
  std::unique_ptr<RecordingReformatter> reformatter;
};

} // namespace orv::test
