#pragma once

#include "app/account/views/SignupLegalDocument.h"
#include "base/Executor.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace orv {

class LegalDocumentSheet;
class OnboardingAccountModel;
class SignupGoogleButton;
class SignupInputBox;
class SignupSubmitButton;
class SignupSuccessView;

// The account step of onboarding, full-window and always dark: the heading, the replay notice,
// the Google button, the links row or the e-mail form, and the legal line in a centred column,
// with a back control; the success view replaces them when the model reports success. It draws
// the model's state and hands the user's actions to the model or to the callbacks. In a replay
// it creates nothing: its action buttons end the replay.
class OnboardingSignupScreen : public QWidget {
  Q_OBJECT
public:
  enum class Field { email, password };
  static constexpr int columnWidth = 420;
  static constexpr int fieldHeight = 40;
  static constexpr int fieldRadius = 11;
  static constexpr double focusDelaySeconds = 0.2;
  static constexpr const char* notSetUpGoogleTitle = "Google sign-in is off";
  static constexpr const char* notSetUpGoogleSubtitle = "Not set up in this installation";
  static constexpr const char* googleSubtitle = "Choose your Google account";

  // `main` runs the focus move after the e-mail form opens.
  OnboardingSignupScreen(std::shared_ptr<OnboardingAccountModel> model,
                         std::function<void()> onBack, std::function<void()> onExitReplay,
                         QWidget* parent = nullptr, Executor* main = nullptr);
  ~OnboardingSignupScreen() override;

  QString headingTitle() const;
  QString googleTitle() const;
  QString avatarLetter() const;
  bool canSubmit() const;
  QString submitTitle() const;
  QString replayNotice() const;

  void googleAction();
  void revealEmailForm();
  void hideEmailForm();
  // The mode link; the one under the e-mail form also moves the focus to the e-mail box.
  void switchMode(bool fromEmailForm);
  void submit();
  void fieldSubmitted(Field field);
  void showLegal(std::optional<SignupLegalDocument> document);

  std::optional<Field> focus() const { return focus_; }
  bool showsEmail() const { return showsEmail_; }
  std::optional<SignupLegalDocument> legal() const { return legal_; }
  bool appeared() const { return appeared_; }
  LegalDocumentSheet* legalSheet() const;

protected:
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void forgetGoogleError();
  QWidget* makeColumn();
  QWidget* makeEmailForm(QWidget* parent);
  QWidget* makeLegalLine(QWidget* parent);
  QPushButton* makeLink(const QString& title, double points, QWidget* parent);
  void setFocusField(std::optional<Field> field);
  void render();
  void layoutStage();
  void setSuccessProgress(double progress);
  bool isBusy() const;

  std::shared_ptr<OnboardingAccountModel> model_;
  std::function<void()> onBack_;
  std::function<void()> onExitReplay_;
  Executor& main_;
  std::function<void()> stopObserving_;
  std::shared_ptr<OnboardingSignupScreen*> alive_;

  std::optional<Field> focus_;
  std::optional<Field> lastFocus_; // the box to go back to after a click beside the boxes
  bool showsEmail_ = false;
  bool googleTried_ = false; // the error shown is Google's, not the e-mail form's
  std::optional<SignupLegalDocument> legal_;
  bool appeared_ = false;
  bool shownSuccess_ = false;
  double entrance_ = 1;

  QWidget* stage_ = nullptr;
  QWidget* scroll_ = nullptr;
  QWidget* column_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* replayNotice_ = nullptr;
  SignupGoogleButton* google_ = nullptr;
  QLabel* googleError_ = nullptr;
  QWidget* linksRow_ = nullptr;
  QPushButton* useEmail_ = nullptr;
  QPushButton* rowModeLink_ = nullptr;
  QWidget* emailForm_ = nullptr;
  SignupInputBox* emailBox_ = nullptr;
  SignupInputBox* passwordBox_ = nullptr;
  QLabel* passwordRule_ = nullptr;
  QLabel* formError_ = nullptr;
  SignupSubmitButton* submit_ = nullptr;
  QPushButton* hideEmail_ = nullptr;
  QPushButton* formModeLink_ = nullptr;
  QPushButton* back_ = nullptr;
  SignupSuccessView* success_ = nullptr;
  QPointer<LegalDocumentSheet> sheet_;
  QVariantAnimation* entranceAnimation_ = nullptr;
  QVariantAnimation* successAnimation_ = nullptr;
};

} // namespace orv
