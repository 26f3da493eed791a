/*
 * Builds one speaker's card once, in the constructor, and refills it on each show() from the
 * speaker passed in and from the live model. Two widgets private to this file paint the avatar and
 * the share bar from plain public fields, so whoever sets a field must also call update(). While
 * the card's speaker is the one talking and motion is allowed, a timer copies ringOpacity() into
 * the avatar for every frame. beginRename() opens a popover that sends the saved name to the
 * model; the labels here change only at the next show().
 */
#include "app/meetings/panel/views/MeetingSpeakerCard.h"

#include "app/dictation/take/TimingCurve.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/MeetingSpeakerColor.h"
#include "app/meetings/MeetingWirePayload.h"
#include "app/meetings/panel/MeetingSpeakerCardModel.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSpeakerRenamePopover.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"
#include "platform/screens/ReduceMotion.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace orv {
namespace {

// Seconds for the ring to go from full to faint; the way back takes as long again, so a whole
// cycle lasts 1.8 s.
constexpr double speakerPulseHalfPeriod = 0.9;

// The 32 pt avatar: a tinted 28 pt circle with the picture, the initials or the person symbol,
// and for the speaker talking now a 2 pt ring.
class SpeakerAvatar : public QWidget {
public:
  explicit SpeakerAvatar(QWidget* parent) : QWidget(parent) { setFixedSize(32, 32); }
  QColor color;
  std::shared_ptr<const QImage> image;
  QString initials;
  bool ring = false;
  double ringOpacity = 1;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Leaves a 2 px margin on each side of the 32 px widget, which the ring needs.
    const QRectF inner(2, 2, 28, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(MeetingPanelStyle::withAlpha(color, 0.18));
    p.drawEllipse(inner);
    // A missing or null picture falls through to the initials, and empty initials fall through to
    // the symbol.
    if (image && !image->isNull()) {
      QPainterPath clip;
      clip.addEllipse(inner);
      // The clip must be undone before the ring is drawn, since the ring lies outside the inner
      // circle and would be cut away.
      p.save();
      p.setClipPath(clip);
      // Fill the circle, keeping the aspect ratio and cutting the overflow.
      const QSizeF scaled =
          QSizeF(image->size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
      // A 100x50 picture scales to 56x28 and is drawn from (-12, 2), so the circle shows its
      // middle and loses 14 px on each side.
      p.drawImage(QRectF(inner.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled),
                  *image);
      p.restore();
    } else if (!initials.isEmpty()) {
      p.setPen(color);
      p.setFont(MeetingPanelStyle::font(12, QFont::DemiBold));
      p.drawText(inner, Qt::AlignCenter, initials);
    } else {
      MeetingPanelStyle::drawSymbol(p, "person.fill", inner, 12, color);
    }
    if (ring) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(MeetingPanelStyle::withAlpha(color, ringOpacity), 2));
      // The 2 px pen is centred on its path, so insetting by 1 gives a radius of 15 and paints
      // from 14 to 16: it touches the circle and stays inside the widget.
      p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
  }
};

// The share bar: a 6 pt track with the fill scaled from the leading edge.
class SpeakerShareBar : public QWidget {
public:
  explicit SpeakerShareBar(QWidget* parent) : QWidget(parent) { setFixedHeight(6); }
  QColor color;
  double fraction = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 3, 3);
    // The clip also holds the fill, so a fill of any width keeps within the track's rounded ends.
    p.setClipPath(clip);
    p.fillPath(clip, MeetingPanelStyle::textPrimary(0.06));
    if (fraction > 0) {
      const double w = width() * MeetingSpeakerCardModel::barScale(fraction);
      QPainterPath fill;
      fill.addRoundedRect(QRectF(0, 0, w, height()), 3, 3);
      p.fillPath(fill, color);
    }
  }
};

} // namespace

