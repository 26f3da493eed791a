// The project names and aliases of a repository, and the confined reading of small files.
#include "base/StrictJson.h"
#include "services/tarnwick/MeetingRepoCatalogue.h"

#include "base/BoundedRead.h"
#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextFolding.h"
#include "base/TextJoin.h"
#include "base/TextLines.h"
#include "base/TextTrim.h"
#include "base/TextTrimming.h"
#include "base/UniqueFd.h"
#include "base/Utf8.h"
#include "common/ProjectNameWords.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>

namespace orv {

namespace {

// A space after the marks is required and closing marks are dropped: "## My App ##" gives "My
// App", while "#App" does not match.
const IcuRegex& atxHeading() {
  static const IcuRegex pattern = IcuRegex::compile(R"(^\s{0,3}#{1,6}\s+(.+?)(?:\s+#+)?\s*$)");
  return pattern;
}
// A single "=" or "-" is enough, so the caller must check that the line above can be a heading.
const IcuRegex& setextUnderline() {
  static const IcuRegex pattern = IcuRegex::compile(R"(^\s{0,3}(?:=+|-+)\s*$)");
  return pattern;
}
// `\s*` also spans line breaks, so a manifest with `name:` on the line after `Package(` still
// matches, but only when the name is the first argument.
const IcuRegex& packageManifestName() {
  static const IcuRegex pattern = IcuRegex::compile(R"re(\bPackage\s*\(\s*name\s*:\s*"([^"]+)")re");
  return pattern;
}
// Compared with lowercased entry names, so entries added here must be in lower case.
const char* const readmeNames[] = {"readme", "readme.md", "readme.markdown", "readme.txt"};

// The folder's entry names without hidden ones, in ascending code-point order.
std::vector<std::string> visibleEntries(const std::string& folder) {
  // A folder that cannot be opened gives an empty list, the same as an empty one.
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir)
    return names;
  while (dirent* d = ::readdir(dir))
    if (d->d_name[0] != '.')
      names.emplace_back(d->d_name);
  ::closedir(dir);
  // readdir promises no order; sorting keeps the README choice and the order of the aliases the
  // same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> readmeHeading(const std::string& text) {
  auto lines = TextLines::split(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto match = atxHeading().firstMatch(lines[i]))
      return std::string(match->group(lines[i], 1));
    // The heading is the line above the underline: "Tool" followed by "----" returns "Tool" at i =
    // 1. A first line or one below a blank line has no such text and is passed over.
    if (i > 0 && setextUnderline().matchesIn(lines[i]) && !TextTrim::blanks(lines[i - 1]).empty())
      return std::string(lines[i - 1]);
  }
  return std::nullopt;
}

// The order of the sources matters, because `addAlias` stops at its limit and earlier names win.
std::vector<std::string> nameSources(const std::string& folder, const std::string& home) {
  std::vector<std::string> names;
  if (auto manifest = MeetingRepoCatalogue::readSmallTextFile(folder + "/package.json", home)) {
    auto json = parseJsonOrDiscarded(*manifest);
    // `contains` comes before the lookup because `[]` on a non-const JSON object would insert a
    // missing key.
    if (json.is_object() && json.contains("name") && json["name"].is_string())
      names.push_back(json["name"].get<std::string>());
  }
  const auto entries = visibleEntries(folder);
  // Takes the first match in sorted order, so "README" goes before "README.md". If that file has
  // no heading, no other README is tried.
  auto readme = std::find_if(entries.begin(), entries.end(), [](const std::string& name) {
    return std::ranges::find(readmeNames, TextFolding::lowercased(name)) != std::end(readmeNames);
  });
  if (readme != entries.end())
    if (auto text = MeetingRepoCatalogue::readSmallTextFile(folder + "/" + *readme, home))
      if (auto heading = readmeHeading(*text))
        names.push_back(*heading);
  // The suffix is 10 bytes long: "Tool.xcodeproj" has 14 and leaves "Tool".
  for (const auto& name : entries)
    if (name.size() > 10 && name.ends_with(".xcodeproj"))
      names.push_back(name.substr(0, name.size() - 10));
  if (auto manifest = MeetingRepoCatalogue::readSmallTextFile(folder + "/Package.swift", home))
    if (auto match = packageManifestName().firstMatch(*manifest))
      names.emplace_back(match->group(*manifest, 1));
  return names;
}

// `words` must not be empty, since `front()` is read at once. The words "My", "Cool", "APP" give
// "myCoolApp"; the first letter is cut as a whole grapheme, so a multi-byte letter is not split.
std::string lowerCamel(const std::vector<std::string>& words) {
  std::string out = TextFolding::lowercased(words.front());
  for (size_t i = 1; i < words.size(); ++i) {
    std::string_view first = Graphemes::prefix(words[i], 1);
    out += TextFolding::uppercased(first) +
           TextFolding::lowercased(std::string_view(words[i]).substr(first.size()));
  }
  return out;
}

} // namespace

std::optional<std::string>
MeetingRepoCatalogue::readSmallTextFile(const std::filesystem::path& file,
                                        const std::string& home) {
  // Links are resolved before the home check, so a link inside a repository is judged by where it
  // leads.
  const std::string path = canonicalPath(file.string());
  if (!isInsideHome(path, home))
    return std::nullopt;
  // Opened without following a last link and without blocking on a pipe, then checked again on
  // the open file, so nothing swapped in after the check is read.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  auto bytes = BoundedRead::readAtMost(fd.get(), smallFileLimit);
  if (!bytes || !Utf8::isValid(*bytes))
    return std::nullopt;
  return bytes;
}

void MeetingRepoCatalogue::addAlias(const std::string& candidate, std::vector<std::string>& aliases,
                                    std::set<std::string>& seen) {
  std::string text = TextTrimming::trimmed(candidate);
  if (text.empty() || aliases.size() >= aliasLimit || Graphemes::count(text) > aliasLength)
    return;
  // Reached only by texts that passed the limits, so a refused one is not marked as seen. The
  // first spelling wins: after "My-App", "my-app" is dropped.
  if (!seen.insert(TextFolding::lowercased(text)).second)
    return;
  aliases.push_back(std::move(text));
}

// Works in two passes, so the names as the project writes them take the limited places before the
// derived forms do.
std::vector<std::string> MeetingRepoCatalogue::aliases(const std::string& folder,
                                                       const std::string& home) {
  const std::string folderName = std::filesystem::path(folder).filename().string();
  std::vector<std::string> out;
  // Seeding `seen` with the folder's own name keeps it from being listed as its own alias.
  std::set<std::string> seen = {TextFolding::lowercased(folderName)};
  std::vector<std::string> texts = nameSources(folder, home);
  for (const auto& name : texts)
    addAlias(name, out, seen);
  // Put in front only after the first pass, so the folder's forms come before those of the other
  // names. If "my-app" splits into "my" and "app", "my app" and "myApp" are new, while "my-app" is
  // already seen.
  texts.insert(texts.begin(), folderName);
  for (const auto& text : texts) {
    auto parts = ProjectNameWords::split(text);
    addAlias(TextJoin::joined(parts, " "), out, seen);
    addAlias(TextJoin::joined(parts, "-"), out, seen);
    // Without words the joined forms are empty and `addAlias` drops them, but `lowerCamel` would
    // read a front that does not exist.
    if (!parts.empty())
      addAlias(lowerCamel(parts), out, seen);
  }
  return out;
}

} // namespace orv
