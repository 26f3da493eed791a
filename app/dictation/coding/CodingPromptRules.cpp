/*
 * Holds the fixed vocabulary and compiled regular expressions that turn spoken programming terms,
 * file names, flags and paths into written form, along with helpers that cut text into words. Each
 * row of the term table goes through makeRule, which yields a regex and an escaped replacement,
 * and rules() hands out the finished list in table order. The extension list feeds the two
 * file-name patterns in a similar way. The tables and patterns are function-local statics, built
 * on the first call and constant afterwards, so callers share one object by reference. The
 * clause-shaping functions depend on the letter-run helpers, the verb set and the break patterns.
 */
#include "app/dictation/coding/CodingPrompt.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextJoin.h"
#include "base/UnicodeText.h"

#include <algorithm>

namespace orv::CodingPrompt {
namespace {

// Expands to a function that compiles its regex on the first call and returns the same object from
// then on; C++ makes that first initialisation thread-safe. Patterns are passed as raw string
// literals, which lets them contain commas without the preprocessor taking these for argument
// separators.
#define ORV_FIXED_PATTERN(name, pattern, insensitive)                                              \
  const IcuRegex& name() {                                                                         \
    static const IcuRegex regex =                                                                  \
        IcuRegex::compile(pattern, (insensitive) ? IcuRegex::caseInsensitive : IcuRegex::none);    \
    return regex;                                                                                  \
  }

// One vocabulary entry before compilation; makeRule turns it into a Rule.
struct RuleRow {
  const char* written;
  // Lowercase by convention only, since matching ignores case. Many rows also list the plain
  // written word, such as "github", so that text with the right letters but the wrong capitals is
  // still rewritten to "GitHub". Each row needs at least one non-blank form, because an empty
  // alternative would match zero characters.
  std::vector<std::string> spoken;
  // Carried into the Rule unchanged; it has no effect on how the pattern is built.
  bool safe;
};

const std::vector<RuleRow>& ruleTable() {
  // Row order survives into rules(), so it matters to anyone applying the rules one after another.
  // For example ".env.local" stands before ".env": with the two reversed, "dot env dot local"
  // would first become ".env dot local", which the longer rule no longer recognises. Put a phrase
  // ahead of any shorter phrase it starts with.
  static const std::vector<RuleRow> rows{
      {"Cmd+Fn", {"command fn", "command f n", "cmd fn", "command f-n", "cmd f n"}, true},
      {"Orvindle", {"or vindle", "orvindle"}, true},
      {"Antigravity", {"anti gravity", "antigravity"}, true},
      {"PocketSphinx", {"pocket sphinx", "pocketsphinx"}, true},
      {"SwiftData", {"swift data", "swiftdata"}, true},
      {"Core Data", {"core data"}, true},
      {"CloudKit", {"cloud kit", "cloudkit"}, true},
      {"TestFlight", {"test flight", "testflight"}, true},
      {"App Store Connect", {"app store connect"}, true},
      {"GitHub Actions", {"git hub actions", "get hub actions", "github actions"}, true},
      {"GitHub", {"git hub", "get hub", "github"}, true},
      {"GitLab", {"git lab", "gitlab"}, true},
      {"Next.js", {"next js", "next dot js", "nextjs", "next.js"}, true},
      {"Node.js", {"node js", "node dot js", "nodejs", "node.js"}, true},
      {"TypeScript", {"type script", "typescript"}, true},
      {"JavaScript", {"java script", "javascript"}, true},
      {"SwiftUI", {"swift ui", "swift you i", "swiftui"}, true},
      {"XcodeGen", {"x code gen", "xcodegen", "xcode gen"}, true},
      {"Xcode", {"x code", "xcode"}, true},
      {"Supabase", {"super base", "supa base", "supabase"}, true},
      {"ElevenLabs", {"eleven labs", "elevenlabs"}, true},
      {"OrvindleMac", {"orvindle mac", "orvindlemac"}, true},
      {"Notch Pill Studio", {"notch pill studio"}, true},
      {"Gemini 3.8 Flash", {"gemini three point eight flash", "gemini 3.8 flash"}, true},
      {"Claude Code", {"claude code"}, true},
      {"AVCaptureSession", {"av capture session", "a v capture session"}, true},
      {"OAuth", {"o auth", "oauth"}, true},
      {"JWT", {"j w t", "jwt"}, true},
      {"UUID", {"u u i d", "uuid"}, true},
      {"shadcn", {"shad c n", "shad cn"}, true},
      {"tRPC", {"t r p c", "trpc"}, true},
      {"Postgres", {"post gres", "postgres"}, true},
      {"useEffect", {"use effect"}, true},
      {"useCallback", {"use callback"}, true},
      {"localhost", {"local host", "localhost"}, true},
      {"npm", {"n p m"}, true},
      {"pnpm", {"p n p m"}, true},
      {"VS Code", {"v s code", "vs code", "vscode"}, true},
      {"macOS", {"mac os", "macos"}, true},
      {"OpenAI", {"open ai"}, true},
      {"README.md", {"read me dot md", "readme dot md", "readme.md"}, true},
      {"async/await", {"async await", "async slash await", "a sync await"}, true},
      {"Tailwind CSS", {"tailwind css", "tail wind css"}, true},
      {"YAML", {"yaml", "yamel", "yammel"}, true},
      {"Drizzle", {"drizzle"}, false},
      {"Turso", {"turso"}, false},
      {"pbxproj", {"p b x proj", "pbx proj", "p b x project", "pbx project"}, false},
      {"LaunchAgent", {"launch agent"}, false},
      {"worktree", {"work tree"}, false},
      {"cherry-pick", {"cherry pick"}, false},
      {"MainActor", {"main actor"}, false},
      {"RLS", {"r l s", "rls"}, false},
      {"SQL", {"s q l", "sql"}, false},
      {"@ts-ignore", {"ts ignore", "t s ignore"}, false},
      {"bundle ID", {"bundle id", "bundle identifier"}, false},
      {"JSON", {"jason", "j son", "j s o n", "json"}, false},
      {"Vercel", {"versel", "vercel"}, false},
      {"Tailwind", {"tail wind", "tailwind"}, false},
      {"useState", {"use state"}, false},
      {"useRef", {"use ref"}, false},
      {"useMemo", {"use memo"}, false},
      {".env.local", {"dot env dot local"}, false},
      {".env", {"dot env", "dot e n v"}, false},
      {".gitignore", {"dot git ignore", "dot gitignore", "git ignore file"}, false},
      {"API", {"a p i", "api"}, false},
      {"CLI", {"c l i", "cli"}, false},
      {"PR", {"p r"}, false},
      {"regex", {"reg ex"}, false},
      {"iTerm", {"i term"}, false},
      {"stdout", {"std out"}, false},
      {"stderr", {"std err"}, false},
      {"Tarnwick", {"tarnwick"}, false},
      {"Opus", {"opus"}, false},
      {"Astro", {"astro"}, false},
  };
  return rows;
}

// Collects maximal stretches of characters accepted by keep. Rejected characters act as separators
// and are dropped, and several in a row produce no empty entries. Empty text gives an empty list.
template <class Keep> std::vector<std::string> runs(const std::string& text, Keep keep) {
  std::vector<std::string> out;
  std::string current;
  // Walks whole graphemes rather than bytes, so a letter with a combining accent is tested and
  // copied as one unit.
  for (const auto& character : Graphemes::split(text)) {
    if (keep(character)) {
      current += character;
    } else if (!current.empty()) {
      out.push_back(current);
      current.clear();
    }
  }
  // A run that reaches the end of the text has no separator after it to flush it.
  if (!current.empty())
    out.push_back(current);
  return out;
}

} // namespace

std::string extensionAlternation() {
  // The extensions go into the regex unescaped, so an entry must not contain characters with a
  // special meaning there, such as a dot or a plus.
  return TextJoin::joined(fileExtensions(), "|");
}

// Builds one alternation out of all the spoken forms, so a single regex pass covers every variant
// of a term.
Rule makeRule(const std::vector<std::string>& spokenForms, const std::string& writtenForm,
              bool safe) {
  std::vector<std::string> forms = spokenForms;
  // Regex alternation takes the first branch that fits, so longer forms are tried first; otherwise
  // a form made of another's leading words could win and leave the remainder behind. The sort is
  // stable, so forms of equal length keep their table order.
  std::stable_sort(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
    return Graphemes::count(a) > Graphemes::count(b);
  });
  std::vector<std::string> alternatives;
  for (const auto& form : forms) {
    std::vector<std::string> words;
    // Splits on single spaces. The condition allows start to equal the size so that a form ending
    // in a space still finishes normally, and the empty word this gives, like those from doubled
    // spaces, is skipped below.
    for (size_t start = 0; start <= form.size();) {
      size_t space = form.find(' ', start);
      std::string word =
          form.substr(start, space == std::string::npos ? std::string::npos : space - start);
      // Words are escaped one at a time, before joining, so the dot in "next.js" matches only a
      // dot while the separator added later keeps its regex meaning.
      if (!word.empty())
        words.push_back(IcuRegex::escape(word));
      if (space == std::string::npos)
        break;
      start = space + 1;
    }
    // Any mix of whitespace and hyphens may stand between words, so "git hub" also matches
    // "git-hub" and "git  hub", though not "github", which needs its own form.
    alternatives.push_back(TextJoin::joined(words, R"([\s-]+)"));
  }
  // The left edge refuses letters, digits, underscore, dot, slash and hyphen, which keeps terms
  // inside paths and file names untouched: "json" does not match in "data.json". The right edge
  // refuses only letters, digits and underscore, so a term followed by a full stop or comma still
  // matches.
  std::string pattern =
      R"((?<![\p{L}\p{N}_./-])(?:)" + TextJoin::joined(alternatives, "|") + R"()(?![\p{L}\p{N}_]))";
  // The written form is used as a replacement template, so it is escaped to make template
  // characters such as a dollar sign come out literally.
  return {IcuRegex::compile(pattern, IcuRegex::caseInsensitive),
          IcuRegex::escapeTemplate(writtenForm), safe};
}

