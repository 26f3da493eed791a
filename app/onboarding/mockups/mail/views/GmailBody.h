#pragma once

#include "app/onboarding/mockups/mail/GmailFlow.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

class QPainter;

namespace orv {

// The message body: the typed words in "Arial" 14, one word flow per paragraph with one line's
// gap between paragraphs, and the caret after the last word (alone at the top-left when no
// word is typed).
struct GmailBody {
  static constexpr double paragraphSpacing = 20;

  struct Word {
    QString text;
    QRectF frame; // in the body's coordinates
  };
  struct Layout {
    std::vector<Word> words;
    QPointF caret; // the caret item's top-left
    double height = 0;
  };

  std::string typed;
  bool caret = false;

  // The words and the caret placed for a text `width` wide.
  Layout layout(double width) const;
  void paint(QPainter& painter, QPointF topLeft, double width) const;
};

} // namespace orv
