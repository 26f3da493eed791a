/*
 * Builds the account step of the onboarding once and then keeps it in step with an
 * OnboardingAccountModel. Controls write into the model or start its actions, and render(),
 * registered as the model's observer, derives texts, visibility and enabled states from the model
 * and a few flags of the screen. Those flags (form open, Google tried, focused box) are not in the
 * model, so a change to one needs its own render() unless the model changes too. In a replay both
 * main buttons leave through onExitReplay_ and start no sign-in. Showing the screen resets the
 * model and runs the entrance animation.
 */
#include "app/account/views/OnboardingSignupScreen.h"

#include "app/account/OnboardingAccountModel.h"
#include "app/account/views/AuthPainting.h"
#include "app/account/views/LegalDocumentSheet.h"
#include "app/account/views/PrivacyPolicySheet.h"
#include "app/account/views/SignupGoogleButton.h"
#include "app/account/views/SignupInputBox.h"
#include "app/account/views/SignupSubmitButton.h"
#include "app/account/views/SignupSuccessView.h"
#include "app/account/views/TermsOfServiceSheet.h"
#include "app/design/Theme.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "base/Graphemes.h"
#include "base/MainExecutor.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace orv {

namespace {

using Mode = OnboardingAccountModel::Mode;

QLabel* textLabel(const QString& text, double points, QFont::Weight weight, const QColor& colour,
                  QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // The labels made here show names, an e-mail address and error messages. QLabel's automatic
  // format would read text that looks like HTML as markup.
  label->setTextFormat(Qt::PlainText);
  label->setFont(Palette::font(points, weight));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
  return label;
}

QLabel* wrappedLabel(const QString& text, double points, QFont::Weight weight, const QColor& colour,
                     QWidget* parent) {
  auto* label = textLabel(text, points, weight, colour, parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

QLabel* errorLine(QWidget* parent) {
  auto* label = wrappedLabel({}, 11, QFont::Normal, AuthPainting::dark(Theme::error), parent);
  label->setObjectName("errorLine");
  return label;
}

QIcon chevronIcon() {
  // The pixmap has 20 by 20 real pixels at ratio 2, so the painter works in a 10 by 10 square; the
  // glyph's rectangle from 1 to 9 leaves a margin of 1 around it.
  QPixmap pixmap(QSize(10, 10) * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  SymbolGlyph::draw(painter, "chevron.left", QRectF(1, 1, 8, 8), 9, QFont::Bold,
                    AuthPainting::white(0.7));
  return QIcon(pixmap);
}

// A hidden widget normally gives up its space in the layout. With this policy the column keeps its
// place when render() hides it behind the success view, so the scrolled content does not change
// size.
void retainPlace(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

} // namespace

// A null `main` means the shared main executor. The widgets have to exist before the observer is
// registered and render() runs, because render() uses them without null checks.
OnboardingSignupScreen::OnboardingSignupScreen(std::shared_ptr<OnboardingAccountModel> model,
                                               std::function<void()> onBack,
                                               std::function<void()> onExitReplay, QWidget* parent,
                                               Executor* main)
    : QWidget(parent), model_(std::move(model)), onBack_(std::move(onBack)),
      onExitReplay_(std::move(onExitReplay)), main_(main ? *main : MainExecutor::shared()),
      alive_(std::make_shared<OnboardingSignupScreen*>(this)) {
  setObjectName("OnboardingSignupScreen");
  // Lets a click or Tab focus the screen itself, which focusInEvent() and the Escape handling in
  // keyPressEvent() depend on.
  setFocusPolicy(Qt::StrongFocus);
  stage_ = new QWidget(this);
  auto* scroll = new QScrollArea(stage_);
  scroll_ = scroll;
  // A click beside the boxes reaches the screen, which hands the focus back to the box.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setFrameShape(QFrame::NoFrame);
  // The content grows with the viewport, so the stretches around the column centre it; a column
  // taller than the window can still be scrolled, without visible bars.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: black; }");
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->addStretch(1);
  auto* centred = new QHBoxLayout;
  centred->addStretch(1);
  centred->addWidget(makeColumn());
  centred->addStretch(1);
  rows->addLayout(centred);
  rows->addStretch(1);
  scroll->setWidget(content);

  // A sibling of the scroll area made after it, so it lies on top; layoutStage() gives both the
  // whole stage.
  success_ = new SignupSuccessView(stage_);
  success_->setObjectName("successView");
  success_->hide();

  back_ = new QPushButton(tr("Back"), stage_);
  back_->setObjectName("back");
  back_->setIcon(chevronIcon());
  back_->setIconSize(QSize(10, 10));
  back_->setCursor(Qt::PointingHandCursor);
  back_->setFocusPolicy(Qt::NoFocus);
  back_->setFont(Palette::font(11, QFont::Medium));
  back_->setAccessibleName(tr("Back to the previous onboarding step"));
  back_->setStyleSheet("QPushButton { color: rgba(255,255,255,178); background: "
                       "rgba(255,255,255,20); border: none; border-radius: 12px; padding: 6px "
                       "12px; } QPushButton:pressed { color: rgba(255,255,255,134); }");
  connect(back_, &QPushButton::clicked, this, [this] {
    if (onBack_)
      onBack_();
  });

  successAnimation_ = new QVariantAnimation(this);
  successAnimation_->setDuration(400);
  // This curve overshoots its end value, so setProgress() also receives numbers somewhat above 1
  // before the animation settles at 1.
  successAnimation_->setEasingCurve(QEasingCurve::OutBack);
  successAnimation_->setStartValue(0.0);
  successAnimation_->setEndValue(1.0);
  connect(successAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { success_->setProgress(v.toDouble()); });

  entranceAnimation_ = new QVariantAnimation(this);
  entranceAnimation_->setDuration(320);
  entranceAnimation_->setEasingCurve(QEasingCurve::OutCubic);
  entranceAnimation_->setStartValue(0.0);
  entranceAnimation_->setEndValue(1.0);
  // One value drives both fade and slide: the opacity is set here, the offset in layoutStage().
  // The cast gives null when the stage has no effect, and then the stage just moves.
  connect(entranceAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    entrance_ = v.toDouble();
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(stage_->graphicsEffect()))
      fade->setOpacity(entrance_);
    layoutStage();
  });
  // The effect is needed for the fade alone. Removing it also deletes it and ends the off-screen
  // drawing of the whole stage; showEvent() installs a new one next time.
  connect(entranceAnimation_, &QVariantAnimation::finished, this,
          [this] { stage_->setGraphicsEffect(nullptr); });

  stopObserving_ = model_->observe([this] { render(); });
  render();
}

// The model is shared and can outlive the screen, so the observer, which captures `this`, has to
// be removed here. Clearing the pointer behind alive_ does the same for the delayed focus call of
// revealEmailForm().
OnboardingSignupScreen::~OnboardingSignupScreen() {
  *alive_ = nullptr;
  stopObserving_();
}

// Creates the column without a parent; the layout in the constructor adopts it. The heading,
// subtitle, notice and mode link start empty, because render() fills them according to mode and
// replay.
QWidget* OnboardingSignupScreen::makeColumn() {
  column_ = new QWidget;
  column_->setObjectName("column");
  column_->setFixedWidth(columnWidth);
  retainPlace(column_);
  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(0, 56, 0, 56);
  column->setSpacing(22);

  auto* heading = new QVBoxLayout;
  heading->setSpacing(10);
  heading_ = wrappedLabel({}, 40, QFont::Bold, Qt::white, column_);
  heading_->setObjectName("heading");
  QFont headingFont = heading_->font();
  headingFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.8);
  heading_->setFont(headingFont);
  subtitle_ = wrappedLabel({}, 14, QFont::Normal, AuthPainting::white(0.58), column_);
  subtitle_->setObjectName("subtitle");
  heading->addWidget(heading_);
  heading->addWidget(subtitle_);
  column->addLayout(heading);

  replayNotice_ = wrappedLabel({}, 11, QFont::Normal, AuthPainting::white(0.75), column_);
  replayNotice_->setObjectName("replayNotice");
  replayNotice_->setStyleSheet("QLabel { background: rgba(255,255,255,15); border-radius: 12px; "
                               "padding: 12px; }");
  column->addWidget(replayNotice_);

  google_ = new SignupGoogleButton(column_);
  google_->setObjectName("google");
  connect(google_, &QAbstractButton::clicked, this, [this] { googleAction(); });
  column->addWidget(google_);
  googleError_ = errorLine(column_);
  googleError_->setObjectName("googleError");
  column->addWidget(googleError_);

  // This row and the e-mail form take turns: render() shows one or the other by showsEmail_. That
  // is why there are two mode links, one in each.
  linksRow_ = new QWidget(column_);
  linksRow_->setObjectName("linksRow");
  auto* links = new QHBoxLayout(linksRow_);
  links->setContentsMargins(0, 0, 0, 0);
  links->setSpacing(22);
  useEmail_ = makeLink("Use email instead", 14, linksRow_);
  useEmail_->setObjectName("useEmail");
  connect(useEmail_, &QPushButton::clicked, this, [this] { revealEmailForm(); });
  rowModeLink_ = makeLink({}, 14, linksRow_);
  rowModeLink_->setObjectName("rowModeLink");
  connect(rowModeLink_, &QPushButton::clicked, this, [this] { switchMode(false); });
  links->addStretch(1);
  links->addWidget(useEmail_);
  links->addWidget(rowModeLink_);
  links->addStretch(1);
  column->addWidget(linksRow_);
  column->addWidget(makeEmailForm(column_));
  column->addWidget(makeLegalLine(column_));
  return column_;
}

// The weight follows from the size: the 14-point links are Medium, the 11-point legal links
// Normal.
QPushButton* OnboardingSignupScreen::makeLink(const QString& title, double points,
                                              QWidget* parent) {
  auto* link = new QPushButton(title, parent);
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  // A click on the link takes no focus, so a box being typed in keeps it unless the link's handler
  // moves it.
  link->setFocusPolicy(Qt::NoFocus);
  QFont font = Palette::font(points, points >= 14 ? QFont::Medium : QFont::Normal);
  font.setUnderline(true);
  link->setFont(font);
  link->setStyleSheet("QPushButton { color: rgba(255,255,255,178); background: transparent; "
                      "border: none; padding: 0; } QPushButton:pressed { color: "
                      "rgba(255,255,255,134); } QPushButton:disabled { color: "
                      "rgba(255,255,255,90); }");
  return link;
}

QWidget* OnboardingSignupScreen::makeEmailForm(QWidget* parent) {
  emailForm_ = new QWidget(parent);
  emailForm_->setObjectName("emailForm");
  auto* form = new QVBoxLayout(emailForm_);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(12);

  auto* divider = new QHBoxLayout;
  divider->setSpacing(10);
  auto line = [&] {
    auto* rule = new QWidget(emailForm_);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette p = rule->palette();
    p.setColor(QPalette::Window, AuthPainting::white(0.10));
    rule->setPalette(p);
    return rule;
  };
  divider->addWidget(line(), 1);
  divider->addWidget(
      textLabel("or use your email", 11, QFont::Normal, AuthPainting::white(0.4), emailForm_));
  divider->addWidget(line(), 1);
  form->addLayout(divider);

  auto* fields = new QVBoxLayout;
  fields->setSpacing(8);
  emailBox_ = new SignupInputBox("Email", false, emailForm_);
  emailBox_->setObjectName("email");
  emailBox_->lineEdit()->setObjectName("email.edit");
  passwordBox_ = new SignupInputBox("Password", true, emailForm_);
  passwordBox_->setObjectName("password");
  passwordBox_->lineEdit()->setObjectName("password.edit");
  // Wires both boxes alike. `field = field` gives each lambda its own copy, since C++17 does not
  // let a lambda capture a structured binding by name.
  for (auto [box, field] : {std::pair{emailBox_, Field::email}, {passwordBox_, Field::password}}) {
    connect(box, &SignupInputBox::focusRequested, this,
            [this, field = field] { setFocusField(field); });
    connect(box, &SignupInputBox::returnPressed, this,
            [this, field = field] { fieldSubmitted(field); });
    connect(box, &SignupInputBox::focusLost, this, [this, field = field] {
      // When the focus moves from one box to the other, setFocusField() has already stored the new
      // field, so the old box's report is ignored here. A match means the focus left the boxes
      // altogether; lastFocus_ then remembers where a click can bring it back.
      if (focus_ == field) {
        lastFocus_ = field;
        focus_.reset();
      }
    });
  }
  connect(emailBox_, &SignupInputBox::textEdited, this, [this](const QString& text) {
    // Google's failure is cleared before the new text goes to the model, so whatever reacts to
    // that change no longer finds the old message.
    forgetGoogleError();
    model_->email.set(text.toStdString());
  });
  connect(passwordBox_, &SignupInputBox::textEdited, this, [this](const QString& text) {
    forgetGoogleError();
    model_->password.set(text.toStdString());
  });
  // The label only describes the rule; canSubmit() asks isStrongPassword(). A change to that check
  // needs a change of this text as well.
  passwordRule_ =
      textLabel("At least 8 characters, with an uppercase letter, a lowercase letter and a number.",
                10, QFont::Normal, AuthPainting::white(0.4), emailForm_);
  passwordRule_->setObjectName("passwordRule");
  passwordRule_->setWordWrap(true);
  fields->addWidget(emailBox_);
  fields->addWidget(passwordBox_);
  fields->addWidget(passwordRule_);
  form->addLayout(fields);

  formError_ = errorLine(emailForm_);
  formError_->setObjectName("formError");
  form->addWidget(formError_);
  submit_ = new SignupSubmitButton(emailForm_);
  submit_->setObjectName("submit");
  connect(submit_, &QAbstractButton::clicked, this, [this] { submit(); });
  form->addWidget(submit_);

  auto* links = new QHBoxLayout;
  links->setContentsMargins(0, 2, 0, 0);
  links->setSpacing(18);
  hideEmail_ = makeLink("Hide email", 14, emailForm_);
  hideEmail_->setObjectName("hideEmail");
  connect(hideEmail_, &QPushButton::clicked, this, [this] { hideEmailForm(); });
  formModeLink_ = makeLink({}, 14, emailForm_);
  formModeLink_->setObjectName("formModeLink");
  connect(formModeLink_, &QPushButton::clicked, this, [this] { switchMode(true); });
  links->addStretch(1);
  links->addWidget(hideEmail_);
  links->addWidget(formModeLink_);
  links->addStretch(1);
  form->addLayout(links);
  return emailForm_;
}

// The two links are not kept in fields and render() does not touch them, so they stay enabled
// while the model is busy.
QWidget* OnboardingSignupScreen::makeLegalLine(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName("legalLine");
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 4, 0, 0);
  row->setSpacing(3);
  auto plain = [&](const QString& text) {
    return textLabel(text, 11, QFont::Normal, AuthPainting::white(0.42), line);
  };
  auto* terms = makeLink("Terms of Use", 11, line);
  terms->setObjectName("termsLink");
  connect(terms, &QPushButton::clicked, this, [this] { showLegal(SignupLegalDocument::terms); });
  auto* privacy = makeLink("Privacy Policy", 11, line);
  privacy->setObjectName("privacyLink");
  connect(privacy, &QPushButton::clicked, this,
          [this] { showLegal(SignupLegalDocument::privacy); });
  row->addStretch(1);
  row->addWidget(plain("By continuing you agree to the"));
  row->addWidget(terms);
  row->addWidget(plain("and"));
  // The full stop sits right after the link, with no gap.
  auto* closing = new QHBoxLayout;
  closing->setSpacing(0);
  closing->addWidget(privacy);
  auto* stop = plain(".");
  stop->setObjectName("legalFullStop");
  closing->addWidget(stop);
  row->addLayout(closing);
  row->addStretch(1);
  return line;
}

