/*
 * Builds the reset form, asks the backend once whether it sends mail, and sends the typed address
 * on request. The message, loading and no-mail members hold the screen's state, and render()
 * copies them into the widgets, so a change of state is followed by a render(). Answers from the
 * service are posted to the main executor and reach the screen through a weak pointer to `alive_`.
 * The destructor sets the pointer inside it to null, so a late answer finds no screen and is
 * dropped.
 */
#include "app/account/views/ForgotPasswordView.h"

#include "app/account/AuthService.h"
#include "app/account/BackendMailWords.h"
#include "app/account/LoginFormRules.h"
#include "app/account/views/AuthFormParts.h"
#include "app/account/views/AuthInputField.h"
#include "app/account/views/AuthPainting.h"
#include "app/account/views/AuthPrimaryPillButton.h"
#include "app/account/views/AuthSecondaryPillButton.h"
#include "app/account/views/SplitAuthShellView.h"
#include "app/design/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

ForgotPasswordView::ForgotPasswordView(ValueBinding<bool> showForgotPassword,
                                       AuthService& authService, Executor& main, QWidget* parent)
    : QWidget(parent), showForgotPassword_(std::move(showForgotPassword)),
      authService_(authService), main_(main), alive_(std::make_shared<ForgotPasswordView*>(this)) {
  setObjectName("ForgotPasswordView");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new SplitAuthShellView(makeForm(), this));
  // Must follow makeForm(), since render() uses the boxes, the field and the button created there.
  render();
  askAboutMail();
}

ForgotPasswordView::~ForgotPasswordView() {
  *alive_ = nullptr;
}

QWidget* ForgotPasswordView::makeForm() {
  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);
  auto* header = AuthFormParts::header(
      "Reset your password.", "Enter your email address and we'll send you a password reset link.",
      form);
  // The subtitle is taken to be the header's second label; with fewer labels it stays null, and
  // the no-mail answer then leaves the header text alone.
  auto labels = header->findChildren<QLabel*>();
  subtitle_ = labels.size() > 1 ? labels[1] : nullptr;
  if (subtitle_)
    subtitle_->setObjectName("subtitle");
  column->addWidget(header);
  errorBox_ = AuthFormParts::messageBox(AuthPainting::dark(Theme::error), "errorBox", form);
  successBox_ = AuthFormParts::messageBox(AuthPainting::dark(Theme::accent), "successBox", form);
  column->addWidget(errorBox_);
  column->addWidget(successBox_);
  email_ = new AuthInputField("Email", "you@company.com", false, form);
  email_->setObjectName("email");
  email_->lineEdit()->setObjectName("email.edit");
  connect(email_, &AuthInputField::textChanged, this, [this] { render(); });
  // Return in the address sends, as the button would.
  connect(email_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    // The same two conditions that hold the button back. Without them Return could send a blank
    // address or start a second request while one is running.
    if (!send_->isDisabled() && !send_->isLoading())
      send();
  });
  column->addWidget(email_);

  auto* buttons = new QHBoxLayout;
  auto back = [this] { showForgotPassword_.set(false); };
  auto* backButton = new AuthSecondaryPillButton("Back", back, form);
  backButton->setObjectName("back");
  send_ = new AuthPrimaryPillButton(
      "Send Reset Link", true, false, true, QString(LoginFormRules::resetEmailReason),
      [this] { send(); }, form);
  send_->setObjectName("sendResetLink");
  buttons->addWidget(backButton, 0, Qt::AlignVCenter);
  buttons->addStretch(1);
  buttons->addWidget(send_, 0, Qt::AlignTop);
  column->addLayout(buttons);

  auto* linkRow = new QHBoxLayout;
  linkRow->setContentsMargins(0, 8, 0, 0);
  linkRow->setSpacing(4);
  auto* signIn = AuthFormParts::textButton("Remember your password? Sign In", 13, QFont::Medium,
                                           AuthPainting::dark(Theme::accent), form);
  signIn->setObjectName("rememberSignIn");
  connect(signIn, &QPushButton::clicked, this, back);
  linkRow->addStretch(1);
  linkRow->addWidget(signIn);
  linkRow->addStretch(1);
  column->addLayout(linkRow);
  return form;
}

void ForgotPasswordView::render() {
  errorBox_->setText(errorMessage_);
  errorBox_->setVisible(!errorMessage_.isEmpty());
  successBox_->setText(successMessage_);
  successBox_->setVisible(!successMessage_.isEmpty());
  send_->setIsLoading(isLoading_);
  // An address of blanks alone counts as empty here: "   " trims to "" and disables the button.
  // Trimming serves this test only; send() passes on the untrimmed text.
  send_->setIsDisabled(sendsNoMail_ ||
                       LoginFormRules::trimBlanks(email_->text().toStdString()).empty());
  send_->setDisabledReason(
      QString(sendsNoMail_ ? BackendMailWords::noMailReason : LoginFormRules::resetEmailReason));
}

void ForgotPasswordView::askAboutMail() {
  std::weak_ptr<ForgotPasswordView*> weak = alive_;
  // The callback captures this reference and the weak pointer instead of `this`, since it may run
  // after the screen is gone. The executor has to outlive the request.
  Executor& main = main_;
  std::string url = authService_.apiClient.configuration().baseURL;
  // An older backend does not answer this: the screen stays as it is.
  authService_.mailDelivery([weak, &main, url](Outcome<MailDeliveryResponse> outcome) {
    if (!outcome.ok() || outcome.value().sendsMail)
      return;
    main.post([weak, url] {
      // Two checks are needed: the lock fails once `alive_` itself is gone, and the inner pointer
      // is null once the destructor has begun. Both are made inside the posted task, just before
      // the screen is used.
      auto self = weak.lock();
      if (!self || !*self)
        return;
      ForgotPasswordView& view = **self;
      // Nothing here sets this back to false, so from now on render() keeps the button disabled
      // whatever is typed. The text is escaped before it goes into the rich-text div, so any
      // markup characters in it show literally.
      view.sendsNoMail_ = true;
      if (view.subtitle_)
        view.subtitle_->setText(
            QString("<div style=\"line-height: 121%;\">%1</div>")
                .arg(QString::fromStdString(BackendMailWords::noReset(url)).toHtmlEscaped()));
      view.render();
    });
  });
}

void ForgotPasswordView::send() {
  // Loading is set and the old messages are cleared before the request, so the spinner shows and
  // an earlier result is not left beside the new one.
  isLoading_ = true;
  errorMessage_.clear();
  successMessage_.clear();
  render();
  std::weak_ptr<ForgotPasswordView*> weak = alive_;
  Executor& main = main_;
  // The address exactly as typed: no trimming, no case change.
  authService_.forgotPassword(
      email_->text().toStdString(), [weak, &main](Outcome<MessageResponse> outcome) {
        main.post([weak, outcome] {
          auto self = weak.lock();
          if (!self || !*self)
            return; // the screen was left: the result is dropped
          ForgotPasswordView& view = **self;
          if (outcome.ok())
            view.successMessage_ = QString::fromStdString(outcome.value().message);
          else
            view.errorMessage_ = QString::fromStdString(APIClient::describe(outcome.error()));
          view.isLoading_ = false;
          view.render();
        });
      });
}

} // namespace orv
