#pragma once

#include <QScrollArea>

namespace orv {

// A strip `height` points high that shows its content at the content's own width: narrower
// content sits where `alignment` puts it, wider content scrolls sideways (no scroll bars).
class CenteredPillTrack : public QScrollArea {
  Q_OBJECT
public:
  CenteredPillTrack(int height, Qt::Alignment alignment, QWidget* content,
                    QWidget* parent = nullptr);
  void setContentAlignment(Qt::Alignment alignment);
  QWidget* content() const { return content_; }

protected:
  void wheelEvent(QWheelEvent* event) override;

private:
  QWidget* content_;
};

} // namespace orv
