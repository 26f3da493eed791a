/*
 * Turns one audio file into meeting segments: two word lists from the settings are merged into
 * hints, the transcriber gets them with the file, and its timed segments are copied into the
 * caller's type. The result reaches the caller only through the completion. Both objects passed to
 * the constructor are held by reference, so they must stay alive while this one is in use.
 */
#include "app/meetings/transcription/OnDeviceMeetingTrackProvider.h"

#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/take/OnDeviceTranscriber.h"
#include "app/dictation/transcription/CustomDictionaryService.h"
#include "base/UnicodeText.h"

#include <set>

namespace orv {

OnDeviceMeetingTrackProvider::OnDeviceMeetingTrackProvider(OnDeviceTranscriber& transcriber,
                                                           const SettingsStore& defaults)
    : transcriber_(transcriber), defaults_(defaults) {}

void OnDeviceMeetingTrackProvider::transcribe(const std::filesystem::path& file, Cancellable cancel,
                                              Completion done) {
  // Corrected spellings go first, so theirs win where a custom word differs only in case.
  std::vector<std::string> vocabulary =
      mergeVocabulary(PersonalCorrections::targetSpellings(defaults_),
                      CustomDictionaryService::storedContextualStrings(defaults_));
  // The callback captures just the completion, so it doesn't touch this object when the result
  // comes.
  transcriber_.transcribeSegments(
      file, vocabulary, cancel,
      [done = std::move(done)](Outcome<std::vector<TimedSegment>> outcome) {
        if (!outcome.ok())
          return done(Outcome<std::vector<MeetingSegment>>::failure(outcome.error()));
        std::vector<MeetingSegment> segments;
        for (const TimedSegment& s : outcome.value())
          segments.push_back({s.start, s.end, s.text, std::nullopt});
        done(Outcome<std::vector<MeetingSegment>>::success(std::move(segments)));
      });
}

std::vector<std::string>
OnDeviceMeetingTrackProvider::mergeVocabulary(const std::vector<std::string>& a,
                                              const std::vector<std::string>& b) {
  std::vector<std::string> out;
  // Holds lowercased keys, while the output keeps the words as written.
  std::set<std::string> seen;
  for (const auto* list : {&a, &b})
    for (const std::string& word : *list)
      if (seen.insert(UnicodeText::lowercased(word)).second)
        out.push_back(word);
  return out;
}

} // namespace orv
