#include "app/dictation/coding/CodingPrompt.h"
#include "app/dictation/coding/CodingVocabularyStore.h"
#include "app/dictation/coding/CodingWindowWords.h"
#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/transcription/TakeVocabulary.h"
#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "base/Crypto.h"
#include "base/MainExecutor.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/workspace/Workspace.h"

#include <algorithm>
#include <memory>

namespace orv {

TakeVocabulary::Harvesting TakeVocabulary::filled(Harvesting h) {
  if (!h.main)
    h.main = &MainExecutor::shared();
  if (!h.store)
    h.store = &CodingVocabularyStore::shared();
  if (!h.windowWords)
    h.windowWords = &CodingWindowWords::shared();
  if (!h.workspace)
    h.workspace = &Workspace::shared();
  if (!h.accessibility)
    h.accessibility = &Accessibility::shared();
  if (!h.isExcluded)
    h.isExcluded = [](const std::optional<std::string>& id) {
      return CorrectionLearningService::isExcluded(id);
    };
  if (!h.codingWords)
    h.codingWords = [main = h.main](std::int32_t pid, WordsReply done) {
      auto client = std::make_shared<GoogleMeetDetectionClient>(*main);
      client->codingWords(pid, [client, done = std::move(done)](std::vector<std::string> words) {
        done(std::move(words));
      });
    };
  return h;
}

void TakeVocabulary::prepare(const std::optional<NoteSourceContext>& source,
                             TakeKeywords& keywords) {
  prepare(source, keywords, Harvesting{});
}

void TakeVocabulary::prepare(const std::optional<NoteSourceContext>& source, TakeKeywords& keywords,
                             Harvesting harvesting) {
  codingHarvestToken_.reset(); // a harvest of an earlier take drops its result
  Harvesting h = filled(std::move(harvesting));
  setWords({});
  h.windowWords->setWords({});
  if (!source || CodingPrompt::classifyDestination(
                     destinationKey(source->bundleIdentifier, source->host)) != false) {
    keywords.setTakeKeywords({});
    return;
  }
  std::vector<std::string> seed = h.store->top(seedLimit);
  std::vector<std::string> merged = CodingWindowWords::mergeWithBuiltInTerms(seed, vocabularyLimit);
  keywords.setTakeKeywords(merged);
  setWords(std::move(merged));

  if (!h.accessibility->isTrusted() || h.isExcluded(source->bundleIdentifier))
    return;
  auto front = h.workspace->frontmostApplication();
  if (!front || front->bundleIdentifier != source->bundleIdentifier)
    return;
  codingHarvestToken_ = Crypto::randomUUID();
  Harvest harvest{*codingHarvestToken_, std::move(seed), &keywords, h};
  const std::int32_t pid = front->processIdentifier;
  life_.post(*h.main, [harvest = std::move(harvest), pid](TakeVocabulary& v) {
    harvest.harvesting.codingWords(
        pid, v.life_.bind([harvest](TakeVocabulary& v, std::vector<std::string> words) {
          v.harvestWindowWords(harvest, words);
        }));
  });
}

void TakeVocabulary::harvestWindowWords(const Harvest& harvest,
                                        const std::vector<std::string>& words) {
  if (codingHarvestToken_ != harvest.token || words.empty())
    return;
  const Harvesting& h = harvest.harvesting;
  h.store->record(words);
  std::vector<std::string> combined = words;
  combined.insert(combined.end(), harvest.seed.begin(), harvest.seed.end());
  std::vector<std::string> merged =
      CodingWindowWords::mergeWithBuiltInTerms(combined, vocabularyLimit);
  std::vector<std::string> window = words;
  for (const auto& id : harvest.seed)
    if (std::find(words.begin(), words.end(), id) == words.end())
      window.push_back(id);
  h.windowWords->setWords(std::move(window));
  harvest.keywords->updateTakeKeywords(merged);
  setWords(std::move(merged));
}

} // namespace orv
