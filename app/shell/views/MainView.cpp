#include "app/shell/views/MainView.h"

#include "app/dictation/transcription/CustomDictionaryService.h"

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/enhancement/VoiceService.h"
#include "app/dictation/styler/SharedModel.h"
#include "app/integrations/ContactsService.h"
#include "app/onboarding/flow/DictationPlacement.h"
#include "app/settings/views/SettingsView.h"
#include "app/shell/AppState.h"
#include "app/shell/DIContainer.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/views/SettingsStylePages.h"
#include "base/Clock.h"
#include "base/MainExecutor.h"
#include "base/WorkerPool.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/X11Screens.h"
#include "platform/workspace/Workspace.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace orv {

namespace {
QString detailFor(const AppState& state) {
  if (!state.user())
    return "Signed in. The account could not be reached; notes appear once it answers.";
  auto name = state.user()->name.value_or(state.user()->email);
  return QString("Signed in as %1 · %2 notes")
      .arg(QString::fromStdString(name))
      .arg(qulonglong(state.notes().size()));
}
} // namespace

MainView::MainView(AppState& state, QWidget* parent)
    : PlaceholderScreen("Main window", detailFor(state), parent), state_(state) {
  refresh();
}

MainView::~MainView() = default;

SettingsView* MainView::settingsView() const {
  return settings_.data();
}

void MainView::refresh() {
  if (refreshing_)
    return; // the changes below notify again
  refreshing_ = true;
  setDetail(detailFor(state_));
  if (state_.showSettings()) {
    state_.setShowSettings(false);
    state_.setSelectedSidebarItem(SidebarItem::settings);
  }
  if (state_.selectedSidebarItem() == SidebarItem::settings)
    openSettings();
  else
    closeSettings();
  refreshing_ = false;
}

void MainView::openSettings() {
  if (settings_)
    return;
  QPointer<MainView> self(this);
  SettingsView::Environment environment{state_.settings(),
                                        AudioInputDeviceManager::shared(),
                                        Accessibility::shared(),
                                        Workspace::shared(),
                                        MainExecutor::shared(),
                                        {},
                                        {},
                                        {},
                                        SettingsView::projectVersion()};
  // The services are made only when a page needs them.
  environment.services.appState = &state_;
  environment.services.apiClient = [] { return &DIContainer::shared().apiClient(); };
  environment.services.integrations = [] { return &DIContainer::shared().integrationManager(); };
  environment.services.contacts = [] { return &ContactsService::shared(); };
  environment.services.anyScreenHasNotch = [] { return anyScreenHasNotch(X11Screens::shared()); };
  environment.services.customDictionary = [self] {
    auto& service = DIContainer::shared().customDictionaryService();
    // Pending words belong to the account that was signed in when they were edited.
    std::string user;
    if (self && self->state_.user())
      user = std::to_string(self->state_.user()->id);
    service.setCurrentUser([user] { return user; });
    return &service;
  };
  environment.services.clipboardText = []() -> std::optional<std::string> {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
      return std::nullopt;
    return text.toStdString();
  };
  environment.services.uiSnapshot = QCoreApplication::arguments().contains("--ui-snapshot");
  SettingsStore* store = &state_.settings();
  auto appStyles = [store](SettingsView& view) -> QWidget* {
    QPointer<SettingsView> pane(&view);
    return SettingsStylePages::appStylesPage({*store, DIContainer::shared().integrationManager(),
                                              Clock::system(), ReduceMotion::isOn(), [pane] {
                                                if (pane)
                                                  pane->showCategory(
                                                      SettingsCategory::customDictionary);
                                              }});
  };
  environment.pages[SettingsCategory::aiPrompt] = appStyles;
  environment.pages[SettingsCategory::learnFromWriting] = appStyles;
  environment.pages[SettingsCategory::styles] = [store](SettingsView&) -> QWidget* {
    return SettingsStylePages::stylesPage(
        {*store,
         PersonStyleStore::shared(),
         MainExecutor::shared(),
         WorkerPool::shared(),
         Clock::system(),
         [] { return OnDeviceStyler::sharedModel(); },
         // No person-style writer is wired yet: the try sheet reports why it pasted as said.
         StylesSettingsView::fallbackWriter(),
         [] {
           std::string name = DIContainer::shared().voiceService()->userFirstName();
           return name.empty() ? std::nullopt : std::optional<std::string>(name);
         },
         {}});
  };
  // Until the sidebar exists the pane's close button leads back to the main window.
  SettingsView::Options options{settingsCategory_, std::nullopt,
                                settingsCategory_ == SettingsCategory::termsOfUse ||
                                    settingsCategory_ == SettingsCategory::privacyPolicy,
                                [self] {
                                  if (self)
                                    self->state_.setSelectedSidebarItem(SidebarItem::dictation);
                                }};
  settings_ = new SettingsView(std::move(environment), std::move(options), this);
  connect(settings_, &SettingsView::pageChanged, this,
          [this](SettingsCategory category) { settingsCategory_ = category; });
  settings_->setGeometry(rect());
  settings_->show();
  settings_->raise();
}

void MainView::closeSettings() {
  if (settings_)
    settings_->deleteLater();
  settings_ = nullptr;
}

void MainView::resizeEvent(QResizeEvent* event) {
  PlaceholderScreen::resizeEvent(event);
  if (settings_)
    settings_->setGeometry(rect());
}

} // namespace orv
