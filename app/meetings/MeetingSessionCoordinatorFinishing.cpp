// The end of a meeting session: backend payloads, on-device digests, review cards and the two
// finishing paths.
#include "app/meetings/MeetingSessionCoordinator.h"

#include "app/meetings/MeetingWirePayload.h"
#include "base/CancellationToken.h"
#include "base/CharacterClass.h"
#include "base/Crypto.h"
#include "base/Graphemes.h"
#include "base/Log.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"
#include "base/TextTrimming.h"
#include "common/MeetingLiveError.h"

#include <algorithm>
#include <variant>

namespace orv {

namespace {

// In the units of segmentCost(): characters of text plus a flat charge per segment. A batch goes
// over it only when its first segment alone does.
constexpr size_t digestCostLimit = 5000;
constexpr size_t localCardLimit = 8;
constexpr size_t meetingTitleLimit = 60;
constexpr size_t digestTitleLimit = 80;
constexpr size_t summaryLineLimit = 6;
constexpr size_t insightTextLimit = 280;
// How long the review cards wait for the catalogue. The request itself is given
// catalogueTimeoutSeconds, so it may still be running when the wait gives up and the cards go on
// without project names.
constexpr double catalogueLimitSeconds = 3;
constexpr double catalogueTimeoutSeconds = 30;
constexpr double questionsLimitSeconds = 8;
constexpr double candidatesLimitSeconds = 3;
constexpr double finaliseLimitSeconds = 18;
constexpr double titleLimitSeconds = 6;
// Shared by all the digests of the finishing loop together, not granted to each one.
constexpr double groupingBudgetSeconds = 10;
// With this much of the budget or less left, the loop starts no further digest.
constexpr double lastDigestMarginSeconds = 0.5;

// White space, line breaks, straight quotes, apostrophes and full stops off both ends.
std::string cleanedTitle(std::string_view text) {
  std::string current(text);
  // One pass is not enough when the two kinds of character are nested. `" Plan "` with its quotes
  // first loses the quotes, then the spaces inside them, and a third pass finds nothing to change.
  // Each pass can only shorten the text, so the loop ends; a title made only of such characters
  // comes out empty, which callers must check for.
  for (;;) {
    std::string next(TextTrim::characters(TextTrimming::trimmed(current), U"\"'."));
    if (next == current)
      return current;
    current = std::move(next);
  }
}

// Eight lowercase characters that end the ids of topics and insights made on the device. The
// prefix the caller adds keeps those ids recognisable.
std::string randomPart() {
  std::string uuid = Crypto::randomUUID();
  uuid.erase(std::remove(uuid.begin(), uuid.end(), '-'), uuid.end());
  return TextFolding::lowercased(uuid.substr(0, 8));
}

// Counts the steps from white space into anything else, so "  ship  it " is 2 and "a - b" is 3.
// Punctuation standing alone counts here, unlike in normalisedKey(), which drops it.
size_t wordCount(std::string_view text) {
  size_t words = 0;
  bool inWord = false;
  for (size_t offset = 0; offset < text.size();) {
    // decode() moves `offset` past the character it reads, which is why the loop header has no
    // increment.
    const bool space = CharacterClass::isWhitespace(CharacterClass::decode(text, offset));
    if (!space && !inWord)
      ++words;
    inWord = !space;
  }
  return words;
}

// The flat 24 makes many short segments fill a batch too: one-character segments cost 25 each, so
// 200 of them reach the limit of 5000.
size_t segmentCost(const MeetingTranscriptSegment& segment) {
  return Graphemes::count(segment.text) + 24;
}

// Forwards an answer from any thread to the session's main executor while it exists.
template <class T>
std::function<void(Outcome<T>)>
onMain(Executor& main, std::weak_ptr<MeetingSessionCoordinator> weak,
       std::function<void(MeetingSessionCoordinator&, Outcome<T>)> then) {
  return WeakOwner<MeetingSessionCoordinator>(std::move(weak)).bindOn(main, std::move(then));
}

} // namespace

// MARK: Backend payloads

std::vector<MeetingWireSegment> MeetingSessionCoordinator::wireSegments() const {
  std::vector<MeetingWireSegment> out;
  // Keeps the model's order, on which wireInsights() relies for the order of its evidence.
  // Segments that are not final never reach the backend.
  for (const auto& segment : model->segments.get())
    if (segment.isFinal)
      out.push_back(MeetingWirePayload::segment(segment, model->speakers.get()));
  return out;
}

std::vector<MeetingWireTopic> MeetingSessionCoordinator::wireTopics() const {
  return MeetingWirePayload::topics(model->activeTopics());
}

std::vector<MeetingWireInsight> MeetingSessionCoordinator::wireInsights() const {
  const auto segments = wireSegments();
  // The segment lookup answers null for every id; the evidence is filled in by the loop below
  // instead.
  auto insights = MeetingWirePayload::insights(
      model->insights.get(), [](const std::string&) { return nullptr; }, model->speakers.get());
  // Evidence in transcript order, each final segment once.
  for (auto& insight : insights) {
    // Going through the segments rather than the ids gives the order and removes repeats: ids s3,
    // s1, s3 yield s1, s3. An id without a final segment adds nothing.
    const std::set<std::string> wanted(insight.evidenceSegmentIDs.begin(),
                                       insight.evidenceSegmentIDs.end());
    for (const auto& segment : segments)
      if (wanted.count(segment.id))
        insight.evidence.push_back(segment);
  }
  return insights;
}

std::vector<MeetingWireSpeaker> MeetingSessionCoordinator::wireSpeakers() const {
  return MeetingWirePayload::speakers(model->speakers.get());
}

MeetingFinaliseRequest MeetingSessionCoordinator::finaliseRequest() const {
  // The later of the last audio heard and the last segment end, counting segments that are not
  // final. The division below drops the fraction, so 61,999 ms is sent as 61 s.
  int64_t endMs = latestAudioMs_;
  for (const auto& segment : model->segments.get())
    endMs = std::max(endMs, segment.endMs);
  return {model->sessionID.get(), model->title.get(), endMs / 1000,  wireSegments(),
          wireTopics(),           wireInsights(),     wireSpeakers()};
}

// MARK: Review cards

MeetingSessionCoordinator::CardDraft
MeetingSessionCoordinator::cardDraft(const MeetingInsight& insight) const {
  auto topic = model->canonicalTopic(insight.topicID);
  if (!topic) {
    auto active = model->activeTopics();
    if (!active.empty())
      topic = active.front();
  }
  CardDraft draft;
  // Card and question ids derive from the insight's id, so building the drafts again gives the
  // same ids.
  draft.id = "card-" + insight.id;
  draft.topicID = topic ? topic->id : "meeting";
  draft.projectGuess = topic ? topic->projectHint : std::nullopt;
  draft.task = insight.text;
  draft.evidenceSegmentIDs = insight.evidenceSegmentIDs;
  draft.questions = {
      {"q-" + insight.id, "Should Claude do this?", false, MeetingAnswer::unanswered}};
  return draft;
}

std::vector<MeetingSessionCoordinator::CardDraft>
MeetingSessionCoordinator::localCardDrafts() const {
  // Used when the backend is absent or gives no questions in time. Actions count whether or not
  // the user has confirmed them; only withdrawn ones are left out. The limit counts cards made,
  // not insights looked at.
  std::vector<CardDraft> drafts;
  for (const auto& insight : model->insights.get()) {
    if (drafts.size() == localCardLimit)
      break;
    if (insight.kind == MeetingInsightKind::action &&
        insight.status != MeetingInsightStatus::withdrawn)
      drafts.push_back(cardDraft(insight));
  }
  return drafts;
}

void MeetingSessionCoordinator::repoCandidates(
    CardDraft draft, MeetingTopic topic,
    std::function<void(std::vector<MeetingRepoCandidate>)> done) {
  // Without a resolver `done` runs before this method returns, so callers must have their own
  // state ready before calling.
  if (!deps.repos) {
    done({});
    return;
  }
  within<std::vector<MeetingRepoCandidate>>(
      candidatesLimitSeconds,
      [repos = deps.repos, guess = draft.projectGuess, topic = std::move(topic)](auto answer) {
        repos->resolve(guess, topic, std::move(answer));
        // This handle is not connected to the lookup: when the limit passes, the wait ends but the
        // lookup is not told to stop. The card then gets an empty list, just as if nothing had
        // matched.
        return Cancellable();
      },
      [done](std::optional<std::vector<MeetingRepoCandidate>> candidates) {
        done(candidates ? std::move(*candidates) : std::vector<MeetingRepoCandidate>());
      });
}

void MeetingSessionCoordinator::buildReviewCards(
    std::function<void(std::vector<MeetingReviewCard>)> done) {
  // The stages run as catalogue, questions, drafts, but are written last first because each one
  // captures the next. Each is bound to the session, so if it goes away midway the chain stops and
  // `done` is not called.
  std::function<void(std::vector<CardDraft>)> withDrafts =
      owner().bind([done](MeetingSessionCoordinator& self, std::vector<CardDraft> drafts) {
        // Both the slots and the count are set up for all drafts before the first lookup starts.
        // Lookups may answer at once or in any order: slot `i` keeps the cards in draft order, and
        // a count raised per lookup could hit zero after the first.
        auto cards = std::make_shared<std::vector<MeetingReviewCard>>(drafts.size());
        auto remaining = std::make_shared<size_t>(drafts.size());
        // With no lookups nothing would ever bring the count to zero, so the empty list is
        // answered here.
        if (drafts.empty()) {
          done({});
          return;
        }
        for (size_t i = 0; i < drafts.size(); ++i) {
          const CardDraft& draft = drafts[i];
          auto topic = self.model->canonicalTopic(draft.topicID);
          // The resolver needs some topic to work from, so one is made from the id and the project
          // guess, for this lookup only.
          if (!topic) {
            topic = MeetingTopic{};
            topic->id = draft.topicID;
            topic->title = draft.projectGuess.value_or("Meeting");
          }
          (*cards)[i] = {draft.id,
                         draft.topicID,
                         draft.projectGuess,
                         draft.task,
                         draft.evidenceSegmentIDs,
                         draft.questions,
                         {},
                         std::nullopt,
                         std::nullopt};
          self.repoCandidates(draft, *topic,
                              [cards, remaining, i, done](std::vector<MeetingRepoCandidate> found) {
                                auto& card = (*cards)[i];
                                // A single candidate is chosen in advance; with none or several
                                // the choice stays open for the user. The size is read before the
                                // list is moved into the card below.
                                if (found.size() == 1)
                                  card.chosenRepoPath = found.front().path;
                                card.repoCandidates = std::move(found);
                                // The last lookup to answer hands over the cards. The plain
                                // counter needs no lock because the answers arrive on the main
                                // executor.
                                if (--*remaining == 0)
                                  done(std::move(*cards));
                              });
        }
      });
  std::function<void(std::vector<std::string>)> ask = owner().bind(
      [withDrafts](MeetingSessionCoordinator& self, std::vector<std::string> knownProjects) {
        if (!self.deps.analysis) {
          withDrafts(self.localCardDrafts());
          return;
        }
        MeetingQuestionsRequest request{self.model->sessionID.get(), self.wireTopics(),
                                        self.wireInsights(), std::move(knownProjects)};
        self.within<MeetingQuestionsResponse>(
            questionsLimitSeconds,
            [analysis = self.deps.analysis, request = std::move(request)](auto answer) {
              return analysis->questions(request, std::move(answer));
            },
            self.owner().bind([withDrafts](MeetingSessionCoordinator& self,
                                           std::optional<MeetingQuestionsResponse> response) {
              // Only a failure or a timeout falls back to local drafts. A response with no cards
              // is taken at its word and leads to an empty review.
              if (!response) {
                withDrafts(self.localCardDrafts());
                return;
              }
              std::vector<CardDraft> drafts;
              std::set<std::string> taken;
              for (const auto& card : response->cards) {
                // For a repeated card id the first card wins, so that answers and repository
                // choices, which are addressed by card id, have one target.
                if (!taken.insert(card.id).second)
                  continue;
                CardDraft draft{
                    card.id, card.topicID, card.projectGuess, card.task, card.evidenceSegmentIDs,
                    {}};
                for (const auto& q : card.questions)
                  draft.questions.push_back(
                      {q.id, q.text, q.isExternalEffect, MeetingAnswer::unanswered});
                drafts.push_back(std::move(draft));
              }
              withDrafts(std::move(drafts));
            }));
      });
  if (!deps.repos) {
    ask({});
    return;
  }
  within<std::vector<MeetingRepoCandidate>>(
      catalogueLimitSeconds,
      [repos = deps.repos](auto answer) {
        // An empty handle is returned here too, so the three-second limit ends the waiting and not
        // the fetch.
        repos->fetchRepoCatalogue({}, catalogueTimeoutSeconds, std::move(answer));
        return Cancellable();
      },
      [ask](std::optional<std::vector<MeetingRepoCandidate>> catalogue) {
        // The set sorts the names and removes repeats. After a timeout it is empty and the
        // questions are asked all the same.
        std::set<std::string> names;
        if (catalogue)
          for (const auto& entry : *catalogue)
            names.insert(entry.name);
        ask({names.begin(), names.end()});
      });
}

// MARK: On-device digests

std::optional<MeetingSessionCoordinator::Batch>
MeetingSessionCoordinator::nextDigestBatch(bool force) const {
  // Takes undigested final segments, oldest first, until the next would pass the limit. Costs of
  // 3000, 1800 and 500 give a batch of the first two (4800), and the third waits for the next
  // batch. The first segment is taken whatever it costs, as otherwise an oversized one would block
  // all that follow.
  Batch batch;
  size_t cost = 0;
  for (const auto& segment : model->segments.get()) {
    if (!segment.isFinal || digestedSegmentIDs_.count(segment.id) ||
        TextTrimming::isBlank(segment.text))
      continue;
    const size_t next = cost + segmentCost(segment);
    if (!batch.empty() && next > digestCostLimit)
      break;
    cost = next;
    batch.push_back(segment);
  }
  if (batch.empty())
    return std::nullopt;
  // The finishing loop wants every remaining segment, however few, so it skips the tests of
  // whether a digest is worthwhile yet.
  if (force)
    return batch;
  size_t words = 0;
  for (const auto& segment : batch)
    words += wordCount(segment.text);
  // Time from the start of the first to the end of the last segment, pauses included.
  const int64_t span = batch.back().endMs - batch.front().startMs;
  // 400 words or a cost of 4000 is enough at any time. Otherwise 25 words spread over 90 s will
  // do. 60 words are enough at once for the first digest, but later need 120 s since the previous
  // one began: 60 words spoken in 20 s pass on the first occasion and wait on the second.
  bool worth = words >= 400 || cost >= 4000;
  if (!lastDigestAt_)
    worth = worth || (words >= 25 && (span >= 90'000 || words >= 60));
  else
    worth = worth || (words >= 25 && span >= 90'000) ||
            (words >= 60 && deps.now->wallNow() - *lastDigestAt_ >= seconds(120));
  return worth ? std::optional(std::move(batch)) : std::nullopt;
}

// Sends one batch to the analyst and applies the result. A failed batch may be split in two once,
// and `done` runs after the last part. Failures are logged rather than reported, so the caller
// learns only that the work is over.
void MeetingSessionCoordinator::digest(Batch batch, bool allowSplit, Cancellable cancelled,
                                       Done done) {
  if (!deps.onDevice || batch.empty()) {
    done();
    return;
  }
  // Marked before the call, not after it, so that nextDigestBatch() cannot offer the same segments
  // again while the analyst is still working. After a failure that is not a cancellation they stay
  // marked.
  for (const auto& segment : batch)
    digestedSegmentIDs_.insert(segment.id);
  lastDigestAt_ = deps.now->wallNow();
  std::string slice;
  for (const auto& segment : batch) {
    std::string label = "Speaker";
    if (auto speaker = model->speaker(segment.speakerID))
      label = MeetingWirePayload::label(*speaker);
    if (!slice.empty())
      slice += "\n";
    slice += label + ": " + segment.text;
  }
  // A digest that answers with one of these titles is added to that topic by
  // applyOnDeviceDigest(); a title that matches none creates a new topic.
  std::vector<std::string> known;
  for (const auto& topic : model->activeTopics())
    known.push_back(topic.title);
  deps.onDevice->digestSlice(
      std::move(slice), std::move(known), cancelled,
      onMain<MeetingOnDeviceDigest>(
          *deps.sleep, weak_from_this(),
          [batch, allowSplit, cancelled, done](MeetingSessionCoordinator& self,
                                               Outcome<MeetingOnDeviceDigest> outcome) {
            if (outcome.ok()) {
              self.applyOnDeviceDigest(outcome.value(), batch);
              done();
              return;
            }
            // Cancelling says nothing about the content, so the segments are released and can be
            // offered again later.
            if (cancelled.isCancelled() || outcome.failedWith<CancellationError>()) {
              for (const auto& segment : batch)
                self.digestedSegmentIDs_.erase(segment.id);
              done();
              return;
            }
            self.logFailure(outcome.error());
            if (!allowSplit || batch.size() < 2) {
              done();
              return;
            }
            // Five segments split into two and three. The second half starts only once the first
            // is over, whether that succeeded or failed, and both run with splitting off, so a
            // batch costs at most three calls to the analyst.
            const auto half = batch.begin() + std::ptrdiff_t(batch.size() / 2);
            Batch second(half, batch.end());
            self.digest(Batch(batch.begin(), half), false, cancelled,
                        self.owner().bind([second, cancelled, done](MeetingSessionCoordinator& s) {
                          s.digest(second, false, cancelled, done);
                        }));
          }));
}

std::string MeetingSessionCoordinator::titleSource() const {
  // Up to eight active topics with the last two lines of their summaries, then up to six actions,
  // cut to 2000 characters. The text is empty when there are neither topics nor actions, and
  // finishOnDevice() then asks for no title.
  std::vector<std::string> lines;
  auto topics = model->activeTopics();
  for (size_t i = 0; i < topics.size() && i < 8; ++i) {
    const auto& summary = topics[i].summary;
    std::string tail;
    // Five lines start at index 3, a single line at 0. The size test matters because the
    // subtraction is unsigned and would wrap round for short summaries.
    for (size_t s = summary.size() > 2 ? summary.size() - 2 : 0; s < summary.size(); ++s)
      tail += (tail.empty() ? "" : " ") + summary[s];
    lines.push_back("- " + topics[i].title + ": " + tail);
  }
  size_t actions = 0;
  for (const auto& insight : model->insights.get())
    if (actions < 6 && insight.kind == MeetingInsightKind::action &&
        insight.status != MeetingInsightStatus::withdrawn) {
      lines.push_back("- Action: " + insight.text);
      ++actions;
    }
  std::string text;
  for (const auto& line : lines)
    text += (text.empty() ? "" : "\n") + line;
  return std::string(Graphemes::prefix(text, 2000));
}

std::string MeetingSessionCoordinator::normalisedKey(std::string_view text) {
  // The form in which titles, aliases and insight texts are compared: lowercase words joined by
  // single spaces. "Ship v2.1, today!" becomes "ship v2 1 today". Text without letters or digits
  // gives an empty key.
  const std::string lower = TextFolding::lowercased(text);
  std::string key;
  std::string word;
  auto flush = [&] {
    if (word.empty())
      return;
    key += (key.empty() ? "" : " ") + word;
    word.clear();
  };
  for (size_t offset = 0; offset < lower.size();) {
    // The start of the character is kept because decode() moves `offset` on; copying the bytes
    // between the two keeps a multi-byte character whole.
    const size_t at = offset;
    if (CharacterClass::isAlphanumeric(CharacterClass::decode(lower, offset)))
      word.append(lower, at, offset - at);
    else
      flush();
  }
  flush();
  return key;
}

std::vector<std::string>
MeetingSessionCoordinator::evidenceSegmentIDs(const std::string& text, const Batch& segments,
                                              const std::string& fallback) {
  // Relies on the single spaces that normalisedKey() puts between words. The set makes a word
  // count once however often it is said.
  auto words = [](const std::string& key) {
    std::set<std::string> out;
    size_t start = 0;
    while (start < key.size()) {
      size_t end = key.find(' ', start);
      if (end == std::string::npos)
        end = key.size();
      out.insert(key.substr(start, end - start));
      start = end + 1;
    }
    return out;
  };
  // Words of one or two characters are ignored, since they would match almost any segment.
  std::set<std::string> keyWords;
  for (const auto& word : words(normalisedKey(text)))
    if (Graphemes::count(word) >= 3)
      keyWords.insert(word);
  std::vector<std::pair<size_t, const MeetingTranscriptSegment*>> scored;
  for (const auto& segment : segments) {
    size_t score = 0;
    for (const auto& word : words(normalisedKey(segment.text)))
      score += keyWords.count(word);
    if (score > 0)
      scored.emplace_back(score, &segment);
  }
  // Stable, so segments with equal scores stay in transcript order and the earlier one is cited
  // first.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> ids;
  for (size_t i = 0; i < scored.size() && i < 2; ++i)
    ids.push_back(scored[i].second->id);
  // No shared word at all still gives one id, so an insight made on the device always has
  // evidence.
  if (ids.empty())
    ids.push_back(fallback);
  return ids;
}

// Turns one digest into a topic change and a set of new insights. The topic goes first because the
// insights refer to it; each part is applied on its own, so a rejected topic change does not cost
// the insights.
void MeetingSessionCoordinator::applyOnDeviceDigest(const MeetingOnDeviceDigest& digest,
                                                    const Batch& batch) {
  // An answer can arrive after its time limit, when the review has already begun. It is dropped
  // here so that topics and insights do not change under the user.
  const auto phase = model->phase.get();
  if (phase != MeetingSessionPhase::recording && phase != MeetingSessionPhase::finalising)
    return;
  // The transcript may have changed while the analyst worked, so only segments of the batch that
  // are still final are used. If none is left, the whole digest is dropped.
  std::set<std::string> finals;
  for (const auto& segment : model->segments.get())
    if (segment.isFinal)
      finals.insert(segment.id);
  Batch kept;
  for (const auto& segment : batch)
    if (finals.count(segment.id))
      kept.push_back(segment);
  if (kept.empty())
    return;
  const std::string fallback = kept.back().id;

  std::string title = cleanedTitle(digest.topicTitle);
  title = title.empty() ? "General" : std::string(Graphemes::prefix(title, digestTitleLimit));
  const std::string summaryLine = TextTrimming::trimmed(digest.summaryLine);
  const std::string titleKey = normalisedKey(title);
  // The first active topic whose title or alias has the same key is reused, so "Billing page."
  // joins an existing "billing page" instead of creating a second topic.
  std::optional<MeetingTopic> found;
  for (const auto& topic : model->activeTopics()) {
    bool matches = normalisedKey(topic.title) == titleKey;
    for (const auto& alias : topic.aliases)
      matches = matches || normalisedKey(alias) == titleKey;
    if (matches) {
      found = topic;
      break;
    }
  }
  std::vector<MeetingTopicOp> topicOps;
  std::string topicID;
  if (found) {
    topicID = found->id;
    const auto& summary = found->summary;
    if (!summaryLine.empty() &&
        std::find(summary.begin(), summary.end(), summaryLine) == summary.end()) {
      std::vector<std::string> lines = summary;
      lines.push_back(summaryLine);
      // The newest six lines stay: with seven, the oldest one goes. The update carries the whole
      // resulting list, not just the added line.
      if (lines.size() > summaryLineLimit)
        lines.erase(lines.begin(), lines.end() - std::ptrdiff_t(summaryLineLimit));
      MeetingTopicOp update;
      update.type = MeetingTopicOp::OpType::updateTopic;
      update.topicID = topicID;
      update.summary = std::move(lines);
      topicOps.push_back(std::move(update));
    }
  } else {
    topicID = "topic-od-" + randomPart();
    MeetingTopicOp create;
    create.type = MeetingTopicOp::OpType::createTopic;
    create.topicID = topicID;
    create.title = title;
    create.summary =
        summaryLine.empty() ? std::vector<std::string>() : std::vector<std::string>{summaryLine};
    topicOps.push_back(std::move(create));
  }
  // Placed after the create operation, so that a new topic is introduced before segments are
  // assigned to it.
  MeetingTopicOp assign;
  assign.type = MeetingTopicOp::OpType::assignSegments;
  assign.topicID = topicID;
  assign.segmentIDs = std::vector<std::string>();
  for (const auto& segment : kept)
    assign.segmentIDs->push_back(segment.id);
  topicOps.push_back(std::move(assign));
  try {
    // The revision is read at the moment of the call, not when the digest was requested, so
    // changes made in the meantime do not make this one stale.
    applyTopicOps(topicStore_.revision, topicOps);
  } catch (...) {
    logFailure(std::current_exception());
  }

  // Includes insights of every status, so one that was withdrawn is not proposed again when the
  // analyst repeats it.
  std::set<std::string> keys;
  for (const auto& insight : model->insights.get())
    keys.insert(normalisedKey(insight.text));
  struct Candidate {
    MeetingInsightKind kind;
    std::string text;
    std::optional<std::string> owner;
  };
  std::vector<Candidate> candidates;
  // Actions go before decisions, so a text reported as both is kept as an action.
  for (const auto& action : digest.actions)
    candidates.push_back({MeetingInsightKind::action, action.text, action.owner});
  for (const auto& decision : digest.decisions)
    candidates.push_back({MeetingInsightKind::decision, decision, std::nullopt});
  // Looked up again because the change above may have been rejected; the insights are then stored
  // without a topic rather than with an id that leads nowhere.
  const auto topic = model->canonicalTopic(topicID);
  std::vector<MeetingInsightOp> insightOps;
  for (const auto& candidate : candidates) {
    const std::string text(
        Graphemes::prefix(TextTrimming::trimmed(candidate.text), insightTextLimit));
    const std::string key = normalisedKey(text);
    // The insert both tests and records the key, which also catches repeats within this digest.
    // Text without letters or digits has an empty key and is skipped.
    if (key.empty() || !keys.insert(key).second)
      continue;
    std::optional<std::string> owner;
    if (candidate.owner && !TextTrimming::isBlank(*candidate.owner))
      owner = TextTrimming::trimmed(*candidate.owner);
    MeetingWireInsight insight;
    insight.id = "od-" + randomPart();
    insight.kind = candidate.kind;
    insight.topicID = topic ? std::optional(topicID) : std::nullopt;
    insight.text = text;
    insight.owner = owner;
    insight.status = MeetingInsightStatus::proposed;
    insight.evidenceSegmentIDs = evidenceSegmentIDs(text, kept, fallback);
    MeetingInsightOp op;
    op.type = MeetingInsightOp::OpType::upsert;
    op.insight = std::move(insight);
    insightOps.push_back(std::move(op));
  }
  if (!insightOps.empty())
    try {
      applyInsightOps(insightStore_.revision, insightOps);
    } catch (...) {
      logFailure(std::current_exception());
    }
  scheduleSave();
}

// MARK: Finishing

void MeetingSessionCoordinator::applyTitleFallback() {
  // Both finishing paths call this after trying for a title of their own, so it fills a gap and
  // never replaces a title that is there.
  const auto& title = model->title.get();
  if (title && !title->empty())
    return;
  const auto& calendar = model->calendar.get();
  model->title.set(calendar ? calendar->title : std::string("Meeting"));
}

void MeetingSessionCoordinator::finalStep(Done done) {
  // Progress and text are set before the phase, so whoever reacts to awaitingReview already sees
  // the final values, and the save made by setPhase() comes after them. The backend status must be
  // settled before this call because it picks the text.
  model->finalisingProgress.set(1.0);
  model->finalisingStep.set(model->backendStatus.get() == MeetingBackendStatus::offline
                                ? "Transcript saved. Meeting analysis is unavailable."
                                : "Ready to review");
  setPhase(MeetingSessionPhase::awaitingReview);
  if (done)
    done();
}

void MeetingSessionCoordinator::digestOnDeviceLoop(TimePoint deadline, Done done) {
  // Forces out one batch after another until nothing is left or the shared deadline is too near.
  // Each round gets all the time that remains, so one slow digest can use up the budget.
  auto batch = nextDigestBatch(true);
  const Duration remaining = deadline - deps.now->now();
  if (!batch || remaining <= seconds(lastDigestMarginSeconds)) {
    done();
    return;
  }
  within<std::monostate>(
      toSeconds(remaining),
      [life = owner(), batch = *batch](auto answer) {
        // The digest and the time limit share this handle: when the limit passes, the digest sees
        // itself cancelled.
        Cancellable cancelled;
        auto digested = [answer] { answer(Outcome<std::monostate>::success({})); };
        // If the session is already gone, the step is answered at once instead of leaving the wait
        // to run into its limit.
        life.bindOrElse(
            [&](MeetingSessionCoordinator& self) {
              self.digest(batch, false, cancelled, digested);
            },
            digested)();
        return cancelled;
      },
      owner().bind([batch = *batch, deadline, done](MeetingSessionCoordinator& self,
                                                    std::optional<std::monostate>) {
        // A cancelled digest releases its segments. Marking them again here makes each round move
        // on; otherwise the next one would force out the same batch.
        for (const auto& segment : batch)
          self.digestedSegmentIDs_.insert(segment.id);
        self.digestOnDeviceLoop(deadline, done);
      }));
}

void MeetingSessionCoordinator::finishOnDevice(Done done) {
  model->finalisingProgress.set(0.4);
  model->finalisingStep.set("Grouping topics");
  const TimePoint deadline = deps.now->now() + seconds(groupingBudgetSeconds);
  digestOnDeviceLoop(deadline, owner().bind([done](MeetingSessionCoordinator& self) {
    self.model->finalisingProgress.set(0.6);
    self.model->finalisingStep.set("Pulling out actions");
    // Read only after the grouping, so the topics from the last digests are included.
    const std::string text = self.titleSource();
    // Joins two pieces of work that overlap: the title request and the review cards. `done` starts
    // as true to stand for "no title requested"; `waiter` is set only if the cards are ready
    // first.
    struct TitleTask {
      bool done = true;
      std::optional<std::string> title;
      Done waiter;
    };
    auto titleTask = std::make_shared<TitleTask>();
    const auto& calendar = self.model->calendar.get();
    // A calendar title makes the request unnecessary, since applyTitleFallback() will use it.
    const bool calendarTitled = calendar && !TextTrimming::isBlank(calendar->title);
    if (!calendarTitled && !text.empty() && self.deps.onDevice) {
      titleTask->done = false;
      self.within<std::string>(
          titleLimitSeconds,
          [analyst = self.deps.onDevice, text](auto answer) {
            Cancellable cancelled;
            analyst->meetingTitle(text, cancelled, std::move(answer));
            return cancelled;
          },
          [titleTask](std::optional<std::string> title) {
            // The title is stored before the waiter runs, because the waiter reads it. Taking the
            // waiter out also breaks a cycle: it holds `titleTask`, which holds it.
            titleTask->title = std::move(title);
            titleTask->done = true;
            if (auto waiter = std::exchange(titleTask->waiter, nullptr))
              waiter();
          });
    }
    self.model->finalisingProgress.set(0.7);
    self.model->finalisingStep.set("Writing prompts for Claude");
    self.buildReviewCards(self.owner().bind(
        [titleTask, done](MeetingSessionCoordinator& self, std::vector<MeetingReviewCard> cards) {
          self.model->reviewCards.set(std::move(cards));
          std::function<void()> finish =
              self.owner().bind([titleTask, done](MeetingSessionCoordinator& self) {
                if (titleTask->title) {
                  const std::string title = cleanedTitle(*titleTask->title);
                  if (!title.empty())
                    self.model->title.set(std::string(Graphemes::prefix(title, meetingTitleLimit)));
                }
                self.applyTitleFallback();
                // Set before finalStep(), which would otherwise report the analysis as unavailable
                // if the status were still offline.
                self.model->backendStatus.set(MeetingBackendStatus::live);
                self.finalStep(done);
              });
          // Whichever of the two ends last runs `finish`. Both arrive on the main executor, so the
          // title cannot slip in between this test and setting the waiter.
          if (titleTask->done)
            finish();
          else
            titleTask->waiter = finish;
        }));
  }));
}

void MeetingSessionCoordinator::finishWithBackend(Done done) {
  model->finalisingProgress.set(0.4);
  model->finalisingStep.set("Grouping topics");
  // Takes the answer, or nothing after a failure, a timeout or without a client, so all these
  // cases share one path to the review.
  std::function<void(std::optional<MeetingFinaliseResponse>)> afterFinalise = owner().bind(
      [done](MeetingSessionCoordinator& self, std::optional<MeetingFinaliseResponse> answer) {
        auto& model = *self.model;
        if (answer) {
          const std::string title = TextTrimming::trimmed(answer->title);
          if (!title.empty())
            model.title.set(title);
          // Topics and insights are applied separately, so a rejected topic list is logged and the
          // insights still get their chance.
          try {
            self.applyTopicOps(self.topicStore_.revision, answer->topicOps);
          } catch (...) {
            self.logFailure(std::current_exception());
          }
          model.finalisingProgress.set(0.6);
          model.finalisingStep.set("Pulling out actions");
          try {
            self.applyInsightOps(self.insightStore_.revision, answer->insightOps);
          } catch (...) {
            self.logFailure(std::current_exception());
          }
          model.backendStatus.set(MeetingBackendStatus::live);
        } else {
          // Without an answer the session counts as offline only if the live analysis left nothing
          // either. One topic or insight from the recording is enough to go on and build cards.
          const bool nothing = model.activeTopics().empty() && model.insights.get().empty();
          model.backendStatus.set(nothing ? MeetingBackendStatus::offline
                                          : MeetingBackendStatus::live);
          model.finalisingProgress.set(0.6);
          model.finalisingStep.set("Pulling out actions");
        }
        self.applyTitleFallback();
        model.finalisingProgress.set(0.7);
        model.finalisingStep.set("Writing prompts for Claude");
        // There is nothing to make cards from, so the questions request and its wait are skipped.
        if (model.backendStatus.get() == MeetingBackendStatus::offline) {
          model.reviewCards.set({});
          self.finalStep(done);
          return;
        }
        self.buildReviewCards(self.owner().bind(
            [done](MeetingSessionCoordinator& self, std::vector<MeetingReviewCard> cards) {
              self.model->reviewCards.set(std::move(cards));
              self.finalStep(done);
            }));
      });
  if (!deps.analysis) {
    afterFinalise(std::nullopt);
    return;
  }
  within<MeetingFinaliseResponse>(
      finaliseLimitSeconds,
      [analysis = deps.analysis, request = finaliseRequest()](auto answer) {
        return analysis->finalise(request, std::move(answer));
      },
      afterFinalise);
}

} // namespace orv
