/*
 * Builds the card once from child widgets and colours it by the look its palette gives. A lock
 * tile and a column of two labels sit inside one content widget, while the card paints its own
 * background and outline beneath them. The labels carry their colours in their own palettes, so
 * applyColours has to run again after each palette change; the tile and the card work out the look
 * on every paint.
 */
#include "app/onboarding/scenes/views/OnboardingPrivacyCard.h"

#include "app/account/views/AuthPainting.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/CombinedContent.h"
#include "app/design/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {
namespace {

// The lock on its 36 × 36 tile, in the card's look.
class PrivacyLockTile final : public QWidget {
public:
  // The tile asks the card for its look at paint time, so it keeps a reference; as a widget inside
  // the card it is deleted along with it.
  explicit PrivacyLockTile(const OnboardingPrivacyCard& card) : card_(card) {
    setObjectName("lockTile");
    setFixedSize(36, 36);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const bool dark = card_.isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(AuthPainting::rounded(QRectF(rect()), 9),
                     AuthPainting::resolved(Theme::surface, dark));
    SymbolGlyph::draw(painter, "lock.fill", QRectF(rect()), 15, QFont::DemiBold,
                      AuthPainting::resolved(Theme::lime, dark));
  }

private:
  const OnboardingPrivacyCard& card_;
};

// The label comes back without a parent; the layout it is added to gives it one, and with that an
// owner.
QLabel* privacyText(const char* text, const QFont& font, QSizePolicy::Policy vertical) {
  auto* label = new QLabel(QString::fromUtf8(text));
  // Without this QLabel guesses the format and could read markup in the text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  label->setWordWrap(true);
  QSizePolicy policy(QSizePolicy::Expanding, vertical);
  policy.setHeightForWidth(true); // kept from word wrap: the body grows to its full height
  label->setSizePolicy(policy);
  return label;
}

} // namespace

OnboardingPrivacyCard::OnboardingPrivacyCard(QWidget* parent) : QWidget(parent) {
  setObjectName("privacyCard");
  auto* whole = new QVBoxLayout(this);
  whole->setContentsMargins(12, 12, 12, 12);
  // The inside is drawn as usual but read only through the card's own name.
  auto* content = new CombinedContent;
  whole->addWidget(content);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  tile_ = new PrivacyLockTile(*this);
  // Aligned to the top, so the tile stays beside the title when the body wraps onto more lines.
  row->addWidget(tile_, 0, Qt::AlignTop);
  auto* texts = new QWidget;
  auto* column = new QVBoxLayout(texts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  title_ = privacyText(title, Palette::font(13, QFont::DemiBold), QSizePolicy::Preferred);
  body_ = privacyText(body, Palette::font(11, QFont::Normal), QSizePolicy::MinimumExpanding);
  title_->setObjectName("title");
  body_->setObjectName("body");
  column->addWidget(title_);
  column->addWidget(body_);
  // With stretch 1 the texts take the width the tile leaves: a card 300 wide gives them 300 - 24 -
  // 36 - 12 = 228.
  row->addWidget(texts, 1, Qt::AlignTop);
  setAccessibleName(QString::fromUtf8(title) + ", " + QString::fromUtf8(body));
  // The first paint may come without a palette change before it, so the labels get their colours
  // here too.
  applyColours();
}

bool OnboardingPrivacyCard::isDark() const {
  return Palette::isDark(*this);
}

void OnboardingPrivacyCard::applyColours() {
  const bool dark = isDark();
  for (auto [label, colour] : {std::pair{title_, &Theme::ink}, {body_, &Theme::secondaryText}}) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AuthPainting::resolved(*colour, dark));
    // The label gets its own palette change from this, not the card, so changeEvent does not call
    // back into this loop.
    label->setPalette(palette);
  }
}

void OnboardingPrivacyCard::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange)
    applyColours();
}

void OnboardingPrivacyCard::paintEvent(QPaintEvent*) {
  const bool dark = isDark();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card(rect());
  painter.fillPath(AuthPainting::rounded(card, radius), AuthPainting::resolved(Theme::well, dark));
  AuthPainting::innerOutline(painter, card, radius, AuthPainting::resolved(Theme::hairline, dark),
                             1);
}

} // namespace orv
