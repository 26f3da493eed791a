#pragma once

#include <QWidget>

namespace orv {

// The inside of an element that speaks for itself as a whole (a card with a figure and its
// label, a row with an icon, texts and a switch): laid out and drawn as usual, but hidden from
// assistive technology, so that only the element's own accessible name is read.
class CombinedContent : public QWidget {
  Q_OBJECT
public:
  explicit CombinedContent(QWidget* parent = nullptr);
};

} // namespace orv
