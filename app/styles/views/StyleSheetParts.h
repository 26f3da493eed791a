#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace orv {

// What the Styles tab's sheets share: a window-modal dialog of fixed width with a padded column,
// its title, explanation and editor styles, and the right-aligned button row whose first button
// is the cancel action (Escape) and whose second the default one (Return).
struct StyleSheetParts {
  static QVBoxLayout* column(QDialog* sheet, int width, int spacing);
  static QLabel* title(const std::string& text, QWidget* parent);
  static QLabel* caption(const std::string& text, QWidget* parent);
  static QLabel* footnote(const std::string& text, QWidget* parent);
  static QPlainTextEdit* editor(int height, QWidget* parent);
  // The flexible space, `cancel` and `primary`; returns the row's widget.
  static QWidget* buttonRow(QPushButton* cancel, QPushButton* primary, QWidget* parent,
                            QWidget* leading = nullptr);
};

} // namespace orv
