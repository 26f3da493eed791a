/*
 * Hosts the onboarding: a centred rounded panel with a scene on the left and the step's texts,
 * page and buttons on the right. The frame is built once; the model then decides the step, and its
 * changed signal leads either to a full swap of scene and page in showStep() or to a refresh in
 * place. Resizing recomputes the geometry and rebuilds the step only when its scene depends on the
 * difference. The account step replaces the whole row with the sign-up screen. The model is
 * started on the first show, not in the constructor.
 */
#include "app/onboarding/flow/views/OnboardingContainerView.h"

#include "app/account/OnboardingAccountModel.h"
#include "app/account/views/AuthPrimaryPillButton.h"
#include "app/account/views/AuthSecondaryPillButton.h"
#include "app/account/views/OnboardingSignupScreen.h"
#include "app/account/views/OrvindleWaveBars.h"
#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/flow/OnboardingStepTexts.h"
#include "app/onboarding/flow/views/DictationPlacementChoiceCards.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/flow/views/OnboardingExitButton.h"
#include "app/onboarding/flow/views/OnboardingMeetingPages.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"
#include "app/onboarding/flow/views/OnboardingPermsPage.h"
#include "app/onboarding/flow/views/OnboardingPlaceholder.h"
#include "app/onboarding/flow/views/OnboardingSpeedPage.h"
#include "app/onboarding/flow/views/OnboardingStageCard.h"
#include "app/onboarding/flow/views/OnboardingStreakPage.h"
#include "app/onboarding/flow/views/OnboardingTransitionEffect.h"
#include "app/onboarding/flow/views/OnboardingTryItPages.h"
#include "app/onboarding/flow/views/PlacementDemoStage.h"
#include "app/onboarding/flow/views/SpeedRaceStageView.h"
#include "app/onboarding/flow/views/StreakStageView.h"
#include "app/onboarding/scenes/views/OnboardingCmdFnScene.h"
#include "app/onboarding/scenes/views/OnboardingFnFnScene.h"
#include "app/onboarding/scenes/views/OnboardingIntelligenceColumn.h"
#include "app/onboarding/scenes/views/OnboardingIntelligenceLeftScene.h"
#include "app/onboarding/scenes/views/OnboardingMeetingAfterScene.h"
#include "app/onboarding/scenes/views/OnboardingMeetingScene.h"
#include "base/Clock.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/screens/X11Screens.h"
#include "platform/workspace/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace orv {
namespace {

constexpr double containerPanelRadius = 22;

// A widget that fills itself and may draw one line along an edge.
class ContainerFilledBox final : public QWidget {
public:
  enum class Line { none, trailing, top };
  ContainerFilledBox(QColor fill, Line line, QColor lineColor, double lineWidth)
      : fill_(fill), line_(line), lineColor_(lineColor), lineWidth_(lineWidth) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    // The line is painted over the fill and inside the box, so it takes no layout room.
    if (line_ == Line::trailing)
      painter.fillRect(QRectF(width() - lineWidth_, 0, lineWidth_, height()), lineColor_);
    else if (line_ == Line::top)
      painter.fillRect(QRectF(0, 0, width(), lineWidth_), lineColor_);
  }

private:
  QColor fill_;
  Line line_;
  QColor lineColor_;
  double lineWidth_;
};

// The panel's 1.5-point edge in white at 14 %, drawn over everything inside it.
class ContainerPanelEdge final : public QWidget {
public:
  explicit ContainerPanelEdge(QWidget* parent) : QWidget(parent) {
    // This widget covers the whole panel and is raised above it, so without this it would take the
    // clicks meant for the buttons below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OnboardingColors::white(0.14), 1.5));
    // Inset by half the pen width, with the radius reduced to match (21.25), so the stroke is not
    // cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75),
                            containerPanelRadius - 0.75, containerPanelRadius - 0.75);
  }
};

QLabel* containerLabel(const QFont& font, const QColor& color) {
  auto* label = OnboardingPageKit::text({}, font, color);
  // Keeps the text from being selected with the mouse or keyboard.
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  return label;
}

} // namespace

