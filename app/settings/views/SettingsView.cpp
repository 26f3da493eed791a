/*
 * Lays out the settings pane and swaps its pages. The constructor derives the state from the
 * options and the settings, builds the header and selector unless only the document is wanted,
 * then the scroll area, and ends by showing the first page. Later changes of category update the
 * state first and then call showPage, which drops the old page, has pageContent build the new one
 * and emits pageChanged. Sign-out and account deletion run in dialogs whose signals write back
 * into the same state. The callbacks of the dialogs and of the back link hold a QPointer to the
 * pane and test it before use.
 */
#include "app/settings/views/SettingsView.h"

#include "app/design/views/DesignAlert.h"
#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/CorrectionLearningSettingsSection.h"
#include "app/settings/views/CustomDictionaryView.h"
#include "app/settings/views/DeleteAccountSheet.h"
#include "app/settings/views/FormattingRulesView.h"
#include "app/settings/views/HotkeySettingsView.h"
#include "app/settings/views/LanguageRow.h"
#include "app/settings/views/MicrophoneRow.h"
#include "app/settings/views/NotificationSettingsView.h"
#include "app/settings/views/PillSegmentedControl.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsCloseButton.h"
#include "app/settings/views/SettingsRow.h"
#include "base/Executor.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/workspace/Workspace.h"

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {
namespace {

constexpr int pageFadeMs = 380; // about the section spring's settling time

// HexArgb puts the alpha first (#AARRGGBB), so translucent palette colours keep it. The result is
// a fixed string: a label styled with it does not follow a later change between light and dark.
QString settingsTextStyle(const QWidget& widget, const PaletteColor& colour) {
  return QString("color: %1").arg(colour.resolved(Palette::isDark(widget)).name(QColor::HexArgb));
}

QLabel* settingsLabel(const std::string& text, double points, QFont::Weight weight,
                      const PaletteColor& colour, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setFont(Palette::font(points, weight));
  label->setStyleSheet(settingsTextStyle(*label, colour));
  return label;
}

} // namespace

QLabel* SettingsView::textLabel(const std::string& text, double points, int weight,
                                const PaletteColor& colour, QWidget* parent) {
  return settingsLabel(text, points, QFont::Weight(weight), colour, parent);
}

// The page must not have a layout yet, since this one installs itself on it. The top alignment
// keeps the column at its preferred height when the page is taller; without it the spare height
// would be spread among the parts.
QVBoxLayout* SettingsView::pageColumn(QWidget* page, int spacing) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  column->setAlignment(Qt::AlignTop);
  return column;
}

// The state is made from env_.settings, not from the moved-from parameter, which works because
// env_ is declared before state_ in the class. Keep that order.
SettingsView::SettingsView(Environment environment, Options options, QWidget* parent)
    : QWidget(parent), env_(std::move(environment)),
      state_(SettingsViewState::make(options.initialCategory, options.initialPluginSection,
                                     env_.settings)),
      documentOnly_(options.documentOnly), onDismissAction_(std::move(options.onDismissAction)) {
  setObjectName("SettingsView");
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Palette::surface.resolved(Palette::isDark(*this)));
  setPalette(palette);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // With only the document shown, the header, version, close button and selector pointers stay
  // null, so code that uses them has to check, as showPage does for the selector.
  if (!documentOnly_) {
    column->addWidget(makeHeader());
    column->addWidget(makeSelector());
  }
  pageArea_ = new QScrollArea(this);
  pageArea_->setObjectName("settingsPageArea");
  // Not a Tab stop of its own: Tab reaches the page's controls, and the area follows them.
  pageArea_->setFocusPolicy(Qt::NoFocus);
  pageArea_->setFrameShape(QFrame::NoFrame);
  pageArea_->setWidgetResizable(true);
  pageArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pageArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* scrolled = new QWidget;
  pageColumn_ = new QVBoxLayout(scrolled);
  pageColumn_->setContentsMargins(24, 16 + 8, 24, 24);
  pageColumn_->setSpacing(0);
  pageArea_->setWidget(scrolled);
  // setWidget turns on the background fill of the widget it is given, so the fill is switched off
  // after that call. The pane's surface colour then shows through both the viewport and the page.
  pageArea_->viewport()->setAutoFillBackground(false);
  scrolled->setAutoFillBackground(false);
  column->addWidget(pageArea_, 1);
  // Comes last because it needs the page column and the selector. The pageChanged it emits goes
  // out before a caller can connect, so the first category has to be read from selectedCategory().
  showPage(false);
}

