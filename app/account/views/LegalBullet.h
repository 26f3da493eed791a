#pragma once

#include <QWidget>

namespace orv {

// One point of a bulleted list in a legal document: the accent bullet sign, then the wrapped
// text, aligned to the top.
class LegalBullet : public QWidget {
  Q_OBJECT
public:
  LegalBullet(const QString& text, bool dark, QWidget* parent = nullptr);
};

} // namespace orv
