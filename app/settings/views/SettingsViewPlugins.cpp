// The Plug-ins page of the settings pane: the calendar, e-mail and contacts cards, their
// explainers, and one row per calendar or mail account.
#include "app/dictation/take/views/Palette.h"
#include "app/integrations/ContactsService.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/IntegrationManager.h"
#include "app/integrations/IntegrationPlugin.h"
#include "app/settings/views/PillSegmentedControl.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsDivider.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsSpinner.h"
#include "app/settings/views/SettingsSymbol.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/settings/views/SettingsView.h"
#include "base/SettingsStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace orv {
namespace {

const std::array<std::string, 3> pluginSections{"Calendar", "Email", "Contacts"};

struct PluginCardCopy {
  const char* section;
  const char* icon;
  const char* title;
  const char* subtitle;
  const char* dismissKey;
  std::array<std::pair<const char*, const char*>, 3> steps;
};

const PluginCardCopy& pluginCardCopy(const std::string& section) {
  static const std::array<PluginCardCopy, 3> copies{{
      {"Calendar",
       "calendar",
       "Calendar Integration",
       "Automatically create calendar events from your voice notes",
       "howItWorksCalendarDismissed",
       {{{"mic.fill", "Record a voice note mentioning a meeting, deadline, or event"},
         {"sparkles", "AI detects dates, times, and event details from your transcription"},
         {"calendar.badge.plus",
          "Tap the Calendar button to review and add the event to your calendar"}}}},
      {"Email",
       "envelope",
       "Email Integration",
       "Send AI-drafted follow-up emails directly from your account",
       "howItWorksEmailDismissed",
       {{{"mic.fill", "Record a voice note and select the Email pocket type"},
         {"sparkles", "AI drafts a professional follow-up email from your transcription"},
         {"envelope.badge", "Tap Send to deliver the email via your connected Gmail or Outlook"}}}},
      {"Contacts",
       "person.crop.circle",
       "Contacts",
       "Link voice notes to contacts and auto-detect names from recordings",
       "howItWorksContactsDismissed",
       {{{"mic.fill", "Record a voice note that mentions a person's name"},
         {"sparkles", "AI detects contact names and suggests matches from your Contacts"},
         {"person.crop.circle.badge.plus",
          "Link notes to contacts or create new contacts from detected names"}}}},
  }};
  for (const auto& copy : copies)
    if (section == copy.section)
      return copy;
  return copies[0];
}

// The 44-point tile behind a plug-in card's symbol.
QWidget* integrationIconTile(const std::string& symbol, QWidget* parent) {
  auto* tile = new QFrame(parent);
  tile->setFixedSize(44, 44);
  tile->setStyleSheet(
      QString("QFrame { background: %1; border-radius: 10px; }")
          .arg(Palette::panelFill.resolved(Palette::isDark(*parent)).name(QColor::HexArgb)));
  auto* box = new QVBoxLayout(tile);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(new SettingsGlyph(symbol, 20, Palette::textSecondary, tile), 0, Qt::AlignCenter);
  return tile;
}

QString hexOf(const QWidget& widget, const PaletteColor& colour, double alpha = 1.0) {
  QColor c = colour.resolved(Palette::isDark(widget));
  c.setAlphaF(float(c.alphaF() * alpha));
  return c.name(QColor::HexArgb);
}

} // namespace

void SettingsView::stopWatchingIntegrations() {
  if (watchedIntegrations_)
    watchedIntegrations_->changed.disconnect(integrationsWatch_);
  watchedIntegrations_ = nullptr;
  integrationsWatch_ = 0;
}

QWidget* SettingsView::pluginsPage() {
  if (!contactsChecked_) {
    contactsChecked_ = true;
    ContactsService* contacts = env_.services.contacts ? env_.services.contacts() : nullptr;
    state_.contactsLocalEnabled = contacts && contacts->store->readable();
  }
  auto* page = new QWidget;
  auto* column = pageColumn(page, 24);
  column->addWidget(
      pageHeader("Plugins", std::string("Connect the tools you use with your recordings")));
  std::vector<std::string> labels(pluginSections.begin(), pluginSections.end());
  int selection = -1;
  for (size_t i = 0; i < pluginSections.size(); ++i)
    if (pluginSections[i] == state_.pluginSection)
      selection = int(i);
  auto* sections = new PillSegmentedControl(
      "Plugin", labels, selection,
      [this](int index) {
        if (index >= 0 && size_t(index) < pluginSections.size())
          setPluginSection(pluginSections[size_t(index)]);
      },
      page);
  sections->setObjectName("pluginSections");
  sections->setTrackAlignment(Qt::AlignLeft);
  column->addWidget(sections);
  if (selection >= 0)
    column->addWidget(pluginCard(state_.pluginSection, page));

  // The rows follow the manager's changes as they happen.
  if (IntegrationManager* manager =
          env_.services.integrations ? env_.services.integrations() : nullptr) {
    watchedIntegrations_ = manager;
    QPointer<SettingsView> self(this);
    integrationsWatch_ = manager->changed.connect([self] {
      if (!self || self->refreshQueued_)
        return;
      self->refreshQueued_ = true;
      QMetaObject::invokeMethod(
          self.data(),
          [self] {
            if (!self)
              return;
            self->refreshQueued_ = false;
            if (self->state_.selectedCategory == SettingsCategory::plugins)
              self->refreshPage();
          },
          Qt::QueuedConnection);
    });
  }
  return page;
}

