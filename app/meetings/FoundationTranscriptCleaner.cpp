/*
 * Asks a local chat model to analyse one slice of a call transcript, and to merge the overviews of
 * several slices into one summary. An analysis goes out with a JSON schema and comes back as text,
 * which is decoded into GeneratedTranscriptCleanup and then copied field by field into
 * MeetingChunkAnalysis. Joining is plain text in both directions. Callers who need to know first
 * whether the model is ready start with makeIfAvailable, which hands them a cleaner or a null
 * pointer.
 */
#include "app/meetings/FoundationTranscriptCleaner.h"

#include "app/meetings/GeneratedTranscriptCleanup.h"
#include "base/TextJoin.h"
#include "platform/llm/GeneratedSchema.h"
#include "platform/llm/LocalModelClient.h"
#include "platform/llm/LocalModelError.h"

namespace orv {

namespace {

// An analysis fills six fields, three of them lists of objects, so it gets far more room than a
// joined summary of a few sentences.
constexpr long analysisTokens = 900;
constexpr long joinTokens = 200;

MeetingChunkAnalysis analysisOf(GeneratedTranscriptCleanup generated) {
  MeetingChunkAnalysis analysis;
  // The braces fill each entry by position, and both members are strings, so the order wrong then
  // right has to be kept by hand.
  for (auto& fix : generated.fixes)
    analysis.fixes.push_back({std::move(fix.wrong), std::move(fix.right)});
  for (auto& name : generated.names)
    analysis.names.push_back({std::move(name.speaker), std::move(name.name)});
  analysis.overview = std::move(generated.overview);
  analysis.keyPoints = std::move(generated.keyPoints);
  analysis.decisions = std::move(generated.decisions);
  // Unlike the two loops above, this one reverses the generated order: task is passed first, then
  // owner. An owner left empty by the model is passed on empty.
  for (auto& action : generated.actions)
    analysis.actions.push_back({std::move(action.task), std::move(action.owner)});
  return analysis;
}

} // namespace

// The numbered parts use the same names as the keys in GeneratedTranscriptCleanup::schema(), so
// renaming a field means changing both. The rules for names depend on the transcript lines
// carrying the labels You and Them.
const std::string FoundationTranscriptCleaner::cleanupInstructions =
    "You tidy a transcript of a work call that a speech engine wrote down. Each line looks like "
    "\"[mm:ss] mark Speaker: words\". \"You\" is the person at this computer. \"Them\" is everyone "
    "on "
    "the other side.\n"
    "1. fixes: list words or short phrases that are clearly a speech-recognition mistake, with "
    "what was obviously meant (\"Tavis\" for \"Tavish\", \"super base\" for \"Supabase\", \"for "
    "sale\" for \"four sale\" only if the sense demands it). Copy the wrong text exactly as it "
    "appears. Change the wording only; never change what anyone meant. Leave anything you are "
    "unsure about alone. Empty is fine.\n"
    "2. names: only when someone is called by name or introduces themselves. People address "
    "each other (\"Thanks Kelly\", \"Hey Tavish\"). If the other side says a name to the person "
    "at this computer, that name belongs to \"You\". If someone at this computer says a name to "
    "the other "
    "side, that name belongs to \"Them\". Never name someone only talked about in the third "
    "person. Never guess.\n"
    "3. overview, keyPoints, decisions, actions: a plain summary of this part of the call. One "
    "or two sentences for the overview. Actions are things someone said they will do, with who. "
    "Never invent anything that was not said.";

const std::string FoundationTranscriptCleaner::joinInstructions =
    "You join summaries of consecutive parts of one call into a single summary of two to four "
    "plain sentences. Never add anything new.";

FoundationTranscriptCleaner::FoundationTranscriptCleaner(std::shared_ptr<LocalModelClient> model)
    : model(std::move(model)) {}

void FoundationTranscriptCleaner::makeIfAvailable(std::shared_ptr<LocalModelClient> model,
                                                  Made done) {
  // The callback holds its own shared pointer to the model, so the model is still there to build
  // the cleaner with, even if the caller has let go of its own.
  model->unavailableReason([model, done = std::move(done)](auto unavailableReason) {
    // The reason is dropped: the caller learns from the null pointer only that there is no
    // cleaner.
    if (unavailableReason)
      return done(nullptr);
    done(std::make_shared<FoundationTranscriptCleaner>(model));
  });
}

std::string
FoundationTranscriptCleaner::analysisPrompt(const std::string& slice,
                                            const std::vector<std::string>& inviteNames) {
  std::string prompt;
  // Without invite names the whole line is left out, rather than sent with an empty list. With Ann
  // and Bo it reads "Names on the call invite: Ann, Bo." followed by a blank line.
  if (!inviteNames.empty())
    prompt = "Names on the call invite: " + TextJoin::joined(inviteNames, ", ") + ".\n\n";
  return prompt + "Transcript:\n" + slice;
}

void FoundationTranscriptCleaner::analyse(std::string slice, std::vector<std::string> inviteNames,
                                          Cancellable cancelled,
                                          Answer<MeetingChunkAnalysis> done) {
  ChatRequest::Schema schema{std::string(GeneratedTranscriptCleanup::jsonTypeName),
                             GeneratedTranscriptCleanup::schema()};
  // The schema is read here and moved into the request below, so this step has to come first.
  std::string prompt =
      GeneratedSchema::guidedPrompt(analysisPrompt(slice, inviteNames), schema.schema);
  model->complete(
      ChatRequest{
          {}, cleanupInstructions, std::move(prompt), analysisTokens, std::move(schema), {}},
      std::move(cancelled), [done = std::move(done)](Outcome<std::string> answer) {
        if (!answer.ok())
          return done(Outcome<MeetingChunkAnalysis>::failure(answer.error()));
        auto generated = decodeJson<GeneratedTranscriptCleanup>(answer.value());
        // Text that does not decode as the expected object fails the whole slice; no partial
        // analysis is delivered.
        if (!generated)
          return done(Outcome<MeetingChunkAnalysis>::failure(
              LocalModelError(LocalModelError::Code::malformedReply)));
        done(Outcome<MeetingChunkAnalysis>::success(analysisOf(std::move(*generated))));
      });
}

void FoundationTranscriptCleaner::joinSummaries(std::vector<std::string> overviews,
                                                Cancellable cancelled, Answer<std::string> done) {
  // The overviews are sent one per line in the order given, and the instructions call them
  // consecutive parts, so the caller has to pass them in call order. An empty list still makes a
  // request, with an empty prompt.
  model->complete(
      ChatRequest{
          {}, joinInstructions, TextJoin::joined(overviews, "\n"), joinTokens, std::nullopt, {}},
      std::move(cancelled), std::move(done));
}

} // namespace orv
