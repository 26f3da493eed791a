#pragma once

#include "base/IcuRegex.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// The coding-dictation text functions and their fixed tables.
namespace orv::CodingPrompt {

// Absent: no coding treatment. false: a coding tool. true: an AI chat or developer site (only
// the safe spoken-code rules).
std::optional<bool> classifyDestination(const std::optional<std::string>& key);

// The identifier equals an entry, or begins with an entry followed by ".".
bool matchesBundleFamily(const std::vector<std::string>& families, const std::string& identifier);

const std::vector<std::string>& terminalBundleIdentifiers();
const std::vector<std::string>& editorBundleIdentifiers();
const std::vector<std::string>& chatBundleIdentifiers();
const std::string& codingWebHost();
const std::vector<std::string>& chatAndDeveloperWebHosts();

// The 134 built-in coding terms in their written form.
const std::vector<std::string>& builtInTerms();

// The text without Unicode space separators and tabs at both ends (line breaks stay).
std::string trimmedSpacesAndTabs(const std::string& text);

// --- Spoken-code rules and the fixed patterns, lists and dictionaries ---

struct Rule {
  IcuRegex expression;     // finds any spoken form of the term
  std::string replacement; // the written form as a replacement template
  bool safe = false;       // may also run for AI chat and developer sites
};

Rule makeRule(const std::vector<std::string>& spokenForms, const std::string& writtenForm,
              bool safe);
const std::vector<Rule>& rules(); // the 74 rules in table order

const IcuRegex& dottedFileNamePattern();
const IcuRegex& doubleDashFlagPattern();
const IcuRegex& spokenSlashPattern();
const IcuRegex& spokenDotPattern();
const IcuRegex& slashFileNamePattern();
const IcuRegex& slashFolderPattern();
const IcuRegex& apiPathPattern();
const IcuRegex& routePathPattern();
const IcuRegex& spokenPathPattern();
const IcuRegex& spokenSourceFilePattern();
const IcuRegex& codeTokenPattern();
const IcuRegex& cliCommandPattern();
const IcuRegex& sentenceBreakPattern();
const IcuRegex& headerOnlyLinePattern();
const IcuRegex& inlineHeaderPattern();
const IcuRegex& negationPattern();
const IcuRegex& fillerPattern();
const IcuRegex& leadingFillerPattern();
const IcuRegex& midSentenceRequestPattern();
const IcuRegex& likeFillerPattern();
const IcuRegex& clauseBreakPattern();

const std::vector<std::string>& fileExtensions();
const std::vector<std::string>& branchPrefixes();
// The known file extensions as one regex alternation ("py|js|...").
std::string extensionAlternation();
const std::vector<std::string>& domainSuffixes();
const std::set<std::string>& slashStopWords();
const std::set<std::string>& dotStopWords();
const std::set<std::string>& identifierStopWords();
const std::set<std::string>& guardIgnoredTerms();
const std::set<std::string>& imperativeVerbs();

const std::map<std::string, std::string>& spokenPortNumbers();
const std::map<std::string, std::string>& pathSegmentNames();
const std::unordered_map<std::string, int>& numberWords(); // 1 to 999

std::vector<std::string> letterRuns(const std::string& text);
std::vector<std::string> letterRunsWithApostrophes(const std::string& text);
std::string stripListMarker(const std::string& line);

// --- Spoken-code rewriting ---

// The rules (only the safe ones when `safeOnly`), then, for coding tools, flags, branch names,
// ports and line numbers, reverse-domain names, file names, paths and source-file names.
std::string rewriteSpokenCode(const std::string& text, bool safeOnly,
                              const std::vector<std::string>& vocabulary);
std::string rewriteBranchNames(const std::string& text);
std::string rewritePortsAndLineNumbers(const std::string& text);
std::string rewriteReverseDomainNames(const std::string& text,
                                      const std::vector<std::string>& vocabulary);
std::string rewritePaths(const std::string& text);

std::string writtenFlag(const RegexMatch& match, std::string_view text);
std::string writtenBranchName(const RegexMatch& match, std::string_view text);
std::string writtenLineNumber(const RegexMatch& match, std::string_view text);
std::string writtenReverseDomainName(const RegexMatch& match, std::string_view text,
                                     const std::vector<std::string>& vocabulary);
std::string writtenDottedFileName(const RegexMatch& match, std::string_view text);
std::string writtenPath(const RegexMatch& match, std::string_view text);
std::string writtenSourceFileName(const RegexMatch& match, std::string_view text);

// The trimmed, non-empty pieces of a text between the matches of a pattern.
std::vector<std::string> splitByPattern(std::string_view text, const IcuRegex& pattern);

// A search over patterns built from outside words gives up after this many ICU matcher steps
// (ICU's time-limit units); a replacement whose search gives up is skipped.
inline constexpr int32_t vocabularyStepLimit = IcuRegex::takeTermStepLimit;

// --- Vocabulary casing and dotted terms ---

// The lower-cased parts of a word: "_" and "-" separate, as does a capital after a small
// letter or a digit ("OrderStore" -> order, store; "iOS" -> i, os).
std::vector<std::string> spokenParts(const std::string& word);
std::string applyVocabularyCasing(const std::string& text,
                                  const std::vector<std::string>& vocabulary,
                                  int32_t stepLimit = vocabularyStepLimit);
std::string applyDottedTerms(const std::string& text, const std::vector<std::string>& windowWords,
                             int32_t stepLimit = vocabularyStepLimit);

// --- Code tokens and backticks ---

const std::vector<std::string>& camelCaseNames();
const std::set<std::string>& frameworkFileNames(); // look like file names, are not code
bool isCodeToken(const std::string& token, const std::set<std::string>& knownTerms);
std::string wrapCodeInBackticks(const std::string& text,
                                const std::vector<std::string>& vocabulary);
std::vector<std::string> codeTerms(const std::string& text,
                                   const std::vector<std::string>& vocabulary);

// --- Prompt shaping and the local tidy ---

const std::set<std::string>& backReferenceWords();
std::string shapeSections(const std::string& text);
std::vector<std::string> splitClauses(const std::string& sentence);
std::string tidyFillers(const std::string& text);
bool mentionsImperativeVerb(const std::string& text);
bool startsWithImperativeVerb(const std::string& text);
bool refersBack(const std::string& text);

} // namespace orv::CodingPrompt
