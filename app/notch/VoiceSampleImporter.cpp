/*
 * Gates a sample by setting and length, and separately turns a file into UTF-8 text or nothing.
 */
#include "app/notch/VoiceSampleImporter.h"

#include "base/BoundedRead.h"
#include "base/Graphemes.h"
#include "base/SettingsStore.h"
#include "base/TextTrimming.h"
#include "base/UniqueFd.h"
#include "base/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace orv {

std::string VoiceSampleImporter::message(Failure failure) {
  switch (failure) {
  case Failure::tooShort:
    return "Give it a bit more. A full email or a few messages works best.";
  case Failure::nothingUsable:
    return "Could not find any writing in that.";
  case Failure::disabled:
    return "Learning your style is off in Settings, Apps.";
  }
  return {};
}

void VoiceSampleImporter::importText(const std::string& text, std::function<void(Result)> done) {
  // An unset switch counts as on.
  if (!settings_.boolean("personalStyleEnabled").value_or(true))
    return done(Failure::disabled);
  if (Graphemes::count(TextTrimming::trimmed(text)) < minimumCharacters)
    return done(Failure::tooShort);
  done(Failure::nothingUsable);
}

std::optional<std::string> VoiceSampleImporter::readText(const std::filesystem::path& file) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then refuses it.
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > maximumFileBytes)
    return std::nullopt;
  // The extra byte reveals a file that grew past the limit after fstat; without it a cut-off text
  // would pass as whole.
  auto bytes = BoundedRead::readAtMost(fd.get(), maximumFileBytes + 1);
  if (!bytes || bytes->size() > maximumFileBytes)
    return std::nullopt;
  if (Utf8::isValid(*bytes))
    return bytes;
  std::string latin1;
  // A Latin-1 byte equals its code point, so E9 becomes C3 A9 and this fallback accepts whatever
  // bytes it gets. The unsigned type keeps values above 7F from turning negative.
  for (unsigned char c : *bytes)
    Utf8::append(latin1, c);
  return latin1;
}

} // namespace orv
