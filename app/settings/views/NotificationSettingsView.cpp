/*
 * Shows the notification switches, with a banner when notifications are refused, and sends the
 * choices to the backend. The part below the header is thrown away and built again by rebuild(),
 * which draws from the stored settings, authStatus_ and savedConfirmation_; methods change one of
 * these first and then rebuild. A flipped switch reaches setSwitch(), which stores the value
 * locally and then starts savePreferences(). At most one request is under way at a time, and its
 * answer is handled on env_.main.
 */
#include "app/settings/views/NotificationSettingsView.h"

#include "app/backend/APIClient.h"
#include "app/backend/Empty.h"
#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsDivider.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsRow.h"
#include "app/settings/views/SettingsSectionLabel.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/settings/views/SettingsView.h"
#include "app/settings/views/SoftButton.h"
#include "base/Executor.h"
#include "base/SettingsStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace orv {
namespace {

constexpr const char* masterKey = "notifMasterEnabled";
constexpr const char* notificationSettingsAddress =
    "x-apple.systempreferences:com.apple.preference.notifications";

// The key names the stored setting and also becomes the switch's object name, because toggle()
// uses it for both.
struct Category {
  const char* key;
  const char* title;
  const char* description;
};
// currentPrefs repeats these keys by hand, so a category added here is not sent until it is added
// there as well.
constexpr Category categories[] = {
    {"notifWeeklyDigest", "Weekly Digest",
     "Your weekly summary of recordings, trends, and insights."},
    {"notifVoiceLetter", "Voice Letter", "A personalised note from your AI, every week."},
    {"notifWeeklyTip", "Weekly Tips", "Productivity tips to help you get more from Orvindle."},
    {"notifSoftwareUpdates", "Software Updates",
     "Find out when new features and improvements land."},
};

// The fallback counts only when nothing is stored; a stored false stays false.
bool stored(const SettingsStore& settings, const std::string& key, bool fallback) {
  return settings.boolean(key).value_or(fallback);
}

} // namespace

// Compares whole names without regard to case, so "gnome" matches but a longer name that merely
// contains it does not. An empty string gives one empty name and then false.
bool NotificationSettingsView::isGnome(const std::string& currentDesktop) {
  // A list of names separated by colons, as "ubuntu:GNOME".
  size_t start = 0;
  while (start <= currentDesktop.size()) {
    // For "ubuntu:GNOME" the first pass has start 0 and end 6 and tests "UBUNTU". The second has
    // start 7, finds no more colons, and the minimum turns npos into the length 12, which leaves
    // "GNOME".
    const size_t end = std::min(currentDesktop.find(':', start), currentDesktop.size());
    std::string name = currentDesktop.substr(start, end - start);
    // The parameter is an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    if (name == "GNOME" || name == "GNOME-CLASSIC")
      return true;
    // After the last name end equals the length, so start passes it and the loop ends.
    start = end + 1;
  }
  return false;
}

// The values are given by position and must keep the order of the fields in NotifPrefs. The
// defaults of true match those rebuild() gives the category switches, so an untouched switch is
// sent the way it is shown.
NotifPrefs NotificationSettingsView::currentPrefs(const SettingsStore& s) {
  return {stored(s, "notifWeeklyDigest", true), stored(s, "notifVoiceLetter", true),
          stored(s, "notifWeeklyTip", true), stored(s, "notifSoftwareUpdates", true), false};
}

NotificationSettingsView::NotificationSettingsView(Environment environment, QWidget* parent)
    : QWidget(parent), env_(std::move(environment)) {
  setObjectName("notificationSettingsView");
  auto* column = SettingsView::pageColumn(this, 24);
  auto* header = new QWidget(this);
  auto* hc = new QVBoxLayout(header);
  hc->setContentsMargins(0, 0, 0, 0);
  hc->setSpacing(4);
  hc->addWidget(
      SettingsView::textLabel("Notifications", 26, QFont::DemiBold, Palette::textPrimary, header));
  hc->addWidget(SettingsView::textLabel("Choose which updates you'd like to receive.", 13,
                                        QFont::Normal, Palette::textSecondary, header));
  column->addWidget(header);
  body_ = new QWidget(this);
  column->addWidget(body_);
  // Installed once on body_ and reused: rebuild() fetches this layout, casts it and replaces only
  // its contents.
  new QVBoxLayout(body_);
  rebuild();
}