const std::vector<Rule>& rules() {
  // Compiling every row is costly enough to do just once; the lambda runs on the first call and
  // its result is kept for the life of the program.
  static const std::vector<Rule> list = [] {
    std::vector<Rule> out;
    for (const auto& row : ruleTable())
      out.push_back(makeRule(row.spoken, row.written, row.safe));
    return out;
  }();
  return list;
}

const IcuRegex& dottedFileNamePattern() {
  // Group 1 is the stem, which may contain further spoken dots, and group 2 is the extension.
  // "next dot config dot js" gives "next dot config" and "js", because the greedy stem backs off
  // until a listed extension remains. The closing lookahead stops "js" from matching the start of
  // "jsx", so the order of the extension list does not matter.
  static const IcuRegex regex = IcuRegex::compile(
      R"((?<![\p{L}\p{N}_./-])([\p{L}\p{N}_-]+(?:\s+dot\s+[\p{L}\p{N}_-]+)*)\s+dot\s+()" +
          extensionAlternation() + R"()(?![\p{L}\p{N}_]))",
      IcuRegex::caseInsensitive);
  return regex;
}

const IcuRegex& slashFileNamePattern() {
  // Handles a file name of two or more words after a spoken slash. No word may be "slash" itself,
  // so the match begins at the last one: "slash app slash user profile dot ts" gives "user
  // profile" in group 1 and "ts" in group 2. A single-word name does not match here.
  static const IcuRegex regex = IcuRegex::compile(
      R"(\bslash\s+((?:(?!slash\b)[\p{L}\p{N}_-]+)(?:\s+(?!slash\b)[\p{L}\p{N}_-]+)+)(?:\s+dot\s+|\.)()" +
          extensionAlternation() + R"()(?![\p{L}\p{N}_]))",
      IcuRegex::caseInsensitive);
  return regex;
}

