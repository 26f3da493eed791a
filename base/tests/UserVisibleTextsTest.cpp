// Every text the product shows is written in its sources as a string literal: the views' drawn
// texts and labels, alerts, notifications, nudges, error descriptions, the onboarding's steps and
// scripts. This reads every literal of the product's sources and fails on words that belong to
// another platform, so that no screen sends a Linux user to a place or a key that is not there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The product's source root, as the cache of the build folder above the test names it.
fs::path sourceRoot() {
  fs::path dir = fs::read_symlink("/proc/self/exe").parent_path();
  while (dir.has_relative_path() && !fs::exists(dir / "CMakeCache.txt"))
    dir = dir.parent_path();
  std::ifstream cache(dir / "CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);)
    if (line.starts_with(key))
      return line.substr(key.size());
  return {};
}

void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

struct Literal {
  int line = 0;
  std::string text; // adjacent literals joined, escapes decoded
};

// The string literals of a C++ source, with comments, character literals and preprocessor
// include lines skipped.
std::vector<Literal> literalsOf(const std::string& src) {
  std::vector<Literal> out;
  int line = 1;
  bool joinNext = false; // the previous token was a literal: a following one continues it
  size_t i = 0;
  auto hex = [&](size_t from, size_t count) {
    uint32_t v = 0;
    for (size_t k = 0; k < count && from + k < src.size(); ++k)
      v = v * 16 + uint32_t(std::stoi(std::string(1, src[from + k]), nullptr, 16));
    return v;
  };
  while (i < src.size()) {
    const char c = src[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (src.compare(i, 2, "//") == 0) {
      while (i < src.size() && src[i] != '\n')
        ++i;
      continue;
    }
    if (src.compare(i, 2, "/*") == 0) {
      const size_t end = src.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? src.size() : end + 2;
      for (; i < stop; ++i)
        if (src[i] == '\n')
          ++line;
      continue;
    }
    if (c == '#' && src.compare(i, 8, "#include") == 0) {
      while (i < src.size() && src[i] != '\n')
        ++i;
      continue;
    }
    if (c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(src[i - 1]))) {
      ++i; // a digit separator (1'000)
      continue;
    }
    if (c == '\'') { // a character literal
      ++i;
      while (i < src.size() && src[i] != '\'') {
        if (src[i] == '\\')
          ++i;
        ++i;
      }
      ++i;
      joinNext = false;
      continue;
    }
    // Raw strings: R"delim( ... )delim", with an optional u8/u/L prefix already passed.
    if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"' &&
        (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_') ||
         src[i - 1] == '8')) {
      const size_t open = src.find('(', i + 2);
      const std::string delim = ")" + src.substr(i + 2, open - i - 2) + "\"";
      const size_t close = src.find(delim, open);
      const std::string body = src.substr(open + 1, close - open - 1);
      if (joinNext && !out.empty())
        out.back().text += body;
      else
        out.push_back({line, body});
      for (char b : body)
        if (b == '\n')
          ++line;
      i = close + delim.size();
      joinNext = true;
      continue;
    }
    if (c == '"') {
      std::string text;
      ++i;
      while (i < src.size() && src[i] != '"') {
        if (src[i] == '\\' && i + 1 < src.size()) {
          const char e = src[i + 1];
          if (e == 'u') {
            appendUtf8(text, hex(i + 2, 4));
            i += 6;
          } else if (e == 'U') {
            appendUtf8(text, hex(i + 2, 8));
            i += 10;
          } else if (e == 'x') {
            size_t k = i + 2;
            uint32_t v = 0;
            while (k < src.size() && std::isxdigit(static_cast<unsigned char>(src[k])))
              v = v * 16 + uint32_t(std::stoi(std::string(1, src[k++]), nullptr, 16));
            text += char(v);
            i = k;
          } else {
            text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            i += 2;
          }
          continue;
        }
        if (src[i] == '\n')
          ++line;
        text += src[i++];
      }
      ++i;
      if (joinNext && !out.empty())
        out.back().text += text;
      else
        out.push_back({line, text});
      joinNext = true;
      continue;
    }
    // Macros such as QStringLiteral("...") and tr("...") end at a parenthesis: not a join.
    joinNext = false;
    ++i;
  }
  return out;
}

// Words of another platform that no Linux user should read.
const std::vector<std::string>& foreignWords() {
  static const std::vector<std::string> words{"\u2318",          "this Mac",           "macOS",
                                              "System Settings", "Apple Intelligence", "iCloud"};
  return words;
}

// Where those words are data, not text for the user: the coding vocabulary the transcriber is
// steered with (product and platform names that developers say aloud).
bool isData(const std::string& relativePath) {
  static const std::set<std::string> files{"app/dictation/coding/CodingPrompt.cpp",
                                           "app/dictation/coding/CodingPromptRules.cpp",
                                           "app/dictation/coding/CodingPromptTokens.cpp"};
  return files.count(relativePath) > 0;
}

