/*
 * Builds an in-memory list of installed applications and answers lookups against it. The
 * environment gives a list of folders in order of precedence, the constructor walks them and has
 * each newly seen id parsed, and both lookups scan the resulting vector from the front. That
 * vector keeps the folder order, so among equal matches the one from the earlier folder wins.
 * Lookups hand out copies and leave the list unchanged.
 */
#include "platform/workspace/DesktopEntries.h"

#include "base/LocalFile.h"
#include "platform/workspace/ApplicationAliases.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Folds only A to Z, so the result does not depend on the locale and the bytes of UTF-8 text pass
// through unchanged.
std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
  return s;
}

// An absent or empty value matches nothing. Otherwise a window with an empty class would match the
// first entry that has no StartupWMClass.
bool sameIgnoringCase(const std::optional<std::string>& a, const std::string& b) {
  return a && !a->empty() && !b.empty() && lowered(*a) == lowered(b);
}

// "en_AU.UTF-8" -> "en_AU"
std::string userLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) {
      std::string s(v);
      // With neither character present, find_first_of gives npos and the whole value is kept;
      // "sr_RS@latin" becomes "sr_RS".
      return s.substr(0, s.find_first_of(".@"));
    }
  return "";
}

// None when the file cannot be read within the limits or is marked Hidden=true.
std::optional<DesktopEntries::Entry> readEntry(const fs::path& file, std::string id,
                                               const std::string& language) {
  // System entries are often links; a FIFO or a huge file among them is skipped.
  LocalFile::Limits limits;
  limits.maxBytes = 1u << 20;
  limits.linksMayLeaveFolder = true;
  auto text = LocalFile::read(file, limits).bytes;
  if (!text)
    return std::nullopt;
  std::istringstream in(std::move(*text));
  DesktopEntries::Entry entry{std::move(id), "", "", "", "", false, file};
  std::string line, localizedName, shortLocalizedName;
  // "en_AU" gives "en"; a language without an underscore is kept whole.
  std::string shortLanguage = language.substr(0, language.find('_'));
  bool inMainGroup = false, hidden = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      // Other groups, such as desktop actions, have a Name and Exec of their own that would
      // overwrite the application's.
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inMainGroup)
      continue;
    auto eq = line.find('=');
    if (eq == std::string::npos)
      continue;
    // Splits at the first '=', so a value may itself contain more of them.
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    while (!key.empty() && key.back() == ' ')
      key.pop_back();
    while (!value.empty() && value.front() == ' ')
      value.erase(0, 1);
    // The localized names are kept apart until the whole file is read, because they may stand
    // before or after the plain Name.
    if (key == "Name")
      entry.name = value;
    else if (!language.empty() && key == "Name[" + language + "]")
      localizedName = value;
    else if (!shortLanguage.empty() && key == "Name[" + shortLanguage + "]")
      shortLocalizedName = value;
    else if (key == "StartupWMClass")
      entry.startupWMClass = value;
    else if (key == "Icon")
      entry.icon = value;
    else if (key == "Categories")
      entry.isTerminal = (";" + value + ";").find(";TerminalEmulator;") != std::string::npos;
    else if (key == "Exec") {
      // "/usr/bin/foo %U" gives "foo". For "env A=1 /usr/bin/foo %U" the loop passes over "A=1",
      // stops at the path and gives "foo" as well.
      std::istringstream words(value);
      std::string program;
      words >> program;
      if (program == "env") // "env VAR=x program ..."
        while (words >> program && program.find('=') != std::string::npos) {
        }
      entry.executable = fs::path(program).filename().string();
    } else if (key == "Hidden" && value == "true")
      hidden = true;
  }
  if (hidden)
    return std::nullopt;
  if (!localizedName.empty())
    entry.name = localizedName;
  else if (!shortLocalizedName.empty())
    entry.name = shortLocalizedName;
  return entry;
}

} // namespace

DesktopEntries DesktopEntries::fromEnvironment() {
  std::vector<fs::path> folders;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome && *dataHome)
    folders.push_back(fs::path(dataHome) / "applications");
  else if (home && *home)
    folders.push_back(fs::path(home) / ".local/share/applications");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  // An unset and an empty XDG_DATA_DIRS both fall back to these two folders.
  std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
  std::istringstream list(dirs);
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty())
      folders.push_back(fs::path(dir) / "applications");
  return DesktopEntries(folders);
}

DesktopEntries::DesktopEntries(const std::vector<fs::path>& applicationFolders) {
  // Earlier folders win: a user's own file hides the system's file of the same id.
  std::set<std::string> seen;
  const std::string language = userLanguage();
  for (const auto& folder : applicationFolders) {
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing; the walk of that
    // folder ends and the next one is tried.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().extension() != ".desktop" || !it->is_regular_file(ec))
        continue;
      // "kde/foo.desktop" below the folder becomes "kde/foo" and then "kde-foo". Only the last
      // extension goes, so "org.gnome.Terminal.desktop" keeps its dots.
      std::string id = fs::relative(it->path(), folder, ec).replace_extension().string();
      std::replace(id.begin(), id.end(), '/', '-');
      // The id is recorded before the file is parsed, so a user's Hidden=true file also suppresses
      // the system's application of the same id.
      if (!seen.insert(id).second)
        continue;
      if (auto entry = readEntry(it->path(), id, language))
        entries_.push_back(std::move(*entry));
    }
  }
}

std::optional<DesktopEntries::Entry>
DesktopEntries::find(const std::optional<std::string>& wmClass,
                     const std::optional<std::string>& wmInstance,
                     const std::optional<std::string>& processName) const {
  // Each kind of match gets a full pass before the next, so a weaker match early in the list
  // cannot beat a stronger one further on.
  for (const auto& e : entries_)
    if (sameIgnoringCase(wmClass, e.startupWMClass) ||
        sameIgnoringCase(wmInstance, e.startupWMClass))
      return e;
  for (const auto& e : entries_)
    if (sameIgnoringCase(wmClass, e.id) || sameIgnoringCase(wmInstance, e.id))
      return e;
  for (const auto& e : entries_)
    if (sameIgnoringCase(processName, e.executable))
      return e;
  return std::nullopt;
}

std::optional<DesktopEntries::Entry>
DesktopEntries::forBundleIdentifier(const std::string& bundleIdentifier) const {
  if (bundleIdentifier.empty())
    return std::nullopt;
  // The first alias match is only remembered while the scan goes on, since an exact id later in
  // the list takes precedence. The pointer stays valid because the vector does not change here.
  const Entry* aliased = nullptr;
  for (const auto& e : entries_) {
    if (e.id == bundleIdentifier)
      return e;
    if (!aliased && ApplicationAliases::bundleIdentifier(e.id) == bundleIdentifier)
      aliased = &e; // google-chrome.desktop for "com.google.Chrome"
  }
  return aliased ? std::optional(*aliased) : std::nullopt;
}

} // namespace orv
