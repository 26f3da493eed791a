/*
 * Builds the ask stage and turns its clicks into calls on the shared FirstUseStyleModel: the paste
 * area has it read the clipboard, a preset or "Skip" hands it an outcome, and "Back" has it show
 * the samples. In the other direction refresh() rereads the model and fills the header, the
 * message label and the button row. These widgets do not listen to the model themselves, so a
 * change there shows only after someone calls refresh(); the constructor does so once.
 */
#include "app/styles/views/FirstUseAskContent.h"

#include "app/dictation/take/views/NotchPainting.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/styles/FirstUseStyleModel.h"
#include "app/styles/views/FirstUseButton.h"
#include "app/styles/views/FirstUseCardHeader.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

namespace {

// The dashed area that reads the clipboard.
class PasteArea : public QAbstractButton {
public:
  PasteArea(FirstUseStyleModel& model, QWidget* parent) : QAbstractButton(parent), model_(model) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(58);
    setToolTip("Reads your clipboard. Stays on this computer.");
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel pen inside the widget: at a height of 58 the box
    // runs from 0.5 to 57.5, so the outer half of the stroke is not cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(NotchPainting::white(isDown() ? 0.09 : 0.05));
    QPen dash(NotchPainting::white(0.22), 1);
    // Qt counts dash lengths in pen widths, so 5 on and 4 off are pixels only while the pen is 1
    // wide.
    dash.setDashPattern({5, 4});
    painter.setPen(dash);
    painter.drawRoundedRect(box, 12, 12);
    const QFont hintFont = Palette::font(11, QFont::Normal);
    const QString hint = QString::fromStdString(FirstUseStyle::pasteHint(model_.kind));
    const double hintWidth = QFontMetricsF(hintFont).horizontalAdvance(hint);
    // Glyph (14), gap (8) and hint are centred as one group. A hint 100 wide gives a total of 122,
    // so the glyph starts 61 left of the centre and the text 22 after that.
    const double total = 14 + 8 + hintWidth;
    const double left = box.center().x() - total / 2;
    SymbolGlyph::draw(painter, "doc.on.clipboard", QRectF(left, box.center().y() - 7, 14, 14), 14,
                      QFont::Normal, NotchPainting::white(0.7));
    painter.setFont(hintFont);
    painter.setPen(NotchPainting::white(0.7));
    // The extra unit of width is slack for rounding, so the end of the hint is not clipped.
    painter.drawText(QRectF(left + 22, box.top(), hintWidth + 1, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, hint);
  }

private:
  FirstUseStyleModel& model_;
};

// "Skip": plain 11-point text at 60 %.
class SkipButton : public QAbstractButton {
public:
  explicit SkipButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setText("Skip");
    setToolTip("Esc. Starts listening the usual way and does not ask again.");
  }
  QSize sizeHint() const override {
    const QFontMetricsF metrics(Palette::font(11, QFont::Normal));
    // The text is painted centred, so the additions become 4 on either side and 7 above and below,
    // which also enlarges the area that takes the click.
    return QSizeF(metrics.horizontalAdvance(text()) + 8, metrics.height() + 14).toSize();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(Palette::font(11, QFont::Normal));
    painter.setPen(NotchPainting::white(isDown() ? 0.85 : 0.6));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
  }
};

} // namespace

FirstUseAskContent::FirstUseAskContent(FirstUseStyleModel& model, QWidget* parent)
    : QWidget(parent), model_(model), header_(new FirstUseCardHeader(this)),
      pasteArea_(new PasteArea(model, this)), message_(new QLabel(this)),
      skip_(new SkipButton(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(header_);
  column->addWidget(pasteArea_);
  message_->setFont(Palette::font(10, QFont::Normal));
  QPalette orange = message_->palette();
  orange.setColor(QPalette::WindowText, QColor(255, 149, 0));
  message_->setPalette(orange);
  column->addWidget(message_);
  column->addStretch(1);
  row_ = new QHBoxLayout;
  row_->setSpacing(8);
  column->addLayout(row_);
  connect(pasteArea_, &QAbstractButton::clicked, this, [this] { model_.pasteFromClipboard(); });
  connect(skip_, &QAbstractButton::clicked, this,
          [this] { model_.choose(FirstUseOutcome::ofSkip()); });
  // Has to come last: it fills row_, which exists only from the lines above. shownButtons_ is
  // still -1 here, so this first call builds a button set in either state.
  refresh();
}

void FirstUseAskContent::refresh() {
  const bool hasSamples = !model_.pastes.get().empty();
  header_->set({model_.bundleId, model_.appName, 30, "app", model_.host, std::nullopt},
               "How do you write in " + model_.appName + "?",
               hasSamples ? "Paste another one. The first is kept."
                          : "Paste one of yours, or pick a style.");
  const auto& message = model_.message.get();
  message_->setVisible(message.has_value());
  if (message) {
    const QString text = QString::fromStdString(*message);
    // 444 is the width the card leaves for its content: 500 less 28 on either side. A longer
    // message ends in an ellipsis instead of widening the layout.
    message_->setText(QFontMetricsF(message_->font()).elidedText(text, Qt::ElideRight, 444));
  }
  rebuildButtons(hasSamples);
  // The hint is worked out from the model's kind while painting, so a repaint is enough to bring
  // it up to date.
  pasteArea_->update();
}

void FirstUseAskContent::rebuildButtons(bool hasSamples) {
  // The row depends on this flag alone. Leaving early keeps the existing buttons, with their
  // pressed state, through refreshes that change only the message or the header.
  if (shownButtons_ == int(hasSamples))
    return;
  shownButtons_ = int(hasSamples);
  // takeAt() hands over the layout item but not its widget, so the two are freed separately. skip_
  // is spared because it is added again below, and the stretch has no widget. The buttons go
  // through deleteLater() because this may run inside the click of one of them.
  while (QLayoutItem* item = row_->takeAt(0)) {
    if (item->widget() && item->widget() != skip_)
      item->widget()->deleteLater();
    delete item;
  }
  buttons_.clear();
  if (hasSamples) {
    buttons_.push_back(new FirstUseButton(
        "Back", false, [this] { model_.showSamples(); }, this));
  } else {
    const std::pair<const char*, OnboardingStylePreset> presets[] = {
        {"Professional", OnboardingStylePreset::professional},
        {"Friendly", OnboardingStylePreset::friendly},
        {"Brief", OnboardingStylePreset::briefMate}};
    // The preset is copied into each lambda by an init capture, as C++17 does not let a lambda
    // capture a structured binding by its plain name.
    for (const auto& [title, preset] : presets)
      buttons_.push_back(new FirstUseButton(
          title, false,
          [this, preset = preset] { model_.choose(FirstUseOutcome::ofPreset(preset)); }, this));
  }
  for (auto* button : buttons_)
    row_->addWidget(button, 0, Qt::AlignVCenter);
  row_->addStretch(1);
  row_->addWidget(skip_, 0, Qt::AlignVCenter);
}

} // namespace orv
