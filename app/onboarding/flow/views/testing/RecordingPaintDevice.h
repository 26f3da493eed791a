#pragma once

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orv::testing {

// A paint device that keeps what was drawn on it instead of pixels: every text with its box
// and every filled or stroked shape with its bounds (in device coordinates), colour and
// opacity. Views are checked against it without pixel goldens or OCR.
class RecordingPaintDevice : public QPaintDevice {
public:
  struct Text {
    QString text;
    QRectF box;
    QColor color;
    double opacity = 1;
    QFont font;
  };
  struct Shape {
    QRectF bounds;
    QColor fill;   // invalid: not filled
    QColor stroke; // invalid: not stroked
    double strokeWidth = 0;
    double opacity = 1;
  };

  RecordingPaintDevice(int width, int height);
  ~RecordingPaintDevice() override;

  QPaintEngine* paintEngine() const override;

  const std::vector<Text>& texts() const;
  const std::vector<Shape>& shapes() const;
  // The texts drawn at an opacity above 0, in drawing order.
  QStringList visibleTexts() const;
  bool drew(const QString& text) const { return visibleTexts().contains(text); }
  // The first text drawn with exactly this content, if any.
  const Text* findText(const QString& text) const;
  void clear();

protected:
  int metric(PaintDeviceMetric metric) const override;

private:
  class Engine;
  int width_;
  int height_;
  std::unique_ptr<Engine> engine_;
};

} // namespace orv::testing