// Work still waiting on env_.main holds a weak pointer to this flag and stops when the flag is
// gone or false.
NotificationSettingsView::~NotificationSettingsView() {
  *alive_ = false;
}

SettingsToggle* NotificationSettingsView::toggle(const std::string& key, bool defaultValue,
                                                 const QString& name, QWidget* parent) {
  auto* t = new SettingsToggle(name, stored(env_.settings, key, defaultValue), parent);
  t->setObjectName(QString::fromStdString(key));
  // Connected after the switch has received its stored value, so building the page does not count
  // as a change. The call is queued because setSwitch() rebuilds the body and discards the switch
  // that is sending this signal; it runs after the signal has been dealt with.
  connect(t, &SettingsToggle::toggled, this, [this, key](bool on) {
    QMetaObject::invokeMethod(
        this, [this, key, on] { setSwitch(key, on); }, Qt::QueuedConnection);
  });
  return t;
}

void NotificationSettingsView::rebuild() {
  auto* column = static_cast<QVBoxLayout*>(body_->layout());
  // A layout item does not own its widget, so the two are released separately. deleteLater keeps
  // the old widgets as children of body_ until the event loop runs, and for that time old and new
  // ones with the same object name exist side by side.
  while (QLayoutItem* item = column->takeAt(0)) {
    if (item->widget())
      item->widget()->deleteLater();
    delete item;
  }
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);
  // Both may point to widgets that were just given up. They stay null unless a new banner is built
  // below.
  banner_ = nullptr;
  openFailed_ = nullptr;
  if (authStatus_ == Status::denied) {
    banner_ = new QWidget(body_);
    banner_->setObjectName("notificationsDeniedBanner");
    banner_->setAttribute(Qt::WA_StyledBackground);
    const bool dark = Palette::isDark(*this);
    // The selector by name keeps the background and border on the banner alone; a rule without it
    // would also apply to the widgets inside.
    banner_->setStyleSheet(
        QString("#notificationsDeniedBanner { background: %1; border: 0.5px solid %2; "
                "border-radius: 10px; }")
            .arg(Palette::chipSurface.resolved(dark).name(QColor::HexArgb),
                 Palette::hairline.resolved(dark).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(banner_);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new SettingsGlyph("bell", 18, Palette::textSecondary, banner_));
    auto* texts = new QWidget(banner_);
    auto* tc = new QVBoxLayout(texts);
    tc->setContentsMargins(0, 0, 0, 0);
    tc->setSpacing(2);
    // Refused here means the desktop, not this page: no notification service answered.
    auto* heading =
        SettingsView::textLabel(deniedHeading, 11, QFont::Medium, Palette::textPrimary, texts);
    heading->setObjectName("deniedHeading");
    tc->addWidget(heading);
    const bool gnome = isGnome(env_.currentDesktop);
    auto* advice = SettingsView::textLabel(gnome ? gnomeDeniedAdvice : deniedAdvice, 11,
                                           QFont::Normal, Palette::textSecondary, texts);
    advice->setObjectName("deniedAdvice");
    advice->setWordWrap(true);
    tc->addWidget(advice);
    openFailed_ =
        SettingsView::textLabel(openFailedText, 11, QFont::Normal, Palette::danger, texts);
    openFailed_->setObjectName("openSettingsFailed");
    openFailed_->setWordWrap(true);
    openFailed_->setVisible(false);
    tc->addWidget(openFailed_);
    row->addWidget(texts, 1);
    auto* open = new SoftButton(
        "Open Settings",
        [this] {
          // A missing handler counts as a failure, just like one that returns false. The message
          // is hidden again if a later attempt succeeds.
          const bool opened = env_.openSettings && env_.openSettings();
          if (openFailed_)
            openFailed_->setVisible(!opened);
        },
        banner_);
    open->setObjectName("openNotificationSettings");
    // Only GNOME's own settings have the panel it opens.
    open->setVisible(gnome);
    row->addWidget(open);
    column->addWidget(banner_);
  }
  auto* master = new SettingsCard(body_);
  master->column(0, 0)->addWidget(new SettingsRow(
      "Enable Notifications", std::string("Receive updates and reminders from Orvindle."),
      toggle(masterKey, false, "Enable Notifications", master->content()), master->content()));
  column->addWidget(master);
  // Read with the same default as the switch above, so the two agree. With the master off, the
  // categories and the saved message are both left out.
  if (stored(env_.settings, masterKey, false)) {
    column->addWidget(new SettingsSectionLabel("Notify me about", body_));
    auto* card = new SettingsCard(body_);
    card->setObjectName("notificationCategories");
    auto* cc = card->column(0, 0);
    for (size_t i = 0; i < std::size(categories); ++i) {
      if (i > 0)
        cc->addWidget(new SettingsDivider(card->content()));
      cc->addWidget(new SettingsRow(
          categories[i].title, std::string(categories[i].description),
          toggle(categories[i].key, true, categories[i].title, card->content()), card->content()));
    }
    column->addWidget(card);
    // Drawn from a flag, so the message survives a rebuild that happens for another reason while
    // it is showing.
    if (savedConfirmation_) {
      auto* saved = new QWidget(body_);
      saved->setObjectName("preferencesSaved");
      auto* row = new QHBoxLayout(saved);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(6);
      row->addWidget(new SettingsGlyph("checkmark.circle.fill", 13, Palette::accent, saved));
      row->addWidget(SettingsView::textLabel("Preferences saved", 11, QFont::Normal,
                                             Palette::textSecondary, saved));
      row->addStretch(1);
      column->addWidget(saved);
    }
  }
}

void NotificationSettingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The status is read and permission requested only at the first showing. With uiSnapshot set
  // neither happens, and appeared_ stays false.
  if (appeared_ || env_.uiSnapshot)
    return;
  appeared_ = true;
  refreshAuthorizationStatus();
  // Needs the status refreshed just above. It asks only when the user has already turned the
  // master switch on and the question is still open.
  if (authStatus_ == Status::notDetermined && stored(env_.settings, masterKey, false))
    requestAuthorization();
}

void NotificationSettingsView::refreshAuthorizationStatus() {
  authStatus_ = env_.authorization.status();
  rebuild();
}

void NotificationSettingsView::requestAuthorization() {
  authStatus_ = env_.authorization.requestAuthorization();
  rebuild();
}

void NotificationSettingsView::setSwitch(const std::string& key, bool on) {
  // Stored first, because both rebuild() and savePreferences() read the settings and not the
  // arguments.
  env_.settings.set(key, on);
  // requestAuthorization() rebuilds by itself, so either branch draws the body once.
  if (key == masterKey && on && authStatus_ == Status::notDetermined)
    requestAuthorization();
  else
    rebuild();
  isSaving_ = true;
  savePreferences();
}

// Saves run one at a time; a change during a save is sent after it with the latest values, so
// a slow earlier answer never overwrites a later choice.
void NotificationSettingsView::savePreferences() {
  // Say three switches are flipped quickly: the first change is posted, the second sets
  // saveQueued_, and the third returns here. When the answer comes, one more request carries all
  // three changes.
  if (saveQueued_)
    return;
  if (inFlight_) {
    saveQueued_ = true;
    return;
  }
  APIClient* client = env_.apiClient ? env_.apiClient() : nullptr;
  // Without a client the choice remains in the local settings and nothing is sent.
  if (!client) {
    isSaving_ = false;
    return;
  }
  inFlight_ = true;
  std::weak_ptr<bool> alive = alive_;
  client->post<Empty>("/api/notifications", currentPrefs(env_.settings),
                      [this, alive](Outcome<Empty> r) {
                        env_.main.post([this, alive, ok = r.ok()] {
                          // The view may have been destroyed while this waited, so its members are
                          // used only after the check.
                          if (auto a = alive.lock(); !a || !*a)
                            return;
                          inFlight_ = false;
                          // inFlight_ has to be cleared before this point, or savePreferences()
                          // would only queue itself again. With another save waiting, the result
                          // of this one is not shown; the confirmation belongs to the last save of
                          // the chain.
                          if (saveQueued_) {
                            saveQueued_ = false;
                            return savePreferences();
                          }
                          isSaving_ = false;
                          if (ok)
                            showSavedConfirmation();
                        });
                      });
}

void NotificationSettingsView::showSavedConfirmation() {
  isSaving_ = false;
  savedConfirmation_ = true;
  rebuild();
  std::weak_ptr<bool> alive = alive_;
  // Clearing the flag alone would leave the message on the page; the rebuild is what removes it.
  env_.main.postAfter(std::chrono::seconds(2), [this, alive] {
    if (auto a = alive.lock(); !a || !*a)
      return;
    savedConfirmation_ = false;
    rebuild();
  });
}

} // namespace orv
