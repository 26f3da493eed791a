/*
 * Draws a page with two lists: exact corrections, which this view loads and saves in the settings,
 * and hint words, which belong to the dictionary service. refresh() rebuilds both from
 * corrections_ and the service's words, and it runs when the service reports a change, when
 * corrections were saved and when the add field opens. Typing only reaches refreshEditor(), which
 * updates buttons, error line and labels without touching the lists. Actions on words go to the
 * service and come back through its change signal; animateNext_, raised just around the call,
 * marks that redraw as the user's own. The input fields live outside the rebuilt parts, so text
 * being typed survives a redraw.
 */
#include "app/settings/views/CustomDictionaryView.h"
#include "app/settings/views/SoftButton.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/WidgetFade.h"
#include "app/dictation/transcription/CustomDictionaryService.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsView.h"
#include "base/Crypto.h"
#include "base/UnicodeText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace orv {
namespace {

// The alpha is written first, as style sheets expect: white at half opacity gives #80ffffff.
QString colour(const QWidget& w, const PaletteColor& c) {
  return c.resolved(Palette::isDark(w)).name(QColor::HexArgb);
}

// A rounded box of the card fill with a half-point hairline.
QString boxStyle(const QWidget& w, int radius) {
  // These are bare declarations without a selector. The cards wrap them in "#name { ... }" so that
  // the border and fill stay on the card and do not spread to the labels inside; the line edits
  // have no such children and take them directly.
  return QString("background: %1; border: 0.5px solid %2; border-radius: %3px;")
      .arg(colour(w, Palette::chipSurface), colour(w, Palette::hairline))
      .arg(radius);
}

QPushButton* plainButton(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// A button showing one symbol (and an optional text after it).
QPushButton* glyphButton(const std::string& symbol, double points, const PaletteColor& tint,
                         const std::string& text, double textPoints, QWidget* parent) {
  // The symbol and text are child widgets in a layout and the button's own text stays empty. Code
  // that wants to recolour or restyle them has to find the children, as refresh() and
  // refreshEditor() do.
  auto* b = new QPushButton(parent);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet("border: none; background: transparent;");
  auto* row = new QHBoxLayout(b);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(text.empty() ? 0 : 6);
  row->addWidget(new SettingsGlyph(symbol, points, tint, b));
  if (!text.empty()) {
    auto* label = SettingsView::textLabel(text, textPoints, QFont::Normal, tint, b);
    // Lets presses on the text land on the button underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
  }
  // A push button works out its size from its own text and icon, which are empty here, so without
  // this minimum it would not make room for the layout inside. Whoever changes the margins or
  // spacing later must set it again, as the "Add Word" button does.
  b->setMinimumSize(row->sizeHint());
  return b;
}

// Brings `widget` in (growing from no height while it fades up to `opacity`) or takes it out
// (shrinking and fading, then deleted), eased in and out over the page's motion time.
void ease(QWidget* widget, bool in, double opacity = 1) {
  // The full height is measured before any cap is set. At least 1 keeps the range from collapsing
  // when the widget reports no height.
  const int natural = std::max(1, widget->sizeHint().height());
  auto* effect = new QGraphicsOpacityEffect(widget);
  widget->setGraphicsEffect(effect);
  // As a child of the widget, the motion goes away with it if a redraw deletes the widget halfway
  // through.
  auto* motion = new QVariantAnimation(widget);
  motion->setObjectName("yourWordsMotion");
  motion->setDuration(CustomDictionaryView::motionMilliseconds);
  motion->setEasingCurve(WidgetFade::easeInOut());
  motion->setStartValue(in ? 0.0 : 1.0);
  motion->setEndValue(in ? 1.0 : 0.0);
  // One value drives both effects: halfway through, with a natural height of 48, the widget is
  // capped at 24 points and drawn at half of `opacity`. Only the maximum height is limited, so the
  // layout around it closes up or opens step by step.
  auto apply = [widget, effect, natural, opacity](const QVariant& value) {
    const double v = value.toDouble();
    effect->setOpacity(v * opacity);
    widget->setMaximumHeight(int(std::round(v * natural)));
  };
  QObject::connect(motion, &QVariantAnimation::valueChanged, widget, apply);
  // The start value is applied by hand before the motion runs, so a widget coming in is not
  // painted at full height first.
  apply(motion->startValue());
  QObject::connect(motion, &QAbstractAnimation::finished, widget, [widget, in, opacity] {
    if (!in) {
      widget->deleteLater();
      return;
    }
    // Lifts the cap, or the widget would stay fixed at the height measured at the start even if
    // its content later needed more.
    widget->setMaximumHeight(QWIDGETSIZE_MAX);
    // At full opacity the effect has no more to do and is removed, which also deletes it. That is
    // why the effect is looked up again here and the captured pointer is not used.
    if (opacity >= 1)
      widget->setGraphicsEffect(nullptr);
    else if (auto* held = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()))
      held->setOpacity(opacity);
  });
  // A widget on its way out is still on screen for the length of the motion, so it stops taking
  // clicks and keys at once. refresh() relies on this for leaving rows, whose trash button carries
  // no valid index.
  if (!in) {
    widget->setEnabled(false);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  motion->start(QAbstractAnimation::DeleteWhenStopped);
}

// A card of the page: the card fill, a half-point hairline and 10-point corners, holding a
// column without spacing.
std::pair<QWidget*, QVBoxLayout*> roundedCard(const QWidget& owner, QWidget* parent,
                                              const char* name) {
  // `name` serves as both the object name and the style sheet selector; the two must match or the
  // card is drawn without its look. The caller gets the column to fill and still has to place the
  // box in a layout.
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet(QString("#%1 {").arg(name) + boxStyle(owner, 10) + "}");
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return {box, column};
}

// The hairline between two rows of a card, 16 points in from the leading edge.
QFrame* rowDivider(const QWidget& owner, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setStyleSheet(
      QString("background: %1; margin-left: 16px;").arg(colour(owner, Palette::hairline)));
  return line;
}

// White space and line breaks alone count as nothing entered.
bool blank(const std::string& text) {
  return UnicodeText::trimmedWhitespaceAndNewlines(text).empty();
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& CustomDictionaryView::exampleHints() {
  static const std::vector<std::pair<std::string, std::string>> rows{
      {"Aroha", "a name"}, {"ASAP", "an abbreviation"}, {"Kubernetes", "a technical term"}};
  return rows;
}

// corrections_ is loaded through env_ because the parameter has already been moved from. Members
// are initialised in the order of their declaration, so env_ has to be declared before
// corrections_.
CustomDictionaryView::CustomDictionaryView(Environment environment, std::optional<BackLink> back,
                                           QWidget* parent)
    : QWidget(parent), env_(std::move(environment)), back_(std::move(back)),
      corrections_(PersonalCorrections::load(env_.settings)) {
  setObjectName("customDictionaryView");
  auto* column = SettingsView::pageColumn(this, 24);
  // The button needs both a link and a callback in it; the click handler then calls back_->go
  // without checking.
  if (back_ && back_->go) {
    auto* back = plainButton("\u2039  " + QString::fromStdString(back_->title), this);
    back->setObjectName("yourWordsBack");
    back->setFont(Palette::font(14, QFont::DemiBold));
    back->setStyleSheet(
        QString("color: %1; border: 1px solid %2; border-radius: 6px; padding: "
                "4px 12px;")
            .arg(colour(*this, Palette::textSecondary), colour(*this, Palette::hairline)));
    connect(back, &QPushButton::clicked, this, [this] { back_->go(); });
    column->addWidget(back, 0, Qt::AlignLeft);
  }
  auto* header = new QWidget(this);
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(0, 0, 0, 0);
  headerColumn->setSpacing(8);
  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->setSpacing(8);
  auto* symbol = new SettingsGlyph("textformat.abc", 20, Palette::accent, header);
  symbol->setObjectName("yourWordsSymbol");
  titleRow->addWidget(symbol, 0, Qt::AlignVCenter);
  titleRow->addWidget(
      SettingsView::textLabel("Your Words", 20, QFont::Bold, Palette::textPrimary, header), 0,
      Qt::AlignVCenter);
  titleRow->addStretch(1);
  headerColumn->addLayout(titleRow);
  auto* subtitle = SettingsView::textLabel(
      "Add names and terms as transcription hints, or save an exact spelling correction.", 14,
      QFont::Normal, Palette::textSecondary, header);
  subtitle->setWordWrap(true);
  headerColumn->addWidget(subtitle);
  column->addWidget(header);

  // Saved corrections.
  auto* corrections = new QWidget(this);
  auto* cc = new QVBoxLayout(corrections);
  cc->setContentsMargins(0, 0, 0, 0);
  cc->setSpacing(12);
  cc->addWidget(SettingsView::textLabel("Saved corrections", 14, QFont::DemiBold,
                                        Palette::textPrimary, corrections));
  auto* explain = SettingsView::textLabel(
      "Replace a misheard word or phrase with your exact spelling in future recordings. Saved on "
      "this computer.",
      11, QFont::Normal, Palette::textSecondary, corrections);
  explain->setWordWrap(true);
  cc->addWidget(explain);
  auto* list = new QWidget(corrections);
  // Holds only correction cards, because refresh() empties it from the first item to the last.
  correctionList_ = new QVBoxLayout(list);
  correctionList_->setContentsMargins(0, 0, 0, 0);
  correctionList_->setSpacing(12);
  cc->addWidget(list);
  auto* editor = new QWidget(corrections);
  auto* er = new QHBoxLayout(editor);
  er->setContentsMargins(0, 0, 0, 0);
  er->setSpacing(12);
  auto field = [&](const char* placeholder, const char* name) {
    auto* f = new QLineEdit(editor);
    f->setPlaceholderText(placeholder);
    f->setAccessibleName(name);
    f->setFont(Palette::font(14, QFont::Normal));
    f->setFixedHeight(36);
    f->setStyleSheet(boxStyle(*this, 6) + "padding: 0 12px;");
    // The handler touches buttons and labels that are created further down. That works because no
    // text is set in this constructor, so the first refreshEditor() comes from the refresh() at
    // its end.
    connect(f, &QLineEdit::textChanged, this, [this] { refreshEditor(); });
    return f;
  };
  source_ = field("Misheard, e.g. Tavis", "Misheard spelling");
  er->addWidget(source_, 1);
  er->addWidget(
      SettingsView::textLabel("\u2192", 14, QFont::Normal, Palette::textTertiary, editor));
  target_ = field("Use exactly, e.g. Sarah", "Correct spelling");
  er->addWidget(target_, 1);
  cc->addWidget(editor);
  auto* buttons = new QWidget(corrections);
  auto* br = new QHBoxLayout(buttons);
  br->setContentsMargins(0, 0, 0, 0);
  br->setSpacing(8);
  save_ = plainButton("Save correction", buttons);
  save_->setObjectName("saveCorrection");
  save_->setFixedHeight(36);
  save_->setFont(Palette::font(14, QFont::Medium));
  connect(save_, &QPushButton::clicked, this, [this] { saveCorrection(); });
  br->addWidget(save_);
  cancel_ = plainButton("Cancel", buttons);
  cancel_->setObjectName("cancelCorrection");
  cancel_->setFixedHeight(36);
  cancel_->setFont(Palette::font(14, QFont::Medium));
  cancel_->setStyleSheet(
      QString("background: %1; color: %2; border-radius: 6px; padding: 0 20px;")
          .arg(colour(*this, Palette::cardSurface), colour(*this, Palette::textPrimary)));
  connect(cancel_, &QPushButton::clicked, this, [this] { resetCorrectionEditor(); });
  br->addWidget(cancel_);
  br->addStretch(1);
  // Starts empty like the error line below; refresh() fills in the count and refreshEditor()
  // decides whether the error shows.
  correctionCounter_ =
      SettingsView::textLabel("", 11, QFont::Normal, Palette::textTertiary, buttons);
  correctionCounter_->setObjectName("correctionCounter");
  br->addWidget(correctionCounter_);
  cc->addWidget(buttons);
  errorLine_ = SettingsView::textLabel("", 11, QFont::Normal, Palette::danger, corrections);
  errorLine_->setObjectName("correctionError");
  errorLine_->setWordWrap(true);
  cc->addWidget(errorLine_);
  cc->addSpacing(8);
  auto* divider = new QFrame(corrections);
  divider->setFixedHeight(1);
  divider->setStyleSheet(QString("background: %1").arg(colour(*this, Palette::hairline)));
  cc->addWidget(divider);
  cc->addWidget(SettingsView::textLabel("Transcription hints", 14, QFont::DemiBold,
                                        Palette::textPrimary, corrections));
  column->addWidget(corrections);

  // The add-word row keeps its text and focus across redraws of the hint list.
  addRow_ = new QWidget(this);
  addRow_->setObjectName("addWordRow");
  addRow_->setAttribute(Qt::WA_StyledBackground);
  addRow_->setStyleSheet("#addWordRow {" + boxStyle(*this, 10) + "}");
  auto* ar = new QHBoxLayout(addRow_);
  ar->setContentsMargins(16, 12, 16, 12);
  ar->setSpacing(12);
  newWord_ = new QLineEdit(addRow_);
  newWord_->setObjectName("newWord");
  newWord_->setPlaceholderText("e.g. Aroha, ASAP, Kubernetes...");
  newWord_->setFont(Palette::font(14, QFont::Normal));
  newWord_->setFrame(false);
  newWord_->setStyleSheet("background: transparent; border: none;");
  // Typing and pasting both pass through this cap. The length is counted in graphemes, so a letter
  // with a combining accent counts once and is not cut apart. Setting the shortened text raises
  // the signal a second time, but that text fits, so the nesting ends there.
  connect(newWord_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const std::string value = text.toStdString();
    if (UnicodeText::graphemeCount(value) > size_t(maxWordLength))
      newWord_->setText(QString::fromStdString(UnicodeText::graphemePrefix(value, maxWordLength)));
    refreshEditor();
  });
  connect(newWord_, &QLineEdit::returnPressed, this, [this] { submitNewWord(); });
  ar->addWidget(newWord_, 1);
  plus_ = glyphButton("plus.circle.fill", 20, Palette::textTertiary, "", 0, addRow_);
  plus_->setObjectName("addWordPlus");
  plus_->setAccessibleName("Add word");
  connect(plus_, &QPushButton::clicked, this, [this] { submitNewWord(); });
  ar->addWidget(plus_);
  addRow_->hide();

  hints_ = new QWidget(this);
  hintsColumn_ = new QVBoxLayout(hints_);
  hintsColumn_->setContentsMargins(0, 0, 0, 0);
  hintsColumn_->setSpacing(24);
  column->addWidget(hints_);

  // The handler captures this view, which is why the connection is kept in watch_ and dropped in
  // the destructor. It is made after all widgets exist, since refresh() uses nearly all of them.
  watch_ = env_.dictionaryService.changed.connect([this] { refresh(); });
  refresh();
}

CustomDictionaryView::~CustomDictionaryView() {
  env_.dictionaryService.changed.disconnect(watch_);
}

void CustomDictionaryView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Asks the service for the cloud's words on every show, except when the view is drawn for a
  // snapshot.
  if (!env_.uiSnapshot)
    env_.dictionaryService.loadFromCloud();
}

QWidget* CustomDictionaryView::correctionCard(const PersonalCorrections::Rule& rule) {
  auto* card = new QWidget;
  card->setObjectName("correctionCard");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet("#correctionCard {" + boxStyle(*this, 10) + "}");
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  row->addWidget(
      SettingsView::textLabel(rule.source, 14, QFont::Normal, Palette::textSecondary, card));
  row->addWidget(SettingsView::textLabel("\u2192", 14, QFont::Normal, Palette::textTertiary, card));
  row->addWidget(
      SettingsView::textLabel(rule.target, 14, QFont::Normal, Palette::textPrimary, card));
  row->addStretch(1);
  // Copied for the button handlers: `rule` refers into corrections_, which persistCorrections()
  // replaces while the card may still exist.
  const std::string id = rule.id;
  auto* edit = new SoftButton(
      "Edit", [this, id] { startEditing(id); }, card);
  edit->setObjectName("editCorrection");
  edit->setAccessibleName(QString::fromStdString("Edit correction for " + rule.source));
  row->addWidget(edit);
  auto* trash = glyphButton("trash", 14, Palette::textSecondary, "", 0, card);
  trash->setObjectName("removeCorrection");
  trash->setAccessibleName(QString::fromStdString("Remove correction for " + rule.source));
  connect(trash, &QPushButton::clicked, this, [this, id] { removeCorrection(id); });
  row->addWidget(trash);
  return card;
}

// `index` is the word's position in the list this redraw was made from, and the trash button
// passes it on to the service. It holds only until the list changes, when the rows are built anew.
// Rows that are leaving get -1.
QWidget* CustomDictionaryView::wordRow(const std::string& word, int index) {
  auto* row = new QWidget;
  row->setObjectName("wordRow");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(16);
  auto* text = SettingsView::textLabel(word, 14, QFont::Normal, Palette::textPrimary, row);
  text->setTextFormat(Qt::PlainText);
  layout->addWidget(text);
  layout->addStretch(1);
  // The product's own name is shown like any other word but gets no trash button.
  if (word != CustomDictionaryService::productName) {
    // The light variant at 70 percent strength is used for both appearances, so the trash looks
    // the same in dark mode.
    QColor danger = Palette::danger.resolved(false);
    danger.setAlphaF(0.7);
    auto* trash = glyphButton("trash", 12, PaletteColor{danger, danger}, "", 0, row);
    trash->setObjectName("removeWord");
    trash->setAccessibleName(QString::fromStdString("Remove " + word));
    connect(trash, &QPushButton::clicked, this, [this, index] { removeWord(index); });
    layout->addWidget(trash);
  }
  return row;
}

QWidget* CustomDictionaryView::exampleCard() {
  auto [box, c] = roundedCard(*this, hints_, "exampleCard");
  // Halves whatever alpha the colour already has. Together with the 0.6 on the whole card below, a
  // dash of an opaque colour ends up at 0.5 * 0.6 = 0.3.
  auto halved = [](QColor c) {
    c.setAlphaF(c.alphaF() * 0.5);
    return c;
  };
  const PaletteColor dash{halved(Palette::textTertiary.light), halved(Palette::textTertiary.dark)};
  for (size_t i = 0; i < exampleHints().size(); ++i) {
    if (i > 0)
      c->addWidget(rowDivider(*this, box));
    auto* row = new QWidget(box);
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(16, 12, 16, 12);
    r->addWidget(SettingsView::textLabel(exampleHints()[i].first, 14, QFont::DemiBold,
                                         Palette::textTertiary, row));
    r->addWidget(SettingsView::textLabel("-", 11, QFont::Normal, dash, row));
    auto* note = SettingsView::textLabel(exampleHints()[i].second, 11, QFont::Normal,
                                         Palette::textTertiary, row);
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    r->addWidget(note);
    r->addStretch(1);
    c->addWidget(row);
  }
  // The examples are a hint of what goes here, not words of the list: drawn faint as a whole.
  auto* faint = new QGraphicsOpacityEffect(box);
  faint->setOpacity(0.6);
  box->setGraphicsEffect(faint);
  return box;
}

// Rebuilds rather than patches: corrections first, then everything in the hints column from top to
// bottom. The order of the addWidget() calls is the order on the page. What must outlast a redraw
// is kept in members: the typed text, shownWords_, showAddField_ and the correction being edited.
void CustomDictionaryView::refresh() {
  // Corrections.
  while (QLayoutItem* item = correctionList_->takeAt(0)) {
    // Deletion waits for the event loop because a click on one of these cards' own buttons can
    // lead here, and its handler is still running.
    if (item->widget())
      item->widget()->deleteLater();
    delete item;
  }
  for (const auto& rule : corrections_)
    correctionList_->addWidget(correctionCard(rule));
  correctionCounter_->setText(
      QString("%1/%2").arg(corrections_.size()).arg(PersonalCorrections::maxRules));
  refreshEditor();

  // Hints: everything below the corrections follows the service's state.
  hintsColumn_->removeWidget(addRow_);
  // addRow_ has just been taken out of the layout, so this loop does not reach it. Left in, it
  // would be deleted along with the rest, and the typed word with it.
  while (QLayoutItem* item = hintsColumn_->takeAt(0)) {
    if (item->widget())
      item->widget()->deleteLater();
    delete item;
  }
  // A words callback in the environment takes the place of the service's list for display; adding
  // and removing still go to the service.
  const std::vector<std::string> words = env_.words ? env_.words() : env_.dictionaryService.words();
  // The user's own change comes and goes with motion; a change from the backend just shows.
  const bool animate = std::exchange(animateNext_, false);
  using Gone = std::vector<std::pair<size_t, std::string>>; // position and word
  // Lists the entries of `from` that `in` lacks, with their positions in `from`. From [A, B, C] to
  // [A, C] this gives (1, B). Words are compared by value, so one that only changed its place
  // counts as neither added nor removed.
  const auto missing = [](const std::vector<std::string>& from,
                          const std::vector<std::string>& in) {
    Gone gone;
    for (size_t i = 0; i < from.size(); ++i)
      if (std::find(in.begin(), in.end(), from[i]) == in.end())
        gone.emplace_back(i, from[i]);
    return gone;
  };
  // Positions in `removed` refer to the old list and those in `added` to the new one. Without
  // motion both stay empty and the list is simply drawn in its new state.
  const Gone removed = animate ? missing(shownWords_, words) : Gone{};
  const Gone added = animate ? missing(words, shownWords_) : Gone{};
  // The first word brings the card with it. The card then grows in as a whole, and the row inside
  // is not eased a second time.
  const bool listAppears = animate && shownWords_.empty() && !words.empty();
  // Must follow the comparisons above, which need the words of the previous redraw.
  shownWords_ = words;
  // Opening the add field takes the examples away, even before a word has been entered.
  if (words.empty() && !showAddField_)
    hintsColumn_->addWidget(exampleCard());
  // With no words left there is no card to hold a leaving row, so the last word disappears without
  // motion.
  if (!words.empty()) {
    auto* counter = SettingsView::textLabel(std::to_string(words.size()) + "/" +
                                                std::to_string(maxWords) + " words",
                                            11, QFont::Normal, Palette::textTertiary, hints_);
    counter->setObjectName("hintCounter");
    counter->setAlignment(Qt::AlignRight);
    hintsColumn_->addWidget(counter);
    auto [box, c] = roundedCard(*this, hints_, "hintList");
    std::vector<QWidget*> rows;
    for (size_t i = 0; i < words.size(); ++i) {
      // A row with its divider, so that both come and go together.
      auto* slot = new QWidget(box);
      auto* parts = new QVBoxLayout(slot);
      parts->setContentsMargins(0, 0, 0, 0);
      parts->setSpacing(0);
      if (i > 0)
        parts->addWidget(rowDivider(*this, slot));
      parts->addWidget(wordRow(words[i], int(i)));
      c->addWidget(slot);
      // Kept in word order, so that positions from `added` can be used directly as indexes here.
      rows.push_back(slot);
    }
    for (const auto& [index, word] : added)
      if (!listAppears)
        ease(rows[index], true);
    // A removed word stays in its place while it goes.
    for (const auto& [index, word] : removed) {
      // Going through the old positions in ascending order rebuilds the old sequence. From [A, B,
      // C, D] to [A, D], B goes in at 1 and gives [A, B, D], then C at 2 gives [A, B, C, D]. The
      // min() keeps a position past the end from falling outside the column.
      auto* leaving = new QWidget(box);
      auto* parts = new QVBoxLayout(leaving);
      parts->setContentsMargins(0, 0, 0, 0);
      parts->setSpacing(0);
      parts->addWidget(rowDivider(*this, leaving));
      parts->addWidget(wordRow(word, -1));
      c->insertWidget(std::min(int(index), c->count()), leaving);
      ease(leaving, false);
    }
    hintsColumn_->addWidget(box);
    if (listAppears)
      ease(box, true);
  }
  // Put back after the loop above took it out of the column. Being hidden means it has not been
  // revealed before, so it eases in only the first time; that test and the start of the motion
  // have to come before show().
  if (showAddField_) {
    hintsColumn_->addWidget(addRow_);
    if (addRow_->isHidden() && animate)
      ease(addRow_, true);
    addRow_->show();
  }
  // At the limit the button is left out altogether.
  if (int(words.size()) < maxWords) {
    auto* add = glyphButton("plus.circle.fill", 18, Palette::accent, "Add Word", 14, hints_);
    add->setObjectName("addWord");
    add->setAccessibleName("Add Word");
    // Replaces the transparent look set by glyphButton(). The selector keeps the box off the label
    // inside.
    add->setStyleSheet("QPushButton#addWord {" + boxStyle(*this, 10) + "}");
    if (auto* label = add->findChild<QLabel*>())
      label->setFont(Palette::font(14, QFont::Medium));
    add->layout()->setContentsMargins(12, 12, 12, 12);
    add->layout()->setSpacing(8);
    // The margins and spacing have just grown, so the minimum size from glyphButton() is too small
    // and is worked out again.
    add->setMinimumSize(add->layout()->sizeHint());
    connect(add, &QPushButton::clicked, this, [this] { revealAddField(); });
    hintsColumn_->addWidget(add);
  }
  // The message and its button exist only while the service holds an error. During a sync the
  // button stays visible but disabled, with its text showing the progress.
  if (const auto& error = env_.dictionaryService.syncError()) {
    auto* text = SettingsView::textLabel(*error, 11, QFont::Normal, Palette::textSecondary, hints_);
    text->setObjectName("syncError");
    text->setWordWrap(true);
    hintsColumn_->addWidget(text);
    const bool syncing = env_.dictionaryService.isSyncing();
    auto* retry = new QPushButton(syncing ? "Syncing\u2026" : "Retry sync", hints_);
    retry->setObjectName("retrySync");
    retry->setEnabled(!syncing);
    connect(retry, &QPushButton::clicked, this, [this] { retrySync(); });
    hintsColumn_->addWidget(retry, 0, Qt::AlignLeft);
  }
  auto* paste = glyphButton("doc.on.clipboard", 12, Palette::textSecondary, "Paste from Clipboard",
                            11, hints_);
  paste->setObjectName("pasteFromClipboard");
  connect(paste, &QPushButton::clicked, this, [this] { pasteFromClipboard(); });
  hintsColumn_->addWidget(paste, 0, Qt::AlignLeft);
}

// Derives all button states, the error line and the plus symbol's tint from the fields and
// members, so it can be called at any time and as often as needed. Changing editingCorrectionID_
// or correctionError_ has no visible effect until this runs.
void CustomDictionaryView::refreshEditor() {
  const bool canSave =
      !blank(source_->text().toStdString()) && !blank(target_->text().toStdString());
  save_->setText(editingCorrectionID_ ? "Update correction" : "Save correction");
  save_->setEnabled(canSave);
  save_->setStyleSheet(
      QString("background: %1; color: %2; border-radius: 6px; padding: 0 20px;")
          .arg(colour(*this, canSave ? Palette::accent : Palette::cardSurface),
               canSave ? QString("#000000") : colour(*this, Palette::textTertiary)));
  // Cancel only makes sense while an existing correction is being edited.
  cancel_->setVisible(editingCorrectionID_.has_value());
  errorLine_->setVisible(correctionError_.has_value());
  errorLine_->setText(QString::fromStdString(correctionError_.value_or("")));
  const bool canAdd =
      !UnicodeText::trimmedWhitespaceAndNewlines(newWord_->text().toStdString()).empty();
  plus_->setEnabled(canAdd);
  if (auto* glyph = plus_->findChild<SettingsGlyph*>())
    glyph->setColour(canAdd ? Palette::accent : Palette::textTertiary);
}

void CustomDictionaryView::submitNewWord() {
  // Only white space is trimmed here; the service refuses inner line breaks.
  std::string word = newWord_->text().trimmed().toStdString();
  if (word.empty())
    return;
  // The flag covers only a change the service reports during the call itself. Clearing it
  // afterwards keeps a later update from the backend from being drawn with the user's motion.
  animateNext_ = true;
  env_.dictionaryService.addWord(word);
  animateNext_ = false; // a word the list already holds changes nothing
  newWord_->clear();
}

void CustomDictionaryView::removeWord(int index) {
  // Raised and lowered around the call for the same reason as in submitNewWord().
  animateNext_ = true;
  env_.dictionaryService.removeWord(index);
  animateNext_ = false;
}

void CustomDictionaryView::revealAddField() {
  showAddField_ = true;
  animateNext_ = true;
  refresh();
  // The focus is set once the click has been fully handled and the row is in place. With `this` as
  // context, the queued call is dropped if the view is destroyed first.
  QMetaObject::invokeMethod(
      this, [this] { newWord_->setFocus(); }, Qt::QueuedConnection);
}

// Puts the text into the add field and leaves adding it to the user. Without a clipboard callback,
// or with empty text, nothing happens.
void CustomDictionaryView::pasteFromClipboard() {
  auto text = env_.clipboardText ? env_.clipboardText() : std::nullopt;
  if (!text || text->empty())
    return;
  std::string word = UnicodeText::trimmedWhitespaceAndNewlines(*text);
  // A text with control characters or inner line breaks is not one word: nothing changes.
  if (word.empty() || !CustomDictionaryService::isAcceptableWord(word))
    return;
  newWord_->setText(QString::fromStdString(word)); // the length cap cuts it
  // The field opens without motion here, since animateNext_ is not raised. If it is already open,
  // setting the text was enough and the lists are left alone.
  if (!showAddField_) {
    showAddField_ = true;
    refresh();
  }
}

// Copies the rule into the editor; the saved list stays untouched until the user saves. An
// identifier that is no longer in the list is ignored.
void CustomDictionaryView::startEditing(const std::string& id) {
  for (const auto& rule : corrections_) {
    if (rule.id != id)
      continue;
    // Set before the fields, because each setText() below already runs refreshEditor(), which
    // reads both of these members.
    editingCorrectionID_ = id;
    correctionError_.reset();
    source_->setText(QString::fromStdString(rule.source));
    target_->setText(QString::fromStdString(rule.target));
    refreshEditor();
    return;
  }
}

void CustomDictionaryView::saveCorrection() {
  // An edited rule keeps its identifier, so the search below finds it and replaces it in place,
  // keeping its position. A new rule gets a fresh identifier, is not found and goes to the end.
  PersonalCorrections::Rule rule{editingCorrectionID_.value_or(Crypto::randomUUID()),
                                 source_->text().toStdString(), target_->text().toStdString()};
  // Works on a copy: if saving is refused, corrections_ still matches what is stored and the
  // editor keeps the text for another try.
  auto list = corrections_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.id == rule.id; });
  if (it != list.end())
    *it = rule;
  else
    list.push_back(rule);
  if (persistCorrections(list))
    resetCorrectionEditor();
  else
    refreshEditor();
}

