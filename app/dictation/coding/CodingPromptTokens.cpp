/*
 * Finds the pieces of a dictated text that are code and either wraps them in backticks or lists
 * them. Both entry points take candidates from the same token pattern and put them through
 * isCodeToken, which accepts a word of the caller's vocabulary outright and otherwise judges by
 * shape. The wrapper quotes command lines first, so its token pass has to leave quoted text alone.
 * The lister strips quotes instead and then adds built-in terms that occur as whole words.
 */
#include "app/dictation/coding/CodingPrompt.h"

#include "base/TextFolding.h"

#include <algorithm>
#include <unordered_set>

namespace orv::CodingPrompt {
namespace {

const IcuRegex& longFlag() {
  static const IcuRegex r = IcuRegex::compile(R"(^--[a-z][a-z0-9-]*$)");
  return r;
}
const IcuRegex& knownDotfile() {
  static const IcuRegex r =
      IcuRegex::compile(R"(^\.(env|gitignore|npmrc|nvmrc|zshrc|bashrc)(\.[a-z]+)?$)");
  return r;
}
const IcuRegex& fileNameCharacters() {
  static const IcuRegex r = IcuRegex::compile(R"(^[~./A-Za-z0-9_-]+$)");
  return r;
}
const IcuRegex& pathShape() {
  static const IcuRegex r =
      IcuRegex::compile(R"(^[~.]{0,2}/?[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)+/?$)");
  return r;
}
const IcuRegex& camelShape() {
  static const IcuRegex r = IcuRegex::compile(R"(^[a-z]+[A-Z][A-Za-z0-9]*$)");
  return r;
}
const IcuRegex& snakeShape() {
  static const IcuRegex r = IcuRegex::compile(R"(^[a-z][a-z0-9]*(_[a-z0-9]+)+$)");
  return r;
}

} // namespace

const std::vector<std::string>& camelCaseNames() {
  static const std::vector<std::string> names{"macOS", "iOS",      "iPadOS", "watchOS",
                                              "tvOS",  "visionOS", "iPhone", "iPad",
                                              "iTerm", "iCloud",   "eBay"};
  return names;
}

const std::set<std::string>& frameworkFileNames() {
  static const std::set<std::string> names{"next.js", "node.js", "vue.js", "three.js"};
  return names;
}

bool isCodeToken(const std::string& token, const std::set<std::string>& knownTerms) {
  if (knownTerms.count(token))
    return true;
  if (longFlag().matchesWhole(token) || knownDotfile().matchesWhole(token))
    return true;
  size_t dot = token.rfind('.');
  if (dot != std::string::npos && dot != 0 && token.find("://") == std::string::npos) {
    std::string extension = TextFolding::lowercased(token.substr(dot + 1));
    const auto& extensions = fileExtensions();
    // The framework check uses the lowercased token, so both "Next.js" and "node.js" stay prose
    // although they look like files.
    if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end() &&
        fileNameCharacters().matchesWhole(token) &&
        !frameworkFileNames().count(TextFolding::lowercased(token)))
      return true;
  }
  if (token.find('/') != std::string::npos && pathShape().matchesWhole(token)) {
    size_t pieces = 0;
    for (size_t start = 0; start <= token.size();) {
      size_t slash = token.find('/', start);
      size_t end = slash == std::string::npos ? token.size() : slash;
      // Only non-empty pieces count, so a leading or trailing slash adds nothing:
      // "src/components/" has 2 pieces, "src/app/page.tsx" has 3.
      pieces += end > start;
      // Leaving here matters: npos + 1 wraps to 0 and would start the walk again without end.
      if (slash == std::string::npos)
        break;
      start = slash + 1;
    }
    // Two plain pieces read like prose ("a/b"), so they need a dot or a leading "~" to count as a
    // path: "./run" passes, "src/components" does not.
    if (pieces > 2 || token[0] == '~' || token[0] == '.' || token.find('.') != std::string::npos)
      return true;
  }
  if (camelShape().matchesWhole(token)) {
    const auto& names = camelCaseNames();
    if (std::find(names.begin(), names.end(), token) == names.end())
      return true;
  }
  return snakeShape().matchesWhole(token);
}

std::string wrapCodeInBackticks(const std::string& text,
                                const std::vector<std::string>& vocabulary) {
  std::set<std::string> known(vocabulary.begin(), vocabulary.end());
  std::string commands =
      cliCommandPattern().replaceAll(text, [](const RegexMatch& m, std::string_view t) {
        return "`" + std::string(m.group(t, 1)) + "`";
      });
  // Runs on the output of the command pass, so a command is quoted whole before its words can be
  // quoted one by one.
  return codeTokenPattern().replaceAll(commands, [&](const RegexMatch& m, std::string_view t) {
    std::string token(m.matched(t));
    // Returning an already quoted match unchanged also lets the function run twice over a text
    // without adding backticks.
    if (token.rfind("`", 0) == 0 || !isCodeToken(token, known))
      return token;
    return "`" + token + "`";
  });
}

std::vector<std::string> codeTerms(const std::string& text,
                                   const std::vector<std::string>& vocabulary) {
  std::set<std::string> known(vocabulary.begin(), vocabulary.end());
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const RegexMatch& m : codeTokenPattern().findAll(text)) {
    std::string token(m.matched(text));
    size_t a = 0, b = token.size();
    while (a < b && token[a] == '`')
      ++a;
    while (b > a && token[b - 1] == '`')
      --b;
    token = token.substr(a, b - a);
    // Goes after the backticks are off, since the dot may sit inside them: "`useState.`" becomes
    // "useState".
    while (!token.empty() && token.back() == '.')
      token.pop_back();
    // A token enters seen only once accepted, so a built-in term that fails the shape test, such
    // as "JSON", can still be found below.
    if (!token.empty() && isCodeToken(token, known) && seen.insert(token).second)
      out.push_back(token);
  }
  // The built-in terms as whole words (case-sensitive), compiled once.
  static const std::vector<std::pair<std::string, std::optional<IcuRegex>>> termPatterns = [] {
    std::vector<std::pair<std::string, std::optional<IcuRegex>>> out;
    for (const auto& term : builtInTerms())
      if (!guardIgnoredTerms().count(term))
        out.emplace_back(term,
                         IcuRegex::tryCompile(R"((?<![\p{L}\p{N}_]))" + IcuRegex::escape(term) +
                                              R"((?![\p{L}\p{N}_]))"));
    return out;
  }();
  // These follow the tokens in the order of the built-in list, not of the text. A term whose
  // pattern did not compile is skipped.
  for (const auto& [term, pattern] : termPatterns) {
    if (seen.count(term) || !pattern || !pattern->matchesIn(text))
      continue;
    seen.insert(term);
    out.push_back(term);
  }
  return out;
}

} // namespace orv::CodingPrompt
