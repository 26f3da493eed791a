#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace orv {

// The text pieces the account forms share.
struct AuthFormParts {
  // The two-line header: a 30-point bold white title over a wrapped 14-point subtitle.
  static QWidget* header(const QString& title, const QString& subtitle, QWidget* parent);
  // A message box in `color` on a 12 % wash of it; the text is shown verbatim.
  static QLabel* messageBox(const QColor& color, const QString& objectName, QWidget* parent);
  // An undecorated text button.
  static QPushButton* textButton(const QString& text, double points, int weight,
                                 const QColor& color, QWidget* parent);
};

} // namespace orv
