#pragma once

#include "app/onboarding/flow/Sticker.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace orv {

class NoticeCardEntrance;

// The card of a bottom notice, 400 wide and 84 high or taller, inside a view 40 larger each way:
// sticker, title, detail and one button, or two (the other, plainer, left of the first). A title
// too long for one line takes two, and the card grows upwards until the whole detail shows, so no
// reason is ever cut. A card coming into view rises 8 points while it fades in (a spring; with
// reduce motion only a 0.18 s fade); texts replaced while it shows change in place.
class NoticeCardView : public QWidget {
  Q_OBJECT
public:
  struct Content {
    Sticker sticker = Sticker::bolt;
    std::string fallbackSymbol, title, detail, buttonTitle;
    std::string otherButtonTitle; // none where empty
    bool operator==(const Content&) const = default;
  };

  NoticeCardView(std::function<bool()> reduceMotion, QWidget* parent = nullptr);

  // None hides the card; the next content enters again.
  void setContent(std::optional<Content> content);
  const std::optional<Content>& content() const { return content_; }
  std::function<void()> onAction;
  std::function<void()> onOtherAction;

  static constexpr double baseCardHeight = 84;
  QRectF cardRect() const { return {20, 20, 400, cardHeight_}; }
  QRectF buttonRect() const;
  QRectF otherButtonRect() const; // empty where there is none
  // Whether the title shows whole in its two lines; a longer one is cut with an ellipsis.
  bool titleFits() const;
  // Whether the detail shows whole beside the button.
  bool detailFits() const;
  // Called after the view took a new height for new content.
  std::function<void()> onResized;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  static double textLeft();
  double textWidth() const;
  static QFont buttonFont();
  void drawButton(QPainter& p, const QRectF& rect, const std::string& title, bool pressed,
                  bool plain, bool dark, bool still) const;
  // The title's lines (one or two) and the whole detail's box, at the text width.
  QStringList titleLines() const;
  QRectF detailBox() const;
  double neededCardHeight() const;

  std::function<bool()> reduceMotion_;
  std::optional<Content> content_;
  NoticeCardEntrance* entrance_ = nullptr;
  enum class Pressed { none, button, other };
  Pressed pressed_ = Pressed::none;
  double cardHeight_ = baseCardHeight;
};

} // namespace orv