SettingsView::~SettingsView() {
  stopWatchingIntegrations();
}

// ORV_VERSION has to expand to something a std::string can be built from, such as a string
// literal.
std::optional<std::string> SettingsView::projectVersion() {
#ifdef ORV_VERSION
  return std::string(ORV_VERSION);
#else
  return std::nullopt;
#endif
}

std::string SettingsView::appVersion() const {
  return SettingsViewState::appVersion(env_.buildVersion);
}

QWidget* SettingsView::makeHeader() {
  header_ = new QWidget(this);
  header_->setObjectName("settingsHeader");
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(24, 24, 24, 16);
  auto* title = settingsLabel("Settings", 26, QFont::DemiBold, Palette::textPrimary, header_);
  title->setAccessibleDescription("heading");
  row->addWidget(title, 0, Qt::AlignVCenter);
  row->addStretch(1);
  version_ = settingsLabel("Orvindle v" + appVersion(), 10, QFont::Normal, Palette::textSecondary,
                           header_);
  row->addWidget(version_, 0, Qt::AlignVCenter);
  // Without a dismiss action there is no close button and close_ stays null.
  if (onDismissAction_) {
    row->addSpacing(12);
    close_ = new SettingsCloseButton(onDismissAction_, header_);
    row->addWidget(close_, 0, Qt::AlignVCenter);
  }
  return header_;
}

QWidget* SettingsView::makeSelector() {
  const auto& sections = SettingsViewState::sections();
  std::vector<std::string> labels, icons;
  for (const auto& section : sections) {
    labels.push_back(section.label);
    icons.push_back(section.icon);
  }
  // Starts at -1, with no segment chosen; showPage then marks the one that matches the state.
  // Labels and icons are filled in the order of sections(), so the index handed to the callback
  // finds its section in the same list.
  selector_ = new PillSegmentedControl(
      "Settings sections", labels, -1,
      [this](int index) {
        const auto& list = SettingsViewState::sections();
        if (index >= 0 && size_t(index) < list.size())
          selectSection(list[size_t(index)].id);
      },
      nullptr);
  selector_->setIcons(icons);
  selector_->setTrackAlignment(Qt::AlignLeft);
  auto* inset = new QWidget(this);
  auto* box = new QVBoxLayout(inset);
  box->setContentsMargins(24, 12, 24, 16);
  // The selector was made without a parent; adding it to the layout gives it to the inset, which
  // then owns it.
  box->addWidget(selector_);
  return inset;
}

// An id the state refuses leaves the current page as it is. Otherwise the remembered origin is
// dropped, so the dictionary page reached through the selector carries no back link.
void SettingsView::selectSection(const std::string& id) {
  if (!state_.selectSection(id))
    return;
  wordsOpenedFrom_.reset();
  showPage(true);
}

// Remembers where the dictionary page was opened from: going from general to customDictionary
// stores general, and the back link's call with general clears it again. A repeated call while
// customDictionary is already selected keeps the stored origin, which would otherwise become the
// page itself. The comparison therefore has to come before selectedCategory is overwritten.
void SettingsView::showCategory(SettingsCategory category) {
  if (category != SettingsCategory::customDictionary)
    wordsOpenedFrom_.reset();
  else if (state_.selectedCategory != category)
    wordsOpenedFrom_ = state_.selectedCategory;
  state_.selectedCategory = category;
  pendingScroll_.reset(); // another page opens at its top
  showPage(true);
}

