/*
 * Builds and animates the style step's stage: a hand-placed column of labels, a speech bubble and
 * a result, with the shadows painted by the stage itself. The choices' changed signal calls
 * refresh(), which compares identity strings, swaps the widgets whose identity differs through
 * replace() and has placeStack() aim the column at its new rectangle. While the column is on its
 * way, the shared frame ticker calls applyStack(), which reads the spring at the clock's time. The
 * small classes in the unnamed namespace are handed what they show and never read the choices.
 */
#include "app/onboarding/scenes/views/OnboardingIntelligenceLeftScene.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/DecorationAccessibility.h"
#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"
#include "app/onboarding/flow/views/OnboardingTransitionEffect.h"
#include "app/onboarding/mockups/views/AppScreenPlayer.h"
#include "app/onboarding/scenes/views/StyleAppTile.h"
#include "app/onboarding/scenes/views/StyleStepColors.h"
#include "platform/screens/ReduceMotion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// A symbol drawn at a fixed size, for the rows of the stage.
class SceneSymbol final : public QWidget {
public:
  SceneSymbol(const char* name, double points, QFont::Weight weight, QColor color)
      : name_(name), points_(points), weight_(weight), color_(color) {
    setFixedSize(int(points + 4), int(points + 4));
    DecorationAccessibility::hide(this); // the texts beside it say it all
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    SymbolGlyph::draw(painter, name_, QRectF(rect()), points_, weight_, color_);
  }

private:
  // Kept as a bare pointer, so the name must outlive the widget; both callers pass string
  // literals.
  const char* name_;
  double points_;
  QFont::Weight weight_;
  QColor color_;
};

// The transcript's rounded bubble with its inner hairline.
class SceneBubble final : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 22, 22);
    painter.fillPath(shape, StyleStepColors::bubbleFill());
    painter.setPen(QPen(StyleStepColors::hairline(), 1));
    // The pen is centred on its path, so the outline runs half a unit inside the edge, with radius
    // 21.5 for 22; on the edge its outer half would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 21.5, 21.5);
  }
};

// The Slack sender's square with the initial.
class SceneAvatar final : public QWidget {
public:
  explicit SceneAvatar(QString initial) : initial_(std::move(initial)) {
    setFixedSize(32, 32);
    setAccessibleName(initial_);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(shape, QColor::fromRgbF(0.91f, 0.57f, 0.18f));
    painter.setFont(Palette::font(13, QFont::Bold));
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, initial_);
  }

private:
  QString initial_;
};

// Slack's and Notes' small window: traffic lights, the tile and title centred in a grey bar,
// over the body; clipped to radius 11 with an inner hairline.
class SceneMockWindow final : public QWidget {
public:
  // Takes over `body` through the layout, which makes it a child of this window, and keeps a
  // pointer to it for its colour; the body must carry its fill in its palette, as sceneBody() sets
  // it.
  SceneMockWindow(OnboardingStyleApp app, const std::string& title, QWidget* body) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setFixedHeight(28);
    auto* row = new QHBoxLayout(bar);
    // The left margin leaves room for the painted lights: 12 to the edge, three circles of 10 and
    // two gaps of 7 make 56, which is where the last circle ends in paintEvent().
    row->setContentsMargins(12 + 3 * 10 + 2 * 7, 0, 12, 0);
    row->setSpacing(7);
    row->addStretch(1);
    row->addWidget(new StyleAppTile(app, 16));
    auto* name =
        OnboardingPageKit::text(QString::fromStdString(title), Palette::font(12, QFont::DemiBold),
                                OnboardingColors::white(0.8));
    name->setWordWrap(false);
    name->setObjectName("windowTitle");
    row->addWidget(name);
    row->addStretch(1);
    row->addSpacing(46);
    column->addWidget(bar);
    column->addWidget(body, 1);
    body_ = body;
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 11, 11);
    painter.setClipPath(shape);
    painter.fillRect(rect(), body_->palette().color(QPalette::Window));
    painter.fillRect(QRectF(0, 0, width(), 28), QColor::fromRgbF(0.17f, 0.17f, 0.17f));
    const QColor lights[] = {QColor::fromRgbF(1, 0.37f, 0.34f), QColor::fromRgbF(1, 0.74f, 0.18f),
                             QColor::fromRgbF(0.16f, 0.79f, 0.25f)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
      painter.setBrush(lights[i]);
      painter.drawEllipse(QRectF(12 + i * 17, 9, 10, 10));
    }
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(StyleStepColors::hairline(), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10.5, 10.5);
  }

