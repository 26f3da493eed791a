/*
 * Builds the panel of choice cards and turns one tap into one callback. The constructor sets up a
 * fixed header above a scrolling column; layOutChoices fills that column and fills it again
 * whenever templatesChanged fires. selectOutputType and selectTemplate record the choice, set
 * isEnhancing_, bring the cards up to date and only then call out. Nothing here clears
 * isEnhancing_, so one sheet serves one choice and the next choice needs a new sheet. Taking the
 * panel off the screen is left to the callbacks' owner.
 */
#include "app/notes/recording/views/CustomiseSheet.h"

#include "app/design/AppColor.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/notes/recording/RecordingReformatter.h"
#include "app/notes/recording/TemplateManager.h"
#include "app/notes/recording/views/CustomiseCard.h"
#include "base/SettingsStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {
namespace {

QColor sheetColour(const DynamicColor& token, bool dark, double opacity = 1) {
  const Rgba c = token.resolved(dark);
  return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha * opacity));
}

// The label is made without a parent, so the caller must put it in a layout, which then owns it
// through the widget it fills. Plain text format keeps Qt from reading markup into the string.
QLabel* label(const QString& text, const QFont& font, const QColor& color) {
  auto* l = new QLabel(text);
  l->setTextFormat(Qt::PlainText);
  l->setFont(font);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, color);
  l->setPalette(p);
  return l;
}

// The close button: an "xmark" in a 28-point circle.
class CloseButton : public QAbstractButton {
public:
  explicit CloseButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName("Close");
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Palette::isDark(*this);
    p.setPen(Qt::NoPen);
    p.setBrush(sheetColour(AppColor::surfaceTertiary, dark));
    p.drawEllipse(QRectF(rect()));
    SymbolGlyph::draw(p, "xmark", QRectF(rect()), 14, QFont::Medium,
                      sheetColour(AppColor::textSecondary, dark));
  }
};

} // namespace

// Null pointers in the environment fall back to the shared manager and the standard settings. Both
// are kept as references, so whatever is passed in must outlive the sheet. The three callbacks may
// be empty; each is tested before it is called.
CustomiseSheet::CustomiseSheet(std::string transcript, std::function<void(OutputType)> onCustomise,
                               std::function<void(const NoteTemplate&)> onTemplateCustomise,
                               std::function<void()> onDismiss, Environment environment,
                               QWidget* parent)
    : QWidget(parent), transcript_(std::move(transcript)), onCustomise_(std::move(onCustomise)),
      onTemplateCustomise_(std::move(onTemplateCustomise)), onDismiss_(std::move(onDismiss)),
      templateManager_(environment.templateManager ? *environment.templateManager
                                                   : TemplateManager::shared()),
      settings_(environment.settings ? *environment.settings : SettingsStore::standard()) {
  setObjectName("CustomiseSheet");
  // The corners outside the rounded shape drawn in paintEvent are left unpainted, so the widget
  // must not fill its own rectangle.
  setAttribute(Qt::WA_TranslucentBackground);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(makeHeader());
  column->addWidget(divider());

  auto* scroll = new QScrollArea;
  scroll->setObjectName("choices");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  // layOutChoices empties and fills this layout, so it has to exist before the first call below.
  choices_ = new QVBoxLayout(content);
  choices_->setContentsMargins(16, 16, 16, 16);
  choices_->setSpacing(12);
  scroll->setWidget(content);
  content->setAutoFillBackground(false); // the scroll area turns it on; the panel shows through
  column->addWidget(scroll, 1);

  // The handler captures this sheet, so the connection must not outlive it; the destructor ends
  // it.
  templatesConnection_ = templateManager_.templatesChanged.connect([this] { layOutChoices(); });
  layOutChoices();
}

// Without a done state the transcript is empty. The three callbacks hold the re-formatter by
// reference, so it has to live at least as long as the sheet.
CustomiseSheet* CustomiseSheet::forRecording(RecordingReformatter& reformatter,
                                             Environment environment, QWidget* parent) {
  const auto done = reformatter.doneState();
  return new CustomiseSheet(
      done ? done->transcript : std::string(),
      [&reformatter](OutputType type) { reformatter.chooseOutputType(type); },
      [&reformatter](const NoteTemplate& chosen) { reformatter.chooseTemplate(chosen); },
      [&reformatter] { reformatter.dismissCustomiseSheet(); }, environment, parent);
}

CustomiseSheet::~CustomiseSheet() {
  templateManager_.templatesChanged.disconnect(templatesConnection_);
}

// Nothing is cached, so a role changed in the settings takes effect the next time layOutChoices
// runs.
UserRole CustomiseSheet::userRole() const {
  return currentUserRole(settings_);
}

QWidget* CustomiseSheet::makeHeader() {
  const bool dark = Palette::isDark(*this);
  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(24, 20, 24, 16);
  row->setSpacing(0);
  auto* title = label("Customise", Palette::font(18, QFont::DemiBold),
                      sheetColour(AppColor::textPrimary, dark));
  title->setObjectName("title");
  row->addWidget(title);
  row->addStretch(1);
  auto* close = new CloseButton;
  close->setObjectName("close");
  // Never disabled: closing does not withdraw a choice already handed over.
  connect(close, &QAbstractButton::clicked, this, [this] {
    if (onDismiss_)
      onDismiss_();
  });
  row->addWidget(close);
  return header;
}

QWidget* CustomiseSheet::divider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  p.setColor(QPalette::Window, sheetColour(AppColor::border, Palette::isDark(*this)));
  line->setPalette(p);
  return line;
}