// Where these patterns capture, group numbers are part of the contract with callers: in "dash dash
// no dash verify", group 1 is "no dash verify". The final argument turns on case-insensitive
// matching; it stays false where capitals carry meaning, as in sentenceBreakPattern, which needs a
// capital, backtick or hyphen next. The break patterns consume only the joint and look ahead at
// what follows, so the next piece keeps its verb. In clauseBreakPattern a bare "and" splits only
// before words like "don't" or "never", so "add and commit" stays whole, while "and then run"
// splits.
ORV_FIXED_PATTERN(
    doubleDashFlagPattern,
    R"((?<![\p{L}\p{N}_-])(?:dash\s+dash|double\s+dash)\s+([a-z][a-z0-9]*(?:\s+dash\s+[a-z][a-z0-9]*)*)(?![\p{L}\p{N}_]))",
    true)
ORV_FIXED_PATTERN(spokenSlashPattern, R"(\s+slash\s+)", true)
ORV_FIXED_PATTERN(spokenDotPattern, R"(\s+dot\s+)", true)
ORV_FIXED_PATTERN(slashFolderPattern,
                  R"(\bslash\s+(application\s+support|launch\s+agents)\s+slash\b)", true)
ORV_FIXED_PATTERN(
    apiPathPattern,
    R"((?<![\p{L}\p{N}_./-])slash\s+((?:api|API|v[0-9]+)[\p{L}\p{N}_.-]*(?:\s+slash\s+[\p{L}\p{N}_.-]+)+)(?![\p{L}\p{N}_]))",
    true)
