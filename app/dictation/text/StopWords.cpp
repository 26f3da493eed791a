/*
 * Answers whether a word is too common to count as content, by exact lookup in one fixed table
 * that is built once and shared by later calls.
 */
#include "app/dictation/text/StopWords.h"

#include <string>
#include <unordered_set>

namespace orv::OnDeviceStyler {

// The table is a function-local static, so the first call builds it, even when several threads
// call at once, and later calls only read it. Its views point at string literals, which live as
// long as the program, so no word is copied. A repeated entry changes nothing, because the set
// keeps one of each.
bool isStopWord(std::string_view word) {
  // 200 entries, 198 distinct ("just" and "were" appear twice).
  static const std::unordered_set<std::string_view> words = {
      "the",     "and",    "but",     "for",       "with",     "from",      "into",     "onto",
      "about",   "over",   "under",   "out",       "off",      "just",      "really",   "very",
      "also",    "then",   "than",    "that",      "this",     "these",     "those",    "there",
      "here",    "what",   "when",    "where",     "which",    "who",       "whom",     "why",
      "how",     "are",    "was",     "were",      "been",     "being",     "have",     "has",
      "had",     "having", "does",    "did",       "doing",    "done",      "will",     "would",
      "can",     "could",  "should",  "shall",     "may",      "might",     "must",     "cannot",
      "cant",    "dont",   "doesnt",  "didnt",     "wont",     "wouldnt",   "couldnt",  "shouldnt",
      "isnt",    "arent",  "wasnt",   "werent",    "havent",   "hasnt",     "hadnt",    "its",
      "thats",   "theres", "whats",   "lets",      "youre",    "youll",     "youve",    "youd",
      "were",    "well",   "theyre",  "theyll",    "ive",      "ill",       "id",       "im",
      "hes",     "shes",   "you",     "your",      "yours",    "our",       "ours",     "they",
      "them",    "their",  "his",     "her",       "him",      "she",       "not",      "any",
      "all",     "some",   "each",    "other",     "another",  "such",      "own",      "same",
      "too",     "only",   "because", "until",     "while",    "though",    "although", "yeah",
      "yep",     "yes",    "okay",    "gonna",     "wanna",    "gotta",     "kinda",    "sorta",
      "like",    "know",   "mean",    "basically", "actually", "literally", "kind",     "sort",
      "guess",   "right",  "hmm",     "umm",       "uhm",      "erm",       "get",      "got",
      "getting", "going",  "want",    "wanted",    "just",     "still",     "even",     "now",
      "back",    "way",    "thing",   "things",    "stuff",    "sure",      "maybe",    "please",
      "let",     "say",    "said",    "tell",      "told",     "one",       "ones",     "make",
      "made",    "take",   "took",    "put",       "come",     "came",      "see",      "look",
      "think",   "reckon", "reckons", "quick",     "quickly",  "anyway",    "hey",      "cheers",
      "thanks",  "thank",  "hello",   "dear",      "regards",  "half",      "past",     "quarter",
      "oclock",  "dollar", "dollars", "bucks",     "percent",  "cents",     "noon",     "midday"};
  // The match is on exact bytes, so the caller must lower the case and drop apostrophes first:
  // "dont" is found, "Don't" and "don't" are not. Short words such as "is", "of" and "to" have no
  // entry and give false, as does the empty word.
  return words.count(word) > 0;
}

} // namespace orv::OnDeviceStyler