private:
  QWidget* body_;
};

// The fill is stored in the palette only; the widget does not paint it, SceneMockWindow reads it
// back when it paints.
QWidget* sceneBody(const QColor& fill) {
  auto* body = new QWidget;
  QPalette palette = body->palette();
  palette.setColor(QPalette::Window, fill);
  body->setPalette(palette);
  body->setMinimumHeight(150);
  return body;
}

QWidget* slackBody(const std::string& firstName, const std::string& text) {
  QWidget* body = sceneBody(QColor::fromRgbF(0.1f, 0.11f, 0.13f));
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(14, 14, 14, 14);
  row->setSpacing(10);
  const QString name = QString::fromStdString(firstName);
  row->addWidget(new SceneAvatar(name.left(1).toUpper()), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  auto* sender = OnboardingPageKit::text(name, Palette::font(13.5, QFont::Bold), Qt::white);
  sender->setObjectName("sender");
  sender->setWordWrap(false);
  header->addWidget(sender);
  header->addWidget(OnboardingPageKit::text("9:41 am", Palette::font(11, QFont::Normal),
                                            QColor::fromRgbF(0.6f, 0.6f, 0.6f)));
  header->addStretch(1);
  texts->addLayout(header);
  auto* message =
      OnboardingPageKit::text(QString::fromStdString(text), Palette::font(13.5, QFont::Normal),
                              QColor::fromRgbF(0.82f, 0.82f, 0.82f));
  message->setObjectName("resultText");
  texts->addWidget(message);
  texts->addStretch(1);
  row->addLayout(texts, 1);
  return body;
}

QWidget* notesBody(const std::string& text) {
  QWidget* body = sceneBody(QColor::fromRgbF(0.118f, 0.118f, 0.118f));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 16, 16, 16);
  // Kept unmarked for the accessible name, since the label itself holds markup. Escaping comes
  // before the newlines are turned into break tags; the other way round the tags would be escaped
  // too and show as text.
  const QString plain = QString::fromStdString(text);
  // Four points between the lines, as the notes application spaces them.
  auto* label = OnboardingPageKit::text(
      QString("<div style=\"line-height: 4px; -qt-line-height-type: line-distance;\">%1</div>")
          .arg(plain.toHtmlEscaped().replace("\n", "<br>")),
      Palette::font(13.5, QFont::Normal), QColor::fromRgbF(0.91f, 0.91f, 0.91f));
  label->setTextFormat(Qt::RichText);
  label->setAccessibleName(plain);
  label->setObjectName("resultText");
  column->addWidget(label);
  column->addStretch(1);
  return body;
}

// A soft shadow under `frame`: layers of black adding up to `alpha`, spread over `blur`.
void paintSceneShadow(QPainter& painter, const QRectF& frame, double radius, double alpha,
                      double blur, double dy) {
  constexpr int layers = 6;
  painter.setPen(Qt::NoPen);
  for (int i = layers; i >= 1; --i) {
    // The largest layer comes first. For a blur of 15 the spread falls from 7.5 at i = 6 to 1.25
    // at i = 1, so the layers overlap under the frame and thin out towards the edge; each has a
    // sixth of `alpha`.
    const double spread = blur * i / layers * 0.5;
    painter.setBrush(QColor::fromRgbF(0, 0, 0, float(alpha / layers)));
    painter.drawRoundedRect(frame.translated(0, dy).adjusted(-spread, -spread, spread, spread),
                            radius + spread, radius + spread);
  }
}

} // namespace

