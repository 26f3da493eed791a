#pragma once

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace orv {

class SettingsPickerEntry;

// A picker's popover, attached below its button: a title, an optional search field, a scrolling
// list of entries (or the empty text) and an optional footnote. A click outside or Escape closes
// it; `onClosed` then runs. Escape closes only the popover, never the page behind it.
class SettingsPickerPopover : public QFrame {
  Q_OBJECT
public:
  struct Texts {
    std::string title;
    std::string searchPlaceholder; // no field when empty
    std::string emptyText;
    std::string footnote; // none when empty
  };
  SettingsPickerPopover(Texts texts, int width, int height, std::function<void()> onClosed,
                        QWidget* parent);
  // Replaces the list; `showEmpty` adds the empty text after the entries.
  void setEntries(const std::vector<SettingsPickerEntry*>& entries, bool showEmpty);
  // Below `anchor`, or above it when the screen has no room below.
  void showBelow(QWidget* anchor);
  // Where showBelow puts the popover's top left corner, in screen coordinates.
  QPoint placement(QWidget* anchor) const;
  QLineEdit* searchField() const { return search_; }
  QWidget* list() const { return list_; }
  std::vector<SettingsPickerEntry*> entries() const;
  bool showsEmptyText() const;

protected:
  bool event(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  Texts texts_;
  std::function<void()> onClosed_;
  QLineEdit* search_ = nullptr;
  QWidget* list_;
  QVBoxLayout* listColumn_;
  int baseWidth_; // the width asked for: the popover grows from it for long entries
};

} // namespace orv
