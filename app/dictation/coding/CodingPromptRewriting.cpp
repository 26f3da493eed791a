/*
 * Rewrites dictated code, such as flags, branch names, ports, file names and paths, into its
 * written form. rewriteSpokenCode drives a chain of regex passes, each working on the text the
 * previous one produced, so their order is part of the behaviour. Each pass finds candidates with
 * a broad pattern and hands the match to a function that builds the replacement; several of these
 * return the matched text unchanged when the words turn out not to fit. Words swept up after the
 * end of a name are found through stop-word tables and put back behind it.
 */
#include "app/dictation/coding/CodingPrompt.h"

#include "base/TextFolding.h"
#include "base/TextJoin.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace orv::CodingPrompt {
namespace {

// The pieces between runs of spaces and tabs.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  for (char c : text) {
    // A line break does not separate words here, unlike in whitespaceWords.
    if (c == ' ' || c == '\t') {
      if (!current.empty())
        out.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it must be cleared before reuse.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty())
    out.push_back(std::move(current));
  return out;
}

// The pieces between runs of any white space.
std::vector<std::string> whitespaceWords(std::string_view text) {
  static const IcuRegex space = IcuRegex::compile(R"(\s+)");
  std::vector<std::string> out;
  for (auto piece : space.split(text))
    if (!piece.empty())
      out.emplace_back(piece);
  return out;
}

// Strips Unicode punctuation at both ends and keeps it inside: "login," gives "login",
// "cherry-pick" stays whole. Symbols such as "+" or "$" are not punctuation to u_ispunct and
// remain.
std::string trimmedPunctuation(const std::string& text) {
  icu::UnicodeString s = UnicodeText::u16(text);
  int32_t start = 0, end = s.length();
  while (start < end && u_ispunct(s.char32At(start)))
    start = s.moveIndex32(start, 1);
  while (end > start && u_ispunct(s.char32At(s.moveIndex32(end, -1))))
    end = s.moveIndex32(end, -1);
  return UnicodeText::u8(UnicodeText::substring(s, start, end));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return TextFolding::lowercased(a) == TextFolding::lowercased(b);
}

std::string capitalised(const std::string& word) {
  return TextFolding::capitalisedFirst(word);
}

std::string rewriteByMatches(const std::string& text, const IcuRegex& pattern,
                             const IcuRegex::Replacer& written) {
  return pattern.replaceAll(text, written);
}

// Returns the part of the match ahead of a group, so that a lead-in such as "into " can be kept
// exactly as dictated. If the group took no part in the match, the whole match comes back.
std::string before(const RegexMatch& m, std::string_view text, size_t group) {
  if (group >= m.groups.size() || !m.groups[group])
    return std::string(m.matched(text));
  return std::string(text.substr(m.range.begin, m.groups[group]->begin - m.range.begin));
}

} // namespace

// A separator at either end leaves an empty piece, which is dropped, so the result can be shorter
// than the number of separators suggests, or empty.
std::vector<std::string> splitByPattern(std::string_view text, const IcuRegex& pattern) {
  std::vector<std::string> out;
  for (auto piece : pattern.split(text)) {
    std::string trimmed = UnicodeText::trimmedWhitespaceAndNewlines(piece);
    if (!trimmed.empty())
      out.push_back(trimmed);
  }
  return out;
}

// "dry run" and "dry dash run" both become "--dry-run", because a spoken "dash" between words adds
// nothing to the hyphens put in by the join.
std::string writtenFlag(const RegexMatch& m, std::string_view text) {
  std::vector<std::string> parts;
  for (const auto& w : words(m.group(text, 1)))
    if (!equalsIgnoringCase(w, "dash"))
      parts.push_back(TextFolding::lowercased(w));
  return "--" + TextJoin::joined(parts, "-");
}