// Null while no legal document is open.
LegalDocumentSheet* OnboardingSignupScreen::legalSheet() const {
  return sheet_;
}

bool OnboardingSignupScreen::isBusy() const {
  return model_->isBusy();
}

// With the name Ana this gives "Welcome back, Ana." in sign-in mode and "One last thing, Ana."
// otherwise; an empty name leaves out the comma and the name.
QString OnboardingSignupScreen::headingTitle() const {
  QString name = QString::fromStdString(model_->cleanFirstName());
  QString lead = model_->mode.get() == Mode::signIn ? "Welcome back" : "One last thing";
  return name.isEmpty() ? lead + "." : lead + ", " + name + ".";
}

// The order of the checks matters: a replay comes first, so its button offers the way out even
// where Google is not set up, in line with the enabling rule in render().
QString OnboardingSignupScreen::googleTitle() const {
  if (model_->isReplay)
    return "Finish replay";
  if (!model_->isGoogleSetUp())
    return notSetUpGoogleTitle;
  if (model_->mode.get() == Mode::signIn)
    return "Sign in with Google";
  std::string name = model_->cleanFirstName();
  return name.empty() ? "Continue with Google" : "Continue as " + QString::fromStdString(name);
}

QString OnboardingSignupScreen::avatarLetter() const {
  std::string name = model_->cleanFirstName();
  if (name.empty() || !model_->isGoogleSetUp())
    return "G";
  // The name is UTF-8, where one letter can take several bytes, so the first letter is cut through
  // Graphemes and not by taking the first byte.
  return QString::fromStdString(std::string(Graphemes::prefix(name, 1))).toUpper();
}

