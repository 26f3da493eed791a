/*
 * Builds a static page: two figure cards sharing the width, with a note under them. The
 * constructor calls speedStats(), which calls speedStat() once per figure. Both return widgets
 * without a parent, and adding them to a layout hands them to the page, so a caller using them
 * alone has to take ownership.
 */
#include "app/onboarding/flow/views/OnboardingSpeedPage.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/flow/views/CombinedContent.h"
#include "app/onboarding/flow/views/OnboardingCard.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

OnboardingSpeedPage::OnboardingSpeedPage(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  column->addWidget(speedStats());
  // The note agrees with the cards: 200 words at 162 a minute take about 74 seconds, and at 40 a
  // minute five minutes. Change a figure and the note has to follow.
  auto* example = OnboardingPageKit::pageNote(note);
  example->setObjectName("speedNote");
  column->addWidget(example);
}

QWidget* OnboardingSpeedPage::speedStats() {
  auto* stats = new QWidget;
  stats->setObjectName("speedStats");
  auto* row = new QHBoxLayout(stats);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  // Equal stretch gives both cards the same share of the width, whatever the length of their
  // labels. The alignment is vertical only, so a card still fills its share sideways.
  row->addWidget(speedStat("162", "words a minute talking", true), 1, Qt::AlignVCenter);
  row->addWidget(speedStat("40", "words a minute typing", false), 1, Qt::AlignVCenter);
  return stats;
}

OnboardingCard* OnboardingSpeedPage::speedStat(const QString& figure, const QString& label,
                                               bool highlighted) {
  auto* card = new OnboardingCard(highlighted);
  card->setContentsMargins(16, 16, 16, 16);
  // The name is built from the figure, as in "speedStat.162", so it is unique only while the
  // figures differ.
  card->setObjectName("speedStat." + figure);
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* whole = new QVBoxLayout(card);
  whole->setContentsMargins(0, 0, 0, 0);
  auto* content = new CombinedContent;
  whole->addWidget(content);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* number = OnboardingPageKit::text(figure, Palette::font(34, QFont::Bold),
                                         highlighted ? OnboardingColors::accent() : Qt::white);
  // Keeps the figure on one line even when the card is narrow.
  number->setWordWrap(false);
  column->addWidget(number);
  column->addWidget(OnboardingPageKit::text(label, Palette::font(11, QFont::Normal),
                                            OnboardingColors::white(0.6)));
  // One element for assistive technology: the figure with its label (the content is hidden).
  card->setAccessibleName(figure + " " + label);
  return card;
}

} // namespace orv
