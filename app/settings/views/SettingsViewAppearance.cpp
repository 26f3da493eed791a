// The Appearance page of the settings pane: where dictation shows and the colour theme.
#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/DictationPlacementSettingsCards.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsView.h"
#include "app/state/AppState.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {
namespace {

// One theme option: the swatch with its symbol over the label; outlined in the accent colour
// while it is the current theme.
class ThemeOptionButton : public QAbstractButton {
public:
  // Whether this is the current theme is fixed at construction. A click flips the button's checked
  // flag, but painting goes by the stored value, so the outline moves when the page is rebuilt
  // with new buttons.
  ThemeOptionButton(ThemePreference theme, bool current, QWidget* parent)
      : QAbstractButton(parent), theme_(theme), current_(current) {
    setObjectName(QString("themeOption-") + QString::fromUtf8(rawValue(theme).data()));
    // The height is 85 for the swatch, 10 for the gap and 20 for the label, 115 in all. The
    // painting code uses the same figures, so they have to change together.
    setFixedSize(130, 85 + 10 + 20);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label());
    setCheckable(true);
    setChecked(current);
  }
  // Serves both as the accessible name and as the text painted under the swatch.
  QString label() const {
    switch (theme_) {
    case ThemePreference::dark:
      return "Dark";
    case ThemePreference::light:
      return "Light";
    case ThemePreference::system:
      return "System";
    }
    return {};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Palette::isDark(*this);
    // These starting values are the dark option. Dark and light keep fixed colours because they
    // picture a theme, while the system option resolves its colours for the scheme now in force.
    QColor fill = Qt::black, symbol = Qt::white;
    QString mark = QString::fromUtf8("\u263E"); // the moon
    if (theme_ == ThemePreference::light) {
      fill = Qt::white;
      symbol = Qt::black;
      mark = QString::fromUtf8("\u2600");
    } else if (theme_ == ThemePreference::system) {
      fill = Palette::surface.resolved(dark);
      symbol = Palette::dimGrey.resolved(dark);
      mark = QString::fromUtf8("\u25D0");
    }
    // The inset is half of the 1.5 pen, so the accent outline is not cut off at the widget's edge:
    // 0.75 + 128.5 + 0.75 gives the full width of 130, and 0.75 + 83.5 + 0.75 gives the swatch
    // height of 85.
    const QRectF swatch(0.75, 0.75, 128.5, 83.5);
    painter.setBrush(fill);
    painter.setPen(current_ ? QPen(Palette::accent.resolved(dark), 1.5)
                            : QPen(Palette::hairline.resolved(dark), 1));
    painter.drawRoundedRect(swatch, 12, 12);
    painter.setPen(symbol);
    painter.setFont(Palette::font(26, QFont::DemiBold));
    painter.drawText(swatch, Qt::AlignCenter, mark);
    painter.setPen(current_ ? Palette::textPrimary.resolved(dark)
                            : Palette::dimGrey.resolved(dark));
    painter.setFont(Palette::font(14, QFont::DemiBold));
    // The label starts at 95, which is the swatch's 85 plus the gap of 10, and ends at the
    // widget's height of 115.
    painter.drawText(QRectF(0, 95, width(), 20), Qt::AlignCenter, label());
  }

private:
  ThemePreference theme_;
  bool current_;
};

QWidget* appearanceHeading(const std::string& title, const std::string& description,
                           QWidget* parent) {
  auto* heading = new QWidget(parent);
  auto* column = new QVBoxLayout(heading);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(
      SettingsView::textLabel(title, 14, QFont::DemiBold, Palette::textPrimary, heading));
  column->addWidget(
      SettingsView::textLabel(description, 11, QFont::Normal, Palette::textSecondary, heading));
  return heading;
}

} // namespace

QWidget* SettingsView::appearancePage() {
  auto* page = new QWidget;
  auto* column = pageColumn(page, 24);
  column->addWidget(pageHeader("Appearance", std::string("Customise the look and feel")));

  auto* placement = new QWidget(page);
  placement->setObjectName("placementSection");
  auto* placementColumn = new QVBoxLayout(placement);
  placementColumn->setContentsMargins(0, 0, 0, 0);
  placementColumn->setSpacing(16);
  placementColumn->addWidget(appearanceHeading(
      "Show dictation in", "Choose where it appears while you speak.", placement));
  // With no screen probe supplied, the page assumes a notch.
  const bool notch = env_.services.anyScreenHasNotch ? env_.services.anyScreenHasNotch() : true;
  placementColumn->addWidget(new DictationPlacementSettingsCards(
      env_.settings, notch, env_.clock ? *env_.clock : Clock::system(), env_.main, placement));
  column->addWidget(placement);

  auto* theme = new SettingsCard(page);
  theme->setObjectName("themeCard");
  auto* themeColumn = theme->column(22, 16);
  themeColumn->addWidget(
      appearanceHeading("Theme", "Choose your preferred colour scheme", theme->content()));
  auto* options = new QHBoxLayout;
  options->setSpacing(20);
  AppState* app = env_.services.appState;
  // Without an app state the dark option is marked as current, and a click then stores nothing and
  // merely redraws the page.
  const ThemePreference current = app ? app->themePreference() : ThemePreference::dark;
  for (ThemePreference option : allThemePreferences) {
    auto* button = new ThemeOptionButton(option, option == current, theme->content());
    // The option is copied into the handler because the loop variable changes, while the app state
    // is looked up at the time of the click. The refresh comes after the theme is stored, since
    // the rebuilt page reads the current theme to decide which option gets the outline.
    connect(button, &QAbstractButton::clicked, this, [this, option] {
      if (AppState* state = env_.services.appState)
        state->setThemePreference(option);
      refreshPage();
    });
    options->addWidget(button);
  }
  // Takes up the spare width, so the options stay together at the leading edge.
  options->addStretch(1);
  themeColumn->addLayout(options);
  column->addWidget(theme);
  return page;
}

} // namespace orv
