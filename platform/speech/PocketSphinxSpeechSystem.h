#pragma once

#include "platform/speech/PocketSphinxParameters.h"
#include "platform/speech/SpeechRecognizer.h"

namespace orv {

// Recognisers on pocketsphinx. Nothing on Linux guards speech recognition, so authorisation is
// always granted.
class PocketSphinxSpeechSystem final : public SpeechRecognitionSystem {
public:
  explicit PocketSphinxSpeechSystem(PocketSphinxParameters parameters = {});
  static PocketSphinxSpeechSystem& shared();

  SpeechAuthorizationStatus authorizationStatus() const override;
  void requestAuthorization(std::function<void(SpeechAuthorizationStatus)> done) override;
  // One per model folder ("en-us" gives en_US).
  std::vector<SpeechLocale> supportedLocales() const override;
  std::shared_ptr<SpeechRecognizer> makeRecognizer(const SpeechLocale& locale) override;

private:
  PocketSphinxParameters parameters_;
};

} // namespace orv
