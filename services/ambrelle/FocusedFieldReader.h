#pragma once

#include "common/FocusedFieldReader.h"
#include "platform/accessibility/Accessibility.h"

namespace orv::FocusedFieldReader {

// The text field with keyboard focus, when it belongs to the process `processIdentifier`: its
// whole text (at most 20,000 characters) and its selection in UTF-16 units, or `secure` for a
// password field, whose text is never read. Unreadable in every other case: no trust, no
// focused field, focus in another process, no text, a longer text.
Snapshot read(Accessibility& accessibility, int processIdentifier);

} // namespace orv::FocusedFieldReader
