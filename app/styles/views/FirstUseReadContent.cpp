/*
 * Builds the read stage and shows what the model has learnt: refresh() fills the header and
 * replaces the chip labels when the list of chips differs from the one last shown. The two buttons
 * call straight into the model. As in the ask stage, nothing here listens for changes, so
 * refresh() has to be called after them.
 */
#include "app/styles/views/FirstUseReadContent.h"

#include "app/dictation/take/views/NotchPainting.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/styles/FirstUseStyleModel.h"
#include "app/styles/views/FirstUseButton.h"
#include "app/styles/views/FirstUseCardHeader.h"
#include "app/styles/views/StyleChipFlow.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

namespace {

// "Stays on this computer" behind a lock, 10-point white at 50 %.
class StaysLocal : public QWidget {
public:
  explicit StaysLocal(QWidget* parent) : QWidget(parent) {
    const QFontMetricsF metrics(Palette::font(10, QFont::Normal));
    // The 14 in front of the text is the 10-point lock plus a gap of 4, and paintEvent() starts
    // the text at the same 14; change both together. The last 2 are slack for rounding.
    setFixedSize(QSizeF(14 + metrics.horizontalAdvance(text()) + 2, metrics.height() + 4).toSize());
  }
  static QString text() { return "Stays on this computer"; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolGlyph::draw(painter, "lock.fill", QRectF(0, (height() - 10) / 2.0, 10, 10), 10,
                      QFont::Normal, NotchPainting::white(0.5));
    painter.setFont(Palette::font(10, QFont::Normal));
    painter.setPen(NotchPainting::white(0.5));
    painter.drawText(QRectF(14, 0, width() - 14, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
  }
};

} // namespace

// Members are initialised in the order the class declares them, so chipBox_ has to stay declared
// before chipFlow_, which receives it as an argument.
FirstUseReadContent::FirstUseReadContent(FirstUseStyleModel& model, QWidget* parent)
    : QWidget(parent), model_(model), header_(new FirstUseCardHeader(this)),
      chipBox_(new QWidget(this)), chipFlow_(new StyleChipFlow(6, chipBox_)),
      addAnother_(new FirstUseButton(
          "Add another", false, [this] { model_.addAnother(); }, this)),
      start_(new FirstUseButton(
          "Looks right, start", true, [this] { model_.confirm(); }, this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(header_);
  chipFlow_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(chipBox_);
  column->addStretch(1);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(new StaysLocal(this), 0, Qt::AlignVCenter);
  row->addStretch(1);
  row->addWidget(addAnother_, 0, Qt::AlignVCenter);
  row->addWidget(start_, 0, Qt::AlignVCenter);
  column->addLayout(row);
  refresh();
}

void FirstUseReadContent::refresh() {
  header_->set({model_.bundleId, model_.appName, 30, "app", model_.host, std::nullopt},
               "Got it. You write like this:", model_.readSubtitle());
  // The header is set before this check because the app or the subtitle can change while the chips
  // stay the same. shownChips_ starts empty, so a first call without chips creates no labels.
  if (model_.chips.get() == shownChips_)
    return;
  shownChips_ = model_.chips.get();
  // deleteLater() frees a label only once control is back in the event loop. Taking it out of the
  // flow first keeps old labels from being laid out among the new ones.
  for (QLabel* label : chipLabels_) {
    chipFlow_->removeWidget(label);
    label->deleteLater();
  }
  chipLabels_.clear();
  for (const auto& chip : shownChips_) {
    auto* label = new QLabel(QString::fromStdString(chip), chipBox_);
    label->setFont(Palette::font(11, QFont::Normal));
    // An alpha of 26 out of 255 is about 10 % white.
    label->setStyleSheet("QLabel { color: white; background: rgba(255, 255, 255, 26);"
                         " border-radius: 9px; padding: 5px 10px; }");
    label->setObjectName(QString::fromStdString(chip));
    chipFlow_->addWidget(label);
    chipLabels_.push_back(label);
  }
  chipFlow_->invalidate();
}

} // namespace orv