// A replay passes before the fields are looked at, because its boxes are disabled and may be
// empty. With a valid address, the password "abc" is enough to try a sign-in, but a new account
// has to meet the strength rule shown under the box.
bool OnboardingSignupScreen::canSubmit() const {
  if (isBusy())
    return false;
  if (model_->isReplay)
    return true;
  if (!model_->isEmailValid())
    return false;
  if (model_->mode.get() == Mode::signIn)
    return !model_->password.get().empty();
  return OnboardingAccountModel::isStrongPassword(model_->password.get());
}

QString OnboardingSignupScreen::submitTitle() const {
  if (model_->isReplay)
    return "Finish replay";
  return model_->mode.get() == Mode::signIn ? "Sign in" : "Create account";
}

// Without a stored address the sentence reads "signed in as you". render() sets this text outside
// a replay too, but hides the label then.
QString OnboardingSignupScreen::replayNotice() const {
  return "Replaying onboarding while signed in as " +
         QString::fromStdString(model_->replayEmail.value_or("you")) +
         ". Nothing here creates an account.";
}

// googleTried_ is set before the model starts, so that even a failure reported at once appears
// under the Google button.
void OnboardingSignupScreen::googleAction() {
  if (model_->isReplay) {
    if (onExitReplay_)
      onExitReplay_();
    return;
  }
  // Continuing counts as agreeing: the legal line says so.
  googleTried_ = true;
  // Has to come before the call below, so that the model finds the agreement in place when it
  // starts.
  model_->hasAgreedToLegal.set(true);
  model_->continueWithGoogle();
}

