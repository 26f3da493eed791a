/*
 * Picks the few catalogue entries that best match a spoken project. resolve() fetches the
 * catalogue through the job client and hands the decoded list to rank(), which needs no client and
 * keeps no state. Names are compared in two forms: squashed into one string for exact matches, and
 * split into word sets for partial ones. Fetch and decoding failures reach the caller through the
 * same callback as results.
 */
#include "app/meetings/MeetingRepoResolver.h"

#include "app/meetings/MeetingAgentJobClient.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/Utf8.h"
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingRepoCatalogueRequest.h"
#include "common/ProjectNameWords.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace orv {

namespace {

using RepoList = std::vector<MeetingRepoCandidate>;

const std::set<std::string> appsOrSitesWords{"app", "apps", "site", "sites", "website", "websites"};

std::string joined(const std::vector<std::string>& pieces) {
  std::string out;
  for (const auto& piece : pieces) {
    if (!out.empty())
      out += ' ';
    out += piece;
  }
  return out;
}

// Canonical composition, so that equal paths spelt differently compare equal.
std::string canonical(const std::string& text) {
  // If the normaliser is unavailable or fails, the text is compared as it stands; only the
  // tie-break in ranksBefore() depends on this.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status))
    return text;
  icu::UnicodeString normal = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status))
    return text;
  std::string out;
  return normal.toUTF8String(out);
}

// Higher score first, then the shorter path in visible characters, then the path text, so that the
// order does not hang on the catalogue's.
bool ranksBefore(const MeetingRepoCandidate& a, const MeetingRepoCandidate& b) {
  if (a.score != b.score)
    return a.score > b.score;
  size_t la = Graphemes::count(a.path), lb = Graphemes::count(b.path);
  if (la != lb)
    return la < lb;
  return canonical(a.path) < canonical(b.path); // UTF-8 byte order is code point order
}

} // namespace

MeetingRepoResolver::MeetingRepoResolver(MeetingAgentJobClient& client) : client_(client) {}

// Makes "Voice-Notes", "voice notes" and "VoiceNotes" all "voicenotes".
std::string MeetingRepoResolver::squashedName(std::string_view text) {
  std::string out;
  Utf8::forEach(TextFolding::lowercased(text), [&](char32_t c) {
    if (c != U'-' && !CharacterClass::isWhitespace(c))
      Utf8::append(out, c);
  });
  return out;
}

std::set<std::string> MeetingRepoResolver::projectTokens(std::string_view text) {
  std::set<std::string> out;
  // Lower-casing follows the split, because the split needs the case changes as word boundaries.
  for (const auto& word : ProjectNameWords::split(text))
    out.insert(TextFolding::lowercased(word));
  return out;
}

RepoList MeetingRepoResolver::rank(const std::optional<std::string>& projectGuess,
                                   const MeetingTopic& topic, const RepoList& catalogue) {
  std::set<std::string> hints;
  for (const auto& hint : {projectGuess, topic.projectHint})
    if (hint) {
      // A hint of only hyphens or spaces squashes to nothing and is dropped; kept, it would match
      // exactly any name that squashes to nothing too.
      std::string squashed = squashedName(*hint);
      if (!squashed.empty())
        hints.insert(std::move(squashed));
    }
  std::string topicText = topic.title;
  if (!topic.aliases.empty())
    topicText += ' ' + joined(topic.aliases);
  if (topic.projectHint)
    topicText += ' ' + *topic.projectHint;
  // The project guess is left out here: it counts only for exact matches, while the topic's own
  // hint counts for both.
  const std::set<std::string> topicWords = projectTokens(topicText);
  // The summary decides only whether apps or sites are spoken of. It stays out of the overlap,
  // where its many words would enlarge the union and lower the scores.
  const std::set<std::string> withSummary = projectTokens(topicText + ' ' + joined(topic.summary));
  const bool speaksOfAppsOrSites =
      std::any_of(withSummary.begin(), withSummary.end(),
                  [](const std::string& w) { return appsOrSitesWords.count(w) != 0; });

  RepoList kept;
  for (const auto& entry : catalogue) {
    std::vector<std::string> names{entry.name};
    names.insert(names.end(), entry.aliases.begin(), entry.aliases.end());
    bool exact = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return hints.count(squashedName(name)) != 0;
    });
    double score = 1.0;
    if (!exact) {
      std::set<std::string> entryWords = projectTokens(joined(names));
      std::set<std::string> all = topicWords;
      all.insert(entryWords.begin(), entryWords.end());
      // Shared words over the union of both sets. Topic {voice, recorder} and entry {voice, notes}
      // share 1 of 3, so 0.8 / 3 is about 0.27 and the entry is kept; 1 of 4 gives 0.2 and needs
      // the folder bonus to pass.
      size_t shared = std::count_if(entryWords.begin(), entryWords.end(),
                                    [&](const std::string& w) { return topicWords.count(w); });
      score = all.empty() ? 0 : 0.8 * double(shared) / double(all.size());
    }
    // The bonus is given once even if both folders occur. It lifts an exact match to 1.1, but 0.1
    // alone stays below the threshold.
    if (speaksOfAppsOrSites && (entry.path.find("/apps/") != std::string::npos ||
                                entry.path.find("/web/") != std::string::npos))
      score += 0.1;
    if (score >= lowestScore)
      kept.push_back({entry.path, entry.name, entry.aliases, score});
  }
  std::stable_sort(kept.begin(), kept.end(), ranksBefore);
  // Cut only after sorting, so the entries dropped are the lowest ranked.
  if (kept.size() > mostCandidates)
    kept.resize(mostCandidates);
  return kept;
}

void MeetingRepoResolver::fetchRepoCatalogue(std::vector<std::string> roots, double timeoutSeconds,
                                             Candidates done) {
  try {
    client_.call(MeetingAgentJobClient::Operation::reposCatalogue,
                 MeetingRepoCatalogueRequest{std::move(roots)}, timeoutSeconds,
                 [done](Outcome<std::string> reply) {
                   using Result = Outcome<RepoList>;
                   if (!reply.ok())
                     return done(Result::failure(reply.error()));
                   auto list = meetingJSONDecoder().decode<RepoList>(reply.value());
                   if (!list)
                     return done(Result::failure(*list.error));
                   done(Result::success(std::move(*list)));
                 });
  } catch (...) {
    // An exception thrown while the call is being made is turned into a failed outcome, so callers
    // need handle only one path.
    done(Outcome<RepoList>::failure(std::current_exception()));
  }
}

void MeetingRepoResolver::resolve(std::optional<std::string> projectGuess, MeetingTopic topic,
                                  Candidates done) {
  // The guess and topic are moved into the callback because the answer may come after this call
  // has returned.
  fetchRepoCatalogue(
      {}, catalogueTimeoutSeconds,
      [projectGuess = std::move(projectGuess), topic = std::move(topic),
       done = std::move(done)](Outcome<RepoList> catalogue) {
        if (!catalogue.ok())
          return done(catalogue);
        done(Outcome<RepoList>::success(rank(projectGuess, topic, catalogue.value())));
      });
}

} // namespace orv