QWidget* SettingsView::pluginCard(const std::string& section, QWidget* parent) {
  const PluginCardCopy& copy = pluginCardCopy(section);
  const bool calendar = section == "Calendar", email = section == "Email";
  const bool on = calendar ? state_.calendarPluginEnabled
                  : email  ? state_.emailPluginEnabled
                           : state_.contactsLocalEnabled;
  const bool explainer = calendar ? state_.showHowItWorksCalendar
                         : email  ? state_.showHowItWorksEmail
                                  : state_.showHowItWorksContacts;
  auto* card = new SettingsCard(parent);
  card->setObjectName(QString::fromStdString("pluginCard-" + section));
  auto* parts = card->column(22, 16);
  auto* header = new QHBoxLayout;
  header->setSpacing(12);
  if (calendar || email)
    header->addWidget(integrationIconTile(copy.icon, card->content()));
  else
    header->addWidget(new SettingsSymbol(copy.icon, card->content()));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addWidget(
      textLabel(copy.title, 14, QFont::DemiBold, Palette::textPrimary, card->content()));
  auto* subtitle =
      textLabel(copy.subtitle, 11, QFont::Normal, Palette::textSecondary, card->content());
  subtitle->setWordWrap(true);
  texts->addWidget(subtitle);
  header->addLayout(texts, 1);
  auto* toggle = new SettingsToggle(QString::fromUtf8(copy.title), on, card->content());
  toggle->setObjectName("pluginSwitch");
  connect(toggle, &QAbstractButton::toggled, this, [this, calendar, email](bool value) {
    if (calendar)
      setCalendarPluginEnabled(value);
    else if (email)
      setEmailPluginEnabled(value);
    else
      setContactsEnabled(value);
  });
  header->addWidget(toggle, 0, Qt::AlignVCenter);
  parts->addLayout(header);
  if (!on)
    return card;

  IntegrationManager* manager = env_.services.integrations ? env_.services.integrations() : nullptr;
  if (calendar || email) {
    parts->addWidget(new SettingsDivider(card->content()));
    auto* list = new QVBoxLayout;
    list->setSpacing(12);
    list->addWidget(textLabel(calendar ? "Connected Calendars" : "Connected Email Accounts", 11,
                              QFont::Medium, Palette::textSecondary, card->content()));
    const IntegrationCategory kind =
        calendar ? IntegrationCategory::calendar : IntegrationCategory::email;
    if (manager)
      for (const auto& plugin : manager->pluginsInCategory(kind))
        list->addWidget(integrationAccountRow(plugin, kind, card->content()));
    // Why the last connection attempt of this card's kind failed; the next one from this page
    // clears it.
    if (manager && manager->lastError() && manager->lastErrorCategory() == kind) {
      auto* failure =
          textLabel(*manager->lastError(), 11, QFont::Normal, Palette::danger, card->content());
      failure->setObjectName("connectionFailure");
      failure->setWordWrap(true);
      list->addWidget(failure);
    }
    parts->addLayout(list);
  } else {
    ContactsService* contacts = env_.services.contacts ? env_.services.contacts() : nullptr;
    if (contacts && contacts->store->readable()) {
      const size_t count = contacts->fetchContacts("").size();
      auto* row = new QHBoxLayout;
      row->setSpacing(6);
      row->addWidget(new SettingsGlyph("person.2", 12, Palette::textSecondary, card->content()));
      auto* text = textLabel(std::to_string(count) + " contacts available", 11, QFont::Normal,
                             Palette::textSecondary, card->content());
      text->setObjectName("contactsCount");
      row->addWidget(text);
      row->addStretch(1);
      parts->addLayout(row);
    }
  }
  if (explainer) {
    parts->addWidget(new SettingsDivider(card->content()));
    parts->addWidget(howItWorksExplainer(section, card->content()));
  }
  return card;
}