// Does nothing unless Google was the last thing tried, so typing does not clear an error of the
// form itself from here.
void OnboardingSignupScreen::forgetGoogleError() {
  // Typing in the form starts over from Google's failure: its message goes.
  if (!googleTried_)
    return;
  googleTried_ = false;
  model_->errorMessage.set("");
}

// The form is made visible first and focused after a delay. The callback holds a weak pointer,
// because the screen may be destroyed while the call is waiting.
void OnboardingSignupScreen::revealEmailForm() {
  showsEmail_ = true;
  render();
  std::weak_ptr<OnboardingSignupScreen*> weak = alive_;
  main_.postAfter(seconds(focusDelaySeconds), [weak] {
    if (auto self = weak.lock(); self && *self)
      (*self)->setFocusField(Field::email);
  });
}

void OnboardingSignupScreen::hideEmailForm() {
  showsEmail_ = false;
  // Releases the focus before the form is hidden; otherwise Qt would pass it on to another widget
  // by itself. It also empties lastFocus_, so a later click has no box to return to.
  setFocusField(std::nullopt);
  render();
}

// The link in the row is shown while the form is closed, so there is no visible box to focus; the
// link inside the form puts the focus back on the e-mail.
void OnboardingSignupScreen::switchMode(bool fromEmailForm) {
  model_->setMode(model_->mode.get() == Mode::signUp ? Mode::signIn : Mode::signUp);
  if (fromEmailForm)
    setFocusField(Field::email);
}

