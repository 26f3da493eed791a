#include "app/shell/views/SpeechModelCard.h"

#include "app/design/views/QtTokens.h"
#include "app/design/views/ShellButtonBody.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>

#include <cmath>

namespace orv {

SpeechModelCard::SpeechModelCard(WhisperModelStore& store, QWidget* parent)
    : QFrame(parent), store_(store) {
  setObjectName("speechModelCard");
  setAutoFillBackground(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->setSpacing(8);
  auto* row = new QHBoxLayout;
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
  connect(retry_, &QAbstractButton::clicked, this, [this] { store_.prepare(); });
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

void SpeechModelCard::paintEvent(QPaintEvent*) {
  // Colours are read at paint time, so a theme change shows at the next repaint.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(toQColor(AppColor::warning), 1));
  painter.setBrush(toQColor(AppColor::surfaceSecondary));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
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
}

} // namespace orv
