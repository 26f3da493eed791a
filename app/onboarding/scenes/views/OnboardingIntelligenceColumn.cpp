/*
 * Shows a column of application rows above a two-column grid of style presets, both driven by the
 * shared choices. A click goes to chooseApp() or choosePreset(), which write to the choices; their
 * change signal leads back to refresh(), which sets the checked states, starts the eases and
 * renames the header. The buttons keep only their identity and an eased selection value, so the
 * choices remain the one source of what is selected. The shared ticker watches each button's ease
 * through a callback registered in its constructor.
 */
#include "app/onboarding/scenes/views/OnboardingIntelligenceColumn.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"
#include "app/onboarding/scenes/views/StyleAppTile.h"
#include "app/onboarding/scenes/views/StyleStepColors.h"
#include "platform/screens/ReduceMotion.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {
namespace {

constexpr double columnRowRadius = 12;
constexpr double columnPresetRadius = 10;

// Mixes the four channels, alpha included, in a straight line: a channel going from 0.2 to 1.0 is
// 0.4 at t = 0.25. A t outside 0 to 1 gives the nearer end colour.
QColor columnBlend(const QColor& from, const QColor& to, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                          float(from.greenF() + (to.greenF() - from.greenF()) * t),
                          float(from.blueF() + (to.blueF() - from.blueF()) * t),
                          float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

OnboardingIntelligenceColumn::AppRow::AppRow(OnboardingStyleApp app,
                                             OnboardingIntelligenceColumn& column)
    : app_(app), column_(column) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setObjectName(QString::fromStdString("row." + OnboardingStyleApps::rawValue(app)));
  setAccessibleName(QString::fromStdString(OnboardingStyleApps::title(app)));
  connect(this, &QAbstractButton::clicked, this, [this] { column_.chooseApp(app_); });
  // Tells the ticker that the row is moving for as long as its selection has not settled. The
  // callback holds this row's address, so the destructor has to take it off again.
  FrameTicker::shared().add(this, [this] { return !selection_.isSettled(column_.clock_.now()); });
}

OnboardingIntelligenceColumn::AppRow::~AppRow() {
  FrameTicker::shared().remove(this);
}

double OnboardingIntelligenceColumn::AppRow::selection() const {
  return selection_.value(column_.clock_.now());
}

// Asks the choices at each call instead of keeping a copy, so the repaint that refresh() requests
// for the rows is enough to show a newly picked preset.
QString OnboardingIntelligenceColumn::AppRow::presetTitle() const {
  return QString::fromStdString(OnboardingStylePresets::title(column_.choices().preset(app_)));
}

QSize OnboardingIntelligenceColumn::AppRow::sizeHint() const {
  const int text = QFontMetrics(Palette::font(14, QFont::DemiBold)).height();
  // Leaves 10 above and below the taller of tile and text: with text 17 high the row is 26 + 20 =
  // 46.
  return {240, std::max(26, text) + 20};
}

void OnboardingIntelligenceColumn::AppRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double selected = std::clamp(selection(), 0.0, 1.0);
  const QRectF frame(rect());
  QPainterPath shape;
  shape.addRoundedRect(frame, columnRowRadius, columnRowRadius);
  painter.fillPath(shape, StyleStepColors::rowFill());
  const double line = 1 + 0.5 * selected;
  painter.setPen(
      QPen(columnBlend(StyleStepColors::hairline(), OnboardingColors::accent(), selected), line));
  // The stroke is centred on its path, so the path moves in by half the line to keep the border
  // whole inside the widget. Fully selected, the line is 1.5, the inset 0.75 and the radius 11.25,
  // which keeps the border's corners concentric with the fill's.
  const double inset = line / 2;
  painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), columnRowRadius - inset,
                          columnRowRadius - inset);
  const QRectF tile(14, (height() - 26) / 2.0, 26, 26);
  StyleAppTile::paint(painter, tile, app_);
  // Title and preset share this box, one aligned left and one right. In a row 300 wide the tile
  // ends at 40, so the box runs from 52 to 286, leaving 14 at the edge as on the left.
  const QRectF texts(tile.right() + 12, 0, width() - tile.right() - 12 - 14, height());
  painter.setFont(Palette::font(14, QFont::DemiBold));
  painter.setPen(Qt::white);
  painter.drawText(texts, Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(OnboardingStyleApps::title(app_)));
  painter.setFont(Palette::font(13, QFont::DemiBold));
  painter.setPen(columnBlend(StyleStepColors::mutedLabel(), OnboardingColors::accent(), selected));
  painter.drawText(texts, Qt::AlignRight | Qt::AlignVCenter, presetTitle());
}

OnboardingIntelligenceColumn::PresetButton::PresetButton(OnboardingStylePreset preset,
                                                         OnboardingIntelligenceColumn& column)
    : preset_(preset), column_(column) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumWidth(10);
  const QString title = QString::fromStdString(OnboardingStylePresets::title(preset));
  const QString summary = QString::fromStdString(OnboardingStylePresets::summary(preset));
  // The button paints itself, and paintEvent() reads this text back.
  setText(title);
  setToolTip(summary);
  // Only the title is drawn, so the summary is added here for screen readers as the tooltip gives
  // it to the pointer.
  setAccessibleName(title + ". " + summary);
  setObjectName(QString::fromStdString("preset." + OnboardingStylePresets::rawValue(preset)));
  connect(this, &QAbstractButton::clicked, this, [this] { column_.choosePreset(preset_); });
  FrameTicker::shared().add(this, [this] { return !fill_.isSettled(column_.clock_.now()); });
}