ORV_FIXED_PATTERN(
    routePathPattern,
    R"((?:end\s*point|route|path)\s+slash\s+([\p{L}\p{N}_.-]+(?:\s+slash\s+[\p{L}\p{N}_.-]+)+)(?![\p{L}\p{N}_]))",
    true)
ORV_FIXED_PATTERN(
    spokenPathPattern,
    R"((?<![\p{L}\p{N}_./-])((?:tilde|dot dot|dot|library)\s+slash\s+)?([\p{L}\p{N}_.-]+(?:\s+slash\s+[\p{L}\p{N}_.-]+)*)(?![\p{L}\p{N}_]))",
    true)
ORV_FIXED_PATTERN(
    spokenSourceFilePattern,
    R"((?<![\p{L}\p{N}_./`'-])((?:(?:[a-z][a-z0-9]*|[A-Z]{2,})\s+){1,3}(?:[a-z][a-z0-9]*|[A-Z]{2,}))\.(swift|ts|tsx|js|jsx|kt|java)(?![\p{L}\p{N}_]))",
    false)
ORV_FIXED_PATTERN(
    codeTokenPattern,
    R"(`[^`\n]*`|(?:~/|[~.])?[A-Za-z0-9_][A-Za-z0-9_.\-/~]*[A-Za-z0-9_]|--?[A-Za-z][A-Za-z0-9-]*|\.[a-z][a-z0-9]*)",
    false)
ORV_FIXED_PATTERN(
    cliCommandPattern,
    R"((?<![\p{L}\p{N}_`/.-])((?:npm|pnpm|yarn|bun|npx|bunx)\s+(?:run\s+)?[a-z][a-z0-9:-]*|swift\s+(?:build|test|run)|xcodebuild|xcodegen\s+generate)(?![\p{L}\p{N}_`-]))",
    false)
ORV_FIXED_PATTERN(sentenceBreakPattern, R"((?<=[.!?])\s+(?=[A-Z`\-]))", false)
ORV_FIXED_PATTERN(
    headerOnlyLinePattern,
    R"(^(?:task|context|requirements?|constraints?|notes?|details?|prompt|instructions?|output|steps?|write (?:a |the )?(?:coding )?prompt|write the following|here(?:'s| is) (?:the|a|your) [a-z ]+)\s*:\s*$)",
    true)
ORV_FIXED_PATTERN(
    inlineHeaderPattern,
    R"(^(?:task|context|requirements?|constraints?|instructions?|prompt|error)\s*:\s+)", true)
ORV_FIXED_PATTERN(
    negationPattern,
    R"(\b(?:don't|dont|do not|doesn't|does not|never|not|without|no longer|isn't|aren't|won't|can't|cannot)\b)",
    true)
ORV_FIXED_PATTERN(fillerPattern, R"((?<![\p{L}])(?:um+|uh+|erm|er|ah)(?![\p{L}]),?\s*)", true)
ORV_FIXED_PATTERN(
    leadingFillerPattern,
    R"(^(?:(?:okay|ok|yeah|yep|right|alright|so|basically|just|please|and)\b,?\s+|what i want is(?: for you to| that)?\s+|i (?:want|need) you to\s+|i want\s+(?=to\s)|(?:can|could|would) you(?: please)?(?: just)?\s+)+)",
    true)
ORV_FIXED_PATTERN(
    midSentenceRequestPattern,
    R"((?<=[,;.]|\band|\bthen)\s+(?:so\s+)?(?:can|could) you(?: please)?(?: just)?\s+)", true)
ORV_FIXED_PATTERN(likeFillerPattern, R"(\blike\s+(?=[0-9])|,\s*like,)", true)
ORV_FIXED_PATTERN(
    clauseBreakPattern,
    R"((?:,\s*(?:and\s+then|then|and|but|also)?|\s+and\s+then|\s+then|\s+(?:and|but)(?=\s+(?:don't|do not|never|make sure)\b))\s+(?=(?:don't|do not|never|without|make sure|keep|use|run|add|test|check|log|push|open|commit|update|remove|delete|start|stop|land|give|show|tell|write|make|set|put|fix|rename|change|deploy|build|install|create|sort|find|trace|bump|merge|rebase|kill|move)\b))",
    true)

