#include "platform/speech/PocketSphinxSpeechSystem.h"

#include "platform/speech/PocketSphinxRecognizer.h"

namespace orv {

PocketSphinxSpeechSystem::PocketSphinxSpeechSystem(PocketSphinxParameters parameters)
    : parameters_(std::move(parameters)) {}

PocketSphinxSpeechSystem& PocketSphinxSpeechSystem::shared() {
  static PocketSphinxSpeechSystem system;
  return system;
}

SpeechAuthorizationStatus PocketSphinxSpeechSystem::authorizationStatus() const {
  return SpeechAuthorizationStatus::authorized;
}

void PocketSphinxSpeechSystem::requestAuthorization(
    std::function<void(SpeechAuthorizationStatus)> done) {
  done(SpeechAuthorizationStatus::authorized);
}

std::shared_ptr<SpeechRecognizer>
PocketSphinxSpeechSystem::makeRecognizer(const SpeechLocale& locale) {
  return std::make_shared<PocketSphinxRecognizer>(locale, parameters_);
}

} // namespace orv