// The ticker's callback reads this button's fill_, so it must not stay registered once the button
// is gone.
OnboardingIntelligenceColumn::PresetButton::~PresetButton() {
  FrameTicker::shared().remove(this);
}

double OnboardingIntelligenceColumn::PresetButton::fill() const {
  return fill_.value(column_.clock_.now());
}

QSize OnboardingIntelligenceColumn::PresetButton::sizeHint() const {
  return {120, QFontMetrics(Palette::font(13, QFont::DemiBold)).height() + 20};
}

void OnboardingIntelligenceColumn::PresetButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double selected = std::clamp(fill(), 0.0, 1.0);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), columnPresetRadius, columnPresetRadius);
  // Fill and text blend by the same amount: the text goes from translucent white to black while
  // the fill goes from dark grey to the accent, in step.
  painter.fillPath(shape, columnBlend(QColor::fromRgbF(0.16f, 0.16f, 0.19f),
                                      OnboardingColors::accent(), selected));
  painter.setFont(Palette::font(13, QFont::DemiBold));
  painter.setPen(columnBlend(OnboardingColors::white(0.85), QColor(Qt::black), selected));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

// Choices and clock are kept by reference and must outlive the column, whose destructor still uses
// the choices to disconnect.
OnboardingIntelligenceColumn::OnboardingIntelligenceColumn(OnboardingStyleChoices& choices,
                                                           Clock& clock, QWidget* parent)
    : QWidget(parent), choices_(choices), clock_(clock) {
  setObjectName("OnboardingIntelligenceColumn");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  for (OnboardingStyleApp app : OnboardingStyleApps::all()) {
    rows_.push_back(new AppRow(app, *this));
    column->addWidget(rows_.back());
  }
  auto* section = new QVBoxLayout;
  section->setContentsMargins(0, 8, 0, 0);
  section->setSpacing(10);
  header_ = OnboardingPageKit::text({}, Palette::font(13, QFont::DemiBold), Qt::white);
  header_->setObjectName("styleHeader");
  section->addWidget(header_);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  int i = 0;
  for (OnboardingStylePreset preset : OnboardingStylePresets::all()) {
    presets_.push_back(new PresetButton(preset, *this));
    grid->addWidget(presets_.back(), i / 2, i % 2);
    ++i;
  }
  section->addLayout(grid);
  column->addLayout(section);
  // Runs before the signal is connected and without easing, so the first picture already shows the
  // current choice and header.
  refresh();
  // easing_ is true only during chooseApp()'s own change, so a change made elsewhere or by
  // choosePreset() is applied at once.
  connection_ = choices_.changed.connect([this] { refresh(easing_); });
}

OnboardingIntelligenceColumn::~OnboardingIntelligenceColumn() {
  // The choices can live on after the column, and their signal would then call refresh() on a
  // destroyed object.
  choices_.changed.disconnect(connection_);
}

OnboardingIntelligenceColumn::AppRow*
OnboardingIntelligenceColumn::row(OnboardingStyleApp app) const {
  // Rows are added in the order of all(), so the enum's values must run from 0 in that same order,
  // without gaps. Nothing checks the index.
  return rows_[static_cast<size_t>(app)];
}

OnboardingIntelligenceColumn::PresetButton*
OnboardingIntelligenceColumn::presetButton(OnboardingStylePreset preset) const {
  // The same holds for presets: the enum value has to equal the position in all().
  return presets_[static_cast<size_t>(preset)];
}

void OnboardingIntelligenceColumn::chooseApp(OnboardingStyleApp app) {
  if (choices_.selectedApp() != app) {
    // The refresh the change sends eases the selection over.
    easing_ = true;
    choices_.setSelectedApp(app);
    // Cleared straight after the change, or later changes from elsewhere would ease too.
    easing_ = false;
  }
  refresh(); // a click on the selected row must not leave it unchecked
}

void OnboardingIntelligenceColumn::choosePreset(OnboardingStylePreset preset) {
  const OnboardingStyleApp app = choices_.selectedApp();
  // An application without an entry of its own gets one even if the pick equals what preset()
  // already answers, so the pick is recorded as made.
  if (choices_.presets().count(app) == 0 || choices_.preset(app) != preset)
    choices_.setPreset(app, preset);
  refresh();
}

void OnboardingIntelligenceColumn::refresh(bool eased) {
  const TimePoint now = clock_.now();
  // Reduce motion turns an eased refresh into an immediate one.
  const bool atOnce = !eased || ReduceMotion::isOn();
  const OnboardingStyleApp selected = choices_.selectedApp();
  for (AppRow* row : rows_) {
    row->setChecked(row->app() == selected);
    // Only a new target starts a move. That lets the plain refresh at the end of chooseApp() leave
    // the ease just begun alone, since the target is already the same.
    if (const double target = row->isChecked() ? 1 : 0; row->selection_.target() != target)
      row->selection_.animate(target, rowEase(), now, atOnce);
    row->update();
  }
  // The grid shows the preset of the selected application, so choosing another row can move the
  // highlighted preset as well.
  const OnboardingStylePreset chosen = choices_.preset(selected);
  for (PresetButton* button : presets_) {
    button->setChecked(button->preset() == chosen);
    if (const double target = button->isChecked() ? 1 : 0; button->fill_.target() != target)
      button->fill_.animate(target, rowEase(), now, atOnce);
    button->update();
  }
  // The eases begun above need a run of frames from the ticker; an immediate change is done with
  // the single repaint requested for each button.
  if (!atOnce)
    FrameTicker::shared().wake();
  header_->setText(QString::fromStdString("Style for " + OnboardingStyleApps::title(selected)));
}

} // namespace orv
