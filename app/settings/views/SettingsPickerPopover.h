#pragma once

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class SettingsPickerButton;
class SettingsPickerEntry;

// A picker's popover, attached below its button: a title, an optional search field, a scrolling
// list of entries (or the empty text) and an optional footnote. A click outside or Escape closes
// it; `onClosed` then runs. Escape closes only the popover, never the page behind it.
// By keyboard: Up and Down move through the entries (Down from the search field reaches the
// first, Up from the first goes back to the field), Enter or Space chooses the entry, and Enter
// in the search field chooses the first entry the search leaves. Assistive technologies find the
// popover, its field and entries under the button it is attached to.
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
  // Makes `button` the popover's place in the accessibility tree.
  void attach(SettingsPickerButton* button);
  QWidget* anchor() const { return anchor_; }
  const std::string& title() const { return texts_.title; }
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
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  bool handleKey(QObject* watched, int key);
  void focusEntry(int index);
  int indexOf(const QObject* entry) const;

  Texts texts_;
  QWidget* anchor_ = nullptr;
  QScrollArea* scroller_;
  std::function<void()> onClosed_;
  QLineEdit* search_ = nullptr;
  QWidget* list_;
  QVBoxLayout* listColumn_;
  int baseWidth_; // the width asked for: the popover grows from it for long entries
};

} // namespace orv
