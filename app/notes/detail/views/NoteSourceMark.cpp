/*
 * Paints the small source icon of one note by handing the note to NoteSourceAppIcon on each
 * repaint, with the light or dark look read at that moment.
 */
#include "app/notes/detail/views/NoteSourceMark.h"

#include "app/dictation/take/views/NoteSourceAppIcon.h"
#include "app/notes/detail/views/AppPalette.h"

#include <QPainter>

namespace orv {

NoteSourceMark::NoteSourceMark(QWidget* parent) : QWidget(parent) {
  setFixedSize(side, side);
  setAccessibleName(QString());
  // Clicks on the icon fall through to the widget beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NoteSourceMark::setNote(const Note& note) {
  // Setting an equal note again costs no repaint.
  if (note == note_)
    return;
  note_ = note;
  update();
}

void NoteSourceMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  NoteSourceAppIcon{note_, double(side), std::string("mic")}.paint(painter, QRectF(rect()),
                                                                   AppPalette::isDark(*this));
}

} // namespace orv
