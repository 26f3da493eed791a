#pragma once

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <string>
#include <vector>

namespace orv::testing {

// The texts of the shown labels under `root` that their box cuts: a one-line label narrower
// than its text, a wrapped one lower than its lines at its width. Images and empty labels are
// left out, and so are labels with a tooltip (those that elide keep their whole text there).
inline std::vector<std::string> cutLabels(QWidget& root) {
  QApplication::processEvents();
  std::vector<std::string> cut;
  for (QLabel* label : root.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&root) || label->text().isEmpty() ||
        label->textFormat() == Qt::RichText)
      continue;
    if (!label->toolTip().isEmpty())
      continue;
    const QRect box = label->contentsRect();
    const bool fits = label->wordWrap()
                          ? label->height() >= label->heightForWidth(label->width())
                          : box.width() >= label->fontMetrics().size(0, label->text()).width();
    if (!fits)
      cut.push_back(label->text().toStdString());
  }
  return cut;
}

} // namespace orv::testing