// Rebuilds the page for whatever category the state holds, so callers set the state first. It does
// not compare with the page already shown: the same category is built anew and pageChanged is
// emitted again.
void SettingsView::showPage(bool animated) {
  if (selector_) {
    const auto& sections = SettingsViewState::sections();
    const std::string id = state_.selectedSectionId();
    for (size_t i = 0; i < sections.size(); ++i)
      if (sections[i].id == id)
        selector_->setSelection(int(i));
  }
  // A fresh page each time: its own state starts again.
  stopWatchingIntegrations();
  // Belongs to the old page, so it is cleared before that page goes and before the new one is
  // built.
  faqCard_ = nullptr;
  if (page_) {
    pageColumn_->removeWidget(page_);
    page_->hide();
    // The call can come from a control on this very page, such as the dictionary's back link, so
    // deletion waits for the event loop; deleting at once would destroy the control while its
    // handler still runs. Hiding it first keeps the old page from showing beside the new one until
    // then.
    page_->deleteLater();
  }
  page_ = pageContent(state_.selectedCategory);
  // The object name joins the prefix and the category's raw value. The length is passed along, so
  // the raw value need not end in a null character.
  page_->setObjectName(QString("settingsPage-") +
                       QString::fromUtf8(rawValue(state_.selectedCategory).data(),
                                         int(rawValue(state_.selectedCategory).size())));
  pageColumn_->addWidget(page_, 1);
  if (animated && !ReduceMotion::isOn()) {
    auto* fade = new QGraphicsOpacityEffect(page_);
    fade->setOpacity(0);
    page_->setGraphicsEffect(fade);
    // No start value is set, so the animation begins at the effect's current opacity, the 0 set
    // above. Effect and animation both belong to the page: if another page replaces this one in
    // mid-fade, they are destroyed with it.
    auto* in = new QPropertyAnimation(fade, "opacity", page_);
    in->setDuration(pageFadeMs);
    in->setEndValue(1.0);
    in->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> faded(page_);
    connect(in, &QPropertyAnimation::finished, page_, [faded] {
      if (faded)
        faded->setGraphicsEffect(nullptr); // popovers and text draw crisply again
    });
    in->start(QAbstractAnimation::DeleteWhenStopped);
  }
  emit pageChanged(state_.selectedCategory);
}

