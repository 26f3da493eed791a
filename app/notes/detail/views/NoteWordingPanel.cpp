/*
 * Lists doubtful words as cards and reports to its owner when one is accepted or the panel is
 * closed. The constructor builds the fixed header and an empty body layout; setFindings() then
 * empties and refills that body, making a card for each finding through row(). Accepting a word
 * only calls the callback: the card stays until the owner calls setFindings() again.
 */
#include "app/notes/detail/views/NoteWordingPanel.h"

#include "app/notes/detail/views/AppPalette.h"
#include "app/notes/detail/views/NoteSymbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// The parent owns the label. Its transparent background lets the fill of the card or panel show
// through.
QLabel* label(const QString& text, double points, QFont::Weight weight, const QColor& colour,
              QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFont(AppPalette::font(points, weight));
  l->setStyleSheet("color:" + AppPalette::css(colour) + ";background:transparent;");
  return l;
}

// A button that paints only its cross: the paint override replaces the whole push button look. The
// 10-unit symbol at offset 8 is centred in the 26-unit square.
class CloseButton : public QPushButton {
public:
  explicit CloseButton(QWidget* parent) : QPushButton(parent) {
    setFixedSize(26, 26);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName("Close wording check");
    setToolTip("Close wording check");
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    NoteSymbol::paint(p, "xmark", QRectF(8, 8, 10, 10),
                      AppPalette::textSecondary.resolved(AppPalette::isDark(*this)));
  }
};

} // namespace

NoteWordingPanel::NoteWordingPanel(std::function<void()> onClose,
                                   std::function<void(const TranscriptReview::Finding&)> onAccept,
                                   QWidget* parent)
    : QFrame(parent), onAccept_(std::move(onAccept)) {
  // The style sheet below selects by this name, so the background and rounded corners stay off the
  // frames inside the panel.
  setObjectName("wordingPanel");
  const bool dark = AppPalette::isDark(*this);
  setStyleSheet("QFrame#wordingPanel{background:" +
                AppPalette::css(AppPalette::pageBackground.resolved(dark)) +
                ";border-radius:12px;}");
  setMaximumWidth(720);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(label("Check these against the recording", 14, QFont::DemiBold,
                          AppPalette::textPrimary.resolved(dark), this));
  header->addStretch(1);
  close_ = new CloseButton(this);
  // onClose moves into the one connection that needs it, while onAccept_ is kept as a member
  // because later rows connect to it too. Either may be empty.
  connect(close_, &QPushButton::clicked, this, [onClose = std::move(onClose)] {
    if (onClose)
      onClose();
  });
  header->addWidget(close_);
  column->addLayout(header);
  // A layout of its own for the findings, so that setFindings() can clear it without touching the
  // header.
  body_ = new QVBoxLayout;
  body_->setSpacing(8);
  column->addLayout(body_);
}

void NoteWordingPanel::setFindings(const std::vector<TranscriptReview::Finding>& findings) {
  findings_ = findings;
  // These are plain pointers to buttons inside the old rows, so they are forgotten before the rows
  // go.
  accepts_.clear();
  while (QLayoutItem* item = body_->takeAt(0)) {
    if (QWidget* old = item->widget()) {
      // A row's own button may be the one reporting the click: it goes later.
      old->hide();
      // Detached at once, because visibleText() searches the panel's children and would otherwise
      // still list the old rows until their deletion.
      old->setParent(nullptr);
      old->deleteLater();
    }
    // takeAt() hands over the layout item, which does not own its widget, so the two are deleted
    // separately.
    delete item;
  }
  const bool dark = AppPalette::isDark(*this);
  // With no findings the reassuring text stands alone, without the explanation, and
  // acceptButtons() stays empty.
  if (findings_.empty()) {
    auto* none =
        label(nothingText, 11, QFont::Normal, AppPalette::textSecondary.resolved(dark), this);
    none->setWordWrap(true);
    body_->addWidget(none);
    return;
  }
  auto* why = label(explanation, 11, QFont::Normal, AppPalette::textSecondary.resolved(dark), this);
  why->setWordWrap(true);
  body_->addWidget(why);
  for (const auto& finding : findings_)
    body_->addWidget(row(finding));
}

// Builds one card and also appends its button to accepts_, so calling it in list order keeps
// acceptButtons() in that order.
QWidget* NoteWordingPanel::row(const TranscriptReview::Finding& finding) {
  const bool dark = AppPalette::isDark(*this);
  auto* card = new QFrame(this);
  card->setObjectName("wordingRow");
  card->setStyleSheet(
      "QFrame#wordingRow{background:" + AppPalette::css(AppPalette::chipFill.resolved(dark)) +
      ";border-radius:6px;}");
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(2);
  auto* line = new QHBoxLayout;
  line->setSpacing(8);
  line->addWidget(label(QString::fromStdString(finding.word), 14, QFont::Medium,
                        AppPalette::amber.resolved(dark), card));
  // A word found once shows no count; one found three times shows 3 after the multiplication sign.
  if (finding.count >= 2)
    line->addWidget(label(QString::fromUtf8("\u00D7") + QString::number(finding.count), 10,
                          QFont::Normal, AppPalette::textTertiary.resolved(dark), card));
  if (finding.suggestion)
    line->addWidget(label("did you mean " + QString::fromStdString(*finding.suggestion) + "?", 10,
                          QFont::Normal, AppPalette::textSecondary.resolved(dark), card));
  line->addStretch(1);
  auto* accept = new QPushButton("It is correct", card);
  accept->setFlat(true);
  accept->setCursor(Qt::PointingHandCursor);
  accept->setFont(AppPalette::font(10));
  accept->setStyleSheet("QPushButton{color:" + AppPalette::css(AppPalette::accent.resolved(dark)) +
                        ";border:none;background:transparent;}");
  // The finding is captured by copy, so the button still reports its own word after findings_ has
  // been replaced.
  connect(accept, &QPushButton::clicked, this, [this, finding] {
    if (onAccept_)
      onAccept_(finding);
  });
  accepts_.push_back(accept);
  line->addWidget(accept);
  column->addLayout(line);
  auto* context = label(QString::fromStdString(finding.context), 11, QFont::Normal,
                        AppPalette::textSecondary.resolved(dark), card);
  context->setWordWrap(true);
  context->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Room for two lines and a little spare: a line spacing of 14 gives 30. Longer context is cut
  // off there.
  context->setMaximumHeight(QFontMetrics(context->font()).lineSpacing() * 2 + 2);
  column->addWidget(context);
  return card;
}

// The search goes down into the cards, so their labels are included. Button captions are not,
// since a QPushButton is no QLabel, and an empty context adds no blank line.
QString NoteWordingPanel::visibleText() const {
  QStringList lines;
  for (auto* l : findChildren<QLabel*>())
    if (!l->text().isEmpty())
      lines << l->text();
  return lines.join('\n');
}

} // namespace orv
