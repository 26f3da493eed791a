/*
 * Turns a note into a source icon description, swapping in the caller's symbol when the note has
 * no application or only the generic "app" symbol, and paints through that description.
 */
#include "app/dictation/take/views/NoteSourceAppIcon.h"

namespace orv {

SourceAppIcon NoteSourceAppIcon::icon() const {
  std::string symbol = note.sourceSymbolName();
  if (unknownSourceSymbol && (!note.hasSourceApp() || symbol == "app"))
    symbol = *unknownSourceSymbol;
  return SourceAppIcon{note.sourceBundleId, note.sourceApp, size, symbol, std::nullopt, 14.0};
}

void NoteSourceAppIcon::paint(QPainter& painter, const QRectF& square, bool dark) const {
  icon().paint(painter, square, dark);
}

} // namespace orv
