#pragma once

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"

#include <QString>

#include <string>

class QLabel;
class QPlainTextEdit;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QScrollArea;
class QToolButton;
class QWidget;

namespace orv {

// The pieces the handoff panes share: texts by theme role, the two button looks, the input
// boxes and a collapsible group.
struct AgentHandoffStyle {
  static QString css(const DynamicColor& color);
  // A wrapping label; `selectable` lets the mouse select its text.
  static QLabel* text(const std::string& text, const FontToken& font, const DynamicColor& color,
                      QWidget* parent, bool selectable = false);
  static QPushButton* button(const std::string& title, bool filled, QWidget* parent);
  // A multi-line plain-text editor on the input background with 6-point corners.
  static QPlainTextEdit* editor(const std::string& accessibleName, QWidget* parent);
  // A disclosure row (closed at first) that shows or hides `content`.
  static QToolButton* disclosure(const std::string& title, QWidget* content, QWidget* parent);
  // A pane's frame: a vertically scrolling page (indicators shown, on the sheet's background)
  // whose column is inset 24 points, 16 between items, over the button row, inset 24 points
  // left and right and 16 from the bottom.
  struct PaneFrame {
    QWidget* content;
    QVBoxLayout* column;
    QHBoxLayout* bar;
  };
  static PaneFrame paneFrame(QWidget* pane);
  // A label with the check mark symbol before `title`.
  static QWidget* checkedLabel(const std::string& title, QWidget* parent);
};

} // namespace orv