// The motion setting and the snapshot argument are read once here, so a card keeps its still or
// moving state for its whole life.
MeetingSpeakerCard::MeetingSpeakerCard(MeetingLiveModel& model, Clock& clock, QWidget* parent)
    : MeetingPanelCard(clock, true, parent), model_(model), pulseStart_(clock.now()),
      still_(ReduceMotion::isOn() || QCoreApplication::arguments().contains("--ui-snapshot")) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  auto* rowWidget = new QWidget;
  rowWidget->setFixedHeight(52);
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  avatar_ = new SpeakerAvatar(this);
  row->addWidget(avatar_);

  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(4);
  rename_ = new QPushButton;
  rename_->setFlat(true);
  rename_->setCursor(Qt::PointingHandCursor);
  rename_->setToolTip("Click to rename speaker");
  rename_->setFont(MeetingPanelStyle::font(13, QFont::DemiBold));
  rename_->setStyleSheet(QString("QPushButton { color: %1; border: none; padding: 0;"
                                 " text-align: left; }")
                             .arg(MeetingPanelStyle::textPrimary().name(QColor::HexArgb)));
  connect(rename_, &QPushButton::clicked, this, [this] { beginRename(); });
  auto* pencil = new MeetingSymbolView("pencil", 10, MeetingPanelStyle::textTertiary(), 12);
  pencil->setObjectName("pencil");
  you_ = MeetingPanelStyle::label("(you)", 12, MeetingPanelStyle::textFaint());
  // Transparent until show() sets the speaker's colour.
  waveform_ = new MeetingSymbolView("waveform", 11, Qt::transparent, 14);
  nameRow->addWidget(rename_);
  nameRow->addWidget(pencil);
  nameRow->addWidget(you_);
  nameRow->addWidget(waveform_);
  nameRow->addStretch(1);
  names->addStretch(1);
  names->addLayout(nameRow);
  source_ = MeetingPanelStyle::label({}, 11, MeetingPanelStyle::textFaint());
  names->addWidget(source_);
  names->addStretch(1);
  row->addLayout(names, 1);
  row->addSpacing(8);

  auto* figures = new QVBoxLayout;
  figures->setSpacing(2);
  percent_ = MeetingPanelStyle::label({}, 12, MeetingPanelStyle::textPrimary(), QFont::DemiBold);
  time_ = MeetingPanelStyle::label({}, 11, MeetingPanelStyle::textFaint());
  time_->setFont(MeetingPanelStyle::font(11, QFont::Normal, true));
  figures->addStretch(1);
  figures->addWidget(percent_, 0, Qt::AlignRight);
  figures->addWidget(time_, 0, Qt::AlignRight);
  figures->addStretch(1);
  row->addLayout(figures);
  column->addWidget(rowWidget);
  bar_ = new SpeakerShareBar(this);
  column->addWidget(bar_);

  pencil->setVisible(false);
  // The pencil shows only under the pointer, as a hint that the name can be clicked; the click
  // itself belongs to the name button.
  onHoverChanged = [pencil](bool hovered) { pencil->setVisible(hovered); };
  // About 60 frames a second; the timer is started and stopped by show().
  pulse_.setInterval(16);
  connect(&pulse_, &QTimer::timeout, this, [this] {
    // The header knows the avatar only as a QWidget, because its class is local to this file. The
    // constructor creates it as a SpeakerAvatar, which is what makes the cast valid here and in
    // show().
    static_cast<SpeakerAvatar*>(avatar_)->ringOpacity = ringOpacity();
    avatar_->update();
  });
}

MeetingSpeakerCard::~MeetingSpeakerCard() = default;

// False when nobody is talking. It compares against the speaker last passed to show().
bool MeetingSpeakerCard::isCurrentSpeaker() const {
  const auto& current = model_.currentSpeakerID.get();
  return current && *current == speaker_.id;
}