// The label and the preset line go in first; refresh() then adds the bubble and the result around
// the latter, so it can't run before column_ and presetLine_ are set. `choices` and `clock` are
// kept by reference and must outlive the scene.
OnboardingIntelligenceLeftScene::OnboardingIntelligenceLeftScene(OnboardingStyleChoices& choices,
                                                                 std::string firstName,
                                                                 Clock& clock, QWidget* parent)
    : QWidget(parent), choices_(choices), firstName_(std::move(firstName)), clock_(clock) {
  setObjectName("OnboardingIntelligenceLeftScene");
  // The column is placed by hand, so that its moves can follow the layout spring.
  stack_ = new QWidget(this);
  stack_->setObjectName("styleStack");
  stack_->setMaximumWidth(int(maxStackWidth));
  stack_->installEventFilter(this);
  column_ = new QVBoxLayout(stack_);
  column_->setContentsMargins(30, 40, 30, 40);
  column_->setSpacing(14);

  QFont saidFont = Palette::font(11, QFont::Bold);
  saidFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  column_->addWidget(OnboardingPageKit::text("YOU SAID", saidFont, OnboardingColors::white(0.7)));

  auto* line = new QWidget;
  auto* lineRow = new QHBoxLayout(line);
  lineRow->setContentsMargins(18, 2, 0, 2);
  lineRow->setSpacing(10);
  lineRow->addWidget(new SceneSymbol("arrow.down", 13, QFont::Bold, OnboardingColors::accent()));
  presetLine_ =
      OnboardingPageKit::text({}, Palette::font(12, QFont::Bold), OnboardingColors::accent());
  presetLine_->setObjectName("presetLine");
  lineRow->addWidget(presetLine_, 1);
  column_->addWidget(line);
  refresh();
  connection_ = choices_.changed.connect([this] { refresh(); });
  // Frames run until the column stands at its target (the last one may come after the spring
  // has settled).
  FrameTicker::shared().add(
      this, [this] { return isLayoutMoving() || stack_->geometry() != stackTo_; },
      [this] { applyStack(); });
}

// Both callbacks capture `this`, so they are taken back before the members they use are destroyed.
OnboardingIntelligenceLeftScene::~OnboardingIntelligenceLeftScene() {
  FrameTicker::shared().remove(this);
  choices_.changed.disconnect(connection_);
}

// The height is asked for at the chosen width, since wrapped texts grow as the column narrows. In
// a stage of 700 by 600 a column 400 high gets x 90, y 100 and width 520; one higher than the
// stage starts at y 0, so its top stays in view.
QRect OnboardingIntelligenceLeftScene::stackTarget() const {
  const int w = std::min(width(), int(maxStackWidth));
  const int h =
      stack_->hasHeightForWidth() ? stack_->heightForWidth(w) : stack_->sizeHint().height();
  return QRect((width() - w) / 2, std::max(0, (height() - h) / 2), w, h);
}

bool OnboardingIntelligenceLeftScene::isLayoutMoving() const {
  return !stackProgress_.isSettled(clock_.now());
}

// `animate` asks for the spring, but a spring already running is kept even without it: the layout
// request that follows a swap arrives with false and must not make the column jump. A hidden
// scene, an empty starting rectangle or reduce motion places the column at once.
void OnboardingIntelligenceLeftScene::placeStack(bool animate) {
  const QRect target = stackTarget();
  // Leaving here lets a spring under way run on; without it, repeated layout requests for the same
  // target would start it again each time.
  if (target == stackTo_)
    return;
  // A new target while on the way keeps moving from where the column is.
  const bool moving = isLayoutMoving();
  stackFrom_ = stack_->geometry();
  stackTo_ = target;
  if ((animate || moving) && isVisible() && !stackFrom_.isEmpty() && !ReduceMotion::isOn()) {
    // Progress goes back to 0 because stackFrom_ is now the current place; the two must change
    // together or the column would leap.
    stackProgress_.set(0);
    stackProgress_.animate(1, layoutSpring(), clock_.now());
    FrameTicker::shared().wake();
  } else {
    stackProgress_.set(1);
  }
  applyStack();
}

