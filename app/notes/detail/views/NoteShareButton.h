#pragma once

#include "app/backend/Note.h"

#include <QAbstractButton>
#include <QPointer>

namespace orv {

// The round share button of a note in the library: builds the note's PDF from its stored
// title and text and opens the share menu beside itself.
class NoteShareButton : public QAbstractButton {
public:
  explicit NoteShareButton(Note note, QWidget* parent = nullptr);
  void setNote(Note note) { note_ = std::move(note); }
  QWidget* anchorView() const { return anchorView_.data(); }
  QSize sizeHint() const override { return {28, 28}; }
  // The text shared: the enhanced text when the note has one (even empty), else the transcript.
  static std::string shareText(const Note& note);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void share();

  Note note_;
  QPointer<QWidget> anchorView_;
};

} // namespace orv
