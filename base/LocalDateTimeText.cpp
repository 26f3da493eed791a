/*
 * Formats a moment through ICU, with a formatter made anew on each call from the current default
 * locale.
 */
#include "base/LocalDateTimeText.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace orv {

std::string mediumDateShortTime(WallTime moment) {
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
      icu::DateFormat::kMedium, icu::DateFormat::kShort, icu::Locale::getDefault()));
  if (!format)
    return {};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch());
  icu::UnicodeString text;
  // UDate is a double counting milliseconds since 1970, hence the cast above.
  format->format(static_cast<UDate>(ms.count()), text);
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

} // namespace orv