// Group 1 is the prefix, "slash" and then as many words as the pattern could take, which may run
// on into the sentence. "into feature slash login page" becomes "into feature/login-page".
std::string writtenBranchName(const RegexMatch& m, std::string_view text) {
  auto ws = words(m.group(text, 1));
  // The pattern allows a line break between words but words() does not split there, so the second
  // piece need not be "slash"; such a match is left alone.
  if (ws.size() < 3 || TextFolding::lowercased(ws[1]) != "slash")
    return std::string(m.matched(text));
  std::vector<std::string> parts, trailing;
  for (size_t i = 2; i < ws.size(); ++i) {
    std::string trimmed = TextFolding::lowercased(trimmedPunctuation(ws[i]));
    // The first stop word ends the branch name. From there on each word goes to `trailing` with
    // its casing and punctuation intact, even if it could have been part of a name.
    if (!trailing.empty() || slashStopWords().count(trimmed))
      trailing.push_back(ws[i]);
    else
      parts.push_back(trimmed);
  }
  // A stop word right after "slash" means that no name was dictated.
  if (parts.empty())
    return std::string(m.matched(text));
  std::string out =
      before(m, text, 1) + TextFolding::lowercased(ws[0]) + "/" + TextJoin::joined(parts, "-");
  if (!trailing.empty())
    out += " " + TextJoin::joined(trailing, " ");
  return out;
}

std::string rewriteBranchNames(const std::string& text) {
  // A lead-in word such as "branch", "into" or "from" is required, so that a prefix followed by
  // "slash" in ordinary prose is not taken for a branch. The prefixes are joined unescaped and are
  // thus read as regex.
  static const std::optional<IcuRegex> pattern = IcuRegex::tryCompile(
      R"((?<![\p{L}\p{N}_./-])(?:branch(?:\s+(?:called|named))?|called|named|into|onto|from|against|off)\s+((?:)" +
          TextJoin::joined(branchPrefixes(), "|") +
          R"()\s+slash\s+[a-zA-Z0-9_-]+(?:\s+[a-zA-Z0-9_-]+)*))",
      IcuRegex::caseInsensitive);
  if (!pattern)
    return text;
  return rewriteByMatches(text, *pattern, writtenBranchName);
}

namespace {
const std::vector<std::pair<std::string, int>>& numberKeysLongestFirst() {
  static const std::vector<std::pair<std::string, int>> keys = [] {
    std::vector<std::pair<std::string, int>> out(numberWords().begin(), numberWords().end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
      return a.first.size() != b.first.size() ? a.first.size() > b.first.size() : a.first < b.first;
    });
    return out;
  }();
  return keys;
}
} // namespace

std::string writtenLineNumber(const RegexMatch& m, std::string_view text) {
  std::string group(m.group(text, 1));
  std::string lowered = TextFolding::lowercased(group);
  for (const auto& [key, value] : numberKeysLongestFirst()) {
    if (lowered == key)
      return "line " + std::to_string(value);
    if (lowered.size() > key.size() && lowered.compare(0, key.size(), key) == 0 &&
        lowered[key.size()] == ' ')
      return "line " + std::to_string(value) + group.substr(key.size());
  }
  return std::string(m.matched(text));
}

