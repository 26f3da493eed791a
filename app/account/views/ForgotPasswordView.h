#pragma once

#include "app/account/views/ValueBinding.h"
#include "base/Executor.h"

#include <QWidget>
#include <memory>

class QLabel;

namespace orv {

class AuthInputField;
class AuthPrimaryPillButton;
class AuthService;

// The password-reset screen shown in place of the sign-in form: asks the backend to mail a reset
// link to the address as typed. "Back" and the sign-in link clear `showForgotPassword`; a
// request still running then completes unseen. It first asks whether the backend sends mail at
// all: one that does not gets no request, and the screen says whom to ask instead.
class ForgotPasswordView : public QWidget {
  Q_OBJECT
public:
  ForgotPasswordView(ValueBinding<bool> showForgotPassword, AuthService& authService,
                     Executor& main, QWidget* parent = nullptr);
  ~ForgotPasswordView() override;

  bool isLoading() const { return isLoading_; }
  QString errorMessage() const { return errorMessage_; }
  QString successMessage() const { return successMessage_; }
  bool backendSendsNoMail() const { return sendsNoMail_; }

private:
  QWidget* makeForm();
  void send();
  void render();
  void askAboutMail();

  ValueBinding<bool> showForgotPassword_;
  AuthService& authService_;
  Executor& main_;
  bool isLoading_ = false;
  bool sendsNoMail_ = false; // only once the backend has said so
  QString errorMessage_;
  QString successMessage_;
  AuthInputField* email_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* errorBox_ = nullptr;
  QLabel* successBox_ = nullptr;
  AuthPrimaryPillButton* send_ = nullptr;
  std::shared_ptr<ForgotPasswordView*> alive_;
};

} // namespace orv
