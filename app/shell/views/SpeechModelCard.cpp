#include "app/shell/views/SpeechModelCard.h"

#include "app/design/views/QtTokens.h"
#include "app/design/views/ShellButtonBody.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QTime>
#include <QTimer>

#include <cmath>

namespace orv {
namespace {

// Below this width the texts beside the button would be narrower than a checksum.
constexpr int narrowWidth = 560;

} // namespace

SpeechModelCard::SpeechModelCard(WhisperModelStore& store, QWidget* parent)
    : QFrame(parent), store_(store) {
  setObjectName("speechModelCard");
  setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->setSpacing(8);
  auto* row = row_ = new QHBoxLayout;
  row->setSpacing(16);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(6);
  title_ = tokenLabel("", AppFont::headline, AppColor::textPrimary, this);
  title_->setObjectName("speechModelTitle");
  title_->setWordWrap(true);
  texts->addWidget(title_);
  detail_ = wrappedTokenLabel("", AppFont::callout, AppColor::textSecondary, this);
  detail_->setObjectName("speechModelDetail");
  texts->addWidget(detail_);
  attempt_ = wrappedTokenLabel("", AppFont::callout, AppColor::textPrimary, this);
  attempt_->setObjectName("speechModelAttempt");
  attempt_->hide();
  texts->addWidget(attempt_);
  install_ = wrappedTokenLabel("", AppFont::callout, AppColor::textSecondary, this);
  install_->setObjectName("speechModelInstall");
  // The folder and the checksum are there to be copied.
  install_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  texts->addWidget(install_);
  // A wrapped label asks to be as wide as its longest word, and a path or a checksum is one long
  // word: the card's layout would then measure its height at that width, not at the narrower
  // one it gets on half a 2x screen, and the texts would run over each other. Each is measured
  // at the width it has; a word longer than that runs to its edge.
  for (QLabel* label : {title_, detail_, attempt_, install_})
    label->setMinimumWidth(1);
  row->addLayout(texts, 1);

  retry_ = new ShellButtonBody(DesktopShellButtonStyle{}, this);
  retry_->setObjectName("speechModelRetry");
  retry_->setAccessibleName("Retry");
  retry_->setLabelFill([] { return toQColor(AppColor::surfaceTertiary); }, 8);
  QLabel* caption = tokenLabel("Retry", AppFont::bodySemibold, AppColor::textPrimary);
  caption->setContentsMargins(16, 0, 16, 0);
  caption->setFixedHeight(36);
  caption->setAlignment(Qt::AlignCenter);
  retry_->content()->addWidget(caption);
  retry_->setFixedHeight(36);
  connect(retry_, &QAbstractButton::clicked, this, [this] { retry(); });
  row->addWidget(retry_, 0, Qt::AlignTop);
  layout->addLayout(row);

  progress_ = new QProgressBar(this);
  progress_->setObjectName("speechModelProgress");
  progress_->setAccessibleName("Speech model download");
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(6);
  layout->addWidget(progress_);

  show(store_.phase());
  QPointer<SpeechModelCard> self(this);
  observer_ = store_.observePhase([self](const WhisperModelStore::Phase& phase) {
    if (self)
      self->show(phase);
  });
}

SpeechModelCard::~SpeechModelCard() {
  store_.stopObservingPhase(observer_);
}

QString SpeechModelCard::titleText() const {
  return title_->text();
}

QString SpeechModelCard::detailText() const {
  return detail_->text();
}

QString SpeechModelCard::attemptText() const {
  return attempt_->isHidden() ? QString() : attempt_->text();
}

QString SpeechModelCard::installText() const {
  return install_->isHidden() ? QString() : install_->text();
}

void SpeechModelCard::retry() {
  // A retry that fails at once (no network) would otherwise leave the card as it was.
  retrying_ = true;
  attempt_->setText("Trying again\u2026");
  attempt_->show();
  store_.prepare();
}

void SpeechModelCard::paintEvent(QPaintEvent*) {
  // Colours are read at paint time, so a theme change shows at the next repaint.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(toQColor(AppColor::warning), 1));
  painter.setBrush(toQColor(AppColor::surfaceSecondary));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

void SpeechModelCard::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Narrow (half a 2x screen), the button goes under the texts, which keep the card's width: a
  // checksum is one word.
  const bool narrow = width() < narrowWidth;
  if (narrow == (row_->direction() == QBoxLayout::TopToBottom))
    return;
  // Changed once the page's layout pass that resized the card is over: the new height is asked
  // for in a pass of its own.
  QTimer::singleShot(0, this, [this, narrow] {
    row_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    row_->setAlignment(retry_, narrow ? Qt::AlignLeft : Qt::AlignTop);
  });
}

void SpeechModelCard::show(const WhisperModelStore::Phase& phase) {
  const auto status = SpeechModelStatus::of(phase);
  setVisible(status.has_value());
  if (!status)
    return;
  title_->setText(QString::fromStdString(status->title));
  detail_->setText(QString::fromStdString(status->detail));
  progress_->setVisible(status->progress.has_value());
  progress_->setValue(int(std::lround(status->progress.value_or(0) * 1000)));
  retry_->setVisible(status->canRetry);
  if (retrying_ && phase.kind == WhisperModelStore::Phase::Kind::failed) {
    retrying_ = false;
    attempt_->setText("Tried again at " + QTime::currentTime().toString("HH:mm:ss") +
                      ": it failed.");
  }
  const std::string install =
      status->canRetry ? SpeechModelStatus::manualInstall(store_.disk()) : std::string();
  install_->setText(QString::fromStdString(install));
  install_->setVisible(!install.empty());
}

} // namespace orv
