/*
 * Rewrites dictated text to suit its destination and checks that the rewrite has not dropped words
 * that matter. style first looks for a person's style for the context; without one,
 * styleWithoutPerson prepares the text, builds a request with styleRequest and passes it to
 * OnDeviceStyler. A draft from the on-device model goes through the guards in afterModel, while
 * cloud drafts and fallbacks skip them. Successful drafts on this second road end in
 * finishCodingDraft, which changes them only for coding tools.
 */
#include "app/dictation/enhancement/VoiceService.h"

#include "app/dictation/coding/CodingPrompt.h"
#include "app/dictation/coding/CodingWindowWords.h"
#include "app/dictation/corrections/SpokenCorrections.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/SourceContextStyle.h"
#include "app/dictation/styler/Style.h"
#include "app/styles/PersonalStyleStore.h"
#include "base/IcuRegex.h"
#include "base/SettingsStore.h"
#include "base/TextFolding.h"
#include "base/UnicodeText.h"

namespace orv {

namespace {

// Applies only when the caller of styleRequest gives no example list of its own.
constexpr int storedExampleCount = 3;

// The kind has three states: empty for a destination without a kind, false for a coding tool, and
// true for the other kind, which still gets the spoken-code rewrite but none of the coding guards
// or finishing.
bool isCodingTool(std::optional<bool> kind) {
  return kind && !*kind;
}

std::string withoutLikeFillers(const std::string& text) {
  return CodingPrompt::likeFillerPattern().replaceAll(text, "");
}

// The negations of the text before the model must all survive the rewrite.
bool keepsNegations(const std::string& modelText, const std::string& before) {
  // Only the counts are compared. With two negations before, a rewrite holding two different ones
  // passes, and a rewrite holding one fails.
  const IcuRegex& negation = CodingPrompt::negationPattern();
  return negation.findAll(modelText).size() >= negation.findAll(before).size();
}

// Every code term of the text before the model is still in the model's text, as a whole word;
// a lower-case term in any case, another term exactly.
bool keepsCodeTerms(const std::string& modelText, const std::string& before,
                    const std::vector<std::string>& windowWords) {
  for (const auto& term : CodingPrompt::codeTerms(before, windowWords)) {
    // So "main" is satisfied by "Main" at the start of a sentence, while "README" is not satisfied
    // by "Readme".
    const bool lowerCase = TextFolding::lowercased(term) == term;
    // The lookarounds refuse a neighbouring letter, digit or underscore, so "id" is not found in
    // "grid" or "user_id". Unlike \b they also work for terms that begin or end with punctuation,
    // and the escape keeps a dot in a term literal.
    auto pattern = IcuRegex::tryCompile("(?<![\\p{L}\\p{N}_])" + IcuRegex::escape(term) +
                                            "(?![\\p{L}\\p{N}_])",
                                        lowerCase ? IcuRegex::caseInsensitive : IcuRegex::none);
    if (!pattern)
      continue;
    bool failed = false;
    bool found = pattern->withStepLimit(IcuRegex::takeTermStepLimit).matchesIn(modelText, &failed);
    // A search that hit the step limit proves nothing, so the term counts as kept; only a
    // completed search without a match rejects the rewrite.
    if (!found && !failed)
      return false;
  }
  return true;
}

// Builds the draft that replaces a rejected one: the text is the given fallback, while the model's
// time and text are carried over from the rejected draft.
VoiceService::Draft fellBack(std::string text, const char* reason,
                             const VoiceService::Draft& model) {
  VoiceService::Draft d;
  d.text = std::move(text);
  d.engine = OnDeviceStyler::Engine::onDevice;
  d.reason = reason;
  d.fellBackToRaw = true;
  d.modelMilliseconds = model.modelMilliseconds;
  d.modelText = model.modelText;
  return d;
}

} // namespace

OnDeviceStyler::Request
VoiceService::styleRequest(const std::string& text, PocketType pocket,
                           const std::optional<NoteSourceContext>& source,
                           const std::optional<std::vector<StyleExample>>& examples) const {
  OnDeviceStyler::Request request;
  // The request holds the text after corrected(), so it can differ from the text the caller passed
  // in. afterModel relies on this and measures lost terms against request.text.
  request.text = corrected(text);
  request.pocket = std::string(rawValue(pocket));
  request.destination = AppStyleGuide::enhanceInstructions(pocket, source, env_.settings);
  if (auto name = env_.settings.string(userNameKey); name && !name->empty())
    request.userName = *name;
  request.vocabulary = terms();
  request.compresses = AppStyleGuide::prefersShortOutput(pocket, source, env_.settings);
  const std::string key = PersonalStyleStore::appKey(source);
  // A missing list means "look up the stored examples", but a list that is present and empty means
  // "use none". styleWithoutPerson always passes a list, so the lookup never happens on that road.
  auto chosen = examples ? *examples : env_.personalStyles.examples(key, storedExampleCount);
  for (auto& e : chosen)
    request.examples.push_back({e.raw, e.styled});
  auto profile = env_.personalStyles.voiceProfileText();
  // An enabled voice profile wins. Otherwise the summary for this app is used, but only if there
  // are examples; with neither, voice keeps its initial value. The cut counts graphemes, so an
  // accented letter or emoji is not split at the limit.
  if (env_.personalStyles.isEnabled() && profile)
    request.voice = UnicodeText::graphemePrefix(*profile, PersonalStyleStore::voiceLength);
  else if (!request.examples.empty())
    request.voice = env_.personalStyles.voiceSummary(key);
  return request;
}

void VoiceService::style(const std::string& text, PocketType pocket,
                         const std::optional<NoteSourceContext>& source,
                         const std::vector<StyleExample>& examples,
                         std::shared_ptr<OnDeviceStyleModel> model, Completion<Draft> done) {
  auto person = personStyleForContext(env_.personStyles, source);
  if (!person)
    return styleWithoutPerson(text, pocket, source, examples, std::move(model), std::move(done));
  // Keeps the service alive until the rewrite answers, since the callback uses its terms.
  auto self = shared_from_this();
  // The same prepared text is sent to the model and later used as the guard's reference, so words
  // the speaker took back are not counted as lost.
  auto input = std::make_shared<const std::string>(corrected(applySpokenSelfCorrections(text)));
  env_.personRewrite(*input, *person, userFirstName(), env_.clock.wallNow(), std::move(model),
                     [self, input, done](Outcome<Draft> r) {
                       // An error has no text to check, and a draft that already fell back has
                       // nothing left to reject.
                       if (!r.ok() || r.value().fellBackToRaw)
                         return done(std::move(r));
                       const Draft& draft = r.value();
                       if (!losesTerm(draft.text, *input, self->terms()))
                         return done(std::move(r));
                       // A lost term is still reported as a success, with the input as its text
                       // and fellBackToRaw set.
                       Draft guarded = fellBack(*input, "person-guard:term-lost", draft);
                       // Overrides the copy made by fellBack, so modelText shows exactly the text
                       // that the guard turned down.
                       guarded.modelText = draft.text;
                       done(Outcome<Draft>::success(std::move(guarded)));
                     });
}

void VoiceService::styleWithoutPerson(const std::string& text, PocketType pocket,
                                      const std::optional<NoteSourceContext>& source,
                                      const std::vector<StyleExample>& examples,
                                      std::shared_ptr<OnDeviceStyleModel> model,
                                      Completion<Draft> done) {
  // Stays empty without a source, and then both the code rewriting below and the coding finish are
  // skipped.
  std::optional<bool> kind;
  if (source)
    kind =
        CodingPrompt::classifyDestination(destinationKey(source->bundleIdentifier, source->host));
  std::string before = applySpokenSelfCorrections(text);
  if (kind) {
    const auto windowWords = env_.windowWords.words();
    before = CodingPrompt::rewriteSpokenCode(before, *kind, windowWords);
    // Only coding tools get vocabulary casing, from the built-in terms and the window's words
    // together, and then the dotted terms, from the window's words alone.
    if (!*kind) {
      auto vocabulary = CodingPrompt::builtInTerms();
      vocabulary.insert(vocabulary.end(), windowWords.begin(), windowWords.end());
      before = CodingPrompt::applyVocabularyCasing(before, vocabulary);
      before = CodingPrompt::applyDottedTerms(before, windowWords);
    }
  }
  // Shared because the callback needs the request after this function has returned.
  auto request = std::make_shared<const OnDeviceStyler::Request>(
      styleRequest(before, pocket, source, examples));
  auto self = shared_from_this();
  // The cloud rewrite is given `before`, not request.text, so it starts from the text without the
  // corrected() pass made in styleRequest.
  OnDeviceStyler::style(
      *request, std::move(model), std::nullopt,
      OnDeviceStyler::CloudRewrite{self, before, pocket, source},
      [self, request, kind, before, done](Outcome<Draft> r) {
        if (!r.ok())
          return done(std::move(r));
        const Draft& draft = r.value();
        if (draft.engine == OnDeviceStyler::Engine::cloud || draft.fellBackToRaw)
          return done(Outcome<Draft>::success(self->finishCodingDraft(draft, kind, before)));
        done(Outcome<Draft>::success(self->afterModel(draft, *request, kind, before)));
      },
      env_.styleRuntime);
}

VoiceService::Draft VoiceService::afterModel(const Draft& draft,
                                             const OnDeviceStyler::Request& request,
                                             std::optional<bool> kind,
                                             const std::string& before) const {
  // Corrections run before the guards, so a misspelling that they repair is not taken for a lost
  // term.
  const std::string modelText = corrected(draft.text);
  // The code guard compares with `before`, the term guard below with request.text, and each falls
  // back to the text it compared with. For a coding tool the end result is the same, as
  // finishCodingDraft rebuilds a fallback from `before`.
  if (isCodingTool(kind) && !(keepsNegations(modelText, before) &&
                              keepsCodeTerms(modelText, before, env_.windowWords.words())))
    return finishCodingDraft(fellBack(before, "guard:code-term-lost", draft), kind, before);
  if (losesTerm(modelText, request.text, request.vocabulary))
    return finishCodingDraft(fellBack(request.text, "guard:term-lost", draft), kind, before);
  Draft accepted = draft;
  accepted.text = modelText;
  accepted.engine = OnDeviceStyler::Engine::onDevice;
  accepted.fellBackToRaw = false;
  return finishCodingDraft(std::move(accepted), kind, before);
}

VoiceService::Draft VoiceService::finishCodingDraft(Draft draft, std::optional<bool> kind,
                                                    const std::string& before) const {
  // Other destinations get the draft untouched, including its fellBackToRaw flag.
  if (!isCodingTool(kind))
    return draft;
  const auto windowWords = env_.windowWords.words();
  if (draft.fellBackToRaw) {
    // No model has cleaned this text, so tidyFillers runs here and not in the other branch.
    // Backticks come last, once the fillers are gone and the sections are shaped.
    draft.text = CodingPrompt::wrapCodeInBackticks(
        CodingPrompt::shapeSections(withoutLikeFillers(CodingPrompt::tidyFillers(before))),
        windowWords);
    // A rejected rewrite ends up as "coding-tidy:guard:code-term-lost"; a fallback without a
    // reason gives "coding-tidy:fallback".
    draft.reason = "coding-tidy:" + draft.reason.value_or("fallback");
  } else {
    draft.text = CodingPrompt::wrapCodeInBackticks(
        CodingPrompt::shapeSections(withoutLikeFillers(draft.text)), windowWords);
  }
  // The tidied text counts as a finished result, so for coding tools a fallback can be recognised
  // only by its reason.
  draft.fellBackToRaw = false;
  return draft;
}

} // namespace orv