// Folders that hold no product text.
bool isOutsideTheProduct(const fs::path& relative) {
  for (const auto& part : relative) {
    const std::string name = part.string();
    if (name == "tests" || name == "testing" || name == "showcase" || name == "bench" ||
        name == "fuzz" || name.starts_with("build") || name.starts_with("."))
      return true;
  }
  return false;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UserVisibleTexts, TheReaderFindsLiteralsAsTheCompilerJoinsThem) {
  const auto literals =
      literalsOf("// \"this Mac\" in a comment\n"
                 "auto a = \"Hold \\u2318 and \" \"tap fn\";\n"
                 "char q = '\"'; /* \"macOS\" */ auto b = R\"x(raw \"iCloud\")x\";\n"
                 "#include \"app/System Settings.h\"\n"
                 "f(\"one\"), g(\"two\");");
  ASSERT_EQ(literals.size(), 4u);
  EXPECT_EQ(literals[0].text, "Hold \u2318 and tap fn");
  EXPECT_EQ(literals[0].line, 2);
  EXPECT_EQ(literals[1].text, "raw \"iCloud\"");
  EXPECT_EQ(literals[1].line, 3);
  EXPECT_EQ(literals[2].text, "one");
  EXPECT_EQ(literals[3].text, "two");
}

TEST(UserVisibleTexts, NoTextNamesAnotherPlatformsKeysPlacesOrServices) {
  const fs::path root = sourceRoot();
  ASSERT_TRUE(fs::exists(root / "app")) << root;
  int files = 0;
  std::vector<std::string> found;
  for (const char* top : {"app", "platform", "common", "base", "services", "server"}) {
    if (!fs::exists(root / top))
      continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const fs::path path = entry.path();
      const std::string ext = path.extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
        continue;
      const fs::path relative = fs::relative(path, root);
      if (isOutsideTheProduct(relative.parent_path()))
        continue;
      ++files;
      if (isData(relative.generic_string()))
        continue;
      for (const Literal& literal : literalsOf(readFile(path)))
        for (const std::string& word : foreignWords())
          if (literal.text.find(word) != std::string::npos)
            found.push_back(relative.generic_string() + ":" + std::to_string(literal.line) +
                            ": \"" + word + "\" in \"" + literal.text + "\"");
    }
  }
  EXPECT_GT(files, 500); // the whole product was read
  std::string report;
  for (const std::string& line : found)
    report += line + "\n";
  EXPECT_TRUE(found.empty()) << report;
}

// A text names the notch, which a Linux screen does not have: a phrase with the word in it, or
// the word alone as a title. A stored value or a name in code ("notch") is lower case alone.
bool namesTheNotch(const std::string& text) {
  if (text == "Notch")
    return true;
  if (text.find(' ') == std::string::npos)
    return false;
  std::string lower;
  for (char c : text)
    lower += char(std::tolower(static_cast<unsigned char>(c)));
  for (size_t at = lower.find("notch"); at != std::string::npos; at = lower.find("notch", at + 1)) {
    const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
    const size_t end = at + 5;
    const bool endsWord =
        end == lower.size() ||
        !(std::isalpha(static_cast<unsigned char>(lower[end])) || lower[end] == '_');
    if (startsWord && endsWord)
      return true;
  }
  return false;
}

TEST(UserVisibleTexts, NoTextSpeaksOfANotch) {
  EXPECT_TRUE(namesTheNotch("Hover the notch to choose"));
  EXPECT_TRUE(namesTheNotch("Notch"));
  EXPECT_FALSE(namesTheNotch("notch"));
  EXPECT_FALSE(namesTheNotch("[Notches] none"));
  EXPECT_FALSE(namesTheNotch("notchHeight is 32"));
  const fs::path root = sourceRoot();
  std::vector<std::string> found;
  for (const char* top : {"app", "platform", "common", "base", "services", "server"}) {
    if (!fs::exists(root / top))
      continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const fs::path path = entry.path();
      const std::string ext = path.extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
        continue;
      const fs::path relative = fs::relative(path, root);
      if (isOutsideTheProduct(relative.parent_path()) || isData(relative.generic_string()))
        continue;
      for (const Literal& literal : literalsOf(readFile(path)))
        if (namesTheNotch(literal.text))
          found.push_back(relative.generic_string() + ":" + std::to_string(literal.line) + ": \"" +
                          literal.text + "\"");
    }
  }
  std::string report;
  for (const std::string& line : found)
    report += line + "\n";
  EXPECT_TRUE(found.empty()) << report;
}

} // namespace
} // namespace orv
