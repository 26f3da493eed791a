// The Account page of the settings pane: sign-out, the account's deletion behind its sheet and
// the owner's replay of the onboarding.
#include "app/backend/APIClient.h"
#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/DeleteAccountSheet.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsSectionLabel.h"
#include "app/settings/views/SettingsView.h"
#include "app/state/AppState.h"
#include "base/Executor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

// The sign-out card's full-width outlined button: symbol and label centred, 44 points high.
QPushButton* accountCardButton(const std::string& symbol, const std::string& label,
                               const PaletteColor& content, const QColor& outline,
                               QWidget* parent) {
  // The button carries no text of its own: the symbol and the label are child widgets in a layout
  // inside it. The accessible name is therefore set by hand, or a screen reader would meet an
  // unnamed button. The equal stretches on both sides keep the pair centred at whatever width the
  // card gives.
  auto* button = new QPushButton(parent);
  button->setAccessibleName(QString::fromStdString(label));
  button->setFixedHeight(44);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QString("QPushButton { background: transparent; border: 1px solid %1; "
                                "border-radius: 10px; }")
                            .arg(outline.name(QColor::HexArgb)));
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->addStretch(1);
  auto* glyph = new SettingsGlyph(symbol, 12, content, button);
  // Mouse events pass through the symbol, and through the label below, straight to the button, so
  // the two act as part of its face.
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(glyph);
  auto* text = SettingsView::textLabel(label, 14, QFont::DemiBold, content, button);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(text);
  row->addStretch(1);
  return button;
}

QColor withAlpha(QColor colour, double alpha) {
  colour.setAlphaF(float(alpha));
  return colour;
}

} // namespace

// Builds the page for the theme in force now: colours written into style sheets here are fixed
// values and follow a theme change only when the page is built again. The page is returned without
// a parent, so the caller has to take ownership of it.
QWidget* SettingsView::accountPage() {
  auto* page = new QWidget;
  auto* column = pageColumn(page, 16);
  column->addWidget(pageHeader("Account", std::string("Sign out or remove your account")));
  const bool dark = Palette::isDark(*this);

  auto* card = new SettingsCard(page);
  auto* buttons = card->column(22, 12);
  AppState* app = env_.services.appState;
  if (app && app->canReplayOnboarding()) {
    auto* replay =
        accountCardButton("arrow.counterclockwise", "Replay Onboarding", Palette::accent,
                          withAlpha(Palette::accent.resolved(dark), 0.4), card->content());
    replay->setObjectName("replayOnboarding");
    connect(replay, &QPushButton::clicked, this, [this] { replayOnboarding(); });
    buttons->addWidget(replay);
  }
  auto* signOut =
      accountCardButton("rectangle.portrait.and.arrow.right", "Sign out", Palette::textPrimary,
                        Palette::hairline.resolved(dark), card->content());
  signOut->setObjectName("signOut");
  // The click only raises the confirmation; the sign-out itself is in performSignOut(). The delete
  // button below works the same way with its own sheet.
  connect(signOut, &QPushButton::clicked, this, [this] { setShowLogoutConfirmation(true); });
  buttons->addWidget(signOut);
  column->addWidget(card);

  // The danger section.
  auto* danger = new QWidget(page);
  auto* dangerColumn = new QVBoxLayout(danger);
  dangerColumn->setContentsMargins(0, 0, 0, 0);
  dangerColumn->setSpacing(8);
  dangerColumn->addWidget(new SettingsSectionLabel("Danger", danger));
  auto* dangerCard = new SettingsCard(danger);
  auto* dangerParts = dangerCard->column(22, 8);
  // Full width: the wrapped note is measured at the width it is drawn in.
  dangerParts->setAlignment(Qt::AlignTop);
  auto* remove = new QPushButton("Delete Account", dangerCard->content());
  remove->setObjectName("deleteAccount");
  remove->setFlat(true);
  remove->setCursor(Qt::PointingHandCursor);
  remove->setFont(Palette::font(13, QFont::Normal));
  remove->setStyleSheet(QString("QPushButton { border: none; text-align: left; color: %1; }")
                            .arg(Palette::danger.resolved(dark).name(QColor::HexArgb)));
  connect(remove, &QPushButton::clicked, this, [this] { setShowDeleteAccountConfirmation(true); });
  dangerParts->addWidget(remove, 0, Qt::AlignLeft);
  auto* note = textLabel("Deletes this account and every note on it. This cannot be undone.", 11,
                         QFont::Normal, Palette::textSecondary, dangerCard->content());
  note->setWordWrap(true);
  note->setObjectName("deleteAccountNote");
  dangerParts->addWidget(note);
  // Filled from the state, so a failure from an earlier attempt shows again when the page is
  // rebuilt. The pointer is kept because syncDeleteSheet() later updates this label in place.
  // While there is no error the label is hidden and takes no room in the card.
  dangerError_ = textLabel(state_.deleteAccountError, 11, QFont::Normal, Palette::danger,
                           dangerCard->content());
  dangerError_->setObjectName("dangerError");
  dangerError_->setWordWrap(true);
  dangerError_->setVisible(!state_.deleteAccountError.empty());
  dangerParts->addWidget(dangerError_);
  dangerColumn->addWidget(dangerCard);
  column->addWidget(danger);
  return page;
}

