#pragma once

#include "app/backend/User.h"
#include "app/settings/SettingsLegalContent.h"
#include "app/settings/SettingsViewState.h"
#include "app/settings/views/DeleteAccountSheet.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class APIClient;
class Accessibility;
class AppState;
class AudioInputDeviceManager;
class Clock;
class ContactsService;
class CorrectionLearningService;
class CustomDictionaryService;
class FormattingRulesStore;
class NotificationAuthorization;
class DeleteAccountSheet;
class IntegrationManager;
class IntegrationPlugin;
enum class IntegrationCategory;
class Executor;
class PillSegmentedControl;
struct PaletteColor;
class SettingsCloseButton;
class SettingsStore;
class Workspace;

// The settings pane of the main window: the header with the version, the section selector and
// the page of the selected category, built afresh at each change of category. The category
// changes only at creation and through the selector.
class SettingsView : public QWidget {
  Q_OBJECT
public:
  // Builds the page of a category that another part of the application provides.
  using PageBuilder = std::function<QWidget*(SettingsView& view)>;
  struct Environment {
    SettingsStore& settings;
    AudioInputDeviceManager& inputDevices;
    Accessibility& accessibility;
    Workspace& workspace;
    Executor& main;
    // Pages provided from outside the pane (Account, Styles, Apps...); the others are its own.
    std::map<SettingsCategory, PageBuilder> pages;
    // The Account page's sign-out, run by the confirmation's "Sign out".
    std::function<void()> performSignOut;
    // The delete-account sheet, shown while its flag is set; none: no sheet.
    PageBuilder deleteAccountSheet;
    // The build's version; none or empty shows "2.1.0".
    std::optional<std::string> buildVersion;
    // What the Account, General, Appearance and Plug-ins pages work on; services are reached
    // only when a page needs them.
    struct Services {
      AppState* appState = nullptr;
      std::function<APIClient*()> apiClient;
      std::function<IntegrationManager*()> integrations;
      std::function<ContactsService*()> contacts;
      std::function<bool()> anyScreenHasNotch;
      // The open panel for the profile photo: the chosen file, none when cancelled.
      std::function<std::optional<std::string>(QWidget* parent)> choosePhotoFile;
      // Closes the settings when the opener gave no dismiss action.
      std::function<void()> dismiss;
      // The Your Words page's service, the clipboard's plain text and the signed-in user's id.
      std::function<CustomDictionaryService*()> customDictionary;
      std::function<std::optional<std::string>()> clipboardText;
      // The Formatting page's rules and the learned spellings' service; none: the shared ones.
      FormattingRulesStore* formattingRules = nullptr;
      CorrectionLearningService* correctionLearning = nullptr;
      // Notification permission; none: the desktop's notification server.
      NotificationAuthorization* notificationAuthorization = nullptr;
      // What a transcription language needs that is not there (the speech model); none when
      // nothing is missing.
      std::function<std::optional<std::string>(const std::string& languageCode)> languageNote;
      // Started with "--ui-snapshot": pages load and ask nothing when shown.
      bool uiSnapshot = false;
    };
    Services services;
    // The time the placement previews animate on; none: the system clock.
    Clock* clock = nullptr;
  };
  struct Options {
    SettingsCategory initialCategory = SettingsCategory::general;
    std::optional<std::string> initialPluginSection;
    bool documentOnly = false;
    std::function<void()> onDismissAction; // the close button shows only with one
  };

  SettingsView(Environment environment, Options options, QWidget* parent = nullptr);
  ~SettingsView() override;

  SettingsViewState& state() { return state_; }
  const Environment& environment() const { return env_; }
  bool documentOnly() const { return documentOnly_; }
  SettingsCategory selectedCategory() const { return state_.selectedCategory; }
  // How far the page is scrolled; a pane made again (a theme change) is put back there.
  int scrollPosition() const;
  void restoreScrollPosition(int position);
  std::string selectedSectionId() const { return state_.selectedSectionId(); }
  // Opens the first category of a section; an unknown id changes nothing.
  void selectSection(const std::string& id);
  // The version the header shows after "Orvindle v".
  std::string appVersion() const;
  // The project's version as the build gives it (none when it gives none).
  static std::optional<std::string> projectVersion();
  // The letter the avatar shows without a photo: the first character of the account's
  // initials, "U" when there are none.
  static QString avatarInitial(const std::optional<User>& user);

  QWidget* header() const { return header_; }
  PillSegmentedControl* sectionSelector() const { return selector_; }
  SettingsCloseButton* closeButton() const { return close_; }
  QWidget* page() const { return page_; }
  QLabel* versionLabel() const { return version_; }

