/*
 * Draws one speaker block and answers how tall it is, both for a built card and for one that does
 * not exist yet. show() compares the new block and look with the last ones, restyles the header,
 * then adds, updates or deletes text rows keyed by segment ID. The rows read the shared section
 * state while painting, so a flash needs only a repaint, not another show(). heightAt() asks the
 * real layout, while estimatedHeight() repeats the same margins and spacings as plain arithmetic,
 * so the two must be changed together.
 */
#include "app/meetings/panel/views/MeetingTranscriptBlockCard.h"

#include "app/meetings/panel/MeetingTranscriptSectionModel.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "common/MeetingTimestamp.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

// The speaker's dot with its ring: scaled 1.4 and opaque for the speaker talking now.
class TranscriptSpeakerDot : public QWidget {
public:
  explicit TranscriptSpeakerDot(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }
  void setLook(const QColor& color, bool ringShown) {
    color_ = color;
    ring_ = ringShown;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(c, 4, 4);
    if (ring_) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(MeetingPanelStyle::withAlpha(color_, 0.5), 1.5 * 1.4));
      // The ring has radius 5.6 and a 2.1 wide pen, so it reaches 5.6 + 1.05 = 6.65 from the
      // centre and fits the 7 available in the 14 by 14 widget.
      p.drawEllipse(c, 4 * 1.4, 4 * 1.4);
    }
  }

private:
  QColor color_;
  bool ring_ = false;
};

// One segment's text; its fill is the flash of a reveal, else the hover tint.
class TranscriptSegmentRow : public QLabel {
public:
  TranscriptSegmentRow(const MeetingTranscriptSectionModel& state, QWidget* parent)
      : QLabel(parent), state_(state) {
    setWordWrap(true);
    // Plain text keeps words that look like markup from being interpreted as rich text.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setContentsMargins(4, 2, 4, 2);
    setAttribute(Qt::WA_Hover);
  }
  void setSegment(const MeetingTranscriptSegment& segment) {
    segmentID_ = segment.id;
    const auto text = QString::fromStdString(segment.text);
    // The font's italic flag doubles as the record of the last isFinal, so a segment that turns
    // final with unchanged words still gets restyled.
    if (text == this->text() && font().italic() == !segment.isFinal)
      return;
    // Both the words and the italic switch can alter the measured size, so all three caches are
    // dropped together.
    heights_.clear();
    hint_.reset();
    minimumHint_.reset();
    setText(text);
    auto f = MeetingPanelStyle::font(13);
    f.setItalic(!segment.isFinal);
    setFont(f);
    MeetingPanelStyle::setTextColor(this, segment.isFinal ? MeetingPanelStyle::textPrimary()
                                                          : MeetingPanelStyle::textSecondary());
  }

  // Measuring selectable text lays it out anew each time, and the list asks every row again,
  // at a few widths, whenever one row changes; each row keeps its answers until its text
  // changes.
  int heightForWidth(int width) const override {
    const auto it = heights_.find(width);
    if (it != heights_.end())
      return it->second;
    // Bounds the cache while the panel is dragged through many widths: the ninth entry is still
    // added, and the next new width empties the map first.
    if (heights_.size() > 8)
      heights_.clear();
    return heights_[width] = QLabel::heightForWidth(width);
  }
  QSize sizeHint() const override {
    if (!hint_)
      hint_ = QLabel::sizeHint();
    return *hint_;
  }
  QSize minimumSizeHint() const override {
    if (!minimumHint_)
      minimumHint_ = QLabel::minimumSizeHint();
    return *minimumHint_;
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QColor fill = Qt::transparent;
    // A flash wins over the hover tint, and its opacity is read afresh at each paint.
    if (state_.isFlashing(segmentID_))
      fill = MeetingPanelStyle::withAlpha(MeetingPanelStyle::accent(), state_.flashOpacity());
    else if (underMouse())
      fill = MeetingPanelStyle::textPrimary(0.04);
    if (fill.alpha() > 0) {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      QPainterPath path;
      path.addRoundedRect(QRectF(rect()), 6, 6);
      p.fillPath(path, fill);
    }
    // The label paints its text last, so the words lie on top of the fill.
    QLabel::paintEvent(event);
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
      update();
    return QLabel::event(e);
  }

private:
  const MeetingTranscriptSectionModel& state_;
  std::string segmentID_;
  mutable std::map<int, int> heights_; // width to height
  mutable std::optional<QSize> hint_;
  mutable std::optional<QSize> minimumHint_;
};

} // namespace

MeetingTranscriptBlockCard::MeetingTranscriptBlockCard(const MeetingTranscriptSectionModel& state,
                                                       Clock& clock, QWidget* parent)
    : MeetingPanelCard(clock, false, parent), state_(state) {
  auto* column = new QVBoxLayout(this);
  // These margins, the spacing of 8 and the row spacing of 6 are repeated as numbers in
  // estimatedHeight().
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  dot_ = new TranscriptSpeakerDot(this);
  name_ = new QPushButton(this);
  name_->setFlat(true);
  name_->setCursor(Qt::PointingHandCursor);
  name_->setFont(MeetingPanelStyle::font(12, QFont::DemiBold));
  time_ = MeetingPanelStyle::label({}, 11, MeetingPanelStyle::textFaint());
  time_->setFont(MeetingPanelStyle::font(11, QFont::Normal, true));
  header->addWidget(dot_);
  header->addWidget(name_);
  header->addWidget(time_);
  header->addStretch(1);
  column->addLayout(header);
  rows_ = new QVBoxLayout;
  rows_->setSpacing(6);
  column->addLayout(rows_);
  // Reads block_ at the time of the click, so the button answers for the block shown last, not the
  // one shown first.
  connect(name_, &QPushButton::clicked, this, [this] {
    if (block_.speakerID && onNamePressed)
      onNamePressed();
  });
}