void SettingsView::replayOnboarding() {
  if (AppState* app = env_.services.appState)
    app->setIsReplayingOnboarding(true);
}

// Takes the first route that applies: the handler supplied by the environment, then a purely local
// sign-out when there is no API client, and otherwise a logout request followed by the local
// sign-out.
void SettingsView::performSignOut() {
  if (env_.performSignOut) {
    env_.performSignOut();
    return;
  }
  AppState* app = env_.services.appState;
  if (!app)
    return;
  // The reply may come after the app state is gone. The lambda therefore holds a weak handle and
  // locks it before use, and it does not capture the view, so the sign-out still happens once the
  // pane has closed.
  std::weak_ptr<AppState*> lifetime = app->lifetime();
  // Captured by reference in the request's callback, so the executor has to outlive the request.
  Executor& main = env_.main;
  auto signOutLocally = [lifetime] {
    if (auto alive = lifetime.lock())
      (*alive)->signOut();
  };
  APIClient* api = env_.services.apiClient ? env_.services.apiClient() : nullptr;
  if (!api) {
    signOutLocally();
    return;
  }
  // Best effort: whatever the server answers, the local sign-out follows.
  api->sendBackendPost("/api/auth/logout", true, [&main, signOutLocally](Outcome<MessageResponse>) {
    // The callback does not touch the app state itself but hands the work to the main executor.
    // The outcome parameter is unnamed because success and failure lead to the same step.
    main.post(signOutLocally);
  });
}

void SettingsView::setDeleteConfirmationText(const std::string& text) {
  state_.deleteConfirmationText = text;
  syncDeleteSheet();
}

// Clears the typed word and the error before closing, so that a sheet opened later starts empty.
void SettingsView::cancelAccountDeletion() {
  state_.deleteConfirmationText.clear();
  state_.deleteAccountError.clear();
  setShowDeleteAccountConfirmation(false);
  syncDeleteSheet();
}

// First half of the deletion: checks the typed word, marks the deletion as running and posts
// performAccountDeletion(). That method does not check the word again, so calls to it belong
// behind this check.
void SettingsView::confirmAccountDeletion() {
  if (!DeleteAccountSheet::isConfirmed(state_.deleteConfirmationText)) {
    state_.deleteAccountError = "Type delete to confirm.";
    syncDeleteSheet();
    return;
  }
  // Set and synced before the work is posted, so the sheet already shows the running state when
  // the request starts.
  state_.isDeletingAccount = true;
  state_.deleteAccountError.clear();
  syncDeleteSheet();
  // The view can be destroyed between the post and its run; the guarded pointer is then null and
  // no request is sent.
  QPointer<SettingsView> self(this);
  env_.main.post([self] {
    if (self)
      self->performAccountDeletion();
  });
}

void SettingsView::performAccountDeletion() {
  APIClient* api = env_.services.apiClient ? env_.services.apiClient() : nullptr;
  AppState* app = env_.services.appState;
  QPointer<SettingsView> self(this);
  // The running flag has to be taken back here as well, or the sheet would stay in its deleting
  // state with no request under way.
  if (!api || !app) {
    state_.deleteAccountError = "The account service is not available.";
    state_.isDeletingAccount = false;
    syncDeleteSheet();
    return;
  }
  std::weak_ptr<AppState*> lifetime = app->lifetime();
  // The request runs on when the pane goes away: its success still signs out and closes.
  auto close = onDismissAction_ ? onDismissAction_ : env_.services.dismiss;
  Executor& main = env_.main;
  api->sendBackendPost("/api/auth/delete-account", true,
                       [&main, self, lifetime, close](Outcome<MessageResponse> reply) {
                         // The reply is reduced to a flag and a text here, so the posted step
                         // carries plain copies and not the reply itself.
                         const bool deleted = reply.ok();
                         const std::string failure =
                             deleted ? std::string() : APIClient::describe(reply.error());
                         // Success does not depend on the view: it signs out if the app state
                         // still lives, then calls the copied close action. Failure is only
                         // something to show, so it is dropped when the view is gone.
                         main.post([self, lifetime, close, deleted, failure] {
                           if (deleted) {
                             if (auto alive = lifetime.lock())
                               (*alive)->signOut();
                             if (close)
                               close();
                             return;
                           }
                           if (!self)
                             return;
                           self->state_.deleteAccountError = failure;
                           self->state_.isDeletingAccount = false;
                           self->syncDeleteSheet();
                         });
                       });
}

// The sheet and the danger card show the deletion fields as they are now.
void SettingsView::syncDeleteSheet() {
  // Either widget may be absent, since the sheet and the Account page come and go separately.
  // Methods that change the deletion fields call this afterwards to bring both in line.
  if (sheetContent_) {
    sheetContent_->setText(state_.deleteConfirmationText);
    sheetContent_->setErrorMessage(state_.deleteAccountError);
    sheetContent_->setIsDeleting(state_.isDeletingAccount);
  }
  if (dangerError_) {
    dangerError_->setText(QString::fromStdString(state_.deleteAccountError));
    dangerError_->setVisible(!state_.deleteAccountError.empty());
  }
}

} // namespace orv
