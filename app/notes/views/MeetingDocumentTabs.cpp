/*
 * Draws the two transcript tabs and reports presses without selecting anything itself. A press on
 * the other tab goes out through onModeChosen, and the look changes only when the owner answers
 * with show(). That call stores the mode and length, then hands each tab its own part through
 * setLook, which measures and repaints it.
 */
#include "app/notes/views/MeetingDocumentTabs.h"

#include "app/notes/views/MeetingDocumentStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

// One tab: its title (and the length on the full tab) with 12 pt above and 11 pt below, and
// the 2 pt bar along its bottom while it is the tab shown.
class MeetingDocumentTab : public QAbstractButton {
public:
  MeetingDocumentTab(MeetingDocumentMode mode, QWidget* parent)
      : QAbstractButton(parent), mode_(mode) {
    // fromUtf8 gets a bare pointer here, so the title must end in a zero byte.
    setText(QString::fromUtf8(meetingDocumentTabTitle(mode).data()));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  // The length takes part in sizeHint, so the layout has to be told of a new size as well as the
  // tab repainted.
  void setLook(bool selected, const std::optional<std::string>& length) {
    selected_ = selected;
    length_ = length ? QString::fromStdString(*length) : QString();
    setAccessibleName(text() + (length_.isEmpty() ? QString() : " " + length_));
    setAccessibleDescription(selected ? "selected" : QString());
    updateGeometry();
    update();
  }
  // Must use the same fonts and gaps as paintEvent. A title 90 wide with a length 30 wide asks for
  // 90 + 5 + 30 = 125; without a length it asks for 90.
  QSize sizeHint() const override {
    const QFontMetrics title(titleFont()), length(lengthFont());
    int width = title.horizontalAdvance(text());
    if (!length_.isEmpty())
      width += 5 + length.horizontalAdvance(length_);
    return QSize(width, 12 + title.height() + 11);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics title(titleFont());
    // Title and length are drawn on this one baseline, though their fonts differ in size.
    const int baseline = 12 + title.ascent();
    p.setFont(titleFont());
    p.setPen(selected_ ? MeetingDocumentStyle::textPrimary()
                       : MeetingDocumentStyle::textTertiary());
    p.drawText(0, baseline, text());
    if (!length_.isEmpty()) {
      p.setFont(lengthFont());
      p.setPen(MeetingDocumentStyle::textTertiary());
      p.drawText(title.horizontalAdvance(text()) + 5, baseline, length_);
    }
    if (selected_) {
      QPainterPath bar;
      bar.addRoundedRect(QRectF(0, height() - 2, width(), 2), 1, 1);
      p.fillPath(bar, MeetingDocumentStyle::textPrimary());
    }
  }

private:
  static QFont titleFont() { return MeetingDocumentStyle::font(13, QFont::DemiBold); }
  static QFont lengthFont() { return MeetingDocumentStyle::font(11, QFont::Medium); }

  MeetingDocumentMode mode_;
  bool selected_ = false;
  QString length_;
};

} // namespace

MeetingDocumentTabs::MeetingDocumentTabs(QWidget* parent) : QWidget(parent) {
  setAccessibleName("Meeting view");
  auto* row = new QHBoxLayout(this);
  // The bar reaches 24 pt beyond the column on both sides, its background hiding the rows
  // that scroll under it; the tabs keep the column's place.
  row->setContentsMargins(24, 0, 24, 0);
  row->setSpacing(22);
  for (auto mode : allMeetingDocumentModes) {
    auto* tab = new MeetingDocumentTab(mode, this);
    // The mode's number is the index, so the modes must stay 0 and 1 while tabs_ holds two.
    tabs_[int(mode)] = tab;
    connect(tab, &QAbstractButton::clicked, this, [this, mode] {
      if (mode != mode_ && onModeChosen)
        onModeChosen(mode);
    });
    row->addWidget(tab, 0, Qt::AlignVCenter);
  }
  row->addStretch(1);
  // Has to follow the loop, because show() reaches into both entries of tabs_.
  show(MeetingDocumentMode::clean, std::nullopt);
}

// Hides QWidget::show(), so a call without arguments on this type does not compile; use
// setVisible(true) to make the bar visible.
void MeetingDocumentTabs::show(MeetingDocumentMode mode, std::optional<std::string> fullLength) {
  mode_ = mode;
  fullLength_ = std::move(fullLength);
  for (auto m : allMeetingDocumentModes)
    static_cast<MeetingDocumentTab*>(tabs_[int(m)])
        ->setLook(m == mode_, m == MeetingDocumentMode::full ? fullLength_ : std::nullopt);
  update();
}

QAbstractButton* MeetingDocumentTabs::tab(MeetingDocumentMode mode) const {
  return tabs_[int(mode)];
}

void MeetingDocumentTabs::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), MeetingDocumentStyle::pageBackground());
  p.fillRect(QRect(24, height() - 1, width() - 48, 1), MeetingDocumentStyle::cardBorder());
}

} // namespace orv
