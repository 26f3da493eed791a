/*
 * Makes the labels, tiles, cards and rows that onboarding pages are put together from. Small
 * pieces feed larger ones: labels form a title and detail pair, the pair and an icon tile fill a
 * card, and cards are stacked in a column. A piece has no parent until it is added to a layout
 * installed on another widget, which then owns it; the outermost widget is left to the caller.
 * Shortcut rows need one more step, in which the filled column brings their key groups to a common
 * width.
 */
#include "app/onboarding/flow/views/OnboardingPageKit.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/OnboardingContainerModel.h"
#include "app/onboarding/flow/views/CombinedContent.h"
#include "app/onboarding/flow/views/OnboardingCard.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/flow/views/OnboardingFlowLayout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {
namespace {

// Style sheets take colours as text. Red, green and blue are written from 0 to 255 and alpha as a
// fraction, so white at 0.4 becomes "rgba(255, 255, 255, 0.4)".
QString kitRgba(const QColor& c) {
  return QString("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// A 36 × 36 tile with its symbol; its look never changes.
class KitIconTile final : public QWidget {
public:
  explicit KitIconTile(QString symbol) : symbol_(std::move(symbol)) { setFixedSize(36, 36); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 9, 9);
    painter.fillPath(tile, OnboardingColors::surface());
    SymbolGlyph::draw(painter, symbol_.toStdString(), QRectF(rect()), 15, QFont::DemiBold,
                      OnboardingColors::accent());
  }

private:
  QString symbol_;
};

// Installs the layout on `owner`, so widgets added to it become children of `owner`. The margins
// are zeroed because a new layout otherwise takes them from the style.
QVBoxLayout* kitColumn(QWidget* owner, int spacing) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  return column;
}

} // namespace

