#pragma once

#include "platform/speech/ScriptedSpeechRecognizer.h"

namespace orv {

// Authorisation and recognisers for callers' tests: the answer to an authorisation request is
// held until the test gives it, and makeRecognizer hands out the one scripted recogniser.
class ScriptedSpeechSystem final : public SpeechRecognitionSystem {
public:
  SpeechAuthorizationStatus status = SpeechAuthorizationStatus::authorized;
  std::shared_ptr<ScriptedSpeechRecognizer> recognizer =
      std::make_shared<ScriptedSpeechRecognizer>();
  std::vector<std::function<void(SpeechAuthorizationStatus)>> pendingRequests;
  std::vector<SpeechLocale> locales{{"en_US"}};
  // Locales without an on-device model; their recognisers report no on-device support.
  std::vector<std::string> withoutModel;

  SpeechAuthorizationStatus authorizationStatus() const override { return status; }
  void requestAuthorization(std::function<void(SpeechAuthorizationStatus)> done) override {
    pendingRequests.push_back(std::move(done));
  }
  std::vector<SpeechLocale> supportedLocales() const override { return locales; }
  std::shared_ptr<SpeechRecognizer> makeRecognizer(const SpeechLocale& locale) override {
    for (const auto& id : withoutModel)
      if (id == locale.identifier) {
        auto bare = std::make_shared<ScriptedSpeechRecognizer>(locale);
        bare->onDevice = false;
        return bare;
      }
    return recognizer;
  }
  // Answers every waiting request with `answer` (and keeps it as the status).
  void answer(SpeechAuthorizationStatus answer) {
    status = answer;
    auto waiting = std::move(pendingRequests);
    pendingRequests.clear();
    for (auto& done : waiting)
      done(answer);
  }
};

} // namespace orv