namespace {
struct PortPatterns {
  std::optional<IcuRegex> localhost, port;
  std::string digits;
};

// One pair of patterns per spoken port phrase, longest phrase first; compiled once.
const std::vector<PortPatterns>& portPatterns() {
  static const std::vector<PortPatterns> patterns = [] {
    std::vector<std::pair<std::string, std::string>> phrases(spokenPortNumbers().begin(),
                                                             spokenPortNumbers().end());
    // A longer phrase is replaced before a shorter one it begins with, which would otherwise take
    // the first words and leave the rest behind.
    std::stable_sort(phrases.begin(), phrases.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::vector<PortPatterns> out;
    for (const auto& [phrase, digits] : phrases)
      out.push_back({IcuRegex::tryCompile(R"((?<![\p{L}\p{N}_./-])localhost(?:\s+colon|:)?\s+)" +
                                              IcuRegex::escape(phrase) + R"((?![\p{L}\p{N}_]))",
                                          IcuRegex::caseInsensitive),
                     IcuRegex::tryCompile(R"((?<![\p{L}\p{N}_./-])port\s+)" +
                                              IcuRegex::escape(phrase) + R"((?![\p{L}\p{N}_]))",
                                          IcuRegex::caseInsensitive),
                     digits});
    return out;
  }();
  return patterns;
}
} // namespace

std::string rewritePortsAndLineNumbers(const std::string& input) {
  std::string text = input;
  for (const auto& p : portPatterns()) {
    if (p.localhost)
      text = p.localhost->replaceAll(text, "localhost:" + p.digits);
    if (p.port)
      text = p.port->replaceAll(text, "port " + p.digits);
  }
  // Handles numbers that arrive as digits: "localhost colon 3000" and "localhost 3000" both give
  // "localhost:3000". White space before the digits is required, so the finished form does not
  // match again. A six-digit number is left alone, since the lookahead forbids a further digit.
  static const std::optional<IcuRegex> written = IcuRegex::tryCompile(
      R"((?<![\p{L}\p{N}_./-])localhost(?:\s+colon|:)?\s+(\d{2,5})(?![\p{L}\p{N}_]))",
      IcuRegex::caseInsensitive);
  if (written)
    text = written->replaceAll(text, "localhost:$1");
  // Takes up to five words after "line", because the length of the spoken number is not known yet;
  // writtenLineNumber gives back those it does not use.
  static const IcuRegex linePattern = IcuRegex::compile(
      R"((?<![\p{L}\p{N}_./-])line\s+([a-zA-Z-]+(?:\s+[a-zA-Z-]+){0,4})(?![\p{L}\p{N}_]))",
      IcuRegex::caseInsensitive);
  return rewriteByMatches(text, linePattern, writtenLineNumber);
}

// Group 1 is the domain suffix and group 2 holds the "dot" parts. "com dot example dot my app"
// gives the labels com, example and my-app, hence "com.example.my-app", unless the vocabulary
// knows another spelling.
std::string writtenReverseDomainName(const RegexMatch& m, std::string_view text,
                                     const std::vector<std::string>& vocabulary) {
  auto pieces = splitByPattern(m.group(text, 2), spokenDotPattern());
  if (pieces.size() <= 1)
    return std::string(m.matched(text));
  std::vector<std::string> labels{TextFolding::lowercased(m.group(text, 1))};
  // Inner labels are closed off by the next "dot", so all their words belong to them. The last
  // label has no such end and is handled separately below.
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    std::vector<std::string> parts;
    for (const auto& w : words(pieces[i]))
      parts.push_back(TextFolding::lowercased(w));
    labels.push_back(TextJoin::joined(parts, "-"));
  }
  std::vector<std::string> labelWords, trailing;
  for (const auto& w : words(pieces.back())) {
    // Punctuation is ignored for the stop-word test but kept in the output.
    if (!trailing.empty() || dotStopWords().count(TextFolding::lowercased(trimmedPunctuation(w))))
      trailing.push_back(w);
    else
      labelWords.push_back(TextFolding::lowercased(w));
  }
  if (!labelWords.empty())
    labels.push_back(TextJoin::joined(labelWords, "-"));
  std::string name = TextJoin::joined(labels, ".");
  // Hyphens and case are ignored when looking for a known name, so "com.example.my-app" finds the
  // entry "com.example.MyApp" and takes its spelling. The first matching entry wins.
  auto key = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return TextFolding::lowercased(s);
  };
  const std::string nameKey = key(name);
  for (const auto& entry : vocabulary)
    if (key(entry) == nameKey) {
      name = entry;
      break;
    }
  return trailing.empty() ? name : name + " " + TextJoin::joined(trailing, " ");
}

