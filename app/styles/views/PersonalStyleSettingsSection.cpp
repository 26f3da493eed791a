#include "app/styles/views/PersonalStyleSettingsSection.h"

#include "app/dictation/styler/StylingEngineName.h"
#include "app/dictation/take/views/Palette.h"
#include "app/notch/NotchMomentController.h"
#include "app/settings/views/SettingsRow.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/settings/views/SoftButton.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/StyleEditObserver.h"
#include "base/SettingsStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

// A row: the texts stacked on the left, a gap of at least 12 points, the control on the right.
QWidget* sectionRow(QLayout* texts, QWidget* control, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  line->addLayout(texts, 1);
  line->addSpacing(12);
  line->addWidget(control, 0, Qt::AlignVCenter);
  return row;
}

QVBoxLayout* stacked(QLabel* first, QLabel* second) {
  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(2);
  texts->addWidget(first);
  texts->addWidget(second);
  return texts;
}

void openTeachCard() {
  if (NotchMomentController* moments = NotchMomentController::shared()) {
    moments->model().resetTeach();
    moments->show(NotchMoment::teach(), std::nullopt);
  }
}

} // namespace

PersonalStyleSettingsSection::PersonalStyleSettingsSection(QWidget* parent)
    : PersonalStyleSettingsSection(Environment{}, parent) {}

PersonalStyleSettingsSection::PersonalStyleSettingsSection(Environment environment, QWidget* parent)
    : QWidget(parent), env_(std::move(environment)) {
  if (!env_.settings)
    env_.settings = &SettingsStore::standard();
  if (!env_.store)
    env_.store = &PersonalStyleStore::shared();
  if (!env_.teach)
    env_.teach = openTeachCard;
  setObjectName("personalStyle");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(heading("YOUR WRITING STYLE", this));

  auto [learnTitle, learnDetail] = SettingsRow::rowText(
      "Learn my writing style",
      "Orvindle picks up how you write from what you fix after a dictation and from what is "
      "already in the box you dictate into. It all stays on this computer. Password fields are "
      "never "
      "read.",
      this);
  switch_ = new SettingsToggle("Learn my writing style", isEnabled_, this);
  connect(switch_, &QAbstractButton::toggled, this, &PersonalStyleSettingsSection::learningChanged);
  column->addWidget(sectionRow(stacked(learnTitle, learnDetail), switch_, this));

  examplesLine_ = new QLabel(this);
  examplesLine_->setObjectName("examplesLine");
  auto* note = new QLabel(
      "Forgetting clears every example on this computer. Your app tones stay as they are.", this);
  note->setWordWrap(true);
  note->setFont(Palette::caption());
  forget_ = new SoftButton(
      "Forget my style", [this] { askToForget(); }, this);
  column->addWidget(sectionRow(stacked(examplesLine_, note), forget_, this));

  auto [teachTitle, teachDetail] = SettingsRow::rowText(
      "Does it not sound like you?",
      StylingEngineName::hasLocalModel(SettingsStore::standard())
          ? "Paste an email you wrote, or drop a PDF. Your local model learns your voice on this "
            "computer."
          : "Paste an email you wrote, or drop a PDF. The built-in rules learn your voice on this "
            "computer.",
      this);
  teach_ = new SoftButton(
      "Teach my voice\xE2\x80\xA6", [this] { env_.teach(); }, this);
  column->addWidget(sectionRow(stacked(teachTitle, teachDetail), teach_, this));
  refresh();
}

QLabel* PersonalStyleSettingsSection::heading(const QString& text, QWidget* parent) {
  auto* title = new QLabel(text, parent);
  title->setObjectName("sectionTitle");
  QFont font = Palette::captionMedium();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  title->setFont(font);
  title->setContentsMargins(4, 0, 0, 0);
  title->setAccessibleDescription("heading");
  QPalette tertiary = title->palette();
  tertiary.setColor(QPalette::WindowText,
                    Palette::textTertiary.resolved(parent && Palette::isDark(*parent)));
  title->setPalette(tertiary);
  return title;
}

std::string PersonalStyleSettingsSection::examplesText(int count) {
  return count == 1 ? "1 example saved" : std::to_string(count) + " examples saved";
}

void PersonalStyleSettingsSection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void PersonalStyleSettingsSection::refresh() {
  isEnabled_ = isPersonalStyleEnabled(*env_.settings);
  count_ = env_.store->exampleCount();
  const QSignalBlocker quiet(switch_);
  switch_->setChecked(isEnabled_);
  examplesLine_->setText(QString::fromStdString(examplesText(count_)));
  forget_->setEnabled(count_ != 0);
  teach_->setEnabled(isEnabled_);
}

void PersonalStyleSettingsSection::learningChanged(bool on) {
  isEnabled_ = on;
  env_.settings->set(PersonalStyleStore::enabledKey, on);
  if (!on) {
    StyleEditObserver& observer = env_.observer ? *env_.observer : StyleEditObserver::shared();
    observer.cancelWatch();
  }
  teach_->setEnabled(isEnabled_);
}

void PersonalStyleSettingsSection::askToForget() {
  if (confirmation_)
    return;
  confirmation_ = new QMessageBox(QMessageBox::Warning, "Forget your writing style?",
                                  "Forget your writing style?", QMessageBox::NoButton, this);
  confirmation_->setInformativeText("Every saved example is deleted from this computer.");
  QPushButton* forget = confirmation_->addButton("Forget my style", QMessageBox::DestructiveRole);
  QPushButton* cancel = confirmation_->addButton("Cancel", QMessageBox::RejectRole);
  confirmation_->setDefaultButton(cancel);
  confirmation_->setEscapeButton(cancel);
  QMessageBox* box = confirmation_;
  connect(box, &QMessageBox::finished, this, [this, box, forget] {
    const bool forgetting = box->clickedButton() == forget;
    confirmation_ = nullptr;
    box->deleteLater();
    if (forgetting) {
      env_.store->forget();
      count_ = 0;
      examplesLine_->setText(QString::fromStdString(examplesText(count_)));
      forget_->setEnabled(false);
    }
  });
  box->open();
}

} // namespace orv
