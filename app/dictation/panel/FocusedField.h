#pragma once

#include "app/dictation/panel/UndoableTake.h"
#include "base/SettingsStore.h"
#include "platform/accessibility/Accessibility.h"

#include <string>

namespace orv {

class TraceLog;

// Posted when notes changed (a take's note was saved or its saving skipped).
inline constexpr const char* notesDidChange = "notesDidChange";

// The focused element of the front application; none when there is none.
AccessibilityElementRef focusedAccessibilityElement(Accessibility& accessibility);

// Replaces `delivered` at the end of the field with `replacement`: only that ending is deleted
// and the replacement inserted there, so the rest of the field keeps its formatting and undo;
// the caret goes to the end. False, with the field unchanged, when auto-paste is off, the
// session is not trusted, `delivered` is empty, there is no editable field (a password field
// never is) or the field no longer ends with `delivered`. With no `element`, the focused one.
bool replaceFocusedText(Accessibility& accessibility, const SettingsStore& settings,
                        const std::string& delivered, const std::string& replacement,
                        const AccessibilityElementRef& element);

// The trace line written when a take's undo window closes ("...styled app=... undo=1").
std::string undoTraceLine(const std::string& timestamp, const UndoableTake& take, bool undone);
void traceUndoOutcome(TraceLog& trace, const UndoableTake& take, bool undone);

} // namespace orv