double MeetingSpeakerCard::ringOpacity() const {
  if (still_)
    return 1;
  // The phase comes from the clock and the card's creation time, not from counted ticks, so late
  // or dropped ticks do not slow the pulse. The ring may therefore appear mid-swing when a speaker
  // starts talking.
  const double t = toSeconds(clock().now() - pulseStart_) / speakerPulseHalfPeriod;
  const double cycle = std::fmod(t, 2.0);
  // Folds the 0 to 2 cycle into a triangle wave: 0.45 s gives 0.5 going out, 0.9 s gives 1, and
  // 1.35 s gives a cycle of 1.5, which folds back to 0.5.
  const double linear = cycle <= 1 ? cycle : 2 - cycle;
  return 1 - 0.7 * TimingCurve::easeInOut(1).progress(linear);
}

void MeetingSpeakerCard::show(const MeetingSpeaker& speaker) {
  // Stored first, because isCurrentSpeaker() below compares against speaker_.id.
  speaker_ = speaker;
  const QColor color = meetingSpeakerColor(speaker.isOwner, speaker.ordinal);
  const bool current = isCurrentSpeaker();
  auto* avatar = static_cast<SpeakerAvatar*>(avatar_);
  avatar->color = color;
  const auto& avatars = model_.avatars.get();
  const auto picture = avatars.find(speaker.id);
  avatar->image = picture == avatars.end() ? nullptr : picture->second;
  avatar->initials = QString::fromStdString(MeetingSpeakerCardModel::avatarInitials(speaker));
  avatar->ring = current;
  avatar->update();
  // Starting a timer that already runs only restarts its interval, so repeated calls do no harm to
  // the pulse's phase.
  if (current && !still_)
    pulse_.start();
  else
    pulse_.stop();

  rename_->setText(QString::fromStdString(MeetingWirePayload::label(speaker)));
  you_->setVisible(MeetingSpeakerCardModel::showsYouSuffix(speaker));
  static_cast<MeetingSymbolView*>(waveform_)->setSymbol("waveform", color);
  waveform_->setVisible(current);
  source_->setText(
      QString::fromStdString(MeetingSpeakerCardModel::nameSourceLabel(speaker.nameSource)));
  // The total comes from the model, so this share can change even when the speaker's own time has
  // not; the card then needs another show().
  const double fraction = MeetingSpeakerCardModel::talkShareFraction(
      speaker.talkSeconds, MeetingSpeakerCardModel::totalTalkSeconds(model_));
  percent_->setText(QString::number(MeetingSpeakerCardModel::talkSharePercent(fraction)) + "%");
  time_->setText(
      QString::fromStdString(MeetingSpeakerCardModel::formatTalkTime(speaker.talkSeconds)));
  auto* bar = static_cast<SpeakerShareBar*>(bar_);
  bar->color = color;
  // An infinite fraction would pass the bar's greater-than-zero test, so anything not finite
  // becomes 0 and draws no fill.
  bar->fraction = std::isfinite(fraction) ? fraction : 0;
  bar->update();
}

QStringList MeetingSpeakerCard::texts() const {
  QStringList out{rename_->text()};
  // Uses isHidden() because isVisible() would be false for every label while the card's window is
  // not on screen.
  for (auto* l : {you_, source_, percent_, time_})
    if (!l->isHidden())
      out << l->text();
  return out;
}

// The popover deletes itself on closing, so the returned pointer is good only until then and must
// not be kept.
MeetingSpeakerRenamePopover* MeetingSpeakerCard::beginRename() {
  auto* popover =
      new MeetingSpeakerRenamePopover(MeetingSpeakerCardModel::renameInitialName(speaker_),
                                      MeetingSpeakerCardModel::renamePlaceholder(speaker_), this);
  popover->onSave = [this, popover](const std::string& name) {
    model_.onRenameSpeaker(speaker_.id, name);
    // close() deletes the popover later, from the event loop, so this callback is not destroyed
    // while it is still running.
    popover->close();
  };
  popover->onCancel = [popover] { popover->close(); };
  popover->popUp(rename_);
  return popover;
}

} // namespace orv
