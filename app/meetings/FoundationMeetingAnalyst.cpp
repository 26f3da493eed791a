/*
 * Turns a slice of live transcript into a topic digest, and an outline into a title, by asking a
 * local chat model. For a digest, the slice and known topics become a prompt, a JSON schema goes
 * with it, and the reply text is decoded into GeneratedMeetingSlice and then reshaped into
 * MeetingOnDeviceDigest. Titles need no schema or decoding, so the model's answer goes straight to
 * the caller's callback. The reply handler for a digest captures only that callback, not the
 * analyst.
 */
#include "app/meetings/FoundationMeetingAnalyst.h"

#include "app/meetings/GeneratedMeetingSlice.h"
#include "base/TextJoin.h"
#include "platform/llm/GeneratedSchema.h"
#include "platform/llm/LocalModelClient.h"
#include "platform/llm/LocalModelError.h"

namespace orv {

namespace {

// The digest needs the larger cap because its reply is a whole JSON object, and one cut short
// would not parse. Asking for more fields in the schema uses up the same allowance.
constexpr long digestTokens = 600;
constexpr long titleTokens = 30;

MeetingOnDeviceDigest digestOf(GeneratedMeetingSlice generated) {
  // Filled by position, in a different order from the generated struct: title, summary, actions,
  // decisions. The empty braces keep the actions' place until the loop below fills them.
  MeetingOnDeviceDigest digest{std::move(generated.topicTitle),
                               std::move(generated.summaryLine),
                               {},
                               std::move(generated.decisions)};
  // Task goes first here, while the generated action declares owner first. Both are strings, so
  // swapping them would still compile.
  for (auto& action : generated.actions)
    digest.actions.push_back({std::move(action.task), std::move(action.owner)});
  return digest;
}

} // namespace

// The wording relies on slicePrompt, which supplies the known topics it mentions, so the two need
// to change together.
const std::string FoundationMeetingAnalyst::sliceInstructions =
    "You read a short slice of a live work meeting transcript, one line per utterance as "
    "\"Speaker: words\". Say which topic the slice is about. If it carries on one of the known "
    "topics, return that title exactly. Otherwise give a new title of two to five words naming "
    "the product, project or subject, never a generic word like Meeting or Discussion.\n"
    "Then go through the slice line by line and list every action: each time someone says they "
    "will do something (\"I will\", \"I'll\", \"I'm going to\"), or asks someone to do something "
    "and they agree. One action per person per task. When a speaker says \"I\", the owner is "
    "that speaker's name. List decisions only when something was agreed or settled, giving what "
    "they finally settled on. Read to the last line first: when someone suggests one thing and "
    "the group then agrees to something else (\"let's go with\", \"fair\", \"okay then\"), the "
    "decision is the thing they agreed to, never the first suggestion. Never invent anything "
    "that was not said. Empty lists are fine.";

const std::string FoundationMeetingAnalyst::titleInstructions =
    "You name a work meeting from its topic outline. Reply with a title of two to six words. No "
    "quotes, no date, no full stop.";

FoundationMeetingAnalyst::FoundationMeetingAnalyst(std::shared_ptr<LocalModelClient> model)
    : model(std::move(model)) {}

void FoundationMeetingAnalyst::unavailableReason(Availability done) {
  model->unavailableReason(std::move(done));
}

std::string FoundationMeetingAnalyst::slicePrompt(const std::string& slice,
                                                  const std::vector<std::string>& knownTopics) {
  std::vector<std::string> lines;
  for (const auto& title : knownTopics)
    lines.push_back("- " + title);
  // With the one known title Launch the prompt starts "Known topics:", then "- Launch", a blank
  // line and the slice; with no titles the second line reads "none yet".
  const std::string known = lines.empty() ? "none yet" : TextJoin::joined(lines, "\n");
  return "Known topics:\n" + known + "\n\nTranscript slice:\n" + slice;
}

void FoundationMeetingAnalyst::digestSlice(std::string slice, std::vector<std::string> knownTopics,
                                           Cancellable cancelled,
                                           Answer<MeetingOnDeviceDigest> done) {
  ChatRequest::Schema schema{"GeneratedMeetingSlice", GeneratedMeetingSlice::schema()};
  // Built before the request, because schema is moved into the request below and its contents
  // can't be relied on after that.
  std::string prompt =
      GeneratedSchema::guidedPrompt(slicePrompt(slice, knownTopics), schema.schema);
  model->complete(
      ChatRequest{{}, sliceInstructions, std::move(prompt), digestTokens, std::move(schema)},
      std::move(cancelled), [done = std::move(done)](Outcome<std::string> answer) {
        if (!answer.ok())
          return done(Outcome<MeetingOnDeviceDigest>::failure(answer.error()));
        auto generated = decodeJson<GeneratedMeetingSlice>(answer.value());
        // A reply that arrived but does not decode becomes malformedReply, which keeps it apart
        // from errors of the request itself, passed on above.
        if (!generated)
          return done(Outcome<MeetingOnDeviceDigest>::failure(
              LocalModelError(LocalModelError::Code::malformedReply)));
        done(Outcome<MeetingOnDeviceDigest>::success(digestOf(std::move(*generated))));
      });
}

void FoundationMeetingAnalyst::meetingTitle(std::string outline, Cancellable cancelled,
                                            Answer<std::string> done) {
  // With no schema the reply is plain text, and nothing here trims it or checks its length against
  // the instructions.
  model->complete(ChatRequest{{}, titleInstructions, std::move(outline), titleTokens, std::nullopt},
                  std::move(cancelled), std::move(done));
}

} // namespace orv