// Binds the view to the process-wide services. The values are matched by position, so their order
// must follow the struct's.
OnboardingContainerView::Environment OnboardingContainerView::sharedEnvironment() {
  return Environment{SettingsStore::standard(),
                     X11Screens::shared(),
                     PulseAudioSystem::shared(),
                     Accessibility::shared(),
                     Workspace::shared(),
                     Clock::system(),
                     MainExecutor::shared(),
                     WorkerPool::shared(),
                     [] { return OnboardingContainerModel::openSoundSettings(); }};
}

// The order in the body matters: buildPanel() reads the model and creates the widgets that
// modelChanged() and showStep() write to, so the signal is connected only after it. The first
// showStep() works with the default geometry, and resizeEvent() corrects it once the window has a
// size.
OnboardingContainerView::OnboardingContainerView(
    Environment env, std::function<void(OnboardingAccountModel&)> configureAccount,
    std::function<void()> onSignInTapped, bool isReplay, std::function<void()> onDismiss,
    QWidget* parent)
    : QWidget(parent), model_(std::make_unique<OnboardingContainerModel>(
                           env, isReplay, std::move(onSignInTapped), std::move(onDismiss))),
      env_(env), configureAccount_(std::move(configureAccount)),
      account_(std::make_shared<OnboardingAccountModel>()) {
  setObjectName("Onboarding");
  setAccessibleName("Onboarding");
  buildPanel();
  changedConnection_ = model_->changed.connect([this] { modelChanged(); });
  showStep();
}

OnboardingContainerView::~OnboardingContainerView() {
  // Disconnected first, so that nothing stop() does can come back into modelChanged() while the
  // view is being taken down.
  model_->changed.disconnect(changedConnection_);
  model_->stop();
  // The pages and scenes (those still waiting for deletion too) observe the model's style
  // choices: they go before the model does, not after it with the base class's children.
  delete panel_;
}