// Rebuilds every row from nothing. The choice and the busy state live in members and not in the
// cards, so a rebuild in mid-enhancement loses neither: refreshCards puts them back on the new
// cards at the end.
void CustomiseSheet::layOutChoices() {
  // takeAt hands over the layout item but not its widget, so the two are released separately. The
  // trailing stretch has no widget, hence the test. deleteLater waits for the event loop, so a
  // rebuild set off from a card's click does not destroy that card under its own handler.
  while (auto* item = choices_->takeAt(0)) {
    if (auto* w = item->widget())
      w->deleteLater();
    delete item;
  }
  // These lists hold plain pointers to the cards just scheduled for deletion, so they have to be
  // emptied along with the layout.
  outputCards_.clear();
  templateCards_.clear();
  const bool dark = Palette::isDark(*this);

  const UserRole role = userRole();
  const auto badge = badgeLabel(role);
  auto* outputRow = new QWidget;
  outputRow->setObjectName("outputRow");
  auto* outputs = new QHBoxLayout(outputRow);
  outputs->setContentsMargins(0, 0, 0, 0);
  outputs->setSpacing(8);
  const auto picks = quickPicks(role);
  for (size_t i = 0; i < picks.size(); ++i) {
    const OutputType type = picks[i];
    // The first two are the role's own, badged unless the role is `other` (which has none).
    std::optional<std::string> cardBadge;
    if (i < 2 && badge)
      cardBadge = std::string(*badge);
    auto* card = new CustomiseCard(std::string(symbolName(type)), displayName(type), cardBadge,
                                   CustomiseCard::BadgeStyle::role);
    card->setObjectName("outputCard");
    // The length is passed along with the data, so the raw value need not end in a null character.
    card->setProperty("outputType",
                      QString::fromUtf8(rawValue(type).data(), int(rawValue(type).size())));
    connect(card, &QAbstractButton::clicked, this, [this, type] { selectOutputType(type); });
    outputs->addWidget(card, 1);
    outputCards_.emplace_back(type, card);
  }
  choices_->addWidget(outputRow);

  const auto& templates = templateManager_.templates();
  if (!templates.empty()) {
    // The divider sits 4 points lower than the rows' spacing alone would put it.
    auto* dividerBox = new QWidget;
    dividerBox->setObjectName("templatesDivider");
    auto* box = new QVBoxLayout(dividerBox);
    box->setContentsMargins(0, 4, 0, 0);
    box->addWidget(divider());
    choices_->addWidget(dividerBox);
    auto* caption = label("YOUR TEMPLATES", Palette::font(10, QFont::Bold),
                          sheetColour(AppColor::textSecondary, dark));
    caption->setObjectName("templatesCaption");
    caption->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    choices_->addWidget(caption);
    auto* templateRow = new QWidget;
    templateRow->setObjectName("templateRow");
    auto* row = new QHBoxLayout(templateRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const NoteTemplate& t : templates) {
      auto* card = new CustomiseCard("doc.text.fill", t.name, t.category,
                                     CustomiseCard::BadgeStyle::category);
      card->setObjectName("templateCard");
      card->setProperty("templateId", QString::fromStdString(t.id));
      // The template is captured by value: the loop variable refers into the manager's list, which
      // may have changed by the time the card is tapped.
      connect(card, &QAbstractButton::clicked, this, [this, t] { selectTemplate(t); });
      row->addWidget(card, 1);
      templateCards_.emplace_back(t, card);
    }
    choices_->addWidget(templateRow);
  }
  choices_->addStretch(1);
  // The height depends on whether there are templates: 780 by 260 without, 780 by 380 with. A
  // rebuild can therefore change the size of a sheet already on screen, and
  // FullScreenRecordingView::placeOverlays fits its frame to the current size.
  setFixedSize(sheetWidth, templates.empty() ? heightWithoutTemplates : heightWithTemplates);
  refreshCards();
}

// An empty optional equals no type, so with nothing chosen no card is marked. Templates are
// matched by id alone, so a renamed template keeps its mark after a rebuild.
void CustomiseSheet::refreshCards() {
  for (auto& [type, card] : outputCards_) {
    card->setSelected(selectedOutputType_ == type);
    card->setEnabled(!isEnhancing_);
  }
  for (auto& [t, card] : templateCards_) {
    card->setSelected(selectedTemplate_ && selectedTemplate_->id == t.id);
    card->setEnabled(!isEnhancing_);
  }
}

// The first choice wins: once the sheet is busy, later calls return without effect, also when they
// come from code and not from a card.
void CustomiseSheet::selectOutputType(OutputType type) {
  if (isEnhancing_)
    return;
  selectedOutputType_ = type;
  // The two selections exclude each other, so at most one card is marked.
  selectedTemplate_.reset();
  isEnhancing_ = true;
  refreshCards();
  // The callback comes last because its receiver may put the sheet away from inside the call; the
  // state and the cards are settled by then.
  if (onCustomise_)
    onCustomise_(type);
}

// Follows the same order as selectOutputType, and shares its busy flag, so a template cannot be
// chosen after an output type or the other way round.
void CustomiseSheet::selectTemplate(const NoteTemplate& chosen) {
  if (isEnhancing_)
    return;
  selectedTemplate_ = chosen;
  selectedOutputType_.reset();
  isEnhancing_ = true;
  refreshCards();
  if (onTemplateCustomise_)
    onTemplateCustomise_(chosen);
}

void CustomiseSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  // The 0.5-point outline is centred on its path and reaches 0.25 to either side, so this inset
  // keeps it whole within the widget.
  const QRectF panel = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
  QPainterPath shape;
  shape.addRoundedRect(panel, 14, 14);
  p.fillPath(shape, sheetColour(AppColor::surface, dark, 0.85));
  p.setPen(QPen(sheetColour(AppColor::border, dark), 0.5));
  p.drawPath(shape);
}

} // namespace orv
