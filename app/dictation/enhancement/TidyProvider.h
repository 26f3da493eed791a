#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/dictation/enhancement/OnDeviceTidyModel.h"
#include "app/dictation/enhancement/TidyOutput.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/IcuRegex.h"
#include "base/Outcome.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {
class VoiceService;
}

// The tidy pass of a take: the same words with punctuation and capitals, without fillers and
// stutters, and optionally a short title. The on-device model runs inside a budget and behind
// guards that reject any reply that changed the speaker's words; every on-device failure falls
// back to the backend and leaves a short reason tag.
namespace orv::TidyProvider {

// Who produced a result.
enum class Kind { enhanceEndpoint, onDeviceModel };
std::string_view rawValue(Kind kind); // "enhance", "fm"

struct Result {
  Output output;
  Kind provider = Kind::enhanceEndpoint;
  std::optional<std::string> fallbackReason; // why the on-device model's text was not used
  std::optional<std::string> onDeviceText;   // its cleaned reply, also when a guard refused it
  std::optional<int64_t> onDeviceMilliseconds;
  bool operator==(const Result&) const = default;
};

// The budget ran out before the model answered.
struct TimedOut : std::runtime_error {
  TimedOut() : std::runtime_error("TimedOut") {}
};

// Where the pass keeps time: the clock of the model's milliseconds and the budget's timer.
struct Timing {
  Clock& clock;
  Executor& timer;
};

// One run of the pass.
struct Pass {
  std::string text;
  std::vector<std::string> terms; // custom words and correction targets
  Kind preferred = Kind::enhanceEndpoint;
  bool wantsTitle = true;
  double budget = 6;                        // seconds
  std::shared_ptr<OnDeviceTidyModel> model; // none: the local model server
  std::shared_ptr<VoiceService> cloud;      // the backend path
  std::optional<NoteSourceContext> source;  // for the backend path only
  Cancellable cancelled;
  Timing timing;
};

inline constexpr size_t maximumWords = 900;

// Runs the pass; fails only as the backend path fails.
void run(Pass pass, std::function<void(Outcome<Result>)> done);

using Operation =
    std::function<void(Cancellable cancelled, std::function<void(Outcome<Output>)> done)>;
// Races `operation` against `budget` seconds on `timer`: its output, its error or TimedOut,
// whichever comes first. The loser is cancelled, and `done` runs only once the operation has
// reported back, so a cancelled model call never outlives the race.
void withDeadline(Executor& timer, double budget, Operation operation,
                  std::function<void(Outcome<Output>)> done);

// The comparison words of a text: lower case, apostrophes removed, split at everything that is
// not a letter, mark or number; "zero" to "ten" read as digits.
std::vector<std::string> words(std::string_view text);
// A model reply without transcription tags, dashes as commas, trimmed, one pair of enclosing
// quotation marks removed.
std::string cleanOutput(std::string_view reply);
// The matched raw and reply positions of a longest common subsequence of the two word lists.
std::pair<std::set<size_t>, std::set<size_t>> alignWords(const std::vector<std::string>& raw,
                                                         const std::vector<std::string>& reply);
// Why a cleaned reply changed the speaker's words beyond a tidy; nothing when it did not.
std::optional<std::string> guardReason(std::string_view raw, std::string_view reply,
                                       const std::vector<std::string>& terms);
// A usable title of 1 to 8 words on one line; all capitals become capitalised words.
std::optional<std::string> cleanTitle(std::string_view title);
// The model's transcription tags, opening or closing, in any case.
const IcuRegex& transcriptionTagPattern();
// "Type.case" for an enumeration error, else "Type".
std::string errorTag(const std::exception_ptr& error);

} // namespace orv::TidyProvider
