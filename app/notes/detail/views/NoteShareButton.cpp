/*
 * Draws the round share button and turns a click into a PDF on disk and then a menu. The anchor
 * child reports itself through a binding into the guarded anchorView_, which share() hands to the
 * menu as the place to open. Without a file the click ends there.
 */
#include "app/notes/detail/views/NoteShareButton.h"

#include "app/notes/detail/views/AppPalette.h"
#include "app/notes/detail/views/NotePDF.h"
#include "app/notes/detail/views/NoteSharePicker.h"
#include "app/notes/detail/views/NoteSymbol.h"
#include "app/notes/detail/views/ShareButtonAnchor.h"

#include <QPainter>
#include <QTimer>

namespace orv {

NoteShareButton::NoteShareButton(Note note, QWidget* parent)
    : QAbstractButton(parent), note_(std::move(note)) {
  setFixedSize(28, 28);
  setCursor(Qt::PointingHandCursor);
  setToolTip("Share this note");
  setAccessibleName("Share note");
  // The binding is set on a later turn of the event loop, so anchorView() is null until then.
  auto* anchor =
      new ShareButtonAnchor(Binding<QWidget*>{[this] { return anchorView_.data(); },
                                              [this](QWidget* view) { anchorView_ = view; }},
                            this);
  anchor->setGeometry(rect());
  anchor->lower();
  connect(this, &QAbstractButton::clicked, this, [this] { share(); });
}

std::string NoteShareButton::shareText(const Note& note) {
  return note.enhancedText ? *note.enhancedText : note.transcript;
}

void NoteShareButton::share() {
  auto file = makeNotePDF(note_.title, shareText(note_));
  if (!file)
    return; // nothing to share: no menu
  // The path is copied because the local optional is gone when the timer fires. With the button as
  // context, destroying it first cancels the call.
  QTimer::singleShot(0, this,
                     [this, file = *file] { showNoteSharePicker(file, anchorView_.data()); });
}

void NoteShareButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = AppPalette::isDark(*this);
  p.setPen(Qt::NoPen);
  p.setBrush(AppPalette::cardFill.resolved(dark));
  p.drawEllipse(rect());
  NoteSymbol::paint(p, "square.and.arrow.up", QRectF(7, 6.5, 14, 14),
                    AppPalette::textPrimary.resolved(dark));
}

} // namespace orv