// Does not check the fields itself. Its callers do: the button is disabled when canSubmit() fails,
// fieldSubmitted() asks it, and keyPressEvent() looks at the button's state.
void OnboardingSignupScreen::submit() {
  if (model_->isReplay) {
    if (onExitReplay_)
      onExitReplay_();
    return;
  }
  // From here on an error belongs to the form, so render() shows it above the submit button.
  googleTried_ = false;
  if (model_->mode.get() == Mode::signIn)
    return model_->submitSignIn();
  model_->hasAgreedToLegal.set(true);
  model_->submitSignUp();
}

// Return in the e-mail box moves on without checking the address; in the password box it submits,
// or does nothing while the form is incomplete.
void OnboardingSignupScreen::fieldSubmitted(Field field) {
  if (field == Field::email)
    return setFocusField(Field::password);
  if (canSubmit())
    submit();
}

// Keeps at most one sheet: an open one is closed before another is made, and no document means
// just closing.
void OnboardingSignupScreen::showLegal(std::optional<SignupLegalDocument> document) {
  legal_ = document;
  if (sheet_) {
    LegalDocumentSheet* old = sheet_;
    // Cleared before close(), because closing emits `finished` at once. The handler below then
    // sees that the sheet is no longer the current one and leaves the new value of legal_ alone.
    sheet_ = nullptr;
    old->close();
    // Deletion is deferred since onClose can lead here from within the sheet's own code.
    old->deleteLater();
  }
  if (!document)
    return;
  auto onClose = [this] { showLegal(std::nullopt); };
  if (*document == SignupLegalDocument::terms)
    sheet_ = new TermsOfServiceSheet(onClose, this);
  else
    sheet_ = new PrivacyPolicySheet(onClose, this);
  sheet_->setAttribute(Qt::WA_DeleteOnClose);
  // Dismissed some other way (Escape, the window's close button): the binding clears as well.
  LegalDocumentSheet* shown = sheet_;
  connect(shown, &QDialog::finished, this, [this, shown] {
    if (sheet_ == shown) {
      sheet_ = nullptr;
      legal_.reset();
    }
  });
  // Shows the sheet window-modally and returns at once, so its end is learned from `finished`.
  sheet_->open();
}

