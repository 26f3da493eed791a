/*
 * Builds the section's fixed parts once in the constructor and keeps the two changing ones, the
 * rows and the menu, in step with the settings through reload(). Showing the section reloads it,
 * while adding from the menu or removing a row first writes the settings and then reloads. Both
 * lists are read afresh each time, so they stay empty until the first show. The switch takes its
 * own path: enabledChanged() stores the choice, cancels the service's watch when turned off, and
 * shows or hides the block of excluded applications.
 */
#include "app/settings/views/CorrectionLearningSettingsSection.h"

#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/settings/views/SettingsRow.h"
#include "base/SettingsStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace orv {

namespace {

constexpr int sectionIdentifierWidth = 260; // the identifier is shortened in the middle beyond it

QLabel* sectionLabel(const QString& text, double points, QFont::Weight weight, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(Palette::font(points, weight));
  return label;
}

// Draws the glyph in a 14-point square with a 2-point margin on a transparent 18-point pixmap. The
// colour is baked into the pixels, so a different colour needs a new icon; makeRow() asks for one
// per row.
QIcon removeSymbol(const QColor& color) {
  QPixmap pixmap(18, 18);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  SymbolGlyph::draw(painter, "minus.circle", QRectF(2, 2, 14, 14), 14, QFont::Normal, color);
  return QIcon(pixmap);
}

// A small switch: a rounded track, accent-tinted when on, with a white knob.
class SectionSwitch final : public QCheckBox {
public:
  SectionSwitch(QColor on, QColor off, QWidget* parent)
      : QCheckBox(parent), on_(std::move(on)), off_(std::move(off)) {
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override { return {32, 18}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  // The whole widget takes the click, because the hand-drawn track does not lie where the style
  // would place a check box indicator and its text.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(1, 1, 30, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? on_ : off_);
    painter.drawRoundedRect(track, 8, 8);
    painter.setBrush(Qt::white);
    // The track runs from 1 to 31, so the 14-point knob starts at 31 - 15 = 16 when on and at 1 +
    // 1 = 2 when off. Either way one point of track shows around its outer end. A change of the
    // track's size needs these offsets changed with it.
    const double x = isChecked() ? track.right() - 15 : track.left() + 1;
    painter.drawEllipse(QRectF(x, 2, 14, 14));
  }

private:
  QColor on_, off_;
};

// The entries are read on the first call and kept for the life of the process, so sections can
// hold a plain pointer to them. An application installed later does not appear in this list until
// the next start.
const DesktopEntries& installedApplications() {
  static const DesktopEntries entries = DesktopEntries::fromEnvironment();
  return entries;
}

} // namespace

CorrectionLearningSettingsSection::CorrectionLearningSettingsSection(Environment environment,
                                                                     QWidget* parent)
    : QWidget(parent), env_(environment) {
  // Each absent piece is filled in before anything uses it, and the rest of the class dereferences
  // env_ without checking. The installed applications are only read when no entries were passed
  // in.
  if (!env_.settings)
    env_.settings = &SettingsStore::standard();
  if (!env_.workspace)
    env_.workspace = &Workspace::shared();
  if (!env_.entries)
    env_.entries = &installedApplications();
  if (!env_.service)
    env_.service = &CorrectionLearningService::shared();
  // Nothing reads the switch back yet, so it starts as last written, off by default.
  isEnabled_ = env_.settings->boolean(CorrectionLearningService::enabledKey).value_or(false);

  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(16);
  auto* header = titledText("Learn my spellings", 26,
                            "Fix a word twice after a dictation and Orvindle writes it your way "
                            "from then on",
                            13, 4, this);
  stack->addLayout(header);

  auto* lower = new QVBoxLayout();
  lower->setSpacing(0);
  const bool dark = Palette::isDark(*this);
  switch_ = new SectionSwitch(Palette::accent.resolved(dark),
                              toQColor(AppColor::controlTrack.resolved(dark)), this);
  switch_->setAccessibleName("Learn from my corrections");
  // Nothing reads fields back after a paste in this version: the switch says so, and only keeps
  // the choice for later.
  switch_->setAccessibleDescription(notAvailableDetail);
  switch_->setToolTip(notAvailableDetail);
  // The stored state goes in before toggled is connected at the end of the constructor, so opening
  // the section writes nothing back to the settings.
  switch_->setChecked(isEnabled_);
  auto* control = new QWidget(this);
  auto* controlLine = new QHBoxLayout(control);
  controlLine->setContentsMargins(0, 0, 0, 0);
  controlLine->setSpacing(8);
  availability_ = sectionLabel(notAvailableText, 11, QFont::Medium, control);
  availability_->setObjectName("availability");
  availability_->setStyleSheet("color: " + colour(Palette::textSecondary));
  availability_->setToolTip(notAvailableDetail);
  controlLine->addWidget(availability_);
  controlLine->addWidget(switch_);
  lower->addWidget(new SettingsRow(
      "Learn from my corrections",
      "After a dictation is pasted, Orvindle checks the same words a few seconds later. A word "
      "of four letters or more that you fix twice is added to Your Words, and you get a notice "
      "with an Undo before anything changes. Password fields are never read.",
      control, this));

  exclusionBlock_ = new QWidget(this);
  auto* block = new QVBoxLayout(exclusionBlock_);
  block->setContentsMargins(14, 14, 14, 14);
  block->setSpacing(8);
  auto* blockHeader = new QHBoxLayout();
  auto* blockTexts = titledText("Never in these apps", 14,
                                "Password managers are on this list from the start. Add anything "
                                "else you would rather was never read back.",
                                12, 2, exclusionBlock_);
  blockHeader->addLayout(blockTexts, 1);
  blockHeader->addSpacing(12);
  addButton_ = new QToolButton(exclusionBlock_);
  addButton_->setText("Add app");
  // Like the other colours set in this constructor, the button's are resolved here for the current
  // appearance. Rows and the empty menu's note resolve theirs again on each reload.
  addButton_->setFont(Palette::font(11, QFont::Medium));
  // The settings pages' soft button look.
  addButton_->setStyleSheet(
      QString("QToolButton { background: %1; color: %2; border: none; border-radius: 6px;"
              " padding: 7px 14px; }")
          .arg(Palette::panelFill.resolved(Palette::isDark(*this)).name(QColor::HexArgb),
               Palette::textPrimary.resolved(Palette::isDark(*this)).name(QColor::HexArgb)));
  addButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  addButton_->setCursor(Qt::PointingHandCursor);
  addMenu_ = new QMenu(addButton_);
  // The button sits at the page's right edge: the menu opens under it, right edges lined up,
  // so it grows into the page rather than off the screen.
  connect(addButton_, &QToolButton::clicked, this, [this] {
    // The menu may not have been laid out yet, so its width comes from the size hint. With a
    // button 80 wide and a menu 200 wide, x is 80 - 200 = -120, which puts both right edges on one
    // line, 4 points below the button.
    const QSize size = addMenu_->sizeHint();
    addMenu_->popup(addButton_->mapToGlobal(
        QPoint(addButton_->width() - size.width(), addButton_->height() + 4)));
  });
  blockHeader->addWidget(addButton_, 0, Qt::AlignVCenter);
  block->addLayout(blockHeader);
  // Holds nothing but the rows of excluded applications, so rebuildRows() can empty it completely
  // and rows() can return whatever widgets it finds.
  rowsLayout_ = new QVBoxLayout();
  rowsLayout_->setSpacing(0);
  block->addLayout(rowsLayout_);
  lower->addWidget(exclusionBlock_);
  exclusionBlock_->setVisible(isEnabled_);
  stack->addLayout(lower);
  stack->addStretch(1);

  // Connected last, since enabledChanged() needs exclusionBlock_ to exist.
  connect(switch_, &QCheckBox::toggled, this, [this](bool on) { enabledChanged(on); });
}

// The labels become children of `parent`, but the returned layout has no owner until the caller
// adds it to another layout. Pass the widget that the layout will end up in.
QVBoxLayout* CorrectionLearningSettingsSection::titledText(const QString& title, double titleSize,
                                                           const QString& detail, double detailSize,
                                                           int spacing, QWidget* parent) const {
  auto* texts = new QVBoxLayout();
  texts->setSpacing(spacing);
  auto* top = sectionLabel(title, titleSize, QFont::DemiBold, parent);
  top->setStyleSheet("color: " + colour(Palette::textPrimary));
  auto* below = sectionLabel(detail, detailSize, QFont::Normal, parent);
  below->setStyleSheet("color: " + colour(Palette::iconGrey));
  below->setWordWrap(true);
  texts->addWidget(top);
  texts->addWidget(below);
  return texts;
}

// HexArgb keeps the alpha and writes it first, the order style sheets read: black at half opacity
// becomes #80000000. The plain name() would drop the alpha.
QString CorrectionLearningSettingsSection::colour(const PaletteColor& color) const {
  return color.resolved(Palette::isDark(*this)).name(QColor::HexArgb);
}

void CorrectionLearningSettingsSection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  reload();
}

