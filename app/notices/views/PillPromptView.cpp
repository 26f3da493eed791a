/*
 * Shows the prompt for a verification code as child widgets over a painted card: the code boxes
 * and buttons are widgets, while the sticker, texts and messages are drawn in paintEvent. The
 * controller's model holds the state. Typing writes into it and notifies; a notification runs
 * refresh(), which restyles, enables and places the children and asks for a repaint. A flag marks
 * the view's own writes, so that the code input is not refreshed from inside its own change. The
 * controller must outlive the view, whose destructor still disconnects from the model.
 */
#include "app/notices/views/PillPromptView.h"

#include "app/account/views/VerificationCodeInput.h"
#include "app/dictation/take/views/Palette.h"
#include "app/notices/views/NoticeCardDrawing.h"
#include "app/notices/views/NoticeCardEntrance.h"
#include "app/notices/views/NoticePalette.h"
#include "app/notices/views/PromptButton.h"
#include "app/onboarding/flow/views/StickerIcon.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace orv {
namespace {

constexpr double promptLeft = 36;    // card x + 16
constexpr double promptTop = 32;     // card y + 12
constexpr double promptWidth = 428;  // card width - 32
constexpr double promptCodeTop = 94; // below the header and 12 apart
// The hint starts at 94 + 56 + 6 = 156 and is 15 high, so it ends at 171; 12 more gives 183. A
// change to the hint's place in paintEvent has to be carried over here.
constexpr double promptRowTop = 183; // below the hint and 12 apart

QString promptText(const std::string& s) {
  return QString::fromStdString(s);
}

// The detail line's two lines beside the sticker, under the title.
QRectF promptDetailBox() {
  const double top = promptTop + QFontMetricsF(Palette::font(15, QFont::DemiBold)).height() + 2;
  // Runs from 76 to 432, which leaves 12 free before the close button at 444. The height of 34 is
  // also the limit that detailFits() measures against.
  return {promptLeft + 28 + 12, top, promptWidth - 40 - 32, 34};
}

QFont promptDetailFont() {
  return Palette::font(11, QFont::Normal);
}

// Shared by the drawing and messageFits(), so that what is measured is what is drawn.
QFont promptMessageFont() {
  return Palette::font(10, QFont::Normal);
}

} // namespace

PillPromptView::PillPromptView(PillPromptController& controller, Executor& main, Clock& clock,
                               std::function<bool()> reduceMotion, QWidget* parent)
    : QWidget(parent), controller_(controller), clock_(clock),
      reduceMotion_(std::move(reduceMotion)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(500, 246);
  PillPromptModel& model = controller_.model();
  ValueBinding<std::vector<QString>> digits{[&model] {
                                              std::vector<QString> all;
                                              for (const auto& d : model.digits)
                                                all.push_back(QString::fromStdString(d));
                                              return all;
                                            },
                                            [this, &model](std::vector<QString> all) {
                                              // Stops at the shorter of the two lists, so a write
                                              // never goes past the model's digits.
                                              for (size_t i = 0;
                                                   i < all.size() && i < model.digits.size(); ++i)
                                                model.digits[i] = all[i].toStdString();
                                              // The notification comes back into this view's
                                              // refresh(), which skips the code input while the
                                              // flag is up; the input already has the value it is
                                              // just writing.
                                              writing_ = true;
                                              model.changed.notify();
                                              writing_ = false;
                                            }};
  ValueBinding<std::optional<int>> focused{[&model] { return model.focusedIndex; },
                                           [this, &model](std::optional<int> index) {
                                             model.focusedIndex = index;
                                             writing_ = true;
                                             model.changed.notify();
                                             writing_ = false;
                                           }};
  code_ = new VerificationCodeInput(digits, focused, main, this);
  code_->setGeometry(int(promptLeft), int(promptCodeTop), code_->sizeHint().width(),
                     code_->sizeHint().height());

  close_ = new QPushButton(QString::fromUtf8("\u2715"), this);
  close_->setAccessibleName("Dismiss");
  close_->setFlat(true);
  close_->setCursor(Qt::PointingHandCursor);
  close_->setGeometry(int(promptLeft + promptWidth - 20), int(promptTop), 20, 20);
  connect(close_, &QPushButton::clicked, this, [this] { controller_.handleClose(); });

  resend_ = new PromptButton("Resend code", clock_, this);
  resend_->setFlat(true);
  connect(resend_, &QPushButton::clicked, this, [this] { controller_.resendCode(); });

  verify_ = new PromptButton("Verify", clock_, this);
  connect(verify_, &QPushButton::clicked, this, [this] { controller_.submitCode(); });

  entrance_ = new NoticeCardEntrance(*this);
  // Connected only after all children exist, because refresh() uses every one of them without a
  // null check. The direct call after it shows the state the model already has.
  connection_ = model.changed.connect([this] { refresh(); });
  refresh();
}

