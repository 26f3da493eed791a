#pragma once

#include "app/backend/Note.h"
#include "app/dictation/take/views/SourceAppIcon.h"

#include <optional>
#include <string>

namespace orv {

// The source icon of a saved note: its application's icon, else the symbol of its kind of
// source (a terminal, a browser...), or `unknownSourceSymbol` for a note without a source or
// from an application of no known kind.
struct NoteSourceAppIcon {
  Note note;
  double size = 14;
  std::optional<std::string> unknownSourceSymbol;

  // The application icon this note shows (no host; the fallback symbol at 14 points).
  SourceAppIcon icon() const;
  void paint(QPainter& painter, const QRectF& square, bool dark) const;
};

} // namespace orv