// Both focus fields are stored before the boxes are told, because the box losing the focus may
// report focusLost during these calls and its handler compares against focus_. No field releases
// both boxes.
void OnboardingSignupScreen::setFocusField(std::optional<Field> field) {
  focus_ = field;
  lastFocus_ = field;
  emailBox_->setFocused(field == Field::email);
  passwordBox_->setFocused(field == Field::password);
}

// Works everything out afresh, so it can run after any change and repeatedly. The one thing it
// remembers between runs is shownSuccess_.
void OnboardingSignupScreen::render() {
  const auto& m = *model_;
  const bool busy = isBusy(), replay = m.isReplay, signIn = m.mode.get() == Mode::signIn;
  const QString error = QString::fromStdString(m.errorMessage.get());
  heading_->setText(headingTitle());
  subtitle_->setText(signIn ? "Sign in to pick up where you left off."
                            : "Sign in so your notes, styles and streak follow you.");
  replayNotice_->setVisible(replay);
  replayNotice_->setText(replayNotice());

  google_->setTitle(googleTitle());
  google_->setSubtitle(!replay && !model_->isGoogleSetUp() ? notSetUpGoogleSubtitle
                                                           : googleSubtitle);
  google_->setAvatarLetter(avatarLetter());
  google_->setLoading(m.isGoogleLoading.get());
  // Without a Google client nothing could start: the button says so and is not offered.
  google_->setEnabled(!busy && (replay || model_->isGoogleSetUp()));
  // Both labels get the same message, and the visibility below decides which one is seen, so an
  // error does not appear twice.
  for (QLabel* line : {googleError_, formError_}) {
    line->setText(error);
    line->setAccessibleName(error.isEmpty() ? QString() : "Error: " + error);
  }
  // Google's failure shows under its button, also while the e-mail form is open.
  const bool googleError = !showsEmail_ || googleTried_;
  googleError_->setVisible(googleError && !error.isEmpty());
  formError_->setVisible(!googleError && !error.isEmpty());

  linksRow_->setVisible(!showsEmail_);
  emailForm_->setVisible(showsEmail_);
  const QString modeTitle = signIn ? "Create an account" : "I already have an account";
  for (QPushButton* link : {rowModeLink_, formModeLink_}) {
    link->setText(modeTitle);
    link->setVisible(!replay);
  }
  for (QPushButton* link : {useEmail_, rowModeLink_, formModeLink_, hideEmail_})
    link->setEnabled(!busy);

  for (auto [box, text] :
       {std::pair{emailBox_, &m.email.get()}, {passwordBox_, &m.password.get()}}) {
    // Typed text comes back here through the model. Setting it again would move the cursor to the
    // end and drop the undo history, so equal text is left alone.
    if (box->lineEdit()->text().toStdString() != *text)
      box->lineEdit()->setText(QString::fromStdString(*text));
    box->setEnabled(!busy && !replay);
  }
  passwordRule_->setVisible(!signIn);
  const bool can = canSubmit();
  // canSubmit() is false while busy as well. The last argument is therefore true just for an
  // incomplete form, not for a request in progress, though the button is disabled in both cases.
  submit_->setLook(submitTitle(), !replay, m.isSubmitting.get(), !can && !busy);
  submit_->setEnabled(can && !busy);
  back_->setEnabled(!busy);

  const bool success = m.phase.get().isSuccess();
  success_->setTitle(QString::fromStdString(m.phase.get().title));
  column_->setVisible(!success);
  back_->setVisible(!success);
  success_->setVisible(success);
  // Starts the animation on the change to success and not on later renders during it. Leaving
  // success clears shownSuccess_, so the next success plays again.
  if (success && !shownSuccess_) {
    success_->setProgress(0);
    successAnimation_->start();
  } else if (!success) {
    successAnimation_->stop();
  }
  shownSuccess_ = success;
}

void OnboardingSignupScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window system also sends show events, for example when a minimised window is restored.
  // Those must not reset the form or replay the entrance.
  if (event->spontaneous())
    return;
  model_->resetToForm();
  appeared_ = true;
  // Escape goes to the screen unless a box of the form holds the focus.
  if (!focusWidget())
    setFocus(Qt::OtherFocusReason);
  if (!stage_->graphicsEffect())
    stage_->setGraphicsEffect(new QGraphicsOpacityEffect(stage_));
  // start() does nothing on a running animation, so an interrupted entrance is stopped first and
  // begins again at 0. Stopping midway does not emit `finished`, so the effect installed above
  // stays.
  entranceAnimation_->stop();
  entranceAnimation_->start();
}

// Tab or code focusing the screen leaves the focus here; just a mouse click hands it back. While
// busy the boxes are disabled and could not take it.
void OnboardingSignupScreen::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // A click beside the boxes (the disabled submit button, the card) keeps typing in the box.
  if (event->reason() == Qt::MouseFocusReason && showsEmail_ && lastFocus_ && !isBusy())
    setFocusField(*lastFocus_);
}

// Escape is consumed even while busy, when it does nothing, so a running request cannot be left by
// this key.
void OnboardingSignupScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (!isBusy() && onBack_)
      onBack_();
    return;
  }
  // A box reports Return itself, and the key event can still travel up to the screen. Without this
  // check, Return in the password box could submit twice.
  bool inField = emailBox_->lineEdit()->hasFocus() || passwordBox_->lineEdit()->hasFocus();
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !inField) {
    // The submit button is the window's default action.
    if (showsEmail_ && submit_->isEnabled())
      submit();
    return;
  }
  QWidget::keyPressEvent(event);
}

void OnboardingSignupScreen::paintEvent(QPaintEvent*) {
  // The black ground shows through while the stage fades in and in the strip above it while it
  // slides.
  QPainter(this).fillRect(rect(), Qt::black);
}

void OnboardingSignupScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutStage();
}

// The stage and its children have no layout, so they are placed by hand on each resize and each
// animation step. The offset shrinks with entrance_: 10 pixels down at 0, 5 at 0.5, none at 1.
void OnboardingSignupScreen::layoutStage() {
  stage_->setGeometry(rect().translated(0, int(std::lround(10 * (1 - entrance_)))));
  scroll_->setGeometry(stage_->rect());
  success_->setGeometry(stage_->rect());
  back_->adjustSize();
  back_->move(20, 20);
  // Keeps the button above the scroll area and the success view, which fill the same stage and
  // would otherwise be able to cover it.
  back_->raise();
}

} // namespace orv
