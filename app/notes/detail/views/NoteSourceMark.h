#pragma once

#include "app/backend/Note.h"

#include <QWidget>

namespace orv {

// The source icon at the start of a note's metadata row: the application's icon at 14 points,
// else the symbol of its kind of source, else a microphone. Hidden from accessibility: the
// row's text names the source.
class NoteSourceMark : public QWidget {
public:
  static constexpr int side = 14;

  explicit NoteSourceMark(QWidget* parent = nullptr);
  void setNote(const Note& note);
  const Note& note() const { return note_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  Note note_;
};

} // namespace orv
