#pragma once

#include "app/shell/AppColor.h"
#include "app/shell/AppFont.h"

#include <QString>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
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
  // The vertically scrolling page of a pane, its indicators shown, drawn on the sheet's
  // background.
  static QScrollArea* pageScroll(QWidget* parent);
  // A label with the check mark symbol before `title`.
  static QWidget* checkedLabel(const std::string& title, QWidget* parent);
};

} // namespace orv
