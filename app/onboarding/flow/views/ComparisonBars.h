#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/onboarding/flow/Sticker.h"
#include "app/onboarding/flow/StickerMotion.h"
#include "app/onboarding/flow/views/StageView.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// Labelled bars under an optional headline (with a sticker) and over an optional caption. The
// bars grow once from the leading edge over 0.55 s when first shown; in still mode they are
// full from the first frame.
class ComparisonBars : public StageView {
public:
  struct Row {
    std::string id; // fresh per row
    std::string label;
    std::string value;
    double fraction = 0; // share of the track; below 0 no fill, above 1 past the track
    bool isOurs = false;

    Row(std::string label, std::string value, double fraction, bool isOurs);
  };

  struct Content {
    std::vector<Row> rows;
    std::optional<std::string> headline;
    std::optional<std::string> headlineNote;
    std::optional<Sticker> sticker;
    std::string stickerFallback;
    std::optional<std::string> caption;
    double trackW = 452;
    double trackH = 34;
    double laneGap = 22;
  };

  static constexpr QSizeF naturalSize{452, 240};

  ComparisonBars(Content content, Clock& clock, QWidget* parent = nullptr);

  // One frame with the bars at `growth` (0 collapsed, 1 grown).
  static void paintFrame(QPainter& painter, const QRectF& frame, const Content& content,
                         double growth, const StickerPose& stickerPose = {});
  // The fill's width of `row` at `growth`.
  static double fillWidth(const Content& content, const Row& row, double growth);

  const Content& content() const { return content_; }
  bool grown() const { return grown_; }
  double growth() const;
  void paintStage(QPainter& painter, const QRectF& frame) override;
  bool isMoving() const override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  Content content_;
  bool grown_;
  AnimatedValue growth_;
  StickerMotion sticker_{0, false};
};

} // namespace orv
