/*
 * Paints the checklist by hand from steps_, which refresh() recomputes whenever the model's phase,
 * backend status or progress changes. Each refresh also aims the matching entry of doneness_ at 1
 * or 0, and painting reads the value for the current clock time. ensureTicking() turns the 16 ms
 * frame timer on or off after each refresh and each frame. The height reported to the layout and
 * the painted rows share rowHeight() and spacing(), so the two have to change together.
 */
#include "app/meetings/panel/views/MeetingAnalysisStepsView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/meetings/MeetingLiveModel.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>

#include <cmath>

namespace orv {
namespace {

constexpr double stepsIconBox = 16;
constexpr double stepsChangeSeconds = 0.15;
constexpr double stepsSpinnerPeriod = 1.0;

// Scales the alpha the color already has, so a translucent palette color stays proportionally
// fainter.
QColor stepsWithAlpha(QColor c, double a) {
  c.setAlphaF(float(c.alphaF() * a));
  return c;
}

// A mini indeterminate spinner: eight spokes, the brightest one turning.
void paintStepsSpinner(QPainter& p, const QRectF& box, double phase, const QColor& color) {
  constexpr int spokes = 8;
  const QPointF c = box.center();
  const double outer = 6, inner = 3;
  // At phase 0.3, lead is floor(2.4) = 2. Spoke 2 is then 0 behind with full alpha, spoke 1 is 1
  // behind with 0.9, and spoke 3 is 7 behind with 0.3. Adding spokes before the modulo keeps
  // behind from going negative.
  const int lead = int(std::floor(phase * spokes)) % spokes;
  for (int i = 0; i < spokes; ++i) {
    const double angle = 2 * M_PI * i / spokes - M_PI / 2;
    const int behind = (lead - i + spokes) % spokes;
    p.setPen(
        QPen(stepsWithAlpha(color, 1.0 - 0.8 * behind / spokes), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() + inner * std::cos(angle), c.y() + inner * std::sin(angle)),
               QPointF(c.x() + outer * std::cos(angle), c.y() + outer * std::sin(angle)));
  }
}

} // namespace

MeetingAnalysisStepsView::MeetingAnalysisStepsView(std::shared_ptr<MeetingLiveModel> model,
                                                   bool compact, Clock& clock, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), compact_(compact), clock_(clock) {
  setAttribute(Qt::WA_TranslucentBackground);
  frames_.setInterval(16);
  connect(&frames_, &QTimer::timeout, this, [this] {
    // The repaint is requested before the timer may stop, so the settled state still gets its last
    // frame.
    update();
    ensureTicking();
  });
  // Must come before refresh(), which indexes doneness_ by step and so needs an entry for each
  // one.
  for (int i = 0; i < MeetingAnalysisSteps::count; ++i)
    doneness_.emplace_back(0);
  if (model_) {
    auto again = [this] { refresh(); };
    connections_ = {model_->phase.changed.connect(again),
                    model_->backendStatus.changed.connect(again),
                    model_->finalisingProgress.changed.connect(again)};
  }
  refresh();
  // refresh() has just started a change for the steps already done; setting the values directly
  // shows a view opened midway with its check marks in place.
  for (std::size_t i = 0; i < steps_.size(); ++i)
    doneness_[i].set(steps_[i].state == StepState::done ? 1 : 0);
}

// The model is shared and may outlive this view, while the slots capture this. The indexes must
// match the order in which the constructor fills connections_, which stays empty without a model.
MeetingAnalysisStepsView::~MeetingAnalysisStepsView() {
  if (!model_)
    return;
  model_->phase.changed.disconnect(connections_[0]);
  model_->backendStatus.changed.disconnect(connections_[1]);
  model_->finalisingProgress.changed.disconnect(connections_[2]);
}

void MeetingAnalysisStepsView::refresh() {
  steps_ = model_ ? steps(model_->phase.get(), model_->backendStatus.get(),
                          model_->finalisingProgress.get())
                  : steps(MeetingSessionPhase::preparing, MeetingBackendStatus::live, 0);
  const bool reduce = ReduceMotion::isOn();
  QStringList texts;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    doneness_[i].animate(steps_[i].state == StepState::done ? 1 : 0,
                         TimingCurve::easeOut(stepsChangeSeconds), clock_.now(), reduce);
    texts << QString::fromStdString(steps_[i].title);
  }
  if (showsConnectionNote())
    texts << MeetingAnalysisSteps::connectionNote;
  // The rows are painted, not child widgets, so assistive tools get their text from this name.
  setAccessibleName(texts.join(", "));
  updateGeometry();
  update();
  ensureTicking();
}