void MeetingTranscriptBlockCard::show(const MeetingTranscriptBlock& block, const Look& look) {
  // look_ is empty until the first call, and an empty optional never equals a Look, so the first
  // show() always fills the card.
  if (look_ == look && block_ == block)
    return;
  look_ = look;
  const QColor color = look.color.value_or(MeetingPanelStyle::textFaint());
  // dot_ is held as a plain QWidget because its type is local to this file; the constructor stores
  // nothing else in it, which makes the cast valid.
  static_cast<TranscriptSpeakerDot*>(dot_)->setLook(color, look.isCurrentSpeaker);
  name_->setText(QString::fromStdString(look.name));
  name_->setStyleSheet(QString("QPushButton { color: %1; border: none; padding: 2px 4px;"
                               " border-radius: 6px; text-align: left; }"
                               " QPushButton:hover:enabled { background: %2; }")
                           .arg(color.name(QColor::HexArgb),
                                MeetingPanelStyle::textPrimary(0.04).name(QColor::HexArgb)));
  name_->setEnabled(block.speakerID.has_value());
  name_->setToolTip(block.speakerID ? "Rename speaker" : QString());
  // The block must have at least one segment, since front() of an empty vector is undefined.
  time_->setText(QString::fromStdString(formatMeetingTimestamp(block.segments.front().startMs)));
  // Rows are kept by segment ID, so a growing segment changes in place.
  for (std::size_t i = 0; i < block.segments.size(); ++i) {
    const auto& segment = block.segments[i];
    // Looking up an unseen ID adds a null entry, which marks a row still to be built; the
    // reference then stores the new row in the map.
    auto& row = rowsByID_[segment.id];
    if (!row) {
      row = new TranscriptSegmentRow(state_, this);
      rows_->insertWidget(int(i), row);
    }
    static_cast<TranscriptSegmentRow*>(row)->setSegment(segment);
  }
  for (auto it = rowsByID_.begin(); it != rowsByID_.end();) {
    const bool kept = std::any_of(block.segments.begin(), block.segments.end(),
                                  [&](const auto& s) { return s.id == it->first; });
    if (kept) {
      ++it;
      continue;
    }
    // Deleting the label also takes it out of the layout, and erase() returns the next entry, so
    // the loop goes on with a valid iterator.
    delete it->second;
    it = rowsByID_.erase(it);
  }
  block_ = block;
}

// The word-wrapped rows make the height depend on the width; the size hint serves only when the
// layout reports no such dependence.
int MeetingTranscriptBlockCard::heightAt(int width) const {
  return hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
}

int MeetingTranscriptBlockCard::estimatedHeight(const MeetingTranscriptBlock& block, int width) {
  // The card's margins (12) and the row margins (4 across, 2 down) around word-wrapped text;
  // the header is one line of the 12 pt name button.
  static const int header = [] {
    // Measured once, on the first call, from a throwaway button with the font, border and padding
    // that show() uses; 14 is the fixed height of the dot. It needs a running QApplication.
    QPushButton name("Speaker");
    name.setFont(MeetingPanelStyle::font(12, QFont::DemiBold));
    name.setStyleSheet("QPushButton { border: none; padding: 2px 4px; }");
    return std::max(14, name.sizeHint().height());
  }();
  static const QFontMetrics upright(MeetingPanelStyle::font(13));
  static const QFontMetrics italic([] {
    auto f = MeetingPanelStyle::font(13);
    f.setItalic(true);
    return f;
  }());
  const int textWidth = std::max(1, width - 24 - 8);
  // With a 22 high header and two segments of 16 high text, this gives 12 + 22 + 8 + 12 + 6 = 60,
  // and the loop adds 2 * (4 + 16), making 100.
  int height = 12 + header + 8 + 12 + 6 * (int(block.segments.size()) - 1);
  for (const auto& segment : block.segments) {
    const auto& metrics = segment.isFinal ? upright : italic;
    // The rectangle is tall enough not to limit the text, so only textWidth decides where lines
    // wrap.
    height += 4 + metrics
                      .boundingRect(QRect(0, 0, textWidth, 1 << 24), Qt::TextWordWrap,
                                    QString::fromStdString(segment.text))
                      .height();
  }
  return height;
}

// Returns null for a segment this card does not hold; the section tries its built cards in turn
// and takes null from all of them as no row built yet.
QWidget* MeetingTranscriptBlockCard::row(const std::string& segmentID) const {
  const auto it = rowsByID_.find(segmentID);
  return it == rowsByID_.end() ? nullptr : it->second;
}

} // namespace orv
