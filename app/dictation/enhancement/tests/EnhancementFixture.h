/*
 * Gives the enhancement tests a complete voice service built from parts that the test itself
 * holds. SetUp fixes the date and makes the service from environment(); a test then calls it
 * through run and checks the outcome, the bodies that were sent or the trace.
 */
#pragma once

#include "app/backend/tests/APIClientSupport.h"
#include "app/dictation/coding/CodingWindowWords.h"
#include "app/dictation/enhancement/VoiceService.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/dictation/transcription/TraceLog.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonalStyleStore.h"
#include "base/AtomicFile.h"
#include "base/ManualClock.h"
#include "base/SerialQueue.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <thread>

namespace orv::test {

// A voice service against a recording backend on 127.0.0.1, with its own settings, a manual
// clock for the retry wait and a trace log in a test folder.
class EnhancementTest : public BackendTest {
protected:
  void SetUp() override {
    // Has to come first, as it prepares the client used below.
    BackendTest::SetUp();
    // A fixed day makes "tomorrow" in the tests 2026-03-08.
    clock.setWallNow(std::chrono::system_clock::from_time_t(1772874902)); // 2026-03-07 09:15 UTC
    voice = VoiceService::make(*client, environment());
  }

  VoiceService::Environment environment() {
    // The values go by position. One manual clock fills every clock role, so advancing it moves
    // them all together.
    return {*settings,   clock,         clock,
            trace,       personStyles,  personalStyles,
            windowWords, personRewrite, OnDeviceStyler::StyleRuntime{clock, clock, pool}};
  }

  template <class T, class Call> Outcome<T> run(Call call) {
    return await<T>([&](auto done) { call(done); });
  }
  // Waits (real time, bounded) until the retry wait is armed.
  bool waitForTimer() {
    // Gives up after 2000 waits of 2 ms, at least four seconds.
    for (int i = 0; i < 2000; ++i) {
      if (clock.pendingTimers() > 0)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  std::vector<nlohmann::json> sentBodies() {
    std::vector<nlohmann::json> out;
    for (const auto& r : server.requests())
      out.push_back(nlohmann::json::parse(r.body));
    return out;
  }
  std::string traceText() {
    // Lets queued trace writes finish before the file is read.
    traceQueue->sync();
    return readWholeFile(traceFile).value_or("");
  }
  static RecordingServer::Reply enhanced(const std::string& text,
                                         std::optional<std::string> title = std::nullopt) {
    // Without a title the key is left out rather than sent as null.
    nlohmann::json body = {{"enhanced_text", text}};
    if (title)
      body["title"] = *title;
    return {200, body.dump()};
  }

  // Order matters: the stores need settings, and trace needs its file, queue and clock to be built
  // before it.
  std::unique_ptr<SettingsStore> settings = freshSettings();
  ManualClock clock;
  std::filesystem::path traceFile = tempFolder("trace") / "cmdfn-trace.log";
  std::shared_ptr<SerialQueue> traceQueue = std::make_shared<SerialQueue>("trace");
  TraceLog trace{[path = traceFile] { return std::optional(path); }, traceQueue, clock};
  PersonStyleStore personStyles{tempFolder("person-styles"), *settings};
  PersonalStyleStore personalStyles{tempFolder("personal-style"), *settings};
  CodingWindowWords windowWords;
  VoiceService::PersonRewrite personRewrite;
  std::shared_ptr<VoiceService> voice;
};

} // namespace orv::test
