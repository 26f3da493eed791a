/*
 * Lists the folders under the model root as sorted locales and builds a recogniser for the locale
 * it is given, without checking that locale against the list. Both steps use the same stored
 * parameters.
 */
#include "platform/speech/PocketSphinxSpeechSystem.h"

#include "platform/speech/PocketSphinxRecognizer.h"

#include <algorithm>
#include <filesystem>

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

std::vector<SpeechLocale> PocketSphinxSpeechSystem::supportedLocales() const {
  std::vector<SpeechLocale> locales;
  std::error_code error;
  // The error-code constructor gives an end iterator when the root can't be opened, so a missing
  // folder yields an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(parameters_.modelRoot, error))
    if (entry.is_directory(error))
      locales.push_back(SpeechLocale::fromPosix(entry.path().filename().string()));
  // Directory iteration has no specified order, so the sort makes the list predictable.
  std::sort(locales.begin(), locales.end(),
            [](const auto& a, const auto& b) { return a.identifier < b.identifier; });
  return locales;
}

std::shared_ptr<SpeechRecognizer>
PocketSphinxSpeechSystem::makeRecognizer(const SpeechLocale& locale) {
  return std::make_shared<PocketSphinxRecognizer>(locale, parameters_);
}

} // namespace orv