const std::vector<std::string>& fileExtensions() {
  // A new entry reaches both file-name patterns through extensionAlternation.
  // spokenSourceFilePattern has its own shorter list written into the regex and does not follow
  // this one.
  static const std::vector<std::string> list{
      "json",         "js",       "jsx", "ts",   "tsx",  "mjs",       "cjs",         "swift",
      "py",           "md",       "mdx", "yml",  "yaml", "plist",     "toml",        "lock",
      "sh",           "zsh",      "css", "scss", "html", "astro",     "sql",         "rb",
      "go",           "rs",       "kt",  "java", "txt",  "xcodeproj", "xcworkspace", "pbxproj",
      "entitlements", "xcconfig", "env", "log",  "csv",  "png",       "svg"};
  return list;
}

const std::vector<std::string>& branchPrefixes() {
  static const std::vector<std::string> list{"feature", "feat",   "fix",     "chore", "refactor",
                                             "bugfix",  "hotfix", "release", "test"};
  return list;
}

const std::vector<std::string>& domainSuffixes() {
  static const std::vector<std::string> list{"com", "nz", "io", "dev", "org", "net", "co", "app"};
  return list;
}

const std::set<std::string>& slashStopWords() {
  // Membership is an exact, case-sensitive comparison, as in the other word sets below, so a word
  // has to be lowercased before it is looked up.
  static const std::set<std::string> set{
      "and",  "or",     "then",     "with",  "from",   "into", "for",  "but",   "to",     "open",
      "push", "commit", "checkout", "merge", "rebase", "as",   "that", "which", "before", "after"};
  return set;
}

const std::set<std::string>& dotStopWords() {
  static const std::set<std::string> set{
      "that", "which", "and", "or", "with", "from", "for",  "to",   "runs", "running", "every",
      "in",   "on",    "at",  "by", "is",   "was",  "will", "does", "logs", "called"};
  return set;
}

const std::set<std::string>& identifierStopWords() {
  static const std::set<std::string> set{
      "in",   "the",    "a",      "an",     "to",   "of",     "at",     "on",    "from",  "for",
      "and",  "or",     "called", "named",  "file", "open",   "edit",   "check", "fix",   "my",
      "our",  "your",   "its",    "into",   "with", "inside", "update", "read",  "see",   "change",
      "add",  "delete", "remove", "rename", "is",   "was",    "says",   "error", "crash", "bug",
      "line", "look",   "under",  "move",   "copy", "create", "new"};
  return set;
}

const std::set<std::string>& guardIgnoredTerms() {
  // "dev server" contains a space, so it can be found only by looking up the whole phrase, not
  // word by word.
  static const std::set<std::string> set{"repo",       "config", "endpoint", "port",  "env",
                                         "dev server", "cd",     "ls",       "async", "await"};
  return set;
}

// Looked up with lowercased letter runs, so entries must be single lowercase words without hyphens
// or apostrophes. The verbs inside clauseBreakPattern are a separate list and the two differ:
// "read" is only here and "keep" only there. A new verb that should both split clauses and count
// as a command has to be added to both.
const std::set<std::string>& imperativeVerbs() {
  static const std::set<std::string> set{
      "add",    "build",  "bump",    "change", "check",   "clean", "commit", "create",
      "delete", "deploy", "find",    "fix",    "install", "kill",  "land",   "list",
      "log",    "make",   "merge",   "move",   "open",    "push",  "read",   "rebase",
      "remove", "rename", "replace", "run",    "set",     "show",  "sort",   "start",
      "stop",   "tell",   "test",    "trace",  "update",  "use",   "write"};
  return set;
}

// Some keys are the beginning of others, and std::map iterates in key order, which puts the
// shorter one first. Code that searches running text with these keys has to try longer ones first,
// or "five four three two one" would be taken as 5432 followed by a stray "one" instead of 54321.
const std::map<std::string, std::string>& spokenPortNumbers() {
  static const std::map<std::string, std::string> map{{"three thousand and one", "3001"},
                                                      {"three thousand one", "3001"},
                                                      {"three thousand", "3000"},
                                                      {"four three two one", "4321"},
                                                      {"forty three twenty one", "4321"},
                                                      {"five one seven three", "5173"},
                                                      {"fifty one seventy three", "5173"},
                                                      {"eighty eighty", "8080"},
                                                      {"eight zero eight zero", "8080"},
                                                      {"eight thousand", "8000"},
                                                      {"eight zero zero zero", "8000"},
                                                      {"five four three two one", "54321"},
                                                      {"fifty four three twenty one", "54321"},
                                                      {"five four three two", "5432"},
                                                      {"fifty four thirty two", "5432"}};
  return map;
}

