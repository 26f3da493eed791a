#pragma once

#include "app/dictation/styler/InstructionCache.h"
#include "app/dictation/styler/OnDeviceStyleModel.h"
#include "app/dictation/styler/StyleRuntime.h"
#include "app/dictation/styler/WithTimeout.h"
#include "app/dictation/text/StylerDraft.h"
#include "app/styles/PersonStyle.h"
#include "app/styles/text/PersonStyleHabits.h"
#include "base/Clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv::OnDeviceStyler {

// The model's answer must come within this many seconds.
inline constexpr double personTimeout = 25;
// The context the request is sized for, in estimated tokens, and what is kept free of it.
inline constexpr long personContextTokens = 4096;
inline constexpr long personContextHeadroom = 120;
inline constexpr long personReplyLimit = 1400;

using PersonDraftDone = std::function<void(Draft)>;

// Rewrites a dictated take as the body of a message written the way the person writes, with one
// model call, and adds the person's greeting, opening line and sign-off to a long enough message.
// Never fails: `done` runs once, on a thread of the model's or the timer's, with the assembled
// message ("person"), or with the take after spoken self-corrections, `fellBackToRaw` and the
// reason tag of the step that gave up.
void rewriteInPersonStyle(const std::string& text, const PersonStyle& style,
                          const std::string& speakerName, WallTime now,
                          std::shared_ptr<OnDeviceStyleModel> model, PersonDraftDone done,
                          StyleRuntime runtime = StyleRuntime::standard());

// The same rewrite under the name the tidy path calls it by.
inline void personStyle(const std::string& text, const PersonStyle& style,
                        const std::string& speakerName, WallTime now,
                        std::shared_ptr<OnDeviceStyleModel> model, PersonDraftDone done,
                        StyleRuntime runtime = StyleRuntime::standard()) {
  rewriteInPersonStyle(text, style, speakerName, now, std::move(model), std::move(done), runtime);
}

// The reply limit of a request: three tokens per prompt token and 220 more, at most 1400; nothing
// when the instructions, the prompt, the reply and the headroom would pass the context.
std::optional<long> personReplyBudget(std::string_view instructions, std::string_view prompt);

// The message of a cleaned reply: with the person's greeting for `now`, opening line and sign-off
// (signed `speakerName`) when both the reply and the dictated body are long enough to carry them;
// else the reply as it is.
std::string assemblePersonMessage(const std::string& cleaned, const std::string& body,
                                  const PersonStyleHabits& habits,
                                  const std::optional<std::string>& addressee, WallTime now,
                                  const std::string& speakerName);

// The model call against a timer of `seconds` on `timer`: the first outcome wins (the answer,
// the call's error, or TimedOut), the other side is cancelled (an HTTP transfer is aborted) and
// `done` runs exactly once.
void personDeadlineRace(Executor& timer, double seconds, TimedWork<std::string> operation,
                        Resume<std::string> done);

// What a take's start does for a destination with a person style: when the shared instruction
// slot is empty, builds the instructions the rewrite will use, keeps them in the slot and has the
// model prepare a session with them. Returns the instructions it built.
std::optional<std::string> preparePersonInstructions(const PersonStyle& style,
                                                     const std::string& speakerName, WallTime now,
                                                     OnDeviceStyleModel& model,
                                                     InstructionCache& slot);

} // namespace orv::OnDeviceStyler

namespace orv {

// The person-style rewrite as the Styles settings' "Try it" sheet calls it.
class PersonStyleWriter {
public:
  // `start` is when the user asked, a moment ago: the greeting is for the wall clock's now and
  // the model's time is counted from the call itself. No first name signs with none.
  static void
  write(const std::string& text, const PersonStyle& style,
        const std::optional<std::string>& firstName, TimePoint start,
        std::shared_ptr<OnDeviceStyleModel> model, OnDeviceStyler::PersonDraftDone done,
        OnDeviceStyler::StyleRuntime runtime = OnDeviceStyler::StyleRuntime::standard());
};

} // namespace orv