// Both lists are read before either is drawn. The settings are an input to the pickable
// applications too, so an add or a remove has to refresh the menu as well as the rows.
void CorrectionLearningSettingsSection::reload() {
  excluded_ = CorrectionLearningService::excludedApps(*env_.settings);
  pickable_ = CorrectionLearningService::pickableApps(*env_.workspace, *env_.settings);
  rebuildRows();
  rebuildMenu();
}

// The guard keeps a call that changes nothing from writing the setting again. Turning the switch
// off also cancels a watch the service may have running; turning it on starts nothing here.
void CorrectionLearningSettingsSection::enabledChanged(bool on) {
  if (on == isEnabled_)
    return;
  isEnabled_ = on;
  env_.settings->set(CorrectionLearningService::enabledKey, on);
  if (!on)
    env_.service->cancelWatch();
  exclusionBlock_->setVisible(on);
}

std::vector<QWidget*> CorrectionLearningSettingsSection::rows() const {
  std::vector<QWidget*> out;
  for (int i = 0; i < rowsLayout_->count(); ++i)
    if (auto* w = rowsLayout_->itemAt(i)->widget())
      out.push_back(w);
  return out;
}

void CorrectionLearningSettingsSection::rebuildRows() {
  // takeAt() hands over the layout item, and deleting that item leaves its widget alive, so the
  // two are disposed of separately.
  while (auto* item = rowsLayout_->takeAt(0)) {
    if (auto* w = item->widget()) {
      // The remove button whose click led here sits in one of these rows, so the row may only be
      // deleted once control is back in the event loop. Hiding it at once keeps the old row from
      // showing beside the new ones until then.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  for (const auto& id : excluded_)
    rowsLayout_->addWidget(makeRow(id));
}

// The row carries the identifier as its object name, and its parts are named "name", "identifier"
// and "remove", so they can be found from outside.
QWidget* CorrectionLearningSettingsSection::makeRow(const std::string& bundleIdentifier) {
  auto* row = new QWidget(exclusionBlock_);
  row->setObjectName(QString::fromStdString(bundleIdentifier));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 4, 0, 4);
  line->setSpacing(8);
  const QString name = QString::fromStdString(
      CorrectionLearningService::appDisplayName(bundleIdentifier, *env_.entries));
  auto* nameLabel = sectionLabel(name, 14, QFont::Normal, row);
  nameLabel->setStyleSheet("color: " + colour(Palette::textPrimary));
  nameLabel->setObjectName("name");
  const QString id = QString::fromStdString(bundleIdentifier);
  auto* idLabel = sectionLabel(id, 12, QFont::Normal, row);
  // Measured with the label's own font, which sectionLabel() has already set. Cutting in the
  // middle leaves both ends of a long identifier readable, and the tooltip holds it in full.
  idLabel->setText(idLabel->fontMetrics().elidedText(id, Qt::ElideMiddle, sectionIdentifierWidth));
  idLabel->setToolTip(id);
  idLabel->setStyleSheet("color: " + colour(Palette::textTertiary));
  idLabel->setObjectName("identifier");
  auto* remove = new QToolButton(row);
  remove->setAutoRaise(true);
  remove->setIcon(removeSymbol(Palette::iconGrey.resolved(Palette::isDark(*this))));
  remove->setAccessibleName("Remove " + name);
  remove->setObjectName("remove");
  line->addWidget(nameLabel);
  line->addWidget(idLabel);
  line->addStretch(1);
  line->addSpacing(8);
  line->addWidget(remove);
  // The identifier is captured by value: the parameter refers to an element of excluded_, which
  // reload() replaces.
  connect(remove, &QToolButton::clicked, this, [this, bundleIdentifier] {
    CorrectionLearningService::removeExcludedApp(bundleIdentifier, *env_.settings);
    reload();
  });
  return row;
}

void CorrectionLearningSettingsSection::rebuildMenu() {
  addMenu_->clear();
  if (pickable_.empty()) {
    // Information, not a greyed-out choice: it reads in the secondary text colour.
    auto* note = new QWidgetAction(addMenu_);
    note->setText("No other apps are open");
    auto* text = sectionLabel(note->text(), 13, QFont::Normal, addMenu_);
    text->setContentsMargins(12, 6, 12, 6);
    QPalette palette = text->palette();
    const QColor secondary = Palette::textSecondary.resolved(Palette::isDark(*this));
    // The note's action is disabled below, and a disabled label draws from the Disabled group.
    // Setting the colour in all three groups keeps it the same in every state.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      palette.setColor(group, QPalette::WindowText, secondary);
    text->setPalette(palette);
    // The action takes ownership of the label here.
    note->setDefaultWidget(text);
    note->setEnabled(false);
    addMenu_->addAction(note);
  }
  for (const auto& app : pickable_) {
    QAction* action = addMenu_->addAction(QString::fromStdString(app.name));
    action->setData(QString::fromStdString(app.bundleIdentifier));
    // As in makeRow(), the identifier is copied, because reload() replaces pickable_ and the
    // loop's reference does not outlive this call.
    connect(action, &QAction::triggered, this, [this, id = app.bundleIdentifier] {
      CorrectionLearningService::addExcludedApp(id, *env_.settings);
      reload();
    });
  }
}

} // namespace orv
