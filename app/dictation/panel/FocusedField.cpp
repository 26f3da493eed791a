/*
 * Swaps a take's text at the end of a text field for another text through the accessibility
 * interface, and writes the trace line that tells whether a take was undone. The replacement runs
 * as checks first, then delete, insert and caret, so a failed check leaves the field untouched.
 */
#include "app/dictation/panel/FocusedField.h"

#include "app/dictation/capture/TakeSettings.h"
#include "app/dictation/transcription/TraceLog.h"
#include "base/Utf8.h"

namespace orv {

AccessibilityElementRef focusedAccessibilityElement(Accessibility& accessibility) {
  return accessibility.focusedElement();
}

bool replaceFocusedText(Accessibility& accessibility, const SettingsStore& settings,
                        const std::string& delivered, const std::string& replacement,
                        const AccessibilityElementRef& element) {
  if (!isAutoPasteEnabled(settings) || !accessibility.isTrusted() || delivered.empty())
    return false;
  // An element passed in is used even if the focus has since moved elsewhere.
  AccessibilityElementRef target = element ? element : focusedAccessibilityElement(accessibility);
  if (!target || !accessibility.isTextEditable(*target))
    return false;
  const auto value = accessibility.text(*target);
  // The size test comes first: with a shorter field the unsigned subtraction would wrap round and
  // compare would throw.
  if (!value || value->size() < delivered.size() ||
      value->compare(value->size() - delivered.size(), delivered.size(), delivered) != 0)
    return false;
  // The comparison above is in bytes, but the offsets are in code points. For "Ça va bien" ending
  // in "bien", end is 10 and start 6, where bytes would give 11 and 7.
  const int end = int(Utf8::codePointCount(*value));
  const int start = end - int(Utf8::codePointCount(delivered));
  if (!accessibility.deleteText(*target, start, end))
    return false;
  // An empty replacement is a plain deletion: nothing is inserted and the caret lands at start.
  if (!replacement.empty() && !accessibility.insertText(*target, start, replacement)) {
    accessibility.insertText(*target, start, delivered); // put the delivered text back
    return false;
  }
  accessibility.setCaretOffset(*target, start + int(Utf8::codePointCount(replacement)));
  return true;
}

// A missing app, host or pocket is written as "-", so each key keeps a value in the line.
std::string undoTraceLine(const std::string& timestamp, const UndoableTake& take, bool undone) {
  return timestamp + " styled app=" + take.app.value_or("-") + " host=" + take.host.value_or("-") +
         " pocket=" + take.pocket.value_or("-") + " guide=NO engine=" + take.engine +
         " took=" + std::to_string(take.milliseconds) +
         "ms delivery=take undo=" + (undone ? "1" : "0") + "\n";
}

void traceUndoOutcome(TraceLog& trace, const UndoableTake& take, bool undone) {
  trace.append(undoTraceLine(trace.timestamp(), take, undone));
}

} // namespace orv