// Mixes the old and new rectangles by the spring's progress, each number on its own: from y 100 to
// y 60, progress 0.5 gives 80. Progress is not clamped, so a value of 1.02 would carry the column
// past its target, to 59.
void OnboardingIntelligenceLeftScene::applyStack() {
  const double p = stackProgress_.value(clock_.now());
  auto mix = [p](int from, int to) { return int(std::lround(from + (to - from) * p)); };
  const QRect now(mix(stackFrom_.x(), stackTo_.x()), mix(stackFrom_.y(), stackTo_.y()),
                  mix(stackFrom_.width(), stackTo_.width()),
                  mix(stackFrom_.height(), stackTo_.height()));
  if (stack_->geometry() != now) {
    stack_->setGeometry(now);
    // The shadows are painted by the scene and follow the column's position, so the scene repaints
    // whenever the column moves.
    update();
  }
}

void OnboardingIntelligenceLeftScene::resizeEvent(QResizeEvent*) {
  placeStack(false); // a new size of the stage is followed at once
}

void OnboardingIntelligenceLeftScene::showEvent(QShowEvent*) {
  placeStack(false);
}

bool OnboardingIntelligenceLeftScene::eventFilter(QObject* watched, QEvent* event) {
  // The column's content asks for another size (a new result, wrapped texts settling).
  if (watched == stack_ && event->type() == QEvent::LayoutRequest)
    placeStack(false);
  // Passed on and not swallowed, as the column's own layout still needs the request.
  return QWidget::eventFilter(watched, event);
}

AppScreenPlayer* OnboardingIntelligenceLeftScene::player() const {
  return dynamic_cast<AppScreenPlayer*>(result_);
}

std::string OnboardingIntelligenceLeftScene::mockWindowTitle(OnboardingStyleApp app) {
  const char* conversation = app == OnboardingStyleApp::slack ? "#site-team" : "Deck ideas";
  return OnboardingStyleApps::title(app) + ": " + conversation;
}

// Works out from the identities what has to be swapped. A result's identity joins the raw values
// of application and preset, so a new application also renews the result, while a signal that
// alters neither leaves both widgets alone.
void OnboardingIntelligenceLeftScene::refresh() {
  const OnboardingStyleApp app = choices_.selectedApp();
  const OnboardingStylePreset preset = choices_.preset(app);
  // Read before bubbleId_ is set below: only the first run, from the constructor, finds it empty
  // and goes without animation.
  const bool animate = !bubbleId_.empty();
  const std::string bubbleId = "said-" + OnboardingStyleApps::rawValue(app);
  if (bubbleId != bubbleId_) {
    bubbleId_ = bubbleId;
    replace(bubble_, makeBubble(app), 1, animate); // after "YOU SAID"
  }
  presetLine_->setText(
      QString::fromStdString("Orvindle Intelligence · " + OnboardingStylePresets::title(preset)));
  const std::string resultId =
      OnboardingStyleApps::rawValue(app) + "-" + OnboardingStylePresets::rawValue(preset);
  if (resultId != resultId_) {
    resultId_ = resultId;
    replace(result_, makeResult(app, preset), 3, animate); // after the preset line
  }
  // A change of application or preset moves the column along the spring.
  placeStack(animate);
  // A swap can leave the column's rectangle as it was, and then applyStack() asks for no repaint;
  // the shadows still have to follow the new widgets.
  update();
}