QWidget* SettingsView::howItWorksExplainer(const std::string& section, QWidget* parent) {
  const PluginCardCopy& copy = pluginCardCopy(section);
  auto* box = new QWidget(parent);
  box->setObjectName("howItWorks");
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  header->addWidget(new SettingsGlyph("info.circle.fill", 12, Palette::textSecondary, box));
  header->addWidget(textLabel("How it works", 11, QFont::Medium, Palette::textPrimary, box));
  header->addStretch(1);
  auto* close = new QPushButton(QString::fromUtf8("\u2715"), box);
  close->setObjectName("closeHowItWorks");
  close->setAccessibleName("Close");
  close->setFlat(true);
  close->setFont(Palette::font(11, QFont::Medium));
  close->setStyleSheet(
      QString("QPushButton { border: none; color: %1; }").arg(hexOf(*box, Palette::textSecondary)));
  connect(close, &QPushButton::clicked, this, [this, section] { closeHowItWorks(section); });
  header->addWidget(close);
  column->addLayout(header);
  int number = 1;
  for (const auto& [symbol, text] : copy.steps) {
    auto* step = new QHBoxLayout;
    step->setSpacing(10);
    auto* circle = new QLabel(QString::number(number++), box);
    circle->setFixedSize(24, 24);
    circle->setAlignment(Qt::AlignCenter);
    circle->setFont(Palette::font(11, QFont::Medium));
    circle->setStyleSheet(QString("background: %1; color: %2; border-radius: 12px;")
                              .arg(hexOf(*box, Palette::panelFill), hexOf(*box, Palette::accent)));
    step->addWidget(circle, 0, Qt::AlignTop);
    step->addWidget(new SettingsGlyph(symbol, 12, Palette::accent, box), 0, Qt::AlignTop);
    auto* line = textLabel(text, 11, QFont::Normal, Palette::textSecondary, box);
    line->setWordWrap(true);
    step->addWidget(line, 1);
    column->addLayout(step);
  }
  if (section == "Calendar") {
    auto* example = textLabel("Example", 11, QFont::Medium, Palette::textSecondary, box);
    example->setContentsMargins(0, 4, 0, 0);
    column->addWidget(example);
    auto* sample =
        textLabel("\"Meeting with Maren next Tuesday at 2pm to review the Q1 budget report\"", 11,
                  QFont::Normal, Palette::textSecondary, box);
    QFont italic = sample->font();
    italic.setItalic(true);
    sample->setFont(italic);
    sample->setWordWrap(true);
    sample->setStyleSheet(sample->styleSheet() +
                          QString("; background: %1; border-radius: 8px; padding: 10px;")
                              .arg(hexOf(*box, Palette::surface)));
    column->addWidget(sample);
    column->addWidget(new SettingsGlyph("arrow.down", 12, Palette::textSecondary, box), 0,
                      Qt::AlignHCenter);
    auto* preview = new QFrame(box);
    preview->setObjectName("examplePreview");
    preview->setStyleSheet(QString("QFrame#examplePreview { background: %1; border: 0.5px solid "
                                   "%2; border-radius: 8px; }")
                               .arg(hexOf(*box, Palette::surface), hexOf(*box, Palette::hairline)));
    auto* row = new QHBoxLayout(preview);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(new SettingsGlyph("calendar", 14, Palette::textSecondary, preview));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(
        textLabel("Q1 Budget Review with Maren", 11, QFont::Medium, Palette::textPrimary, preview));
    lines->addWidget(textLabel("Tuesday, 2:00 PM \u2013 3:00 PM", 11, QFont::Normal,
                               Palette::textSecondary, preview));
    row->addLayout(lines, 1);
    column->addWidget(preview);
  }
  return box;
}