QLabel* OnboardingPageKit::text(const QString& text, const QFont& font, const QColor& color) {
  auto* label = new QLabel(text);
  label->setFont(font);
  label->setWordWrap(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  // A new policy would drop the height-for-width that word wrap asked for: keep it, so the
  // label grows downward in a narrow column instead of being cut off.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  label->setSizePolicy(policy);
  return label;
}

// Both labels wrap, so the pair gets taller as its column gets narrower.
QWidget* OnboardingPageKit::titleDetailText(const QString& title, const QString& detail) {
  auto* pair = new QWidget;
  auto* column = kitColumn(pair, 3);
  column->addWidget(text(title, Palette::font(15, QFont::DemiBold), OnboardingColors::white()));
  column->addWidget(text(detail, Palette::font(11, QFont::Normal), OnboardingColors::white(0.6)));
  return pair;
}

QWidget* OnboardingPageKit::iconTile(const QString& symbol) {
  return new KitIconTile(symbol);
}

OnboardingCard* OnboardingPageKit::infoCard(const QString& symbol, const QString& title,
                                            const QString& detail) {
  auto* card = new OnboardingCard(false);
  auto* whole = new QVBoxLayout(card);
  whole->setContentsMargins(0, 0, 0, 0);
  // One element for assistive technology: the card's name says title and detail together.
  auto* content = new CombinedContent;
  whole->addWidget(content);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  row->addWidget(iconTile(symbol), 0, Qt::AlignTop);
  // The stretch of 1 gives the text all the width beside the fixed tile, and top alignment keeps
  // the tile level with the title when the detail wraps.
  row->addWidget(titleDetailText(title, detail), 1, Qt::AlignTop);
  card->setAccessibleName(title + ", " + detail);
  return card;
}

QLabel* OnboardingPageKit::shortcutKeycap(const QString& label) {
  auto* cap = new QLabel(label);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // In the page's own unit, one point a pixel, as every other text here (Palette::font): a
  // point size would draw it a third larger than the 14-point row titles beside it.
  font.setPixelSize(13);
  font.setWeight(QFont::Bold);
  cap->setFont(font);
  cap->setStyleSheet(QString("QLabel { color: white; background: %1; border-radius: 7px; "
                             "padding: 6px 10px; }")
                         .arg(kitRgba(OnboardingColors::keyFill())));
  return cap;
}

QWidget* OnboardingPageKit::shortcutKey(int index, const QString& label, bool joined) {
  // For two joined keys, index 0 returns a bare keycap and index 1 a small row of plus and keycap;
  // when not joined, both are bare keycaps.
  if (!joined || index <= 0)
    return shortcutKeycap(label);
  auto* key = new QWidget;
  auto* row = new QHBoxLayout(key);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  auto* plus = new QLabel("+");
  plus->setFont(Palette::font(12, QFont::Bold));
  plus->setStyleSheet(QString("color: %1;").arg(kitRgba(OnboardingColors::white(0.4))));
  row->addWidget(plus);
  row->addWidget(shortcutKeycap(label));
  return key;
}

QWidget* OnboardingPageKit::shortcutRowText(const QString& title, const QString& detail) {
  auto* pair = new QWidget;
  auto* column = kitColumn(pair, 2);
  column->addWidget(text(title, Palette::font(14, QFont::DemiBold), OnboardingColors::white()));
  column->addWidget(text(detail, Palette::font(11, QFont::Normal), OnboardingColors::white(0.65)));
  return pair;
}

OnboardingCard* OnboardingPageKit::shortcutRow(const QStringList& keys, bool joined,
                                               const QString& title, const QString& detail) {
  auto* card = new OnboardingCard(false);
  auto* whole = new QVBoxLayout(card);
  whole->setContentsMargins(0, 0, 0, 0);
  // One element for assistive technology, as an info card: the card's name says it all once.
  auto* content = new CombinedContent;
  whole->addWidget(content);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(14);
  auto* group = new QWidget;
  // lineUpShortcutRows finds the groups by this name; a group named otherwise would keep its own
  // width.
  group->setObjectName("keyGroup");
  auto* keyRow = new QHBoxLayout(group);
  keyRow->setContentsMargins(0, 0, 0, 0);
  keyRow->setSpacing(5);
  for (int i = 0; i < keys.size(); ++i)
    keyRow->addWidget(shortcutKey(i, keys[i], joined));
  // When the group is wider than its keys, the stretch takes the surplus and the keycaps stay
  // together on the left.
  keyRow->addStretch(1);
  group->setMinimumWidth(keyGroupMinimumWidth);
  row->addWidget(group, 0, Qt::AlignVCenter);
  row->addWidget(shortcutRowText(title, detail), 1, Qt::AlignVCenter);
  // Keys "Ctrl" and "M" are named "Ctrl + M" when joined and "Ctrl M" otherwise, followed by title
  // and detail.
  card->setAccessibleName(keys.join(joined ? " + " : " ") + ", " + title + ", " + detail);
  return card;
}

QWidget* OnboardingPageKit::appChipsSection(const QString& label, const QStringList& appNames) {
  auto* section = new QWidget;
  auto* column = kitColumn(section, 8);
  // Replaces the zero margins from kitColumn to leave 4 above the label.
  column->setContentsMargins(0, 4, 0, 0);
  QFont font = Palette::font(11, QFont::Bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  column->addWidget(text(label.toUpper(), font, OnboardingColors::white(0.45)));
  auto* chips = new QWidget;
  auto* flow = new OnboardingFlowLayout(8, chips);
  // With no names the label still appears, over an empty area.
  for (const QString& name : appNames)
    flow->addWidget(appChip(name));
  column->addWidget(chips);
  return section;
}

QLabel* OnboardingPageKit::appChip(const QString& name) {
  auto* chip = new QLabel(name);
  chip->setObjectName(name);
  const QFont font = Palette::font(12, QFont::Medium);
  chip->setFont(font);
  // A capsule: the text's line, 5 of padding and the 1-point outline above and below, with
  // ends of half that height.
  const int height = QFontMetrics(font).height() + 2 * 5 + 2 * 1;
  // A text line of 15 gives 15 + 10 + 2 = 27, and the whole-number division below makes the radius
  // 13, so it never exceeds half the height.
  chip->setFixedHeight(height);
  // The form of arg that fills several places at once takes only strings, so the whole-number
  // radius goes in through a call of its own.
  chip->setStyleSheet(QString("QLabel { color: %1; background: %2; border: 1px solid %3; "
                              "border-radius: %4px; padding: 0 10px; }")
                          .arg(kitRgba(OnboardingColors::white(0.85)),
                               kitRgba(OnboardingColors::keyFill()),
                               kitRgba(OnboardingColors::white(0.1)))
                          .arg(height / 2));
  return chip;
}

// The result can be null, so a caller has to test it before use.
QWidget* OnboardingPageKit::signInFooter(const OnboardingContainerModel& model) {
  if (!model.showsSignInPrompt())
    return nullptr;
  auto* prompt = new QWidget;
  prompt->setObjectName("signInPrompt");
  auto* row = new QHBoxLayout(prompt);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* question = new QLabel("Already have an account?");
  question->setFont(Palette::font(11, QFont::Normal));
  question->setStyleSheet(QString("color: %1;").arg(kitRgba(OnboardingColors::white(0.55))));
  auto* link = new QPushButton("Sign in");
  link->setObjectName("Sign in");
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setFont(Palette::font(11, QFont::Medium));
  link->setStyleSheet(QString("QPushButton { color: %1; border: none; background: transparent; "
                              "padding: 0; }")
                          .arg(kitRgba(OnboardingColors::accent())));
  // Copies the action, so a later click does not depend on the model still being there. It is
  // called without a check, which relies on showsSignInPrompt() being false when no action is set.
  auto action = model.onSignInTapped();
  QObject::connect(link, &QPushButton::clicked, link, [action] { action(); });
  row->addWidget(question);
  row->addWidget(link);
  row->addStretch(1);
  return prompt;
}

QLabel* OnboardingPageKit::pageNote(const QString& note) {
  return text(note, Palette::font(11, QFont::Normal), OnboardingColors::white(0.5));
}

QWidget* OnboardingPageKit::column(std::initializer_list<QWidget*> items) {
  auto* page = new QWidget;
  auto* layout = kitColumn(page, 10);
  for (QWidget* item : items)
    layout->addWidget(item);
  // Has to follow the loop, because the search sees only widgets that already belong to the page.
  lineUpShortcutRows(*page);
  return page;
}

void OnboardingPageKit::lineUpShortcutRows(QWidget& page) {
  // Key names such as "Right Ctrl" make a group wider than its 96-point minimum: every group of
  // the page then takes the widest one's width, so the rows' texts still start together.
  const QList<QWidget*> groups = page.findChildren<QWidget*>("keyGroup");
  // Starting at the minimum keeps 96 when all groups are narrower. Groups of 80 and 130 both end
  // up at 130. The size hint comes from the group's layout and not from the minimum set below, so
  // a second call gives the same widths.
  int widest = keyGroupMinimumWidth;
  for (QWidget* group : groups)
    widest = std::max(widest, group->sizeHint().width());
  for (QWidget* group : groups)
    group->setMinimumWidth(widest);
}

} // namespace orv
