#include "services/ambrelle/FocusedFieldReader.h"

#include "base/Graphemes.h"
#include "base/Utf8.h"
#include "services/ambrelle/CodingIdentifierHarvester.h"

namespace orv::FocusedFieldReader {
namespace {

constexpr std::size_t kMostCharacters = 20000;

// UTF-16 units before code point `offset` of the text; code points past its end count one each.
std::int64_t utf16Offset(std::string_view text, std::int64_t offset) {
  std::int64_t units = 0, seen = 0;
  size_t at = 0;
  while (seen < offset && at < text.size()) {
    const size_t before = at;
    const auto c = Utf8::next(text, at);
    if (!c)
      at = before + 1;
    units += c && *c > 0xFFFF ? 2 : 1;
    ++seen;
  }
  return units + (offset - seen);
}

Snapshot readField(Accessibility& accessibility, int processIdentifier) {
  AccessibilityElementRef element = accessibility.focusedUIElement();
  if (!element || accessibility.processIdentifier(*element) != processIdentifier)
    return Snapshot::unreadable();
  // The role is known before anything of the value is asked for.
  if (accessibility.role(*element) == AccessibilityRole::passwordText)
    return Snapshot::secure();
  std::optional<std::string> value = accessibility.text(*element);
  if (!value || Graphemes::count(*value) > kMostCharacters)
    return Snapshot::unreadable();
  Snapshot snapshot{Status::read, std::move(*value), 0, 0};
  if (auto selection = accessibility.selection(*element)) {
    const std::int64_t start = std::max<std::int64_t>(0, selection->start);
    const std::int64_t length = std::max<std::int64_t>(0, selection->length);
    snapshot.selectionLocation = utf16Offset(snapshot.value, start);
    snapshot.selectionLength =
        utf16Offset(snapshot.value, start + length) - snapshot.selectionLocation;
  }
  return snapshot;
}

} // namespace

Snapshot read(Accessibility& accessibility, int processIdentifier) {
  if (!accessibility.isTrusted())
    return Snapshot::unreadable();
  // Once a harvest has run, every read without a bound of its own has the harvest's.
  if (!CodingIdentifierHarvester::hasHarvested())
    return readField(accessibility, processIdentifier);
  Snapshot snapshot;
  accessibility.withRequestTimeout(CodingIdentifierHarvester::kRequestTimeout,
                                   [&] { snapshot = readField(accessibility, processIdentifier); });
  return snapshot;
}

} // namespace orv::FocusedFieldReader