std::string rewriteReverseDomainNames(const std::string& text,
                                      const std::vector<std::string>& vocabulary) {
  // At least two "dot" parts must follow the suffix, so "com dot example" on its own is not
  // rewritten.
  static const std::optional<IcuRegex> pattern = IcuRegex::tryCompile(
      R"((?<![\p{L}\p{N}_./-])\b()" + TextJoin::joined(domainSuffixes(), "|") +
          R"()((?:\s+dot\s+[a-zA-Z0-9_-]+(?:\s+[a-zA-Z0-9_-]+){0,3}){2,})(?![\p{L}\p{N}_]))",
      IcuRegex::caseInsensitive);
  if (!pattern)
    return text;
  return rewriteByMatches(text, *pattern, [&](const RegexMatch& m, std::string_view t) {
    return writtenReverseDomainName(m, t, vocabulary);
  });
}

std::string writtenDottedFileName(const RegexMatch& m, std::string_view text) {
  std::string extension = TextFolding::lowercased(m.group(text, 2));
  auto pieces = splitByPattern(m.group(text, 1), spokenDotPattern());
  // "info dot plist" becomes "Info.plist"; other name pieces keep the casing they were dictated
  // in, while the extension is put in lower case.
  if (extension == "plist")
    for (auto& p : pieces)
      if (equalsIgnoringCase(p, "info"))
        p = "Info";
  return TextJoin::joined(pieces, ".") + "." + extension;
}

std::string writtenPath(const RegexMatch& m, std::string_view text) {
  std::string rootPhrase = TextFolding::lowercased(m.group(text, 1));
  std::string segmentText(m.group(text, 2));
  // One slash with neither a root nor a file name is more likely prose, as in "yes slash no", and
  // stays as it is. A "." in the text is taken as the sign of a file name, which depends on dotted
  // names having been written by an earlier pass.
  if (rootPhrase.empty() && spokenSlashPattern().findAll(segmentText).size() <= 1 &&
      segmentText.find('.') == std::string::npos)
    return std::string(m.matched(text));
  std::string root;
  bool libraryRoot = false;
  // These are prefix tests, so "dot dot" has to come before "dot", or "../" would turn into "./".
  if (rootPhrase.rfind("tilde", 0) == 0)
    root = "~/";
  else if (rootPhrase.rfind("dot dot", 0) == 0)
    root = "../";
  else if (rootPhrase.rfind("dot", 0) == 0)
    root = "./";
  else if (rootPhrase.rfind("library", 0) == 0) {
    root = "~/Library/";
    libraryRoot = true;
  }
  auto segments = splitByPattern(segmentText, spokenSlashPattern());
  for (size_t i = 0; i < segments.size(); ++i) {
    std::string& s = segments[i];
    // Two first segments have usual short or capitalised forms: "source slash app slash main"
    // gives "src/app/main", and "code" directly under "~/" becomes "Code" if another segment
    // follows.
    if (i == 0 && root.empty() && equalsIgnoringCase(s, "source"))
      s = "src";
    else if (i == 0 && root == "~/" && equalsIgnoringCase(s, "code") && segments.size() >= 2)
      s = "Code";
    if (equalsIgnoringCase(s, "api"))
      s = "api";
    // Under "~/Library/" each segment may have a fixed spelling, so all of them are looked up.
    // Under a plain "~/" just a leading "library" is capitalised.
    if (libraryRoot) {
      if (auto it = pathSegmentNames().find(TextFolding::lowercased(s));
          it != pathSegmentNames().end())
        s = it->second;
    } else if (i == 0 && root == "~/" && equalsIgnoringCase(s, "library")) {
      s = "Library";
    }
  }
  return root + TextJoin::joined(segments, "/");
}