// A page provided from outside wins over the pane's own. An empty builder, or one that returns
// null, falls through to the switch, so a provider can decline and leave the category to the
// built-in page or the placeholder.
QWidget* SettingsView::pageContent(SettingsCategory category) {
  if (auto it = env_.pages.find(category); it != env_.pages.end() && it->second)
    if (QWidget* page = it->second(*this))
      return page;
  switch (category) {
  case SettingsCategory::general:
    return generalPage();
  case SettingsCategory::account:
    return accountPage();
  case SettingsCategory::appearance:
    return appearancePage();
  case SettingsCategory::plugins:
    return pluginsPage();
  case SettingsCategory::notifications: {
    NotificationAuthorization* authorization = env_.services.notificationAuthorization;
    if (!authorization) {
      // Made on the first visit that has no provided authorization and then kept, so later visits
      // to the page use the same object.
      if (!desktopAuthorization_)
        desktopAuthorization_ = std::make_unique<DesktopNotificationAuthorization>(env_.settings);
      authorization = desktopAuthorization_.get();
    }
    Workspace* workspace = &env_.workspace;
    return new NotificationSettingsView(
        {env_.settings, env_.services.apiClient, *authorization, env_.main,
         [workspace] {
           // The desktop's notification settings (GNOME's Notifications panel).
           return workspace->openURL(
               "x-apple.systempreferences:com.apple.preference.notifications");
         },
         env_.services.uiSnapshot});
  }
  case SettingsCategory::customDictionary:
    // Both a missing getter and a getter that returns null lead to the placeholder, which shows
    // only the heading.
    if (CustomDictionaryService* service =
            env_.services.customDictionary ? env_.services.customDictionary() : nullptr) {
      // Opened from another page's row, it leads back there under that section's name.
      std::optional<CustomDictionaryView::BackLink> back;
      if (wordsOpenedFrom_) {
        // Copied by value because showCategory resets wordsOpenedFrom_ when the link is followed,
        // and the link needs its target regardless of that member.
        const SettingsCategory from = *wordsOpenedFrom_;
        QPointer<SettingsView> self(this);
        back = CustomDictionaryView::BackLink{
            SettingsViewState::sectionContaining(SettingsViewState::highlightedCategory(from))
                .label,
            [self, from] {
              if (self)
                self->showCategory(from);
            }};
      }
      return new CustomDictionaryView(
          {*service, env_.settings, env_.services.clipboardText, env_.services.uiSnapshot},
          std::move(back));
    }
    return placeholderPage(category);
  case SettingsCategory::formattingRules:
    return formattingPage();
  case SettingsCategory::faqs:
    return readingPage(faqPage());
  case SettingsCategory::termsOfUse:
    return readingPage(termsOfServicePage());
  case SettingsCategory::privacyPolicy:
    return readingPage(privacyPolicyPage());
  case SettingsCategory::hotkey:
    return keyboardPage();
  default:
    return placeholderPage(category);
  }
}

// The hot-key settings, then the learned spellings in the place kept for them after those.
QWidget* SettingsView::keyboardPage() {
  // Made without a parent, like the other page roots built here; showPage's addWidget moves it
  // into the scrolled widget, which then owns it.
  auto* page = new QWidget;
  auto* column = pageColumn(page, 24);
  column->addWidget(
      new HotkeySettingsView({env_.settings, env_.accessibility, env_.workspace, env_.main}, page));
  column->addWidget(new CorrectionLearningSettingsSection(
      {&env_.settings, &env_.workspace, nullptr, env_.services.correctionLearning}, page));
  return page;
}

QWidget* SettingsView::formattingPage() {
  auto* page = new QWidget;
  auto* column = pageColumn(page, 24);
  column->addWidget(pageHeader(std::string(title(SettingsCategory::formattingRules))));
  column->addWidget(new FormattingRulesView(
      {env_.services.formattingRules, &env_.main, &env_.workspace, nullptr}, page));
  return page;
}

// Pages that other parts of the application provide show their heading until they are there.
QWidget* SettingsView::placeholderPage(SettingsCategory category) {
  auto* page = new QWidget;
  pageColumn(page, 24)->addWidget(pageHeader(std::string(title(category))));
  return page;
}

// The heading's right margin of 24 keeps long text off the edge, and only the subtitle wraps.
// Without a subtitle no label is made for it, so no empty gap of 8 points is left below the title.
QWidget* SettingsView::pageHeader(const std::string& title,
                                  const std::optional<std::string>& subtitle) {
  auto* header = new QWidget;
  header->setObjectName("pageHeader");
  auto* column = new QVBoxLayout(header);
  column->setContentsMargins(0, 0, 24, 8);
  column->setSpacing(8);
  column->addWidget(settingsLabel(title, 26, QFont::DemiBold, Palette::textPrimary, header));
  if (subtitle) {
    auto* text = settingsLabel(*subtitle, 14, QFont::Normal, Palette::textSecondary, header);
    text->setWordWrap(true);
    column->addWidget(text);
  }
  return header;
}

std::pair<QLabel*, QLabel*> SettingsView::rowText(const std::string& title,
                                                  const std::optional<std::string>& description,
                                                  QWidget* parent) {
  return SettingsRow::rowText(title, description, parent);
}

