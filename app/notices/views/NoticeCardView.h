#pragma once

#include "app/onboarding/flow/Sticker.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace orv {

class NoticeCardEntrance;

// The 400 x 84 card of a bottom notice inside its 440 x 124 view: sticker, title, detail and
// one button. A card coming into view rises 8 points while it fades in (a spring; with reduce
// motion only a 0.18 s fade); texts replaced while it shows change in place.
class NoticeCardView : public QWidget {
  Q_OBJECT
public:
  struct Content {
    Sticker sticker = Sticker::bolt;
    std::string fallbackSymbol, title, detail, buttonTitle;
    bool operator==(const Content&) const = default;
  };

  NoticeCardView(std::function<bool()> reduceMotion, QWidget* parent = nullptr);

  // None hides the card; the next content enters again.
  void setContent(std::optional<Content> content);
  const std::optional<Content>& content() const { return content_; }
  std::function<void()> onAction;

  static QRectF cardRect() { return {20, 20, 400, 84}; }
  QRectF buttonRect() const;
  // Whether the title shows whole; a longer one is cut with an ellipsis.
  bool titleFits() const;
  // Whether the detail is whole in its two lines beside the button.
  bool detailFits() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  static double textLeft();

  std::function<bool()> reduceMotion_;
  std::optional<Content> content_;
  NoticeCardEntrance* entrance_ = nullptr;
  bool pressed_ = false;
};

} // namespace orv
