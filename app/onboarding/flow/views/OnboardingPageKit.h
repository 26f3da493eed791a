#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QFont;
class QColor;
class QLabel;
class QWidget;

namespace orv {

class OnboardingCard;
class OnboardingContainerModel;

// The building blocks the onboarding step pages share. Each returns a new widget (without a
// parent) that draws what its arguments say and changes nothing.
struct OnboardingPageKit {
  // A label in `font` and `color` that wraps onto as many lines as it needs.
  static QLabel* text(const QString& text, const QFont& font, const QColor& color);
  // Title 15 semibold white over a detail 11 regular at 60 %, 3 apart.
  static QWidget* titleDetailText(const QString& title, const QString& detail);
  // The symbol in the accent on a 36 × 36 tile.
  static QWidget* iconTile(const QString& symbol);
  static OnboardingCard* infoCard(const QString& symbol, const QString& title,
                                  const QString& detail);
  static QLabel* shortcutKeycap(const QString& label);
  // "+" before the keycap only when joined and not the first key.
  static QWidget* shortcutKey(int index, const QString& label, bool joined);
  static QWidget* shortcutRowText(const QString& title, const QString& detail);
  // Key group at least 96 wide, so stacked rows line up their texts.
  static OnboardingCard* shortcutRow(const QStringList& keys, bool joined, const QString& title,
                                     const QString& detail);
  static QWidget* appChipsSection(const QString& label, const QStringList& appNames);
  static QLabel* appChip(const QString& name);
  // "Already have an account?" with a "Sign in" link; null in a replay or without an action.
  static QWidget* signInFooter(const OnboardingContainerModel& model);
  static QLabel* pageNote(const QString& text);
  // A step page: the items one under another, 10 apart, without margins.
  static QWidget* column(std::initializer_list<QWidget*> items);
  // Gives every shortcut row's key group on the page the widest one's width.
  static void lineUpShortcutRows(QWidget& page);

  static constexpr int keyGroupMinimumWidth = 96;
};

} // namespace orv
