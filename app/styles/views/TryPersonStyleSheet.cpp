/*
 * Rewrites a typed message in one person's style and shows the result with a line on how it went.
 * Edits are copied into input_, write() hands that to the environment's writer, and the draft
 * comes back through the main executor to finish(). The setters only change state; refresh() then
 * derives what the widgets show from it, so it has to follow each change.
 */
#include "app/styles/views/TryPersonStyleSheet.h"

#include "app/design/DesignColor.h"
#include "app/design/DesignFont.h"
#include "app/design/views/QtTokens.h"
#include "app/dictation/styler/StylingEngineName.h"
#include "app/styles/views/StyleSheetParts.h"
#include "base/Executor.h"
#include "base/SettingsStore.h"
#include "base/UnicodeText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>

namespace orv {

// A fallback wins over a timing: the reason is shown even if the draft has milliseconds. Without
// either there is no note. For example, 1234 ms gives "Written on this computer in 1.2s."
std::optional<std::string> TryPersonStyleSheet::noteFor(const OnDeviceStyler::Draft& draft) {
  if (draft.fellBackToRaw)
    return std::string(StylingEngineName::hasLocalModel(SettingsStore::standard())
                           ? "Your local model could not write this one"
                           : "No local model is set up") +
           ", so it would paste what you said. (" + draft.reason.value_or("unknown") + ")";
  if (!draft.modelMilliseconds)
    return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, "Written on this computer in %.1fs.",
                double(*draft.modelMilliseconds) / 1000.0);
  return std::string(text);
}

TryPersonStyleSheet::TryPersonStyleSheet(PersonStyle person, Environment environment,
                                         std::function<void()> onClose, QWidget* parent)
    : QDialog(parent), person_(std::move(person)), env_(std::move(environment)),
      onClose_(std::move(onClose)), self_(std::make_shared<TryPersonStyleSheet*>(this)) {
  setObjectName("tryPersonStyleSheet");
  auto* column = StyleSheetParts::column(this, 480, 12);
  column->addWidget(StyleSheetParts::title("Try the " + person_.name + " style", this));
  column->addWidget(StyleSheetParts::caption(
      "Type or dictate a message, to anyone. Nothing is sent anywhere.", this));
  editor_ = StyleSheetParts::editor(100, this);
  column->addWidget(editor_);

  progress_ = new QWidget(this);
  auto* progressLayout = new QHBoxLayout(progress_);
  progressLayout->setContentsMargins(0, 0, 0, 0);
  progressLayout->setSpacing(8);
  auto* spinner = new QProgressBar(progress_);
  // An empty range turns the bar into a busy indicator, as the rewrite reports no progress.
  spinner->setRange(0, 0);
  spinner->setFixedSize(40, 8);
  spinner->setTextVisible(false);
  progressLayout->addWidget(spinner);
  auto* writing =
      new QLabel(QString::fromStdString("Writing in the " + person_.name + " style"), progress_);
  writing->setFont(toQFont(DesignFont::caption));
  writing->setStyleSheet("color: " + toQColor(DesignColor::accent).name() + ";");
  progressLayout->addWidget(writing);
  progressLayout->addStretch(1);
  column->addWidget(progress_);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  QColor tint = toQColor(DesignColor::accent);
  tint.setAlphaF(0.06);
  scroll->setStyleSheet("QScrollArea { background: " + tint.name(QColor::HexArgb) +
                        "; border-radius: 6px; }");
  outputLabel_ = new QLabel(scroll);
  outputLabel_->setObjectName("tryOutput");
  outputLabel_->setFont(toQFont(DesignFont::body));
  outputLabel_->setStyleSheet("color: " + toQColor(DesignColor::ink).name() +
                              "; background: transparent; padding: 12px;");
  outputLabel_->setWordWrap(true);
  outputLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  outputLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll->setWidget(outputLabel_);
  scroll->setMaximumHeight(220);
  outputBox_ = scroll;
  column->addWidget(outputBox_);

  noteLabel_ = StyleSheetParts::footnote("", this);
  noteLabel_->setObjectName("tryNote");
  column->addWidget(noteLabel_);

  done_ = new QPushButton("Done");
  write_ = new QPushButton("Write it");
  column->addWidget(StyleSheetParts::buttonRow(done_, write_, this));
  // input_ follows the editor here only; setInput() relies on setPlainText() emitting this signal.
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    input_ = editor_->toPlainText().toStdString();
    refresh();
  });
  connect(done_, &QPushButton::clicked, this, [this] { reject(); });
  connect(write_, &QPushButton::clicked, this, [this] { write(); });
  // Needs all the widgets above to exist. It hides the progress, output and note rows and disables
  // "Write it" until there is text.
  refresh();
}

TryPersonStyleSheet::~TryPersonStyleSheet() {
  *self_ = nullptr;
}

void TryPersonStyleSheet::setInput(const std::string& text) {
  editor_->setPlainText(QString::fromStdString(text));
}

void TryPersonStyleSheet::write() {
  // The button is disabled under the same condition, but write() is public and can be called
  // without it.
  if (working_ || UnicodeText::trimmedWhitespaceAndNewlines(input_).empty())
    return;
  working_ = true;
  output_.reset();
  note_.reset();
  refresh();
  // Either function may be unset; the writer then gets no name or a null model.
  std::optional<std::string> firstName = env_.firstName ? env_.firstName() : std::nullopt;
  std::shared_ptr<OnDeviceStyleModel> model = env_.model ? env_.model() : nullptr;
  // The writer may answer on another thread and after the sheet is gone, so the callback holds a
  // weak handle and the executor, not `this`. The executor must outlive a pending rewrite.
  std::weak_ptr<TryPersonStyleSheet*> weak = self_;
  Executor* main = &env_.main;
  // The copies: the input exactly as entered when "Write it" was pressed.
  env_.write(input_, person_, firstName, env_.clock.now(), std::move(model),
             [weak, main](OnDeviceStyler::Draft draft) {
               // Widgets may only be touched on the main thread, so the handle is checked there,
               // right before use.
               main->post([weak, draft = std::move(draft)] {
                 auto self = weak.lock();
                 if (self && *self)
                   (*self)->finish(draft);
               });
             });
}

void TryPersonStyleSheet::finish(const OnDeviceStyler::Draft& draft) {
  working_ = false;
  output_ = draft.text;
  note_ = noteFor(draft);
  refresh();
}

void TryPersonStyleSheet::refresh() {
  write_->setEnabled(!working_ && !UnicodeText::trimmedWhitespaceAndNewlines(input_).empty());
  progress_->setVisible(working_);
  outputBox_->setVisible(output_.has_value());
  // The text goes in before the height is measured. A text 100 high at width 432 makes the box
  // 108; from 212 up it stays at 220.
  outputLabel_->setText(QString::fromStdString(output_.value_or("")));
  // As tall as the text, up to 220 points; longer texts scroll.
  outputBox_->setFixedHeight(std::min(220, outputLabel_->heightForWidth(480 - 48) + 8));
  noteLabel_->setVisible(note_.has_value());
  noteLabel_->setText(QString::fromStdString(note_.value_or("")));
}

// The base class is not called, so the dialog does not hide itself; without onClose_, Escape and
// "Done" do nothing.
void TryPersonStyleSheet::reject() {
  if (onClose_)
    onClose_();
}

} // namespace orv
