/*
 * Writes the autostart entry that opens the application at login and reads its state back.
 * registerSelf resolves the running binary and passes it to registerExecutable, which quotes the
 * path with execArgument, wraps it with desktopEntry and writes the file. Both registering calls
 * return nullopt on success and a message on failure. isEnabled parses the file anew at each call,
 * so no state is held between calls.
 */
#include "platform/autostart/LoginItem.h"

#include "base/AtomicFile.h"
#include "base/LocalFile.h"
#include "base/Paths.h"
#include "base/TextLines.h"
#include "base/TextTrim.h"

#include <system_error>

namespace orv {

std::filesystem::path LoginItem::desktopFilePath() {
  return Paths::configHome() / "autostart" / "orvindle.desktop";
}

std::optional<std::string> LoginItem::execArgument(std::string_view argument) {
  // Inside double quotes '"', '`', '$' and '\' take a backslash; the value is then a desktop
  // string, whose own escaping doubles every backslash; '%' is a field code unless doubled.
  std::string quoted = "\"";
  for (char c : argument) {
    // Without the cast, bytes of 0x80 and up (UTF-8 text) would be negative where char is signed
    // and would be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return std::nullopt;
    // The branches add only the prefix; the append after them adds the character itself, so one
    // backslash ends up as four.
    if (c == '"' || c == '`' || c == '$')
      quoted += "\\\\";
    else if (c == '\\')
      quoted += "\\\\\\";
    else if (c == '%')
      quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

// `execLine` goes in verbatim, so it must already be escaped: a raw newline would start another
// key.
std::string LoginItem::desktopEntry(const std::string& execLine) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Orvindle\n"
         "Exec=" +
         execLine +
         "\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::optional<std::string> LoginItem::registerExecutable(const std::filesystem::path& executable) {
  if (!executable.is_absolute())
    return "The application's path is not absolute";
  auto argument = execArgument(executable.string());
  if (!argument)
    return "The application's path cannot be written to an autostart entry";
  std::error_code error;
  if (!writeFileAtomically(desktopFilePath(), desktopEntry(*argument), &error))
    return "Could not write " + desktopFilePath().string() + ": " + error.message();
  return std::nullopt;
}

std::optional<std::string> LoginItem::registerSelf() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return "The application's path could not be read: " + error.message();
  return registerExecutable(self);
}

bool LoginItem::isEnabled() {
  LocalFile::Limits limits;
  limits.maxBytes = 64u << 10;
  auto text = LocalFile::readOrSetAside(desktopFilePath(), limits, "LoginItem").bytes;
  if (!text)
    return false;
  // Only the main group counts; spaces around '=' are allowed.
  bool inMain = false;
  for (std::string_view line : TextLines::split(*text)) {
    if (line.starts_with('[')) {
      inMain = line == "[Desktop Entry]";
      continue;
    }
    auto eq = line.find('=');
    if (!inMain || eq == std::string_view::npos)
      continue;
    // The value must be exactly "true" in lower case; any other leaves the entry enabled.
    if (TextTrim::blanks(line.substr(0, eq)) == "Hidden" &&
        TextTrim::blanks(line.substr(eq + 1)) == "true")
      return false;
  }
  return true;
}

} // namespace orv