QWidget* SettingsView::integrationAccountRow(const std::shared_ptr<IntegrationPlugin>& plugin,
                                             IntegrationCategory kind, QWidget* parent) {
  IntegrationManager* manager = env_.services.integrations ? env_.services.integrations() : nullptr;
  const auto state = plugin->connectionState();
  const bool connected = state == IntegrationConnectionState::connected;
  const bool connecting = state == IntegrationConnectionState::connecting;
  std::string defaultId;
  if (manager)
    defaultId = kind == IntegrationCategory::calendar ? manager->defaultCalendarPluginId()
                                                      : manager->defaultEmailPluginId();
  const bool isDefault = connected && plugin->id() == defaultId;

  auto* row = new QFrame(parent);
  row->setObjectName(QString::fromStdString("integrationRow-" + plugin->id()));
  row->setStyleSheet(QString("QFrame#%1 { background: %2; border: 0.5px solid %3; "
                             "border-radius: 6px; }")
                         .arg(row->objectName(), hexOf(*parent, Palette::surface),
                              connected ? hexOf(*parent, Palette::accent, 0.3)
                                        : hexOf(*parent, Palette::hairline)));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(12, 12, 12, 12);
  line->setSpacing(12);
  auto* icon = new SettingsGlyph(plugin->iconName(), 18, Palette::accent, row);
  icon->setObjectName("pluginIcon");
  line->addWidget(icon);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* nameLine = new QHBoxLayout;
  nameLine->setSpacing(6);
  nameLine->addWidget(
      textLabel(plugin->displayName(), 14, QFont::DemiBold, Palette::textPrimary, row));
  if (connected && isDefault) {
    auto* badge = new QLabel("Default", row);
    badge->setObjectName("defaultBadge");
    badge->setFont(Palette::font(10, QFont::Normal));
    badge->setStyleSheet(QString("background: %1; color: black; border-radius: 6px; "
                                 "padding: 2px 6px;")
                             .arg(hexOf(*parent, Palette::accent)));
    nameLine->addWidget(badge);
  } else if (connected) {
    auto* setDefault = new QPushButton("Set Default", row);
    setDefault->setObjectName("setDefault");
    setDefault->setFont(Palette::font(10, QFont::Normal));
    setDefault->setStyleSheet(QString("QPushButton { color: %1; background: transparent; border: "
                                      "1px solid %1; border-radius: 6px; padding: 2px 6px; }")
                                  .arg(hexOf(*parent, Palette::accent)));
    const std::string id = plugin->id();
    connect(setDefault, &QPushButton::clicked, this, [manager, kind, id] {
      if (!manager)
        return;
      // Each setter writes its own kind's key and announces the change.
      if (kind == IntegrationCategory::calendar)
        manager->setDefaultCalendarPluginId(id);
      else
        manager->setDefaultEmailPluginId(id);
    });
    nameLine->addWidget(setDefault);
  }
  nameLine->addStretch(1);
  texts->addLayout(nameLine);
  // A provider this installation has no sign-in for offers no switch that could only fail.
  const bool setUp = connected || plugin->isSetUp();
  auto* status =
      textLabel(connected ? "Connected"
                : setUp   ? "Not connected"
                          : "Not set up in this installation",
                10, QFont::Normal, connected ? Palette::accent : Palette::mutedText, row);
  status->setObjectName("connectionStatus");
  texts->addWidget(status);
  line->addLayout(texts, 1);
  if (!setUp) {
    status->setToolTip(
        QString::fromStdString(IntegrationError::notConfigured(plugin->displayName()).what()));
  } else if (connecting) {
    auto* spinner =
        new SettingsSpinner(Palette::textSecondary.resolved(Palette::isDark(*parent)), 14, row);
    spinner->setObjectName("connectingSpinner");
    line->addWidget(spinner);
  } else {
    auto* toggle =
        new SettingsToggle(QString::fromStdString(plugin->displayName()), connected, row);
    toggle->setObjectName("connectionSwitch");
    std::weak_ptr<IntegrationPlugin> weak = plugin;
    connect(toggle, &QAbstractButton::toggled, this, [manager, weak](bool on) {
      auto target = weak.lock();
      if (!manager || !target)
        return;
      if (on) {
        manager->setLastError(std::nullopt); // the page shows this attempt's failure only
        manager->connect(target);
      } else
        manager->disconnect(target);
    });
    line->addWidget(toggle);
  }
  return row;
}

void SettingsView::setPluginSection(const std::string& section) {
  state_.pluginSection = section;
  refreshPage();
}

void SettingsView::setCalendarPluginEnabled(bool on) {
  state_.calendarPluginEnabled = on;
  env_.settings.set("calendarPluginEnabled", on);
  refreshPage();
}

void SettingsView::setEmailPluginEnabled(bool on) {
  state_.emailPluginEnabled = on;
  env_.settings.set("emailPluginEnabled", on);
  refreshPage();
}

// The address books ask nothing: the switch turns on once they answer, and turning it off only
// stops using them here (there is no system pane to open).
void SettingsView::setContactsEnabled(bool on) {
  ContactsService* contacts = env_.services.contacts ? env_.services.contacts() : nullptr;
  if (!on || !contacts) {
    state_.contactsLocalEnabled = false;
    refreshPage();
    return;
  }
  QPointer<SettingsView> self(this);
  contacts->requestAccess([self, contacts](bool) {
    if (!self)
      return;
    self->state_.contactsLocalEnabled = contacts->store->readable();
    self->refreshPage();
  });
}

void SettingsView::closeHowItWorks(const std::string& section) {
  const PluginCardCopy& copy = pluginCardCopy(section);
  if (section == "Calendar")
    state_.showHowItWorksCalendar = false;
  else if (section == "Email")
    state_.showHowItWorksEmail = false;
  else
    state_.showHowItWorksContacts = false;
  env_.settings.set(copy.dismissKey, true);
  refreshPage();
}

} // namespace orv
