#pragma once

#include "app/meetings/panel/MeetingRenameForm.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace orv {

// The small "Rename Speaker" form in a popup beside a speaker's name: Return or "Save" hands
// the trimmed name to `onSave` (a blank one is refused), Escape or "Cancel" calls `onCancel`.
// It takes keyboard focus for its field and gives it back when it closes; closing it by
// clicking outside calls neither. Its owner closes it after either callback.
class MeetingSpeakerRenamePopover : public QWidget {
public:
  MeetingSpeakerRenamePopover(const std::string& initialName, const std::string& placeholder,
                              QWidget* parent = nullptr);

  std::function<void(const std::string&)> onSave;
  std::function<void()> onCancel;
  // Told when the popup has closed, however it was closed.
  std::function<void()> onClosed;

  // Opens it below `anchor`, centred on it.
  void popUp(QWidget* anchor);
  void commit();
  QLineEdit* field() const { return field_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent*) override;
  void paintEvent(QPaintEvent*) override;

private:
  void cancel();

  QLineEdit* field_;
  QPushButton* save_;
  QPushButton* cancel_;
  QPointer<QWidget> focusBefore_;
};

} // namespace orv
