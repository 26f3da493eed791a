/*
 * Records painting as lists of texts and shapes by giving QPainter an engine that produces no
 * pixels. QPainter reports state changes through updateState and geometry through the draw calls,
 * so each entry joins the latest state to the mapped geometry. The device owns the engine and
 * answers its queries from the engine's lists, which keep growing over successive paintings until
 * clear is called.
 */
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

namespace orv::testing {

class RecordingPaintDevice::Engine : public QPaintEngine {
public:
  // Claiming all features makes QPainter pass transforms, opacity and the rest on as state rather
  // than emulate them.
  Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Only the parts flagged as dirty are valid in a state, so the others keep their last recorded
  // value.
  void updateState(const QPaintEngineState& state) override {
    const auto flags = state.state();
    if (flags & DirtyTransform)
      transform_ = state.transform();
    if (flags & DirtyBrush)
      brush_ = state.brush();
    if (flags & DirtyPen)
      pen_ = state.pen();
    if (flags & DirtyOpacity)
      opacity_ = state.opacity();
    if (flags & DirtyFont)
      font_ = state.font();
  }

  void drawPath(const QPainterPath& path) override { record(path); }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      QPainterPath path;
      path.addRect(rects[i]);
      record(path);
    }
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF r(rects[i]);
      drawRects(&r, 1);
    }
  }
  void drawEllipse(const QRectF& r) override {
    QPainterPath path;
    path.addEllipse(r);
    record(path);
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    QPainterPath path;
    QPolygonF polygon;
    for (int i = 0; i < count; ++i)
      polygon << points[i];
    path.addPolygon(polygon);
    // A polyline has no inside, so the brush is dropped for this one record. It must be put back,
    // since updateState reports a brush only when it changes.
    const QBrush keep = brush_;
    if (mode == PolylineMode)
      brush_ = Qt::NoBrush;
    record(path);
    brush_ = keep;
  }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { image(r); }
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    image(r);
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    // The point given is the baseline's start, so the box begins one ascent higher: baseline 40,
    // ascent 12 and height 15 give a box from 28 to 43.
    const QFontMetricsF metrics(item.font());
    const QRectF box(p.x(), p.y() - metrics.ascent(), item.width(), metrics.height());
    texts.push_back({item.text(), transform_.mapRect(box), pen_.color(), opacity_, item.font()});
  }

  std::vector<Text> texts;
  std::vector<Shape> shapes;

private:
  void record(const QPainterPath& path) {
    Shape s;
    // The path is mapped before its bounds are taken, which keeps the box tight for turned shapes.
    // The pen's width is not part of the bounds.
    s.bounds = transform_.map(path).boundingRect();
    if (brush_.style() != Qt::NoBrush)
      s.fill = brush_.color();
    if (pen_.style() != Qt::NoPen) {
      s.stroke = pen_.color();
      s.strokeWidth = pen_.widthF();
    }
    s.opacity = opacity_;
    shapes.push_back(s);
  }
  // Pictures are kept as shapes with neither fill nor stroke, so only their place and opacity can
  // be checked.
  void image(const QRectF& r) {
    Shape s;
    s.bounds = transform_.mapRect(r);
    s.opacity = opacity_;
    shapes.push_back(s);
  }

  QTransform transform_;
  QBrush brush_;
  QPen pen_;
  double opacity_ = 1;
  QFont font_;
};

RecordingPaintDevice::RecordingPaintDevice(int width, int height)
    : width_(width), height_(height), engine_(std::make_unique<Engine>()) {}

RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const {
  return engine_.get();
}

const std::vector<RecordingPaintDevice::Text>& RecordingPaintDevice::texts() const {
  return engine_->texts;
}

const std::vector<RecordingPaintDevice::Shape>& RecordingPaintDevice::shapes() const {
  return engine_->shapes;
}

// A text drawn with a fully transparent pen is left out as well.
QStringList RecordingPaintDevice::visibleTexts() const {
  QStringList out;
  for (const Text& t : engine_->texts)
    if (t.opacity > 0 && t.color.alphaF() > 0)
      out << t.text;
  return out;
}

// The pointer leads into the engine's list, so further drawing or clear can invalidate it.
const RecordingPaintDevice::Text* RecordingPaintDevice::findText(const QString& text) const {
  for (const Text& t : engine_->texts)
    if (t.text == text)
      return &t;
  return nullptr;
}

void RecordingPaintDevice::clear() {
  engine_->texts.clear();
  engine_->shapes.clear();
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
  case PdmWidth:
    return width_;
  case PdmHeight:
    return height_;
  case PdmWidthMM:
    // Millimetres at 96 dots per inch: 960 pixels are 10 inches, or 254 mm. Multiplying first
    // leaves the integer division to drop only the final fraction.
    return width_ * 254 / 960;
  case PdmHeightMM:
    return height_ * 254 / 960;
  case PdmNumColors:
    return 0x7fffffff;
  case PdmDepth:
    return 32;
  case PdmDpiX:
  case PdmDpiY:
  case PdmPhysicalDpiX:
  case PdmPhysicalDpiY:
    return 96;
  case PdmDevicePixelRatio:
    return 1;
  case PdmDevicePixelRatioScaled:
    // Qt expects the ratio here as a scaled integer, and the scale itself stands for a ratio of 1.
    return int(QPaintDevice::devicePixelRatioFScale());
  default:
    return 0;
  }
}

} // namespace orv::testing