void CustomDictionaryView::removeCorrection(const std::string& id) {
  auto list = corrections_;
  std::erase_if(list, [&](const auto& r) { return r.id == id; });
  persistCorrections(list);
  // Removing the rule being edited also empties the editor, which would otherwise offer to update
  // a rule that is gone. `id` refers into the clicked button's handler and is still valid here
  // because refresh() only schedules the cards for deletion.
  if (editingCorrectionID_ == id)
    resetCorrectionEditor();
}

// Common last step of saving and removing. On an error it leaves corrections_ and the cards as
// they were, shows the description in the error line and returns false.
bool CustomDictionaryView::persistCorrections(const std::vector<PersonalCorrections::Rule>& list) {
  if (auto error = PersonalCorrections::save(list, env_.settings)) {
    correctionError_ = PersonalCorrections::description(*error);
    refreshEditor();
    return false;
  }
  // Read back from the settings rather than taken from `list`, so the page shows what was actually
  // stored.
  corrections_ = PersonalCorrections::load(env_.settings);
  correctionError_.reset();
  refresh();
  return true;
}

void CustomDictionaryView::resetCorrectionEditor() {
  // Both members are reset before the fields are cleared, since clearing a field that has text
  // runs refreshEditor() straight away.
  editingCorrectionID_.reset();
  correctionError_.reset();
  source_->clear();
  target_->clear();
  refreshEditor();
}

void CustomDictionaryView::retrySync() {
  env_.dictionaryService.loadFromCloud();
}

} // namespace orv