std::string rewritePaths(const std::string& input) {
  // Joins the words of a file name into one hyphenated token but leaves "slash" spoken, so that
  // the last pass can still attach the name to the path before it.
  std::string text =
      rewriteByMatches(input, slashFileNamePattern(), [](const RegexMatch& m, std::string_view t) {
        std::vector<std::string> parts;
        for (const auto& w : whitespaceWords(m.group(t, 1)))
          parts.push_back(TextFolding::lowercased(w));
        return "slash " + TextJoin::joined(parts, "-") + "." +
               TextFolding::lowercased(m.group(t, 2));
      });
  // The folder names are written with "slash" on both sides, again for the last pass, and the
  // closing space keeps the next segment apart.
  text = rewriteByMatches(text, slashFolderPattern(), [](const RegexMatch& m, std::string_view t) {
    return TextFolding::lowercased(m.group(t, 1)).find("support") != std::string::npos
               ? std::string("slash Application Support slash ")
               : std::string("slash LaunchAgents slash ");
  });
  auto apiPieces = [](std::string_view group) {
    auto pieces = splitByPattern(group, spokenSlashPattern());
    for (auto& p : pieces)
      if (equalsIgnoringCase(p, "api"))
        p = "api";
    return TextJoin::joined(pieces, "/");
  };
  // API and route paths are written before the general pass because they start with "/", which
  // writtenPath does not add to a path without a root.
  text = rewriteByMatches(text, apiPathPattern(), [&](const RegexMatch& m, std::string_view t) {
    return "/" + apiPieces(m.group(t, 1));
  });
  // The keyword ahead of the first "slash" is kept as dictated: "route slash users slash id" gives
  // "route /users/id".
  text = rewriteByMatches(text, routePathPattern(), [&](const RegexMatch& m, std::string_view t) {
    std::string matched(m.matched(t));
    size_t slash = TextFolding::lowercased(matched).find("slash");
    std::string keyword = UnicodeText::trimmedWhitespaceAndNewlines(matched.substr(0, slash));
    return keyword + " /" + apiPieces(m.group(t, 1));
  });
  return rewriteByMatches(text, spokenPathPattern(), writtenPath);
}

std::string writtenSourceFileName(const RegexMatch& m, std::string_view text) {
  auto ws = whitespaceWords(m.group(text, 1));
  std::string extension(m.group(text, 2));
  // Walks back from the extension to the nearest stop word; the words after it form the name and
  // those up to it stay as text. If "the" is a stop word, "open the order store" with extension
  // swift gives "open the OrderStore.swift".
  size_t split = ws.size();
  while (split > 0 && !identifierStopWords().count(TextFolding::lowercased(ws[split - 1])))
    --split;
  std::vector<std::string> front(ws.begin(), ws.begin() + long(split)),
      name(ws.begin() + long(split), ws.end());
  // A single word has nothing to join, so the match is left as dictated.
  if (name.size() < 2)
    return std::string(m.matched(text));
  // These three languages conventionally name files after a type, so the first word is capitalised
  // as well; with js the same words give "orderStore.js".
  bool upperFirst = extension == "swift" || extension == "kt" || extension == "java";
  std::string file;
  for (size_t i = 0; i < name.size(); ++i) {
    std::string w = TextFolding::lowercased(name[i]);
    file += (i == 0 && !upperFirst) ? w : capitalised(w);
  }
  front.push_back(file + "." + extension);
  return TextJoin::joined(front, " ");
}

std::string rewriteSpokenCode(const std::string& input, bool safeOnly,
                              const std::vector<std::string>& vocabulary) {
  std::string text = input;
  // Table order counts, since each rule searches the output of the rules before it.
  for (const auto& rule : rules())
    if (!safeOnly || rule.safe)
      text = rule.expression.replaceAll(text, rule.replacement);
  if (safeOnly)
    return text;
  // Branch names go before paths, because both use "slash" and writtenPath would not hyphenate the
  // words of a branch. Reverse-domain names likewise get the spoken "dot" before the file-name
  // pass does. Dotted file names must be written before rewritePaths, whose single-slash test
  // looks for the ".".
  text = rewriteByMatches(text, doubleDashFlagPattern(), writtenFlag);
  text = rewriteBranchNames(text);
  text = rewritePortsAndLineNumbers(text);
  text = rewriteReverseDomainNames(text, vocabulary);
  text = rewriteByMatches(text, dottedFileNamePattern(), writtenDottedFileName);
  text = rewritePaths(text);
  return rewriteByMatches(text, spokenSourceFilePattern(), writtenSourceFileName);
}

} // namespace orv::CodingPrompt
