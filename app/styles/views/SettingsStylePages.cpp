#include "app/styles/views/SettingsStylePages.h"

#include "app/dictation/styler/StylingEngineName.h"
#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsRow.h"
#include "app/settings/views/SettingsView.h"
#include "app/settings/views/SoftButton.h"
#include "app/styles/views/AppStyleGuidesView.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {

QWidget* SettingsStylePages::appStylesPage(const Environment& environment) {
  auto* page = new QWidget;
  auto* column = SettingsView::pageColumn(page, 24);
  column->addWidget(SettingsView::pageHeader(
      "Apps",
      std::string("Pick an app to set how loose or how direct its dictation is written, and to "
                  "sign into the account behind it. Instant dictation stays raw, and a browser "
                  "tab falls back to general cleanup, because a tab's app name says nothing "
                  "about what is in it.")));
  if (environment.openYourWords) {
    auto* words = new SettingsCard(page);
    words->setObjectName("yourWordsCard");
    auto* open = new SoftButton("Open", environment.openYourWords, words->content());
    open->setObjectName("openYourWords");
    words->column(0, 0)->addWidget(new SettingsRow(
        "Your Words",
        std::string("Names and terms dictation should expect, and your exact spellings."), open,
        words->content()));
    column->addWidget(words);
  }
  column->addWidget(new AppStyleGuidesView({environment.settings,
                                            environment.integrations,
                                            environment.clock,
                                            environment.reduceMotion,
                                            {},
                                            {}},
                                           page));
  return page;
}

namespace {

// "hold Super with Fn", or the desktop's style shortcut.
std::string styleGesture(const HotkeyNames& keys) {
  if (keys.keysAreDesktopShortcuts())
    return "press " + keys.commandFn();
  return "hold " + keys.command() + " with " + keys.fn();
}

} // namespace

std::string SettingsStylePages::stylesPageSubtitle(const SettingsStore& settings) {
  const HotkeyNames keys(settings);
  // Where a rewrite runs as things are: without a local model a take goes to the server.
  return "Choose how each app writes when you " + styleGesture(keys) +
         ", or let it learn each app's style from messages you paste in. " +
         (StylingEngineName::hasLocalModel(settings)
              ? std::string("It all runs on this computer, with your local model.")
              : std::string("With no local model on this computer, rewrites go to your Orvindle "
                            "server, which sends the words back unchanged when it has no "
                            "language model either."));
}

QWidget* SettingsStylePages::stylesPage(const StylesSettingsView::Environment& environment) {
  auto* page = new QWidget;
  auto* column = SettingsView::pageColumn(page, 24);
  column->addWidget(SettingsView::pageHeader("Styles", stylesPageSubtitle(environment.defaults)));
  column->addWidget(new StylesSettingsView(environment, page));
  return page;
}

} // namespace orv