QPushButton* PillPromptView::verifyButton() const {
  return verify_;
}

QPushButton* PillPromptView::resendButton() const {
  return resend_;
}

PillPromptView::~PillPromptView() {
  // The handler captures this view, so a change of the model after its end would call into a
  // destroyed object.
  controller_.model().changed.disconnect(connection_);
}

void PillPromptView::styleButtons(bool dark) {
  const bool full = controller_.model().hasFullCode();
  // While verifying, the spinner takes 16 + 6 points before the title.
  const QString padding =
      controller_.model().isWorking ? "padding:6px 16px 6px 38px;" : "padding:6px 16px;";
  const QString accent = NoticePalette::accent.resolved(dark).name();
  const QString dim = NoticePalette::dimGrey.resolved(dark).name();
  close_->setStyleSheet(QString("QPushButton{border:none;color:%1;font-weight:bold;"
                                "font-size:10px;padding:5px;}")
                            .arg(dim));
  const bool resending = controller_.model().isResending;
  resend_->setStyleSheet(QString("QPushButton{border:none;color:%1;font-size:11px;"
                                 "font-weight:500;text-align:left;padding-left:%2px;}")
                             .arg(accent)
                             .arg(resending ? PromptButton::spinnerRoom : 0));
  // The padding text ends in a semicolon, which is why the next property can follow its
  // placeholder directly. In the other branch the hairline is written with its alpha, as the plain
  // colour name would drop it and draw a solid border.
  if (full)
    verify_->setStyleSheet(QString("QPushButton{background:%1;color:%2;border:none;"
                                   "border-radius:6px;%3font-size:11px;font-weight:500;}")
                               .arg(accent, NoticePalette::buttonText.name(), padding));
  else
    verify_->setStyleSheet(
        QString("QPushButton{background:%1;color:%2;border:0.5px solid %3;border-radius:6px;"
                "%4font-size:11px;font-weight:500;}")
            .arg(NoticePalette::controlFill.resolved(dark).name(), dim,
                 NoticePalette::hairline.resolved(dark).name(QColor::HexArgb), padding));
}

void PillPromptView::refresh() {
  const PillPromptModel& model = controller_.model();
  const bool hasPrompt = model.prompt.has_value();
  // The entrance plays only on the step from no prompt to a prompt. Later notifications, such as
  // one for each typed digit, find hadPrompt_ set and do not start it again; losing the prompt
  // resets it for the next time.
  if (hasPrompt && !hadPrompt_)
    entrance_->start(reduceMotion_ && reduceMotion_());
  else if (!hasPrompt)
    entrance_->reset();
  hadPrompt_ = hasPrompt;
  for (QWidget* w : std::initializer_list<QWidget*>{code_, resend_, verify_})
    w->setVisible(hasPrompt);
  // The test of hasPrompt has to come first, since it keeps an empty prompt from being
  // dereferenced.
  close_->setVisible(hasPrompt && PillPromptController::showsCloseButton(*model.prompt));
  // Runs before Verify is measured below, because its size hint depends on the style set here.
  styleButtons(Palette::isDark(*this));
  resend_->setEnabled(!model.isResending);
  verify_->setEnabled(model.hasFullCode() && !model.isWorking);
  resend_->setBusy(model.isResending, NoticePalette::accent.resolved(Palette::isDark(*this)), 0);
  verify_->setBusy(model.isWorking, NoticePalette::buttonText, 16);
  // The style sheet's padding and border come on top of the text.
  const QSize verifySize(std::max(verify_->sizeHint().width(), 66), 26);
  // The right edge stays at 464 and the button grows to the left: at the least width of 66 it
  // starts at 398.
  verify_->setGeometry(int(promptLeft + promptWidth) - verifySize.width(), int(promptRowTop),
                       verifySize.width(), verifySize.height());
  resend_->setGeometry(int(promptLeft) + (model.isResending ? 21 : 0), int(promptRowTop), 100, 26);
  if (!writing_)
    code_->refresh();
  update();
}