// Creates the parts that last for the view's whole life: the row with its stage column and card,
// and inside the card the scroll area, error line and footer. Later steps only change texts and
// visibility here, and put their scene and page into stageColumn_ and body_.
void OnboardingContainerView::buildPanel() {
  panel_ = new QWidget(this);
  row_ = new QWidget(panel_);
  auto* row = new QHBoxLayout(row_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  stageColumn_ =
      new ContainerFilledBox(OnboardingColors::background(), ContainerFilledBox::Line::trailing,
                             OnboardingColors::white(0.08), 1);
  card_ = new ContainerFilledBox(OnboardingColors::cardBackground(), ContainerFilledBox::Line::none,
                                 {}, 0);
  row->addWidget(stageColumn_);
  row->addWidget(card_, 1);

  auto* card = new QVBoxLayout(card_);
  card->setContentsMargins(0, 0, 0, 0);
  card->setSpacing(0);
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  // Lets the content fill the viewport, so the stretches above and below the column can centre it.
  // When the content is taller they shrink to nothing and the area scrolls, by wheel for example,
  // with both bars switched off.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the card's own fill show through the scroll area and its viewport.
  scroll_->setStyleSheet(
      "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  auto* content = new QWidget;
  auto* outer = new QVBoxLayout(content);
  outer->setSpacing(0);
  outer->addStretch(1);
  auto* centring = new QHBoxLayout;
  centring->addStretch(0);
  column_ = new QWidget;
  column_->setMaximumWidth(int(OnboardingGeometry::contentMaxWidth));
  column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The column takes the width first, up to its maximum; the zero stretches beside it share what
  // is left and so centre it.
  centring->addWidget(column_, 1);
  centring->addStretch(0);
  outer->addLayout(centring);
  outer->addStretch(1);
  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  title_ = containerLabel(Palette::font(28, QFont::Bold), Qt::white);
  title_->setObjectName("title");
  subtitle_ =
      containerLabel(Palette::font(14, QFont::Normal), QColor::fromRgbF(0.65f, 0.65f, 0.70f));
  subtitle_->setObjectName("subtitle");
  column->addWidget(title_);
  column->addSpacing(12);
  column->addWidget(subtitle_);
  column->addSpacing(30);
  auto* bodyHost = new QWidget;
  body_ = new QVBoxLayout(bodyHost);
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(16);
  column->addWidget(bodyHost);
  scroll_->setWidget(content);
  card->addWidget(scroll_, 1);

  // Placed outside the scroll area, so a message stays in view however far the page is scrolled.
  error_ = containerLabel(Palette::font(11, QFont::Normal), OnboardingColors::danger());
  error_->setObjectName("error");
  error_->setContentsMargins(40, 0, 40, 8);
  error_->hide();
  card->addWidget(error_);

  footer_ =
      new ContainerFilledBox(OnboardingColors::cardBackground(), ContainerFilledBox::Line::top,
                             OnboardingColors::white(0.08), 0.5);
  auto* footerRow = new QHBoxLayout(footer_);
  footerRow->setContentsMargins(40, 20, 40, 20);
  auto* buttons = new QWidget;
  buttons->setMaximumWidth(int(OnboardingGeometry::contentMaxWidth));
  buttons->setMinimumHeight(48);
  footerRow->addWidget(buttons);
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(12);
  // The buttons only tell the model. The view switches when the model's signal brings a different
  // current step to modelChanged().
  back_ = new AuthSecondaryPillButton("Back", [this] { model_->goToPreviousStep(); });
  back_->setObjectName("Back");
  continue_ = new AuthPrimaryPillButton("Continue", true, false, false, std::nullopt,
                                        [this] { model_->goToNextStep(); });
  continue_->setObjectName("Continue");
  buttonRow->addWidget(back_, 0, Qt::AlignTop);
  buttonRow->addStretch(1);
  buttonRow->addWidget(continue_, 0, Qt::AlignTop);
  card->addWidget(footer_);

  // A child of this view and not of the panel, because the panel's mask would clip its smoothed
  // edge.
  border_ = new ContainerPanelEdge(this);
  // Decided once, here; exit_ stays null otherwise, and layoutPanel() checks for that.
  if (model_->showsExitButton()) {
    exit_ = new OnboardingExitButton(this);
    connect(exit_, &QAbstractButton::clicked, this, [this] { model_->exitReplay(); });
  }
}

// The sign-up screen is kept after its step is left, so its existence alone does not mean it is
// showing. isHidden() looks at the widget's own flag, so this also answers correctly before the
// window is shown.
OnboardingSignupScreen* OnboardingContainerView::accountStep() const {
  return signup_ && !signup_->isHidden() ? signup_ : nullptr;
}

void OnboardingContainerView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events come again whenever the window is hidden and reshown, but the model is started and
  // the account configured only once.
  if (started_)
    return;
  started_ = true;
  model_->start();
  // Set before the callback runs, so the callback can already read it.
  account_->isReplay = model_->isReplay();
  if (configureAccount_)
    configureAccount_(*account_);
}

// A changed step rebuilds the scene and page. With the same step the widgets are kept and updated
// in place, so a running scene is not restarted by a new error text or permission state.
void OnboardingContainerView::modelChanged() {
  if (shownStep_ != model_->currentStep())
    return showStep();
  // Null unless the step that owns the page is showing.
  if (permsPage_)
    permsPage_->refresh();
  if (streakPage_)
    streakPage_->refresh();
  // The toggle changes only the stage: the recording scene follows the chosen mode.
  for (QWidget* scene : {stage_.data(), compactStage_.data()})
    if (auto* meeting = qobject_cast<OnboardingMeetingScene*>(scene))
      meeting->setMode(model_->meetingMode());
  error_->setText(QString::fromStdString(model_->errorMessage()));
  error_->setVisible(!model_->errorMessage().empty());
}

// Puts the model's current step on screen. It also runs for an unchanged step, when resizeEvent()
// needs the scene rebuilt, and then nothing is animated. Transitions away from the old look are
// started before texts, visibility and widgets are replaced, and transitions into the new look
// after the new title or scene is in place.
void OnboardingContainerView::showStep() {
  // The first step just appears; every change after it runs the step spring's transitions.
  const bool animate = shownStep_.has_value() && *shownStep_ != model_->currentStep();
  // Has to be read before shownStep_ is overwritten, since it describes the step being left.
  const bool wasAccount =
      shownStep_ && onboardingStepOrPerms(*shownStep_) == OnboardingStep::account;
  shownStep_ = model_->currentStep();
  const OnboardingStep step = model_->step();
  error_->setText(QString::fromStdString(model_->errorMessage()));
  error_->setVisible(!model_->errorMessage().empty());

  const bool account = step == OnboardingStep::account;
  // Created on the first visit and then reused, so returning to this step finds the same screen,
  // unlike the pages, which are made anew.
  if (account && !signup_) {
    // Stays empty outside a replay, so the screen is handed no way to exit.
    std::function<void()> onExitReplay;
    if (model_->isReplay())
      onExitReplay = [this] { model_->exitReplay(); };
    signup_ = new OnboardingSignupScreen(
        account_, [this] { model_->jumpToStep(static_cast<int>(OnboardingStep::streak)); },
        onExitReplay, panel_);
  }
  // signup_ cannot be null here: one of the two steps is the account step, so the screen was
  // either created just above or on the earlier visit. This runs before the visibility is
  // switched, while the leaving widget is still showing.
  if (animate && account != wasAccount) // the sign-up screen and the row cross-fade
    transition(account ? row_ : static_cast<QWidget*>(signup_),
               account ? static_cast<QWidget*>(signup_) : row_, 1);
  if (signup_) {
    signup_->setVisible(account);
    if (account) {
      signup_->raise();
      signup_->setFocus();
    }
  }
  row_->setVisible(!account);

  // Inside the panel's row, each change fades: the title by its text (growing from 0.9 at its
  // leading edge), the Back button as it comes and goes.
  const bool fades = animate && !account && !wasAccount;
  const std::string name = account_->cleanFirstName();
  const HotkeyNames keys(env_.settings);
  const auto title = QString::fromStdString(OnboardingStepTexts::title(step, name, keys));
  const bool newTitle = fades && title != title_->text();
  // One label plays both parts: it leaves with its old text and enters with the new one, so
  // setText() must stay between the two calls. Steps that share a title leave it standing still.
  if (newTitle)
    transition(title_, nullptr, titleScaleFrom);
  title_->setText(title);
  if (newTitle)
    transition(nullptr, title_, titleScaleFrom);
  setSubtitle(QString::fromStdString(OnboardingStepTexts::subtitle(step, keys)));
  const bool backShown = model_->currentStep() > 0;
  // isVisibleTo() ignores whether the window itself is on screen. Going from step 0 to 1 fades the
  // button in, and from 1 to 0 fades it out.
  if (fades && backShown != back_->isVisibleTo(this))
    transition(backShown ? nullptr : static_cast<QWidget*>(back_),
               backShown ? static_cast<QWidget*>(back_) : nullptr, 1);
  back_->setVisible(backShown);

  if (fades && stage_) // each step's scene fades out, and the next one in, fresh
    transition(stage_, nullptr, 1);
  // deleteLater() keeps the old widgets alive until control is back in the event loop. Hiding them
  // now makes the layout skip them, so they take no room beside their successors, and clearing the
  // pointers keeps placeStage() and modelChanged() away from them.
  for (QPointer<QWidget>* old : {&stage_, &compactStage_, &page_})
    if (*old) {
      (*old)->hide();
      (*old)->deleteLater();
      *old = nullptr;
    }
  // These two name the page just given up, so they are cleared with it; makePage() sets them again
  // where they apply.
  permsPage_ = nullptr;
  streakPage_ = nullptr;
  // The sign-up screen fills the panel, so no scene or page is made, but it still needs its
  // geometry.
  if (account) {
    layoutPanel();
    return;
  }
  // In the wide layout the scene lives in the left column and is placed by hand in placeStage().
  // In the compact layout it goes into the body above the page at a fixed height, and the perms
  // step has none.
  if (!geometry_.compactLayout) {
    stage_ = makeScene(step);
    stage_->setParent(stageColumn_);
    // setParent() hides a widget, so it has to be shown explicitly.
    stage_->show();
    if (fades)
      transition(nullptr, stage_, 1);
  } else if (step != OnboardingStep::perms) {
    compactStage_ = makeScene(step);
    compactStage_->setFixedHeight(int(geometry_.compactStageHeight()));
    body_->addWidget(compactStage_);
  }
  page_ = makePage(step);
  body_->addWidget(page_);
  layoutPanel();
}

// Either side may be null for a one-sided change. Both sides use the same spring and clock, so a
// cross-fade runs in step.
void OnboardingContainerView::transition(QWidget* leaving, QWidget* entering, double scale) {
  const auto spring = OnboardingTransitionEffect::stepSpring();
  if (leaving)
    OnboardingTransitionEffect::leave(leaving, env_.clock, spring, scale);
  if (entering)
    OnboardingTransitionEffect::enter(entering, env_.clock, spring, scale);
}

void OnboardingContainerView::setSubtitle(const QString& text) {
  // Line spacing 3: three points added between the lines.
  subtitle_->setText(QString("<div style=\"line-height: 3px; -qt-line-height-type: "
                             "line-distance;\">%1</div>")
                         .arg(text.toHtmlEscaped()));
}

namespace {

// A dictation scene whose keycaps name the keys in the container's settings.
QWidget* keyedScene(OnbDictationScene* scene, const SettingsStore& settings) {
  scene->setKeySettings(settings);
  return scene;
}

} // namespace

// Returns a new scene without a parent; showStep() hands it to the stage column or the body
// layout, which then owns it. The scenes take the current settings, name and geometry on creation,
// so a change in the geometry they use needs a rebuild.
QWidget* OnboardingContainerView::makeScene(OnboardingStep step) {
  QWidget* scene = nullptr;
  switch (step) {
  case OnboardingStep::perms:
    scene = new OrvindleWaveBars(geometry_.waveBarsHeight(), OnboardingColors::accent());
    break;
  case OnboardingStep::placement:
    scene = new PlacementDemoStage(env_.settings, env_.clock, env_.main);
    break;
  case OnboardingStep::dictate:
    scene = keyedScene(new OnboardingFnFnScene(env_.clock, env_.main), env_.settings);
    break;
  case OnboardingStep::app:
    scene = keyedScene(
        new OnboardingCmdFnScene(OnboardingContainerModel::displayName(account_->cleanFirstName()),
                                 env_.clock, env_.main),
        env_.settings);
    break;
  case OnboardingStep::style:
    scene = new OnboardingIntelligenceLeftScene(
        model_->styleChoices(), OnboardingContainerModel::displayName(account_->cleanFirstName()),
        env_.clock);
    break;
  case OnboardingStep::meeting:
    scene = new OnboardingMeetingScene(model_->meetingMode(), env_.clock);
    static_cast<OnboardingMeetingScene*>(scene)->setKeySettings(env_.settings);
    break;
  case OnboardingStep::after:
    scene = new OnboardingMeetingAfterScene(env_.clock);
    break;
  case OnboardingStep::speed:
    scene = new OnboardingStageCard(QSizeF(488, 258), new SpeedRaceStageView(162, 40, env_.clock));
    break;
  case OnboardingStep::streak:
    scene = new OnboardingStageCard(QSizeF(488, 284), new StreakStageView(env_.clock));
    break;
  default: // the account step shows the sign-up screen in place of the row
    scene = new OnboardingPlaceholder(0);
    break;
  }
  // Scene and page names share the step's name and differ in the prefix, so a lookup by object
  // name can tell them apart.
  scene->setObjectName(QString("stage.") + QString::fromUtf8(onboardingStepName(step).data()));
  return scene;
}

// Besides returning the page, this records the perms and streak pages, the two that modelChanged()
// refreshes by hand. The meeting page is given a getter, a setter and the changed signal instead,
// so it can follow the mode itself.
QWidget* OnboardingContainerView::makePage(OnboardingStep step) {
  QWidget* page = nullptr;
  if (step == OnboardingStep::perms)
    page = permsPage_ = new OnboardingPermsPage(*model_);
  else if (step == OnboardingStep::placement)
    page = new DictationPlacementChoiceCards(env_.settings);
  else if (step == OnboardingStep::dictate)
    page = OnboardingTryItPages::dictatePage(HotkeyNames(env_.settings));
  else if (step == OnboardingStep::app)
    page = OnboardingTryItPages::appPage(HotkeyNames(env_.settings));
  else if (step == OnboardingStep::style)
    page = new OnboardingIntelligenceColumn(model_->styleChoices(), env_.clock);
  else if (step == OnboardingStep::meeting)
    page = OnboardingMeetingPages::meetingPage(
        {[this] { return model_->meetingMode(); },
         [this](OnboardingMeetingMode mode) { model_->setMeetingMode(mode); }, &model_->changed},
        HotkeyNames(env_.settings));
  else if (step == OnboardingStep::after)
    page = OnboardingMeetingPages::afterPage();
  else if (step == OnboardingStep::speed)
    page = new OnboardingSpeedPage;
  else if (step == OnboardingStep::streak)
    page = streakPage_ = new OnboardingStreakPage(*model_);
  else
    page = new OnboardingPlaceholder(120);
  page->setObjectName(QString("page.") + QString::fromUtf8(onboardingStepName(step).data()));
  return page;
}

void OnboardingContainerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const OnboardingGeometry next = OnboardingGeometry::forWindow(width(), height());
  // Only these three values shape how a scene is built or where it goes. For other size changes
  // the existing scene is just moved and resized, so its animation carries on.
  const bool rebuild = next.compactLayout != geometry_.compactLayout ||
                       next.waveBarsHeight() != geometry_.waveBarsHeight() ||
                       next.compactStageHeight() != geometry_.compactStageHeight();
  // Stored before the calls below, because both read geometry_.
  geometry_ = next;
  if (rebuild)
    showStep();
  else
    layoutPanel();
}

