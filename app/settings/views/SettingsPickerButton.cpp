/*
 * Builds the button that shows a picker's current choice, the row it sits in, and the
 * accessibility object that describes it. The constructor registers a factory through which Qt
 * creates that object on demand; the object keeps no copy of the button's state and reads the
 * popover pointer afresh for each query. setChoice feeds the label, the tooltip and the
 * accessibility text together, so they change in step.
 */
#include "app/settings/views/SettingsPickerButton.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsRow.h"
#include "app/settings/views/SettingsSymbol.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {
namespace {

// A push button whose popover, a window of its own, is its last child in the tree.
class PickerButtonAccessible final : public QAccessibleWidget {
public:
  explicit PickerButtonAccessible(SettingsPickerButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {}
  // The popover takes the index just past the ordinary children: with two of those it is child 2
  // and the count is 3. child() and indexOfChild() must keep to the same numbering.
  int childCount() const override { return QAccessibleWidget::childCount() + (popover() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    if (popover() && index == QAccessibleWidget::childCount())
      return QAccessible::queryAccessibleInterface(popover());
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child && popover() && child->object() == popover())
      return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // Expandable once a popover is set; the button holds it in a QPointer, so after the popover is
    // destroyed it reads null and both flags drop.
    s.expandable = popover() != nullptr;
    s.expanded = popover() && popover()->isVisible();
    s.pressed = button()->isDown();
    return s;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && !button()->accessibleName().isEmpty())
      return button()->accessibleName();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction())
      button()->click();
  }

private:
  SettingsPickerButton* button() const { return static_cast<SettingsPickerButton*>(widget()); }
  QWidget* popover() const { return button()->popover(); }
};

QAccessibleInterface* pickerButtonAccessible(const QString& className, QObject* object) {
  // Qt passes the class name with its namespace, so the string must match exactly; returning null
  // leaves the object to other factories.
  if (className == QLatin1String("orv::SettingsPickerButton") && object && object->isWidgetType())
    return new PickerButtonAccessible(static_cast<SettingsPickerButton*>(object));
  return nullptr;
}

} // namespace

SettingsPickerButton::SettingsPickerButton(const QString& accessibleName, bool singleLine,
                                           QWidget* parent)
    : QAbstractButton(parent) {
  // A function-local static runs its initialiser once, so many buttons still install a single
  // factory.
  static const bool installed = [] {
    QAccessible::installFactory(pickerButtonAccessible);
    return true;
  }();
  (void)installed;
  setAccessibleName(accessibleName);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(12);
  text_ = new QLabel(this);
  text_->setFont(Palette::font(12, QFont::Normal));
  // The wrap flag is also what setChoice reads later to decide whether a long choice is cut.
  text_->setWordWrap(!singleLine);
  text_->setStyleSheet(
      QString("color: %1")
          .arg(Palette::textPrimary.resolved(Palette::isDark(*this)).name(QColor::HexArgb)));
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(text_, 0, Qt::AlignVCenter);
  row->addWidget(new SettingsGlyph("chevron.down", 10, Palette::textPrimary, this), 0,
                 Qt::AlignVCenter);
}

void SettingsPickerButton::setChoice(const QString& text, const QString& accessibleValue) {
  // Kept uncut, so choice() returns the full text even when the label shows a shortened one.
  choice_ = text;
  // A long one-line choice (a microphone's full name) is cut in the middle, whole in the
  // tooltip, so the row keeps room for its title and description on a narrow page.
  const QString shown =
      text_->wordWrap() ? text
                        : text_->fontMetrics().elidedText(text, Qt::ElideMiddle, maxChoiceWidth);
  text_->setText(shown);
  setToolTip(shown == text ? QString() : text);
  setAccessibleDescription(accessibleValue);
  setProperty("accessibleValue", accessibleValue);
  updateGeometry();
}

QString SettingsPickerButton::choice() const {
  return choice_;
}

QHBoxLayout* SettingsPickerButton::pickerRow(const std::string& symbol, const std::string& title,
                                             const std::string& description,
                                             SettingsPickerButton* button, QWidget* owner) {
  auto* row = new QHBoxLayout();
  row->setSpacing(16);
  row->addWidget(new SettingsSymbol(symbol, owner), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  // The description is a plain string here, so rowText receives a filled optional and
  // descriptionLabel is not null, even for an empty text.
  auto [titleLabel, descriptionLabel] = SettingsRow::rowText(title, description, owner);
  texts->addWidget(titleLabel);
  texts->addWidget(descriptionLabel);
  row->addLayout(texts, 1);
  row->addSpacing(8);
  row->addWidget(button, 0, Qt::AlignVCenter);
  return row;
}

// The hint comes from the layout, margins included: a label 100 wide gives 12 + 100 + 12 + 10 + 12
// = 146.
QSize SettingsPickerButton::sizeHint() const {
  return layout()->sizeHint();
}

void SettingsPickerButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Palette::panelFill.resolved(Palette::isDark(*this)));
  painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

} // namespace orv