// `slot` is bubble_ or result_ itself, null on the first call, so assigning it points the scene at
// the new widget. The layout makes `next` a child of the column's widget. The old widget is
// removed before the insertion, which keeps the fixed indices right.
void OnboardingIntelligenceLeftScene::replace(QWidget*& slot, QWidget* next, int index,
                                              bool animate) {
  const bool reduce = ReduceMotion::isOn();
  // The same numbers as layoutSpring(), which keeps the entrance in step with the column's move.
  const auto spring = TimingCurve::spring(0.42, 0.88);
  if (slot) {
    if (animate)
      OnboardingTransitionEffect::leave(slot, clock_, spring, 1);
    column_->removeWidget(slot);
    slot->hide();
    slot->deleteLater();
  }
  slot = next;
  column_->insertWidget(index, next);
  // Shown now rather than after the event (as the layout would): the column's new size counts
  // it from the start.
  if (!next->isVisible() && stack_->isVisible())
    next->show();
  // In from 8 points below, growing from 97 % about its centre; a plain fade with reduce motion.
  if (animate)
    OnboardingTransitionEffect::enterRising(next, clock_, spring, reduce ? 1 : 0.97,
                                            reduce ? 0 : entranceRise);
}

QWidget* OnboardingIntelligenceLeftScene::makeBubble(OnboardingStyleApp app) const {
  auto* bubble = new SceneBubble;
  bubble->setObjectName("saidBubble");
  auto* row = new QHBoxLayout(bubble);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(10);
  row->addWidget(new SceneSymbol("waveform", 14, QFont::DemiBold, OnboardingColors::accent()));
  auto* said =
      OnboardingPageKit::text(QString::fromStdString(OnboardingStyleApps::transcript(app)),
                              Palette::font(14, QFont::DemiBold), OnboardingColors::white(0.85));
  said->setObjectName("transcript");
  row->addWidget(said, 1);
  return bubble;
}

QWidget* OnboardingIntelligenceLeftScene::makeResult(OnboardingStyleApp app,
                                                     OnboardingStylePreset preset) {
  const std::string text = OnboardingStyleApps::styledText(app, preset, firstName_);
  QWidget* result = nullptr;
  if (app == OnboardingStyleApp::whatsApp || app == OnboardingStyleApp::gmail) {
    AppScreenPlayer::Take take;
    take.kind =
        app == OnboardingStyleApp::whatsApp ? AppScreenKind::whatsapp : AppScreenKind::gmail;
    take.text = text;
    take.startDelay = 0.3;
    // Not looped: another run comes from a new choice, which makes a new player.
    take.loop = false;
    take.autoSend = app == OnboardingStyleApp::whatsApp;
    take.chrome = true;
    result = new AppScreenPlayer(std::move(take), clock_);
    result->setFixedHeight(300);
    result->setAttribute(Qt::WA_TransparentForMouseEvents);
  } else {
    QWidget* body =
        app == OnboardingStyleApp::slack ? slackBody(firstName_, text) : notesBody(text);
    result = new SceneMockWindow(app, mockWindowTitle(app), body);
  }
  result->setObjectName("result");
  return result;
}

// Runs before the children paint, so the shadows lie under them. Their geometry is relative to the
// column and is moved by its position: a bubble at 30, 70 in a column at 90, 100 counts as 120,
// 170 before the downward shift. The radii 22 and 11 are those the bubble and the mock window draw
// with and must change with them.
void OnboardingIntelligenceLeftScene::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (bubble_ && bubble_->isVisible())
    paintSceneShadow(painter, QRectF(bubble_->geometry()).translated(stack_->pos()), 22, 0.4, 15,
                     8);
  if (result_ && result_->isVisible())
    paintSceneShadow(painter, QRectF(result_->geometry()).translated(stack_->pos()), 11, 0.55, 30,
                     24);
}

} // namespace orv