// Centres the panel and places whatever no layout manages: the row, the sign-up screen, the stage,
// the border and the exit button. A 1200 wide window with a 1000 wide panel puts its left edge at
// 100.
void OnboardingContainerView::layoutPanel() {
  const QRect panelFrame(int(std::lround((width() - geometry_.panelWidth) / 2)),
                         int(std::lround((height() - geometry_.panelHeight) / 2)),
                         int(geometry_.panelWidth), int(geometry_.panelHeight));
  panel_->setGeometry(panelFrame);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, panelFrame.width(), panelFrame.height()), containerPanelRadius,
                       containerPanelRadius);
  // Cuts the children to the rounded corners. A mask works in whole pixels, and the smoothed
  // border lies over its stepped edge.
  panel_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
  border_->setGeometry(panelFrame);
  border_->raise();
  row_->setGeometry(0, 0, panelFrame.width(), panelFrame.height());
  // A hidden column takes no room in the row, so the card then gets the full width.
  stageColumn_->setVisible(geometry_.stageWidth > 0);
  stageColumn_->setFixedWidth(int(geometry_.stageWidth));
  if (signup_)
    signup_->setGeometry(0, 0, panelFrame.width(), panelFrame.height());
  const int padding = int(geometry_.contentVerticalPadding());
  // This is the layout around the centred column, so the padding scrolls with the content.
  scroll_->widget()->layout()->setContentsMargins(40, padding, 40, padding);
  placeStage();
  if (exit_) {
    // Measured from the window's top right corner, not the panel's. Raising it after the border
    // keeps it on top and clickable.
    exit_->move(width() - 32 - exit_->width(), 32);
    exit_->raise();
  }
  // The shadow is painted by this view from the panel's position, so it must be redrawn when the
  // panel moves.
  update();
}