// Keys are lowercase and cover spaced, hyphenated and joined spellings. The values differ in more
// than capitals: "launch agents" loses its space, while "application support" keeps it.
const std::map<std::string, std::string>& pathSegmentNames() {
  static const std::map<std::string, std::string> map{
      {"logs", "Logs"},
      {"application support", "Application Support"},
      {"application-support", "Application Support"},
      {"launch agents", "LaunchAgents"},
      {"launchagents", "LaunchAgents"},
      {"launch-agents", "LaunchAgents"},
      {"library", "Library"}};
  return map;
}

// Maps English number words to the values 1 to 999. Zero, "a hundred" and thousands have no entry,
// so a lookup for them finds nothing.
const std::unordered_map<std::string, int>& numberWords() {
  static const std::unordered_map<std::string, int> map = [] {
    const char* units[] = {"one",     "two",       "three",    "four",     "five",
                           "six",     "seven",     "eight",    "nine",     "ten",
                           "eleven",  "twelve",    "thirteen", "fourteen", "fifteen",
                           "sixteen", "seventeen", "eighteen", "nineteen"};
    const char* tens[] = {"twenty", "thirty",  "forty",  "fifty",
                          "sixty",  "seventy", "eighty", "ninety"};
    // Indexed by the number itself, which leaves slot 0 empty and unused. Compound numbers get a
    // spaced and a hyphenated spelling: for 42, tens[4 - 2] is "forty" and units[2 - 1] is "two",
    // giving "forty two" and "forty-two".
    std::vector<std::vector<std::string>> forms(100);
    for (int n = 1; n < 100; ++n) {
      if (n <= 19)
        forms[n] = {units[n - 1]};
      else if (n % 10 == 0)
        forms[n] = {tens[n / 10 - 2]};
      else
        forms[n] = {std::string(tens[n / 10 - 2]) + " " + units[n % 10 - 1],
                    std::string(tens[n / 10 - 2]) + "-" + units[n % 10 - 1]};
    }
    std::unordered_map<std::string, int> out;
    for (int n = 1; n < 100; ++n)
      for (const auto& f : forms[n])
        out.emplace(f, n);
    // Reuses the forms below 100 as remainders, with and without "and". 342 therefore gets four
    // keys, among them "three hundred and forty two" and "three hundred forty-two".
    for (int h = 1; h <= 9; ++h) {
      std::string head = std::string(units[h - 1]) + " hundred";
      out.emplace(head, h * 100);
      for (int r = 1; r < 100; ++r)
        for (const auto& f : forms[r]) {
          out.emplace(head + " and " + f, h * 100 + r);
          out.emplace(head + " " + f, h * 100 + r);
        }
    }
    return out;
  }();
  return map;
}

// Anything that is not a letter ends a run, so "don't stop" yields "don", "t" and "stop".
std::vector<std::string> letterRuns(const std::string& text) {
  return runs(text, [](std::string_view c) { return CharacterClass::isLetter(c); });
}

// Keeps contractions whole, so "don't stop" yields "don't" and "stop". Only the straight
// apostrophe is accepted.
std::vector<std::string> letterRunsWithApostrophes(const std::string& text) {
  return runs(text, [](std::string_view c) { return c == "'" || CharacterClass::isLetter(c); });
}

// Removes at most one marker, and only at the very start, so the caller has to trim indentation
// first. A line without a marker comes back unchanged.
std::string stripListMarker(const std::string& line) {
  for (const char* marker : {"- ", "* ", "\u2022 "}) {
    std::string m = marker;
    // Each bullet includes its space, so "-v" or "*.ts" at the start of a line is not mistaken for
    // a list item.
    if (line.rfind(m, 0) == 0) {
      // "• " is two characters, four bytes.
      std::string rest = line.substr(m.size());
      return trimmedSpacesAndTabs(rest);
    }
  }
  // One or two digits, a dot or bracket, then whitespace are all required: "12) fix login" becomes
  // "fix login", while "3.8 flash" and "2024. Done" stay as they are.
  static const IcuRegex numbered = IcuRegex::compile(R"(^[0-9]{1,2}[.)]\s+)");
  if (auto m = numbered.firstMatch(line))
    return line.substr(m->range.end);
  return line;
}

} // namespace orv::CodingPrompt