void PillPromptView::focusCode() {
  code_->refresh();
}

void PillPromptView::paintEvent(QPaintEvent*) {
  const PillPromptModel& model = controller_.model();
  if (!model.prompt)
    return;
  const PillPrompt& prompt = *model.prompt;
  const bool dark = Palette::isDark(*this);
  const bool still = reduceMotion_ && reduceMotion_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Hanging from the notch it drops into place; at the bottom it rises.
  entrance_->apply(p, still, !model.hangsFromNotch);
  NoticeCardDrawing::drawCard(p, cardRect(), dark);

  StickerIcon::draw(p, Sticker::email, "envelope.badge", QRectF(promptLeft, promptTop, 28, 28));
  const QRectF detail = promptDetailBox();
  const QFont titleFont = Palette::font(15, QFont::DemiBold);
  const QFontMetricsF tm(titleFont);
  p.setFont(titleFont);
  p.setPen(NoticePalette::primaryText.resolved(dark));
  // The title takes its left edge and width from the detail box, so the two line up and both keep
  // clear of the close button.
  p.drawText(QRectF(detail.left(), promptTop, detail.width(), tm.height()), Qt::AlignLeft,
             promptText(PillPromptController::title(prompt)));
  p.setFont(promptDetailFont());
  p.setPen(NoticePalette::dimGrey.resolved(dark));
  // The line depends on the current time and is worked out at each paint, so it moves on only when
  // something causes a repaint.
  p.drawText(
      detail, Qt::AlignLeft | Qt::TextWordWrap,
      promptText(PillPromptController::detailLine(prompt, controller_.now(), model.codePlace)));

  // The hint keeps its room once all six digits are in.
  if (!model.hasFullCode()) {
    // The pen is still the grey set for the detail line.
    p.setFont(Palette::font(10, QFont::Normal));
    p.drawText(QRectF(promptLeft, promptCodeTop + 56 + 6, promptWidth, 15), Qt::AlignLeft,
               PillPromptController::codeHint);
  }
  const QRectF row = messageRow();
  if (!model.errorMessage.empty() || !model.successMessage.empty()) {
    // An error wins where both messages are set.
    const bool error = !model.errorMessage.empty();
    p.setFont(promptMessageFont());
    p.setPen(error ? NoticePalette::errorText : NoticePalette::accent.resolved(dark));
    p.drawText(row, Qt::AlignRight | Qt::AlignVCenter,
               QFontMetricsF(promptMessageFont())
                   .elidedText(promptText(error ? model.errorMessage : model.successMessage),
                               Qt::ElideRight, row.width()));
  }
}

QRectF PillPromptView::messageRow() const {
  // Lies between Resend code and Verify and shrinks when Verify widens: with Verify at 398 it is
  // 398 - 12 - 36 - 110 = 240 wide. It reads the button's present place, so it is right only after
  // refresh() has set that.
  return {promptLeft + 110, promptRowTop, verify_->x() - 12 - promptLeft - 110, 26};
}

bool PillPromptView::detailFits(const std::string& text) {
  const QRectF box = promptDetailBox();
  // The height of 1000 is just room to wrap into; the text's real height is then compared with the
  // box.
  const QRectF needed = QFontMetricsF(promptDetailFont())
                            .boundingRect(QRectF(0, 0, box.width(), 1000),
                                          Qt::AlignLeft | Qt::TextWordWrap, promptText(text));
  return needed.height() <= box.height();
}

bool PillPromptView::messageFits(const std::string& text) const {
  // Where this is false, paintEvent cuts the message with an ellipsis.
  return QFontMetricsF(promptMessageFont()).horizontalAdvance(promptText(text)) <=
         messageRow().width();
}

void PillPromptView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    event->accept();
    // The key does not go through the button, so its enabled state is checked here; otherwise
    // Return could submit an incomplete code or submit again while one is being verified. The key
    // counts as handled either way and does not travel on to a parent.
    if (verify_->isEnabled())
      controller_.submitCode();
    return;
  case Qt::Key_Escape:
    event->accept();
    controller_.handleClose();
    return;
  default:
    QWidget::keyPressEvent(event);
  }
}

} // namespace orv