void OnboardingContainerView::placeStage() {
  // Null in the compact layout, where the body layout places the scene, and on the account step.
  if (!stage_)
    return;
  const QSize column(int(geometry_.stageWidth), int(geometry_.panelHeight));
  // The wave bars keep their preferred size and are centred instead of being stretched.
  if (auto* bars = qobject_cast<OrvindleWaveBars*>(stage_.data())) {
    const QSize size = bars->sizeHint();
    bars->setGeometry((column.width() - size.width()) / 2, (column.height() - size.height()) / 2,
                      size.width(), size.height());
    return;
  }
  // A margin of 28 on every side takes 56 off each dimension: a 500 wide column leaves 444. The
  // lower bound of 0 covers a column narrower than its margins.
  stage_->setGeometry(28, 28, std::max(column.width() - 56, 0), std::max(column.height() - 56, 0));
}

void OnboardingContainerView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), OnboardingColors::background());
  // The panel's shadow: black at 65 %, radius 28, 12 below.
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = QRectF(panel_->geometry()).translated(0, 12);
  painter.setPen(Qt::NoPen);
  constexpr int layers = 7;
  // Imitates a blur with seven stacked rounded rectangles, spread 28, 24 and so on down to 4. Each
  // adds a seventh of the opacity, so the outermost band gets one layer and the shade deepens
  // towards the panel. The radius grows with the spread to keep the corners concentric.
  for (int i = layers; i >= 1; --i) {
    const double spread = 28.0 * i / layers;
    painter.setBrush(QColor::fromRgbF(0, 0, 0, float(0.65 / layers)));
    painter.drawRoundedRect(panel.adjusted(-spread, -spread, spread, spread),
                            containerPanelRadius + spread, containerPanelRadius + spread);
  }
}

} // namespace orv