bool MeetingAnalysisStepsView::showsConnectionNote() const {
  return model_ && MeetingAnalysisSteps::showsConnectionNote(steps_, model_->backendStatus.get());
}

int MeetingAnalysisStepsView::neededHeight() const {
  const int n = int(steps_.size());
  // Five compact rows take 5 * 16 + 4 * 8 = 112, and the note adds 8 + 14 for 134. In the regular
  // size the sums are 128 and 154.
  double h = n * rowHeight() + (n - 1) * spacing();
  if (showsConnectionNote())
    h += spacing() + 14;
  return int(std::ceil(h));
}

QSize MeetingAnalysisStepsView::sizeHint() const {
  return {compact_ ? 240 : 260, neededHeight()};
}

void MeetingAnalysisStepsView::ensureTicking() {
  const TimePoint now = clock_.now();
  // An active step asks for frames just while the view is visible; an unsettled check mark asks
  // for them either way.
  bool moving = isVisible() && std::any_of(steps_.begin(), steps_.end(), [](const Step& s) {
                  return s.state == StepState::active;
                });
  for (const auto& d : doneness_)
    moving = moving || !d.isSettled(now);
  // A running timer isn't started again, since that would restart its interval and delay the next
  // frame.
  if (moving && !frames_.isActive())
    frames_.start();
  else if (!moving)
    frames_.stop();
}

void MeetingAnalysisStepsView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  const QColor accent = Palette::accent.resolved(dark);
  const QColor primary = Palette::textPrimary.resolved(dark);
  const QColor secondary = Palette::textSecondary.resolved(dark);
  const TimePoint now = clock_.now();
  // The phase comes from the clock alone, so no spinner state is kept: 12.3 s gives 0.3 of a turn.
  const double spin = std::fmod(toSeconds(now.time_since_epoch()) / stepsSpinnerPeriod, 1.0);
  double y = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i, y += rowHeight() + spacing()) {
    const Step& step = steps_[i];
    const QRectF icon(0, y, stepsIconBox, stepsIconBox);
    const double d = doneness_[i].value(now);
    // Tested on the animated value and not on the state, so a step that stops being done still
    // fades its check mark out. At d = 0.5 the mark is half opaque and drawn at scale 0.8 around
    // the icon's center.
    if (d > 0.01) {
      // The check mark grows in from 0.6 and fades in.
      p.save();
      p.setOpacity(d);
      const double s = 0.6 + 0.4 * d;
      p.translate(icon.center());
      p.scale(s, s);
      p.translate(-icon.center());
      SymbolGlyph::draw(p, "checkmark.circle.fill", icon, 14, QFont::DemiBold, accent);
      p.restore();
    }
    if (step.state == StepState::active) {
      paintStepsSpinner(p, icon, spin, secondary);
    } else if (step.state == StepState::skipped) {
      // A minus in a circle.
      p.setPen(QPen(stepsWithAlpha(secondary, 0.6), 1.3));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(icon.center(), 6, 6);
      p.drawLine(QPointF(icon.center().x() - 3, icon.center().y()),
                 QPointF(icon.center().x() + 3, icon.center().y()));
    } else if (step.state == StepState::pending) {
      p.setPen(QPen(stepsWithAlpha(secondary, 0.4), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(icon.center(), 6, 6);
    }
    const bool lit = step.state == StepState::active || step.state == StepState::done;
    QFont font = Palette::font(compact_ ? 12 : 13,
                               step.state == StepState::active ? QFont::DemiBold : QFont::Normal);
    font.setStrikeOut(step.state == StepState::skipped);
    p.setFont(font);
    p.setPen(lit ? primary : stepsWithAlpha(secondary, 0.6));
    const QRectF text(stepsIconBox + 8, y, width() - stepsIconBox - 8, rowHeight());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(QString::fromStdString(step.title), Qt::ElideRight,
                                          int(text.width())));
  }
  // The loop has already moved y past the last row and its spacing, so y is the top of the note.
  if (showsConnectionNote()) {
    p.setFont(Palette::font(11, QFont::Normal));
    p.setPen(secondary);
    p.drawText(QRectF(0, y, width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
               MeetingAnalysisSteps::connectionNote);
  }
}

} // namespace orv
