/*
 * Shows one permission as a card with an icon, its texts and, at the right end, either an Allow
 * button or a painted badge. Both are created up front and share the row, and setGranted alone
 * decides which one shows. A click only runs the callback; the row changes its look when its user
 * reports the result through setGranted.
 */
#include "app/onboarding/flow/views/OnboardingPermissionRow.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"
#include "app/onboarding/flow/views/OnboardingTransitionEffect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace orv {
namespace {

// The check and "Allowed" in the accent, 5 apart.
class AllowedBadge final : public QWidget {
public:
  AllowedBadge() {
    setObjectName("Allowed");
    // The word is painted and not held in a label, so assistive technology gets it from this name.
    setAccessibleName("Allowed");
    font_ = Palette::font(12, QFont::DemiBold);
    const int textWidth = QFontMetrics(font_).horizontalAdvance("Allowed");
    // Symbol 14, gap 5, the text and 2 spare: a text of 48 makes the badge 69 wide. Painting
    // starts the text at 19, the same 14 + 5.
    setFixedSize(14 + 5 + textWidth + 2, std::max(18, QFontMetrics(font_).height()));
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    SymbolGlyph::draw(painter, "checkmark.circle.fill", QRectF(0, 0, 14, height()), 14,
                      QFont::Normal, OnboardingColors::accent());
    painter.setFont(font_);
    painter.setPen(OnboardingColors::accent());
    painter.drawText(QRectF(19, 0, width() - 19, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     "Allowed");
  }

private:
  QFont font_;
};

} // namespace

OnboardingPermissionRow::OnboardingPermissionRow(const QString& symbol, const QString& title,
                                                 const QString& detail, std::function<void()> allow,
                                                 QWidget* parent)
    : OnboardingCard(false, parent) {
  setObjectName(title);
  setAccessibleName(title + ", " + detail);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(12);
  row->addWidget(OnboardingPageKit::iconTile(symbol), 0, Qt::AlignVCenter);
  row->addWidget(OnboardingPageKit::titleDetailText(title, detail), 1, Qt::AlignVCenter);
  row->addSpacing(8);
  allow_ = new QPushButton("Allow");
  allow_->setObjectName("Allow");
  allow_->setCursor(Qt::PointingHandCursor);
  allow_->setFont(Palette::font(12, QFont::DemiBold));
  const QColor fill = OnboardingColors::buttonFill();
  allow_->setStyleSheet(QString("QPushButton { color: white; background: rgb(%1, %2, %3); "
                                "border: 1px solid rgba(255, 255, 255, 0.15); border-radius: 13px; "
                                "padding: 6px 14px; }")
                            .arg(fill.red())
                            .arg(fill.green())
                            .arg(fill.blue()));
  // The callback must not be empty, since calling an empty std::function throws.
  connect(allow_, &QPushButton::clicked, this, [allow = std::move(allow)] { allow(); });
  badge_ = new AllowedBadge;
  // A new row starts as not granted, and setGranted reads that state from this hidden flag.
  badge_->hide();
  row->addWidget(allow_, 0, Qt::AlignVCenter);
  row->addWidget(badge_, 0, Qt::AlignVCenter);
}

void OnboardingPermissionRow::setGranted(bool granted, Clock* animateOn) {
  // isHidden reports the badge's own flag, while isVisible would also be false whenever a parent
  // is hidden. The comparison therefore holds before the page is shown, and repeating the same
  // value starts no fade.
  const bool changes = granted != !badge_->isHidden();
  // The cast gives both branches one pointer type, as button and badge are different classes.
  QWidget* leaving = granted ? static_cast<QWidget*>(allow_) : badge_;
  QWidget* entering = granted ? badge_ : static_cast<QWidget*>(allow_);
  if (changes && animateOn)
    OnboardingTransitionEffect::leave(leaving, *animateOn, TimingCurve::easeOut(0.2));
  // The card's look and the button-to-badge fade run together.
  setSelected(granted, changes && animateOn && isVisible() ? animateOn : nullptr,
              TimingCurve::easeOut(0.2));
  // The switch sits between the two fades: the leaving widget's fade is started before it is
  // hidden, and the entering one is shown before its own begins.
  allow_->setVisible(!granted);
  badge_->setVisible(granted);
  if (changes && animateOn && isVisible())
    OnboardingTransitionEffect::enter(entering, *animateOn, TimingCurve::easeOut(0.2));
}

} // namespace orv