QWidget* SettingsView::microphoneRow(QWidget* parent) {
  return new MicrophoneRow(state_, env_.inputDevices, parent);
}

QWidget* SettingsView::languageRow(QWidget* parent) {
  return new LanguageRow(state_, env_.settings, env_.services.languageNote, parent);
}

// Setting the flag to true opens the alert and returns at once; the answer arrives through the
// finished signal. Any ending other than the "Sign out" button, Escape included, just clears the
// flag.
void SettingsView::setShowLogoutConfirmation(bool show) {
  state_.showLogoutConfirmation = show;
  if (!show)
    return;
  auto* alert = new DesignAlert("Sign out", "Are you sure you want to sign out?", this);
  alert->setObjectName("signOutAlert");
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->addButton("Cancel", DesignAlert::Role::cancel);
  QAbstractButton* signOut = alert->addButton("Sign out", DesignAlert::Role::destructive);
  QPointer<SettingsView> self(this);
  connect(alert, &QDialog::finished, this, [self, alert, signOut] {
    if (!self)
      return;
    self->state_.showLogoutConfirmation = false;
    if (alert->clickedButton() == signOut)
      self->env_.main.post([self] {
        if (self)
          self->performSignOut();
      });
  });
  alert->open();
}

void SettingsView::setShowDeleteAccountConfirmation(bool show) {
  // Stored before the sheet is closed: closing rejects the dialog, and the rejected handler below
  // cancels the deletion only while the flag is still true. Set later, a plain close from here
  // would run cancelAccountDeletion as well.
  state_.showDeleteAccountConfirmation = show;
  if (!show) {
    if (deleteSheet_)
      deleteSheet_->close();
    return;
  }
  // A request made while a sheet is open keeps that sheet and whatever has been typed into it.
  if (deleteSheet_)
    return;
  auto* sheet = new QDialog(this);
  sheet->setObjectName("deleteAccountSheet");
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  auto* box = new QVBoxLayout(sheet);
  box->setContentsMargins(0, 0, 0, 0);
  QPointer<SettingsView> self(this);
  // A provided builder replaces the pane's own sheet. In that case sheetContent_ is not set here
  // and the rejected handler is not connected, so Escape does no more than the finished handler at
  // the end.
  if (env_.deleteAccountSheet) {
    if (QWidget* content = env_.deleteAccountSheet(*this))
      box->addWidget(content);
  } else {
    // The sheet opens with the text, error and progress the state holds at that moment. Its first
    // callback writes each edit back to the state, and the other two lead to cancelling and
    // confirming.
    sheetContent_ = new DeleteAccountSheet({state_.deleteConfirmationText,
                                            state_.deleteAccountError, state_.isDeletingAccount,
                                            [self](const std::string& text) {
                                              if (self)
                                                self->state_.deleteConfirmationText = text;
                                            },
                                            [self] {
                                              if (self)
                                                self->cancelAccountDeletion();
                                            },
                                            [self] {
                                              if (self)
                                                self->confirmAccountDeletion();
                                            }},
                                           sheet);
    box->addWidget(sheetContent_);
    // Escape through the dialog itself keeps the account too.
    connect(sheet, &QDialog::rejected, this, [self] {
      if (self && self->state_.showDeleteAccountConfirmation)
        self->cancelAccountDeletion();
    });
  }
  deleteSheet_ = sheet;
  // Runs however the dialog ends, accepted or rejected. The dialog deletes itself on close and
  // deleteSheet_ is a plain pointer, so it has to be cleared here; left set, it would dangle and
  // the check above would block the next sheet.
  connect(sheet, &QDialog::finished, this, [self] {
    if (!self)
      return;
    self->deleteSheet_ = nullptr;
    self->state_.showDeleteAccountConfirmation = false;
  });
  // Returns at once, unlike exec(), so the handlers have to be connected before this line.
  sheet->open();
}

} // namespace orv