  // The heading every page opens with.
  static QWidget* pageHeader(const std::string& title,
                             const std::optional<std::string>& subtitle = std::nullopt);
  // A leading page column, `spacing` points between its parts.
  static QVBoxLayout* pageColumn(QWidget* page, int spacing);
  // A text in a palette colour at `points`.
  static QLabel* textLabel(const std::string& text, double points, int weight,
                           const PaletteColor& colour, QWidget* parent);
  // The two texts that open a row, for pages that lay out their own rows.
  static std::pair<QLabel*, QLabel*>
  rowText(const std::string& title, const std::optional<std::string>& description, QWidget* parent);
  // The reading pages: the heading and the card the pane stacks 24 points apart.
  using PageParts = std::pair<QWidget*, QWidget*>;
  PageParts faqPage();
  QWidget* faqList();
  QWidget* faqItem(const std::string& question, const std::string& answer, bool open);
  QWidget* faqQuestionRow(const std::string& question, bool open);
  // Opens the question (closing any other) or closes it; 0.18 s, at once under reduce motion.
  void toggleFAQ(const std::string& question, bool open);
  // How long the last toggle animated, in milliseconds (0: at once).
  int lastFAQAnimationMs() const { return lastFAQAnimationMs_; }
  static PageParts termsOfServicePage();
  static std::vector<QWidget*> termsOfServiceContent(QWidget* parent);
  static PageParts privacyPolicyPage();
  static std::vector<QWidget*> privacyPolicyContent(QWidget* parent);
  // One section card of a legal page, its body drawn from typed elements.
  static QWidget* legalSectionCard(const std::string& title,
                                   const std::vector<SettingsLegalContent::Element>& content,
                                   QWidget* parent);
  static QWidget* legalBulletRow(const std::string& text, QWidget* parent);
  // Opens another category in place (a page's row leading to a sub-page and its way back).
  void showCategory(SettingsCategory category);

  // The General page's rows.
  QWidget* microphoneRow(QWidget* parent);
  QWidget* languageRow(QWidget* parent);

  // The Account page's two flows.
  void setShowLogoutConfirmation(bool show);
  void setShowDeleteAccountConfirmation(bool show);
  void performSignOut();
  void replayOnboarding();
  void cancelAccountDeletion();
  void confirmAccountDeletion();
  void setDeleteConfirmationText(const std::string& text);
  DeleteAccountSheet* deleteAccountSheet() const { return sheetContent_; }

  // The General page's photo.
  void chooseProfilePhoto();
  void removeProfilePhoto();
  // Hands picked image bytes to the state; false when refused before or while decoding.
  bool useProfilePhotoFile(const std::string& path);

  // The Plug-ins page's parts.
  void setPluginSection(const std::string& section);
  void setCalendarPluginEnabled(bool on);
  void setEmailPluginEnabled(bool on);
  void setContactsEnabled(bool on);
  void closeHowItWorks(const std::string& card);
  QWidget* integrationAccountRow(const std::shared_ptr<IntegrationPlugin>& plugin,
                                 IntegrationCategory kind, QWidget* parent);
  // Rebuilds the page in place (the Plug-ins page follows the manager this way).
  void refreshPage();

signals:
  void pageChanged(orv::SettingsCategory category);

private:
  QWidget* makeHeader();
  QWidget* makeSelector();
  QWidget* pageContent(SettingsCategory category);
  QWidget* generalPage();
  QWidget* accountPage();
  QWidget* accountCard(QWidget* parent);
  QWidget* replayOnboardingRow(QWidget* parent);
  QWidget* appearancePage();
  QWidget* keyboardPage();
  QWidget* formattingPage();
  QWidget* pluginsPage();
  QWidget* pluginCard(const std::string& section, QWidget* parent);
  QWidget* howItWorksExplainer(const std::string& card, QWidget* parent);
  QWidget* placeholderPage(SettingsCategory category);
  QWidget* readingPage(const PageParts& parts);
  static PageParts legalPage(const SettingsLegalContent::Document& document);
  static std::vector<QWidget*> legalContent(const SettingsLegalContent::Document& document,
                                            QWidget* parent);
  void showPage(bool animated);
  void performAccountDeletion();
  void stopWatchingIntegrations();
  void syncDeleteSheet();

  Environment env_;
  SettingsViewState state_;
  bool documentOnly_;
  std::function<void()> onDismissAction_;
  QWidget* header_ = nullptr;
  QLabel* version_ = nullptr;
  SettingsCloseButton* close_ = nullptr;
  PillSegmentedControl* selector_ = nullptr;
  std::optional<int> pendingScroll_; // a place to scroll to once the page is that tall
  QMetaObject::Connection pendingScrollWatch_;
  void applyPendingScroll();
  QScrollArea* pageArea_ = nullptr;
  QVBoxLayout* pageColumn_ = nullptr;
  QWidget* page_ = nullptr;
  QWidget* deleteSheet_ = nullptr;
  QPointer<DeleteAccountSheet> sheetContent_;
  QPointer<QLabel> dangerError_;
  uint64_t integrationsWatch_ = 0;
  IntegrationManager* watchedIntegrations_ = nullptr;
  bool refreshQueued_ = false;
  std::unique_ptr<NotificationAuthorization> desktopAuthorization_;
  QWidget* faqCard_ = nullptr;
  int lastFAQAnimationMs_ = 0;
  bool contactsChecked_ = false;
  // The page Your Words was opened from through a page's row; none when it was opened from its
  // own section or directly.
  std::optional<SettingsCategory> wordsOpenedFrom_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // watched by replies
};

} // namespace orv
