/*
 * Shows two settings as large toggle buttons. A row keeps no setting of its own: its card, checked
 * state and switch are all read through its Binding, and a click writes through the same Binding
 * and then calls refresh(). A setting changed elsewhere shows up only after the page's refresh(),
 * as nothing here listens for changes.
 */
#include "app/onboarding/flow/views/OnboardingStreakPage.h"

#include "app/onboarding/flow/OnboardingContainerModel.h"
#include "app/onboarding/flow/views/CombinedContent.h"
#include "app/onboarding/flow/views/OnboardingCardStyle.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {
namespace {

// A small switch in the accent that only shows its row's state.
class StreakSwitch final : public QWidget {
public:
  // The switch asks for its state at each paint instead of storing it, so a change needs just an
  // update().
  explicit StreakSwitch(std::function<bool()> on) : on_(std::move(on)) {
    setFixedSize(32, 18);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = on_();
    const QRectF track(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? OnboardingColors::accent() : OnboardingColors::white(0.2));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knob = track.height() - 4;
    // The knob keeps 2 from the track's edge. In the 32 by 18 widget the track runs from 0.5 to
    // 31.5 and is 17 high, so the knob is 13 wide and starts at 16.5 when on, at 2.5 when off.
    const double x = on ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
  }

private:
  std::function<bool()> on_;
};

// Makes the widget and its descendants at every depth ignore the mouse, so a click on an icon or a
// label reaches the button behind them.
void streakPassClicks(QWidget* widget) {
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (QWidget* child : widget->findChildren<QWidget*>())
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

// Both functions of the binding must be set: the constructor already calls get() through
// refresh(), and calling an empty std::function throws.
OnboardingStreakPage::Row::Row(const QString& symbol, const QString& title, const QString& detail,
                               Binding binding)
    : binding_(std::move(binding)) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Labels on a button background would take the button-text colour instead of their own.
  setBackgroundRole(QPalette::Window);
  // The text is not painted, since paintEvent() draws only the card; the visible title is a label.
  setText(title);
  setAccessibleName(title + ", " + detail);
  // The parts sit in one content that fills the row, hidden from assistive technology: the
  // row is one element whose name holds the texts they show.
  auto* whole = new QHBoxLayout(this);
  whole->setContentsMargins(0, 0, 0, 0);
  auto* content = new CombinedContent;
  whole->addWidget(content);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(14, 14, 14, 14);
  row->setSpacing(12);
  QWidget* icon = OnboardingPageKit::iconTile(symbol);
  QWidget* texts = OnboardingPageKit::titleDetailText(title, detail);
  // Reads the member binding_, because the parameter of the same purpose has been moved from.
  switch_ = new StreakSwitch([this] { return binding_.get(); });
  row->addWidget(icon, 0, Qt::AlignVCenter);
  row->addWidget(texts, 1, Qt::AlignVCenter);
  row->addSpacing(8);
  row->addWidget(switch_, 0, Qt::AlignVCenter);
  // Comes after the icon, texts and switch are added, as it marks only the children that exist
  // when it runs.
  streakPassClicks(content);
  // A checkable button has already toggled itself when clicked arrives. refresh() then sets the
  // checked state from the stored setting, so the two agree even if the setter kept the old value.
  // setChecked() does not emit clicked, so this does not loop.
  connect(this, &QAbstractButton::clicked, this, [this] {
    flipSetting(binding_);
    refresh();
  });
  refresh();
}

void OnboardingStreakPage::Row::refresh() {
  setChecked(binding_.get());
  update();
  switch_->update();
}

// Together with the Fixed vertical policy this makes the row exactly as tall as its contents. It
// needs the layout that the constructor installs.
QSize OnboardingStreakPage::Row::sizeHint() const {
  return layout()->sizeHint();
}

void OnboardingStreakPage::Row::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  OnboardingCardStyle{binding_.get()}.paint(painter, QRectF(rect()));
}

OnboardingStreakPage::OnboardingStreakPage(OnboardingContainerModel& model, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // The bindings hold the model by reference, so the model has to outlive the rows.
  reminder_ = streakRow("bell.fill", "Remind me each morning",
                        "A gentle reminder at 9:00 am if you haven't used it yet.",
                        {[&model] { return model.remindEachMorning(); },
                         [&model](bool on) { model.setRemindEachMorning(on); }});
  reminder_->setObjectName("streak.remindEachMorning");
  menuBar_ = streakRow("flame.fill", "Show my streak at the top of the screen",
                       "A small flame and a count after your first take of the day.",
                       {[&model] { return model.showStreakInMenuBar(); },
                        [&model](bool on) { model.setShowStreakInMenuBar(on); }});
  menuBar_->setObjectName("streak.showStreakInMenuBar");
  column->addWidget(reminder_);
  column->addWidget(menuBar_);
}

OnboardingStreakPage::Row* OnboardingStreakPage::streakRow(const QString& symbol,
                                                           const QString& title,
                                                           const QString& detail, Binding binding) {
  return new Row(symbol, title, detail, std::move(binding));
}

// Negates the value as stored at this moment, not the button's checked state, which has already
// changed during a click.
void OnboardingStreakPage::flipSetting(const Binding& binding) {
  binding.set(!binding.get());
}

void OnboardingStreakPage::refresh() {
  reminder_->refresh();
  menuBar_->refresh();
}

} // namespace orv
